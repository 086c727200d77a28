#pragma once
// Where the databases lie and how the session opens and closes them.
//
// The general set (the general database "Geral/GeralDbe.Mdb" under the data root and the basic
// database "Basico/LedraDbe.Mdb" under the product folder) stays open from start-up to the end;
// the company set (the management database, the chart and the journal of one company, currency
// slot and year) from the choice of a company, year and slot until the next choice or the end.
// Every table recordset of the session is opened here, with the index the rest of the system
// expects on it.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ledra {

class Sessao;

// The folder of company `empresa`: the product folder followed by "Fonte" and the number in three
// digits (company 7: ".../Ledra/Fonte007"), found without regard to case.
std::filesystem::path PastaEmpresa(const Sessao& sessao, int empresa);

// The file name of a database of one currency slot and year: `prefixo` "P_" (chart), "L_"
// (journal) or "X_" (work file of the digital bookkeeping), the slot and the year in plain digits:
// ("P_", 0, 2012) -> "P_0_2012.Mdb".
std::string NomeBancoAno(const std::string& prefixo, int moeda, int ano);

// Opens the general and the basic database and their seven tables, after closing them. Yes when
// all are open. A database that cannot be opened shows message 21 with its path (a missing "Geral"
// or "Ledra/Basico" folder included: no new data tree is made), a table message 22 with its name;
// other errors go to the error reporter. What was opened before a failure stays open.
bool AbreGeral(Sessao& sessao, bool exclusivo);
// Closes every recordset of the general database, the database, then the same for the basic one.
void FechaGeral(Sessao& sessao);

// Opens the active company's set (FonteAtual, MoedaAtual, AnoAtual) after closing it: creates the
// company folder when missing, opens the three databases and their sixteen tables (creating what
// is missing: a missing file is made whole first, CriaBancoSeAusente), runs the conversions of
// older layouts, and seeds empty tables with the default records. Yes when all sixteen tables are
// open. Failures as in AbreGeral; a file another station holds alone, or is making, is in use (216).
bool AbreFonte(Sessao& sessao, bool exclusivo);
// Why an opening of the company set failed, for a caller that can stay where it was.
enum class RecusaFonte {
    Nenhuma,          // opened, or failed otherwise (told as AbreFonte tells it)
    LeituraRecusada,  // another station's save kept its reads out (told 5820)
    EmUso,            // another station holds a file alone, its process running (not told: the caller tells
                      // MsgEmpresaEmUsoExclusivo, which says what the person can do)
};
// The same, saying besides why it failed.
bool AbreFonte(Sessao& sessao, bool exclusivo, RecusaFonte& recusa);
// Opens the active company's set (FonteAtual, MoedaAtual, AnoAtual, the session's new year or
// currency slot) as AbreFonte does, but while the set open now stays open, and lets that one go
// only once the new one is open (a file both name stays open). Any failure leaves the set it had
// open and in place, for the caller to put the year and slot back: while another station's save
// keeps the new set's reads out (`recusa` LeituraRecusada, told 5820), every new opening of the
// company's files is refused too, so the old set could not be opened again; another station's
// process holding the new year alone (EmUso) is not told; any other failure is told as AbreFonte
// tells it.
bool TrocaFonte(Sessao& sessao, RecusaFonte& recusa);
// The company, year or slot the person picked (or the start-up's key names) refused because a
// process of another station holds its files alone: %1 names it ("A empresa 009 - Nome", "O ano
// 2025 da empresa"), %2 says what comes next: a change stays where it was, to be picked again once
// that process ends; the start-up, with nothing to stay on, ends, to be started again then.
inline constexpr int MsgEmpresaEmUsoExclusivo = 5920;
// Tells MsgEmpresaEmUsoExclusivo, `oQue` as %1: the next step of a change (`naEntrada` false) or
// of the start-up.
void MostraEmUsoExclusivo(Sessao& sessao, const std::string& oQue, bool naEntrada);
// How the plain opening of a company set ended.
enum class AberturaFonte { Aberta, EmUso, LeiauteAntigo, Falhou };
// Opens the active company's set as it stands, for a process that reads another company: nothing
// is created (a missing file or table leaves its recordsets empty-handed, null), no default row is
// added and no older layout is converted. A database that another station holds (EmUso) or a
// journal of the older layout (LeiauteAntigo, its split amounts still percentages) is answered
// without a message and with nothing left open; a damaged file shows 21 or 22 as AbreFonte does
// (Falhou). The folder whose files the transactions lock stays as it was.
AberturaFonte AbreFonteComoEsta(Sessao& sessao, bool exclusivo);

