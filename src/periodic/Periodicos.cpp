#include "periodic/Periodicos.h"

#include <system_error>

#include "core/Direitos.h"
#include "core/UsuarioLancamento.h"
#include "data/CamposTabelas.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/TextosConfiguracao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace L = db::campos::Lancamentos;

AcessoProcesso VerificaAcessoProcesso(Sessao& s, int comando) {
    switch (AcessoOpcao(s, comando)) {
        case AcessoTotal: return AcessoProcesso::Total;
        case AcessoConsulta: return AcessoProcesso::Consulta;
        default:
            if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemSemAcesso);
            return AcessoProcesso::Recusado;
    }
}

void DefineCamposNovoLancamento(Sessao& s, db::Tabela& lan) {
    lan.Define(L::Usuario, db::Valor(static_cast<double>(NumeroUsuario(s.CodigoUsuario))));
    lan.Define(L::Deletado, db::Valor("N"));
    lan.Define(L::Participante, db::Valor(0));
    lan.Define(L::Texto19, db::Valor(""));
}

bool GravaConfiguracaoProcesso(Sessao& s, std::string_view nome, const std::vector<std::string>& linhas) {
    const std::filesystem::path caminho = CaminhoConfiguracaoProcesso(s, nome);
    // The windows refuse such a text in its box before the run; a value that reaches here with
    // one all the same leaves the file as it was rather than hold a "?" nobody typed.
    for (const std::string& l : linhas)
        if (const std::string fora = texto::ForaDoWindows1252(l); !fora.empty()) {
            if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemProcessoForaDaConfiguracao, caminho.string(), l, fora);
            return false;
        }
    std::error_code erro;
    std::filesystem::create_directories(caminho.parent_path(), erro);
    // one value a line, whatever was typed or pasted into a box
    std::vector<std::string> valores;
    valores.reserve(linhas.size());
    for (const std::string& l : linhas) valores.push_back(texto::UmaLinha(l));
    if (!erro && texto::GravaArquivoTexto(caminho, valores, &erro)) return true;
    if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemConfiguracao, caminho.string());
    return false;
}

}  // namespace ledra
