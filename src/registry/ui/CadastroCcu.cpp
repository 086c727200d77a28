#include "registry/ui/CadastroCcu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "core/Codigos.h"
#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "models/ExecucaoRelatorio.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "platform/workbook/ui/TeclasWindows.h"
#include "registry/CentrosCusto.h"
#include "registry/ui/InserirCentro.h"
#include "registry/ui/frmDirf.h"
#include "shell/ui/SelectUF.h"
#include "shell/ui/frmLocalizar.h"
#include "shell/ui/JanelaSeletor.h"

namespace ledra::ui {

namespace {

namespace ccu = db::campos::Centros;

constexpr int kComandoImpressao = 137;
constexpr int kMensagemConfirma = 88;
constexpr int kMensagemSelecao = 1350;
constexpr int kRespostaSim = 6;
constexpr int kMaximoSelecao = 999;
constexpr int kUltimaLinhaEditavel = 15999;
constexpr int32_t kAzulEscuro = 128 << 16;  // red 0, green 0, blue 128, stored as BGR
constexpr int32_t kPreto = 0;
constexpr int kTeclaMaisNumerico = 107;

std::string Campo(Sessao& s, int posicao) {
    const db::Valor v = s.Fonte.TabCentros->Campo(posicao);
    return v.Nulo() ? std::string() : v.ComoTexto();
}

}  // namespace

CadastroCcu::CadastroCcu(Sessao& sessao, QWidget* pai) : QDialog(pai), s_(sessao) {
    setWindowTitle(QStringLiteral("Centros de Custo"));
    setObjectName(QStringLiteral("CadastroCcu"));
    // while a cell is being typed every key is the grid's, F10 too
    IgnoraTeclasEmEdicao(this);

    grade_ = new GradePlanilha(this);
    planilha::Pasta& g = grade_->SS();
    g.SetNumSheets(2);
    g.SetShowEditBar(false);
    g.SetSheet(1);
    g.SetMaxCol(2);
    g.SetColText(1, "Número");
    g.SetColText(2, "Descrição");
    g.SetPrintHeader("&B&12Centros de Custo\n{E004}");
    g.SetPrintFooter("Página &P / &N");
    g.SetSheet(2);
    g.SetMaxCol(2);
    g.SetColText(1, "Campo");
    g.SetColText(2, "Descrição");
    g.SetPrintFooter("Página &P");
    static const char* const rotulos[] = {"Centro de Custo Nº", "Nome", "Logradouro", "Número", "Complemento",
                                          "Bairro", "CEP", "Cidade", "UF", "Inscrição", "Observação",
                                          "Código Receita", "Código Recolhimento"};
    for (int r = 1; r <= 13; ++r) g.SetTextRC(r, 1, rotulos[r - 1]);
    g.SetMaxRow(13);
    g.SetSheet(1);

    ssTab_ = new QTabBar(this);
    ssTab_->addTab(QStringLiteral("&1. Centros"));
    ssTab_->addTab(QStringLiteral("&2. Cadastro"));

    ssSelecionar_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    ssInserir_ = new QPushButton(QStringLiteral("&Inserir"), this);
    ssDeletar_ = new QPushButton(QStringLiteral("&Deletar"), this);
    ssLocalizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
    ssImprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    ssFechar_ = new QPushButton(this);
    ssFechar_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ssFechar_->setToolTip(QStringLiteral("Fechar"));
    for (auto* b : {ssSelecionar_, ssInserir_, ssDeletar_, ssLocalizar_, ssImprimir_, ssFechar_}) b->setAutoDefault(false);

    picProgress_ = new QWidget(this);
    barra_ = new QProgressBar(picProgress_);
    barra_->setRange(0, 100);
    textoProgresso_ = new QLabel(picProgress_);
    auto* lp = new QHBoxLayout(picProgress_);
    lp->addWidget(textoProgresso_, 1);
    lp->addWidget(barra_, 1);
    picProgress_->hide();

    auto* botoes = new QHBoxLayout;
    for (auto* b : {ssSelecionar_, ssInserir_, ssDeletar_, ssLocalizar_, ssImprimir_}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(ssFechar_);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(ssTab_);
    principal->addWidget(grade_, 1);
    principal->addWidget(picProgress_);
    principal->addLayout(botoes);
    resize(560, 480);

    grade_->InstalaFiltroTeclas(this);
    connect(grade_, &GradePlanilha::SelChange, this, [this] { MudouSelecao(); });
    connect(grade_, &GradePlanilha::DblClick, this, [this](int r, int c) { DuploClique(r, c); });
    connect(grade_, &GradePlanilha::StartEditEvent, this, [this](QString& t, bool& c) { InicioEdicao(t, c); });
    connect(grade_, &GradePlanilha::EndEditEvent, this, [this](QString& t, bool& c) { FimEdicao(t, c); });
    connect(grade_, &GradePlanilha::CancelEditEvent, this, [this] { emEdicao_ = false; });
    // In picker mode the right button picks the centre under the pointer.
    connect(grade_, &GradePlanilha::MouseUpEvent, this, [this](int& botao, int, long x, long y) {
        if (!modoSelecao_ || botao != 2 || grade_->SS().Sheet() != 1) return;
        int r = 0, c = 0;
        grade_->TwipsToRC(x, y, r, c);
        if (r < 1) r = 1;
        if (r > 16000) r = grade_->SS().MaxRow();
        if (c < 1) c = 2;
        grade_->SetActiveCell(r, c);
        MudouSelecao();
        Escolhe();
    });
    // A click on a tab and its key (Alt+1, Alt+2) move the tab alike: the sheet follows it.
    connect(ssTab_, &QTabBar::currentChanged, this, [this](int i) {
        if (trocandoAba_ || i < 0 || i == grade_->SS().Sheet() - 1) return;
        if (ssTab_->isTabEnabled(i) && ssTab_->isTabVisible(i)) TrocaFolha();
        else QTimer::singleShot(0, this, [this] { ssTab_->setCurrentIndex(grade_->SS().Sheet() - 1); });
    });
    connect(ssSelecionar_, &QPushButton::clicked, this, [this] { Escolhe(); });
    // Inserir stores the name being typed, then opens the insertion box: the keys typed at once
    // after Alt+I never reach the name being stored; they are the box's, once it has the keys.
    AcaoQueSegue(ssInserir_, [this] { return InsereCentros(); });
    connect(ssDeletar_, &QPushButton::clicked, this, [this] { DeletaCentros(); });
    connect(ssLocalizar_, &QPushButton::clicked, this, [this] { Procura(); });
    connect(ssImprimir_, &QPushButton::clicked, this, [this] { ImprimeLista(); });
    // "Fechar" closes as the title bar does: the cell being typed in is written first (done).
    connect(ssFechar_, &QPushButton::clicked, this, [this] {
        s_.RetornoSelecao.clear();
        reject();
    });

    nivelAcesso_ = AcessoOpcao(s_, kId);
    modoEdicao_ = s_.AbertoParaEdicao;
    modoImpressao_ = !modoEdicao_ && s_.AbertoParaImpressao;
    modoSelecao_ = !modoEdicao_ && !modoImpressao_;
    if (modoImpressao_) id_ = static_cast<int>(s_.ModoFormulario);
    if (modoSelecao_) nivelAcesso_ = 2;
    Carrega();
}

int CadastroCcu::LinhaMaxima() const { return grade_->SS().MaxRowS(1); }

void CadastroCcu::HabilitaBotoes(bool inserir, bool deletar, bool imprimir) {
    ssInserir_->setEnabled(inserir);
    ssDeletar_->setEnabled(deletar);
    ssImprimir_->setEnabled(imprimir);
    ssTab_->setTabVisible(1, inserir && !imprimir);
}

void CadastroCcu::Carrega() {
    planilha::Pasta& g = grade_->SS();
    // Every step that fails is passed over and the next one runs.
    auto passo = [this](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Reporta(e);
        }
    };
    passo([&] {
        if (ssTab_->currentIndex() != 0) {
            const QSignalBlocker semTroca(ssTab_);  // the sheet is put back below
            ssTab_->setCurrentIndex(0);
            ssLocalizar_->setText(QStringLiteral("&Localizar"));
        }
        g.SetSheet(1);
        g.SetRowMode(!s_.Opcionais[6]);
    });
    passo([&] {
        ssSelecionar_->setVisible(modoSelecao_);
        ssInserir_->setVisible(!modoSelecao_);
        ssDeletar_->setVisible(!modoSelecao_);
        if (modoEdicao_ && nivelAcesso_ == 1) {
            const bool temRegistros = !s_.Fonte.TabCentros->Vazia();
            HabilitaBotoes(true, true, false);
            ssDeletar_->setEnabled(temRegistros);
            ssLocalizar_->setEnabled(temRegistros);
        } else if (modoEdicao_) {
            g.SetAllowInCellEditing(false);
            HabilitaBotoes(false, false, false);
            ssLocalizar_->setEnabled(true);
        } else if (modoImpressao_) {
            g.SetAllowInCellEditing(false);
            HabilitaBotoes(false, false, true);
            ssLocalizar_->setEnabled(false);
        } else {
            g.SetAllowInCellEditing(false);
            HabilitaBotoes(false, false, false);
            ssLocalizar_->setEnabled(true);
        }
    });

    // The list is written in one pass with one repaint.
    g.SetRepaint(false);
    g.ClearRange(1, 1, std::max(1, g.MaxRow()), 2, planilha::LimpaTudo);
    g.SetMaxRow(1);
    g.SetRowHidden(1, true);
    bool deConta = false;
    // The centres are read first, then the reads are let go before the list is written: the
    // list's filling holds no read of the books another station's save would wait for.
    std::vector<std::pair<std::string, std::string>> lidos;
    passo([&] {
        db::Tabela& t = *s_.Fonte.TabCentros;
        t.Index("PrimaryKey");
        const auto le = [&] { lidos.emplace_back(Campo(s_, ccu::Centro), Campo(s_, ccu::Descricao)); };
        if (modoSelecao_ && s_.RetornoSelecao == "da Conta") {
            deConta = true;
            ListaCentrosDaConta(s_, s_.IndiceSelecao, le);
        } else {
            if (t.Vazia()) CriaCentrosPadrao(s_);
            t.Index("PrimaryKey");
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) le();
        }
    });
    CedeLeiturasSessao(s_);
    passo([&] {
        int n = 0;
        for (const auto& [codigo, descricao] : lidos) MontaLinhaCcu(++n, codigo, descricao);
    });
    if (modoSelecao_) ssSelecionar_->setDefault(true);
    (void)deConta;
    s_.RetornoSelecao.clear();
    passo([&] {
        long linha = id_ >= 0 && id_ < static_cast<int>(s_.LinhaPorFormulario.size()) ? s_.LinhaPorFormulario[id_] : 1;
        if (linha < 1 || linha > 999) linha = 1;
        linhaAtual_ = static_cast<int>(std::min<long>(linha, std::max(1, g.MaxRow())));
        colunaAtual_ = 2;
        g.SetActiveCell(linhaAtual_, 2);
    });
    passo([&] { CorLinhasPlanilha(g, 0); });
    g.SetRepaint(true);
    grade_->ShowActiveCell();
    MudouSelecao();
}

