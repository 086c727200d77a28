/*
 * Builds tool icons and window pictures from two text lists in the compiled resources, where each
 * line pairs a key with picture file names. Command icons are all made at the first request and
 * kept for the rest of the run, while a window picture is looked up in its list at each call. A
 * list or picture that cannot be loaded gives a null result, never an error.
 */
#include "shell/ui/FigurasFerramentas.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>

#include <map>

namespace ledra::ui {

namespace {

constexpr int kLado = 24;
constexpr int kLadoCanto = 14;

// Each list line: the command number, its picture and, when there is one, the picture drawn
// small in the lower right corner; lines starting with "#" are remarks.
std::map<int, QIcon> MontaFiguras() {
    std::map<int, QIcon> figuras;
    QFile lista(QStringLiteral(":/figuras/ferramentas.txt"));
    if (!lista.open(QIODevice::ReadOnly | QIODevice::Text)) return figuras;
    QTextStream entrada(&lista);
    while (!entrada.atEnd()) {
        const QStringList partes = entrada.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.size() < 2 || partes[0].startsWith(QLatin1Char('#'))) continue;
        bool ok = false;
        const int numero = partes[0].toInt(&ok);
        if (!ok) continue;
        QPixmap figura(QStringLiteral(":/figuras/") + partes[1]);
        if (figura.isNull()) continue;
        // The longer side becomes 24 and the proportions stay: a 48 by 32 picture ends as 24 by
        // 16.
        figura = figura.scaled(kLado, kLado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (partes.size() >= 3) {
            const QPixmap canto(QStringLiteral(":/figuras/") + partes[2]);
            if (!canto.isNull()) {
                // The painter must be gone before the pixmap becomes an icon below; this block
                // ends its life in time.
                QPainter p(&figura);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                // The corner square starts at 24 - 14 = 10 in both directions and runs to the
                // 24-pixel edge.
                p.drawPixmap(QRect(kLado - kLadoCanto, kLado - kLadoCanto, kLadoCanto, kLadoCanto), canto);
            }
        }
        // When a number appears twice in the list, the later line wins.
        figuras[numero] = QIcon(figura);
    }
    return figuras;
}

}  // namespace

QIcon FiguraComando(int numero) {
    // The first call must come after the application object exists, since pixmaps need it. A list
    // that failed to open then leaves the map empty until the program ends.
    static const std::map<int, QIcon> figuras = MontaFiguras();
    auto it = figuras.find(numero);
    return it == figuras.end() ? QIcon() : it->second;
}

QPixmap FiguraJanela(const QString& nome) {
    QFile lista(QStringLiteral(":/figuras/janelas.txt"));
    if (!lista.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream entrada(&lista);
    while (!entrada.atEnd()) {
        const QStringList partes = entrada.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first line with the name wins, and the picture keeps its own size.
        if (partes.size() >= 2 && partes[0] == nome) return QPixmap(QStringLiteral(":/figuras/") + partes[1]);
    }
    return {};
}

}  // namespace ledra::ui
