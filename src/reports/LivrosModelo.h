#pragma once
// Helpers that author the books' built-in models (reports/ModelosLivros.cpp and the others).
#include <memory>
#include <string>
#include <vector>

namespace ledra {
namespace planilha {
class Pasta;
}

namespace modelo_livro {

inline const std::string kFormatoValorLivro = "#,##0.00;[Red]\\-#,##0.00";

// Three sheets ("Estrutura", "Relatório", "Auxiliar") titled after the command's built-in model;
// row 1 of the structure holds the headings (bold, 10 points), rows 2..linhasModelo 9 points.
std::shared_ptr<planilha::Pasta> NovoModelo(int comando, const std::vector<std::string>& titulos,
                                            const std::vector<int>& larguras, int linhasModelo);
void Fonte(planilha::Pasta& p, int r1, int c1, int r2, int c2, double tamanho, bool negrito);
void Formato(planilha::Pasta& p, int r1, int c1, int r2, int c2, const std::string& formato);
// A sample number, with its format when one is given.
void Valor(planilha::Pasta& p, int r, int c, double v, const std::string& formato);
// Whether the structure sheet's columns fit the width of a portrait page of its paper and
// margins, printed at full size.
bool CabeEmRetrato(planilha::Pasta& p);
// A book that is read page by page: the structure sheet (whose print setup the report sheet
// takes) prints landscape with every column fitted to one page's width, so that no page carries
// amounts without the account or the entry beside them.
void UmaPaginaDeLargura(planilha::Pasta& p);

}  // namespace modelo_livro
}  // namespace ledra
