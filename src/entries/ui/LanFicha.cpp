#include "entries/ui/LanFicha.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QFocusEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

#include "core/Textos.h"
#include "data/Arquivos.h"
#include "entries/ui/LanCentro.h"
#include "entries/ui/LanFichaJanela.h"
#include "entries/ui/LanOpcionais.h"
#include "entries/ui/LanPadrao.h"
#include "platform/RegistroErros.h"
#include "platform/ui/AtivaJanela.h"
#include "platform/ui/EsperaGravacaoQt.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/Sessao.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/TeclasDaJanela.h"
#include "registry/ui/CadastroSis.h"
#include "shell/ui/MascaraBruvi.h"

namespace ledra::ui {

namespace {

// One card window per batch while it is open.
std::map<int, QPointer<LanFichaJanela>>& Fichas() {
    static std::map<int, QPointer<LanFichaJanela>> m;
    return m;
}
// The companion cards that are open (FichasVisiveis(lote).Aberta).
std::map<int, bool>& Abertas() {
    static std::map<int, bool> m;
    return m;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string T(const QString& s) { return s.toStdString(); }
QString Apara(const QString& s) {
    int i = 0, f = s.size();
    while (i < f && s[i] == ' ') ++i;
    while (f > i && s[f - 1] == ' ') --f;
    return s.mid(i, f - i);
}

int Pergunta(Sessao& s, int numero) { return s.Mensagens ? s.Mensagens->MostraMensagem(numero) : RespostaOk; }

// The line a field is typed in (an editable combo box's own line).
QLineEdit* LinhaDe(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

// The caret and the selection of `c` on the line (a selection made backwards keeps the caret at
// its start).
void PoeCursor(QLineEdit* e, const CampoNaTela& c) {
    if (c.Selecionados > 0) {
        if (c.Cursor == c.InicioSelecao) e->setSelection(c.InicioSelecao + c.Selecionados, -c.Selecionados);
        else e->setSelection(c.InicioSelecao, c.Selecionados);
    } else {
        e->deselect();
        e->setCursorPosition(c.Cursor);
    }
}

}  // namespace

// A field marker: an 8 x 8 square beside a card field, in three looks (not live, live, kept).
class MarcaFicha : public QWidget {
public:
    MarcaFicha(int n, QWidget* pai) : QWidget(pai), n_(n) { setFixedSize(8, 8); }
    int n_;
    bool ativo = true, fixo = false;
    std::function<void(int)> clique;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!isVisible()) return;
        if (!ativo) {
            p.fillRect(rect(), palette().button());
            p.setPen(palette().mid().color());
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            return;
        }
        p.fillRect(rect(), fixo ? QColor(0, 0, 160) : QColor(255, 255, 255));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && clique) clique(n_);
    }
};

LanFichaJanela* FichaDoLote(int lote) {
    auto it = Fichas().find(lote);
    return it == Fichas().end() ? nullptr : it->second.data();
}

LanFichaJanela::LanFichaJanela(Sessao& sessao, int lote, LoteFicha* janela, bool insercao, QWidget* pai)
    : QDialog(pai), s_(sessao), lote_(lote), janela_(janela), insercao_(insercao),
      f_(std::make_unique<Ficha>(sessao, lote, insercao)) {
    setAttribute(Qt::WA_DeleteOnClose, !insercao);
    if (!insercao) setWindowFlag(Qt::Tool, true);
    Monta();
    setWindowTitle(Q(f_->Titulo));
    Fichas()[lote] = this;
    if (!insercao) Abertas()[lote] = true;
}

LanFichaJanela::~LanFichaJanela() {
    auto it = Fichas().find(lote_);
    if (it != Fichas().end() && (it->second == this || it->second.isNull())) Fichas().erase(it);
    if (!insercao_) Abertas().erase(lote_);
}

