#include "core/TextoRetencao.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/Datas.h"
#include "core/RegistroAntigo.h"
#include "core/Textos.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {


// The day of a held closing as a date; a day the month does not have is read as its last.
std::string DataDaApuracao(const ApuracaoRetida& a, int ano) {
    const std::string mesAno = TextoMesAno(a.Mes, ano);
    const int ultimo = UltimoDiaMes(mesAno);
    const int dia = a.Dia >= 1 && a.Dia <= ultimo ? a.Dia : ultimo;
    return Format(dia, "00") + "/" + mesAno;
}

std::string DatasDasApuracoes(const Retencao& r, int ano) {
    std::vector<std::string> datas;
    for (const ApuracaoRetida& a : r.Apuracoes) datas.push_back(DataDaApuracao(a, ano));
    return ListaComE(datas);
}

}  // namespace

Retencao RetencaoDoAno(Sessao& s, int empresa, int ano, int moeda, bool assumeAntigo) {
    if (assumeAntigo) AssumeRegistroAntigo(s, empresa, ano, moeda);
    // Another company's or slot's journal is read through a connection of its own: attached to
    // the session's, it may stay attached past the read (under a transaction or a writer lock) and
    // refuse the run's own exclusive opening of it.
    if (empresa == s.FonteAtual && ano == s.AnoAtual && moeda == s.MoedaAtual) return LeRetencao(s, empresa, ano, moeda);
    return LeRetencaoAparte(s, empresa, ano, moeda);
}

std::string DescreveRetencao(const Retencao& r, int ano) {
    std::vector<std::string> partes;
    if (!r.Apuracoes.empty())
        partes.push_back(r.Apuracoes.size() == 1
                             ? "a apuração de " + DatasDasApuracoes(r, ano) + " desfeita e ainda não feita de novo"
                             : "as apurações de " + DatasDasApuracoes(r, ano) + " desfeitas e ainda não feitas de novo");
    if (!r.Lancamentos.empty()) {
        // Each by its number, day and amount as held: the amount the closing made again starts
        // from, whatever the person typed since.
        std::vector<std::string> cada;
        for (const LancamentoRetido& l : r.Lancamentos)
            cada.push_back(Format(l.Registro, "000000") + " de " + Format(l.Dia, "00") + "/" + TextoMesAno(l.Mes, ano) +
                           " no valor de " + Format(l.Valor, "#,##0.00") + (l.Contabilizado ? "" : " (sem contabilizar)"));
        const bool um = cada.size() == 1;
        partes.push_back(std::string(um ? "retido" : "retidos") +
                         " no lote 995 (após apuração) até a apuração do seu mês ser feita de novo, " +
                         (um ? "o lançamento " : "os lançamentos ") + ListaComE(cada));
    }
    if (partes.size() == 2) return partes[0] + " e, " + partes[1];
    return partes.empty() ? std::string() : partes[0];
}

std::string CaminhoDaRetencao(const Retencao& r, int ano, const std::array<bool, 13>& fechados) {
    if (r.Apuracoes.empty()) return {};
    // Each closing made again needs its month and every later one open.
    std::vector<std::string> abrir;
    for (int m = std::max(r.PrimeiroMes(), 1); m <= 12; ++m)
        if (fechados[static_cast<size_t>(m)]) abrir.push_back(Format(m, "00"));
    std::string texto;
    if (!abrir.empty())
        texto = (abrir.size() == 1 ? "abra o mês " : "abra os meses ") + ListaComE(abrir) + "/" + std::to_string(ano) +
                " pelo cadeado do período (Seleção > Período de lançamento) e ";
    const bool uma = r.Apuracoes.size() == 1;
    texto += (uma ? "faça de novo a apuração de " : "faça de novo, nesta ordem, as apurações de ") +
             DatasDasApuracoes(r, ano) + " (Processo > Apuração de resultado)";
    if (!r.Lancamentos.empty())
        texto += r.Lancamentos.size() == 1 ? std::string(": o lançamento retido volta com ") + (uma ? "ela" : "elas")
                                           : std::string(": os lançamentos retidos voltam com ") + (uma ? "ela" : "elas");
    return texto;
}

std::string CaminhoDaRetencao(Sessao& s, const Retencao& r, int empresa, int ano, int moeda) {
    std::array<bool, 13> fechados = s.MesesFechados;
    if (empresa != s.FonteAtual || ano != s.AnoAtual || moeda != s.MoedaAtual) {
        fechados.fill(false);
        for (int m : MesesFechadosAno(s, empresa, ano, moeda))
            if (m >= 1 && m <= 12) fechados[static_cast<size_t>(m)] = true;
    }
    return CaminhoDaRetencao(r, ano, fechados);
}

std::string TextoDaRetencao(Sessao& s, int numero, const Retencao& r, int empresa, int ano, int moeda,
                            const std::string& onde) {
    const std::string descricao = DescreveRetencao(r, ano);
    const std::string caminho = onde + CaminhoDaRetencao(s, r, empresa, ano, moeda);
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, descricao, caminho)
                       : MontaTextoMensagem(numero, descricao, caminho);
}

}  // namespace ledra
