/*
 * Previews a sheet one page at a time from a layout held in paginacao_. Folha draws page atual_ at
 * a scale given in pixels per layout unit, and reads layout, page and workbook from the dialog.
 * AjustaTamanho chooses that scale, MostraPagina the page, and Refaz rebuilds the layout and then
 * calls both. ImagemPagina draws from the same layout without touching the page or zoom on screen.
 */
#include "platform/workbook/ui/VisualizacaoImpressao.h"

#include "platform/ui/LugarNaTela.h"
#include "platform/workbook/ui/DialogoConfiguraPagina.h"
#include "platform/workbook/ui/ImpressaoPlanilha.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ledra::ui {

// The sheet of paper on screen; paints the current page only.
class VisualizacaoImpressao::Folha : public QWidget {
public:
    explicit Folha(VisualizacaoImpressao* v) : QWidget(v), v_(v) { setAutoFillBackground(false); }
    double Escala() const { return escala_; }
    void DefineEscala(double k) {
        escala_ = k;
        const auto& p = *v_->paginacao_;
        // The conversion to int rounds down, so one pixel is added to keep the last fraction of
        // the paper: a width of 595.3 gives 596.
        setFixedSize(int(p.LarguraPapel() * k) + 1, int(p.AlturaPapel() * k) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        // A one-pixel outline is drawn one pixel past the rectangle's width and height, so without
        // the adjustment its right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        DesenhaPagina(p, v_->pasta_, v_->folha_, *v_->paginacao_, v_->atual_, escala_);
    }

private:
    VisualizacaoImpressao* v_;
    double escala_ = 0.05;
};

VisualizacaoImpressao::VisualizacaoImpressao(planilha::Pasta& pasta, int folha, QWidget* pai)
    : QDialog(pai), pasta_(pasta), folha_(folha) {
    setWindowTitle(QStringLiteral("Visualizar impressão"));
    // Folha dereferences this pointer when it is scaled or painted, so a layout has to exist
    // before either happens.
    paginacao_ = std::make_unique<planilha::Paginacao>(pasta_, folha_);

    auto* anterior = new QPushButton(QStringLiteral("&Anterior"), this);
    auto* proxima = new QPushButton(QStringLiteral("&Próxima"), this);
    posicao_ = new QLabel(this);
    zoomCaixa_ = new QComboBox(this);
    // The item data is the zoom factor, and 0 stands for fitting the whole page.
    zoomCaixa_->addItem(QStringLiteral("Página inteira"), 0.0);
    for (int z : {50, 75, 100, 150, 200}) zoomCaixa_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    auto* configura = new QPushButton(QStringLiteral("&Configurar..."), this);
    auto* imprime = new QPushButton(QStringLiteral("&Imprimir..."), this);
    auto* fecha = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(anterior, &QPushButton::clicked, this, [this] { MostraPagina(atual_ - 1); });
    connect(proxima, &QPushButton::clicked, this, [this] { MostraPagina(atual_ + 1); });
    // Connected after the items are added, because the first addItem selects index 0 and emits
    // this signal. AjustaTamanho would then run while desenho_ and rolagem_ are still null.
    connect(zoomCaixa_, &QComboBox::currentIndexChanged, this, [this] {
        zoom_ = zoomCaixa_->currentData().toDouble();
        AjustaTamanho();
    });
    connect(configura, &QPushButton::clicked, this, [this] {
        DialogoConfiguraPagina d(pasta_.ImpressaoS(folha_), this);
        // The layout is rebuilt only when the setup is accepted; on cancel the current one stays.
        if (d.exec() == QDialog::Accepted) Refaz();
    });
    connect(imprime, &QPushButton::clicked, this, [this] {
        if (ImprimeComDialogo(pasta_, folha_, true, this)) accept();
    });
    connect(fecha, &QPushButton::clicked, this, &QDialog::reject);

    auto* barra = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{anterior, proxima, posicao_, zoomCaixa_}) barra->addWidget(w);
    barra->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{configura, imprime, fecha}) barra->addWidget(w);

    desenho_ = new Folha(this);
    rolagem_ = new QScrollArea(this);
    // The scroll area takes ownership and reparents the page widget, which is why Folha keeps its
    // own pointer to the dialog instead of asking for its parent.
    rolagem_->setWidget(desenho_);
    rolagem_->setAlignment(Qt::AlignCenter);
    rolagem_->setBackgroundRole(QPalette::Dark);
    auto* l = new QVBoxLayout(this);
    l->addLayout(barra);
    l->addWidget(rolagem_, 1);
    // A tall window for a page, but within the screen's room, placed over the window it opens
    // from as a dialog goes and moved so that its frame (the window manager's caption included,
    // which it has not drawn yet) lies wholly on the screen: placed by its inner rectangle, a
    // window the size of the screen's free area had its caption above the screen.
    QSize tamanho(800, 900);
    const QWidget* sobre = pai ? pai->window() : nullptr;
    if (const QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // At most nine tenths of the free area each way: with 1366 by 728 free, the limit is 1229
        // by 655 and the window becomes 800 by 655.
        tamanho = tamanho.boundedTo(QSize(area.width() * 9 / 10, area.height() * 9 / 10));
        QRect lugar(QPoint(0, 0), tamanho);
        lugar.moveCenter(sobre ? sobre->geometry().center() : area.center());
        setGeometry(LugarNaTela(lugar, area, MolduraProvavel(this, sobre)));
    } else {
        resize(tamanho);
    }
    Refaz();
}

