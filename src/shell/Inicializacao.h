#pragma once
// Start-up and shutdown of the program, run by the main window through the session's
// JanelaPrincipal (shell/JanelaPrincipal.h).
//
// Start-up, in this order (the guarded steps end the program with message 26 on any failure,
// through EncerraSistema):
//   1 product constants; 2 the program folder (guarded); 3 "EmUso.Txt" missing: 26, then how to
//   start through the launcher (kMsgIniciePeloLancador), and the end; every failed start exits 1;
//   4 the hand-off file read and checked (guarded: a file that is not the user's own is left
//   where it is, a bad own file is deleted); 5 PastaDados; 6 the about box as splash;
//   7 the background colour from "CorFundo.Txt" (0 without it; never fatal); 8 the preferences
//   (with the company release: no released company ends the program); 9 tools by rights;
//   10 month names (messages 901..912); 11 company and period from the session key; 12 the
//   general and basic databases, 13 the company's databases (a failure: FechaFonte, FechaGeral,
//   EncerraSistema after the opener's 21/22, without 26); 14 the company record, then the tools
//   by rights once more so that option 15 follows the company; 15 the status bar (which saves
//   the preferences); 16 the month-closed flags; 17 the after-closing tool; 18 the participants
//   tool; 20-23 the main window shown; 24 after a conversion the notes (modal) and the diagnosis;
//   25 otherwise message 157 when the sums are pending; 26 otherwise the structure check (1004);
//   27 ArquivoAjuda; 28 the focus to the about box's OK button.
#include <filesystem>

namespace ledra {

// After 26 when the hand-off file is missing: the program is started by the launcher.
inline constexpr int kMsgIniciePeloLancador = 5280;

class Sessao;

// Runs the whole start-up for the program folder `pastaPrograma` (the executable's folder).
// The session must carry its services (Mensagens, Erros, Fim) and may carry Principal (the main
// window) and FerramentasPrincipal (created here when empty). Returns when the program is up;
// every failure ends through EncerraSistema (which in tests throws SistemaEncerrado).
void IniciaSistema(Sessao& sessao, const std::filesystem::path& pastaPrograma);

// The main window's close question: message 1002; true only on Yes. A failure of the message
// service answers false (the window stays open).
bool ConfirmaEncerramento(Sessao& sessao);

// The main window's unload: unloads every window, all or none (JanelaPrincipal::UnloadTudo),
// saves the preferences, closes the company and then the general databases, closes the help
// viewer and ends through EncerraSistema (which deletes "EmUso.Txt"). Every step runs even when
// an earlier one failed. Returns only when a window stayed open ("Cancelar" to its question, a
// save not done): then nothing has been closed or saved, and the program goes on as after "Não"
// to the close question.
void EncerraPrincipal(Sessao& sessao);

// ---- "CorFundo.Txt": one decimal number, red + 256 green + 65536 blue (0 black, 16777215 white)
inline long CorRGB(int vermelho, int verde, int azul) {
    return static_cast<long>(vermelho & 255) + 256L * (verde & 255) + 65536L * (azul & 255);
}
inline int VermelhoDe(long cor) { return static_cast<int>(cor & 255); }
inline int VerdeDe(long cor) { return static_cast<int>((cor >> 8) & 255); }
inline int AzulDe(long cor) { return static_cast<int>((cor >> 16) & 255); }

// The colour of "CorFundo.Txt" in the program folder; 0 when the file is missing or holds no
// number (a value outside 0..16777215 also reads as 0).
long LeCorFundo(const std::filesystem::path& pastaPrograma);
// Writes the file anew with the number as its only line (CR LF). Throws on failure.
void GravaCorFundo(const std::filesystem::path& pastaPrograma, long cor);

}  // namespace ledra