void LanFichaJanela::Monta() {
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* lblPadrao = new QLabel("&Buscar:");
    cmbPadrao_ = new QComboBox;
    cmbPadrao_->setEditable(true);
    cmbPadrao_->setEditText("000");
    cmbPadrao_->setToolTip("Busca o lançamento padrão solicitado.");
    lblPadrao->setBuddy(cmbPadrao_);
    topo->addWidget(lblPadrao);
    topo->addWidget(cmbPadrao_);
    topo->addStretch();
    raiz->addLayout(topo);

    auto novaMarca = [this](int n, QWidget* pai) {
        auto* m = new MarcaFicha(n, pai);
        m->clique = [this](int k) {
            // The mark takes no focus: the field being typed in keeps it, and what it holds is
            // taken before the marks are drawn again with the rest of the card.
            const CampoFicha campo = CampoDaMarca(k);
            const bool mesmo = Campo(campo) == atual_;
            SaiCampoAtual();
            const bool mudou = f_->ClicaMarca(k);
            if (mesmo) {
                if (mudou) MostraNoCampo();
                return;
            }
            Foco(campo);
            if (mudou) Mostra();
        };
        marcas_[static_cast<size_t>(n)] = m;
        return m;
    };

    picDC_[0] = new QGroupBox;
    auto* g0 = new QGridLayout(picDC_[0]);
    txtDia_ = new QLineEdit;
    txtDia_->setMaxLength(2);
    txtDoc_ = new QLineEdit;
    txtDoc_->setMaxLength(7);
    txtValor_ = new QLineEdit;
    txtValor_->setMaxLength(18);
    txtValor_->setAlignment(Qt::AlignRight);
    QLineEdit* campos0[3] = {txtDia_, txtDoc_, txtValor_};
    const char* rotulos0[3] = {"&Dia:", "&Documento:", "&Valor:"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(rotulos0[i]);
        l->setBuddy(campos0[i]);
        g0->addWidget(l, 0, 3 * i);
        g0->addWidget(campos0[i], 0, 3 * i + 1);
        g0->addWidget(novaMarca(i + 1, picDC_[0]), 0, 3 * i + 2);
    }
    raiz->addWidget(picDC_[0]);

    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        chkDC_[i] = new QCheckBox(lado == 1 ? "&1. Debitar:" : "&2. Creditar:");
        chkDC_[i]->setChecked(true);
        raiz->addWidget(chkDC_[i]);
        lblDC_[i] = new QLabel(lado == 1 ? "Lançamento múltiplo a crédito" : "Lançamento múltiplo a débito");
        lblDC_[i]->setAlignment(Qt::AlignCenter);
        lblDC_[i]->hide();
        raiz->addWidget(lblDC_[i]);
        picDC_[i] = new QWidget;
        auto* g = new QGridLayout(picDC_[i]);
        txtReduzido_[i] = new QLineEdit;
        txtReduzido_[i]->setMaxLength(18);
        txtConta_[i] = new QLineEdit;
        txtConta_[i]->setMaxLength(18);
        cmdConta_[i] = new QPushButton("...");
        cmdConta_[i]->setToolTip("Selecionar a conta   [F3]");
        cmdConta_[i]->setFocusPolicy(Qt::NoFocus);
        auto* lr = new QLabel("Redu&zido");
        lr->setBuddy(txtReduzido_[i]);
        auto* lc = new QLabel("Co&nta");
        lc->setBuddy(txtConta_[i]);
        g->addWidget(lr, 0, 0);
        g->addWidget(txtReduzido_[i], 0, 1);
        g->addWidget(lc, 0, 2);
        g->addWidget(txtConta_[i], 0, 3);
        g->addWidget(cmdConta_[i], 0, 4);
        g->addWidget(novaMarca(4 * lado, picDC_[i]), 0, 5);
        lblDescricao_[i] = new QLabel;
        lblDescricao_[i]->setFrameShape(QFrame::Panel);
        g->addWidget(lblDescricao_[i], 1, 0, 1, 5);
        lblCentro_[i] = new QLabel("Cen&tro de Custo");
        txtCentro_[i] = new QComboBox;
        txtCentro_[i]->setEditable(true);
        txtCentro_[i]->setEditText("Nenhum");
        lblCentro_[i]->setBuddy(txtCentro_[i]);
        cmdCentro_[i] = new QPushButton("...");
        cmdCentro_[i]->setToolTip("Selecionar o centro de custo   [F3]");
        cmdCentro_[i]->setFocusPolicy(Qt::NoFocus);
        g->addWidget(lblCentro_[i], 2, 0);
        g->addWidget(txtCentro_[i], 2, 1, 1, 3);
        g->addWidget(cmdCentro_[i], 2, 4);
        g->addWidget(novaMarca(4 * lado + 1, picDC_[i]), 2, 5);
        for (int k = 0; k < 2; ++k) {
            const int linha = 2 * lado - 1 + k;
            txtHistorico_[static_cast<size_t>(linha)] = new QLineEdit;
            txtHistorico_[static_cast<size_t>(linha)]->setMaxLength(50);
            g->addWidget(txtHistorico_[static_cast<size_t>(linha)], 3 + k, 0, 1, 4);
            auto* b = new QPushButton("...");
            b->setToolTip("Selecionar o histórico padrão   [F3]");
            b->setFocusPolicy(Qt::NoFocus);
            cmdHistorico_[static_cast<size_t>(linha)] = b;
            g->addWidget(b, 3 + k, 4);
            connect(b, &QPushButton::clicked, this, [this, linha] { EscolheHistorico(linha); });
            g->addWidget(novaMarca(4 * lado + 2 + k, picDC_[i]), 3 + k, 5);
        }
        raiz->addWidget(picDC_[i]);
        connect(chkDC_[i], &QCheckBox::toggled, this, [this, lado](bool marcado) { LadoMudou(lado, marcado); });
        connect(cmdConta_[i], &QPushButton::clicked, this, [this, lado] { EscolheConta(lado); });
        connect(cmdCentro_[i], &QPushButton::clicked, this, [this, lado] { DistribuiCentros(lado); });
        txtCentro_[i]->installEventFilter(this);
        txtCentro_[i]->lineEdit()->installEventFilter(this);
    }

    auto* botoes = new QHBoxLayout;
    ssProximo_ = new QPushButton(insercao_ ? "&Inserir + 1" : "Ok+Pró&ximo");
    ssOk_ = new QPushButton("Ok");
    ssCancel_ = new QPushButton("Cancelar");
    ssPadrao_ = new QPushButton("&Padrão");
    ssOpcoes_ = new QPushButton("&Opcionais");
    for (QPushButton* b : {ssProximo_, ssOk_, ssCancel_, ssPadrao_, ssOpcoes_}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    // A fast typist types the next entry at once: the keys after the press (its access key presses
    // the button a moment before it acts) wait for the next entry, shown with the focus in its
    // first field, and are dropped when the save did not go.
    AcaoQueSegue(ssProximo_, [this] {
        BotaoProximo();
        return proximoPronto_;
    });
    connect(ssOk_, &QPushButton::clicked, this, [this] { BotaoOk(); });
    connect(ssCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(ssPadrao_, &QPushButton::clicked, this, [this] { BotaoPadrao(); });
    connect(ssOpcoes_, &QPushButton::clicked, this, [this] { BotaoOpcoes(); });

    for (QWidget* w : std::initializer_list<QWidget*>{cmbPadrao_, txtDia_, txtDoc_, txtValor_, txtReduzido_[1],
                                                      txtConta_[1], txtHistorico_[1], txtHistorico_[2],
                                                      txtReduzido_[2], txtConta_[2], txtHistorico_[3],
                                                      txtHistorico_[4]})
        w->installEventFilter(this);
    cmbPadrao_->lineEdit()->installEventFilter(this);
}

QWidget* LanFichaJanela::Campo(CampoFicha c) const {
    switch (c) {
        case CampoFicha::Dia: return txtDia_;
        case CampoFicha::Documento: return txtDoc_;
        case CampoFicha::Valor: return txtValor_;
        case CampoFicha::Reduzido1: return txtReduzido_[1];
        case CampoFicha::Conta1: return txtConta_[1];
        case CampoFicha::Reduzido2: return txtReduzido_[2];
        case CampoFicha::Conta2: return txtConta_[2];
        case CampoFicha::Historico1: return txtHistorico_[1];
        case CampoFicha::Historico2: return txtHistorico_[2];
        case CampoFicha::Historico3: return txtHistorico_[3];
        case CampoFicha::Historico4: return txtHistorico_[4];
        case CampoFicha::Centro1: return txtCentro_[1];
        case CampoFicha::Centro2: return txtCentro_[2];
        case CampoFicha::Padrao: return cmbPadrao_;
        default: return nullptr;
    }
}

CampoFicha LanFichaJanela::CampoDe(const QWidget* w) const {
    for (int c = static_cast<int>(CampoFicha::Dia); c <= static_cast<int>(CampoFicha::Padrao); ++c)
        if (w && Campo(static_cast<CampoFicha>(c)) == w) return static_cast<CampoFicha>(c);
    return CampoFicha::Nenhum;
}

void LanFichaJanela::Foco(CampoFicha c) {
    if (QWidget* w = Campo(c)) {
        w->setFocus();
        Entra(w);
        GuardaDevolvido(w);
    }
}

void LanFichaJanela::GuardaDevolvido(QWidget* w) {
    devolvido_ = LinhaDe(w) ? w : nullptr;
    if (devolvido_) devolvidoComo_ = NaTela(w);
}

void LanFichaJanela::Entra(QWidget* w) {
    atual_ = w;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        lembrado_ = e->text();
        e->setSelection(0, SelecionadosAoEntrar(CampoDe(w)));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        lembrado_ = c->currentText();
    }
}

