#include "registry/ui/frmNaturezas.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "chart/AparenciaConta.h"
#include "core/Direitos.h"
#include "shell/JanelaPrincipal.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"

namespace ledra::ui {

namespace {

constexpr int kColIndicador = 4, kColCodigo = 10, kColReduzido = 11;

JanelaSeletor::Localizador& LocalizadorInstalado() {
    static JanelaSeletor::Localizador l;
    return l;
}
std::function<void(QWidget*)>& NotasInstaladas() {
    static std::function<void(QWidget*)> f;
    return f;
}

// The legend of the codes of the mode: a yellow title band between red rules, the headings in
// bold blue and the codes in black.
class LegendaNatureza : public QWidget {
public:
    LegendaNatureza(std::vector<IndicadoresNatureza::LinhaLegenda> linhas, QWidget* pai)
        : QWidget(pai), linhas_(std::move(linhas)) {
        setFixedWidth(190);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.setPen(Qt::white);
        p.drawRect(1, 1, w - 3, h - 3);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(0, 0, w - 3, h - 3);
        p.fillRect(QRect(QPoint(5, 11), QPoint(w - 7, 33)), QColor(255, 255, 0));
        for (int y : {10, 34, h - 8}) p.fillRect(QRect(QPoint(6, y), QPoint(w - 7, y)), QColor(255, 0, 0));
        QFont negrito = font();
        negrito.setBold(true);
        const QFont normal = font();
        auto escreve = [&](int y, const char* texto, bool titulo, QColor cor) {
            p.setFont(titulo ? negrito : normal);
            p.setPen(cor);
            p.drawText(QPoint(titulo && y == 15 ? 19 : 5, y + p.fontMetrics().ascent()), QString::fromUtf8(texto));
        };
        escreve(15, "Indicador da Natureza", true, QColor(255, 0, 0));
        for (const auto& l : linhas_) escreve(l.y, l.texto, l.titulo, l.titulo ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }

private:
    std::vector<IndicadoresNatureza::LinhaLegenda> linhas_;
};

}  // namespace

void frmNaturezas::DefineLocalizador(Localizador l) { LocalizadorInstalado() = std::move(l); }
void frmNaturezas::DefineNotasConversao(std::function<void(QWidget*)> f) { NotasInstaladas() = std::move(f); }

frmNaturezas::frmNaturezas(Sessao& sessao, QWidget* pai)
    : JanelaSeletor(pai), s_(sessao), indicadores_(sessao, sessao.ParametroForm) {
    setWindowTitle(QString::fromStdString(indicadores_.Legenda()));
    MontaGrade(std::make_shared<planilha::Pasta>());
    legenda_ = new LegendaNatureza(indicadores_.LinhasLegenda(), this);
    localizar_ = Botao(QStringLiteral("&Localizar"));
    gravar_ = Botao(QStringLiteral("&Gravar"));
    fechar_ = Botao(QString());
    fechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar_->setToolTip(QStringLiteral("Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(localizar_);
    botoes->addWidget(gravar_);
    botoes->addStretch();
    botoes->addWidget(fechar_);
    auto* raiz = new QVBoxLayout(this);
    // what the load found of the company's groups against the chart, in one line above the list
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("lblAvisoGrupos"));
    aviso_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    aviso_->setWordWrap(true);  // the whole text read, the window as wide as it was
    aviso_->hide();
    raiz->addWidget(aviso_);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(legenda_);
    raiz->addLayout(corpo, 1);
    Dispoe(raiz, botoes);
    corpo->addWidget(moldura_, 1);  // the grid beside the legend, of the same height
    resize(760, 560);

    connect(localizar_, &QPushButton::clicked, this, [this] {
        // the find moves the cursor: the indicator being typed is taken first
        if (!EncerraEdicaoParaComando(grade_)) return;
        s_.IndiceSelecao = id_;
        MostraLocalizador(LocalizadorInstalado(), s_);
        grade_->SetFocus();
    });
    // The keys typed on after Alt+G are not part of what is stored (the indicator in edit has them
    // until the button acts): held until the save is over, dropped when it was refused.
    AcaoQueSegue(gravar_, [this] { return Grava(); });
    // "Fechar" closes as the title bar does: the indicator being typed is taken first (done).
    connect(fechar_, &QPushButton::clicked, this, [this] { close(); });
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString&, bool& cancela) {
        int linha = 0, coluna = 0;
        grade_->GetActiveCell(linha, coluna);
        if (coluna != kColIndicador || nivel_ != 1) cancela = true;
    });
    connect(grade_, &GradePlanilha::EndEditEvent, this, &frmNaturezas::AoTerminarEdicao);
    connect(grade_, &GradePlanilha::KeyDownEvent, this, &frmNaturezas::AoTeclar);
    connect(grade_, &GradePlanilha::SelChange, this, [this] { grade_->GetActiveCell(linhaAtual_, colunaAtual_); });
    Carrega();
    FiltraTeclas();
    AcompanhaAtivacao(this);
}

void frmNaturezas::Carrega() {
    id_ = s_.ModoFormulario;
    nivel_ = AcessoOpcao(s_, static_cast<int>(id_));
    planilha::Pasta& p = grade_->SS();
    p.SetMaxCol(kColReduzido);
    p.SetColText(1, "Nat");
    p.SetColText(2, "Conta");
    p.SetColText(3, "Descrição");
    p.SetColText(4, "I.N.");
    p.SetColWidth(1, 500);
    p.SetColWidth(3, 4500);
    p.SetColWidth(4, 600);
    p.SetColHidden(5, kColReduzido, true);
    p.SetRowMode(true);
    p.SetRepaint(false);
    std::vector<LinhaNatureza> linhas;
    try {
        linhas = indicadores_.Carrega();
    } catch (const std::exception& e) {
        if (s_.Erros) s_.Erros->RegistraErro(db::ERRO_GERAL, e.what());
    }
    const int alturaPadrao = p.RowHeight(1);
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaNatureza& l = linhas[i];
        const int r = static_cast<int>(i) + 1;
        p.SetTextRC(r, 1, l.natureza);
        p.SetTextRC(r, 2, l.conta);
        p.SetTextRC(r, 3, l.descricao);
        if (l.indicador) p.SetNumberRC(r, kColIndicador, *l.indicador);
        p.SetNumberRC(r, kColCodigo, static_cast<double>(l.codigo));
        p.SetTextRC(r, kColReduzido, l.reduzido);
        const bool grupo = EhRaizGrupo(l.tipo, l.conta);
        p.AplicaEstilo(p.Sheet(), planilha::Faixa{r, 1, r, kColIndicador}, [&](planilha::Estilo& e) {
            AplicaAparenciaConta(e, l.tipo, grupo);
            if (grupo) e.superior = e.inferior = planilha::Borda{1, 0x808080};
        });
        if (grupo) p.SetRowHeight(r, AlturaRaizGrupo(alturaPadrao));
    }
    aviso_->setText(QString::fromStdString(indicadores_.AvisoGrupos()));
    aviso_->setVisible(!aviso_->text().isEmpty());
    linhas_ = static_cast<int>(linhas.size());
    notasPendentes_ = indicadores_.TemNulo();
    p.SetMaxRow(std::max(linhas_, 1));
    if (linhas_ > 0) p.SetColWidthAuto(1, 2, linhas_, 2, true);
    p.SetRepaint(true);
    const long lembrada = id_ >= 0 && id_ < static_cast<long>(s_.LinhaPorFormulario.size())
                              ? s_.LinhaPorFormulario[static_cast<size_t>(id_)]
                              : 0;
    linhaAtual_ = lembrada >= 1 && lembrada <= linhas_ ? static_cast<int>(lembrada) : 1;
    gravar_->setEnabled(indicadores_.Alterado());
}

