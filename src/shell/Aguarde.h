#pragma once
// The wait pop-up `MsgWaita` of the main window: a small window that says what a long step is
// doing. The engine decides its texts (`MsgWaitMDI`); the window only shows them. Processes call
// `MostraAguarde(sessao, kind)`.
#include <string>

namespace ledra {

class Sessao;

struct TextosAguarde {
    std::string titulo;     // the caption
    std::string subtitulo;  // first line
    std::string rodape;     // second line
    bool cancelar = false;  // kind 9 shows a cancel button
};

// The pop-up itself, implemented by the window layer (and by a recording fake in tests).
class JanelaAguarde {
public:
    virtual ~JanelaAguarde() = default;
    // Shows the pop-up without blocking, owned by the main window, with these texts. The
    // window sets Sessao::AguardeAberto while it is loaded.
    virtual void Abre(const TextosAguarde& textos) = 0;
    // Unloads it (harmless when closed); clears Sessao::AguardeAberto.
    virtual void Fecha() = 0;
    // The cancel button of kind 9 was pressed since the pop-up opened. The run that asked for
    // kind 9 reads it between pages and asks the Esc stop question (message 2059) when set.
    virtual bool CancelamentoPedido() const { return false; }
};

// The texts of a kind, from the session's TextoAguarde and the last texts shown (a kind without
// a line of its own keeps the last first line):
//   1 "=> Importando Dados", 3 "=> Montando Relatório", 5 "=> Gerando Arquivo Xls",
//   6 "=> Gerando Arquivo Txt", 8 "=> " + TextoAguarde; title "Processando...", second line
//   "( Aguarde o final do processo )";
//   9 title TextoAguarde ("Imprimindo..." when empty), "=> Emitindo Páginas do Relatório",
//   "( Aguarde o final do processo, ou cancele )" and the cancel button.
TextosAguarde TextosDoAguarde(int tipo, const std::string& textoAguarde, const TextosAguarde& anteriores);

// MsgWaitMDI: closes an open pop-up; kind 0 then only empties TextoAguarde; any other kind sets
// TituloAguarde, SubtituloAguarde and RodapeAguarde by TextosDoAguarde and opens the pop-up with
// them; then one pass of the event pump. Without a pop-up (Sessao::Aguarde empty) only the
// session's texts change. Failures are passed over.
void MsgWaitMDI(Sessao& sessao, int tipo);
// What the processes call.
inline void MostraAguarde(Sessao& sessao, int tipo) { MsgWaitMDI(sessao, tipo); }

}  // namespace ledra