bool LanFichaJanela::Sai(QWidget* w) {
    if (!w || carregando_) return true;
    auto* e = qobject_cast<QLineEdit*>(w);
    if (w == cmbPadrao_) {
        const std::string d = SoDigitos(T(cmbPadrao_->currentText()));
        cmbPadrao_->setEditText(QString::fromStdString(ComZeros(d.empty() || d.size() > 6 ? 0L : std::stol(d), 3)));
        return true;
    }
    if (!e) return true;
    const QString texto = e->text();
    const std::string lembrado = T(Apara(lembrado_));
    if (w == txtDia_) {
        e->setText(Q(f_->SaiDia(T(texto), T(lembrado_))));
    } else if (w == txtDoc_) {
        e->setText(Q(f_->SaiDocumento(T(texto), lembrado)));
    } else if (w == txtValor_) {
        e->setText(Q(f_->SaiValor(T(texto), lembrado)));
        return !f_->Dados.ValorInvalido;
    } else {
        for (int lado = 1; lado <= 2; ++lado) {
            const auto i = static_cast<size_t>(lado);
            if (w == txtConta_[i] || w == txtReduzido_[i]) {
                if (Apara(texto) == Apara(lembrado_)) return true;
                const bool reduzido = w == txtReduzido_[i];
                if (f_->ValidaContaFicha(lado, reduzido ? 2 : 1, reduzido ? T(texto) : T(Apara(texto)))) {
                    f_->Alterado = true;
                    f_->VerificaCentro(lado, picDC_[i]->isEnabled());
                    Mostra();
                    return true;
                }
                e->setText(lembrado_);
                return false;
            }
        }
        for (int linha = 1; linha <= 4; ++linha) {
            if (w != txtHistorico_[static_cast<size_t>(linha)]) continue;
            f_->SaiHistorico(linha, T(texto), lembrado, [this, linha](const std::string& modelo) {
                QLineEdit* l = txtHistorico_[static_cast<size_t>(linha)];
                const QPoint p = l->mapToGlobal(QPoint(0, 0));
                s_.CelulaMascara = {p.y() * 15L, p.x() * 15L, l->height() * 15L, l->width() * 15L};
                s_.RetornoSelecao = modelo;
                return MostraMascaraBruvi(s_, this);
            });
            for (int k = 1; k <= 4; ++k) txtHistorico_[static_cast<size_t>(k)]->setText(Q(f_->Dados.Historico[static_cast<size_t>(k)]));
            return true;
        }
    }
    return true;
}

CampoFicha LanFichaJanela::CampoDaMarca(int n) const {
    switch (n) {
        case 1: return CampoFicha::Dia;
        case 2: return CampoFicha::Documento;
        case 3: return CampoFicha::Valor;
        case 4:
        case 8: return Reduzido(n / 4)->isVisible() ? CampoReduzido(n / 4) : CampoConta(n / 4);
        case 5: return CampoFicha::Centro1;
        case 9: return CampoFicha::Centro2;
        default: return CampoHistorico(n <= 7 ? n - 5 : n - 7);
    }
}

bool LanFichaJanela::SaiCampoAtual() {
    if (!atual_) return true;
    QWidget* w = atual_;
    auto* e = qobject_cast<QLineEdit*>(w);
    const CampoNaTela antes = NaTela(w);
    saindo_ = w;
    antesDaSaida_ = antes;
    const bool aceito = Sai(w);
    Entra(w);
    // The field is answered without being left (the program's question or box comes next, and the
    // focus comes back to it): the person goes on typing where the cursor was, nothing selected.
    // The selection on entering a field is for the person's own Tab and click.
    if (e) PoeCursor(e, CampoDeVolta(CampoDe(w), VoltaDaCaixa::Deixado, antes, T(e->text())));
    return aceito;
}

CampoNaTela LanFichaJanela::NaTela(QWidget* w) const {
    CampoNaTela c;
    c.Lembrado = T(lembrado_);
    if (QLineEdit* e = LinhaDe(w)) {
        c.Texto = T(e->text());
        c.Cursor = e->cursorPosition();
        if (e->hasSelectedText()) {
            c.InicioSelecao = e->selectionStart();
            c.Selecionados = e->selectionLength();
        }
    }
    return c;
}

