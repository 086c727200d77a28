#include "shell/ui/verErros.h"

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/LugarNaTela.h"
#include "platform/workbook/ui/AjudantesGrade.h"

namespace ledra::ui {

namespace {

struct Ferramenta {
    const char* id;
    const char* legenda;
};
// In the bar's order; "|" is a separator.
constexpr Ferramenta kFerramentas[] = {
    {"|", ""}, {"ID_Abrir", "Abrir Arquivo"}, {"|", ""}, {"ID_ZoomMais", "Zoom Mais"},
    {"ID_ZoomMenos", "Zoom Menos"}, {"|", ""}, {"ID_Sair", "Fechar"},
};

}  // namespace

verErros::verErros(Sessao& sessao, QWidget* principal) : QDialog(principal), s_(sessao) {
    setObjectName(QStringLiteral("verErros"));
    setModal(true);
    caminho_ = s_.RetornoSelecao;

    barra_ = new QToolBar(QStringLiteral("Barra de Ferramentas"), this);
    barra_->setObjectName(QStringLiteral("ID_BarradeFerramentas"));
    for (const Ferramenta& f : kFerramentas) {
        if (std::string(f.id) == "|") {
            barra_->addSeparator();
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(f.legenda), this);
        a->setObjectName(QString::fromLatin1(f.id));
        const std::string id = f.id;
        connect(a, &QAction::triggered, this, [this, id] { Clique(id); });
        barra_->addAction(a);
        acoes_[id] = a;
    }

    tx_ = new QPlainTextEdit(this);
    tx_->setObjectName(QStringLiteral("TX"));  // the zoom routine knows the viewer's text by this name
    tx_->setReadOnly(true);
    // a line wider than the window (a box's whole text, thousands of characters) wraps; the
    // scroll bar is always there, so that the width the lines wrap at does not change as it
    // comes, which would wrap them all again and lose the place opened at
    tx_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    tx_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setFamily(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setFixedPitch(true);
    tx_->setFont(fixa);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(barra_);
    v->addWidget(tx_);

    // The designed height; the width and place follow the main window (a window cannot place
    // itself on every desktop, so it goes relative to the main window rather than the screen),
    // within the screen the main window is on.
    const int altura = 320;
    if (principal) {
        const QRect r = principal->frameGeometry();
        QScreen* tela = principal->screen() ? principal->screen() : QGuiApplication::primaryScreen();
        // The window manager draws this window's frame as it drew the main window's.
        setGeometry(LugarListaErros(r, tela ? tela->availableGeometry() : r, ui::MolduraProvavel(this, principal), altura));
    } else {
        resize(760, altura);
    }
}

QRect LugarListaErros(const QRect& principal, const QRect& tela, const QMargins& moldura, int altura) {
    const QRect livre = tela.marginsRemoved(moldura);  // where the inner rectangle may lie
    const int largura = std::min(std::max(300, principal.width() - 60), livre.width());
    altura = std::min(altura, livre.height());
    // the frame's bottom left on the main window's, within the main window's top
    int x = principal.left() + moldura.left();
    int y = principal.bottom() - moldura.bottom() - altura + 1;
    y = std::max(y, principal.top() + moldura.top());
    x = std::clamp(x, livre.left(), livre.right() - largura + 1);
    y = std::clamp(y, livre.top(), livre.bottom() - altura + 1);
    return QRect(x, y, largura, altura);
}

QAction* verErros::Acao(const std::string& id) const {
    auto it = acoes_.find(id);
    return it == acoes_.end() ? nullptr : it->second;
}

void verErros::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Loaded once, on the first showing: coming back to the window does not reload it.
    if (primeiraAtivacao_ && !s_.RetornoSelecao.empty())
        QTimer::singleShot(0, this, [this] { PrimeiraAtivacao(); });
}

void verErros::PrimeiraAtivacao() {
    if (!primeiraAtivacao_) return;
    primeiraAtivacao_ = false;
    // Each step stands alone: a file that cannot be read still leaves the caption and the
    // emptied return slot.
    tx_->clear();
    CarregaArquivo();
    s_.RetornoSelecao.clear();
    setWindowTitle(QString::fromStdString(caminho_));
}

void verErros::CarregaArquivo() {
    tx_->clear();
    const texto::LeituraTexto l = texto::LeArquivoTexto(caminho_, texto::CodigoPagina::Windows1252);
    if (!l.ok()) {
        try {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(21, caminho_);
        } catch (...) {
        }
        return;
    }
    QString conteudo;
    for (std::size_t i = 0; i < l.linhas.size(); ++i) {
        if (i) conteudo += QLatin1Char('\n');
        conteudo += QString::fromStdString(l.linhas[i]);
    }
    tx_->setPlainText(conteudo);
    tx_->moveCursor(QTextCursor::Start);
    // The log of the held entries grows by a block per closing made again: the last is shown at
    // the top, the cursor on its heading (the view may scroll past the file's end for that, as the
    // earlier blocks above it stay where they were).
    const std::size_t primeira = PrimeiraLinhaVisivel(caminho_, l.linhas);
    if (primeira > 0) {
        // The scroll bar counts the lines drawn, a wrapped line as many: every line is laid out at
        // the window's width first, so that the heading's place and the scroll bar's range are
        // the lines shown (the range follows as the view is let scroll past the end).
        QTextDocument* documento = tx_->document();
        if (auto* leiaute = qobject_cast<QPlainTextDocumentLayout*>(documento->documentLayout()))
            for (QTextBlock b = documento->begin(); b.isValid(); b = b.next()) leiaute->ensureBlockLayout(b);
        tx_->setCenterOnScroll(true);
        const QTextBlock cabecalho = documento->findBlockByNumber(static_cast<int>(primeira));
        tx_->setTextCursor(QTextCursor(cabecalho));
        tx_->verticalScrollBar()->setValue(cabecalho.firstLineNumber());
    }
}

void verErros::Clique(const std::string& id) {
    if (id == "ID_Sair") {
        close();
        return;
    }
    if (id == "ID_ZoomMais") AjustaZoom(QStringLiteral("+"), tx_, s_.Erros);
    else if (id == "ID_ZoomMenos") AjustaZoom(QStringLiteral("-"), tx_, s_.Erros);
    // "ID_Abrir" stays inert: the viewer shows only the report it was opened for.
    tx_->setFocus();
}

void VisorErrosQt::MostraVerErros(Sessao& sessao) {
    verErros janela(sessao, principal_);
    janela.exec();
}

}  // namespace ledra::ui
