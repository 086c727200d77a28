/*
 * Keeps the wait pop-up in step with the session: MsgWaitMDI closes an open window, has
 * TextosDoAguarde work out the new texts from the last ones, stores them in the session and opens
 * the window again. The stored texts are the input of the next call.
 */
#include "shell/Aguarde.h"

#include "platform/Progresso.h"
#include "platform/Sessao.h"

namespace ledra {

TextosAguarde TextosDoAguarde(int tipo, const std::string& textoAguarde, const TextosAguarde& anteriores) {
    // Starting from the last texts lets a kind without a case keep its first line: kind 2 after
    // kind 3 still shows "=> Montando Relatório". Title, second line and cancel flag are reset.
    TextosAguarde t = anteriores;
    t.titulo = "Processando...";
    t.rodape = "( Aguarde o final do processo )";
    t.cancelar = false;
    switch (tipo) {
        case 1: t.subtitulo = "=> Importando Dados"; break;
        case 3: t.subtitulo = "=> Montando Relatório"; break;
        case 5: t.subtitulo = "=> Gerando Arquivo Xls"; break;
        case 6: t.subtitulo = "=> Gerando Arquivo Txt"; break;
        case 8: t.subtitulo = "=> " + textoAguarde; break;
        case 9:
            t.titulo = textoAguarde.empty() ? "Imprimindo..." : textoAguarde;
            t.subtitulo = "=> Emitindo Páginas do Relatório";
            t.rodape = "( Aguarde o final do processo, ou cancele )";
            t.cancelar = true;
            break;
        default: break;  // keeps the last first line
    }
    return t;
}

void MsgWaitMDI(Sessao& s, int tipo) {
    try {
        if (s.AguardeAberto && s.Aguarde) {
            s.Aguarde->Fecha();
            ProcessaEventos(s);
        }
        // Cleared even when there is no window, so the flag is true only after Abre has returned.
        s.AguardeAberto = false;
        if (tipo == 0) {
            s.TextoAguarde.clear();
        } else {
            const TextosAguarde t = TextosDoAguarde(tipo, s.TextoAguarde,
                                                    {s.TituloAguarde, s.SubtituloAguarde, s.RodapeAguarde, false});
            s.TituloAguarde = t.titulo;
            s.SubtituloAguarde = t.subtitulo;
            s.RodapeAguarde = t.rodape;
            if (s.Aguarde) {
                s.Aguarde->Abre(t);
                s.AguardeAberto = true;
            }
        }
        ProcessaEventos(s);
    } catch (...) {
        // The pop-up only informs: a failure here never stops the process that asked for it.
    }
}

}  // namespace ledra