void LanFichaJanela::DevolveCampo(QWidget* w, VoltaDaCaixa volta, const CampoNaTela& antes) {
    QLineEdit* e = LinhaDe(w);
    if (!e || !w->isVisible() || !w->isEnabled()) return;
    const CampoNaTela c = CampoDeVolta(CampoDe(w), volta, antes, T(e->text()));
    // the field being typed in again: the focus that comes to it enters nothing
    atual_ = w;
    if (focusWidget() != w && focusWidget() != e) w->setFocus(Qt::OtherFocusReason);
    if (e->text() != Q(c.Texto)) e->setText(Q(c.Texto));
    PoeCursor(e, c);
    lembrado_ = Q(c.Lembrado);
    GuardaDevolvido(w);
}

bool LanFichaJanela::eventFilter(QObject* o, QEvent* e) {
    QWidget* w = qobject_cast<QWidget*>(o);
    if (w && (w == cmbPadrao_->lineEdit())) w = cmbPadrao_;
    for (int lado = 1; lado <= 2; ++lado)
        if (w && w == txtCentro_[static_cast<size_t>(lado)]->lineEdit()) w = txtCentro_[static_cast<size_t>(lado)];
    if (w && devolvido_) {
        // the person's own key, click or move: what they do from now on is theirs
        const bool pessoa = e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress ||
                            (e->type() == QEvent::FocusIn && PelaPessoa(static_cast<QFocusEvent*>(e)->reason()));
        if (pessoa) {
            devolvido_ = nullptr;
        } else if (e->type() == QEvent::FocusIn && w == devolvido_) {
            // the card active again: the field as it was given back, if only the wait changed it
            QLineEdit* l = LinhaDe(w);
            if (l && T(l->text()) == devolvidoComo_.Texto) PoeCursor(l, devolvidoComo_);
        }
    }
    if (e->type() == QEvent::FocusIn && w && recusado_) {
        // While a field is being answered, and until a refused one has the focus back, no other
        // field is entered; the refused one keeps the text it had when it was entered as the one
        // to compare with.
        if (w == recusado_) {
            recusado_ = nullptr;
            atual_ = w;
            if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
        } else {
            pendente_ = w;
        }
    } else if (e->type() == QEvent::FocusIn && w && w != atual_) {
        if (atual_) Sai(atual_);
        Entra(w);
    } else if (e->type() == QEvent::FocusOut && w && w == atual_ && !recusado_) {
        // The person leaves the field (Tab, Enter, a click elsewhere): its value is answered now,
        // and a refused one takes the focus back. A box or a picker over the card takes the focus
        // for a moment without the field being left.
        if (PelaPessoa(static_cast<QFocusEvent*>(e)->reason())) {
            atual_ = nullptr;
            deixado_ = w;
            recusado_ = w;  // a box the answer shows hands the focus around meanwhile
            pendente_ = nullptr;
            const QString anterior = lembrado_;
            saindo_ = w;
            antesDaSaida_ = NaTela(w);
            if (!Sai(w) && isVisible()) {
                atual_ = w;
                lembrado_ = anterior;
                QTimer::singleShot(0, w, [this, w] {
                    if (recusado_ == w) w->setFocus(Qt::OtherFocusReason);
                });
            } else {
                recusado_ = nullptr;
                // the field the focus went to while the value was answered is entered now
                if (QWidget* p = pendente_) {
                    pendente_ = nullptr;
                    Entra(p);
                }
            }
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool semMod = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && semMod) {
            for (int lado = 1; lado <= 2; ++lado)
                if (w == txtCentro_[static_cast<size_t>(lado)]) {
                    EnterCentro(lado);
                    return true;
                }
            if (w == cmbPadrao_) {
                EnterPadrao();
                return true;
            }
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F && k->modifiers() == Qt::AltModifier && insercao_) {
            // the field's mark (a line edit would type the letter)
            ClicaMarcaDoCampo();
            return true;
        }
        if (k->key() == Qt::Key_Plus && k->modifiers() == (Qt::ControlModifier | Qt::KeypadModifier)) {
            // Ctrl + keypad plus cycles the letter case of the document or a history line.
            auto* e = qobject_cast<QLineEdit*>(w);
            CampoFicha campo = w == txtDoc_ ? CampoFicha::Documento : CampoFicha::Nenhum;
            for (int n = 1; n <= 4; ++n)
                if (e && e == txtHistorico_[static_cast<size_t>(n)]) campo = CampoHistorico(n);
            if (const auto t = e ? f_->AlternaCaixa(campo, T(e->text())) : std::nullopt) {
                e->setText(Q(*t));
                lembrado_ = e->text();
            }
            return true;
        }
        if (k->key() == Qt::Key_F3 && semMod) {
            for (int n = 1; n <= 4; ++n)
                if (w == txtHistorico_[static_cast<size_t>(n)]) EscolheHistorico(n);
            for (int lado = 1; lado <= 2; ++lado) {
                const auto i = static_cast<size_t>(lado);
                if (w == txtConta_[i] || w == txtReduzido_[i]) EscolheConta(lado);
                if (w == txtCentro_[i]) DistribuiCentros(lado);
            }
            return true;
        }
        for (int lado = 1; lado <= 2; ++lado) {
            QComboBox* c = txtCentro_[static_cast<size_t>(lado)];
            if (w == c) {
                QPalette p = c->lineEdit()->palette();
                p.setColor(QPalette::Text, c->count() == 0 ? Qt::red : Qt::black);
                c->lineEdit()->setPalette(p);
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void LanFichaJanela::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_K) {
        BotaoOk();
        return;
    }
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_C) {
        reject();
        return;
    }
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_F && insercao_) {
        ClicaMarcaDoCampo();
        return;
    }
    QDialog::keyPressEvent(e);
}

void LanFichaJanela::ClicaMarcaDoCampo() {
    for (int n = 1; n <= 11; ++n) {
        MarcaFicha* m = marcas_[static_cast<size_t>(n)];
        if (m && atual_ && Campo(CampoDaMarca(n)) == atual_) {
            m->clique(n);
            return;
        }
    }
}

void LanFichaJanela::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (primeira_) PrimeiraAtivacao();
}

