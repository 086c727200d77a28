/*
 * Holds the account-number masks of the chart's groups 1 to 9, where a mask is runs of # parted by
 * dots, one run per level. Carrega reads them from the company's record, TerminaEdicao takes one
 * typed mask at a time into memory, and Grava writes them back. A typed mask is first brought to a
 * regular form, then checked against the group's existing accounts, then against the minimum
 * number of levels. Carrega has to come before an edit, since the held mask is what a refused text
 * goes back to.
 */
#include "registry/Mascaras.h"

#include "core/NiveisEcd.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/db/Db.h"

#include <algorithm>
#include <vector>

namespace ledra {

namespace {

namespace fnt = db::campos::Fontes;
namespace pl = db::campos::Plano;

// Splits at the dots, so a text without any gives one level and an empty text one empty level. The
// pieces are views into the caller's text, which must outlive them.
std::vector<std::string_view> Niveis(std::string_view t) {
    std::vector<std::string_view> n;
    size_t inicio = 0;
    for (;;) {
        const size_t p = t.find('.', inicio);
        n.push_back(t.substr(inicio, p == std::string_view::npos ? std::string_view::npos : p - inicio));
        if (p == std::string_view::npos) return n;
        inicio = p + 1;
    }
}

void Reporta(Sessao& s, int numero, const std::string& texto) {
    if (s.Erros) s.Erros->RegistraErro(numero, texto);
}

}  // namespace

// The first two characters typed are dropped whatever they are and "#." put in their place, so the
// first level has one digit. At most 16 more are kept, giving 18 in all. "9.9.99" becomes
// "#.#.##".
std::string RegraMascara(std::string_view digitado) {
    const size_t a = digitado.find_first_not_of(' ');
    std::string t = a == std::string_view::npos ? std::string(" ")
                                                : std::string(digitado.substr(a, digitado.find_last_not_of(' ') - a + 1));
    t = "#." + (t.size() > 2 ? t.substr(2, 16) : std::string());
    for (char& c : t)
        if (c != '#' && c != '.') c = '#';
    // The second dot of a pair turns into a digit place, which leaves no level empty: "#..#" ends
    // as "#.##".
    for (size_t p = t.find(".."); p != std::string::npos; p = t.find(".."))
        t[p + 1] = '#';
    // A closing dot would open a level with no digits: "#.#." ends as "#.##".
    if (!t.empty() && t.back() == '.') t.back() = '#';
    // One or two typed characters, or only blanks, get here as "##" and take the default mask.
    if (t.size() < 3) t = kMascaraPadrao;
    return t;
}

// An empty answer means the account fits. It may have fewer levels than the mask, but each level
// it has must be exactly as wide as the mask's.
std::string MotivoContaForaDaMascara(std::string_view conta, std::string_view tipo, std::string_view mascara) {
    const auto nc = Niveis(conta), nm = Niveis(mascara);
    // Tested before the loop, which reads the mask's levels by the account's index.
    if (nc.size() > nm.size())
        return "a conta tem " + std::to_string(nc.size()) + " níveis e a máscara só " + std::to_string(nm.size());
    auto digitos = [](size_t n) { return std::to_string(n) + (n == 1 ? " dígito" : " dígitos"); };
    for (size_t i = 0; i < nc.size(); ++i) {
        const std::string nivel = std::to_string(i + 1) + "º nível";
        if (nc[i].size() > nm[i].size())
            return "os " + digitos(nc[i].size()) + " do " + nivel + " da conta não cabem no " + nivel +
                   " da máscara, de " + digitos(nm[i].size());
        if (nc[i].size() < nm[i].size())
            return "o " + nivel + " da conta tem " + digitos(nc[i].size()) + " e o da máscara, " + digitos(nm[i].size());
    }
    // With the widths already equal, the same length means every level is filled. Under "#.#.##",
    // "1.1.01" must be of type A and "1.1" must not.
    const bool analitica = conta.size() == mascara.size();
    if (analitica == (tipo == "A")) return {};
    return tipo == "A" ? "a conta é analítica e, mais curta que a máscara, passaria a sintética pelo comprimento"
                       : "a conta é sintética e, com o comprimento da máscara, passaria a analítica";
}

bool ContaCabeNaMascara(std::string_view conta, std::string_view tipo, std::string_view mascara) {
    return MotivoContaForaDaMascara(conta, tipo, mascara).empty();
}

int NiveisMascara(std::string_view mascara) {
    return static_cast<int>(std::count(mascara.begin(), mascara.end(), '.')) + 1;
}

// Walks the group in account order and stops at the first account that does not fit. The table's
// former index is put back, but not its former record.
std::optional<ContaForaDaMascara> PrimeiraContaForaDaMascara(Sessao& s, int grupo, std::string_view mascara) {
    db::Tabela* plano = s.Fonte.TabPlano.get();
    if (!plano || grupo < 1 || grupo > 9) return std::nullopt;
    const std::string digito(1, static_cast<char>('0' + grupo));
    const std::string indice = plano->Index();
    plano->Index("Conta");
    std::optional<ContaForaDaMascara> fora;
    // Lands on the first account not below the digit; the loop ends when an account starts with
    // another one.
    plano->Seek(">=", {db::Valor(digito)});
    for (; !plano->NoMatch() && !plano->Eof(); plano->MoveNext()) {
        const std::string conta = plano->Campo(pl::Conta).ComoTexto();
        if (conta.empty() || conta[0] != digito[0]) break;
        std::string motivo = MotivoContaForaDaMascara(conta, plano->Campo(pl::Tipo).ComoTexto(), mascara);
        if (!motivo.empty()) {
            fora = ContaForaDaMascara{conta, std::move(motivo)};
            break;
        }
    }
    plano->Index(indice);
    return fora;
}

// One account with a recognised nature settles it as true. When natures are filled in but none is
// recognised the answer is false, and the company's group digits are consulted only if no account
// has a nature.
bool GrupoComNiveisMinimosEcd(Sessao& s, int grupo) {
    if (grupo < 1 || grupo > 9) return false;
    const char digito = static_cast<char>('0' + grupo);
    // The natures the accounts of the group carry decide; 0 is the nature of an account keyed
    // without one.
    bool comNatureza = false;
    if (db::Tabela* plano = s.Fonte.TabPlano.get()) {
        const std::string indice = plano->Index();
        plano->Index("Conta");
        plano->Seek(">=", {db::Valor(std::string(1, digito))});
        bool reconhecido = false;
        for (; !plano->NoMatch() && !plano->Eof(); plano->MoveNext()) {
            const std::string conta = plano->Campo(pl::Conta).ComoTexto();
            if (conta.empty() || conta[0] != digito) break;
            const db::Valor natureza = plano->Campo(pl::NaturezaSped);
            if (natureza.Nulo() || natureza.ComoDouble() == 0) continue;
            comNatureza = true;
            if (NaturezaComNiveisMinimosEcd(natureza.ComoDouble())) {
                reconhecido = true;
                break;
            }
        }
        plano->Index(indice);
        if (reconhecido) return true;
    }
    if (comNatureza) return false;
    PosicionaFonte(s);
    const std::string grupos = TiraEspacos(s.TabFontes->Campo(fnt::Grupos).ComoTexto());
    // A missing digit falls back to 1 for assets and 2 for liabilities. With "21" stored, groups 2
    // and 1 both answer true.
    const char ativo = grupos.size() > 0 ? grupos[0] : '1', passivo = grupos.size() > 1 ? grupos[1] : '2';
    return digito == ativo || digito == passivo;
}

MascarasGrupos::MascarasGrupos(Sessao& sessao) : s_(sessao) {}

void MascarasGrupos::Carrega() {
    alterado_ = false;
    db::Tabela& f = *s_.TabFontes;
    // Looked at first here: PosicionaFonte tells a look another station's save keeps out and
    // leaves the table where it was, whose masks would be taken for the company's.
    f.Index("PrimaryKey");
    f.Seek("=", {s_.FonteAtual});
    PosicionaFonte(s_);
    // Relies on the nine mask fields being numbered consecutively from Mascara1.
    for (int n = 1; n <= 9; ++n) mascaras_[static_cast<size_t>(n - 1)] = f.Campo(fnt::Mascara1 + (n - 1)).ComoTexto();
}

// `texto` comes back as the accepted mask or, on refusal, as the one held before; a group outside
// 1 to 9 leaves it untouched. A lookup that throws counts as a refusal.
bool MascarasGrupos::TerminaEdicao(int grupo, std::string& texto) {
    if (grupo < 1 || grupo > 9) return false;
    std::string& atual = mascaras_[static_cast<size_t>(grupo - 1)];
    const std::string nova = RegraMascara(texto);
    // A mask equal to the held one skips both checks, so accounts already outside it do not block
    // the edit.
    if (nova != atual) {
        std::optional<ContaForaDaMascara> fora;
        try {
            fora = PrimeiraContaForaDaMascara(s_, grupo, nova);
        } catch (const std::exception& e) {
            Reporta(s_, db::ERRO_GERAL, e.what());
            texto = atual;
            return false;
        }
        if (fora) {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemMascaraRecusada, nova, fora->conta, fora->motivo);
            texto = atual;
            return false;
        }
        // Once analytic accounts are keyed with it, such a mask can no longer gain levels.
        if (NiveisMascara(nova) < kNiveisMinimosEcd) {
            bool curta = false;
            try {
                curta = GrupoComNiveisMinimosEcd(s_, grupo);
            } catch (const std::exception& e) {
                Reporta(s_, db::ERRO_GERAL, e.what());
                texto = atual;
                return false;
            }
            // Only the answer yes keeps a short mask; without a message service it is accepted
            // unasked.
            if (curta && s_.Mensagens &&
                s_.Mensagens->MostraMensagem(kMensagemMascaraCurtaEcd, nova, std::to_string(NiveisMascara(nova)),
                                             std::to_string(grupo)) != RespostaSim) {
                texto = atual;
                return false;
            }
        }
    }
    atual = texto = nova;
    alterado_ = true;
    return true;
}

// With nothing changed it answers true without touching the table. On failure the changed flag
// stays set, so a later call tries the write again.
bool MascarasGrupos::Grava() {
    if (!alterado_) return true;
    try {
        db::Tabela& f = *s_.TabFontes;
        f.Index("PrimaryKey");
        // Seeks the company's record anew, because the edit must fall on it wherever the shared
        // table was left.
        f.Seek("=", {db::Valor(static_cast<long>(s_.FonteAtual))});
        if (f.NoMatch()) {
            Reporta(s_, db::ERRO_SEM_REGISTRO, "Parâmetros da empresa não encontrados.");
            return false;
        }
        f.Edit();
        for (int n = 1; n <= 9; ++n) f.Define(fnt::Mascara1 + (n - 1), db::Valor(mascaras_[static_cast<size_t>(n - 1)]));
        f.Update();
    } catch (const db::ErroBanco& e) {
        Reporta(s_, e.numero, e.what());
        return false;
    } catch (const std::exception& e) {
        Reporta(s_, db::ERRO_GERAL, e.what());
        return false;
    }
    alterado_ = false;
    return true;
}

}  // namespace ledra
