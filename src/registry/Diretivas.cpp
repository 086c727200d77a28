/*
 * Validates and stores a user's report settings: a line limit, a set of model folders and four
 * distinct group digits. The digits live in the TabFontes record, while the limit and folders live
 * in the session and are written out by GravaPreferencias. The text helpers correct single boxes
 * without touching the session; Grava checks the whole set again, then writes the digits, changes
 * the session and saves the preferences, in that order. Reading and writing the digits both call
 * PosicionaFonte before TabFontes is used. Failures caught while storing are reported and answered
 * with false.
 */
#include "registry/Diretivas.h"

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Preferencias.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/TextosConfiguracao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"

#include <filesystem>
#include <vector>

namespace ledra {

namespace {

void Reporta(Sessao& s, int numero, const std::string& descricao) {
    if (s.Erros) s.Erros->RegistraErro(numero, descricao);
}

bool TerminaEmSeparador(const std::string& p) { return !p.empty() && (p.back() == '/' || p.back() == '\\'); }

}  // namespace

// The order is part of the storage: entry i labels folder i in Grava and goes with entry i + 2 of
// PreferenciasUsuario, so moving a row would put its label on another folder.
const std::array<Diretivas::Grupo, Diretivas::kPastas>& Diretivas::Grupos() {
    static const std::array<Grupo, kPastas> grupos{{
        {"Txt", "Modelo Texto"},
        {"Col", "Modelo Coluna"},
        {"Dtt", "Modelo Demonstrativo"},
        {"Blt", "Modelo Balanço e Balancete"},
        {"Ext", "Modelo Extrato e Razão"},
        {"ger", "Modelo Gerencial e Lucros"},
        {"Exp", "Modelo Exportação e Importação"},
        {"Out", "Outros Modelos"},
    }};
    return grupos;
}

Diretivas::Diretivas(Sessao& sessao) : s_(sessao) {}

int Diretivas::Nivel() const { return AcessoOpcao(s_, static_cast<int>(kComando)); }

std::string Diretivas::GruposArmazenados() {
    PosicionaFonte(s_);
    if (!s_.TabFontes) return "";
    const db::Valor v = s_.TabFontes->Campo(db::campos::Fontes::Grupos);
    return v.Nulo() ? "" : v.ComoTexto();
}

std::array<std::string, Diretivas::kPastas> Diretivas::Pastas() const {
    std::array<std::string, kPastas> p;
    for (int i = 0; i < kPastas; ++i) p[static_cast<size_t>(i)] = s_.PreferenciasUsuario[static_cast<size_t>(i + 2)];
    return p;
}

// True when the folder differs from the program's own "Modelos". The empty last path element gives
// that path a closing separator, and ComSeparador gives one to the argument, so the folder
// compares equal with or without it.
bool Diretivas::Expandido(const std::string& pasta) const {
    const std::string modelos = (s_.PastaPrograma / "Modelos" / "").string();
    return ComSeparador(pasta) != modelos;
}

std::string Diretivas::FormataLinhas(long linhas) {
    std::string digitos = std::to_string(linhas < 0 ? -linhas : linhas);
    std::string r;
    const int n = static_cast<int>(digitos.size());
    for (int i = 0; i < n; ++i) {
        // A point goes in wherever the digits left are a multiple of three: for 16300, at i = 2
        // three remain, giving "16.300".
        if (i > 0 && (n - i) % 3 == 0) r += '.';
        r += digitos[static_cast<size_t>(i)];
    }
    return linhas < 0 ? "-" + r : r;
}

int Diretivas::ValidaLinhas(const std::string& texto, int anterior) {
    const std::string t = TiraPontuacao(texto);
    // Nine digits at most keep the value within a 32-bit long, so std::stol cannot overflow.
    if (t.empty() || t.size() > 9) return anterior;
    for (char c : t)
        if (c < '0' || c > '9') return anterior;
    const long n = std::stol(t);
    return n >= kMinimoLinhas && n <= kMaximoLinhas ? static_cast<int>(n) : anterior;
}

void Diretivas::ValidaGrupo(std::array<std::string, 4>& caixas, int indice, const std::string& antigo) {
    if (indice < 0 || indice > 3) return;
    std::string& caixa = caixas[static_cast<size_t>(indice)];
    if (caixa.size() != 1 || caixa[0] < '1' || caixa[0] > '9') {
        caixa = antigo;
        return;
    }
    // A digit already held by another box is swapped, not refused: with 1, 2, 3, 4, typing 3 over
    // the 1 gives the third box the old 1, so the boxes read 3, 2, 1, 4.
    for (int i = 0; i < 4; ++i)
        if (i != indice && caixas[static_cast<size_t>(i)] == caixa) caixas[static_cast<size_t>(i)] = antigo;
}

bool Diretivas::GruposValidos(const std::string& grupos) {
    if (grupos.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (grupos[i] < '1' || grupos[i] > '9') return false;
        // Comparing with the earlier digits is enough to meet every pair: "1231" fails at its last
        // digit.
        for (size_t j = 0; j < i; ++j)
            if (grupos[j] == grupos[i]) return false;
    }
    return true;
}

std::string Diretivas::ComSeparador(const std::string& pasta) {
    if (pasta.empty() || TerminaEmSeparador(pasta)) return pasta;
    return pasta + std::string(1, static_cast<char>(std::filesystem::path::preferred_separator));
}

bool Diretivas::Grava(int linhas, const std::array<std::string, kPastas>& pastas, const std::string& grupos) {
    // Cleared first, so a refusal over the groups does not leave the folder index of an earlier
    // call.
    pastaRecusada_ = -1;
    if (!GruposValidos(grupos)) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(5091);
        return false;
    }
    // A folder the preference file cannot hold as typed is refused in its box, nothing stored.
    std::vector<TextoCaixa> caixas;
    for (int i = 0; i < kPastas; ++i) caixas.push_back({Grupos()[static_cast<size_t>(i)].texto, pastas[static_cast<size_t>(i)]});
    pastaRecusada_ = RecusaTextoForaDaConfiguracao(s_, caixas);
    if (pastaRecusada_ >= 0) return false;
    // The groups first: their write may wait for another station and be given up there, and then
    // nothing is changed, the lines and folders neither. The preference file failing after them,
    // they go back to what they were.
    std::string gruposAntes;
    // writes `valor`, the groups it replaces into `antes` when given
    const auto gravaGrupos = [&](const std::string& valor, std::string* antes) {
        try {
            PosicionaFonte(s_);
            // Thrown here so that a closed table takes the same reporting path as a failed write.
            if (!s_.TabFontes) throw db::ErroBanco(db::ERRO_FECHADO, "Fontes não está aberta");
            db::Tabela& f = *s_.TabFontes;
            if (antes) *antes = f.Campo(db::campos::Fontes::Grupos).ComoTexto();
            f.Edit();
            f.Define(db::campos::Fontes::Grupos, db::Valor(valor));
            f.Update();
            return true;
        } catch (const db::ErroBanco& e) {
            // A failure while cancelling is swallowed, so the error reported is the one that
            // stopped the write.
            try {
                if (s_.TabFontes && s_.TabFontes->EditMode() != 0) s_.TabFontes->CancelUpdate();
            } catch (...) {
            }
            Reporta(s_, e.numero, e.what());
        } catch (const std::exception& e) {
            Reporta(s_, db::ERRO_GERAL, e.what());
        }
        return false;
    };
    if (!gravaGrupos(grupos, &gruposAntes)) return false;
    const int linhasAntes = s_.MaxLinhasRelatorio;
    // Copied whole before the session changes, since GravaPreferencias is given only the session
    // and the new values must already be in it; the copies undo them if it throws.
    const std::array<std::string, 11> preferenciasAntes = s_.PreferenciasUsuario;
    s_.MaxLinhasRelatorio = linhas;
    for (int i = 0; i < kPastas; ++i)
        s_.PreferenciasUsuario[static_cast<size_t>(i + 2)] = ComSeparador(pastas[static_cast<size_t>(i)]);
    try {
        GravaPreferencias(s_);
    } catch (const std::exception& e) {
        s_.MaxLinhasRelatorio = linhasAntes;
        s_.PreferenciasUsuario = preferenciasAntes;
        Reporta(s_, db::ERRO_GERAL, e.what());
        gravaGrupos(gruposAntes, nullptr);
        return false;
    }
    return true;
}

}  // namespace ledra
