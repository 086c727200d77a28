#pragma once
// Another station as a process of its own, for the tests of several stations on one company.
//
// The process is forked when the object is made, so nothing of this process may be open then (its
// session closed first). It opens a session of its own on the data root, company, year and
// currency slot of `como` (the general set; the company's files too when `abreEmpresa`), with
// scripted messages answering Yes, and its saves wait for other stations' reads as a window's do:
// after a second a waiting window opens, never cancelled within a minute; its opening is told as
// the line "W". Ready, it tells "P". Told the letter of one of its actions, it runs it and tells the
// line the action answers (one line, no line break); told 'F', or when the object goes, it ends
// (killed when it did not end within 10 s). Built on ProcessoEstacao.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

namespace ledra::teste {

class ProcessoEstacao;

class EstacaoEmProcesso {
public:
    using Acao = std::function<std::string(Sessao&, ServicoMensagensRoteiro&)>;
    EstacaoEmProcesso(const Sessao& como, bool abreEmpresa, std::map<char, Acao> acoes);
    ~EstacaoEmProcesso();
    EstacaoEmProcesso(const EstacaoEmProcesso&) = delete;
    EstacaoEmProcesso& operator=(const EstacaoEmProcesso&) = delete;

    bool Pronta() const { return pronta_; }
    void Manda(char acao);
    // The next line the station told, within `espera` (none: nothing came, or it ended).
    std::optional<std::string> Linha(std::chrono::milliseconds espera);

private:
    std::unique_ptr<ProcessoEstacao> processo_;
    bool pronta_ = false;
};

// A save as a card's save that posts on saving makes it: in one write, a posted line of the
// session's month on the account numbered `conta` (both sides), and the amount added to that
// account's month debit and credit in the chart. "1" when stored, else "0" and the failure.
EstacaoEmProcesso::Acao SalvaNoDiarioENoPlano(const std::string& conta);
// The company of the session opened (its files, its register's row) and the account numbered
// `conta` sought in its chart, as the start-up and then a card's account box do. "1" when both
// went, else "0", where it stopped, and the messages shown and the errors reported.
EstacaoEmProcesso::Acao AbreEmpresaELeConta(const std::string& conta);

}  // namespace ledra::teste
