/*
 * Moves a report's parameters between the session's record and column 2 of a model's auxiliary
 * sheet, and keeps the stamp in column 1 of that sheet. PreparaOpcoesRelatorio reads the stamp,
 * fills the record from the sheet or from defaults, runs the dialog and stores the confirmed
 * record; MarcaRelatorioGerado restamps the workbook after a run. The row numbers are a file
 * layout shared by the reading and the writing function, so a row moved in one must move in the
 * other. TipoCodigosModelo stands apart and classifies the codes of the structure sheet.
 */
#include "models/Parametros.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "models/JanelaModelo.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace campos = db::campos;

namespace {

constexpr int kColunaCarimbo = 1;
constexpr int kColunaParametros = 2;

// A number read from a model as the field's integer type: rounded (half to even, as the grid's
// conversions did) and clamped to the range, so that a hand-edited 1e12 cannot overflow.
long Limita(double v, long minimo, long maximo) {
    // NaN would pass both range tests below, and casting it to long is undefined, so it becomes 0
    // here, as an infinity does.
    if (!std::isfinite(v)) return 0;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    if (r < static_cast<double>(minimo)) return minimo;
    if (r > static_cast<double>(maximo)) return maximo;
    return static_cast<long>(r);
}
int Inteiro16(double v) { return static_cast<int>(Limita(v, -32768, 32767)); }
long Inteiro32(double v) { return Limita(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()); }

// A fixed-length text: padded with blanks or cut.
std::string Fixo(std::string s, size_t n) {
    // Counts bytes, not characters: with n = 6, "12" gains four blanks and "00.000.1" is cut to
    // "00.000".
    s.resize(n, ' ');
    return s;
}

// Takes the cell's entry instead of its text and drops one leading apostrophe, so "'abc" gives
// "abc" and "''abc" keeps one.
std::string Entrada(const planilha::Pasta& p, int linha) {
    std::string e = p.EntrySRC(kFolhaAuxiliar, linha, kColunaParametros);
    if (!e.empty() && e[0] == '\'') e.erase(0, 1);
    return e;
}

}  // namespace

CarimboModelo LeCarimbo(const planilha::Pasta& pasta) {
    CarimboModelo c;
    // A workbook without the auxiliary sheet gives the stamp as constructed, not an error.
    if (pasta.NumSheets() < kFolhaAuxiliar) return c;
    c.Chave = pasta.TextSRC(kFolhaAuxiliar, 1, kColunaCarimbo);
    c.Gerado = pasta.TextSRC(kFolhaAuxiliar, 2, kColunaCarimbo);
    c.Linhas = pasta.NumberSRC(kFolhaAuxiliar, 3, kColunaCarimbo);
    c.Versao = pasta.NumberSRC(kFolhaAuxiliar, 4, kColunaCarimbo);
    return c;
}

