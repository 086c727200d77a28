#include "platform/ui/ServicoMensagensQt.h"

#include "platform/messages/CatalogoMensagens.h"
#include "platform/ui/LugarNaTela.h"
#include "platform/ui/SelecaoAoEntrar.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ledra {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A message box whose frame never goes past the screen it is on: a text too long for it (the ways
// back through closed months name every closing and entry) scrolls inside the box, the buttons
// always in sight. The box sizes itself from its text as it shows and whenever its layout asks;
// each time the size is checked against the screen's free area and cut down to it.
//
// Until the window manager has framed the box, its frame is a guess (`MolduraProvavel`); the window
// manager frames it a moment after it shows, on a loaded machine well after, and may move it as it
// does. So the box is placed again once its frame is drawn (`MolduraDesenhada`: not the one the
// window manager has just made and not yet sized, whose corner Qt may meanwhile take for the box's
// place, a resize worked out from it putting the box's caption above the screen), and whenever it
// is moved while shown: its whole frame on the screen every time.
class CaixaMensagemQt : public QMessageBox {
public:
    explicit CaixaMensagemQt(QWidget* pai) : QMessageBox(pai) {
        moldura_.setInterval(25);
        connect(&moldura_, &QTimer::timeout, this, [this] {
            if (!isVisible() || desdeAMostra_.hasExpired(kEsperaMoldura)) return moldura_.stop();
            if (!ui::MolduraDesenhada(this)) return;  // not framed yet
            moldura_.stop();
            CabeNaTela();
        });
    }

protected:
    bool event(QEvent* e) override {
        // once cut down, the box keeps the size worked out here: the message box's own sizing
        // knows nothing of the scroll area
        const bool r = (cortada_ && e->type() == QEvent::LayoutRequest) ? QDialog::event(e) : QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Move) CabeNaTela();
        return r;
    }
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        CabeNaTela();
        desdeAMostra_.start();
        moldura_.start();
    }

private:
    void CabeNaTela() {
        if (ajustando_ || !isVisible() || !screen()) return;
        ajustando_ = true;
        const QMargins moldura = ui::MolduraProvavel(this, parentWidget() ? parentWidget()->window() : nullptr);
        const QRect tela = screen()->availableGeometry();
        const auto lugarPara = [&](QSize tamanho) {
            return ui::LugarNaTela(QRect(geometry().topLeft(), tamanho), tela, moldura);
        };
        QRect lugar = lugarPara(cortada_ ? inteira_ : size());
        if (!cortada_ && lugar.size() != size()) {
            Rola(lugar.width());
            lugar = lugarPara(inteira_);
        }
        if (cortada_ && lugar.size() != size()) setFixedSize(lugar.size());
        if (lugar.topLeft() != geometry().topLeft()) setGeometry(lugar);
        ajustando_ = false;
    }
    // Puts the text's label into a scroll area in its place, for a box at most `largura` wide, and
    // notes the size the box would take with the whole text in sight.
    void Rola(int largura) {
        cortada_ = true;
        inteira_ = size();
        auto* grade = qobject_cast<QGridLayout*>(layout());
        auto* rotulo = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const int indice = grade && rotulo ? grade->indexOf(rotulo) : -1;
        if (indice < 0) return;  // nothing to scroll: the box is only cut down
        int linha = 0, coluna = 0, linhas = 1, colunas = 1;
        grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
        // the height the rest of the box takes, and the text's at the width it will have
        const int alturaRotulo = rotulo->height() > 0 ? rotulo->height() : rotulo->sizeHint().height();
        const int larguraRotulo = (rotulo->width() > 0 ? rotulo->width() : rotulo->sizeHint().width()) -
                                  std::max(0, width() - largura);
        grade->removeWidget(rotulo);
        area_ = new QScrollArea(this);
        area_->setObjectName(QStringLiteral("TextoDaCaixa"));
        area_->setFrameShape(QFrame::NoFrame);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setWidgetResizable(true);
        area_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the buttons (Enter, Esc, access keys)
        area_->setWidget(rotulo);
        rotulo->setWordWrap(true);
        grade->addWidget(area_, linha, coluna, linhas, colunas);
        area_->show();
        inteira_.setHeight(height() - alturaRotulo + rotulo->heightForWidth(std::max(1, larguraRotulo)));
    }

    // How long after the box shows its frame is looked for: past it the window manager draws
    // none (or there is none), and the guess stands.
    static constexpr qint64 kEsperaMoldura = 30000;
    QTimer moldura_;
    QElapsedTimer desdeAMostra_;
    QScrollArea* area_ = nullptr;
    bool cortada_ = false;  // sized here from now on
    QSize inteira_;         // the box's size with the whole text in sight
    bool ajustando_ = false;
};

