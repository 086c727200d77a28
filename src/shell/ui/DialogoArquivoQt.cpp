/*
 * Turns a file request into a modal Qt file dialog and gives back the chosen path as a plain
 * string. The request's filter text goes through FiltrosQt first, then folder and proposed name
 * are set, and only then does the dialog run. Pending events are processed before it opens and
 * after it ends, so other handlers may run inside this call.
 */
#include "shell/ui/DialogoArquivoQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace ledra::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QStringList DialogoArquivoQt::FiltrosQt(const std::string& filtro) {
    QStringList partes = Q(filtro).split('|');
    QStringList filtros;
    // Pieces are taken in pairs, description then patterns. The bar that ends "Texto
    // (*.Txt)|*.Txt|" leaves a third, empty piece, which has no partner and is dropped.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(';', ' ');
        filtros << QStringLiteral("%1 (%2)").arg(partes[i], padroes.trimmed());
    }
    // A filter text without any bar makes no pair, so it is handed to Qt whole.
    if (filtros.isEmpty() && !filtro.empty()) filtros << Q(filtro);
    return filtros;
}

std::string DialogoArquivoQt::Mostra(const PedidoArquivo& pedido) {
    QCoreApplication::processEvents();
    QFileDialog dialogo(dono_, Q(pedido.titulo));
    dialogo.setObjectName("CommonDialog1");
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setAcceptMode(pedido.abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogo.setFileMode(pedido.abrir && pedido.arquivoDeveExistir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !pedido.confirmaSobrescrita);
    const QStringList filtros = FiltrosQt(pedido.filtro);
    if (!filtros.isEmpty()) dialogo.setNameFilters(filtros);
    // No default suffix here: a name typed without extension comes back as typed, and the caller
    // gives it the extension of its kind ("nota" -> "nota.Txt", never "nota.TXT").
    if (!pedido.pastaInicial.empty()) {
        const QString pasta = QFile::decodeName(QByteArray::fromStdString(pedido.pastaInicial));
        // A folder that no longer exists is passed over, and the dialog keeps the starting folder
        // Qt gives it.
        if (QDir(pasta).exists()) dialogo.setDirectory(pasta);
    }
    // Set after the folder, so that a bare file name is taken within it.
    if (!pedido.nomeArquivo.empty()) dialogo.selectFile(Q(pedido.nomeArquivo));

    std::string escolhido = pedido.nomeArquivo;
    if (dialogo.exec() == QDialog::Accepted) {
        const QStringList arquivos = dialogo.selectedFiles();
        if (!arquivos.isEmpty()) escolhido = QFile::encodeName(arquivos.first()).toStdString();
    }
    QCoreApplication::processEvents();
    return escolhido;
}

}  // namespace ledra::ui
