#pragma once
// A window with one text box, for the window tests of where the keys go.
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

struct ComCampo : QWidget {
    ComCampo() {
        campo = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(campo);
    }
    QLineEdit* campo;
};