int Mostra(QWidget* pai, const QString& texto, TipoMensagem tipo, BotoesMensagem botoes, const QString& titulo,
           int padrao = 0) {
    CaixaMensagemQt caixa(pai);
    caixa.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ledra") : titulo);
    caixa.setText(texto);
    switch (tipo) {
        case TipoMensagem::Erro: caixa.setIcon(QMessageBox::Critical); break;
        case TipoMensagem::Aviso: caixa.setIcon(QMessageBox::Warning); break;
        case TipoMensagem::Pergunta: caixa.setIcon(QMessageBox::Question); break;
        default: caixa.setIcon(QMessageBox::Information); break;
    }
    struct Botao {
        QMessageBox::StandardButton padrao;
        const char* texto;
        int resposta;
    };
    std::vector<Botao> lista;
    switch (botoes) {
        case BotoesMensagem::Ok: lista = {{QMessageBox::Ok, "OK", RespostaOk}}; break;
        case BotoesMensagem::OkCancelar:
            lista = {{QMessageBox::Ok, "OK", RespostaOk}, {QMessageBox::Cancel, "Cancelar", RespostaCancelar}};
            break;
        case BotoesMensagem::SimNao:
            lista = {{QMessageBox::Yes, "&Sim", RespostaSim}, {QMessageBox::No, "&Não", RespostaNao}};
            break;
        case BotoesMensagem::SimNaoCancelar:
            lista = {{QMessageBox::Yes, "&Sim", RespostaSim},
                     {QMessageBox::No, "&Não", RespostaNao},
                     {QMessageBox::Cancel, "Cancelar", RespostaCancelar}};
            break;
    }
    for (const auto& b : lista) {
        QPushButton* botao = caixa.addButton(b.padrao);
        botao->setText(QString::fromUtf8(b.texto));
        if (padrao != 0 && b.resposta == padrao) caixa.setDefaultButton(botao);
    }
    int escolha = caixa.exec();
    for (const auto& b : lista)
        if (escolha == b.padrao) return b.resposta;
    // Closing the box counts as the last button (No or Cancel), never as Yes.
    return lista.back().resposta;
}

}  // namespace

int ServicoMensagensQt::MostraMensagem(int numero, const std::string& t1, const std::string& t2,
                                       const std::string& t3) {
    const DefMensagem* def = ProcuraMensagem(numero);
    MensagemAberta();
    return Mostra(janela_, Q(MontaTextoMensagem(numero, t1, t2, t3)), def ? def->tipo : TipoMensagem::Informacao,
                  def ? def->botoes : BotoesMensagem::Ok, QString(), BotaoPadraoMensagem(numero));
}

std::string ServicoMensagensQt::PedeTexto(int numero, const std::string& padrao, const std::string& t1,
                                          const std::string& t2, const std::string& t3, int tamanhoMaximo) {
    MensagemAberta();
    QInputDialog dialogo(janela_);
    dialogo.setWindowTitle(QStringLiteral("Ledra"));
    dialogo.setLabelText(Q(MontaTextoMensagem(numero, t1, t2, t3)));
    dialogo.setTextValue(Q(padrao));
    dialogo.setOkButtonText(QStringLiteral("OK"));
    dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
    if (tamanhoMaximo > 0)
        if (auto* campo = dialogo.findChild<QLineEdit*>()) campo->setMaxLength(tamanhoMaximo);
    if (dialogo.exec() != QDialog::Accepted) return {};
    return dialogo.textValue().toStdString();
}

int ServicoMensagensQt::MostraTextoFixo(const std::string& texto, TipoMensagem tipo, BotoesMensagem botoes,
                                        const std::string& titulo, int padrao) {
    MensagemAberta();
    return Mostra(janela_, Q(texto), tipo, botoes, Q(titulo), padrao);
}

}  // namespace ledra
