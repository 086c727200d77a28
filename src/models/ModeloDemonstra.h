#pragma once
// The statement model (command 120): a pre-structure of three rows (headings, the template of
// synthetic accounts, the template of analytic accounts) from which "Relatório" builds the
// structure, one row per chosen account in its template's format and a closing block of codes;
// on a built structure (more than three rows) "Relatório" generates the statement: every row is
// copied to the report sheet and its codes take the values of the account named in column 5.
//
// The build-or-generate mode is the window's own (not ValorRetorno, which every numeric code
// overwrites); the run hands the parameters dialog 2.005 or 2.006 just before showing it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class JanelaModelo;
namespace planilha {
class Pasta;
}

inline constexpr int kComandoDemonstra = 120;
inline constexpr int kColunasDemonstra = 25;
inline constexpr double kValorRetornoMontagem = 2.005;
inline constexpr double kValorRetornoGeracao = 2.006;

// The window's own state besides the common variables.
struct EstadoDemonstra {
    bool Montagem = false;                // the run under way builds (else it generates)
    std::vector<int> LinhasOcultas;       // structure rows hidden when the last generation began
};

// The built-in model: the pre-structure, 3 rows by 25 columns, rows "Título", "Sintética",
// "Analítica".
std::shared_ptr<planilha::Pasta> ModeloInternoDemonstra();

// The tools and sheet permissions that follow the state of the structure (pre-structure or built).
void AtualizaFerramentasEstrutura(JanelaModelo& janela);
// After "Abrir" or at the first activation: the structure's row count from the stamp, when the
// model holds no generated report and the structure is on show.
void RestauraLinhasEstrutura(JanelaModelo& janela);
// The sheet switch: refused while a pre-structure is on show; the column layout of the sheet left
// goes to the sheet shown; the tools follow.
void TrocaPlanilhaDemonstra(Sessao& sessao, JanelaModelo& janela, int n);
// Whether a double click on (row, column) opens the cell for editing.
bool DuploCliqueEditaDemonstra(const JanelaModelo& janela, long linha, long coluna);

// Tool "&Contas": the picked accounts (fixed-position rows of the account picker) into columns 1
// to 7 of the rows from the active row down, without adding rows; the account number trimmed.
void InsereContasPlano(JanelaModelo& janela, const std::vector<std::string>& escolhidos);

// The builder in either mode; `contagem` receives the last row written, 0 when refused or stopped.
void MontaRelatorioDemonstra(Sessao& sessao, JanelaModelo& janela, EstadoDemonstra& estado,
                             const std::function<bool()>& continua, long& contagem);
// Tool "Relatório": builds on a pre-structure (then the closing block unless option 43), generates
// on a built structure (then the stamp, "Sim" only for a finished statement). `dialogo` shows the
// parameters dialog (answering through Sessao::Confirmado).
void GeraRelatorioDemonstra(Sessao& sessao, JanelaModelo& janela, EstadoDemonstra& estado,
                            const std::function<void()>& dialogo, const std::function<bool()>& continua);
// Tool "Novo Modelo": the common new model, then the structure tools; the stamp is emptied only
// when the new model was taken.
void NovoModeloDemonstra(Sessao& sessao, JanelaModelo& janela);

}  // namespace ledra
