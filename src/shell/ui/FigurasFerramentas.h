#pragma once
// The pictures of the main window's command tools. They come from a freedesktop icon theme and
// are compiled into the program with the list that gives each command its picture
// (resources/figuras/ferramentas.txt), so the program needs no theme installed to show them.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ledra::ui {

// The picture of a command's tool; a null icon for a number the list does not name.
QIcon FiguraComando(int numero);

// A picture that a window draws in its contents, by its name in the list of the windows'
// pictures (resources/figuras/janelas.txt): "cadeado" the padlock of a closed month. A null
// pixmap for a name the list does not hold.
QPixmap FiguraJanela(const QString& nome);

}  // namespace ledra::ui
