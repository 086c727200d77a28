#pragma once
// Qt's own texts (the buttons and labels of the stock colour, font, print and file dialogs, the
// context menus of text boxes) in Brazilian Portuguese, like every other text of the system.
class QCoreApplication;

namespace ledra::ui {

// Installs Qt's Brazilian Portuguese translations on the application (once; later calls do
// nothing). False when the translation files are not installed: Qt's texts stay in English.
bool InstalaTraducoesQt(QCoreApplication& aplicacao);

}  // namespace ledra::ui
