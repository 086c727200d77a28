/*
 * Runs a tree of on/off options through a working copy. The constructor takes that copy from the
 * session, Alterna flips entries in it alone, and Confirma hands it back, so dropping the object
 * discards the changes. The option number links everything: the group lists hold it, the caption
 * lookup switches on it, and node keys carry it as two digits. Options 12 and 15 also live in the
 * company's row, which Confirma writes before it touches the session.
 */
#include "registry/Opcionais.h"

#include <exception>

#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/Preferencias.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Ferramentas.h"

namespace ledra {

namespace {

constexpr long kAzulEscuro = 0x800000;  // RGB 0, 0, 128
constexpr long kVerde = 0x008000;       // RGB 0, 128, 0
constexpr int kOpcaoApuracao = 12;
constexpr int kOpcaoAtivoPassivo = 15;
constexpr int kLoteApuracao = 992;

// The number that opens each caption is the option's place inside its group, not the option
// number: option 13 reads "03." because it comes third in "Plano de contas". Moving an option in
// GruposOpcionais means renumbering captions here too.
const char* LegendaBruta(int numero) {
    switch (numero) {
    case 2: return "02. Suprimir centavos dos extensos.";
    case 3: return "01. Perguntar antes de marcar registro para deleção.";
    case 4: return "01. Perguntar antes de contabilizar os lançamentos.";
    case 5: return "01. Edição por meio da barra de edição.";
    case 6: return "02. Cursor sobre uma única célula.";
    case 7: return "01. Perguntar antes de inverter a natureza da conta.";
    case 8: return "02. Perguntar antes de inverter o tipo da conta.";
    case 9: return "03. Incluir mm/aaaa no histórico da apuração/correção/conversão.";
    case 10: return "01. Status = Aberto se Valor <> DC.";
    case 11: return "01. Mostrar todos os lançamentos do ano ativo.";
    case 12: return "01. Incluir Centros de Custo na Apuração do Resultado.";
    case 13: return "03. Ocultar coluna saldo no mês.";
    case 14: return "04. Ocultar contas sem movimento durante o período.";
    case 15: return "02. Centros de Custo nas contas do Ativo e Passivo.";
    case 16: return "02. Interpretar Debite/Credite como número da conta.";
    default: return "";
    }
}

}  // namespace

// Built on the first call and shared afterwards, so callers may keep the reference. The group keys
// have three letters, which is what makes OpcaoDaChave answer 0 for them.
const std::array<GrupoOpcionais, 7>& GruposOpcionais() {
    static const std::array<GrupoOpcionais, 7> grupos{{
        {"Plano de contas", "Plc", kAzulEscuro, {7, 8, 13, 14}},
        {"Lançamentos", "Lan", kAzulEscuro, {4}},
        {"Capas de lotes", "Cpl", kAzulEscuro, {10}},
        {"Rascunhos", "Ras", kAzulEscuro, {11, 16}},
        {"Centros de Custo", "Ccu", kAzulEscuro, {12, 15}},
        {"Edição em planilhas", "Plh", kVerde, {5, 6}},
        {"Geral", "Ger", kVerde, {3, 2, 9}},
    }};
    return grupos;
}

std::string LegendaOpcao(int numero) { return LegendaBruta(numero); }

// Padding keeps the key at the four characters OpcaoDaChave insists on: 7 gives "SN07", which
// reads back as 0 * 10 + 7.
std::string ChaveOpcao(int numero) {
    std::string n = std::to_string(numero);
    if (n.size() < 2) n = "0" + n;
    return "SN" + n;
}

int OpcaoDaChave(const std::string& chave) {
    if (chave.size() != 4) return 0;
    char a = chave[2], b = chave[3];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

EdicaoOpcionais::EdicaoOpcionais(Sessao& sessao) : sessao_(sessao), opcoes_(sessao.Opcionais) {}

bool EdicaoOpcionais::GrupoAberto(int grupo) const {
    if (grupo < 1 || grupo > 7) return false;
    // Reads the session's options rather than opcoes_, so a switch not yet confirmed does not
    // change the answer.
    for (int n : GruposOpcionais()[static_cast<size_t>(grupo - 1)].opcoes)
        if (sessao_.Opcionais[static_cast<size_t>(n)]) return true;
    return false;
}

bool EdicaoOpcionais::Alterna(int numero) {
    if (numero < 1 || numero > 30) return false;
    // The block works in both directions, on to off as well. It is passed over when no journal
    // table is open, and without a message service the switch is still refused, only silently.
    if (numero == kOpcaoApuracao && sessao_.Fonte.TabLancamentos &&
        LocalizaLancamento(sessao_, 4, 0, 0, 0, kLoteApuracao, true)) {
        if (sessao_.Mensagens) sessao_.Mensagens->MostraMensagem(1458);
        return false;
    }
    opcoes_[static_cast<size_t>(numero)] = !opcoes_[static_cast<size_t>(numero)];
    return true;
}

bool EdicaoOpcionais::Opcao15Alterada() const {
    return opcoes_[kOpcaoAtivoPassivo] != sessao_.Opcionais[kOpcaoAtivoPassivo];
}

void EdicaoOpcionais::Confirma() {
    // The database is touched only for these two options; a change to the others goes straight to
    // the session and the preference file.
    if (Opcao15Alterada() || opcoes_[kOpcaoApuracao] != sessao_.Opcionais[kOpcaoApuracao]) {
        // PosicionaFonte takes 12 and 15 from the row it positions: keep the working copy's.
        PosicionaFonte(sessao_);
        db::Tabela& fon = *sessao_.TabFontes;
        fon.Index("PrimaryKey");
        fon.Seek("=", {db::Valor(sessao_.FonteAtual)});
        if (fon.NoMatch()) throw db::ErroBanco(db::ERRO_SEM_REGISTRO, "Registro não encontrado.");
        fon.Edit();
        try {
            fon.Define("Opcao12", db::Valor(opcoes_[kOpcaoApuracao] ? "S" : "N"));
            fon.Define("Opcao15", db::Valor(opcoes_[kOpcaoAtivoPassivo] ? "S" : "N"));
            fon.Update();
        } catch (...) {
            // a write that failed (or waited and was given up) may have left no edit to cancel:
            // its own failure is the one told
            try {
                if (fon.EditMode() != 0) fon.CancelUpdate();
            } catch (...) {
            }
            throw;
        }
    }
    // Both calls below are handed just the session, so the working copy must be in it before they
    // run.
    sessao_.Opcionais = opcoes_;
    HabilitaMenus(sessao_);
    GravaPreferencias(sessao_);
}

}  // namespace ledra