void LanFichaJanela::PrimeiraAtivacao() {
    if (!primeira_) return;
    primeira_ = false;
    try {
        f_->PrimeiraAtivacao();
    } catch (const db::LeituraRecusada& e) {
        // The batch's cover kept out by another station's save: told, and the card closes rather
        // than open on a batch whose kind it does not know.
        recusada_ = true;
        if (s_.Erros) s_.Erros->RegistraErro(e.numero, e.what());
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    for (int lado = 1; lado <= 2; ++lado) chkDC_[static_cast<size_t>(lado)]->setVisible(f_->Dados.Partida != "S");
    if (insercao_) {
        f_->LinhasLote = janela_ ? janela_->Linhas() : 0;
        f_->NovoLancamentoFicha();
        f_->Alterado = f_->Dados.Valor > 0;
        Mostra();
        const int primeiro = PrimeiroCampoFicha(f_->Configuracao());
        Foco(primeiro ? static_cast<CampoFicha>(primeiro) : CampoFicha::Dia);
    } else {
        AtualizaFicha();
        Foco(CampoFicha::Dia);
    }
}

bool LanFichaJanela::AtualizaFicha() {
    if (insercao_ || recusada_) return false;
    // Changes typed on the card are not dropped by a move of the batch cursor without asking: the
    // field still being typed in counts (the click on the batch window took the activation from
    // the card, which does not leave the field).
    SaiCampoAtual();
    if (f_->SalvarAntesDeTrocar() && !Salva()) return false;
    linhaFicha_ = janela_ ? janela_->LinhaAtual() : 0;
    f_->CarregaLoteFicha(janela_ ? janela_->RegistroAtual() : 0);
    f_->MostraLancamentoFicha();
    f_->Alterado = false;
    Mostra();
    HabilitaCamposFicha();
    return true;
}

void LanFichaJanela::Pedida(bool noDia) {
    // a card whose batch could not be read closes at once
    if (recusada_ || fechada_) return;
    MostraEAtiva(this);
    if (noDia) Foco(CampoFicha::Dia);
    // A box shown on the way (the question whether to save what the card held) was the main
    // window's: its return of the focus activates the main window once it is gone, so the card
    // takes the activation again after that step, unless a box is up over it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || fechada_ || isActiveWindow()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != this) return;
        MostraEAtiva(this);
    });
}

void LanFichaJanela::HabilitaCamposFicha() {
    const bool editavel = f_->Editavel(janela_ && janela_->ModoEdicao());
    for (QWidget* w : std::initializer_list<QWidget*>{cmbPadrao_, picDC_[0], chkDC_[1], chkDC_[2], picDC_[1], picDC_[2],
                                                      ssPadrao_, ssOpcoes_})
        w->setEnabled(editavel);
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        // The centre controls follow the side's account, within the side's panel.
        const bool c = f_->VerificaCentro(lado, editavel);
        txtCentro_[i]->setEnabled(c);
        lblCentro_[i]->setEnabled(c);
        cmdCentro_[i]->setEnabled(c);
    }
}

void LanFichaJanela::AplicaOpcoes() {
    const OpcoesFicha& o = f_->Opcoes();
    cmbPadrao_->setEnabled(!o.DesativaPadrao && (insercao_ || cmbPadrao_->isEnabled()));
    txtDoc_->setVisible(!o.DesativaDocumento);
    if (f_->Dados.Partida == "M") {
        for (int lado = 1; lado <= 2; ++lado) chkDC_[static_cast<size_t>(lado)]->setVisible(!o.DesativaFlagDC);
    }
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        txtReduzido_[i]->setVisible(!o.DesativaReduzido);
        txtConta_[i]->setVisible(!o.DesativaConta);
        txtCentro_[i]->setVisible(!o.DesativaCentros);
        cmdCentro_[i]->setVisible(!o.DesativaCentros);
        lblCentro_[i]->setVisible(!o.DesativaCentros);
        txtHistorico_[2 * i]->setVisible(!o.DesativaHistorico2);
    }
}

void LanFichaJanela::MostraCentro(int lado) {
    const auto i = static_cast<size_t>(lado);
    const CaixaCentro& c = f_->Caixa(lado);
    QComboBox* box = txtCentro_[i];
    box->blockSignals(true);
    box->clear();
    for (const auto& item : c.Itens) box->addItem(Q(item));
    box->setEditText(Q(c.Texto));
    box->blockSignals(false);
    QPalette p = box->lineEdit()->palette();
    p.setColor(QPalette::Text, c.Cor == 0 ? Qt::black : Qt::red);
    box->lineEdit()->setPalette(p);
}

void LanFichaJanela::Mostra() {
    carregando_ = true;
    const DadosFicha& d = f_->Dados;
    setWindowTitle(Q(f_->Titulo));
    txtDia_->setText(Q(FormataDiaFicha(d.Dia)));
    txtDoc_->setText(Q(d.Documento));
    txtValor_->setText(Q(FormataValorFicha(d.Valor)));
    for (int lado = 1; lado <= 2; ++lado) {
        const auto i = static_cast<size_t>(lado);
        lblDescricao_[i]->setText(Q(f_->Rotulo[i]));
        txtReduzido_[i]->setText(Q(d.Reduzido[i]));
        txtConta_[i]->setText(Q(d.Conta[i]));
        MostraCentro(lado);
        chkDC_[i]->blockSignals(true);
        chkDC_[i]->setChecked(f_->LadoMarcado[i]);
        chkDC_[i]->blockSignals(false);
        picDC_[i]->setVisible(f_->LadoMarcado[i]);
        lblDC_[i]->setVisible(!f_->LadoMarcado[i]);
    }
    for (int k = 1; k <= 4; ++k) txtHistorico_[static_cast<size_t>(k)]->setText(Q(d.Historico[static_cast<size_t>(k)]));
    if (insercao_) AplicaOpcoes();
    ConfiguracaoUsuario& cfg = f_->Configuracao();
    for (int n = 1; n <= 11; ++n) {
        MarcaFicha* m = marcas_[static_cast<size_t>(n)];
        m->setVisible(insercao_ && f_->Marcas[static_cast<size_t>(n)].Visivel);
        m->ativo = f_->Marcas[static_cast<size_t>(n)].Ativo;
        m->fixo = cfg.Fixo(n);
        m->update();
    }
    if (insercao_) {
        for (int lado = 1; lado <= 2; ++lado) {
            const auto i = static_cast<size_t>(lado);
            const bool c = f_->VerificaCentro(lado);
            txtCentro_[i]->setEnabled(c);
            lblCentro_[i]->setEnabled(c);
            cmdCentro_[i]->setEnabled(c);
            marcas_[4 * i + 1]->ativo = f_->Marcas[4 * i + 1].Ativo;
        }
    }
    if (atual_) Entra(atual_);
    carregando_ = false;
}