// Without the auxiliary sheet the record is left untouched. Row 48 is not read, so Modo keeps the
// value the record already had.
void LeParametrosModelo(const planilha::Pasta& pasta, ParametrosRelatorio& p) {
    if (pasta.NumSheets() < kFolhaAuxiliar) return;
    auto texto = [&](int linha) { return pasta.TextSRC(kFolhaAuxiliar, linha, kColunaParametros); };
    auto numero = [&](int linha) { return pasta.NumberSRC(kFolhaAuxiliar, linha, kColunaParametros); };

    // In these pairs the final value comes before the initial one: row 1 is the end of the range,
    // row 2 its start.
    p.CentroFinal = Fixo(texto(1), 6);
    p.CentroInicial = Fixo(texto(2), 6);
    p.CentroExtra = Fixo(texto(3), 6);
    p.ContaFinal = texto(4);
    p.ContaInicial = texto(5);
    p.ListaContas = texto(6);
    p.SelecaoContas = Inteiro16(numero(7));
    p.ContaResultado = texto(8);
    p.DataFinal = Fixo(texto(9), 10);
    // Serials are not stored in the sheet; each is derived from the date text just read and must
    // follow it.
    p.SerialFinal = DataSerial(p.DataFinal);
    p.DataInicial = Fixo(texto(10), 10);
    p.SerialInicial = DataSerial(p.DataInicial);
    p.DataAcumulado = Fixo(texto(11), 10);
    p.SerialAcumulado = DataSerial(p.DataAcumulado);
    // Four consecutive blocks of nine rows, 12 to 20, 21 to 29, 30 to 38 and 39 to 47; group 3 is
    // in rows 14, 23, 32 and 41. Element 0 of the arrays is not touched.
    for (size_t g = 1; g <= 9; ++g) {
        const int n = static_cast<int>(g);
        p.SaldoAntesApuracao[g] = Inteiro16(numero(11 + n));
        p.GrauFinal[g] = Inteiro16(numero(20 + n));
        p.GrauInicial[g] = Inteiro16(numero(29 + n));
        p.GrupoMarcado[g] = Inteiro16(numero(38 + n));
    }
    p.Relatorio = Inteiro16(numero(49));
    p.TextoExtra = texto(50);
    p.LoteFinal = Inteiro16(numero(51));
    p.LoteInicial = Inteiro16(numero(52));
    p.LoteExtra = Inteiro16(numero(53));
    p.PaginaInicial = Inteiro32(numero(54));
    p.PaginaOficial = Inteiro32(numero(55));
    p.SelecaoLotes = Inteiro16(numero(56));
    p.ListaLotes = texto(57);
    p.SelecaoCentros = Inteiro16(numero(58));
    p.ListaCentros = texto(59);
    // The texts take rows 61 to 70 and the options rows 71 to 120; row 60 is not used.
    for (size_t n = 1; n <= 10; ++n) p.Textos[n] = Entrada(pasta, 60 + static_cast<int>(n));
    for (size_t n = 1; n <= 50; ++n) p.OpcoesRelatorio[n] = Inteiro16(numero(70 + static_cast<int>(n)));

    // A selector outside its range falls back to 1, so a stored 0 or 9 cannot select a missing
    // case. The other numbers are limited only to the width of their type.
    if (p.SelecaoContas < 1 || p.SelecaoContas > 5) p.SelecaoContas = 1;
    if (p.SelecaoCentros < 1 || p.SelecaoCentros > 3) p.SelecaoCentros = 1;
    if (p.SelecaoLotes < 1 || p.SelecaoLotes > 3) p.SelecaoLotes = 1;
}

// Mirror of LeParametrosModelo, row by row. It does not create the auxiliary sheet: a workbook
// without one is left as it is.
void GravaParametrosModelo(const ParametrosRelatorio& p, planilha::Pasta& pasta) {
    if (pasta.NumSheets() < kFolhaAuxiliar) return;
    auto texto = [&](int linha, const std::string& t) { pasta.SetTextSRC(kFolhaAuxiliar, linha, kColunaParametros, t); };
    auto numero = [&](int linha, double v) { pasta.SetNumberSRC(kFolhaAuxiliar, linha, kColunaParametros, v); };

    texto(1, p.CentroFinal);
    texto(2, p.CentroInicial);
    texto(3, p.CentroExtra);
    texto(4, p.ContaFinal);
    texto(5, p.ContaInicial);
    texto(6, p.ListaContas);
    numero(7, p.SelecaoContas);
    texto(8, p.ContaResultado);
    texto(9, p.DataFinal);
    texto(10, p.DataInicial);
    texto(11, p.DataAcumulado);
    for (size_t g = 1; g <= 9; ++g) {
        const int n = static_cast<int>(g);
        numero(11 + n, p.SaldoAntesApuracao[g]);
        numero(20 + n, p.GrauFinal[g]);
        numero(29 + n, p.GrauInicial[g]);
        numero(38 + n, p.GrupoMarcado[g]);
    }
    numero(48, p.Modo);
    numero(49, p.Relatorio);
    texto(50, p.TextoExtra);
    numero(51, p.LoteFinal);
    numero(52, p.LoteInicial);
    numero(53, p.LoteExtra);
    numero(54, static_cast<double>(p.PaginaInicial));
    numero(55, static_cast<double>(p.PaginaOficial));
    numero(56, p.SelecaoLotes);
    texto(57, p.ListaLotes);
    numero(58, p.SelecaoCentros);
    texto(59, p.ListaCentros);
    // Written as entries because Entrada reads these rows back as entries.
    for (size_t n = 1; n <= 10; ++n) pasta.SetEntrySRC(kFolhaAuxiliar, 60 + static_cast<int>(n), kColunaParametros, p.Textos[n]);
    for (size_t n = 1; n <= 50; ++n) numero(70 + static_cast<int>(n), p.OpcoesRelatorio[n]);
}

