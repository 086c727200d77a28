#include "shell/ui/verAjuda.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ledra::ui {

verAjuda::verAjuda(QWidget* dono) : QWidget(dono, Qt::Window) {
    setObjectName("verAjuda");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ajuda"));
    navegador_ = new QTextBrowser(this);
    navegador_->setOpenExternalLinks(true);
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(navegador_);
    resize(720, 560);
}

void verAjuda::MostraArquivo(const std::filesystem::path& arquivo) {
    navegador_->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(arquivo.string()))));
}

}  // namespace ledra::ui
