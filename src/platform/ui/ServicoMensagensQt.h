#pragma once
// The message service on screen: message boxes and an input dialog, parented to a window.
#include <QPointer>
#include <QWidget>

#include "platform/messages/ServicoMensagens.h"

namespace ledra {

class ServicoMensagensQt : public ServicoMensagens {
public:
    explicit ServicoMensagensQt(QWidget* janela = nullptr) : janela_(janela) {}
    void DefineJanela(QWidget* janela) { janela_ = janela; }

    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override;
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1 = "",
                          const std::string& t2 = "", const std::string& t3 = "", int tamanhoMaximo = 0) override;
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo = TipoMensagem::Informacao,
                        BotoesMensagem botoes = BotoesMensagem::Ok, const std::string& titulo = "",
                        int padrao = 0) override;

private:
    class DevolveFoco;
    QPointer<QWidget> janela_;
    // The widget that had the focus when the last box opened.
    QPointer<QWidget> foco_;
};

// A box whose text its check refused takes the focus back, its text selected, so that what the
// person types next goes into it and not into the box the Tab or the click had moved on to.
//
// `ConferenciaCaixa` is held while the check of a box being left runs: a message box the check
// shows meanwhile tells that the text was refused, and when it closes the focus goes back to the
// box, through the watch that keeps it there while the window system hands the activation back.
// A check that shows nothing lets the focus go on where the person sent it.
class ConferenciaCaixa {
public:
    explicit ConferenciaCaixa(QWidget* caixa);
    ~ConferenciaCaixa();
    ConferenciaCaixa(const ConferenciaCaixa&) = delete;
    ConferenciaCaixa& operator=(const ConferenciaCaixa&) = delete;

private:
    QPointer<QWidget> anterior_;
};

// The same once the refusal is known: a check (a run's check that names one box, say) refused
// what `caixa` holds, its message (if any) already answered. The focus goes to the box, its text
// selected, after the focus change under way and the message box's own focus step.
void VoltaACaixaRecusada(QWidget* caixa);

// How many times `VoltaACaixaRecusada` was called so far: a command started by a key tells by it
// whether leaving the box before it refused the box (`ui::RecusaAoDeixar`).
int RecusasDevolvidas();

}  // namespace ledra