// With `carrega` the sheet overwrites the session's record; without it the record overwrites the
// sheet.
void TrocaOpcoesModelo(Sessao& sessao, bool carrega, planilha::Pasta& pasta) {
    if (carrega) LeParametrosModelo(pasta, sessao.ParametrosRelatorio);
    else GravaParametrosModelo(sessao.ParametrosRelatorio, pasta);
    ProcessaEventos(sessao);
}

// Fills the session's record step by step, moving the current record of the tables it reads. An
// exception midway leaves the earlier groups set and the later ones as they were.
void DefineParametrosPadrao(Sessao& sessao, int comando) {
    ParametrosRelatorio& p = sessao.ParametrosRelatorio;

    // 1, 2. batches: batch 0 of the active month to the month's last cover
    p.LoteInicial = p.LoteFinal = 0;
    if (LocalizaCapaLote(sessao, 1, sessao.MesAtual, 0, false)) {
        db::Tabela& capas = *sessao.Fonte.TabCapaLote;
        p.LoteInicial = static_cast<int>(capas.Campo(campos::CapaLote::Lote).ComoLong());
        p.LoteFinal = p.LoteInicial;
        // Stops at the first cover of another month, so it relies on a month's covers standing
        // together in the table's order. Covers 0, 1 and 5 give the range 0 to 5; with no cover
        // found above, both ends stay 0.
        for (capas.MoveNext(); !capas.Eof(); capas.MoveNext()) {
            if (capas.Campo(campos::CapaLote::Mes).ComoLong() != sessao.MesAtual) break;
            p.LoteFinal = static_cast<int>(capas.Campo(campos::CapaLote::Lote).ComoLong());
        }
    }
    p.LoteExtra = 0;
    p.ListaLotes = "Não existe";
    p.SelecaoLotes = 1;

    // 3. centres
    p.CentroInicial = "00.000";
    p.CentroFinal.clear();
    if (db::Tabela* centros = sessao.Fonte.TabCentros.get()) {
        centros->MoveLast();
        if (!centros->Eof() && !centros->Bof()) p.CentroFinal = centros->Campo(campos::Centros::Centro).ComoTexto();
    }
    p.CentroFinal = Fixo(p.CentroFinal, 6);
    p.CentroExtra.clear();
    p.ListaCentros = "Não existe";
    p.SelecaoCentros = 1;

    // 4. accounts: the chart's first and last account numbers
    p.ContaInicial.clear();
    p.ContaFinal.clear();
    if (db::Tabela* plano = sessao.Fonte.TabPlano.get()) {
        // The index is chosen before moving, since first and last depend on the order in force.
        plano->Index("Conta");
        plano->MoveFirst();
        if (!plano->Eof()) p.ContaInicial = plano->Campo(campos::Plano::Conta).ComoTexto();
        plano->MoveLast();
        if (!plano->Bof()) p.ContaFinal = plano->Campo(campos::Plano::Conta).ComoTexto();
    }
    p.ListaContas = "Não existe";
    p.ContaResultado.clear();
    p.SelecaoContas = 1;

    // 5. the active month
    char b[16];
    int dias = sessao.DiasMesAtual;
    // No month has fewer than 28 days, so a smaller value counts as not set and the length is
    // worked out: 0 in February 2024 gives 29.
    if (dias < 28) {
        std::snprintf(b, sizeof b, "01/%02d/%04d", sessao.MesAtual, sessao.AnoAtual);
        dias = UltimoDiaMes(b);
    }
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", dias, sessao.MesAtual, sessao.AnoAtual);
    p.DataFinal = b;
    // Keeps the month and year of the final date: "29/02/2024" gives "01/02/2024".
    p.DataInicial = "01" + p.DataFinal.substr(2);
    p.DataAcumulado = "01/01/" + std::to_string(sessao.AnoAtual);

    // 6. groups
    for (size_t g = 1; g <= 9; ++g) {
        p.SaldoAntesApuracao[g] = 1;
        p.GrauFinal[g] = 9;
        p.GrauInicial[g] = 1;
        p.GrupoMarcado[g] = 1;
    }
    // Groups 1 and 2 differ from the 1 just given to all nine.
    p.SaldoAntesApuracao[1] = p.SaldoAntesApuracao[2] = 0;

    // 7.
    const int modo = p.Modo;
    // Modo is cleared for every command and given back below only for 152; PreparaOpcoesRelatorio
    // restores a positive one itself.
    p.Modo = 0;
    p.Relatorio = comando;
    p.TextoExtra.clear();

    // 8. pages
    PosicionaFonte(sessao);
    p.PaginaOficial = 0;
    if (sessao.TabFontes && !sessao.TabFontes->Eof())
        p.PaginaOficial = static_cast<long>(sessao.TabFontes->Campo(campos::Fontes::NumeroFolha).ComoLong());
    p.PaginaInicial = 1;

    // 9, 10. options and texts
    p.OpcoesRelatorio.fill(0);
    for (auto& t : p.Textos) t.clear();
    // Adds to options already cleared above, so whatever a command does not list stays 0.
    auto liga = [&](std::initializer_list<int> ns) {
        for (int n : ns) p.OpcoesRelatorio[static_cast<size_t>(n)] = 1;
    };
    switch (comando) {
        case 111: liga({36}); break;
        case 112: case 114: liga({7}); break;
        case 116: case 118: liga({2, 6}); break;
        case 117: liga({9}); break;
        case 127: liga({17, 37}); break;
        case 130: liga({2, 6, 20}); break;
        case 131: liga({6, 8, 17}); break;
        case 141: liga({6, 18}); break;
        case 152:
            p.Modo = modo;
            if (modo == 2) liga({2, 6, 10, 45});
            break;
        default: break;
    }
}

