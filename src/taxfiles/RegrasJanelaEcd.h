#pragma once
// The rules of the digital bookkeeping window (ECD) that do not need the window: which controls a
// session year enables, the special-situation list's refusal, the checks of the typed fields
// when they lose the focus, and the row lists of records 0007 and I012.
#include <string>

#include "taxfiles/ConfiguracaoEcd.h"

namespace ledra {

class Sessao;

// Controls enabled by the session year.
struct EstadosAnoEcd {
    bool Indicadores = true;  // CmbSE 1 to 4 and TxtHash (from 2013)
    bool TipoEcd = true;      // CmbSE 5, TxtCSCP and the book form "S" (from 2014)
    bool FCONT = true;        // ChknAno (up to 2014)
};
EstadosAnoEcd EstadosDoAnoEcd(int ano);

// The special-situation list: position 0 ("0 = Abertura (<=2012)") is refused from 2013 on.
bool AceitaSituacaoEspecial(int ano, int posicao);

// The boxes whose text is checked when they lose the focus.
enum class CaixaEcd { I030, I012, J930, Hash, CSCP, Municipio };
// The layout's size of a box, one table for the window's cap and the settings reader: the most
// characters it takes and, for a code of fixed digits (the NIRE 11, the municipality 7), how many
// digits it must hold when it is not empty.
struct RegraCaixaEcd {
    int Tamanho = 255;
    int Digitos = 0;
};
RegraCaixaEcd RegraDaCaixaEcd(CaixaEcd caixa, int indice);
int TamanhoCaixaEcd(CaixaEcd caixa, int indice);
// The text as the box keeps it after the check (CR, LF and tab as blanks, punctuation removed,
// capitals, the date rule, the CPF or CNPJ validated with its own messages, a code of the wrong
// number of digits emptied with message 5362, a date that is none (a day or a month typed that no
// date has included) emptied with message 215, the municipality as "NN-NNNNN"), by the box and
// its index.
std::string ConfereCaixaEcd(Sessao& sessao, CaixaEcd caixa, int indice, const std::string& texto);
// A value read from a settings file into a box: the same cap and check, without messages. What
// the box would refuse (longer than its cap, a date that is none, a CPF or CNPJ whose check shows
// a message) is read as empty.
std::string LeCaixaEcd(Sessao& sessao, CaixaEcd caixa, int indice, const std::string& texto);

// The row lists of a sheet: 1 the registrations of 0007, 2 the associated books of I012.
// Adding appends an empty row (false, message 92 with "16.300", when the list is full); deleting
// the row `linha` (1-based) never leaves a list empty; both answer the row to show.
int IncluiLinhaEcd(Sessao& sessao, ConfiguracaoEcd& c, int lista);
int ExcluiLinhaEcd(ConfiguracaoEcd& c, int lista, int linha);
int LinhasEcd(const ConfiguracaoEcd& c, int lista);

// Whether the user's statement box may be ticked: the closing box is ticked, the last month has
// its result closing and the statement file of that month exists.
bool PermiteDREUsuario(Sessao& sessao, bool apuracao, bool existeApuracao, int mesFinal);

}  // namespace ledra