void CadastroCcu::MontaLinhaCcu(int linha) { MontaLinhaCcu(linha, Campo(s_, ccu::Centro), Campo(s_, ccu::Descricao)); }

void CadastroCcu::MontaLinhaCcu(int linha, const std::string& codigo, const std::string& descricao) {
    planilha::Pasta& g = grade_->SS();
    const int folha = g.Sheet();
    if (folha != 1) g.SetSheet(1);
    const bool repintar = g.Repaint();
    g.SetRepaint(false);
    if (g.RowHidden(1)) {
        linha = 1;
        g.SetRowHidden(1, false);
    } else if (linha < 1) {
        linha = g.MaxRow() + 1;
    }
    g.SetTextRC(linha, 1, codigo);
    g.SetTextRC(linha, 2, descricao);
    g.SetSelection(linha, 1, linha, 2);
    const bool titulo = !CentroAnalitico(codigo);
    g.SetFontBold(titulo);
    g.SetFontColor(titulo ? kAzulEscuro : kPreto);
    g.SetMaxRow(linha);
    g.SetActiveCell(linha, 2);
    if (folha != 1) g.SetSheet(folha);
    g.SetRepaint(repintar);
}

void CadastroCcu::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (primeiraAtivacao_) {
        primeiraAtivacao_ = false;
        grade_->SetFocus();
        MudouSelecao();
    }
}

