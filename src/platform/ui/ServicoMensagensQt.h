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

// A window the program brings forward for the person (a window they opened, shown and activated):
// the watch that gives the focus back to the window that asked for the last box ends, and one not
// yet begun for a box that has just closed does not begin, so that the window system's late
// activation of the asking window does not take the keyboard from it.
void JanelaTrazidaAposCaixa(QWidget* janela);

}  // namespace ledra
