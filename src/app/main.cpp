#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ledra");
    QMainWindow janela;
    janela.setWindowTitle("Ledra");
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
