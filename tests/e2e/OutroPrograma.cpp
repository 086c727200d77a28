// outro_programa: another program on the display of an end-to-end script, for the person who
// leaves the program for a moment and comes back: a window with a text box of its own, which takes
// the keys while it is the active window. It runs until it is ended.
//
//   outro_programa TITULO
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: outro_programa TITULO\n");
        return 1;
    }
    QWidget janela;
    janela.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    auto* caixa = new QLineEdit(&janela);
    auto* leiaute = new QVBoxLayout(&janela);
    leiaute->addWidget(caixa);
    janela.resize(320, 80);
    janela.move(900, 600);
    janela.show();
    return app.exec();
}