void VisualizacaoImpressao::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A fixed zoom does not depend on the window's size, so only the fitted page is scaled again.
    if (zoom_ <= 0) AjustaTamanho();
}

void VisualizacaoImpressao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // the scroll area has its size only once the window is laid out
    if (zoom_ <= 0) AjustaTamanho();
}

VisualizacaoImpressao::~VisualizacaoImpressao() = default;

int VisualizacaoImpressao::NumPaginas() const { return paginacao_->NumPaginas(); }

QString VisualizacaoImpressao::TextoPosicao() const { return posicao_->text(); }

void VisualizacaoImpressao::Refaz() {
    paginacao_ = std::make_unique<planilha::Paginacao>(pasta_, folha_);
    // Fewer pages may come out of the new layout: page 7 of a sheet that now has 4 becomes page 4.
    // The inner max keeps the upper bound at 1 when there are no pages, since std::clamp needs
    // bounds in order.
    atual_ = std::clamp(atual_, 1, std::max(1, NumPaginas()));
    AjustaTamanho();
    MostraPagina(atual_);
}

void VisualizacaoImpressao::AjustaTamanho() {
    // Layout units are 1/1440 inch, so the factor turns them into screen pixels: at 96 dpi and
    // 100%, k is 96 / 1440, and 1440 units take 96 pixels.
    double k = zoom_ > 0 ? zoom_ * logicalDpiX() / 1440.0 : 0;
    if (k <= 0) {
        // Fits the page with 10 pixels free on each side. The smaller ratio wins so that both
        // dimensions fit: a 780 by 840 viewport and paper of 11906 by 16838 give 0.0638 and
        // 0.0487, so k is 0.0487. The floor of 0.005 keeps the scale positive when the viewport is
        // smaller than the margins.
        QSize area = rolagem_->viewport()->size() - QSize(20, 20);
        double kx = area.width() / double(std::max(1, paginacao_->LarguraPapel()));
        double ky = area.height() / double(std::max(1, paginacao_->AlturaPapel()));
        k = std::max(0.005, std::min(kx, ky));
    }
    desenho_->DefineEscala(k);
}

// Out-of-range numbers are clamped, so the previous and next buttons can pass atual_ - 1 or atual_
// + 1 unchecked. With no pages atual_ stays 1 and the label says there is nothing to print.
void VisualizacaoImpressao::MostraPagina(int n) {
    int total = NumPaginas();
    atual_ = std::clamp(n, 1, std::max(1, total));
    posicao_->setText(total == 0 ? QStringLiteral("Nada a imprimir")
                                 : QStringLiteral("Página %1 de %2").arg(atual_).arg(total));
    desenho_->update();
}

QImage VisualizacaoImpressao::ImagemPagina(int n, int largura) const {
    // The width fixes the scale and the height follows the paper's proportions: 600 pixels for
    // paper of 11906 by 16838 give an image 849 pixels high. Page n is passed on without clamping.
    double k = largura / double(std::max(1, paginacao_->LarguraPapel()));
    QImage img(largura, int(paginacao_->AlturaPapel() * k) + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DesenhaPagina(p, pasta_, folha_, *paginacao_, n, k);
    return img;
}

}  // namespace ledra::ui
