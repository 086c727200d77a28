#pragma once
// What the process windows share: their rights, taken when they are built; the keys they all
// see first; the notes panel of the correction and conversion windows (the texts of the message
// service in their order and colours: navy notes, the red warning of the removal tab, the
// dark-red footer).
#include <QString>

#include <initializer_list>

#include "periodic/Periodicos.h"

class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

// The user's rights over a process window's command. `Verifica` takes them once, while the window
// is built (5152 when refused); a refused window is not opened by `MostraJanelaProcesso`, and one
// shown all the same closes as soon as it appears (`FechaSeRecusada` from its showEvent). A
// read-only window (`Consulta`) shows everything and runs nothing.
class AcessoJanela {
public:
    void Verifica(Sessao& sessao, int comando) { acesso_ = VerificaAcessoProcesso(sessao, comando); }
    bool Recusada() const { return acesso_ == AcessoProcesso::Recusado; }
    bool Consulta() const { return acesso_ == AcessoProcesso::Consulta; }
    // Yes when refused: the closing is queued and the rest of the showing is to be skipped.
    bool FechaSeRecusada(QDialog* janela) const;

private:
    AcessoProcesso acesso_ = AcessoProcesso::Total;
};

// A process window built and shown modally, unless its rights refused it.
template <class Janela>
void MostraJanelaProcesso(Sessao& sessao, QWidget* dono) {
    Janela janela(sessao, dono);
    if (janela.Recusada()) return;
    janela.exec();
}

// The foot of a process window: "&Executar" and "Fechar" (which rejects the window) at the right
// of `Linha`, which the window adds to its layout. Neither button is the default: Enter belongs
// to the fields. The window connects "&Executar" to its run.
struct BotoesProcesso {
    QPushButton* Executar = nullptr;
    QPushButton* Fechar = nullptr;
    QHBoxLayout* Linha = nullptr;
};
BotoesProcesso CriaBotoesProcesso(QDialog* janela);

// The sunken panel (`picObs`) where the correction and conversion windows show their notes.
QLabel* CriaPainelNotas(QWidget* dono);

// `remocao`: the removal tab's warning (11511, 11532, `segunda` and "no período ativo.") before
// the notes (11517, 11518) and the footer (11512).
QString NotasProcesso(Sessao& sessao, bool remocao, int segunda);

// The boxes whose texts a run keeps in its settings file (Windows-1252), checked before the run:
// the first whose text holds a character that file lacks is refused (message 5695 naming its
// caption and the character) and takes the focus back with its text as typed. Yes when one was
// refused: nothing is to run.
struct CaixaProcesso {
    const char* legenda;  // as the person reads it beside the box
    QLineEdit* caixa;
};
bool RecusaCaixasConfiguracao(Sessao& sessao, std::initializer_list<CaixaProcesso> caixas);

// The keys every process window sees before its controls: Alt+F closes the window (F10 is the
// program's, platform/ui/TeclasDaJanela.h). Yes when the key was one of them (and is consumed).
bool TeclaDeProcesso(QDialog* janela, QKeyEvent* e);

}  // namespace ledra::ui