void CadastroCcu::MudouSelecao() {
    planilha::Pasta& g = grade_->SS();
    g.GetActiveCell(linhaAtual_, colunaAtual_);
    tipoCaixa_ = 0;
    if (g.Sheet() == 1) {
        centroAtual_ = g.RowHidden(1) ? std::string() : g.TextRC(linhaAtual_, 1);
        if (ssTab_->isTabVisible(1))
            ssTab_->setTabEnabled(1, nivelAcesso_ == 1 && CentroComCadastro(centroAtual_));
    }
}

void CadastroCcu::DuploClique(int linha, int coluna) {
    if (!modoEdicao_ || nivelAcesso_ != 1) return;
    planilha::Pasta& g = grade_->SS();
    if (g.Sheet() == 1) {
        if (linha >= 1 && linha <= kUltimaLinhaEditavel && coluna == 2) grade_->StartEdit(false, false, true);
    } else if (linha == 9) {
        EscolheUF();
    } else if (linha >= 3 && coluna == 2) {
        grade_->StartEdit(false, false, true);
    }
}

void CadastroCcu::InicioEdicao(QString& texto, bool& cancela) {
    int r = 0, c = 0;
    grade_->GetActiveCell(r, c);
    // Codes, captions, and the code and name rows of the registration sheet take no typing.
    // Only edit mode with full rights writes (the edit bar would otherwise open an edit anyway).
    if (!modoEdicao_ || nivelAcesso_ != 1 || ultimoShift_ == 2 || c != 2 || (grade_->SS().Sheet() == 2 && r < 3)) {
        cancela = true;
        return;
    }
    if (texto.startsWith(QLatin1Char('\''))) texto.remove(0, 1);
    emEdicao_ = true;
}

