#pragma once
// A paint device of a given size at 96 dots per inch whose paint engine (`Motor`, a QPaintEngine
// of the test's own) records what is drawn on it, for the window tests that read a chart's drawing.
#include <QPaintDevice>
#include <QSize>

#include <climits>

namespace ledra::teste {

template <class Motor>
class DispositivoGravado : public QPaintDevice {
public:
    explicit DispositivoGravado(QSize tamanho) : tamanho_(tamanho) {}
    QPaintEngine* paintEngine() const override { return &motor; }
    mutable Motor motor;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return tamanho_.width();
        case PdmHeight: return tamanho_.height();
        case PdmWidthMM: return tamanho_.width() * 254 / 960;
        case PdmHeightMM: return tamanho_.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize tamanho_;
};

}  // namespace ledra::teste
