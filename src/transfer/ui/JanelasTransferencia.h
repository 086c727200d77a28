#pragma once
// The import model window `ModeloImporta` (command 100) and the export model window
// `ModeloExporta` (command 159): report windows of the model framework whose run kind comes from
// the model's codes, with the typing rules of their structure sheets and the code picker that
// fills whole columns (transfer/EstruturaTransferencia.h).
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;

// Null when the user has no access to the command.
QWidget* CriaModeloImporta(Sessao& sessao, int id, QWidget* pai);
QWidget* CriaModeloExporta(Sessao& sessao, int id, QWidget* pai);
void RegistraJanelasTransferencia(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
