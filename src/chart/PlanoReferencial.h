#pragma once
// The relation of the company's accounts to a referential chart (Plano.ReferenciaPLC), the rules
// behind the window "Relacionamento do Plano de Contas Referencial".
//
// The ten referential charts are workbooks "Basico/PR01.Vts" to "Basico/PR10.Vts" under the data
// folder, read only: sheet 1 from row 1, column 1 the code (one digit for a main group, dotted
// otherwise), 2 the description, 3 "S" for a synthetic account (empty: analytic), 4 the level.
// They come with the program as tab-separated texts ("resources/Basico/PRnn.tsv") and are written
// into a data root that lacks them. The chart chosen last is kept for the whole installation in
// "Plc787Cmb.Txt" in the program folder.
//
// Company grid (sheet 1 of its workbook, one row per account in account-number order): column 1
// the number, 2 the description, 3 the relation, 9 the type, 10 the internal code, 11 the reduced
// code.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/workbook/Pasta.h"

namespace ledra {

class Sessao;

namespace referencial {

constexpr int kIdJanela = 177;
constexpr int kPlanos = 10;

// The entry texts of the chart list, "01 = Lucro Real" ... (index 0 is chart 1).
const std::vector<std::string>& NomesPlanos();

// "Basico/PRnn.Vts" under PastaDados.
std::filesystem::path CaminhoPlano(const Sessao& sessao, int n);
// "Plc787Cmb.Txt" in the program folder.
std::filesystem::path CaminhoEscolha(const Sessao& sessao);

// The chart to choose at opening: 1 when "Plc787Cmb.Txt" is missing, the number it holds when 1
// to 10, otherwise 0 (nothing chosen). A file that cannot be read chooses nothing.
int EscolhaInicial(const Sessao& sessao);
// Rewrites "Plc787Cmb.Txt" with the chart number (" n " and CR LF); failures are passed over.
void GravaEscolha(const Sessao& sessao, int n);

// Writes each referential chart shipped with the program that the data root lacks. Answers how
// many were written; a chart that cannot be made goes to the error reporter.
int InstalaPlanosReferenciais(Sessao& sessao);

// Marks on the company grid and the referential grid.
constexpr int ColReferencia = 3;
constexpr int ColTipo = 9;
constexpr int ColCodigo = 10;
constexpr int ColReduzido = 11;
constexpr int ColGrupo = 5;

class RelacaoReferencial {
public:
    explicit RelacaoReferencial(Sessao& sessao);

    planilha::Pasta& Empresa() { return *empresa_; }
    planilha::Pasta& Referencial() { return *referencial_; }
    // The same workbooks, for the grids that show them.
    std::shared_ptr<planilha::Pasta> EmpresaCompartilhada() const { return empresa_; }
    std::shared_ptr<planilha::Pasta> ReferencialCompartilhada() const { return referencial_; }

    // The opening: the access level, the company grid filled from the chart in account-number
    // order (with the row look of main groups, synthetic and analytic accounts), message 1004 once
    // when a stored relation is Null. Answers the number of accounts.
    int Carrega();

    // Reads chart n into the referential grid and remembers the choice. A missing file shows 24
    // with its path and keeps the grid; a file that cannot be read is passed over. Yes when read.
    bool EscolhePlano(int n);
    int PlanoAtual() const { return plano_; }

    // A double click on row `linha` of the referential grid relates its code to the selected
    // company rows of the same type (empty column 3 counts as analytic). Only with full access.
    void RelacionaDuploClique(int linha, const std::vector<planilha::Faixa>& selecao);
    // A typed relation goes to every selected row, whatever its type.
    void RelacionaDigitado(const std::string& texto, const std::vector<planilha::Faixa>& selecao);

    // Stores the relations that differ from what is stored (a Null stored field counts as
    // different from any non-empty text), in one transaction. A failure is reported, nothing is
    // stored and the changed flag stays. Answers whether it was stored.
    bool Grava();
    // The rows written by the last Grava.
    int GravadasUltima() const { return gravadas_; }

    // The row a jump key (Ctrl + digit) goes to: on the company grid the account whose reduced
    // code is the digit and "0000", on the referential grid the main group; 0 when none.
    int LinhaSaltoEmpresa(char digito) const;
    int LinhaSaltoReferencial(char digito) const;

    bool Alterado() const { return alterado_; }
    bool PlanoVazio() const { return vazio_; }
    bool RelacaoNula() const { return nulo_; }
    int NivelAcesso() const { return nivel_; }
    int Linhas() const { return linhas_; }

private:
    Sessao& s_;
    std::shared_ptr<planilha::Pasta> empresa_;
    std::shared_ptr<planilha::Pasta> referencial_;
    // per company row (1-based): what the chart held at loading or at the last Grava
    std::vector<std::optional<std::string>> guardado_;
    int linhas_ = 0;
    int plano_ = 0;
    int nivel_ = 0;
    int gravadas_ = 0;
    bool alterado_ = false, vazio_ = false, nulo_ = false;
};

}  // namespace referencial
}  // namespace ledra
