/*
 * Lets the user mark a month and a year, and closes or reopens months of the marked year. Carrega
 * fills both lists and must run before PrimeiraAtivacao, which sets the first marks. Typed text
 * and calendar dates both pass through AplicaCalendario, which refills the years and then uses
 * MarcaMes and MarcaAno. Marking a year also loads its closed months into the session's
 * MesesFechados, the flags that the padlocks show and AlternaCadeados changes. The result leaves
 * through RetornoSelecao, which on entry carries the caller's lock tag.
 */
#include "shell/SelecaoPeriodo.h"

#include <algorithm>
#include <exception>

#include "core/CaminhoDeVolta.h"
#include "core/Datas.h"
#include "core/DiarioApuracoes.h"
#include "core/Direitos.h"
#include "core/OfertaCaminho.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "platform/workbook/AjudantesPlanilha.h"

namespace ledra {

namespace {

namespace fch = db::campos::Fechamento;

constexpr const char* kMarcado = "T";
constexpr const char* kDesmarcado = "£";
constexpr const char* kCadeado = "Ñ";
constexpr int32_t kAzul = 0xFF0000;   // 0x00BBGGRR
constexpr int32_t kPreto = 0x000000;
constexpr int32_t kCinzaClaro = 0xC0C0C0;

// Index 0 is a blank filler so that a month number indexes its name directly.
const char* const kNomesMeses[13] = {"",     "Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",    "Junho",
                                     "Julho", "Agosto",  "Setembro",  "Outubro", "Novembro", "Dezembro"};

}  // namespace

// Finds the row by company, year and currency slot, then adds or edits it. The key fields are
// written only for a new row; the months text is written in both cases.
void GravaFechamento(Sessao& s, int ano) {
    if (!s.TabFechamento || !s.TabFechamento->Aberta()) throw std::runtime_error("Fechamento não está aberta");
    std::string meses;
    // Index 0 of MesesFechados is skipped, so January is the first character: only January and
    // March closed gives "SNSNNNNNNNNN".
    for (int i = 1; i <= 12; ++i) meses += s.MesesFechados[i] ? 'S' : 'N';
    db::Tabela& t = *s.TabFechamento;
    t.Index("PrimaryKey");
    t.Seek("=", {s.FonteAtual, ano, s.MoedaAtual});
    try {
        if (t.NoMatch()) {
            t.AddNew();
            t.Define(fch::Empresa, db::Valor(s.FonteAtual));
            t.Define(fch::Ano, db::Valor(ano));
            t.Define(fch::Moeda, db::Valor(s.MoedaAtual));
        } else {
            t.Edit();
        }
        t.Define(fch::Meses, db::Valor(meses));
        t.Update();
    } catch (...) {
        // A pending add or edit is dropped before the error goes on, so the shared table is not
        // left in edit mode for its next user.
        if (t.EditMode() != 0) t.CancelUpdate();
        throw;
    }
}

SelecaoPeriodo::SelecaoPeriodo(Sessao& sessao)
    : s_(sessao), meses_(std::make_shared<planilha::Pasta>()), anos_(std::make_shared<planilha::Pasta>()) {}

// The year is read from the text of the cell, so the answer is right only after PreencheAnos has
// filled the list.
int SelecaoPeriodo::AnoDaLinha(int linha) const {
    linha = std::clamp(linha, 1, 12);
    return static_cast<int>(NumeroInicial(anos_->TextRC(linha, 2)));
}

bool SelecaoPeriodo::Fechado(int mes) const { return mes >= 1 && mes <= 12 && s_.MesesFechados[mes]; }

void SelecaoPeriodo::PreencheAnos(int central) {
    planilha::Pasta& a = *anos_;
    a.SetRepaint(false);
    // Row 7 holds the central year: for 2024, row 1 is 2018 and row 12 is 2029.
    for (int r = 1; r <= 12; ++r) a.SetTextRC(r, 2, std::to_string(central - 7 + r));
    a.SetRepaint(true);
}

void SelecaoPeriodo::Carrega() {
    // The tag is copied before RetornoSelecao is emptied, since that one field serves as both
    // input and output.
    const std::string tag = s_.RetornoSelecao;
    trava_ = tag == "só mes" ? Trava::SoMes : tag == "só ano" ? Trava::SoAno : Trava::Nenhuma;
    s_.RetornoSelecao.clear();
    nivel_ = AcessoOpcao(s_, ID_SELECT_PERIODO);

    for (planilha::Pasta* p : {meses_.get(), anos_.get()}) {
        p->SetRepaint(false);
        p->SetMaxRow(12);
        p->SetMaxCol(p == meses_.get() ? 3 : 2);
        p->SetAllowInCellEditing(false);
        p->SetShowEditBar(false);
        p->SetShowColHeading(false);
        p->SetShowRowHeading(false);
        p->SetShowGridLines(false);
        for (int r = 1; r <= 12; ++r) p->SetTextRC(r, 1, kDesmarcado);
        p->AplicaEstilo(p->Sheet(), planilha::Faixa{1, 1, 12, 1}, [](planilha::Estilo& e) { e.fonte = "Wingdings 2"; });
        p->SetRepaint(true);
    }
    for (int m = 1; m <= 12; ++m) {
        // A month name held by the session wins over the built-in Portuguese one.
        const std::string& nome = s_.NomesMeses[static_cast<size_t>(m)];
        meses_->SetTextRC(m, 2, nome.empty() ? kNomesMeses[m] : nome);
    }
    meses_->AplicaEstilo(meses_->Sheet(), planilha::Faixa{1, 3, 12, 3}, [](planilha::Estilo& e) {
        e.fonte = "Webdings";
        e.horizontal = planilha::AlinhamentoH::Centro;
    });
    PreencheAnos(s_.AnoAtual);

    periodo_ = s_.PeriodoAtual;
    // Without a stored period the text is built from the session's month and year, such as
    // "03/2024".
    if (periodo_.empty()) periodo_ = Format(s_.MesAtual, "00") + "/" + std::to_string(s_.AnoAtual);
    mes_ = std::clamp(s_.MesAtual, 1, 12);
    linhaAno_ = 7;

    if (trava_ != Trava::Nenhuma) {
        // The list painted grey is the one the user may not change: the years when only the month
        // is open to choice, and the reverse.
        planilha::Pasta& travada = trava_ == Trava::SoMes ? *anos_ : *meses_;
        travada.AplicaEstilo(travada.Sheet(), planilha::Faixa{1, 1, 12, 2}, [](planilha::Estilo& e) {
            e.padrao = 1;
            e.corFrente = kCinzaClaro;
            e.corFundo = kCinzaClaro;
        });
    }
}

void SelecaoPeriodo::PrimeiraAtivacao() {
    if (ativado_) return;
    ativado_ = true;
    mes_ = std::clamp(s_.MesAtual, 1, 12);
    // Zero means that no row is marked yet, so DesenhaMarca has no old mark to clear.
    linhaMes_ = 0;
    meses_->SetSelection(mes_, 3, mes_, 3);
    meses_->SetActiveCell(mes_, 3);
    anos_->SetSelection(7, 2, 7, 2);
    anos_->SetActiveCell(7, 2);
    MarcaMes(mes_);
    // This is reset only after MarcaMes, because MarcaMes builds the period text from the year in
    // row linhaAno_, which must still be 7 at that point.
    linhaAno_ = 0;
    MarcaAno(7);
}

void SelecaoPeriodo::DesenhaMarca(planilha::Pasta& lista, int antiga, int nova) {
    lista.SetRepaint(false);
    // An old row of 0, or one equal to the new row, needs no clearing; the new mark is drawn in
    // every case.
    if (antiga >= 1 && antiga <= 12 && antiga != nova) {
        lista.SetTextRC(antiga, 1, kDesmarcado);
        lista.AplicaEstilo(lista.Sheet(), planilha::Faixa{antiga, 2, antiga, 2}, [](planilha::Estilo& e) {
            e.negrito = false;
            e.corFonte = kPreto;
        });
    }
    lista.SetTextRC(nova, 1, kMarcado);
    lista.AplicaEstilo(lista.Sheet(), planilha::Faixa{nova, 2, nova, 2}, [](planilha::Estilo& e) {
        e.negrito = true;
        e.corFonte = kAzul;
    });
    lista.SetRepaint(true);
}

void SelecaoPeriodo::DesenhaCadeados() {
    meses_->SetRepaint(false);
    for (int m = 1; m <= 12; ++m) meses_->SetTextRC(m, 3, Fechado(m) ? kCadeado : "");
    meses_->SetRepaint(true);
}

void SelecaoPeriodo::AtualizaPeriodo() { periodo_ = Format(mes_, "00") + "/" + anos_->TextRC(linhaAno_, 2); }

void SelecaoPeriodo::MarcaMes(int linha) {
    linha = std::clamp(linha, 1, 12);
    DesenhaMarca(*meses_, linhaMes_, linha);
    linhaMes_ = linha;
    mes_ = linha;
    AtualizaPeriodo();
}

// The order matters: linhaAno_ must be set before AnoMarcado is asked, and LeFechamento must load
// that year's flags before the padlocks are drawn from them.
void SelecaoPeriodo::MarcaAno(int linha) {
    linha = std::clamp(linha, 1, 12);
    DesenhaMarca(*anos_, linhaAno_, linha);
    linhaAno_ = linha;
    LeFechamento(s_, s_.FonteAtual, AnoMarcado());
    DesenhaCadeados();
    AtualizaPeriodo();
}

bool SelecaoPeriodo::DigitaPeriodo(const std::string& texto, const std::string& anterior) {
    // The month is the part before the "/" (or the first two digits); the date completion would
    // put the session's month in place of one outside 1..12, which must be refused instead.
    const size_t barra = texto.find('/');
    // Both "3/2024" and "032024" are accepted: the first is split at the slash, the second after
    // two digits.
    std::string mesTexto = barra == std::string::npos ? SoDigitos(texto).substr(0, 2) : texto.substr(0, barra);
    std::string anoTexto = barra == std::string::npos ? SoDigitos(texto).substr(std::min<size_t>(2, SoDigitos(texto).size()))
                                                      : texto.substr(barra + 1);
    mesTexto = TiraEspacos(mesTexto);
    anoTexto = TiraEspacos(anoTexto);
    const bool mesNumerico = !mesTexto.empty() && SoDigitos(mesTexto) == mesTexto;
    // A month that is not purely digits becomes 0 and so fails the range test below.
    const int mes = mesNumerico ? static_cast<int>(NumeroInicial(mesTexto)) : 0;
    std::string data = "01/" + Format(mes, "00") + "/" + anoTexto;
    // Stays 0 when the month or year is refused before the date check, so "13/2024" ends in the
    // same message as an invalid date.
    long serial = 0;
    if (mes >= 1 && mes <= 12 && SoDigitos(anoTexto) == anoTexto) {
        ValidaData(data, false, s_);
        serial = DataSerial(data);
    }
    if (serial <= 0) {
        periodo_ = anterior;
        apoio::Mostra(s_, 215);
        return false;
    }
    AplicaCalendario(data);
    return true;
}

long SelecaoPeriodo::SerialCalendario() const {
    return DataSerial("01/" + Format(mes_, "00") + "/" + std::to_string(AnoMarcado()));
}

// Takes a date whose first ten characters are "dd/mm/yyyy". Shorter text, or a date without a
// positive serial, changes nothing.
void SelecaoPeriodo::AplicaCalendario(const std::string& retorno) {
    if (retorno.size() < 10) return;
    const std::string data = retorno.substr(0, 10);
    if (DataSerial(data) <= 0) return;
    // In "15/03/2024" the month starts at position 3 and the year at position 6.
    const int mes = static_cast<int>(NumeroInicial(data.substr(3, 2)));
    const int ano = static_cast<int>(NumeroInicial(data.substr(6, 4)));
    // The years must be refilled before MarcaAno(7), which reads the year to load from row 7.
    PreencheAnos(ano);
    MarcaMes(mes);
    MarcaAno(7);
    // the lists' cursors go with the marks, so that the padlocks act on the month named here and
    // not on a row the cursor was left on
    meses_->SetSelection(mes, 3, mes, 3);
    meses_->SetActiveCell(mes, 3);
    anos_->SetSelection(7, 2, 7, 2);
    anos_->SetActiveCell(7, 2);
    periodo_ = data.substr(3, 7);
}

// Ranges that overlap can put a month in the result twice. The result is never empty, so
// AlternaCadeados may take its front.
std::vector<int> SelecaoPeriodo::MesesSelecionados() const {
    std::vector<int> meses;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(*meses_, quantidade);
    // The bound is inclusive: QtdFaixas is used as the index of the last range, not as a count.
    for (int i = 0; i <= sel.QtdFaixas; ++i) {
        const int r1 = std::clamp<int>(sel.FaixaInicio[i], 1, 12);
        const int r2 = std::clamp<int>(sel.FaixaFim[i], 1, 12);
        for (int r = r1; r <= r2; ++r) meses.push_back(r);
    }
    if (meses.empty()) {
        int r = 1, c = 1;
        meses_->GetActiveCell(r, c);
        meses.push_back(std::clamp(r, 1, 12));
    }
    return meses;
}

SelecaoPeriodo::ResultadoCadeado SelecaoPeriodo::AlternaCadeados() {
    if (nivel_ != AcessoTotal) {
        apoio::Mostra(s_, 153);
        return ResultadoCadeado::SemPermissao;
    }
    const std::vector<int> meses = MesesSelecionados();
    const int ano = AnoMarcado();

    // Only a month closed now can be held by the result closing; its check reads the journal of
    // the year and slot being changed.
    int maiorFechado = 0;
    for (int m : meses)
        if (Fechado(m)) maiorFechado = std::max(maiorFechado, m);
    if (maiorFechado > 0) {
        std::vector<ApuracaoLote992> apuracoes;
        try {
            apuracoes = ApuracoesLote992(s_, s_.FonteAtual, ano, s_.MoedaAtual);
        } catch (const std::exception& e) {
            // If the journal cannot be read, the command stops before any flag is touched.
            apoio::Registra(s_, apoio::NumeroErro(e), e.what());
            return ResultadoCadeado::Falhou;
        }
        // Since a closing in a month or before it holds that month, asking for the latest closed
        // month covers the earlier selected ones too.
        const std::vector<ApuracaoLote992> prendem = ApuracoesQuePrendem(apuracoes, maiorFechado);
        if (!prendem.empty()) {
            // A closing in the month or before it holds it, and the closing window undoes only
            // the latest closing: the person is told every closing to undo, by date and in the
            // order the window takes them (the entries of batch 995 of their months first), the
            // months to open and the closings to make again.
            std::vector<int> abrir;
            // Months already open and months repeated by overlapping ranges are left out.
            for (int m : meses)
                if (Fechado(m) && std::find(abrir.begin(), abrir.end(), m) == abrir.end()) abrir.push_back(m);
            std::sort(abrir.begin(), abrir.end());
            CaminhoDeVolta c =
                MontaCaminhoDeVolta(s_, ano, s_.MesesFechados, apuracoes, abrir,
                                    abrir.size() == 1 ? "o mês" : "os meses " + ListaMesesAno(abrir, ano),
                                    ", feita a alteração,", nullptr, ano == s_.AnoAtual && CaminhoSeraOferecido(s_));
            const std::string mes = Format(maiorFechado, "00") + "/" + std::to_string(ano);
            apoio::Mostra(s_, 1459, mes, c.Texto);
            // The program undoes the closings and opens the months itself when asked now (only
            // for the year the session works in: the run holds its company alone).
            if (ano == s_.AnoAtual && OfereceCaminho(s_, abrir)) {
                DesenhaCadeados();
                return ResultadoCadeado::Alterado;
            }
            return ResultadoCadeado::Lote992;
        }
    }

    // Copied before LeFechamento overwrites the flags, so that a failed read or store can put back
    // what the window showed.
    const std::array<bool, 13> antes = s_.MesesFechados;
    // Decided from the flags on screen, before they are read again, and then assigned to every
    // selected month instead of flipping each. With February closed and March open, both end open;
    // a repeated month does no harm.
    const bool novo = !Fechado(meses.front());
    try {
        // The year's other months as stored now, not as this window read them: another station
        // may have closed or opened one since, and writing the whole row back would undo it.
        LeFechamento(s_, s_.FonteAtual, ano);
        for (int m : meses) s_.MesesFechados[static_cast<size_t>(m)] = novo;
        GravaFechamento(s_, ano);
    } catch (const std::exception& e) {
        s_.MesesFechados = antes;
        apoio::Registra(s_, apoio::NumeroErro(e), e.what());
        // Redrawn after the restore, so the padlocks agree with the flags again.
        DesenhaCadeados();
        return ResultadoCadeado::Falhou;
    }
    DesenhaCadeados();
    return ResultadoCadeado::Alterado;
}

std::string SelecaoPeriodo::Seleciona() {
    const std::string& chave = s_.ChaveSessao();
    // A session key shorter than four characters is replaced by the company number: company 1
    // gives "-001", and March 2024 then returns "03/2024-001".
    const std::string empresa = chave.size() >= 4 ? chave.substr(chave.size() - 4) : "-" + Format(s_.FonteAtual, "000");
    s_.RetornoSelecao = Format(mes_, "00") + "/" + anos_->TextRC(linhaAno_, 2) + empresa;
    return s_.RetornoSelecao;
}

// An empty RetornoSelecao tells the caller that no period was chosen.
void SelecaoPeriodo::Fecha() { s_.RetornoSelecao.clear(); }

}  // namespace ledra
