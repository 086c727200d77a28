#include "chart/ui/verSaldo.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

#include "platform/Sessao.h"

// The viewer's first version: the interface the chart editor builds against; its contents follow.
namespace ledra::ui {

namespace {
QPointer<verSaldo> visorAtual;
}

verSaldo::verSaldo(Sessao& sessao, QWidget* dono) : QWidget(dono, Qt::Tool), s_(sessao) { visorAtual = this; }
verSaldo::~verSaldo() = default;
verSaldo* verSaldo::MostraVisor(Sessao& sessao, QWidget* dono) {
    if (!visorAtual) visorAtual = new verSaldo(sessao, dono);
    visorAtual->show();
    return visorAtual;
}
verSaldo* verSaldo::Atual() { return visorAtual; }
void verSaldo::DefineVisao(int visao, bool painelCentros) {
    visao_ = visao;
    painel_ = painelCentros;
}
void verSaldo::MostraConta(const ContaEditor& conta) { conta_ = conta; }
void verSaldo::MostraSaldos(long, const std::string&, int) {}
void verSaldo::MostraCentros(long, int) {}
void verSaldo::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }
bool verSaldo::eventFilter(QObject* o, QEvent* e) { return QWidget::eventFilter(o, e); }
void verSaldo::closeEvent(QCloseEvent* e) {
    emit Fechando();
    QWidget::closeEvent(e);
}
void verSaldo::EscolheItem(int) {}
void verSaldo::InicioEdicao(QString&, bool&) {}
void verSaldo::FimEdicao(QString&, bool&) {}
void verSaldo::InsereCentros() {}
void verSaldo::ExcluiCentros() {}
void verSaldo::CopiaCentros() {}
void verSaldo::TerminaEdicao() {}
void verSaldo::AvisaCentros(long codigo, bool possui) { emit CentrosDaContaMudaram(codigo, possui); }

}  // namespace ledra::ui