bool frmNaturezas::event(QEvent* e) {
    // Back from another program or a restore, the grid's cursor and the focus stay where the
    // person left them.
    if (e->type() == QEvent::WindowActivate && !VoltaDeFora(this)) QTimer::singleShot(0, this, &frmNaturezas::Ativa);
    return JanelaSeletor::event(e);
}

void frmNaturezas::Ativa() {
    if (!isVisible() || fechando_) return;
    if (notasPendentes_) {
        notasPendentes_ = false;
        if (NotasInstaladas()) NotasInstaladas()(this);
        else if (s_.Principal) s_.Principal->MostraNotasConversao();
    }
    if (linhas_ == 0) {
        // Told once: the window is activated again as the message box goes, and would tell it
        // again, box after box.
        if (avisouVazio_) return;
        avisouVazio_ = true;
        QApplication::processEvents();
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1127);
        grade_->SS().SetMaxRow(1);
        grade_->SS().SetRowHeight(1, 0);
        grade_->setEnabled(false);
        return;
    }
    if (nivel_ != 1) {
        gravar_->setEnabled(false);
        grade_->SetAllowInCellEditing(false);
        grade_->SetShowEditBar(false);
    }
    colunaAtual_ = kColIndicador;
    grade_->SetActiveCell(linhaAtual_, kColIndicador);
    grade_->ShowActiveCell();
    grade_->SetFocus();
}

