/*
 * Checks a municipality or legal nature code typed by hand. A blank passes at once, a hit in the
 * table gives the code and its description, and the digit count decides only when the table was
 * not read. Both refusals return Aceito false with `anterior`, so the caller can put the old code
 * back.
 */
#include "taxfiles/CodigosTabelaEcf.h"

#include "core/Textos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/TabelasAuxiliares.h"

namespace ledra {

CodigoTabelaEcf ConfereCodigoTabelaEcf(Sessao& s, int quadro, const std::string& texto, const std::string& anterior) {
    struct Quadro {
        const char* tabela;
        const char* nome;     // in message 5560
        const char* legenda;  // in message 5362
        size_t digitos;
    };
    static constexpr Quadro kQuadros[2] = {{"MUNI", "municípios", "Código do Município (MUNI)", 7},
                                           {"NAJU", "naturezas jurídicas", "Código da Natureza Jurídica (NAJU)", 4}};
    const Quadro& q = kQuadros[quadro == 1 ? 1 : 0];
    CodigoTabelaEcf r;
    const std::string digitado = TiraEspacos(texto);
    if (digitado.empty()) {
        r.Aceito = true;
        return r;
    }
    const CodigoProcuradoVts achado = ProcuraCodigoVts(s, q.tabela, digitado);
    if (achado.Achado) {
        r.Aceito = true;
        r.Codigo = achado.Codigo;
        r.Descricao = achado.Descricao;
        return r;
    }
    r.Codigo = anterior;
    if (achado.Lida) {
        if (s.Mensagens) s.Mensagens->MostraMensagem(kMensagemCodigoForaDaTabela, digitado, q.nome);
        return r;
    }
    // The marks do not count here: "31-43906" has 7 digits and passes, but Codigo keeps the text
    // as typed, marks included, since no table gave its own form.
    const std::string numeros = TiraPontuacao(digitado);
    if (numeros.size() == q.digitos && numeros.find_first_not_of("0123456789") == std::string::npos) {
        r.Aceito = true;
        r.Codigo = digitado;
        return r;
    }
    if (s.Mensagens) s.Mensagens->MostraMensagem(5362, q.legenda, std::to_string(q.digitos));
    return r;
}

}  // namespace ledra
