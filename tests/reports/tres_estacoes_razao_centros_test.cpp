// Three stations as processes on the demo company (hundreds of centres): this one prints the ledger
// by account and centre of the commissions account from a day after the 1st (its progress window
// slow, as a window's painting is, at each centre), a second one saves into the chart and the
// journal meanwhile, and a third one opens the company and reads an account while that save would
// wait. The ledger reads the account whole and writes its centres holding no read of the books, so
// the save goes in, and the third station with it.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "models/JanelaModelo.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/text/DatasSerial.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/TiposModelo.h"
#include "support/EstacaoEmProcesso.h"
#include "support/LivrosTeste.h"
#include "support/ProgressoComGancho.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

using std::chrono::milliseconds;

constexpr const char* kComissoes = "4.2.3.01.0001";

TEST(TresEstacoesRazaoCentros, ASegundaGravaEATerceiraLeDuranteORazao) {
    teste::SessaoDemo demo(12, 30000, 300);
    demo.FechaSessao();  // nothing of this process open while the other stations are forked
    Sessao como;
    como.PastaRaiz = demo.raiz / "";
    como.PastaDados = demo.raiz / "Ledra" / "";
    como.FonteAtual = 1;
    como.AnoAtual = demo.Ano();
    como.MesAtual = 12;
    como.DiasMesAtual = 31;
    como.MoedaAtual = 0;
    teste::EstacaoEmProcesso segunda(como, true, {{'G', teste::SalvaNoDiarioENoPlano(kComissoes)}});
    teste::EstacaoEmProcesso terceira(como, false, {{'A', teste::AbreEmpresaELeConta(kComissoes)}});
    ASSERT_TRUE(segunda.Pronta());
    ASSERT_TRUE(terceira.Pronta());
    demo.AbreSessao(12);
    Sessao& s = demo.S();
    teste::ProgressoComGancho progresso;
    s.BarraProgresso = &progresso;
    s.MaxLinhasRelatorio = 32000;
    s.Conexao->LiberaLeituras();

    bool mandou = false, esperou = false;
    std::optional<std::string> gravacao, leitura;
    progresso.aoAtualizar = [&](std::string_view texto) {
        if (texto.rfind("Definindo saldo: Centro ", 0) != 0) return;
        if (!mandou) {
            // at the account's first centre the second station saves (and tells when it waits),
            // then the third one opens the company
            mandou = true;
            segunda.Manda('G');
            if (std::optional<std::string> l = segunda.Linha(milliseconds(8000)); l && *l == "W") esperou = true;
            else gravacao = l;
            terceira.Manda('A');
            std::this_thread::sleep_for(milliseconds(200));
            return;
        }
        // a slow progress window at each centre while the third station is not through: a ledger
        // that read the account while it went through its centres would keep it out past the
        // engine's wait
        if (!leitura) leitura = terceira.Linha(milliseconds(20));
    };
    JanelaModelo janela(128, TituloJanelaModelo(128), ModeloInternoCcuRazao());
    teste::AcoesParametros acoes;
    ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(128), acoes);
    const std::string ano = std::to_string(demo.Ano());
    acoes.parametros = [&] {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 3;
        p.ContaInicial = p.ContaFinal = kComissoes;
        p.SelecaoLotes = 1;
        p.SelecaoCentros = 1;
        p.DataInicial = "10/03/" + ano;
        p.DataFinal = "31/12/" + ano;
        p.SerialInicial = DataSerial(p.DataInicial);
        p.SerialFinal = DataSerial(p.DataFinal);
        s.Confirmado = true;
    };
    ASSERT_TRUE(shell.Carrega());
    shell.Ativa();
    long linhas = 0;
    shell.MontaRelatorio = [&linhas](ShellRelatorio& sh, long& l) {
        MontaCcuRazao(sh, l);
        linhas = l;
    };
    shell.ExecutaRelatorio();
    progresso.aoAtualizar = {};
    s.Conexao->LiberaLeituras();
    ASSERT_TRUE(mandou);
    EXPECT_GT(linhas, 300);
    if (!leitura) leitura = terceira.Linha(milliseconds(15000));
    for (int i = 0; i < 3 && (!gravacao || *gravacao == "W"); ++i) gravacao = segunda.Linha(milliseconds(15000));
    EXPECT_EQ(gravacao.value_or("(nada)"), "1") << (esperou ? "after waiting" : "");
    EXPECT_EQ(leitura.value_or("(nada)"), "1");
    s.BarraProgresso = nullptr;
}

}  // namespace
}  // namespace ledra