void frmNaturezas::AoTerminarEdicao(QString& texto, bool& cancela) {
    const std::optional<int> v = IndicadoresNatureza::IndicadorDigitado(texto.toStdString());
    if (!v) {
        cancela = true;  // the cell keeps its value; nothing changes
        grade_->RecusaEdicao();
        return;
    }
    texto = QString::number(*v);
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(grade_->SS(), quantidade);
    for (int r : IndicadoresNatureza::LinhasDoIndicador(sel, linhas_)) grade_->SS().SetNumberRC(r, kColIndicador, *v);
    indicadores_.MarcaAlterado();
    gravar_->setEnabled(nivel_ == 1);
}

void frmNaturezas::AoTeclar(int& codigo, int& shift) {
    if (grade_->EmEdicao() || shift != CtrlBit || codigo < '1' || codigo > '9') return;
    const std::string alvo = std::string(1, static_cast<char>(codigo)) + "0000";
    for (int r = 1; r <= linhas_; ++r)
        if (grade_->SS().TextRC(r, kColReduzido) == alvo) {
            linhaAtual_ = r;
            grade_->SetActiveCell(r, colunaAtual_ > 0 ? colunaAtual_ : kColIndicador);
            grade_->ShowActiveCell();
            break;
        }
    codigo = 0;
}

bool frmNaturezas::Grava() {
    // the indicator being typed is stored with the others; one its rule refuses stays in edit and
    // nothing is stored
    if (!EncerraEdicaoParaComando(grade_)) return false;
    std::vector<std::pair<long, std::optional<int>>> valores;
    const planilha::Pasta& p = grade_->SS();
    for (int r = 1; r <= linhas_; ++r) {
        std::optional<int> v;
        if (!p.TextRC(r, kColIndicador).empty()) v = static_cast<int>(p.NumberRC(r, kColIndicador));
        valores.emplace_back(static_cast<long>(p.NumberRC(r, kColCodigo)), v);
    }
    // A failure has been reported; the changes stay pending and Gravar stays enabled.
    if (!indicadores_.Grava(valores)) return false;
    gravar_->setEnabled(false);
    return true;
}

void frmNaturezas::FechaPelaTecla() { close(); }

// However the window closes ("Fechar", Alt+F, the title bar), the indicator being typed is taken
// as Enter takes it before the question about the changes; one its rule refuses keeps the window on
// the cell.
void frmNaturezas::done(int r) {
    if (!fechando_ && !EncerraEdicaoParaComando(grade_)) return;
    if (!fechando_ && indicadores_.PerguntaAoSair(nivel_) && s_.Mensagens &&
        s_.Mensagens->MostraMensagem(98) == RespostaNao)
        return;
    fechando_ = true;
    JanelaSeletor::done(r);
}

bool frmNaturezas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt+F is "Fechar", with a cell in edit too (FechaPelaTecla).
        if (TeclaDaJanela(k)) return true;
    }
    return JanelaSeletor::eventFilter(o, e);
}

void MostraFrmNaturezas(Sessao& sessao, QWidget* dono) {
    frmNaturezas janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
