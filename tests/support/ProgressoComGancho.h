#pragma once
// A run's progress window and event pump with a test acting at them: another station saving or
// reading at the moment the run shows a text, passes its event pump or closes its window (the
// moment driven by the run, not by a clock).
#include <functional>
#include <string_view>

#include "platform/Progresso.h"

namespace ledra::teste {

class ProgressoComGancho : public ProgressoRoteiro {
public:
    std::function<void(std::string_view)> aoAtualizar;
    std::function<void()> aoBombear;
    std::function<void()> aoFechar;
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (aoAtualizar) aoAtualizar(texto);
    }
    void ProcessaEventos() override {
        ProgressoRoteiro::ProcessaEventos();
        if (aoBombear) aoBombear();
    }
    void Fecha() override {
        ProgressoRoteiro::Fecha();
        if (aoFechar) aoFechar();
    }
};

}  // namespace ledra::teste
