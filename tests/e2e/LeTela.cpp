// le_tela: what an end-to-end script cannot read through xdotool, read from the X display it runs
// on as any other program there would.
//
//   le_tela area            prints the text on the clipboard (what Ctrl+C copied last)
//   le_tela foto ARQUIVO    writes a picture of the whole screen (PNG), for the one who looks into
//                           a failure
//
// Exit status 0 when it read; 1 otherwise.
#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "area") == 0) {
        const QByteArray texto = QGuiApplication::clipboard()->text().toUtf8();
        std::fwrite(texto.constData(), 1, static_cast<size_t>(texto.size()), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "foto") == 0) {
        QScreen* tela = QGuiApplication::primaryScreen();
        return tela && tela->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    std::fprintf(stderr, "uso: le_tela area | le_tela foto ARQUIVO\n");
    return 1;
}