// True when the parameters were confirmed. `dialogo` reports its answer through sessao.Confirmado,
// which it must set to true for the run to go on.
bool PreparaOpcoesRelatorio(Sessao& sessao, JanelaModelo& janela, const std::function<void()>& dialogo) {
    ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    planilha::Pasta& grade = janela.Grade();
    const CarimboModelo carimbo = LeCarimbo(grade);
    auto padrao = [&] {
        const int modo = p.Modo;
        try {
            DefineParametrosPadrao(sessao, janela.Id());
        } catch (const db::LeituraRecusada&) {
            // Kept out by another station's save: no dialog on defaults that were not read (a
            // range of batches of none); the caller tells it.
            throw;
        } catch (const std::exception&) {
            // the rest of the defaults is passed over, as a failing step of this routine is
        }
        // Stands after the try so that the mode returns even when the defaults stopped halfway;
        // the rethrown refusal skips it.
        if (modo > 0) p.Modo = modo;
    };
    // The version is tested first: a stamp of 5.9 takes the defaults even with a report present,
    // while 6 with a report loads the sheet.
    if (carimbo.Versao < 6) padrao();
    else if (carimbo.ComRelatorio()) {
        // the window's own report id stays: a model carrying another id in its row 49 must not
        // choose the dialog (156 shows none) or the defaults of another report
        const int relatorio = p.Relatorio;
        TrocaOpcoesModelo(sessao, true, grade);
        p.Relatorio = relatorio;
    } else {
        padrao();
    }

    sessao.Confirmado = true;
    if (p.Relatorio != 156) {
        // Reset before the dialog, so closing it without confirming, or having no dialog at all,
        // counts as a refusal.
        sessao.Confirmado = false;
        if (dialogo) dialogo();
        ProcessaEventos(sessao);
    }
    bool resultado = false;
    if (sessao.Confirmado) {
        // The sheet is written only after confirmation; a refusal leaves the workbook's parameters
        // alone, though the session's record may already have changed.
        TrocaOpcoesModelo(sessao, false, grade);
        resultado = true;
    }
    ProcessaEventos(sessao);
    return resultado;
}