// A side's tick redraws the card: the field being typed in is taken first, as leaving it would.
// Its access key (Alt+1, Alt+2) ticks it without the person leaving the field by Tab or a click
// (the focus goes to the tick as the program moves it, which the field's own leave handling does
// not count), so without that the redraw would put back what the engine held before the typing.
void LanFichaJanela::LadoMudou(int lado, bool marcado) {
    if (carregando_) return;
    SaiCampoAtual();
    f_->MarcaLado(lado, marcado);
    MostraNoCampo();
}

void LanFichaJanela::MostraNoCampo() {
    auto* e = qobject_cast<QLineEdit*>(atual_);
    const QString antes = e ? e->text() : QString();
    const int cursor = e ? e->cursorPosition() : 0;
    Mostra();
    if (e && e == atual_) {
        e->deselect();
        e->setCursorPosition(e->text() == antes ? cursor : static_cast<int>(e->text().size()));
    }
}

void LanFichaJanela::EnterCentro(int lado) {
    QComboBox* box = txtCentro_[static_cast<size_t>(lado)];
    const AcaoCentro a = f_->EnterCentro(lado, T(box->currentText()));
    if (a == AcaoCentro::Avanca) {
        focusNextChild();
        return;
    }
    if (a == AcaoCentro::Proximo) {
        MostraCentro(lado);
        box->lineEdit()->selectAll();
    }
}

void LanFichaJanela::EnterPadrao() {
    bool semCodigo = false;
    if (f_->EnterPadrao(T(cmbPadrao_->currentText()), semCodigo)) {
        HabilitaCamposFicha();
        Mostra();
        cmbPadrao_->blockSignals(true);
        cmbPadrao_->clear();
        for (const auto& c : f_->PadroesRecentes) cmbPadrao_->addItem(Q(c));
        cmbPadrao_->setEditText(Q(f_->PadroesRecentes.empty() ? "000" : f_->PadroesRecentes.front()));
        cmbPadrao_->blockSignals(false);
        focusNextChild();
    } else if (semCodigo) {
        focusNextChild();
    } else {
        cmbPadrao_->setEditText("000");
    }
}

void LanFichaJanela::EscolheConta(int lado) {
    // The account picked redraws the card: another field being typed in ("..." takes no focus) is
    // taken first, and the picker then sends the person to the side's account; the side's own
    // account box is what the picker answers.
    const auto i = static_cast<size_t>(lado);
    QWidget* campo = atual_;
    const bool doLado = campo && (campo == txtConta_[i] || campo == txtReduzido_[i]);
    const CampoNaTela antes = NaTela(campo);
    if (!doLado) SaiCampoAtual();
    s_.IndiceSelecao = 0;
    if (ledra::EscolheConta(s_, true, false, false, false, false, true)) {
        if (f_->ContaEscolhida(lado, s_.IndiceSelecao)) f_->VerificaCentro(lado, picDC_[i]->isEnabled());
        // the side shows the account picked, also the one it held already over a code typed
        Mostra();
    } else if (doLado) {
        // nothing picked: the account being typed stays as typed, for its leave to check
        return DevolveCampo(campo, VoltaDaCaixa::ComoEstava, antes);
    }
    Foco(txtReduzido_[i]->isVisible() ? CampoReduzido(lado) : CampoConta(lado));
}

void LanFichaJanela::EscolheHistorico(int linha) {
    QLineEdit* l = txtHistorico_[static_cast<size_t>(linha)];
    // The picker only borrows the keys: the field being typed in (this line, or another one when
    // the line's "...", which takes no focus, was clicked) is neither left nor entered again.
    QWidget* campo = atual_;
    const CampoNaTela antes = NaTela(campo);
    s_.ModoFormulario = 42;
    s_.RetornoSelecao.clear();
    s_.IndiceSelecao = 0;
    MostraCadastroSis(s_, this);
    s_.ModoFormulario = 37;
    const std::string r = s_.RetornoSelecao;
    s_.RetornoSelecao.clear();
    if (r.size() < 4) {
        if (campo) DevolveCampo(campo, VoltaDaCaixa::ComoEstava, antes);
        return;
    }
    // A history picked goes into the line, entered as the person moves there: the field being
    // typed in is left first (the card may not have the activation back yet, and the focus then
    // moves without the field being told).
    if (atual_ != l) {
        if (QWidget* deixado = atual_) {
            atual_ = nullptr;
            Sai(deixado);
        }
        Foco(CampoHistorico(linha));
    }
    // "H", the code in three digits, the text: a text with blanks goes in by its code, so that
    // the leave handling fills it through the pop-up.
    const std::string texto = r.substr(4);
    const bool branco = texto.find('@') != std::string::npos || texto.find('#') != std::string::npos;
    l->setText(Q(branco ? r.substr(1, 3) : texto));
    Sai(l);
    Entra(l);
    f_->Alterado = true;
}

