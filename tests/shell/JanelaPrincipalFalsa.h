/*
 * Lets shell code run without a screen: the code under test calls it through the JanelaPrincipal
 * interface, and the test reads back what was asked. A test sets the answer fields first, makes
 * the call, then checks `chamadas` and the values kept from the last call. CorFundo,
 * TemJanelaAtiva, ProcessaEventos and AtualizaFerramentas leave no line in the log. The Sessao is
 * shared with the code under test and held by reference, so it must outlive the window's use.
 */
#pragma once
// A scripted main window for the shell tests: records every call as a line of text, answers the
// pickers through a function the test sets, and opens only the windows it is told exist.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Sessao.h"
#include "shell/Comandos.h"
#include "shell/Ferramentas.h"
#include "shell/JanelaPrincipal.h"

namespace ledra::teste {

class JanelaPrincipalFalsa : public JanelaPrincipal {
public:
    explicit JanelaPrincipalFalsa(Sessao& s) : s_(s) {}

    // In call order: the method's name, then a space and the argument where one is logged, as in
    // "AbreEditor 33". Chamou and Conta compare whole lines, so the argument must be given too.
    std::vector<std::string> chamadas;
    std::array<std::string, 5> paineis{};
    long cor = -1;
    std::optional<long> corEscolhida;           // the colour dialog's answer (nothing: cancelled)
    bool janelaAtiva = false;
    bool todasExistem = true;                   // every window opens
    std::set<std::string> existentes;           // otherwise only these (by window name or "E33"...)
    std::function<void(Seletor)> seletor;       // what the picker leaves in the session
    std::function<void()> aoUnload;             // what the unloaded windows do
    bool fechaJanelas = true;                   // false: a window stays open (UnloadTudo refused)
    // Hand-over values seen while the last modal window was open.
    bool edicaoNaModal = false, impressaoNaModal = false;
    // Starting at -1 tells "no modal window was opened" from a real 0.
    long indiceNaModal = -1;
    int parametroNaModal = -1;
    std::string retornoNaModal;

    bool Chamou(const std::string& c) const {
        for (const auto& x : chamadas)
            if (x == c) return true;
        return false;
    }
    int Conta(const std::string& c) const {
        int n = 0;
        for (const auto& x : chamadas) n += x == c;
        return n;
    }

    void MostraSobre() override {
        chamadas.push_back("MostraSobre");
        // Sets the flag that makes the next click focus the box; the test clears it to play the
        // closing.
        s_.SobreAberto = true;
    }
    void FocaSobre() override { chamadas.push_back("FocaSobre"); }
    void DefineCorFundo(long c) override {
        chamadas.push_back("DefineCorFundo " + std::to_string(c));
        cor = c;
    }
    long CorFundo() const override { return cor; }
    // Ignores the current colour it is given and leaves `cor` alone; only DefineCorFundo or the
    // test changes it.
    std::optional<long> EscolheCor(long) override {
        chamadas.push_back("EscolheCor");
        return corEscolhida;
    }
    void DefineBarraStatus(const std::array<std::string, 5>& p) override {
        chamadas.push_back("DefineBarraStatus");
        paineis = p;
    }
    void MostraJanela() override { chamadas.push_back("MostraJanela"); }
    void MostraNotasConversao() override { chamadas.push_back("MostraNotasConversao"); }
    bool AbreDiagnostico() override {
        chamadas.push_back("AbreDiagnostico");
        return true;
    }
    void ProcessaEventos() override {}
    void FechaJanelaPrincipal() override { chamadas.push_back("FechaJanelaPrincipal"); }
    bool UnloadTudo() override {
        chamadas.push_back("UnloadTudo");
        // A refusal is logged like a success, but `aoUnload` does not run.
        if (!fechaJanelas) return false;
        if (aoUnload) aoUnload();
        return true;
    }
    void FechaAjuda() override { chamadas.push_back("FechaAjuda"); }
    bool AbreModal(const Comando& c) override {
        chamadas.push_back(std::string("AbreModal ") + c.janela);
        // Copied during the call because the edit and print flags are cleared again once the
        // window closes; after the click the test could no longer see them.
        edicaoNaModal = s_.AbertoParaEdicao;
        impressaoNaModal = s_.AbertoParaImpressao;
        indiceNaModal = s_.IndiceSelecao;
        parametroNaModal = s_.ParametroForm;
        retornoNaModal = s_.RetornoSelecao;
        return Existe(c.janela);
    }
    bool AbreNaoBloqueante(const Comando& c) override {
        chamadas.push_back(std::string("AbreNaoBloqueante ") + c.janela);
        return Existe(c.janela);
    }
    bool AbreEditor(int n) override {
        chamadas.push_back("AbreEditor " + std::to_string(n));
        return Existe("E" + std::to_string(n));
    }
    bool AbreRelatorio(int n) override {
        chamadas.push_back("AbreRelatorio " + std::to_string(n));
        return Existe("R" + std::to_string(n));
    }
    bool AbreVisualizadorTexto(int n) override {
        chamadas.push_back("AbreVisualizadorTexto " + std::to_string(n));
        return Existe("V" + std::to_string(n));
    }
    bool TemJanelaAtiva() const override { return janelaAtiva; }
    void Organiza(int a) override { chamadas.push_back("Organiza " + std::to_string(a)); }
    void AbreAjuda(const std::filesystem::path& p) override { chamadas.push_back("AbreAjuda " + p.filename().string()); }
    void MostraSeletor(Seletor q) override {
        chamadas.push_back("MostraSeletor " + std::to_string(static_cast<int>(q)));
        if (seletor) seletor(q);
    }
    void AtualizaFerramentas(const Ferramentas&) override {}

private:
    // With `todasExistem` false the name must match exactly: the command's `janela` for modal and
    // non-blocking windows, otherwise a letter and the number, such as "E33", "R116" or "V181".
    bool Existe(const std::string& nome) const { return todasExistem || existentes.count(nome) != 0; }
    Sessao& s_;
};

}  // namespace ledra::teste
