#pragma once
// A button that shows and picks a workbook colour (Windows colour number, or automatic).
#include <QPushButton>

#include <cstdint>

namespace ledra::ui {

class BotaoCor : public QPushButton {
    Q_OBJECT
public:
    explicit BotaoCor(int32_t cor, QWidget* pai = nullptr);
    int32_t Cor() const { return cor_; }
    void DefineCor(int32_t cor);

private:
    int32_t cor_;
};

}  // namespace ledra::ui
