#pragma once
// The help viewer: a window of its own, owned by the main window, that shows a help page and
// follows its links. The main window opens it for command 193 and closes it at shutdown.
#include <QWidget>
#include <filesystem>

class QTextBrowser;

namespace ledra::ui {

class verAjuda : public QWidget {
    Q_OBJECT
public:
    explicit verAjuda(QWidget* dono = nullptr);
    void MostraArquivo(const std::filesystem::path& arquivo);
    QTextBrowser* Navegador() const { return navegador_; }

private:
    QTextBrowser* navegador_;
};

}  // namespace ledra::ui
