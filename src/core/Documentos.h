#pragma once
// Check digits of the federal taxpayer numbers: the CNPJ of a legal entity (14 digits) and the
// CPF of a person (11 digits), each ending in two check digits.
//
// The windows call these when the person leaves a CNPJ or CPF field and take the text back as
// the routine left it. The routines never refuse or blank a number: they bring it into the
// display form and, when the check digits are wrong, tell the person which number would be right.
#include <string>
#include <string_view>

namespace ledra {

class ServicoMensagens;

// A CNPJ field. Empty (or only blanks and punctuation): accepted, unchanged. A character that is
// not a digit, or a count of digits other than 11 or 14: message 86 ("CNPJ"), text unchanged.
// Eleven digits: the number is a CPF and goes through ValidaCPF. Fourteen digits: the text
// becomes nn.nnn.nnn/nnnn-nn; wrong check digits show message 94 ("CNPJ", the text, the right
// number) and the text keeps the digits as typed. False when a message was shown.
// A window with more than one such field names the one refused in place of "CNPJ" and "CPF"
// (`nomeCnpj`, `nomeCpf`: "CPF do Contador (aba J0930-C)").
bool ValidaCNPJ(ServicoMensagens& mensagens, std::string& texto, const std::string& nomeCnpj = "CNPJ",
                const std::string& nomeCpf = "CPF");

// A CPF field, by the same rules: exactly 11 digits, display form nnn.nnn.nnn-nn, messages 86
// and 94 with "CPF" (or `nome`). False when a message was shown.
bool ValidaCPF(ServicoMensagens& mensagens, std::string& texto, const std::string& nome = "CPF");

// Whether a CPF or CNPJ, typed with or without its punctuation, is one the tax authority accepts:
// 11 or 14 digits and nothing else, the check digits right, and not one digit repeated throughout
// ("000.000.000-00" passes the check-digit rule but is no one's number). Shows nothing: the tax
// files' runs and the company registration refuse with their own messages.
bool DocumentoFederalValido(std::string_view texto);

}  // namespace ledra
