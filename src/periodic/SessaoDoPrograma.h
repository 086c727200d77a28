#pragma once
// The session of the running program as its start-up prepares it, before the main window opens.
namespace ledra {

class Sessao;

// Every end of the program ends the process (the session's terminator), and a refusal of core or
// the shell that sends the person into closed months offers the way back, which the closing's layer
// runs (the session's offer hook, InstalaOfertaCaminho). The program's start-up calls it once; a
// test prepares its session with it to see what the program's session does.
void PreparaSessaoDoPrograma(Sessao& sessao);

}  // namespace ledra
