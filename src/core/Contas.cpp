#include "core/Contas.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace fnt = db::campos::Fontes;
namespace plano = db::campos::Plano;

using db::Valor;

constexpr int kColisoesMaximas = 20;

db::Tabela& Aberta(const TabelaPtr& t, const char* nome) {
    if (!t || !t->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, std::string("Tabela não aberta: ") + nome);
    return *t;
}

// The whole number a text begins with, as the old runtime read numbers out of codes: blanks are
// passed over wherever they stand, then an optional sign and the digits up to the first other
// character; 0 when there are none.
long long ValorInicial(std::u32string_view t) {
    long long v = 0;
    bool negativo = false, sinal = false, digito = false;
    for (char32_t c : t) {
        if (c == U' ' || c == U'\t') continue;
        if (!sinal && !digito && (c == U'-' || c == U'+')) {
            negativo = c == U'-';
            sinal = true;
            continue;
        }
        if (c < U'0' || c > U'9') break;
        digito = true;
        if (v < 100000000000000000LL) v = v * 10 + (c - U'0');
    }
    return negativo ? -v : v;
}

// The number of "." of an account number: its level less one, and the indentation of its
// description.
long Pontos(std::string_view conta) { return ContaCaracter(conta, "."); }

// The parents of an account number: the number cut at its last "." again and again.
std::vector<std::string> CadeiaPais(std::string conta) {
    std::vector<std::string> pais;
    for (auto p = conta.rfind('.'); p != std::string::npos; p = conta.rfind('.')) {
        conta.resize(p);
        pais.push_back(conta);
    }
    return pais;
}

// Makes sure no edit is left pending on a recordset after a failure.
void CancelaEdicao(const TabelaPtr& t) {
    try {
        if (t && t->Aberta() && t->EditMode() != 0) t->CancelUpdate();
    } catch (const std::exception&) {
    }
}

// The mask of group `grupo` on the active company's Fontes row. The row the recordset stands on
// is used when it is the company's (it may carry an edit in progress); otherwise it is sought.
std::string MascaraGrupo(Sessao& s, int grupo) {
    db::Tabela& t = Aberta(s.TabFontes, "Fontes");
    bool naLinha = false;
    try {
        naLinha = t.EditMode() != 0 || (!t.Bof() && !t.Eof() && t.Campo(fnt::Empresa).ComoLong() == s.FonteAtual);
    } catch (const db::ErroBanco&) {
        naLinha = false;  // no current row
    }
    if (!naLinha) {
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(s.FonteAtual)});
        if (t.NoMatch()) return {};
    }
    return t.Campo(fnt::Mascara1 + (grupo - 1)).ComoTexto();
}

// One step of the character-by-character count of codes with letters (or with the group digit 0):
// the last len(t) positions of s, from position 5 leftwards, get the digits of t = "00" followed by
// the step's digits added with carry, or taken away with borrow when the step is negative. A
// position that held a letter cycles A-Z, any other 0-9; the carry or borrow out of the last
// touched position is dropped. Position 1, the group character, never changes.
std::u32string PassoComLetras(std::u32string s, int passo) {
    const bool desce = passo < 0;
    const std::string t = "00" + std::to_string(desce ? -static_cast<long long>(passo) : passo);
    int transporte = 0;
    int pos = 4;  // 0-based position 5
    for (auto it = t.rbegin(); it != t.rend() && pos >= 0; ++it, --pos) {
        const char32_t antes = s[static_cast<size_t>(pos)];
        const bool letra = antes > 64;
        const long long digito = *it - '0';
        long long c = static_cast<long long>(antes);
        if (!desce) {
            c += digito + transporte;
            transporte = 0;
            if (letra && c > 'Z') c -= 26, transporte = 1;
            else if (!letra && c > '9') c -= 10, transporte = 1;
        } else {
            c -= digito + transporte;
            transporte = 0;
            if (letra && c < 'A') c += 26, transporte = 1;
            else if (!letra && c < '0') c += 10, transporte = 1;
        }
        if (c < 1) c = 1;  // only garbage can get here; keep a valid code point
        s[static_cast<size_t>(pos)] = static_cast<char32_t>(c);
    }
    return s;
}

