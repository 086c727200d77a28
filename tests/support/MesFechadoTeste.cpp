#include "support/MesFechadoTeste.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "data/Abertura.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/OutraEstacao.h"
#include "support/SinalEscritaEmEspera.h"

namespace ledra::teste {

std::string TextoRecusaMesFechado(int mensagem, int mes, int fechado, int ano) {
    auto mesAno = [ano](int m) { return (m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(ano); };
    const std::string caminho = " pelo cadeado do período (Seleção > Período de lançamento).";
    if (mensagem == 1461)
        return "Mês fechado (" + mesAno(mes) + "): a alteração não é permitida.\n\nPara alterar " + mesAno(mes) +
               ", abra o mês" + caminho;
    if (mensagem == 1460)
        return "Existe mês posterior fechado (" + mesAno(fechado) + "): a alteração não é permitida.\n\nPara alterar " +
               mesAno(mes) + ", abra esse mês" + caminho;
    ADD_FAILURE() << "not a closed month's refusal: " << mensagem;
    return {};
}

bool MudancaEnquantoOutraEstacaoGrava(const RaizTemporaria& raiz, int empresa, int ano, int moeda,
                                      const std::string& meses, const std::function<bool()>& mudanca,
                                      bool* aindaEsperava) {
    std::promise<bool> segura;
    std::atomic<bool> comecou{false}, terminou{false}, fim{false};
    bool esperava = false;
    // The second and third stations live on a thread of their own: this one is blocked in the
    // change's wait meanwhile. The second station goes only once the change is over.
    std::thread outra([&] {
        OutraEstacao b(raiz, empresa, ano, moeda);
        bool ok = b.Aberta() && AbreFonte(b.s, false);
        if (ok) {
            try {
                b.s.Conexao->BeginTrans();
            } catch (...) {
                ok = false;
            }
        }
        segura.set_value(ok);
        if (!ok) return;
        while (!comecou) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // the change has asked whatever it asks and its write waits for the company (its signal
        // held), or it ended without a write
        EsperaEscritaEsperando(PastaEmpresa(b.s, empresa), std::chrono::seconds(5), [&] { return terminou.load(); });
        GravaMesesOutraEstacao(raiz, empresa, ano, moeda, meses);
        esperava = !terminou;
        try {
            b.s.Conexao->Rollback();
        } catch (...) {
        }
        while (!fim) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    const bool segurou = segura.get_future().get();
    EXPECT_TRUE(segurou) << "the second station did not hold the company";
    bool r = false;
    if (segurou) {
        comecou = true;
        r = mudanca();
        terminou = true;
    }
    fim = true;
    outra.join();
    if (aindaEsperava) *aindaEsperava = esperava;
    return r;
}

}  // namespace ledra::teste
