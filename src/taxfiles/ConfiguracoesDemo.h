#pragma once
// The settings of the electronic files that the demonstration company starts with, so that a
// first ECD or ECF with the windows' defaults is written whole: the book's number, nature and
// registry (NIRE), the closing of the fiscal year, the municipality, the responsible registration
// of record 0007, the signatory (an administrator) and the accountant with valid CPFs, e-mails and
// telephones, and the ECF's municipality, legal nature and activity. The demo generator calls it
// with the finished company open (OpcoesDemo::complemento).
namespace ledra {

class Sessao;

// Writes "Magnetico787.Txt" and "MagneticoECF.Txt" of the active company for the session year.
// False (message 204 shown) when a file cannot be written.
bool GravaConfiguracoesFiscaisDemo(Sessao& sessao);

}  // namespace ledra
