#pragma once
// The program's application object. Every event the program handles passes through notify: a
// failure that leaves a window's handler unhandled stops there, is written to the error log and
// shown through the message service, and the program goes on with its windows as they were (the
// handler's own work was cut short at the failure).
//
// Whatever transaction the handler left open on the session's connection is undone before the
// failure is reported: notify notes the connection's transaction level as the event comes in and
// undoes down to that level, so a failed write never leaves its transaction open for the saves
// that follow (they would report "stored" and never be committed, and every other station's write
// would wait for it), while a run that lets events through inside its own transaction keeps that
// transaction whole when a handler inside it fails.
#include <QApplication>

#include <string>

namespace ledra {
class Sessao;
}

namespace ledra::ui {

class AplicacaoLedra : public QApplication {
public:
    AplicacaoLedra(int& argc, char** argv);
    // The session whose error reporter and messages report the failures (none: the standard error).
    void DefineSessao(Sessao* sessao) { sessao_ = sessao; }
    bool notify(QObject* receptor, QEvent* evento) override;

private:
    void Relata(int numero, const std::string& descricao);
    Sessao* sessao_ = nullptr;
};

}  // namespace ledra::ui
