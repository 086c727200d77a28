/*
 * Lists the entries tied to one participant and lets the user detach the selected ones. Entries
 * are loaded into grade_, modelo_ presents them and visao_ displays them; Remove applies the
 * view's selected ranges to grade_ and loads again. Construction loads nothing, so
 * CarregaLancamentosParticipante must succeed before exec(), as MostraVerParLan ensures.
 * RegistraVerParLan makes the window available by name in the catalogue.
 */
#include "entries/ui/verParLan.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "entries/ComandosGrade.h"
#include "entries/ui/ModeloGradeLancamentos.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "shell/ui/CatalogoJanelas.h"

namespace ledra::ui {

using namespace ledra::grade;

verParLan::verParLan(Sessao& sessao, long participante, const std::string& reduzido, QWidget* pai)
    : QDialog(pai), s_(sessao), participante_(participante), grade_(TipoGrade::Participante) {
    setObjectName(QStringLiteral("verParLan"));
    setWindowTitle(QString::fromStdString("Lançamentos relacionados: " + reduzido));
    modelo_ = new ModeloGradeLancamentos(grade_, this);
    visao_ = new VisaoLancamentos(this);
    visao_->setObjectName(QStringLiteral("F1Book1"));
    visao_->setModel(modelo_);
    visao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This session option decides whether single cells or only whole rows can be selected, and so
    // the shape of the ranges Remove passes on.
    visao_->setSelectionBehavior(s_.Opcionais[6] ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    visao_->verticalHeader()->setFixedWidth(50);
    const int larguras[] = {18, 30, 28, 50, 60, 110, 220, 160, 100, 18};
    // The bound 10 is the length of `larguras`; change both together.
    for (int c = 0; c < 10; ++c) visao_->setColumnWidth(c, larguras[c]);
    remover_ = new QPushButton(QStringLiteral("&Apagar"), this);
    remover_->setObjectName(QStringLiteral("ssRemover"));
    remover_->setToolTip(QStringLiteral("Remover o(s) lançamento(s) do relacionamento."));
    ok_ = new QPushButton(QStringLiteral("&Fechar"), this);
    ok_->setObjectName(QStringLiteral("ssOk"));
    connect(remover_, &QPushButton::clicked, this, [this] { Remove(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(remover_);
    botoes->addStretch();
    botoes->addWidget(ok_);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(visao_);
    lay->addLayout(botoes);
    resize(960, 480);
}

verParLan::~verParLan() = default;

bool verParLan::CarregaLancamentosParticipante() {
    bool ok = false;
    try {
        // A failed load is logged, if there is a log, and from then on treated like an empty one:
        // `ok` stays false.
        ok = grade_.CarregaParticipante(s_, participante_);
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
    }
    // Done before the test, so that the view follows grade_ after a failed or empty load too.
    modelo_->Recarrega();
    if (!ok) {
        // The close is queued, not immediate, so a reload started by Remove finishes first. Before
        // exec() the false answer is what stops the window; the pending call is dropped when the
        // dialog is destroyed.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    visao_->PosicionaCelula(1, 2);
    return true;
}

void verParLan::Remove() {
    const long n = RemoveParticipante(s_, grade_, 1, visao_->Faixas());
    // With 0 nothing is reloaded and the cursor stays put. Otherwise it returns to cell (1, 2), or
    // the window closes if no entry is left.
    if (n != 0) CarregaLancamentosParticipante();
}

void MostraVerParLan(Sessao& sessao, QWidget* dono) {
    verParLan janela(sessao, sessao.IndiceSelecao, sessao.RetornoSelecao, dono);
    if (!janela.CarregaLancamentosParticipante()) return;
    janela.exec();
}

void RegistraVerParLan(CatalogoJanelas& catalogo, Sessao& sessao) {
    // The stored function keeps this pointer, so the session must outlive its use. The participant
    // is read at each opening, not at registration.
    Sessao* s = &sessao;
    catalogo.RegistraModal("verParLan", [s](QWidget* dono) { MostraVerParLan(*s, dono); });
}

}  // namespace ledra::ui
