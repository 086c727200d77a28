/*
 * Holds the state and rules behind the parameters a person sets before a report, an import or an
 * export runs. Configura turns the report number and mode in the session's parameter record into
 * frames, field texts and an option tree. SaiCampo, SaiGrau, the Resposta methods and the toggles
 * then change that state as the person works. GravaParametros checks it and puts it back into the
 * record. The record is held by reference, so what one run stores is what the next Configura
 * starts from, and Configura has to run before the input methods mean anything.
 */
#include "reports/Opcionais.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "core/Contas.h"
#include "core/Datas.h"
#include "core/Textos.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "reports/Balanco.h"

namespace ledra {

namespace campos = db::campos;

namespace {

// The numeric value at the start of a text, blanks skipped (as the old Val read it).
long Valor(const std::string& t) {
    // Reading stops at the first character that is not a digit, so "12/03" gives 12 and a blank or
    // non-numeric text gives 0. Callers rely on that 0 to mean "no number".
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    long v = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
        // The test comes before the multiplication, so the largest result is 1000000009, which
        // still fits a 32-bit long, also when negated. Further digits are dropped without an
        // error.
        if (v > 100000000L) break;
        v = v * 10 + (t[i] - '0');
    }
    return negativo ? -v : v;
}

std::string Formata(long v, int digitos) {
    char b[32];
    // The width is a minimum: 7 with three digits gives "007", while 1234 with three digits stays
    // "1234".
    std::snprintf(b, sizeof b, "%0*ld", digitos, v);
    return b;
}

std::string Apara(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

int Mostra(Sessao& s, int n, const std::string& t1 = "") {
    // Without a message service the answer is RespostaOk, so the rules also run with no window
    // attached.
    return s.Mensagens ? s.Mensagens->MostraMensagem(n, t1) : RespostaOk;
}

// A read another station's save keeps out reaches the dialog's opening (which tells it and closes
// the dialog): a group is never shown missing, nor its choice taken away, for a read that failed.
bool ContaGrupoExiste(Sessao& s, int g) {
    try {
        return LocalizaConta(s, db::Valor(std::to_string(g)), 1, true);
    } catch (const db::LeituraRecusada&) {
        throw;
    } catch (const std::exception&) {
        // Any other error counts as a group that does not exist, which leaves its box disabled
        // instead of stopping the dialog.
        return false;
    }
}

}  // namespace

// The order of each list is the order of the tree and gives the running numbers MontaOpcoes
// prints. Each number is also an index into OpcoesRelatorio, so a new one has to fit that array.
// An empty list makes MontaOpcoes hide the options tab.
std::vector<int> OpcoesOferecidas(int relatorio, int modo, double valorRetorno) {
    switch (relatorio) {
        case 100:
            if (modo == 2) return {29, 34};
            if (modo == 3) return {27, 28, 29, 33, 34, 46, 47};
            if (modo == 8) return {27};
            return {};
        case 111: return {36, 50};
        case 112: return {4, 7, 36, 49};
        case 114: return {7, 49};
        case 115: return {1, 5, 43, 44};
        case 116: return {1, 2, 6, 7, 13};
        case 117: return {1, 2, 6, 7, 9, 13, 41, 42, 43, 44};
        case 118: return {1, 2, 3, 6, 7, 9, 12, 43, 44};
        case 119: return {14, 16, 17};
        // The return value is a double, so it is compared with a tolerance. Configura makes the
        // same test for report 120, and the two must agree or the options would not match the
        // frames shown.
        case 120: return std::abs(valorRetorno - 2.005) < 1e-9 ? std::vector<int>{13, 43} : std::vector<int>{};
        case 121: return {10, 11};
        case 127: return {1, 2, 15, 16, 17, 37, 38};
        case 128: return {4, 5, 17, 37};
        case 129: return {6, 7, 16, 17, 31};
        case 130: return {1, 2, 6, 7, 13, 20};
        case 131: return {6, 7, 8, 9, 13, 16, 17, 18, 19};
        case 132: return {16, 17, 36};
        case 141: return {6, 7, 18, 19};
        case 152:
            if (modo == 2) return {1, 2, 6, 7, 8, 9, 10, 13, 40, 45};
            if (modo == 3) return {10, 11};
            if (modo == 8) return {10, 40};
            return {};
        case 159:
            if (modo == 2) return {24, 25, 31, 32, 33};
            if (modo == 3) return {23, 24, 25, 32, 33};
            if (modo == 8) return {22, 24, 32};
            return {};
        default: return {};
    }
}

std::string NormalizaCentroDigitado(const std::string& texto) {
    const std::string t = TiraPontuacao(texto);
    // With the punctuation gone the first two characters are the group and the rest the centre:
    // "01.12" becomes "0112", read as 1 and 12, and comes out as "01.012". An empty text gives
    // "00.000".
    const long grupo = Valor(t.substr(0, std::min<size_t>(2, t.size())));
    const long centro = t.size() > 2 ? Valor(t.substr(2)) : 0;
    return Formata(grupo, 2) + "." + Formata(centro, 3);
}

// The lookup leaves the chart table on the record it found, and the account number is read from
// there. That is why a reduced code typed without a dot still comes back as the full account
// number.
std::string ContaDigitada(Sessao& sessao, const std::string& texto) {
    try {
        bool achou = false;
        if (texto.find('.') != std::string::npos) {
            achou = LocalizaConta(sessao, db::Valor(MascaraConta(sessao, texto)), 1, true);
        } else {
            achou = LocalizaConta(sessao, db::Valor(Formata(Valor(texto), 5)), 2, true);
        }
        if (achou) return sessao.Fonte.TabPlano->Campo(campos::Plano::Conta).ComoTexto();
    } catch (const db::LeituraRecusada&) {
        throw;  // the account typed is not taken away for a read that failed
    } catch (const std::exception&) {
    }
    return {};
}

DialogoOpcionais::DialogoOpcionais(Sessao& sessao) : s_(sessao), p_(sessao.ParametrosRelatorio) {}

std::string DialogoOpcionais::NomeMesDe(const std::string& data) const {
    // The month is taken from positions 3 and 4 of a "DD/MM/..." text: "05/03/2024" gives 3. A
    // shorter text or a month outside 1 to 12 gives an empty name, which keeps the index into
    // NomesMeses within range.
    const long m = data.size() >= 5 ? Valor(data.substr(3, 2)) : 0;
    return m >= 1 && m <= 12 ? s_.NomesMeses[static_cast<size_t>(m)] : std::string();
}

// The dates are loaded from the record whatever `b` is, replacing the session's period that
// Configura put there first. In month mode MontaOpcoes later replaces them with month names.
void DialogoOpcionais::HabilitaPeriodo(bool b) {
    Periodo = b;
    Campos[CampoDataInicial] = p_.DataInicial;
    Campos[CampoDataFinal] = p_.DataFinal;
}

void DialogoOpcionais::HabilitaPagina(bool b) {
    Pagina = b;
    Campos[CampoPagina] = Formata(p_.PaginaInicial, 5);
}

void DialogoOpcionais::HabilitaContas(bool b) {
    Contas = b;
    ModoContas = p_.SelecaoContas;
    Campos[CampoLista] = p_.ListaContas;
    Campos[CampoContaInicial] = p_.ContaInicial;
    Campos[CampoContaFinal] = p_.ContaFinal;
}

// The ticks come from the record only while Configura is loading. Later calls, made when the
// account mode changes, just enable or disable the boxes, so what the person ticked survives
// switching away from mode 5 and back.
void DialogoOpcionais::HabilitaGrupos(bool b) {
    Grupos = b;
    for (size_t g = 1; g <= 9; ++g) {
        if (ContaGrupoExiste(s_, static_cast<int>(g))) {
            GrupoHabilitado[g] = b;
            if (carregando_) GrupoMarcado[g] = p_.GrupoMarcado[g] == 1;
        } else {
            GrupoHabilitado[g] = false;
            if (carregando_) GrupoMarcado[g] = false;
        }
    }
}

// Has to run after HabilitaGrupos while loading, because it reads GrupoMarcado to decide which
// levels to show. Outside loading only the frame's switch changes and the typed levels stay.
void DialogoOpcionais::HabilitaGraus(bool b) {
    Graus = b;
    if (!carregando_) return;
    for (size_t g = 1; g <= 9; ++g) {
        const bool mostra = GrupoMarcado[g] || ContaGrupoExiste(s_, static_cast<int>(g));
        CamposGrau[g] = mostra ? std::to_string(p_.GrauInicial[g]) : "";
        // The first level of group g is at index g and the last at g + 10, so group 3 uses 3 and
        // 13.
        CamposGrau[g + 10] = mostra ? std::to_string(p_.GrauFinal[g]) : "";
    }
}

void DialogoOpcionais::HabilitaSaldoAntes(bool b) {
    SaldoAntes = b;
    for (size_t g = 1; g <= 9; ++g) {
        if (ContaGrupoExiste(s_, static_cast<int>(g))) {
            // Unlike the group ticks, these are read from the record on each call, so calling this
            // after loading would discard what the person changed.
            SaldoAntesMarcado[g] = p_.SaldoAntesApuracao[g] == 1;
            SaldoAntesHabilitado[g] = b;
        } else {
            SaldoAntesMarcado[g] = false;
            SaldoAntesHabilitado[g] = false;
        }
    }
}

void DialogoOpcionais::HabilitaLotes(bool b) {
    Selecao = b;
    TituloSelecao = "Seleção de Lotes";
    ModoSelecao = p_.SelecaoLotes;
    Campos[CampoListaSelecao] = p_.ListaLotes;
    Campos[CampoSelecaoInicial] = Formata(p_.LoteInicial, 3);
    Campos[CampoSelecaoFinal] = Formata(p_.LoteFinal, 3);
    // Batches and centres share one frame and the same three fields, so these two flags must stay
    // opposite. SaiCampo, RespostaSelecao and GravaParametros look at them to know how to read the
    // fields.
    SelecaoDeLotes = true;
    SelecaoDeCentros = false;
}

void DialogoOpcionais::HabilitaCentros(bool b) {
    Selecao = b;
    TituloSelecao = "Seleção de Centros";
    ModoSelecao = p_.SelecaoCentros;
    Campos[CampoListaSelecao] = p_.ListaCentros;
    Campos[CampoSelecaoInicial] = p_.CentroInicial;
    Campos[CampoSelecaoFinal] = p_.CentroFinal;
    SelecaoDeLotes = false;
    SelecaoDeCentros = true;
}

void DialogoOpcionais::HabilitaFormato(bool b) {
    Formato = b;
    if (p_.Relatorio == 100 || p_.Relatorio == 159) {
        // These are the two text slots GravaParametros fills for report 159, so the format chosen
        // last time is offered again.
        Formatacao = static_cast<int>(Valor(p_.Textos[1]));
        Separador = static_cast<int>(Valor(p_.Textos[2]));
    }
}

void DialogoOpcionais::HabilitaResultado(bool b) {
    Resultado = b;
    // An account kept in the record wins over the settings file. GravaParametros clears it for
    // reports other than 115, so after one of those has run the file is consulted again.
    if (!p_.ContaResultado.empty()) {
        Campos[CampoResultado] = p_.ContaResultado;
        return;
    }
    if (p_.Relatorio != 115) return;
    // the result account of the closing settings, first comma-separated field; errors ignored
    try {
        const std::string arquivo =
            (s_.PastaPrograma / ("Fonte" + Formata(s_.FonteAtual, 3)) / "Apuracao.Txt").string();
        // The folder is numbered with three digits, so source 7 is looked for in "Fonte007". A
        // missing file leaves the field blank.
        if (ArquivoFalta(s_, arquivo, true)) return;
        std::string bytes;
        if (FILE* f = std::fopen(arquivo.c_str(), "rb")) {
            char b[4096];
            // One block of 4096 bytes is enough, since only the first field of the first line is
            // wanted.
            size_t n = std::fread(b, 1, sizeof b, f);
            bytes.assign(b, n);
            std::fclose(f);
        }
        // When no comma or line end is found the whole text is taken. Surrounding blanks go before
        // the quotes are tested, so a line starting with "3.1", 5 in quoted form yields 3.1 alone.
        std::string primeiro = bytes.substr(0, bytes.find_first_of(",\r\n"));
        primeiro = Apara(primeiro);
        if (primeiro.size() >= 2 && primeiro.front() == '"' && primeiro.back() == '"')
            primeiro = primeiro.substr(1, primeiro.size() - 2);
        Campos[CampoResultado] = primeiro;
    } catch (...) {
    }
}

void DialogoOpcionais::HabilitaAcumulado(bool b) {
    Acumulado = b;
    Campos[CampoAcumulado] = p_.DataAcumulado;
}

void DialogoOpcionais::Configura() {
    // While this is set, HabilitaGrupos and HabilitaGraus copy ticks and levels from the record.
    // It has to be cleared at the end, or a later change of account mode would overwrite the
    // person's choices.
    carregando_ = true;
    const int id = p_.Relatorio, modo = p_.Modo;
    Titulo = id == 159 ? "Parâmetros para exportação" : id == 100 ? "Parâmetros para importação" : "Parâmetros para impressão";
    // Every frame starts switched off and the report's case turns on what it needs, so nothing
    // remains from a report set up earlier on the same object.
    Periodo = Pagina = Contas = Grupos = Graus = SaldoAntes = Selecao = Arquivo = Formato = Resultado = Acumulado = false;
    SoContasMarcadas = GruposSoExibe = false;
    AbaBase = AbaOpcoes = AbaInformacoes = true;
    AbaSelecionada = 1;
    Campos.fill("");
    CamposGrau.fill("");
    Campos[CampoDataInicial] = s_.PrimeiroDiaPeriodo;
    Campos[CampoDataFinal] = s_.UltimoDiaPeriodo;
    PeriodoEmMeses = false;
    DatasPeriodo.fill("");
    SelecaoDeLotes = SelecaoDeCentros = false;
    ModoContas = ModoSelecao = 1;

    // The order inside matters: the groups are ticked first because the levels shown depend on
    // those ticks. Both frames are active only when the record's account mode is 5, selection by
    // group.
    auto A = [&] {
        HabilitaContas(true);
        HabilitaGrupos(p_.SelecaoContas == 5);
        HabilitaGraus(p_.SelecaoContas == 5);
    };
    auto B = [&] { HabilitaLotes(true); };
    auto C = [&] { HabilitaCentros(true); };
    auto P = [&] { HabilitaPeriodo(true); };
    auto N = [&] { HabilitaPagina(true); };
    auto M = [&] { PeriodoEmMeses = true; };
    auto F = [&] { HabilitaFormato(true); };
    switch (id) {
        case 100:
            if (modo == 3) P();
            if (modo == 2 || modo == 3 || modo == 8 || modo == 9) Arquivo = true;
            if (modo == 2) AbaBase = false, AbaSelecionada = 2;
            if (modo == 9) AbaBase = AbaOpcoes = false, AbaSelecionada = 3;
            break;
        case 111:
            P(), N(), HabilitaAcumulado(true);
            // Replaces the date HabilitaAcumulado has just loaded. The date this report used last,
            // which GravaParametros keeps in Textos[1], comes first; without one it is 1 January
            // of the active year.
            Campos[CampoAcumulado] = !Apara(p_.Textos[1]).empty() ? p_.Textos[1] : "01/01/" + std::to_string(s_.AnoAtual);
            break;
        case 112: case 113: case 114: case 121: A(), B(), N(), P(), AbaInformacoes = false; break;
        case 115:
            P(), N();
            // The frame is switched on directly and not through HabilitaContas, so the record's
            // mode, list and range are not loaded. The mode is fixed at 4, and EscolheModoContas
            // holds it there.
            Contas = true;
            SoContasMarcadas = true;
            ModoContas = 4;
            HabilitaResultado(true);
            break;
        case 116: case 130: A(), N(), P(), M(), AbaInformacoes = false; break;
        case 117: {
            P(), N(), M();
            // The ticks come from the balance sheet groups of the company, a nonzero side meaning
            // the group is used. As the accounts frame stays off, GravaParametros does not write
            // these ticks into the record.
            GrupoMarcado.fill(false);
            GruposSoExibe = true;
            try {
                const GruposBalanco grupos = GruposDoBalanco(s_);
                for (size_t g = 1; g <= 9; ++g) GrupoMarcado[g] = grupos.lados[g] != 0;
            } catch (const db::LeituraRecusada&) {
                throw;
            } catch (const std::exception&) {
            }
            AbaInformacoes = false;
            break;
        }
        case 118: A(), N(), P(), M(), HabilitaSaldoAntes(true), AbaInformacoes = false; break;
        case 119: case 128: case 132: A(), C(), N(), P(), AbaInformacoes = false; break;
        case 129: A(), C(), N(), P(), M(); break;
        case 120:
            if (std::abs(s_.ValorRetorno - 2.005) < 1e-9) A();
            else N();
            AbaInformacoes = false;
            break;
        case 127: case 131: C(), N(), P(), AbaInformacoes = false; break;
        // The period's dates are loaded but the frame stays off, so GravaParametros stores the
        // session's own period for this report.
        case 141: A(), HabilitaPeriodo(false), AbaInformacoes = false; break;
        case 152:
            if (modo == 2) A();
            else if (modo == 3) A(), B(), N(), P();
            else if (modo == 8) B();
            else if (modo == 9) C(), AbaOpcoes = false;
            AbaInformacoes = false;
            break;
        case 159:
            if (modo == 2) A();
            else if (modo == 3) A(), B(), N(), P();
            else if (modo == 8) B();
            else if (modo == 9) C(), AbaOpcoes = false;
            F();
            break;
        default: break;
    }
    // Runs after the report's case, because it needs PeriodoEmMeses settled and may hide the
    // options tab when there are no options.
    MontaOpcoes();
    carregando_ = false;
}

void DialogoOpcionais::MontaOpcoes() {
    Opcoes.clear();
    int contador = 0;
    for (int n : OpcoesOferecidas(p_.Relatorio, p_.Modo, s_.ValorRetorno)) {
        ++contador;
        NoOpcao no;
        no.opcao = n;
        no.chave = "Opcao" + Formata(n, 2);
        const std::string legenda = s_.Mensagens ? s_.Mensagens->TextoMensagem(12000 + n) : std::string();
        no.texto = Formata(contador, 2) + ". " + legenda;
        // A node starts with the value stored under its option number. Reports that offer the same
        // number therefore share its last setting.
        no.ligada = p_.OpcoesRelatorio[static_cast<size_t>(n)] == 1;
        Opcoes.push_back(no);
    }
    if (Opcoes.empty()) AbaOpcoes = false;
    // In month mode the fields show names while DatasPeriodo keeps the real dates, moved to the
    // active year: a stored start of "05/03/2023" with 2024 active shows the name of March and
    // keeps "01/03/2024".
    if (PeriodoEmMeses) {
        Campos[CampoDataInicial] = NomeMesDe(p_.DataInicial);
        Campos[CampoDataFinal] = NomeMesDe(p_.DataFinal);
        const std::string ano = std::to_string(s_.AnoAtual);
        const long mi = p_.DataInicial.size() >= 5 ? Valor(p_.DataInicial.substr(3, 2)) : 0;
        const long mf = p_.DataFinal.size() >= 5 ? Valor(p_.DataFinal.substr(3, 2)) : 0;
        DatasPeriodo[1] = "01/" + Formata(mi, 2) + "/" + ano;
        int ultimo = 0;
        try {
            ultimo = UltimoDiaMes(Apara(p_.DataFinal));
        } catch (const std::exception&) {
        }
        DatasPeriodo[2] = Formata(ultimo, 2) + "/" + Formata(mf, 2) + "/" + ano;
    }
}

std::string DialogoOpcionais::Mes(const std::string& texto) const {
    // A text that starts with a number is treated as a date, and ValidaData works on the copy in
    // place. What is left after trimming is the result, empty when nothing valid remains.
    if (Valor(texto) > 0) {
        std::string t = texto;
        ValidaData(t, false, s_);
        return Apara(t);
    }
    // A month by name: at least its first three letters and nothing its name does not have
    // ("dez", "Dezembro"; "Dezembrx" is no month), capitals and accents aside.
    const std::string chave = texto::Maiusculas(SemAcentos(Apara(texto)));
    // Shorter texts are refused because the loop returns the first name that begins with them, and
    // something like "ma" would fit both Março and Maio.
    if (chave.size() < 3) return {};
    for (int m = 1; m <= 12; ++m)
        if (texto::Maiusculas(SemAcentos(s_.NomesMeses[static_cast<size_t>(m)])).rfind(chave, 0) == 0)
            return "01/" + Formata(m, 2) + "/" + std::to_string(s_.AnoAtual);
    return {};
}

std::string DialogoOpcionais::SaiCampo(int indice, const std::string& texto, const std::string& anterior) {
    CampoRecusado = 0;
    // A field left unchanged is not checked again and gives no message. Code that needs the rules
    // applied regardless passes a different previous text, as RespostaData does with an empty one.
    if (texto == anterior) return texto;
    // Something typed that is no month, date or page: said so, and the previous text comes back.
    // A field emptied just gets its previous text back.
    auto recusa = [&](int mensagem) {
        if (!Apara(texto).empty()) {
            CampoRecusado = indice;
            Mostra(s_, mensagem);
        }
        return Campos[static_cast<size_t>(indice)] = anterior;
    };
    switch (indice) {
        case CampoContaInicial:
        case CampoContaFinal:
            // An account that is not found empties the field without a message, so the person sees
            // at once that the number was not accepted.
            return Campos[static_cast<size_t>(indice)] = ContaDigitada(s_, texto);
        case CampoDataInicial:
        case CampoDataFinal:
            if (PeriodoEmMeses) {
                const std::string data = Mes(texto);
                // The length check also protects the cuts below, which expect "DD/MM/YYYY" and
                // replace its first two characters.
                if (data.size() != 10) return recusa(215);
                // The day typed does not count: "10/02/2024" becomes "01/02/2024" as a start and
                // "29/02/2024" as an end. GravaParametros uses these dates, not the name shown in
                // the field.
                if (indice == CampoDataInicial) DatasPeriodo[1] = "01" + data.substr(2);
                else DatasPeriodo[2] = Formata(UltimoDiaMes(data), 2) + data.substr(2);
                return Campos[static_cast<size_t>(indice)] = NomeMesDe(data);
            }
            [[fallthrough]];
        case CampoAcumulado: {
            std::string t = texto;
            ValidaData(t, false, s_);
            t = Apara(t);
            if (t.empty()) return recusa(215);
            return Campos[static_cast<size_t>(indice)] = t;
        }
        case CampoPagina: {
            const long v = Valor(texto);
            if (v < 1) return recusa(85);
            return Campos[CampoPagina] = Formata(v, 5);
        }
        case CampoSelecaoInicial:
        case CampoSelecaoFinal:
            // Batch numbers are padded to three digits, so "7" shows as "007"; centres get their
            // two-part form on the next line.
            if (SelecaoDeLotes) return Campos[static_cast<size_t>(indice)] = Formata(Valor(texto), 3);
            if (SelecaoDeCentros) return Campos[static_cast<size_t>(indice)] = NormalizaCentroDigitado(texto);
            return Campos[static_cast<size_t>(indice)] = anterior;
        default:
            if (indice >= 1 && indice <= 20) Campos[static_cast<size_t>(indice)] = texto;
            return texto;
    }
}

std::string DialogoOpcionais::SaiGrau(int indice, const std::string& texto, const std::string& anterior) {
    const long v = Valor(texto);
    // A level runs from 1 to 9. Anything else, an empty text included, brings the previous text
    // back without a message.
    const std::string r = v < 1 || v > 9 ? anterior : std::to_string(v);
    if (indice >= 1 && indice < 20) CamposGrau[static_cast<size_t>(indice)] = r;
    return r;
}

void DialogoOpcionais::EscolheModoContas(int modo) {
    if (SoContasMarcadas) modo = 4;
    const int anterior = ModoContas;
    // Group and level boxes matter only in mode 5, so they are touched just when that mode is
    // entered or left. For report 118 the level frame stays as Configura set it.
    if (anterior == 5 || modo == 5) {
        HabilitaGrupos(modo == 5);
        if (p_.Relatorio != 118) HabilitaGraus(modo == 5);
    }
    ModoContas = modo;
}

void DialogoOpcionais::EscolheModoSelecao(int modo) { ModoSelecao = modo; }

void DialogoOpcionais::MarcaGrupo(int grupo, bool marcado) {
    if (grupo < 1 || grupo > 9 || GruposSoExibe) return;
    // A disabled group cannot be ticked, whatever the caller asks, but clearing a tick works in
    // either case.
    GrupoMarcado[static_cast<size_t>(grupo)] = marcado && GrupoHabilitado[static_cast<size_t>(grupo)];
}

void DialogoOpcionais::AlternaOpcao(size_t no) {
    if (no >= Opcoes.size()) return;
    NoOpcao& n = Opcoes[no];
    n.ligada = !n.ligada;
    if (p_.Relatorio != 100 || p_.Modo != 3) return;
    if (n.opcao != 29 && n.opcao != 46 && n.opcao != 47) return;
    // Switching 46 on clears 29 and 47 and shows them in red. Switching 46 off again only removes
    // the red; the other two stay off until they are chosen.
    n.vermelha = false;
    for (NoOpcao& outro : Opcoes) {
        if (&outro == &n || (outro.opcao != 29 && outro.opcao != 46 && outro.opcao != 47)) continue;
        if (n.ligada) {
            outro.ligada = false;
            outro.vermelha = true;
        } else {
            outro.vermelha = false;
        }
    }
}

long DialogoOpcionais::SerialInicialData(const std::string& t) const {
    long serial = t.empty() ? 0 : DataSerial(t);
    if (serial <= 0) serial = DataSerial("01/" + Formata(s_.MesAtual, 2) + "/" + std::to_string(s_.AnoAtual));
    return serial;
}

void DialogoOpcionais::RespostaData(int indice, const std::string& resposta) {
    const size_t n = resposta.size();
    std::vector<int> recebidos;
    // Ten characters are one date and twenty are a start and an end joined, which fill both fields
    // whichever was being edited. An empty answer, from a cancelled picker, changes nothing.
    if ((indice == CampoAcumulado && n > 0) || n == 10) {
        Campos[static_cast<size_t>(indice)] = resposta.substr(0, 10);
        recebidos.push_back(indice);
    }
    if ((indice == CampoDataInicial || indice == CampoDataFinal) && n == 20) {
        Campos[CampoDataInicial] = resposta.substr(0, 10);
        Campos[CampoDataFinal] = resposta.substr(10, 10);
        recebidos = {CampoDataInicial, CampoDataFinal};
    }
    if (PeriodoEmMeses && n > 0)
        for (int i : recebidos)
            if (i == CampoDataInicial || i == CampoDataFinal) {
                // A copy is needed because SaiCampo takes its text by reference and overwrites
                // this same field. The empty previous text makes it run the month rules, which
                // store the date in DatasPeriodo and put the month's name in the field.
                const std::string data = Campos[static_cast<size_t>(i)];
                SaiCampo(i, data, "");
            }
}

int DialogoOpcionais::RespostaContas(int indice, const std::string& retorno, const std::vector<std::string>& itens) {
    if (indice == CampoResultado) {
        Campos[CampoResultado] = retorno;
        return CampoResultado;
    }
    // Two or more picked rows become a range made of the first and the last; the rows between them
    // are not looked at.
    if (itens.size() < 2) {
        Campos[static_cast<size_t>(indice)] = retorno;
        return indice;
    }
    Campos[CampoContaInicial] = retorno;
    const std::string& ultimo = itens.back();
    // The account number sits in the row from position 15 for up to 18 characters. A row too short
    // to have one gives an empty end, which GravaParametros refuses in mode 3.
    Campos[CampoContaFinal] = ultimo.size() > 15 ? Apara(ultimo.substr(15, 18)) : std::string();
    return CampoContaFinal;
}

int DialogoOpcionais::RespostaSelecao(int indice, const std::vector<std::string>& itens) {
    if (itens.empty()) return indice;
    // A batch row has its number in the three characters after the first one, and a centre row
    // starts with the six characters of a code such as "01.005".
    auto chave = [&](const std::string& item) {
        if (SelecaoDeLotes) return item.size() >= 4 ? item.substr(1, 3) : std::string();
        return item.substr(0, std::min<size_t>(6, item.size()));
    };
    if (itens.size() < 2) {
        Campos[static_cast<size_t>(indice)] = chave(itens.front());
        return indice;
    }
    Campos[CampoSelecaoInicial] = chave(itens.front());
    Campos[CampoSelecaoFinal] = chave(itens.back());
    return CampoSelecaoFinal;
}

bool DialogoOpcionais::Recusa(int campo, int mensagem, const std::string& texto) {
    CampoRecusado = campo;
    if (mensagem) Mostra(s_, mensagem, texto);
    return false;
}

bool DialogoOpcionais::GravaParametros() {
    CampoRecusado = 0;
    try {
        // The checks below return early at many points, so they must write to `q` and not to `p_`;
        // that is what lets a refusal leave the record untouched.
        ParametrosRelatorio q = p_;
        // 1.
        q.DataInicial = s_.PrimeiroDiaPeriodo;
        // The session's period is the default, replaced further down only when the period frame is
        // on.
        q.DataFinal = s_.UltimoDiaPeriodo;
        q.DataAcumulado = Campos[CampoAcumulado];
        if (!Apara(q.DataAcumulado).empty()) {
            std::string t = q.DataAcumulado;
            ValidaData(t, false, s_);
            if (!Apara(t).empty()) q.DataAcumulado = Apara(t);
        }
        // 2. the period, stored completed
        if (Periodo) {
            // In month mode the fields hold names, which are not dates, so the dates kept in
            // DatasPeriodo are checked instead.
            std::string inicio = PeriodoEmMeses ? DatasPeriodo[1] : Campos[CampoDataInicial];
            std::string fim = PeriodoEmMeses ? DatasPeriodo[2] : Campos[CampoDataFinal];
            // The pairs hold pointers, so completing a date in the loop changes `inicio` and `fim`
            // themselves, and a refusal can name the matching field.
            for (auto [t, campo] : {std::pair{&inicio, CampoDataInicial}, std::pair{&fim, CampoDataFinal}}) {
                ValidaData(*t, false, s_);
                *t = Apara(*t);
                if (t->empty()) return Recusa(campo);
                // The length is tested first because the year is cut from position 6. Both dates
                // must lie in the active year, so a period cannot cross into another one.
                if (t->size() != 10 || Valor(t->substr(6, 4)) != s_.AnoAtual) return Recusa(campo, 221);
            }
            // Start and end on the same day are accepted.
            if (DataSerial(fim) < DataSerial(inicio)) return Recusa(CampoDataFinal, 1167);
            q.DataInicial = inicio;
            q.DataFinal = fim;
        }
        // 3.
        q.SerialInicial = DataSerial(q.DataInicial);
        // The serials are taken after the dates have their final text, so number and text in the
        // record describe the same day.
        q.SerialFinal = DataSerial(q.DataFinal);
        q.SerialAcumulado = DataSerial(q.DataAcumulado);
        // 4.
        q.CentroInicial.clear(), q.CentroFinal.clear(), q.ListaCentros.clear(), q.CentroExtra.clear();
        // Selections are cleared before the active frames fill them, so a range left by another
        // report cannot limit this one. Batches use -1 as "none", which keeps 0 free as a number.
        q.SelecaoCentros = 0;
        q.LoteInicial = q.LoteFinal = -1;
        q.LoteExtra = 0;
        q.ListaLotes.clear();
        q.SelecaoLotes = 0;
        q.ContaInicial.clear(), q.ContaFinal.clear(), q.ContaResultado.clear(), q.ListaContas.clear();
        q.SelecaoContas = 0;
        // 5.
        if (SelecaoDeLotes) {
            q.LoteInicial = static_cast<int>(Valor(Campos[CampoSelecaoInicial]));
            q.LoteFinal = static_cast<int>(Valor(Campos[CampoSelecaoFinal]));
            q.ListaLotes = Campos[CampoListaSelecao];
            q.SelecaoLotes = ModoSelecao;
            if (ModoSelecao == 2 && ArquivoFalta(s_, q.ListaLotes, true))
                return Recusa(CampoListaSelecao, 24, q.ListaLotes);
            // Batches are compared as numbers, and the limits count only in mode 3; mode 2 needs
            // the list file to exist instead.
            if (ModoSelecao == 3 && q.LoteFinal < q.LoteInicial) return Recusa(CampoSelecaoFinal, 1168);
        } else if (SelecaoDeCentros) {
            q.CentroInicial = Campos[CampoSelecaoInicial];
            q.CentroFinal = Campos[CampoSelecaoFinal];
            q.ListaCentros = Campos[CampoListaSelecao];
            q.SelecaoCentros = ModoSelecao;
            if (ModoSelecao == 2 && ArquivoFalta(s_, q.ListaCentros, true))
                return Recusa(CampoListaSelecao, 24, q.ListaCentros);
            if (ModoSelecao == 3) {
                if (Apara(q.CentroInicial).empty() || Apara(q.CentroFinal).empty())
                    return Recusa(Apara(q.CentroInicial).empty() ? CampoSelecaoInicial : CampoSelecaoFinal, 1303);
                // Comparing as text works because codes in the form "GG.CCC" have a fixed width
                // with leading zeros: "02.010" sorts before "10.005".
                if (q.CentroInicial > q.CentroFinal) return Recusa(CampoSelecaoInicial, 1231);
            }
        }
        // 6.
        if (Contas) {
            q.ContaInicial = Campos[CampoContaInicial];
            q.ContaFinal = Campos[CampoContaFinal];
            q.ListaContas = Apara(Campos[CampoLista]);
            q.SelecaoContas = ModoContas;
            if (ModoContas == 2 && ArquivoFalta(s_, q.ListaContas, true)) return Recusa(CampoLista, 24, q.ListaContas);
            if (ModoContas == 3) {
                if (Apara(q.ContaInicial).empty() || Apara(q.ContaFinal).empty())
                    return Recusa(Apara(q.ContaInicial).empty() ? CampoContaInicial : CampoContaFinal, 1304);
                if (q.ContaInicial > q.ContaFinal) return Recusa(CampoContaInicial, 1174);
            }
            if (ModoContas == 5) {
                int contados = 0;
                for (size_t g = 1; g <= 9; ++g) {
                    if (GrupoMarcado[g]) {
                        q.GrupoMarcado[g] = 1;
                        q.GrauInicial[g] = static_cast<int>(Valor(CamposGrau[g]));
                        q.GrauFinal[g] = static_cast<int>(Valor(CamposGrau[g + 10]));
                        ++contados;
                    } else {
                        // A group that is not ticked gets the full span of levels, 1 to 9, so the
                        // next set-up offers that and not an old restriction.
                        q.GrupoMarcado[g] = 0;
                        q.GrauInicial[g] = 1;
                        q.GrauFinal[g] = 9;
                    }
                    q.SaldoAntesApuracao[g] = SaldoAntesMarcado[g] ? 1 : 0;
                }
                // Mode 5 with no group would select nothing. The refusal concerns the whole frame,
                // so CampoRecusado stays 0 and no field gets the focus.
                if (contados == 0) {
                    Mostra(s_, 2069);
                    return false;
                }
            }
        } else {
            // Without an accounts frame the report covers the whole chart: the first and last
            // account in "Conta" order become the range. On an empty chart the Eof and Bof tests
            // leave both ends blank. The table's index and position are changed here.
            q.SelecaoContas = 1;
            if (db::Tabela* plano = s_.Fonte.TabPlano.get()) {
                plano->Index("Conta");
                plano->MoveFirst();
                if (!plano->Eof()) q.ContaInicial = plano->Campo(campos::Plano::Conta).ComoTexto();
                plano->MoveLast();
                if (!plano->Bof()) q.ContaFinal = plano->Campo(campos::Plano::Conta).ComoTexto();
            }
        }
        // In mode 5 the group loop above has already stored these flags; this covers the other
        // account modes.
        if (SaldoAntes && ModoContas != 5)
            for (size_t g = 1; g <= 9; ++g) q.SaldoAntesApuracao[g] = SaldoAntesMarcado[g] ? 1 : 0;
        // 7.
        if (Pagina) q.PaginaInicial = Valor(Campos[CampoPagina]);
        // 8.
        for (const NoOpcao& no : Opcoes) q.OpcoesRelatorio[static_cast<size_t>(no.opcao)] = no.ligada ? 1 : 0;
        // 9.
        switch (q.Relatorio) {
            case 100:
                // without a file the run could only say that a file with no name does not open
                if (Arquivo && Apara(Campos[CampoArquivo]).empty()) return Recusa(CampoArquivo, 5355);
                q.Textos[1] = Campos[CampoArquivo];
                break;
            case 111: {
                // The accumulation may start on the first day of the period or earlier, not after
                // it: with a period from 01/03/2024, the date 01/01/2024 passes and 02/03/2024 is
                // refused.
                if (q.SerialInicial < DataSerial(q.DataAcumulado)) return Recusa(CampoAcumulado, 1164);
                q.Textos[1] = q.DataAcumulado;
                break;
            }
            case 115: q.ContaResultado = Campos[CampoResultado]; break;
            case 159:
                // Stored as text in the slots HabilitaFormato reads back as numbers.
                q.Textos[1] = std::to_string(Formatacao);
                q.Textos[2] = std::to_string(Separador);
                break;
            default: break;
        }
        // This one assignment publishes the result, since `p_` refers to the session's record. A
        // new check has to be placed above it.
        p_ = q;
        ProcessaEventos(s_);
        return true;
    } catch (const std::exception& e) {
        // An exception raised before the assignment above leaves the record as it was. It goes to
        // the error log when there is one, and the caller gets false with no field named.
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        return false;
    }
}

}  // namespace ledra
