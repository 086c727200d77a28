#pragma once
// The program's application object. Every event the program handles passes through notify: a
// failure that leaves a window's handler unhandled stops there, is written to the error log and
// shown through the message service, and the program goes on with its windows as they were (the
// handler's own work was cut short at the failure; a write's transaction is undone as it unwinds).
#include <QApplication>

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
