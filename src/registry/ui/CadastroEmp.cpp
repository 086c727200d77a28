/*
 * Loads the company's values into a two-column grid, lets them be edited there and writes them
 * back in one go when the window closes. The constructor builds the grid and Carrega fills it; a
 * load that fails raises a flag, and PrimeiraAtivacao then closes the window. Double clicks and
 * the grid's edit and key events change cells and raise alterado_. Closing ends in done, which
 * finishes an open edit, saves if alterado_ is set and may keep the window open. An access level
 * above 1 makes the grid read-only.
 */
#include "registry/ui/CadastroEmp.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/Conversoes.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "shell/Ferramentas.h"
#include "shell/ui/SelectUF.h"

namespace ledra::ui {

using namespace cadastro;

namespace {

constexpr int kTeclaMaisNumerico = 107;
// A failed save of the company asks whether to stay with the edits (Yes) or leave without them.
constexpr int kMensagemGravacaoEmpresaFalhou = 5001;

// A function-local static holds one hook shared by all windows of this class. While it is empty
// the caller falls back to the default, here the desktop's own handler.
CadastroEmp::AbridorEndereco& AbridorInstalado() {
    static CadastroEmp::AbridorEndereco a;
    return a;
}
CadastroEmp::SeletorUF& SeletorInstalado() {
    static CadastroEmp::SeletorUF s;
    return s;
}

QString Q(const std::string& t) { return QString::fromStdString(t); }

}  // namespace

void CadastroEmp::DefineAbridorEndereco(AbridorEndereco a) { AbridorInstalado() = std::move(a); }
void CadastroEmp::DefineSeletorUF(SeletorUF s) { SeletorInstalado() = std::move(s); }

CadastroEmp::CadastroEmp(Sessao& sessao, QWidget* pai) : JanelaSeletor(pai), s_(sessao) {
    setWindowTitle(QStringLiteral("Empresa fonte de trabalho"));
    MontaGrade(std::make_shared<planilha::Pasta>());
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(fechar_);
    Dispoe(new QVBoxLayout(this), botoes);
    resize(640, 560);

    connect(fechar_, &QPushButton::clicked, this, &CadastroEmp::Fecha);
    connect(grade_, &GradePlanilha::StartEditEvent, this, &CadastroEmp::AoIniciarEdicao);
    connect(grade_, &GradePlanilha::EndEditEvent, this, &CadastroEmp::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    connect(grade_, &GradePlanilha::DblClick, this, &CadastroEmp::AoDuploClique);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &CadastroEmp::AoTeclar);
    connect(grade_, &GradePlanilha::SelChange, this, &CadastroEmp::AoMudarSelecao);

    Carrega();
    FiltraTeclas();
}

void CadastroEmp::Carrega() {
    alterado_ = false;
    try {
        // A true result from VerificaEstruturaBanco forces level 2, so the record can be viewed
        // but not edited, whatever AcessoOpcao would have given.
        nivel_ = VerificaEstruturaBanco(s_) ? 2 : AcessoOpcao(s_, ID_CADASTRO_EMPRESA);
        planilha::Pasta& p = grade_->SS();
        p.SetMaxRow(LINHAS_EMPRESA);
        p.SetMaxCol(3);
        p.SetColText(1, "Campo");
        p.SetColText(2, "Descrição");
        p.SetColWidth(1, 3000);
        p.SetColWidth(3, 200);
        for (int linha = 1; linha <= LINHAS_EMPRESA; ++linha) p.SetTextRC(linha, 1, LegendaLinhaEmpresa(linha));
        if (nivel_ > 1) {
            grade_->SetShowEditBar(false);
            grade_->SetAllowInCellEditing(false);
        } else if (s_.Opcionais[5]) {
            grade_->SetShowEditBar(true);
            grade_->SetAllowInCellEditing(false);
        }
        p.SetRowMode(!s_.Opcionais[6]);

        ValoresEmpresa valores;
        // This runs inside the constructor, before the dialog is shown, so it cannot close it
        // here. The flag defers that to the first activation, and the catch below does the same.
        if (!CarregaEmpresa(s_, valores)) {
            fecharAoAtivar_ = true;
            return;
        }
        // Row 1 is stored as a number, without the text mark the other rows carry. std::stod
        // throws on empty or non-numeric text, which lands in the catch and closes the window on
        // activation.
        p.SetNumberRC(1, 2, std::stod(valores[1]));
        for (int linha = 2; linha <= LINHAS_EMPRESA; ++linha)
            if (linha != LINHA_TITULO_FONTES) DefineValor(linha, valores[linha]);
        linhaAtual_ = LinhaInicialEmpresa(s_.LinhaPorFormulario[ID_CADASTRO_EMPRESA]);
        colunaAtual_ = 2;
        CorLinhasPlanilha(*grade_, 1);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        fecharAoAtivar_ = true;
    }
}

// Strips one leading apostrophe, the text mark added by DefineValor: a cell holding '0012 comes
// back as 0012. Only the first is removed, so a value that itself begins with an apostrophe
// survives the round trip.
std::string CadastroEmp::Valor(int linha) const {
    std::string t = grade_->SS().TextRC(linha, 2);
    return !t.empty() && t[0] == '\'' ? t.substr(1) : t;
}

// The leading apostrophe is the spreadsheet mark for text; it is there so that digits such as 0012
// are kept as typed instead of being taken for a number.
void CadastroEmp::DefineValor(int linha, const std::string& valor) {
    grade_->SS().SetEntryRC(linha, 2, "'" + valor);
}

// Indexes follow the grid rows, from 1; slot 0 keeps its default. The title row is copied too,
// although Carrega never fills it from the record.
ValoresEmpresa CadastroEmp::Valores() const {
    ValoresEmpresa v;
    for (int linha = 1; linha <= LINHAS_EMPRESA; ++linha) v[static_cast<size_t>(linha)] = Valor(linha);
    return v;
}

void CadastroEmp::resizeEvent(QResizeEvent* e) {
    JanelaSeletor::resizeEvent(e);
    // Column 2 takes the room column 1, the scroll bar and the row headings leave.
    planilha::Pasta& p = grade_->SS();
    QTableView* v = grade_->Visao();
    // Worked in twips: a grid of 9000 with column 1 at 3000, a scroll bar of 255 and headings of
    // 500 leaves 9000 - 3000 - 255 - 200 - 30 = 5515. Below 15, as in a very narrow window, column
    // 2 takes column 1's width, so it never gets a zero or negative one.
    long largura = grade_->TwipsDePixels(grade_->width()) - p.ColWidth(1) - s_.LarguraRolagem -
                   static_cast<long>(grade_->TwipsDePixels(v->verticalHeader()->width()) / 2.5) - 30;
    // With no scroll bar width in the session the line above subtracted nothing for it, so the
    // style's own size is taken off here.
    if (s_.LarguraRolagem == 0) largura -= grade_->TwipsDePixels(v->verticalScrollBar()->sizeHint().width());
    p.SetColWidth(2, static_cast<int>(largura < 15 ? p.ColWidth(1) : largura));
}

void CadastroEmp::PrimeiraAtivacao() {
    // Calls the base class's done directly, so nothing is saved and the remembered row of the last
    // visit is not overwritten.
    if (fecharAoAtivar_) {
        fechando_ = true;
        JanelaSeletor::done(QDialog::Rejected);
        return;
    }
    grade_->SetActiveCell(linhaAtual_, colunaAtual_);
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

void CadastroEmp::AoIniciarEdicao(QString&, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    // Column 1 holds the captions: every value lives in column 2.
    // A double click already did its row's action: the grid's own edit after it is not wanted.
    if (duploCliqueTratado_ || coluna != 2 || nivel_ > 1 || ultimoShift_ > 1 || linha == 1 || linha == LINHA_TITULO_FONTES ||
        linha > LINHAS_EMPRESA) {
        cancela = true;
        return;
    }
    // The state is picked from a list, not typed. The in-cell edit is cancelled and the picker
    // opens from the event loop, once the grid has finished with this event.
    if (linha == LINHA_UF) {
        cancela = true;
        QTimer::singleShot(0, this, &CadastroEmp::EscolheUF);
        return;
    }
    emEdicao_ = true;
}

// At this point Valor still returns the text from before the edit, so the check receives both the
// new and the old value. On success the text goes back through the reference with the same
// apostrophe DefineValor uses.
void CadastroEmp::AoTerminarEdicao(QString& texto, bool& cancela) {
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    emEdicao_ = false;
    std::string t = texto.toStdString();
    if (!TrataFimEdicaoEmpresa(s_, linha, t, Valor(linha))) {
        cancela = true;  // the cell keeps its value
        grade_->RecusaEdicao();
        return;
    }
    texto = Q("'" + t);
    alterado_ = true;
}

// Reached through a timer from both the edit start and the double click. An empty answer means
// nothing was picked and leaves the cell and alterado_ untouched.
void CadastroEmp::EscolheUF() {
    if (nivel_ > 1) return;
    std::string atual = Valor(LINHA_UF);
    std::string escolha = SeletorInstalado() ? SeletorInstalado()(s_, atual, this) : MostraSelectUF(s_, atual, this);
    if (escolha.empty()) return;
    DefineValor(LINHA_UF, escolha);
    alterado_ = true;
}

void CadastroEmp::AoDuploClique(int linha, int coluna) {
    if (linha < 1 || linha > LINHAS_EMPRESA || linha == 1 || linha == LINHA_TITULO_FONTES || nivel_ > 1) return;
    if (linha == LINHA_UF || linha == LINHA_INTERNET || linha == LINHA_EMAIL || linha == LINHA_PARTICIPANTE ||
        linha == LINHA_AUXILIAR) {
        // The flag stays up until control returns to the event loop, long enough for
        // AoIniciarEdicao to refuse the edit the grid starts after the same double click.
        duploCliqueTratado_ = true;
        QTimer::singleShot(0, this, [this] { duploCliqueTratado_ = false; });
    }
    if (linha == LINHA_UF) {
        QTimer::singleShot(0, this, &CadastroEmp::EscolheUF);  // after the grid is done with the click
    } else if (linha == LINHA_INTERNET || linha == LINHA_EMAIL) {
        // Only a checked web or mail address is handed to the desktop, never to a shell.
        QString endereco = Q(EnderecoParaAbrir(linha, Valor(linha)));
        if (endereco.isEmpty()) return;
        QUrl url(endereco, QUrl::StrictMode);
        const QString esquema = url.scheme().toLower();
        if (!url.isValid() || (esquema != "http" && esquema != "https" && esquema != "mailto")) return;
        if (AbridorInstalado()) AbridorInstalado()(url);
        else QDesktopServices::openUrl(url);
    } else if (linha == LINHA_PARTICIPANTE || linha == LINHA_AUXILIAR) {
        // The value flips in place without an edit, so AoTerminarEdicao does not run and alterado_
        // has to be set here.
        DefineValor(linha, AlternaSimNao(Valor(linha)));
        alterado_ = true;
    } else if (coluna == 2) {
        grade_->StartEdit(false, s_.Opcionais[5], true);
    }
}

void CadastroEmp::AoTeclar(int& codigo, int& shift) {
    if (emEdicao_) return;
    int linha = 0, coluna = 0;
    grade_->GetActiveCell(linha, coluna);
    if (shift & CtrlBit) {
        if (codigo == kTeclaMaisNumerico && LinhaConverteCaixa(linha) && nivel_ == 1) {
            std::string valor = Valor(linha);
            if (!valor.empty()) {
                // Steps through the case styles 1 to 5 and round again: 0 gives 1, 4 gives 5, 5
                // gives 1. AoMudarSelecao resets it to 0, so a newly selected cell starts at style
                // 1.
                tipoCaixa_ = tipoCaixa_ % 5 + 1;
                std::string novo = ConverteCaixa(valor, tipoCaixa_);
                if (novo != valor) {
                    DefineValor(linha, novo);
                    // The new name is passed on at once, ahead of the save. That is why done calls
                    // RestauraNomeEmpresa when the edits are given up after a failed save.
                    if (linha == LINHA_NOME) DefineNomeEmpresa(s_, novo);
                    alterado_ = true;
                    // Zeroing the code through the reference tells the grid the key has been used.
                    // It stays as it was when the conversion changed nothing.
                    codigo = 0;
                }
            }
        }
        // AoIniciarEdicao reads this value and refuses to start an edit when it is above 1.
        if (linha != LINHA_TITULO_FONTES && linha < LINHA_DATA_REGISTRO) ultimoShift_ = shift;
        return;
    }
    if (codigo == TeclaF3 && linha == LINHA_NOME && nivel_ == 1) EditaNome80(s_);
    ultimoShift_ = shift;
}

void CadastroEmp::AoMudarSelecao() {
    grade_->GetActiveCell(linhaAtual_, colunaAtual_);
    tipoCaixa_ = 0;
}

bool CadastroEmp::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out so that a key from the numeric pad still compares equal to
        // a plain or Alt-only press.
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const bool editando = grade_->EmEdicao();
        if (k->key() == Qt::Key_F2 && editando) return true;
        // During an edit Escape is left to the base class and the grid, so it does not close the
        // window; F2 above is swallowed in that state.
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier && !editando) {
            close();
            return true;
        }
        // Alt+F is "Fechar", with a cell in edit too: the edit ends as the close ends it.
        if (k->key() == Qt::Key_F && m == Qt::AltModifier) {
            Fecha();
            return true;
        }
    }
    return JanelaSeletor::eventFilter(o, e);
}

