/*
 * Words, in Portuguese, the closings and entries a person must undo, retype or correct, and orders
 * the list that shows them. The smaller formatters feed the larger ones: closing dates and entry
 * names are built once and reused inside the longer clauses. Apart from the message texts, which
 * go through the session, the functions work only on their arguments. The caller supplies closings
 * in ascending order, since none of this code sorts them.
 */
#include "core/ListaAposApuracao.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "core/Datas.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/FalhaSistema.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

std::string MesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

}  // namespace

std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano) {
    std::vector<std::string> datas;
    // Walked backwards, so input running from earliest to latest comes out latest first.
    for (auto a = apuracoes.rbegin(); a != apuracoes.rend(); ++a) {
        const std::string mesAno = MesAno(a->Mes, ano);
        const int ultimo = UltimoDiaMes(mesAno);
        // A day outside the month becomes its last one: day 31 of month 6 in 2024 gives
        // 30/06/2024, and so does day 0.
        const int dia = a->Dia >= 1 && a->Dia <= ultimo ? a->Dia : ultimo;
        datas.push_back(Format(dia, "00") + "/" + mesAno);
    }
    return ListaComE(datas);
}

std::string ListaMesesAno(const std::vector<int>& meses, int ano) {
    std::vector<std::string> numeros;
    for (int m : meses) numeros.push_back(Format(m, "00"));
    // The year is appended whatever the list holds, so callers with no closed month must test for
    // that beforehand, as MostraMensagemMesesFechadosAno does.
    return ListaComE(numeros) + "/" + std::to_string(ano);
}

std::string NomeiaLancamentos(const std::vector<LancamentoAposApuracao>& lancamentos, int ano) {
    std::vector<std::string> cada;
    for (const LancamentoAposApuracao& l : lancamentos)
        cada.push_back(Format(l.Registro, "000000") + " de " + Format(l.Dia, "00") + "/" + MesAno(l.Mes, ano) +
                       " no valor de " + Format(l.Valor, "#,##0.00"));
    // Must come before the wording is chosen, because a size of 0 would take the plural.
    if (cada.empty()) return {};
    return (cada.size() == 1 ? "o lançamento " : "os lançamentos ") + ListaComE(cada);
}

std::string TextoSemContabilizar(const std::vector<LancamentoAposApuracao>& copias, const ApuracaoLote992& antes,
                                 int ano) {
    if (copias.empty()) return {};
    const bool um = copias.size() == 1;
    return NomeiaLancamentos(copias, ano) + (um ? ", digitado" : ", digitados") + " de novo sem contabilizar: " +
           (um ? "contabilize-o" : "contabilize-os") + " antes de fazer de novo a apuração de " +
           DatasApuracoesADesfazer({antes}, ano);
}

std::string TextoComOutroValor(const std::vector<DigitadoDeNovo>& pares, int ano) {
    std::string r;
    for (const DigitadoDeNovo& p : pares) {
        const LancamentoAposApuracao& l = p.Listado;
        const std::string copia = Format(p.Copia.Registro, "000000"), listado = Format(l.Registro, "000000");
        // The name of the measured account, whichever side it is on. With ContaMedida 0 this
        // choice is not used, since both wordings that need it require a nonzero account.
        const std::string& lado = l.CodigoDebito == l.ContaMedida ? l.Debito : l.Credito;
        const std::string valor =
            l.Medida == MedidaResultado && l.ContaMedida ? "o resultado que a apuração desse mês trouxer à conta " + lado
            : l.Medida == MedidaSaldo && l.ContaMedida
                ? "o saldo que a conta " + lado + " tiver no dia da apuração desse mês, sem ele"
                : Format(l.Valor, "#,##0.00");
        // The "d" joins the "o lançamento" that a single entry's name starts with, giving "do
        // lançamento".
        r += (r.empty() ? "" : "; ") + NomeiaLancamentos({p.Copia}, ano) + " tem o dia e as contas d" +
             NomeiaLancamentos({l}, ano) + ", tirado, e outro valor: se é ele digitado de novo, corrija o valor do " +
             copia + " onde está para " + valor + " (e não digite o " + listado +
             "), e se é outro lançamento, digite o " + listado + " como listado";
    }
    return r;
}

void PoeSobOListado(std::vector<LancamentoAposApuracao>& lista) {
    std::vector<LancamentoAposApuracao> sob, r;
    // Entries are moved out, so `lista` holds only emptied elements until the last line refills
    // it.
    for (LancamentoAposApuracao& l : lista) (l.OutroValorDe ? sob : r).push_back(std::move(l));
    // With 10, 11 (under 10), 12 and 13 (under 10), `r` starts as 10, 12; 11 goes in after 10,
    // then 13 after 11, giving 10, 11, 13, 12.
    for (LancamentoAposApuracao& x : sob) {
        auto l = std::find_if(r.begin(), r.end(), [&](const LancamentoAposApuracao& e) { return e.Registro == x.OutroValorDe; });
        // The entry it belongs under is not in the list: it goes to the end rather than being
        // lost.
        if (l == r.end()) {
            r.push_back(std::move(x));
            continue;
        }
        // After those already put under it.
        ++l;
        while (l != r.end() && l->OutroValorDe == x.OutroValorDe) ++l;
        r.insert(l, std::move(x));
    }
    lista = std::move(r);
}

namespace {

std::string TextoLista(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") {
    // A session without a message service still gets the text, composed directly from the number
    // and its parts.
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

}  // namespace

std::string TextoDaMensagem(Sessao& s, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3) {
    return TextoLista(s, numero, t1, t2, t3);
}

bool CaminhoAlemDaRecusa(const CaminhoDeVolta& c) {
    // Texto is not consulted: a way that has text but no closing to make again answers false.
    return !c.ARefazer.empty();
}

}  // namespace ledra