void LanFichaJanela::DistribuiCentros(int lado) {
    // The split reads the entry: the field being typed in is answered first (its leave runs, the
    // side's centre box, which has none, is kept as typed), and given back so after the box.
    QWidget* campo = atual_;
    const CampoNaTela antes = NaTela(campo);
    const bool noCentro = campo == txtCentro_[static_cast<size_t>(lado)];
    const bool aceito = SaiCampoAtual();
    const auto volta = [&](bool distribuido) {
        if (!campo) return;
        DevolveCampo(campo,
                     distribuido && noCentro ? VoltaDaCaixa::Entrado
                     : noCentro              ? VoltaDaCaixa::ComoEstava
                     : aceito                ? VoltaDaCaixa::Deixado
                                             : VoltaDaCaixa::Recusado,
                     antes);
    };
    if (!(f_->Dados.Valor != 0)) {
        Pergunta(s_, 1346);
        volta(false);
        return;
    }
    LanCentro& dlg = LanCentro::Instancia(s_, lote_, lado, this);
    const bool distribuido = dlg.Mostra(f_->Entrada(), insercao_);
    if (distribuido) {
        f_->Caixa(lado).DistribuicaoConfirmada = true;
        f_->Alterado = true;
    }
    MostraCentro(lado);
    volta(distribuido);
}

bool LanFichaJanela::Salva() {
    const unsigned desistidas = GravacoesDesistidas();
    CampoFicha foco = CampoFicha::Nenhum;
    const ResultadoConfirmacao r = f_->ConfirmaFicha(foco);
    if (r == ResultadoConfirmacao::Gravado) {
        if (janela_) {
            long linha;
            if (insercao_) {
                // The batch window moves to its last line and takes the keys once the card has
                // closed (AbreFichaInsercao): activated now, under the modal card, it would take
                // the keys typed on for the next entry.
                linha = janela_->SemLancamentos() ? 1 : janela_->Linhas() + 1;
                janela_->FormaLinhaLan(linha, f_->Dados.Registro);
                inseriu_ = true;
            } else {
                // The row of the entry shown: the cursor may have moved since it was loaded.
                linha = linhaFicha_ > 0 ? linhaFicha_ : janela_->LinhaAtual();
                janela_->FormaLinhaLan(linha, f_->Dados.Registro);
            }
        }
        Mostra();
        return true;
    }
    Mostra();
    if (r == ResultadoConfirmacao::Recarregado) {
        // The entry was posted or marked meanwhile: the batch's row shows it as stored, as the card
        // does now.
        if (janela_ && !insercao_) janela_->FormaLinhaLan(linhaFicha_ > 0 ? linhaFicha_ : janela_->LinhaAtual(),
                                                          f_->Dados.Registro);
        HabilitaCamposFicha();
    }
    if (foco != CampoFicha::Nenhum) Foco(foco);
    // The save given up in its waiting window: the field that has the keys keeps what was typed,
    // the caret at its end, not selected as the card drawn again selects it.
    else if (auto* e = qobject_cast<QLineEdit*>(atual_); e && GravacoesDesistidas() != desistidas) e->end(false);
    return false;
}

void LanFichaJanela::BotaoOk() {
    SaiCampoAtual();
    if (f_->Alterado && !Salva()) return;
    if (insercao_) f_->GravaCamposFixos();
    accept();
}

void LanFichaJanela::BotaoProximo() {
    proximoPronto_ = false;
    SaiCampoAtual();
    if (f_->Alterado && !Salva()) return;
    if (insercao_) {
        f_->LinhasLote += 1;
        if (f_->LinhasLote < LimiteLinhasLote) {
            f_->GravaCamposFixos();
            if (janela_) janela_->MoveLinha(janela_->Linhas());
            f_->NovoLancamentoFicha();
            f_->Alterado = true;
            Mostra();
            const int primeiro = PrimeiroCampoFicha(f_->Configuracao());
            if (primeiro) Foco(static_cast<CampoFicha>(primeiro));
            proximoPronto_ = true;
        } else {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(92, TextoLimiteLinhasLote);
            accept();
        }
        return;
    }
    // The field the person was in: the one that has the keys (the button's key), or the one left
    // for the button (a click on it, Tab or Enter to it, then Space or Enter).
    const QPointer<QWidget> campo = atual_ ? atual_ : deixado_.data();
    if (janela_) {
        const long proxima = janela_->LinhaAtual() >= janela_->Linhas() ? 1 : janela_->LinhaAtual() + 1;
        // the batch window's cursor moved loads the card with that line's entry
        janela_->MoveLinha(proxima);
    }
    // The next entry is typed in that same field, entered as the reload enters it (its text
    // selected as the field's entry selects it), so that what is typed at once replaces it there,
    // whichever road led to the button; a field the next entry does not let change keeps nothing.
    const CampoFicha c = CampoDe(campo);
    if (c != CampoFicha::Nenhum && campo->isVisible() && campo->isEnabled()) Foco(c);
    proximoPronto_ = true;
}

void LanFichaJanela::BotaoPadrao() {
    QPointer<QWidget> antes = atual_ ? atual_ : deixado_.data();
    // a text the field's leave refused is retyped first: the field comes back, the box stays shut
    if (!SaiCampoAtual()) return VoltaAoCampo(antes, VoltaDaCaixa::Recusado);
    s_.IndiceSelecao = 0;
    s_.AbertoParaImpressao = false;
    s_.AbertoParaEdicao = false;
    const long codigo = MostraLanPadrao(s_, f_.get(), this);
    const bool aplicado = codigo > 0 && f_->AplicaLancamentoPadrao(codigo, true);
    if (aplicado) {
        f_->Alterado = true;
        Mostra();
    }
    VoltaAoCampo(antes, aplicado ? VoltaDaCaixa::Entrado : VoltaDaCaixa::Deixado);
}