bool CadastroCcu::GravaTexto(const QString& texto) {
    planilha::Pasta& g = grade_->SS();
    int r = 0, c = 0;
    g.GetActiveCell(r, c);
    const int posicao = CampoDaLinhaCentro(g.Sheet(), r);
    if (posicao < 0) return false;
    try {
        const auto mostrado = GravaCampoCentro(s_, centroAtual_, posicao, texto.toStdString());
        if (!mostrado) return false;
        if (g.Sheet() == 2) g.SetTextRC(r, 2, "'" + *mostrado);
        return true;
    } catch (const std::exception& e) {
        Reporta(e);
        return false;
    }
}

void CadastroCcu::FimEdicao(QString& texto, bool& cancela) {
    (void)cancela;
    const bool sheet2 = grade_->SS().Sheet() == 2;
    // a text the grid then refuses (a formula it cannot take) is not written: the edit stays open
    // with it, and Esc leaves the register as the cell shows it (the second sheet's cells take
    // what is written as text)
    if (!sheet2 && !grade_->AceitaEntrada(texto)) return;
    emEdicao_ = false;
    if (GravaTexto(texto) && sheet2) {
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        texto = QString::fromStdString(grade_->SS().TextRC(r, 2));
    }
}

void CadastroCcu::EscolheUF() {
    planilha::Pasta& g = grade_->SS();
    const std::string escolhido = MostraSelectUF(s_, g.TextRC(9, 2), this);
    if (escolhido.empty()) return;
    g.SetActiveCell(9, 2);
    g.SetTextRC(9, 2, escolhido);
    GravaTexto(QString::fromStdString(escolhido));
}

void CadastroCcu::MudaCaixa() {
    planilha::Pasta& g = grade_->SS();
    int r = 0, c = 0;
    g.GetActiveCell(r, c);
    const std::string atual = g.TextRC(r, 2);
    if (atual.empty()) return;
    tipoCaixa_ = tipoCaixa_ == 5 ? 1 : tipoCaixa_ + 1;
    const std::string novo = ConverteCaixa(atual, tipoCaixa_);
    if (novo == atual) return;
    g.SetTextRC(r, 2, novo);
    // The register changes only in edit mode with full rights.
    if (modoEdicao_ && nivelAcesso_ == 1 && (g.Sheet() == 1 || r >= 3)) GravaTexto(QString::fromStdString(novo));
}

