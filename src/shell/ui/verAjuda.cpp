#include "shell/ui/verAjuda.h"

#include <QFile>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/LugarNaTela.h"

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
    // Over the window it was asked from, on that window's screen (the program's), not at the
    // corner of the primary one.
    if (const QWidget* janela = dono ? dono->window() : nullptr; janela && janela->screen()) {
        QRect lugar(QPoint(), size());
        lugar.moveCenter(janela->geometry().center());
        setGeometry(LugarNaTela(lugar, janela->screen()->availableGeometry(), MolduraProvavel(this, janela)));
    }
}

void verAjuda::MostraArquivo(const std::filesystem::path& arquivo) {
    navegador_->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(arquivo.string()))));
}

}  // namespace ledra::ui
