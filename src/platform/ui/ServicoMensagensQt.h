#pragma once
// The message service on screen: message boxes and an input dialog, parented to a window.
#include <QPointer>
#include <QWidget>

#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/VoltaDoTeclado.h"

namespace ledra {

class ServicoMensagensQt : public ServicoMensagens {
public:
    // The boxes give the keyboard back as every modal window does (platform/ui/VoltaDoTeclado.h).
    explicit ServicoMensagensQt(QWidget* janela = nullptr) : janela_(janela) { InstalaVoltaDoTeclado(); }
    void DefineJanela(QWidget* janela) { janela_ = janela; }

    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override;
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1 = "",
                          const std::string& t2 = "", const std::string& t3 = "", int tamanhoMaximo = 0) override;
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo = TipoMensagem::Informacao,
                        BotoesMensagem botoes = BotoesMensagem::Ok, const std::string& titulo = "",
                        int padrao = 0) override;

private:
    QPointer<QWidget> janela_;
};

}  // namespace ledra