void LanFichaJanela::BotaoOpcoes() {
    // the field the person was in before the button (a click on it leaves the field): the keys
    // typed after the box go there
    QPointer<QWidget> antes = atual_ ? atual_ : deixado_.data();
    // a text the field's leave refused is retyped first: the field comes back, the box stays shut
    if (!SaiCampoAtual()) return VoltaAoCampo(antes, VoltaDaCaixa::Recusado);
    OpcoesFicha opcoes = f_->Opcoes();
    LanOpcionais::Contexto ctx;
    ctx.Ficha = true;
    ctx.Inserindo = insercao_;
    ctx.AmbosLados = f_->Dados.Partida == "S";
    if (MostraLanOpcionais(s_, opcoes, ctx, this)) {
        f_->Configuracao().Opcoes = opcoes;
        f_->Configuracao().Grava(ConfiguracaoUsuario::Parte::Opcoes);
        if (insercao_) {
            f_->AplicaOpcoesFicha();
            Mostra();
        }
    }
    // the options put nothing in the field: it is given back as its leave left it
    VoltaAoCampo(antes, VoltaDaCaixa::Deixado);
}

void LanFichaJanela::VoltaAoCampo(QWidget* antes, VoltaDaCaixa volta) {
    // What the box did may have switched that field off: the card's first field then, entered.
    const CampoFicha c = CampoDe(antes);
    if (c != CampoFicha::Nenhum && antes->isVisible() && antes->isEnabled()) {
        // the field as it was just before its leave ran, whichever way it was left (the button's
        // key, or a click on the button)
        if (volta == VoltaDaCaixa::Entrado || antes != saindo_) return Foco(c);
        return DevolveCampo(antes, volta, antesDaSaida_);
    }
    const int primeiro = PrimeiroCampoFicha(f_->Configuracao());
    Foco(primeiro ? static_cast<CampoFicha>(primeiro) : CampoFicha::Dia);
}

bool LanFichaJanela::PerguntaAoFechar() {
    if (fechada_) return true;
    // What is being typed counts: the field's leave handling runs first.
    SaiCampoAtual();
    if (insercao_ ? !f_->DifereDoNovo() : !f_->Alterado) return true;
    // The card is asked about where the person sees it, also while its batch window is behind.
    if (!isVisible()) show();
    raise();
    const int resposta = f_->PerguntaAoFechar();
    if (resposta == RespostaCancelar) return Fica();
    if (resposta != RespostaSim) return true;
    if (!Salva()) return Fica();
    // "Sim" on the insertion card is its "Ok": the kept fields are kept for the next card
    if (insercao_) f_->GravaCamposFixos();
    return true;
}

bool LanFichaJanela::Fica() {
    // The card that stays is where the person goes on typing: the active window, the focus in the
    // field it had (the one the refused save named). The box was the main window's, so once it is
    // gone its own return of the focus activates the main window: the card takes the activation
    // after that step, unless a run that asked it is still up.
    QPointer<QWidget> campo = focusWidget() ? focusWidget() : atual_ ? atual_ : txtDia_;
    QTimer::singleShot(0, this, [this, campo] {
        if (!isVisible() || !campo || !campo->isVisible()) return;
        // a run's window (or its next box) that is up over the card keeps the focus: the person
        // answers it first
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != this) return;
        raise();
        activateWindow();
        campo->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

void LanFichaJanela::closeEvent(QCloseEvent* e) {
    if (!ConsenteFechamento()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void LanFichaJanela::done(int resultado) {
    // Every way out (Ok, Cancel, Esc, the close box) ends here. The split dialogs of the batch
    // go with the card.
    if (!fechada_) {
        fechada_ = true;
        LanCentro::Libera(s_, lote_);
        if (!insercao_) {
            Abertas().erase(lote_);
            if (janela_) {
                janela_->HabilitaNovo(janela_->ModoEdicao());
                janela_->FocoGrade();
            }
        }
    }
    QDialog::done(resultado);
    if (!insercao_) deleteLater();
}

// ---------------------------------------------------------------- the interface of LanFicha.h

void AbreFichaCompanheira(Sessao& sessao, int lote, LoteFicha* janela, QWidget* dono) {
    sessao.LoteAtual = lote;
    sessao.Confirmado = false;
    LanFichaJanela* f = FichaDoLote(lote);
    if (!f || !Abertas().count(lote)) {
        f = new LanFichaJanela(sessao, lote, janela, false, dono ? dono->window() : nullptr);
        f->show();
    }
    // Opened by the person, or asked for again while shown: the card takes the keys, in its day
    // (a save refused on the way keeps the field it named), where the batch window would otherwise
    // take what is typed for it.
    f->Pedida(f->AtualizaFicha());
    if (janela) janela->HabilitaNovo(false);
}

bool AbreFichaInsercao(Sessao& sessao, int lote, LoteFicha* janela, QWidget* dono) {
    sessao.LoteAtual = lote;
    if (!PerguntaFechaFicha(lote)) return false;
    if (FichaAberta(lote)) FechaFicha(lote);
    if (janela && janela->Linhas() >= LimiteLinhasLote) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(92, TextoLimiteLinhasLote);
        return false;
    }
    sessao.Confirmado = true;
    LanFichaJanela f(sessao, lote, janela, true, dono);
    f.exec();
    if (f.Inseriu() && janela) janela->LancamentosInseridos();
    return f.Inseriu();
}

void AtualizaFicha(int lote) {
    if (!FichaAberta(lote)) return;
    if (LanFichaJanela* f = FichaDoLote(lote)) f->AtualizaFicha();
}

void MostraOcultaFicha(int lote, bool mostra) {
    if (!FichaAberta(lote)) return;
    LanFichaJanela* f = FichaDoLote(lote);
    if (!f) return;
    if (mostra && !f->isVisible()) f->show();
    else if (!mostra && f->isVisible()) f->hide();
}

bool PerguntaFechaFicha(int lote) {
    if (!FichaAberta(lote)) return true;
    LanFichaJanela* f = FichaDoLote(lote);
    return !f || f->PerguntaAntes();
}

void EsqueceRespostaFicha(int lote) {
    if (LanFichaJanela* f = FichaDoLote(lote)) f->EsqueceResposta();
}

void FechaFicha(int lote) {
    if (!FichaAberta(lote)) return;
    if (LanFichaJanela* f = FichaDoLote(lote)) f->reject();
    Abertas().erase(lote);
}

bool FichaAberta(int lote) { return Abertas().count(lote) > 0 && FichaDoLote(lote) != nullptr; }

}  // namespace ledra::ui