void CadastroCcu::TrocaFolha() {
    if (trocandoAba_) return;
    // the tab takes no focus: the text being typed is written first; one the grid refuses keeps
    // the sheet, and the tab the press moved goes back to it
    if (!EncerraEdicaoParaComando(grade_)) {
        QTimer::singleShot(0, this, [this] { ssTab_->setCurrentIndex(grade_->SS().Sheet() - 1); });
        return;
    }
    trocandoAba_ = true;
    try {
        planilha::Pasta& g = grade_->SS();
        const int nova = g.Sheet() == 1 ? 2 : 1;
        g.SetSheet(nova);
        ssTab_->setCurrentIndex(nova - 1);
        if (nova == 2) {
            g.ClearRange(1, 2, 13, 2, planilha::LimpaValores);
            if (LocalizaCentro(s_, centroAtual_, true)) {
                const std::vector<std::string> ficha = FichaCentro(s_);
                for (int r = 1; r <= kLinhasFichaCentro; ++r) g.SetTextRC(r, 2, "'" + ficha[static_cast<size_t>(r - 1)]);
            }
            g.SetActiveCell(3, 2);
        }
        ssLocalizar_->setText(nova == 1 ? QStringLiteral("&Localizar") : QStringLiteral("&DIRF"));
        ssInserir_->setEnabled(nova == 1);
        ssDeletar_->setEnabled(nova == 1);
        if (nova == 2) ssLocalizar_->setEnabled(true);
        grade_->SetFocus();
    } catch (const std::exception& e) {
        Reporta(e);
    }
    trocandoAba_ = false;
}

void CadastroCcu::Escolhe() {
    if (grade_->EmEdicao()) grade_->EndEdit();
    s_.RetornoSelecao.clear();
    if (!modoSelecao_) {
        accept();
        return;
    }
    try {
        planilha::Pasta& g = grade_->SS();
        long quantidade = 0;
        const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(g, quantidade);
        if (quantidade > kMaximoSelecao) {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemSelecao);
            accept();
            return;
        }
        std::vector<std::string> itens;
        for (int i = 0; i <= sel.QtdFaixas; ++i)
            for (int r = sel.FaixaInicio[i]; r <= sel.FaixaFim[i]; ++r) {
                if (g.RowHidden(r)) continue;
                const std::string codigo = g.TextRC(r, 1);
                if (CentroAnalitico(codigo)) itens.push_back(codigo + g.TextRC(r, 2));
            }
        if (!itens.empty()) {
            s_.ItensSelecionados = itens;
            s_.RetornoSelecao = itens.front().substr(0, 6);
        }
    } catch (const std::exception& e) {
        Reporta(e);
    }
    accept();
}

void CadastroCcu::Procura() {
    // a find moves the cursor: the text being typed goes to its own row first
    if (!EncerraEdicaoParaComando(grade_)) return;
    planilha::Pasta& g = grade_->SS();
    if (g.Sheet() == 1) {
        s_.IndiceSelecao = id_;
        MostraLocalizar(this, *grade_, s_);
        grade_->SetFocus();
        g.GetActiveCell(linhaAtual_, colunaAtual_);
        g.SetActiveCell(linhaAtual_, 2);
    } else {
        // The DIRF account list of the centre shown on the registration sheet (its code, not the
        // sheet's cell, which shows it behind the text mark)
        s_.RetornoSelecao = centroAtual_;
        MostraFrmDirf(s_, s_.RetornoSelecao, this);
        grade_->SetFocus();
    }
}

bool CadastroCcu::InsereCentros() {
    // the insertion loads the register again: the text being typed is written first
    if (!EncerraEdicaoParaComando(grade_)) return false;
    InserirCentro dialogo(s_, this);
    dialogo.AoInserir = [this] { MontaLinhaCcu(0); };
    dialogo.exec();
    if (s_.Confirmado) Carrega();
    return true;
}

