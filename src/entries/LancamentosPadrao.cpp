#include "entries/LancamentosPadrao.h"

#include <cmath>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra {

using db::Valor;

namespace {

namespace cpad = db::campos::CentrosPad;
namespace pad = db::campos::LancaPad;
namespace plano = db::campos::Plano;
namespace clan = db::campos::CentrosLan;

std::string Minusculas(const std::string& s) { return ConverteCaixa(s, 2); }

void (*g_aposGravarPadrao)() = nullptr;

void ApagaDivisao(Sessao& s, long codigo) {
    if (!LocalizaCentroPadrao(s, 1, codigo, "", "", true)) return;
    db::Tabela& t = *s.Fonte.TabCentrosPad;
    while (!t.Eof() && t.Campo(cpad::Padrao).ComoLong() == codigo) {
        t.Delete();
        t.MoveNext();
    }
}

}  // namespace

LinhaPadrao FormaLinhaPadrao(Sessao& s) {
    db::Tabela& p = *s.Fonte.TabLancaPad;
    LinhaPadrao l;
    l.Codigo = static_cast<long>(p.Campo(pad::Registro).ComoLong());
    l.Documento = p.Campo(pad::Documento).ComoTexto();
    const long contas[2] = {static_cast<long>(p.Campo(pad::Debite).ComoLong()), static_cast<long>(p.Campo(pad::Credite).ComoLong())};
    const std::string hist[2] = {p.Campo(pad::HstDebi1).ComoTexto(), p.Campo(pad::HstCred1).ComoTexto()};
    l.Valor = p.Campo(pad::Valor).ComoDouble();
    l.TemDivisao = p.Campo(pad::CentroDebi).ComoTexto() == "S" || p.Campo(pad::CentroCred).ComoTexto() == "S";
    std::string letra[2], conta[2], historico[2];
    for (int i = 0; i < 2; ++i) {
        letra[i] = conta[i] = historico[i] = EspacoFixo;
        if (contas[i] <= 0) continue;
        if (!LocalizaConta(s, Valor(contas[i]), 3, true)) conta[i] = "*** Deletada";
        else if (s.Fonte.TabPlano->Campo(plano::Tipo).ComoTexto() == "S") conta[i] = "*** Sintética";
        else conta[i] = s.Fonte.TabPlano->Campo(plano::Conta).ComoTexto() + EspacoFixo;
        letra[i] = i == 0 ? "D" : "C";
        historico[i] = Minusculas(hist[i]) + EspacoFixo;
    }
    l.DebCred = letra[0] + "\r\n" + letra[1];
    l.Conta = conta[0] + "\r\n" + conta[1];
    l.Historico = historico[0] + "\r\n" + historico[1];
    return l;
}

std::vector<LinhaPadrao> LinhasPadrao(Sessao& s) {
    std::vector<LinhaPadrao> v;
    db::Tabela& p = *s.Fonte.TabLancaPad;
    p.Index("PrimaryKey");
    if (p.Vazia()) return v;
    std::vector<long> codigos;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) codigos.push_back(static_cast<long>(p.Campo(pad::Registro).ComoLong()));
    for (long c : codigos)
        if (LocalizaLancaPad(s, 1, c, true)) v.push_back(FormaLinhaPadrao(s));
    return v;
}

long CodigoPadraoDigitado(const std::string& texto, long atual) {
    Valor n;
    std::string t = texto;
    if (!db::InterpretaNumero(t, n)) return atual;
    const double x = std::floor(n.ComoDouble() + 0.5);
    if (x < 1) return atual;
    return x > 999 ? 999 : static_cast<long>(x);
}

