#pragma once
// A session on a small demo data root, as the start-up leaves it, for the window tests: the demo
// root (company 1 "EMPRESA EXEMPLO LTDA", a year of entries) built in a temporary folder, scripted
// messages, recorded errors, the general and company sets open, the demo year, company 1, slot 0.
// The user has full access to every command and company 1 released in slot 1.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "periodic/Apuracao.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/EscritaEmOutroProcesso.h"
#include "support/RaizTemporaria.h"

namespace ledra::teste {

class SessaoDemo {
public:
    // `mes`: the session's month; the year is the demo year. `centros`: the cost centres that take
    // entries (below the built-in list, that list).
    explicit SessaoDemo(int mes = 3, long lancamentos = 60, int centros = 0);
    ~SessaoDemo();
    SessaoDemo(const SessaoDemo&) = delete;
    SessaoDemo& operator=(const SessaoDemo&) = delete;

    Sessao& S() { return *sessao; }
    // The session closed (nothing of this process open: another station may be forked), and a new
    // one opened as the constructor opens it, on month `mes`.
    void FechaSessao();
    void AbreSessao(int mes);
    // Another station (a process of its own, forked while nothing of this one is open) on this
    // session's company, and this session opened again on month `mes`.
    std::unique_ptr<EscritaEmOutroProcesso> OutraEstacao(int mes);
    int Ano() const { return ano_; }
    // The number of the demo chart's account whose description (without the indentation of its
    // level) is `descricao`; the chart's last account when empty; empty when none is.
    std::string ContaDoPlano(const std::string& descricao);
    // Every batch of the year posted, as the posting window's choice of the whole year does.
    void ContabilizaAno();
    // The closing of month `mes` on its last day, accounts `de` to `ate` into `resultado`, as the
    // closing window fills it in.
    ParametrosApuracao ParametrosApuracaoMes(int mes, const std::string& resultado, const std::string& de,
                                            const std::string& ate);
    // The session month's batches posted as the posting window posts them (its choice of the
    // session month, all batches); false, with the errors left in the report, when any failed.
    bool ContabilizaMesAtual();
    // December's result closed on the 31st, every account from "3" to the chart's last into
    // "Resultado do exercício", by the rules of the closing window (by centre with option 12), its
    // question answered yes and its closing message kept quiet; a refusal or failure is shown on
    // `mensagens` and answers false.
    bool ApuraExercicio() { return ApuraMes(12); }
    // The same closing on the last day of month `mes` (1 to 12).
    bool ApuraMes(int mes);
    // What each analytic account moved in months `de` to `ate` by its posted lines alone, the
    // closing batch 992 left out, positive on the side of its nature, by account number; the
    // opening balance counts when the stretch starts in January. What the closings of a stretch
    // that starts after a closing (or in January) and ends on one took out of the accounts.
    std::map<std::string, double> MovimentoSemApuracao(int de, int ate);
    // What every account moved in months `de` to `ate` by the journal's posted lines alone, batch
    // 992 left out (batch 995 counted as any other), positive on the side of its nature, the
    // opening balance aside; a synthetic account, the accounts below it that are not synthetic,
    // each added when its nature is the same and taken off otherwise. By account number.
    std::map<std::string, double> MovimentoDoTrecho(int de, int ate);
    // Adds a company to Empresas, active and released to the user (slot 1).
    void IncluiEmpresa(int codigo, const std::string& nome, const std::string& reduzido = "");

    std::filesystem::path raiz;
    ServicoMensagensRoteiro mensagens;
    RegistroErrosMemoria erros;
    TerminadorTeste fim;
    std::unique_ptr<Sessao> sessao;

private:
    RaizTemporaria base_;
    int ano_ = 0;
};

}  // namespace ledra::teste
