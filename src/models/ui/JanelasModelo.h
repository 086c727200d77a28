#pragma once
// The model windows built on the report-window shell: the print list (156), the column model
// (152) and the statement model (120). Each is a report window (reports/ui/JanelaRelatorio) with
// its own tools, built-in model and rules; null when the user has no access to the command.
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

QWidget* CriaModeloLista(Sessao& sessao, QWidget* pai);
QWidget* CriaModeloColuna(Sessao& sessao, QWidget* pai);
QWidget* CriaModeloDemonstra(Sessao& sessao, QWidget* pai);

}  // namespace ledra::ui
