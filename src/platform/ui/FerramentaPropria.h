#pragma once
// The program's own tools that open a window of their own over the one the person works in (the
// toolbar's calculator and calendar), and its progress windows. Like the program's boxes, they
// borrow the focus (a progress window does so only where the window system gives it one): a cell
// or a field left being typed under one is not left (a grid keeps its edit open, its text whole),
// and when the window closes the keys go back to the window and the widget they came from, so
// what the person types next goes on after what was typed. Gone from the tool to another place of
// the program, the person has left: nothing is given back.
#include <QWidget>

namespace ledra::ui {

// Marks the window, when it is made, as one of the program's own tools.
void MarcaFerramentaPropria(QWidget* janela);

// Whether the window is one of the program's own tools.
bool FerramentaPropria(const QWidget* janela);

// The tool is about to be activated: the widget that has the keys now is where they go back when
// it closes (unless the person goes somewhere else meanwhile). Showing a hidden tool does the same.
void EmprestaFocoAFerramenta(QWidget* ferramenta);

// Whether the focus moving from `antigo` to `novo` goes to one of the program's own tools: into
// its window, or nowhere on the way to a tool that has just borrowed it from `antigo`.
bool FocoEmprestadoAFerramenta(const QWidget* antigo, const QWidget* novo);

}  // namespace ledra::ui