// The candidate after `s` (five characters, capitals) by `passo`.
std::u32string Candidato(const std::u32string& s, int passo) {
    // The leading digits of s: above 9,999 only when all five are digits and the group digit is
    // not 0.
    long long inicial = 0;
    size_t n = 0;
    while (n < s.size() && s[n] >= U'0' && s[n] <= U'9') inicial = inicial * 10 + (s[n++] - U'0');
    if (inicial > 9999) {
        // Four digits counted by the step and wrapped inside the group both ways (19995 + 10 ->
        // 10005, 10000 - 1 -> 19999).
        long long v = (inicial % 10000 + passo) % 10000;
        if (v < 0) v += 10000;
        std::u32string r(1, s[0]);
        r += texto::ParaCodigos(Format(v, "0000"));
        return r;
    }
    return PassoComLetras(s, passo);
}

}  // namespace

// ---------------------------------------------------------------- masks and keys

std::string MascaraConta(std::string_view digitado, std::string_view mascaraGrupo) {
    std::u32string mascara = texto::ParaCodigos(mascaraGrupo);
    mascara += U'.';
    std::u32string digitos = texto::ParaCodigos(TiraPontuacao(digitado));
    std::u32string resultado;
    while (!digitos.empty()) {
        const auto ponto = mascara.find(U'.');
        if (ponto == std::u32string::npos || ponto < 1) break;
        const size_t w = ponto;  // digits of this level
        // The value of the level's digits right-aligned in w places: "0000000000000000" as the
        // pattern, then its last w characters.
        const std::u32string trecho = digitos.substr(0, w);
        std::string numero = std::to_string(std::llabs(ValorInicial(trecho)));
        if (numero.size() < 16) numero.insert(0, 16 - numero.size(), '0');
        const std::u32string campo = texto::ParaCodigos(numero);
        resultado += campo.size() > w ? campo.substr(campo.size() - w) : campo;
        resultado += U'.';
        mascara.erase(0, w + 1);
        digitos.erase(0, std::min(w, digitos.size()));
        if (digitos.empty()) break;
    }
    while (!resultado.empty() && resultado.back() == U'.') resultado.pop_back();
    return texto::DeCodigos(resultado);
}

std::string MascaraConta(Sessao& sessao, std::string_view digitado) {
    if (digitado.empty() || digitado[0] < '1' || digitado[0] > '9') return {};
    const std::string mascara = MascaraGrupo(sessao, digitado[0] - '0');
    if (mascara.empty()) return {};
    return MascaraConta(digitado, mascara);
}

std::string ChaveOrdemConta(std::string_view conta, std::string_view tipo) {
    if (tipo == "S") return std::string(conta);
    const auto p = conta.rfind('.');
    return p == std::string_view::npos ? std::string() : std::string(conta.substr(0, p + 1));
}

// ---------------------------------------------------------------- reduced codes

std::string ProximoReduzido(Sessao& sessao, std::string_view codigo, int passo, bool semMensagem) {
    if (passo == 0) passo = sessao.PassoReduzido;
    auto cinco = [](std::string_view c) {
        std::u32string s = texto::ParaCodigos(texto::Maiusculas(c));
        s += U"00000";
        s.resize(5);
        return s;
    };
    std::u32string s = cinco(codigo);
    const std::u32string grupo(1, s[0]);
    // The collisions belong to this one search.
    for (int colisoes = 0;;) {
        const std::u32string candidato = Candidato(s, passo);
        const std::string texto = texto::DeCodigos(candidato);
        if (!LocalizaConta(sessao, Valor(texto), 2, true)) return texto;
        ++colisoes;
        if (colisoes >= kColisoesMaximas) {
            if (!semMensagem) apoio::Mostra(sessao, 1086);
            return texto::DeCodigos(grupo) + "0000";
        }
        s = candidato;
        if (colisoes == 10) {
            // Go on from the group's highest code.
            db::Tabela& t = *sessao.Fonte.TabPlano;
            t.Seek("<=", {Valor(texto::DeCodigos(grupo) + "ZZZZ")});
            if (!t.NoMatch()) s = cinco(t.Campo(plano::Reduzido).ComoTexto());
        } else if (colisoes > 10) {
            // A wider step each time, in the direction of the search.
            passo += passo < 0 ? -1 : 1;
        }
    }
}

void DefinePassoReduzido(Sessao& sessao) {
    PosicionaFonte(sessao);
    db::Tabela& t = Aberta(sessao.TabFontes, "Fontes");
    const std::string atual = t.Campo(fnt::PassoReduzido).ComoTexto();
    if (!sessao.Mensagens) return;
    const std::string resposta = sessao.Mensagens->PedeTexto(1112, atual, "", "", "", 0);
    if (resposta.empty()) return;
    const double passo = NumeroInicial(PontoDecimal(resposta));
    if (passo < 1 || passo > 99) {
        apoio::Mostra(sessao, 85);
        return;
    }
    t.Edit();
    t.Define(fnt::PassoReduzido, Valor(passo));
    t.Update();
    sessao.PassoReduzido = static_cast<int>(t.Campo(fnt::PassoReduzido).ComoLong());
}

