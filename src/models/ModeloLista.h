#pragma once
// The print-list model (command 156): a list of accounts, batch covers or cost centres typed or
// picked into the structure sheet (rows 1 to 50, columns 1 to 20), looked up in the company's
// data by the run and listed, with their descriptions, on the report sheet. Saved as text on the
// report sheet it becomes a list file ("[PLANO]", "[LOTES]" or "[CENTROS]", by the list's own
// kind), which the account, batch and centre selections of every report read.
//
// The list kind lives in the model's sheet 3, row 1, column 3 (the list run makes no work list,
// so nothing overwrites it).
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class JanelaModelo;
namespace planilha {
class Pasta;
}

inline constexpr int kComandoLista = 156;
inline constexpr int kLinhasLista = 50;
inline constexpr int kColunasLista = 20;
inline constexpr int kMaximoItensLista = kLinhasLista * kColunasLista;

// 1 accounts, 2 batch covers, 3 cost centres; any other value is 1.
int TipoListaValido(double valor);
// The run's Modo (2, 8, 9), the caption suffix and the list file's header of a kind.
int ModoLista(int tipo);
const char* SufixoLista(int tipo);
const char* CabecalhoLista(int tipo);
// The kind kept in the model (sheet 3, row 1, column 3).
int LeTipoLista(const planilha::Pasta& pasta);

// The caption "stem ... - (suffix)" and the kind written into the model; the window's text
// header follows the kind.
void AtualizaTituloLista(JanelaModelo& janela, int tipo);
// Tool "Banco de dados": the answer to prompt 1399 becomes the kind when its value is 1, 2 or 3;
// anything else (a cancel included) keeps it. True when the kind changed.
bool EscolheTipoLista(const std::string& resposta, int& tipo);

// The entry written for one picked row: an apostrophe and the code the kind takes from it
// (accounts the reduced code, characters 11 to 15; batches the number, 2 to 4; centres the
// first six characters).
std::string EntradaItemLista(int tipo, const std::string& escolhido);
// Tool "Códigos": writes the picked rows from the active cell to the right, wrapping after
// column 20 to the next row and after row 50 to row 1. More than 1,000 picks: message 92 with the
// count and nothing written. The model is not marked modified.
void InsereItensLista(Sessao& sessao, JanelaModelo& janela, int tipo, const std::vector<std::string>& escolhidos);

// Edits on the structure sheet: the text shown when an edit opens loses one leading apostrophe;
// the text stored gets one, so that every item is kept as text ("10" is stored as "'10").
std::string TextoInicioEdicaoLista(const std::string& texto);
std::string TextoFimEdicaoLista(const std::string& texto);

// The builder: looks every item up and lists those found from row 1 of the report sheet, each
// row found once (where it first stands, however often it is named); `n` receives the rows
// listed. The parameters record comes back as it was, with Modo the kind's.
void MontaLista(Sessao& sessao, JanelaModelo& janela, int tipo, long& n);
// Tool "Relatório": report 156 (no parameters dialog), the builder, the stamp.
void GeraLista(Sessao& sessao, JanelaModelo& janela, int tipo);

}  // namespace ledra
