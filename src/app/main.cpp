// ledra: the program. Its folder holds the launcher's hand-off file "EmUso.Txt"; the start-up
// reads it, opens the session it names and shows the main window. Every end of the program goes
// through EncerraSistema, which ends the process.
#include <QFile>

#include <filesystem>

#include "periodic/CaminhoRetido.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/ui/TeclasDaJanela.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/ui/TraducoesQt.h"
#include "platform/ui/VoltaDoTeclado.h"
#include "shell/ui/AplicacaoLedra.h"
#include "shell/ui/MDISistema.h"

int main(int argc, char** argv) {
    ledra::ui::AplicacaoLedra app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledra"));
    ledra::ui::InstalaTraducoesQt(app);
    // The three filters of the whole program that see every key, installed in this order because
    // Qt calls the one installed last first: the held keys see a key first, the window's own keys
    // last. What each owns and why it stands here: docs/architecture.md, "The filters of the whole
    // program".
    // The window's own keys: Alt with a letter is never text in a box, a tool window's own access
    // keys come before the menus', F10.
    ledra::ui::InstalaRegraDasTeclas();
    // The keyboard's return: a modal window that closes gives the keyboard back to the window that
    // was active when it opened.
    ledra::InstalaVoltaDoTeclado();
    // The held keys: a waiting save's, those typed after a storing button, the question's rule, the
    // delivery; keys the window system sends to a box just closed go to the window that takes the
    // keyboard next, and a hold's burst starts at the press that began it.
    ledra::ui::TeclasRetidas::VigiaPressoes();
    // The end of the program is the shutdown's, after question 1002, never the last window's.
    QApplication::setQuitOnLastWindowClosed(false);

    ledra::Sessao sessao;
    ledra::TerminadorProcesso fim;
    sessao.Fim = &fim;
    // A refusal of core or the shell that sends the person into closed months offers the way back,
    // which the closing's layer runs.
    ledra::InstalaOfertaCaminho(sessao);
    // Failures reaching the event loop are reported through the session while it lives.
    app.DefineSessao(&sessao);
    struct FimDaSessao {
        ledra::ui::AplicacaoLedra& app;
        ~FimDaSessao() { app.DefineSessao(nullptr); }
    } fimDaSessao{app};
    ledra::ui::MDISistema janela(sessao);

    const std::filesystem::path pasta(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    if (!janela.Inicia(pasta)) return 1;
    return app.exec();
}
