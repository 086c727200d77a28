#pragma once
// The progress of the electronic-file runs on the window's own bar (picProgresso): the bar and the
// event pump each at most every 50 ms, no pump inside a pump.
#include <QCoreApplication>
#include <QProgressBar>

#include "platform/Progresso.h"

namespace ledra::ui {

class ProgressoEcd : public Progresso {
public:
    explicit ProgressoEcd(QProgressBar* b) : barra_(b) {}
    void Abre(std::string_view t) override {
        barra_->setVisible(true);
        Atualiza(0, t);
    }
    void Atualiza(double p, std::string_view t) override {
        if (!cadencia_.Vez() && p < 100) return;
        barra_->setValue(PercentualProgresso(p));
        barra_->setFormat(QString::fromStdString(TextoProgresso(p, t)));
    }
    void Fecha() override { barra_->setVisible(false); }
    bool Aberto() const override { return barra_->isVisible(); }
    void ProcessaEventos() override {
        if (dentro_ || !pump_.Vez()) return;
        dentro_ = true;
        QCoreApplication::processEvents();
        dentro_ = false;
    }

private:
    QProgressBar* barra_;
    Cadencia cadencia_, pump_;
    bool dentro_ = false;
};

}  // namespace ledra::ui
