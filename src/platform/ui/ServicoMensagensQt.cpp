#include "platform/ui/ServicoMensagensQt.h"

#include "platform/messages/CatalogoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace ledra {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

int Mostra(QWidget* pai, const QString& texto, TipoMensagem tipo, BotoesMensagem botoes, const QString& titulo,
           int padrao = 0) {
    QMessageBox caixa(pai);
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