int SalvaLancamentoPadrao(Ficha& f, long codigo) {
    Sessao& s = f.S;
    const DadosFicha& d = f.Dados;
    if (d.Codigo[1] + d.Codigo[2] <= 0) {
        if (s.Mensagens) s.Mensagens->MostraMensagem(1236, "", "", "");
        return 1236;
    }
    if (s.Mensagens && s.Mensagens->MostraMensagem(1143, ComZeros(codigo, 3), "", "") != RespostaSim) return -1;

    // The sides as they are stored: a side whose box is cleared keeps no account.
    const long debite = f.LadoMarcado[1] ? d.Codigo[1] : 0;
    const long credite = f.LadoMarcado[2] ? d.Codigo[2] : 0;
    const std::string debCred = debite > 0 && credite > 0 ? "A" : debite > 0 ? "D" : credite > 0 ? "C" : "";

    // The split of each side, as percentages: the card's own (its split window, or an equal split
    // of the centres it lists), else the split stored with the card's entry, read once the save's
    // transaction holds the company (another station may have changed or deleted the entry's
    // split since the card read it, or while the save waited for its write).
    std::array<std::vector<std::pair<std::string, double>>, 3> divisao;
    std::array<bool, 3> flag{};
    auto leDivisao = [&] {
        for (int lado = 1; lado <= 2; ++lado) {
            const auto i = static_cast<size_t>(lado);
            const long conta = lado == 1 ? debite : credite;
            const CaixaCentro& c = f.Caixa(lado);
            if (conta <= 0 || !d.FlagCentro[i] || c.Itens.empty()) continue;
            const auto n = static_cast<double>(c.Itens.size());
            if (c.DistribuicaoConfirmada) {
                for (const auto& l : f.Distribuicao(lado).Linhas())
                    if (!l.Centro.empty() && l.Percentual > 0) divisao[i].emplace_back(l.Centro, l.Percentual);
                flag[i] = true;
            } else if (c.Tag == "Sim") {
                for (const auto& centro : c.Itens) divisao[i].emplace_back(centro, Arredondado(100.0 / n, 10));
                flag[i] = true;
            } else if (d.Registro > 0 && LocalizaCentroLancamento(s, 1, d.Registro, LetraLado(lado), "", true)) {
                db::Tabela& t = *s.Fonte.TabCentrosLancamento;
                for (; !t.Eof(); t.MoveNext()) {
                    if (t.Campo(clan::Lancamento).ComoLong() != d.Registro || t.Campo(clan::Lado).ComoTexto() != LetraLado(lado))
                        break;
                    const double v = t.Campo(clan::Valor).ComoDouble();
                    const double p = d.Valor > 0 && v > 0 ? v / d.Valor * 100.0 : 100.0 / n;
                    divisao[i].emplace_back(t.Campo(clan::Centro).ComoTexto(), Arredondado(p, 10));
                }
                flag[i] = true;
            }
        }
    };

    db::Conexao& con = *s.Conexao;
    db::Tabela& p = *s.Fonte.TabLancaPad;
    db::Tabela& c = *s.Fonte.TabCentrosPad;
    // Whatever ends the write early, its transaction is undone (and only it): a failure of any
    // kind never leaves it open for the saves that follow.
    const int nivel = con.NivelTransacao();
    auto desfaz = [&] {
        try {
            if (p.EditMode() != 0) p.CancelUpdate();
            if (c.EditMode() != 0) c.CancelUpdate();
        } catch (...) {
        }
        try {
            con.DesfazAte(nivel);
        } catch (...) {
            // the failure that brought us here is the one worth reporting
        }
    };
    // A start refused by another station's write is this save's failure, the card kept.
    if (const int n = ComecaEscrita(s, con)) return n;
    try {
        leDivisao();
        if (LocalizaLancaPad(s, 1, codigo, true)) {
            p.Edit();
        } else {
            p.AddNew();
            p.Define(pad::Registro, Valor(codigo));
        }
        p.Define(pad::Documento, Valor(d.Documento));
        p.Define(pad::DebCred, Valor(debCred));
        p.Define(pad::Debite, Valor(debite));
        p.Define(pad::HstDebi1, Valor(debite > 0 ? d.Historico[1] : std::string()));
        p.Define(pad::HstDebi2, Valor(debite > 0 ? d.Historico[2] : std::string()));
        p.Define(pad::CentroDebi, Valor(flag[1] ? "S" : "N"));
        p.Define(pad::Credite, Valor(credite));
        p.Define(pad::HstCred1, Valor(credite > 0 ? d.Historico[3] : std::string()));
        p.Define(pad::HstCred2, Valor(credite > 0 ? d.Historico[4] : std::string()));
        p.Define(pad::CentroCred, Valor(flag[2] ? "S" : "N"));
        p.Define(pad::Valor, Valor(d.Valor));
        p.Update();
        ApagaDivisao(s, codigo);
        for (int lado = 1; lado <= 2; ++lado) {
            for (const auto& [centro, pct] : divisao[static_cast<size_t>(lado)]) {
                c.AddNew();
                c.Define(cpad::Padrao, Valor(codigo));
                c.Define(cpad::Lado, Valor(LetraLado(lado)));
                c.Define(cpad::Centro, Valor(centro));
                c.Define(cpad::Valor, Valor(pct));
                c.Update();
            }
        }
        if (g_aposGravarPadrao) g_aposGravarPadrao();
        con.CommitTrans();
    } catch (const db::ErroBanco& e) {
        desfaz();
        if (s.Erros) s.Erros->RegistraErro(e.numero, e.what());
        return e.numero ? e.numero : db::ERRO_GERAL;
    } catch (...) {
        desfaz();
        throw;
    }
    LocalizaLancaPad(s, 1, codigo, true);
    return 0;
}

void DefineAposGravarPadrao(void (*gancho)()) { g_aposGravarPadrao = gancho; }

std::vector<long> ApagaLancamentosPadrao(Sessao& s, const std::vector<long>& codigos) {
    std::vector<long> apagados;
    db::Conexao& con = *s.Conexao;
    for (long codigo : codigos) {
        try {
            if (!LocalizaLancaPad(s, 1, codigo, true)) continue;
            db::Transacao t(con, IniciaEscrita);
            // Found again once the transaction holds the company: another station may have
            // deleted the code, or saved it anew, while the start waited for its write.
            if (!LocalizaLancaPad(s, 1, codigo, true)) continue;
            s.Fonte.TabLancaPad->Delete();
            ApagaDivisao(s, codigo);
            t.Confirma();
            apagados.push_back(codigo);
        } catch (const EscritaNaoIniciada& e) {
            // The write cannot start (another station writing): the codes not yet deleted stay,
            // told once, not once per code after a wait of its own.
            RelataFalhaEscrita(s, e);
            break;
        } catch (const db::ErroBanco& e) {
            if (s.Erros) s.Erros->RegistraErro(e.numero, e.what());
        }
    }
    return apagados;
}

}  // namespace ledra
