/*
 * Gives the model builders null-tolerant field reading, messages that work without a service,
 * 1-based text cutting and a fresh three-sheet workbook.
 */
#include "models/ApoioModelos.h"

#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

std::string TextoDoCampo(const TabelaPtr& tabela, int campo) {
    const db::Valor v = tabela->Campo(campo);
    return v.Nulo() ? std::string() : v.ComoTexto();
}

int MostraMensagemModelo(Sessao& sessao, int numero, const std::string& t1, const std::string& t2) {
    return sessao.Mensagens ? sessao.Mensagens->MostraMensagem(numero, t1, t2) : RespostaOk;
}

std::string TrechoFixo(const std::string& texto, size_t inicio, size_t quantos) {
    // Position 0 is refused before the subtraction, which would wrap round in size_t. For "ABCDE",
    // position 4 and 5 characters give "DE".
    if (inicio < 1 || texto.size() < inicio) return {};
    return texto.substr(inicio - 1, quantos);
}

std::shared_ptr<planilha::Pasta> PastaModeloVazia(const std::string& titulo) {
    auto p = std::make_shared<planilha::Pasta>();
    p->SetNumSheets(3);
    p->SetSheetName(1, "Estrutura");
    p->SetSheetName(2, "Relatório");
    p->SetSheetName(3, "Auxiliar");
    p->SetTitle(titulo);
    p->SetSheet(1);
    return p;
}

}  // namespace ledra
