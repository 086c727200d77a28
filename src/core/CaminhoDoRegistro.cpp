/*
 * Puts into words what a way back into closed months has left unfinished, and shows it when a run
 * must stop or a file cannot be called done. The message functions start from a Retencao, read for
 * a given journal or handed in by the caller. An empty one shows nothing and returns false, so the
 * caller goes on with its own course; otherwise one message is shown and the result is true.
 */
#include "core/CaminhoDoRegistro.h"

#include <string>
#include <vector>

#include "core/ListaAposApuracao.h"
#include "core/Retencao.h"
#include "core/TextoRetencao.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"

namespace ledra {

std::string DescreveRestoRegistro(const RestoRegistro& resto, int ano) {
    std::vector<std::string> partes;
    // Each entry by its number, day and amount, as the list's lines name it: the blocks that
    // listed it may list others of its month typed again already.
    if (!resto.ADigitar.empty()) {
        const bool um = resto.ADigitar.size() == 1;
        partes.push_back(NomeiaLancamentos(resto.ADigitar, ano) + ", do lote 995 (após apuração), " +
                         (um ? "tirado e ainda não digitado de novo" : "tirados e ainda não digitados de novo"));
    }
    if (!resto.SemContabilizar.empty()) {
        // NomeiaLancamentos takes plain entries, so the copy is lifted out of each record first.
        std::vector<LancamentoAposApuracao> copias;
        for (const CopiaSemContabilizar& k : resto.SemContabilizar) copias.push_back(k.Copia);
        partes.push_back(NomeiaLancamentos(copias, ano) +
                         (copias.size() == 1 ? " digitado de novo sem contabilizar" : " digitados de novo sem contabilizar"));
    }
    if (!resto.ARefazer.empty()) {
        // DatasApuracoesADesfazer names the latest closing first, the order for undoing. Reversing
        // the month-ordered list makes it read in the order for making again: 30/09/2024, then
        // 31/12/2024.
        const std::vector<ApuracaoLote992> invertidas(resto.ARefazer.rbegin(), resto.ARefazer.rend());
        const std::string datas = DatasApuracoesADesfazer(invertidas, ano);
        partes.push_back(resto.ARefazer.size() == 1
                             ? "a apuração de " + datas + " desfeita e ainda não feita de novo"
                             : "as apurações de " + datas + " desfeitas e ainda não feitas de novo");
    }
    return ListaComE(partes);
}

bool RecusaNoCaminho(Sessao& s, int numero, int empresa, int ano, int moeda, const std::string& onde,
                     bool assumeAntigo) {
    const Retencao retencao = RetencaoDoAno(s, empresa, ano, moeda, assumeAntigo);
    if (retencao.Vazia()) return false;
    apoio::Mostra(s, numero, DescreveRetencao(retencao, ano), onde + CaminhoDaRetencao(s, retencao, empresa, ano, moeda));
    return true;
}

namespace {

// `final`, then paragraph `paragrafo` (what `retencao` holds, the way), as 5887.
bool MostraFimNoCaminho(Sessao& s, const std::string& final, int paragrafo, const Retencao& retencao) {
    if (retencao.Vazia()) return false;
    // Two messages are nested: `paragrafo` (5886 or 5935) becomes the second text of 5887, after
    // `final`.
    apoio::Mostra(s, kMsgArquivoGeradoNoCaminho, final,
                  TextoDaRetencao(s, paragrafo, retencao, s.FonteAtual, s.AnoAtual, s.MoedaAtual));
    return true;
}

}  // namespace

bool MostraArquivoNoCaminho(Sessao& s, const std::string& final) {
    return MostraFimNoCaminho(s, final, kMsgArquivoNoCaminho, RetencaoDoAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual));
}

// For a caller that already holds the Retencao, sparing a second read. It must belong to the
// session's company, year and currency slot, because the paragraph is built with those.
bool MostraArquivoNoCaminho(Sessao& s, const std::string& final, const Retencao& retencao) {
    return MostraFimNoCaminho(s, final, kMsgArquivoNoCaminho, retencao);
}

bool MostraRecusaArquivoNoCaminho(Sessao& s, const std::string& recusa) {
    return MostraFimNoCaminho(s, recusa, kMsgRecusaArquivoNoCaminho,
                              RetencaoDoAno(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual));
}

}  // namespace ledra