// ---------------------------------------------------------------- saving what was typed

bool ReduzidoNoNovoGrupo(Sessao& sessao, const std::string& conta, const std::string& reduzidoAtual,
                         std::string& reduzido, bool semMensagem) {
    reduzido.clear();
    const std::string atual = texto::Maiusculas(reduzidoAtual);
    if (conta.empty() || (!atual.empty() && atual[0] == conta[0])) return true;
    // One below the highest code that sorts before the end of the new group (the group's own
    // highest, else the nearest group's before it).
    db::Tabela& t = Aberta(sessao.Fonte.TabPlano, "Plano");
    const std::string grupo(1, conta[0]);
    t.Index("Reduzido");
    t.Seek("<", {Valor(grupo + "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF")});  // four "ÿ"
    if (t.NoMatch()) {
        if (!semMensagem) apoio::Mostra(sessao, 1703);
        return false;
    }
    const std::string achado = t.Campo(plano::Reduzido).ComoTexto();
    reduzido = ProximoReduzido(sessao, grupo + texto::Direita(achado, 4), -1, semMensagem);
    if (LocalizaConta(sessao, Valor(reduzido), 2, true)) {
        if (!semMensagem) apoio::Mostra(sessao, 1703);
        reduzido.clear();
        return false;
    }
    return true;
}