// "Fechar" closes as the title bar does: the cell being typed in is stored first (done).
void CadastroEmp::Fecha() { close(); }

void CadastroEmp::done(int r) {
    // Set once closing is decided, so a further call goes straight to the base class without
    // saving or asking again.
    if (fechando_) {
        JanelaSeletor::done(r);
        return;
    }
    // the typed text refused: the edit is open again with it, and the window stays
    if (!EncerraEdicaoParaComando(grade_)) return;
    // Must come after the open edit has ended, since AoTerminarEdicao may only then have put the
    // last text in its cell and set alterado_.
    if (alterado_) {
        std::string erro;
        // Starting from failure makes an exception in GravaEmpresa take the same path as a save
        // that reports failure.
        ResultadoGravacao g = ResultadoGravacao::Falhou;
        // The counter is read before the save; if it has moved afterwards, the failure came from a
        // wait that was given up.
        const unsigned desistidas = GravacoesDesistidas();
        try {
            g = GravaEmpresa(s_, Valores(), erro);
        } catch (const std::exception& e) {
            erro = e.what();
        }
        // The save waited for another station and the person gave it up: the window stays with
        // what was typed, nothing more asked (the question is for a save that failed).
        if (g == ResultadoGravacao::Falhou && GravacoesDesistidas() != desistidas) return;
        // Without a message service the answer stays No: the edits are dropped and the window
        // closes.
        if (g == ResultadoGravacao::Falhou) {
            int resposta = RespostaNao;
            if (s_.Mensagens)
                resposta = s_.Mensagens->MostraMensagem(kMensagemGravacaoEmpresaFalhou, erro);
            if (resposta == RespostaSim) return;
            RestauraNomeEmpresa(s_);
        }
        alterado_ = false;
    }
    // An error while refreshing the menu is swallowed, because the record has already been dealt
    // with and the window must still close.
    try {
        AtualizaMenuParticipantes(s_);
    } catch (const std::exception&) {
    }
    // Carrega reads this row back, so the next opening starts where the selection was left.
    s_.LinhaPorFormulario[ID_CADASTRO_EMPRESA] = linhaAtual_;
    fechando_ = true;
    JanelaSeletor::done(r);
}

void MostraCadastroEmp(Sessao& sessao, QWidget* dono) {
    CadastroEmp janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
