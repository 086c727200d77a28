/*
 * Searches a plain text editor, and optionally replaces in it, from a dialog that works directly
 * on the editor's own cursor and document. The selection links the steps: ProcuraProxima leaves a
 * match selected, and Troca replaces that selection before searching on. TrocaTudo instead walks
 * the document from its start, without using the editor's cursor. The dialog holds a reference to
 * the editor, which must outlive it.
 */
#include "tools/ui/DialogoProcuraTexto.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ledra::ui {

DialogoProcuraTexto::DialogoProcuraTexto(QPlainTextEdit& texto, bool substituir, QWidget* pai)
    : QDialog(pai), texto_(texto) {
    setObjectName(substituir ? QStringLiteral("DialogoTrocaTexto") : QStringLiteral("DialogoProcuraTexto"));
    setWindowTitle(substituir ? QStringLiteral("Procura e Troca") : QStringLiteral("Procurar"));
    procurar_ = new QLineEdit(this);
    maiusculas_ = new QCheckBox(QStringLiteral("Diferenciar &maiúsculas e minúsculas"), this);
    inteira_ = new QCheckBox(QStringLiteral("Somente palavras &inteiras"), this);
    situacao_ = new QLabel(this);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Procurar:"), procurar_);
    // trocar_ is created only in this mode; Troca and TrocaTudo test it and do nothing without it.
    if (substituir) {
        trocar_ = new QLineEdit(this);
        campos->addRow(QStringLiteral("&Trocar por:"), trocar_);
    }
    campos->addRow(maiusculas_);
    campos->addRow(inteira_);
    campos->addRow(situacao_);

    auto* botoes = new QVBoxLayout;
    auto* proxima = new QPushButton(QStringLiteral("Procurar pró&xima"), this);
    proxima->setDefault(true);
    connect(proxima, &QPushButton::clicked, this, &DialogoProcuraTexto::ProcuraProxima);
    botoes->addWidget(proxima);
    if (substituir) {
        auto* troca = new QPushButton(QStringLiteral("T&rocar"), this);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
        // focused one; switching it off keeps Enter on the search button.
        troca->setAutoDefault(false);
        connect(troca, &QPushButton::clicked, this, &DialogoProcuraTexto::Troca);
        auto* tudo = new QPushButton(QStringLiteral("Trocar t&udo"), this);
        tudo->setAutoDefault(false);
        connect(tudo, &QPushButton::clicked, this, &DialogoProcuraTexto::TrocaTudo);
        botoes->addWidget(troca);
        botoes->addWidget(tudo);
    }
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(fechar);
    botoes->addStretch();

    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(campos, 1);
    raiz->addLayout(botoes);
    // selectedText marks line breaks with the paragraph separator, so this offers a selection
    // within one line as the search text and ignores one spanning several.
    if (texto_.textCursor().hasSelection() && !texto_.textCursor().selectedText().contains(QChar::ParagraphSeparator))
        procurar_->setText(texto_.textCursor().selectedText());
}

QString DialogoProcuraTexto::Situacao() const { return situacao_->text(); }

namespace {

// With both boxes clear the search goes forward, ignores case and accepts parts of words. Single
// search and replace-all share these flags, so they look for the same matches.
QTextDocument::FindFlags Bandeiras(const QCheckBox* maiusculas, const QCheckBox* inteira) {
    QTextDocument::FindFlags f;
    if (maiusculas->isChecked()) f |= QTextDocument::FindCaseSensitively;
    if (inteira->isChecked()) f |= QTextDocument::FindWholeWords;
    return f;
}

}  // namespace

bool DialogoProcuraTexto::ProcuraProxima() {
    situacao_->clear();
    const QString procurado = procurar_->text();
    if (procurado.isEmpty()) return false;
    const auto f = Bandeiras(maiusculas_, inteira_);
    // The search starts at the editor's cursor and selects what it finds, so repeated calls move
    // from match to match.
    if (texto_.find(procurado, f)) return true;
    // round to the start, once
    const QTextCursor antes = texto_.textCursor();
    QTextCursor inicio(texto_.document());
    texto_.setTextCursor(inicio);
    if (texto_.find(procurado, f)) return true;
    texto_.setTextCursor(antes);
    situacao_->setText(QStringLiteral("Texto não encontrado."));
    return false;
}

bool DialogoProcuraTexto::SelecaoConfere() const {
    const QTextCursor c = texto_.textCursor();
    if (!c.hasSelection()) return false;
    // Follows the case box as the search does: with it clear, a selected "Casa" matches a typed
    // "casa".
    const Qt::CaseSensitivity caso = maiusculas_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return c.selectedText().compare(procurar_->text(), caso) == 0;
}

void DialogoProcuraTexto::Troca() {
    if (!trocar_) return;
    // Inserting replaces the selection. With no match selected yet, the first press only finds
    // one; the next press replaces it and moves on.
    if (SelecaoConfere()) texto_.textCursor().insertText(trocar_->text());
    ProcuraProxima();
}

int DialogoProcuraTexto::TrocaTudo() {
    if (!trocar_ || procurar_->text().isEmpty()) return 0;
    const auto f = Bandeiras(maiusculas_, inteira_);
    QTextCursor edicao(texto_.document());
    // The edit block belongs to the document, so the replacements made through the other cursor
    // join it and one undo reverts them all.
    edicao.beginEditBlock();
    int n = 0;
    QTextCursor achado = texto_.document()->find(procurar_->text(), 0, f);
    while (!achado.isNull()) {
        achado.insertText(trocar_->text());
        ++n;
        // After the insertion the position is behind the new text, so replacements are not
        // searched again and the loop ends: changing "a" to "aa" in "aa" gives "aaaa" with n at 2.
        achado = texto_.document()->find(procurar_->text(), achado.position(), f);
    }
    edicao.endEditBlock();
    situacao_->setText(QStringLiteral("%1 trocas feitas.").arg(n));
    return n;
}

}  // namespace ledra::ui