// Closes every recordset and the database, for the management, chart and journal databases in
// this order. Nothing open: nothing happens.
void FechaFonte(Sessao& sessao);

// Opens the company set shared again (after a process that held it alone, or a change of company
// refused). Another station's save keeping the reads out (waiting for a third station's read) is
// waited for as a save waits for reads: after a second the waiting window (Sessao::EsperaGravacao)
// says so (MsgAguardandoReabertura); so is a process of another station that took the company alone
// meanwhile (MsgAguardandoReaberturaExclusiva), until it lets go. A session without that window
// keeps the engine's limit. The wait given up (Cancelar), or over, tells why (MsgEmpresaNaoReaberta,
// MsgReaberturaExclusivaDesistida) and ends the program; so does any other failure, told as
// AbreFonte tells it.
bool ReabreFonte(Sessao& sessao);
inline constexpr int MsgAguardandoReabertura = 5896;
inline constexpr int MsgEmpresaNaoReaberta = 5897;
inline constexpr int MsgAguardandoReaberturaExclusiva = 5945;
inline constexpr int MsgReaberturaExclusivaDesistida = 5946;
// Opens the company set of the start-up: a save of another station keeping its reads out for a
// moment is waited for as ReabreFonte waits for it (MsgAguardandoAbertura in the waiting window);
// given up, or over, MsgAberturaDesistida says the program will close, and the answer is no with
// `recusa` LeituraRecusada. A file another station's process holds alone is not waited for: no,
// with `recusa` EmUso, not told (the start-up tells MsgEmpresaEmUsoExclusivo). Any other failure is
// told as AbreFonte tells it.
bool AbreFonteNaEntrada(Sessao& sessao, RecusaFonte& recusa);
inline constexpr int MsgAguardandoAbertura = 5947;
inline constexpr int MsgAberturaDesistida = 5948;
// Opens the company set for this session alone (the long processes). When another session has the
// company open: message 216, the answer is no, and nothing was closed: the session stays on the
// company as it was, its set open shared (the files are held alone, db/BancoSeguro.h, before the
// set is closed, and the exclusive opening takes its locks from those holds). Once held, the
// months closed as stored join MesesFechados (AcrescentaMesesFechadosGravados): a run that checks
// them afterwards sees a padlock another station closed while the company was shared (a failure
// to read them goes to the error reporter, and the answer is no).
bool AbreFonteExclusiva(Sessao& sessao);
// Whether no other station has the company's files of the session's year and slot open now: a
// look before a question whose answer leads to AbreFonteExclusiva, so that 216 comes before it.
// Nothing stays held. A failure other than a file in use answers true (the opening meets it and
// tells it).
bool EmpresaSoDestaEstacao(Sessao& sessao);

// The destination set of another currency slot of the active company and year: its chart and
// journal databases ("P_" and "L_") opened into `Sessao::Destino`, a missing file or table created
// from the catalogue (without default rows). Message 216 when another session holds one of them,
// 21 with the path (22 with a table's name) when it cannot be opened otherwise; then nothing stays
// open. Open it before a transaction that uses it begins, and close it after that transaction
// ends: the connection keeps a file that an open transaction used attached until it ends.
bool AbreDestinoMoeda(Sessao& sessao, int moeda, bool exclusivo);
// The same opening for any chart file `plano` ("Plano", and "Centros" when `comCentros`) and
// journal file `diario` (its five tables; none when empty), for the processes that write another
// company or year: failures reach the caller as db::ErroBanco (ERRO_EM_USO when another session
// holds a file), with nothing left open.
void AbreConjuntoDestino(Sessao& sessao, const std::filesystem::path& plano, const std::filesystem::path& diario,
                         bool exclusivo, bool comCentros);
