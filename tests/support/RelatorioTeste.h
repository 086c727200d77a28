#pragma once
// What the window tests of the report and model windows share (header only).
#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTableView>
#include <QTest>

#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "reports/ui/JanelaRelatorio.h"

namespace ledra::teste {

// A cell of the model's structure sheet typed into as a person does: the sheet's button, the
// cell made current, the first letter on the grid (which opens the cell's editor), the rest in
// the editor, Enter. Answers whether the model holds the text in that cell.
inline bool DigitaNaEstrutura(ui::JanelaRelatorio& j, const QString& texto, int linha = 2, int coluna = 2) {
    if (QAbstractButton* estrutura = j.BotaoPlanilha(1)) estrutura->click();
    QApplication::processEvents();
    ui::GradePlanilha* g = j.Grade();
    g->SS().SetActiveCell(linha, coluna);
    g->Visao()->setFocus();
    QTest::keyClicks(g->Visao(), texto.left(1));
    QWidget* editor = g->EditorAtivo();
    if (!editor) return false;
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return j.Modelo().Grade().TextSRC(j.Modelo().Grade().Sheet(), linha, coluna) == texto.toStdString();
}

}  // namespace ledra::teste