bool GravaConta(Sessao& sessao, std::string& conta, const std::string& reduzidoAtual, long codigo, RecusaConta* recusa) {
    // Told at once, or kept for the caller (see the header).
    auto recusada = [&](int mensagem, const std::string& texto) {
        if (recusa) *recusa = {mensagem, texto};
        else apoio::Mostra(sessao, mensagem, texto);
        return false;
    };
    try {
        conta = MascaraConta(sessao, conta);
        if (conta.empty()) return false;
        if (LocalizaConta(sessao, Valor(conta), 1, true)) return recusada(1706, conta);
        db::Tabela& t = Aberta(sessao.Fonte.TabPlano, "Plano");
        std::string reduzido;  // empty: the account keeps its own
        if (!ReduzidoNoNovoGrupo(sessao, conta, reduzidoAtual, reduzido, recusa != nullptr)) {
            if (recusa) *recusa = {1703, ""};
            return false;
        }
        if (!LocalizaConta(sessao, Valor(codigo), 3, recusa != nullptr)) {
            if (recusa) *recusa = {1704, ""};
            return false;
        }

        const std::string contaAnterior = t.Campo(plano::Conta).ComoTexto();
        const std::string tipo = t.Campo(plano::Tipo).ComoTexto();
        const std::string descricao =
            std::string(static_cast<size_t>(Pontos(conta)), ' ') + TiraEspacos(t.Campo(plano::Descricao).ComoTexto());
        t.Edit();
        if (!reduzido.empty()) t.Define(plano::Reduzido, Valor(reduzido));
        t.Define(plano::Conta, Valor(conta));
        t.Define(plano::Descricao, Valor(descricao));
        t.Define(plano::ContaPai, Valor(ChaveOrdemConta(conta, tipo)));
        t.Update();
        // The amounts of the account stand in the sums of its old parents: when it now sits under
        // other parents, or when it is a synthetic account whose children are now others, the
        // sums no longer agree until they are recomputed.
        if (CadeiaPais(contaAnterior) != CadeiaPais(conta) || tipo == "S") sessao.SomatoriaPendente = true;
        return true;
    } catch (const std::exception& e) {
        CancelaEdicao(sessao.Fonte.TabPlano);
        if (recusa) throw;
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

bool AlteraReduzido(Sessao& sessao, std::string& reduzido, long codigo) {
    try {
        // The code column compares byte by byte: codes are kept in capitals.
        reduzido = texto::Maiusculas(reduzido);
        db::Tabela& t = Aberta(sessao.Fonte.TabPlano, "Plano");
        const std::string conta = t.Campo(plano::Conta).ComoTexto();
        if (texto::Esquerda(reduzido, 1) != texto::Esquerda(conta, 1) || conta.empty()) {
            apoio::Mostra(sessao, 1702);
            return false;
        }
        if (texto::Comprimento(reduzido) != 5) {
            apoio::Mostra(sessao, 85);
            return false;
        }
        if (LocalizaConta(sessao, Valor(reduzido), 2, true)) {
            apoio::Mostra(sessao, 1707, reduzido);
            return false;
        }
        // Judged again inside the write's transaction: another station may have given the code to
        // another account while this write waited for the company (the index lets two accounts
        // share a code). A refusal is shown once the transaction is undone.
        bool usado = false, achou = false;
        {
            db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
            usado = LocalizaConta(sessao, Valor(reduzido), 2, true);
            achou = !usado && LocalizaConta(sessao, Valor(codigo), 3, true);
            if (achou) {
                t.Edit();
                t.Define(plano::Reduzido, Valor(reduzido));
                t.Update();
                transacao.Confirma();
            }
        }
        if (usado) apoio::Mostra(sessao, 1707, reduzido);
        else if (!achou) LocalizaConta(sessao, Valor(codigo), 3, false);  // its message
        return achou;
    } catch (const std::exception& e) {
        CancelaEdicao(sessao.Fonte.TabPlano);
        RelataFalhaEscrita(sessao, e);
        return false;
    }
}

bool AlteraDescricaoConta(Sessao& sessao, std::string& descricao) {
    try {
        db::Tabela& t = Aberta(sessao.Fonte.TabPlano, "Plano");
        const long codigo = static_cast<long>(t.Campo(plano::Codigo).ComoLong());
        int tamanho = db::CatalogoTabelas(db::CAT_PLANO)->campos[plano::Descricao].tamanho;
        if (tamanho <= 0) tamanho = 255;
        // Found again inside the write's transaction: another station may have deleted the account
        // since it was shown, or while this write waited for the company. Its lookup tells it once
        // the transaction is undone.
        bool achou = false;
        std::string texto;
        {
            db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
            achou = LocalizaConta(sessao, Valor(codigo), 3, true);
            if (achou) {
                texto = texto::Esquerda(
                    std::string(static_cast<size_t>(Pontos(t.Campo(plano::Conta).ComoTexto())), ' ') + TiraEspacos(descricao),
                    tamanho);
                t.Edit();
                t.Define(plano::Descricao, Valor(texto));
                t.Update();
                transacao.Confirma();
            }
        }
        if (!achou) {
            LocalizaConta(sessao, Valor(codigo), 3, false);  // its message
            return false;
        }
        descricao = texto;
        return true;
    } catch (const std::exception& e) {
        CancelaEdicao(sessao.Fonte.TabPlano);
        RelataFalhaEscrita(sessao, e);
        return false;
    }
}

bool AlteraValorConta(Sessao& sessao, std::string& valor, int modo, RecusaConta* recusa) {
    if (!ValorDigitadoAceito(valor)) {
        if (recusa) *recusa = {85, ""};
        else apoio::Mostra(sessao, 85);
        return false;
    }
    try {
        db::Tabela& t = Aberta(sessao.Fonte.TabPlano, "Plano");
        const double v = ValorDigitado(valor, 2);
        const int campo = modo == 2 ? db::PosicaoMesPlano(sessao.MesAtual, db::ColunaMes::Previsto) : plano::SaldoInicial;
        t.Edit();
        t.Define(campo, Valor(v));
        t.Update();
        valor = Format(v, "#,##0.00");
        sessao.SomatoriaPendente = true;
        return true;
    } catch (const std::exception& e) {
        CancelaEdicao(sessao.Fonte.TabPlano);
        if (recusa) throw;
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

// ---------------------------------------------------------------- cost centres

std::string FormataCodigoCentro(std::string_view digitado) {
    const std::u32string t = texto::ParaCodigos(digitado);
    const auto ponto = t.find(U'.');
    long long grupo = 0, centro = 0;
    if (ponto == 1 || ponto == 2) {
        grupo = ValorInicial(t.substr(0, ponto));
        centro = ValorInicial(t.substr(ponto + 1, 3));
    } else {
        const std::u32string limpo = texto::ParaCodigos(TiraPontuacao(digitado));
        grupo = ValorInicial(limpo.substr(0, 2));
        centro = limpo.size() > 2 ? ValorInicial(limpo.substr(2, 3)) : 0;
    }
    // A group of 0 is no code; a sign typed in front makes none either.
    if (grupo <= 0) return {};
    std::string r = Format(grupo, "00");
    if (centro > 0) r += "." + Format(centro, "000");
    return r;
}

}  // namespace ledra