void CadastroCcu::DeletaCentros() {
    if (!EncerraEdicaoParaComando(grade_)) return;
    if (!s_.Mensagens || s_.Mensagens->MostraMensagem(kMensagemConfirma) != kRespostaSim) return;
    planilha::Pasta& g = grade_->SS();
    std::vector<std::string> codigos;
    long quantidade = 0;
    const planilha::SelecaoPlanilha sel = planilha::LeSelecaoPlanilha(g, quantidade);
    for (int i = 0; i <= sel.QtdFaixas; ++i)
        for (int r = sel.FaixaInicio[i]; r <= sel.FaixaFim[i]; ++r)
            if (!g.RowHidden(r)) codigos.push_back(g.TextRC(r, 1));
    picProgress_->show();
    bool deletou = false;
    try {
        deletou = ledra::DeletaCentros(s_, codigos, [this](double p, const std::string& t) {
            barra_->setValue(static_cast<int>(p));
            textoProgresso_->setText(QString::fromStdString(t));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        Reporta(e);
    }
    picProgress_->hide();
    if (deletou) Carrega();
}

// The description column takes the width the code column leaves.
void CadastroCcu::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (grade_) EstendeColuna(*grade_, 2, s_.LarguraRolagem, 30, 150);
}

void CadastroCcu::ImprimeLista() {
    planilha::Pasta& g = grade_->SS();
    if (g.RowHidden(1)) return;
    try {
        const std::string cabecalho = g.PrintHeader();
        g.SetSelection(1, 1, g.MaxRow(), 2);
        g.SetPrintAreaFromSelection();
        ExpandeCabecalhoRodape(s_, 1, g);
        grade_->FilePrint(true);
        g.SetPrintHeader(cabecalho);
    } catch (const std::exception& e) {
        Reporta(e);
    }
    g.SetActiveCell(linhaAtual_, 2);
    grade_->ShowActiveCell();
}

bool CadastroCcu::Tecla(QKeyEvent* e) {
    const int k = e->key();
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    // Alt+F closes, with a cell in edit too: the edit ends as the close ends it (done).
    if (k == Qt::Key_F && m == Qt::AltModifier) {
        reject();
        return true;
    }
    if (grade_->EmEdicao()) return k == Qt::Key_F2;
    ultimoShift_ = (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::AltModifier ? 4 : 0);
    if (k == Qt::Key_Escape && m == Qt::NoModifier) {
        reject();
        return true;
    }
    if (k == Qt::Key_F3 && m == Qt::NoModifier) {
        int r = 0, c = 0;
        grade_->GetActiveCell(r, c);
        if (grade_->SS().Sheet() == 2 && r == 9 && modoEdicao_ && nivelAcesso_ == 1) EscolheUF();
        return true;
    }
    // In picker mode "Selecionar" is the default button: Enter picks, also from the grid, which
    // would otherwise take the key to move its cursor.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m == Qt::NoModifier && modoSelecao_ &&
        ssSelecionar_->isDefault() && ssSelecionar_->isEnabled()) {
        Escolhe();
        return true;
    }
    if (k == Qt::Key_Plus && m == Qt::ControlModifier && (e->modifiers() & Qt::KeypadModifier)) {
        (void)kTeclaMaisNumerico;
        MudaCaixa();
        return true;
    }
    return false;
}

bool CadastroCcu::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void CadastroCcu::keyPressEvent(QKeyEvent* e) {
    if (Tecla(e)) return;
    QDialog::keyPressEvent(e);
}

// However the window closes ("Fechar", Alt+F, the title bar), the text typed in the open cell is
// written as Enter writes it.
void CadastroCcu::done(int r) {
    // one the grid refuses (a formula it cannot take) keeps the window on the cell
    if (!EncerraEdicaoParaComando(grade_)) return;
    if (id_ >= 0 && id_ < static_cast<int>(s_.LinhaPorFormulario.size())) s_.LinhaPorFormulario[id_] = linhaAtual_;
    QDialog::done(r);
}

// A write another station kept out is told as such (the register keeps what was typed); any other
// failure goes to the error reporter.
void CadastroCcu::Reporta(const std::exception& e) { RelataFalhaEscrita(s_, e); }

void MostraCadastroCcu(Sessao& sessao, QWidget* dono) {
    CadastroCcu janela(sessao, dono);
    janela.exec();
}

}  // namespace ledra::ui