// The rename that gives a file made under another name its own: `de` takes the name `para` unless a
// file has that name; then nothing is replaced and the answer is false. Throws db::ErroBanco
// (ERRO_CAMINHO) on any other failure.
bool DaNomeSemSubstituir(const std::filesystem::path& de, const std::filesystem::path& para);
// A database file made whole before anything writes it, when it is missing: created with the
// tables `tabelas` (catalogue, name) and nothing in them under a name of this process's own (the
// file's name followed by ".novo-", the station, the process and a count), then given its own
// name by a rename that never replaces a file. A first write cut short (a kill, a full disk) thus
// never leaves a file of 0 bytes under the final name that the opening would refuse (21): at most a
// file under the other name, removed when found later beside the whole file (unless a station
// holds it, making it now). The final name is held (BancoSeguro) while it is made. A station that
// finds the name held by another (two stations opening one new year or company at once) waits, as
// a write waits for another station's (db::kEsperaOutraEstacao), and uses the file the other made
// once it is there and no longer held alone; when the other let go without a file, this one makes
// it. When the file appeared all the same (made without the hold), that one is used. A station
// waiting for the name looks for the file before each try of the hold: a file under the final name
// is whole, and once it is there the look takes no hold (only waits while the maker holds the name
// alone); the maker's shared opening of the file it has just made waits for the name the same way,
// where any other shared opening of a file held alone is refused at once.
// A file of 0 bytes beside the journal of its own first write (what a kill in such a write left
// before this routine existed) counts as missing: its journal goes first, never to be played back
// into the new file. With `vazioSemDiario` (the runs that replace the file's contents anyway) any
// file of 0 bytes does; without it (the opening of a company) a file of 0 bytes without such a
// journal is left to the opening, which refuses it as a damaged file.
// True when the file was made here; throws db::ErroBanco on a failure (ERRO_EM_USO when another
// station still holds the name once the wait is over), nothing left under the other name.
bool CriaBancoSeAusente(Sessao& sessao, const std::filesystem::path& arquivo,
                        const std::vector<std::pair<int, const char*>>& tabelas, bool vazioSemDiario = true);
// For the tests of two stations making one file at once: `gancho` runs right after this station
// gave a file it made its own name and let the name go (CriaBancoSeAusente), before anything opens
// the file. Null: nothing runs.
void DefineAposDarNome(void (*gancho)(const std::filesystem::path& arquivo));
// For the tests of a read another station's save keeps out as a company opens: `gancho` runs once
// a database file that was there already is open, right before the opening looks at its tables
// (the look that tells a file of another kind, or a damaged one, from the file it expects). Null:
// nothing runs.
void DefineAntesDeVerTabelas(void (*gancho)(const std::filesystem::path& arquivo));
// Closes the destination set (its reads let go first); nothing open: nothing happens.
void FechaDestino(Sessao& sessao);

// Ends the program: closes the files the program writes (the error report) and flushes what is
// buffered, puts the mouse pointer back, deletes "EmUso.Txt" from the program folder when
// `apagaEmUso` (the start-up accepted it as this user's own), and ends through the session's
// terminator. The one-argument form takes the flag from `Sessao::ApagaEmUso`.
[[noreturn]] void EncerraSistema(Sessao& sessao, bool apagaEmUso, int codigoSaida = 0);
[[noreturn]] void EncerraSistema(Sessao& sessao);

// Closes the company set and the general set, passing over their failures, and ends the program
// (a start-up or a change of company that cannot go on).
[[noreturn]] void FechaTudoEEncerra(Sessao& sessao);

}  // namespace ledra