void MarcaRelatorioGerado(Sessao& sessao, bool comLinhas, JanelaModelo& janela, long linhas) {
    planilha::Pasta& g = janela.Grade();
    janela.RelatorioGerado = comLinhas;
    // The sheet must exist before the stamp is written to it.
    if (g.NumSheets() < kFolhaAuxiliar) g.SetNumSheets(kFolhaAuxiliar);
    g.SetTextSRC(kFolhaAuxiliar, 1, kColunaCarimbo, comLinhas ? sessao.ChaveSessao() : std::string());
    g.SetTextSRC(kFolhaAuxiliar, 2, kColunaCarimbo, comLinhas ? "Sim" : "Não");
    g.SetNumberSRC(kFolhaAuxiliar, 3, kColunaCarimbo, comLinhas ? static_cast<double>(linhas) : 0);
    double versao = 0;
    if (comLinhas) {
        try {
            std::string v = sessao.VersaoSistema;
            // In a locale with a decimal point, std::stod would stop at the comma and read "6,1"
            // as 6. Text that is no number stores 0, which makes PreparaOpcoesRelatorio take the
            // defaults next time.
            for (char& c : v)
                if (c == ',') c = '.';
            versao = std::stod(v);
        } catch (const std::exception&) {
            versao = 0;
        }
    }
    g.SetNumberSRC(kFolhaAuxiliar, 4, kColunaCarimbo, versao);
    const int folha = comLinhas ? kFolhaRelatorio : kFolhaEstrutura;
    g.SetSheet(folha);
    // A run changes nothing the person made: the model is as changed as it was before it (closing
    // after only running and printing asks nothing).
    janela.PressionaPlanilha(folha);
    ProcessaEventos(sessao);
}

// Returns 1 to 4, 8 or 9 for the single kind of code found in rows r1 to r2. 0 means either no
// code or mixed kinds; only the mixed case shows message 48.
int TipoCodigosModelo(Sessao& sessao, const planilha::Pasta& pasta, long r1, long r2) {
    bool achado[10] = {};
    const int maxCol = pasta.MaxColS(kFolhaEstrutura);
    for (long r = r1; r <= r2; ++r)
        for (int c = 1; c <= maxCol; ++c) {
            const std::string t = pasta.TextSRC(kFolhaEstrutura, static_cast<int>(r), c);
            // Looks at every brace in the cell, so one cell can hold several kinds. The letter
            // must be a capital right after the brace: "{{L" counts once, as kind 3, and a brace
            // ending the text is ignored.
            for (size_t i = t.find('{'); i != std::string::npos; i = t.find('{', i + 1)) {
                if (i + 1 >= t.size()) break;
                switch (t[i + 1]) {
                    case 'E': achado[1] = true; break;
                    case 'P': achado[2] = true; break;
                    case 'L': achado[3] = true; break;
                    case 'R': achado[4] = true; break;
                    case 'T': achado[8] = true; break;
                    case 'C': achado[9] = true; break;
                    default: break;
                }
            }
        }
    int tipo = 0, quantos = 0;
    for (int k = 1; k <= 9; ++k)
        if (achado[k]) {
            tipo = k;
            ++quantos;
        }
    // Counts distinct kinds, not codes: several "{P" give 2, while one "{E" and one "{T" are
    // mixed.
    if (quantos > 1) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(48);
        return 0;
    }
    return tipo;
}

}  // namespace ledra
