#pragma once
// The offer, after a text that sends the person into closed months, to do the way back now: the
// refusals of the closed months (core, the padlock of the shell) ask it here, and the run of the
// way back (periodic/CaminhoRetido.h), which undoes closings, answers it through the session's
// hook `Sessao::OfertaCaminho`, set by the program's start-up (InstalaOfertaCaminho).
#include <vector>

namespace ledra {

class Sessao;

// Offered after a text that sends the person into the closed months `abrir` to change month
// `mesAlterar` (0: the earliest of them): nothing when no closing has to be undone for them, nor
// while the session is inside a transaction (the run holds the company alone). Without full access
// to the period selection, the text says who must run it (5993) and nothing is asked. Otherwise
// question 5990 (Não by default); on Sim one question 5991 per entry to measure again, then the
// run. Another station that has the company open is told (216) before anything is asked, and
// nothing is asked then. True when the run committed; `perguntou` (may be null) whether 5990 was
// asked. Nothing is offered in a session without the hook.
bool OfereceCaminho(Sessao& sessao, const std::vector<int>& abrir, int mesAlterar = 0, bool* perguntou = nullptr);

}  // namespace ledra
