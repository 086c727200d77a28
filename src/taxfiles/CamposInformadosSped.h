#pragma once
// The fields of the ECD, of the ECF and of the MANAD's 0000 that a person fills: a box of the file's window (kept in
// its settings file, "Magnetico787.Txt" or "MagneticoECF.Txt") or a field of the company register
// (Edição > Empresa). One list per file kind holds every such field of the records the run writes,
// each with the value as the file would carry it, whether the run requires it, its form and where
// the person fills it; the run checks the whole list before anything is written, so that a field
// found later is added in one place. A field the layout requires that is empty, or a field of
// another form than its own (a character the file's code page lacks, such as "€" or an emoji in
// ISO-8859-1, which the file would write as "?", included), stops the run with every finding named;
// a field is empty as the file writes it (sped::VazioNoArquivo).
#include <functional>
#include <string>
#include <vector>

#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/Sped.h"

namespace ledra {

class Sessao;

// The company register's values the files write (the active company's row of Empresas), as stored.
struct CadastroSped {
    std::string Nome, Nome80, CNPJ, UF, Cidade, Logradouro, Numero, Complemento, Bairro, CEP, Email;
    std::string InscricaoEstadual, InscricaoMunicipal, CEI;
    // The name the files write: Nome80, or Nome when Nome80 is empty, without blanks at the ends.
    std::string NomeArquivo() const;
};
// The active company's row; an empty register when the company is not found.
CadastroSped LeCadastroSped(Sessao& sessao);

// The form a filled field must have, as the file writes it.
enum class FormaCampoSped {
    Livre,       // any text
    Digitos,     // exactly `Digitos` digits and nothing else
    Data,        // ddmmyyyy, a day that exists
    DataDoAno,   // a Data inside the year `Ano`
    CpfOuCnpj,   // a CPF or a CNPJ the authority accepts (DocumentoFederalValido)
    Cnpj,        // 14 digits and nothing else, a CNPJ the authority accepts
    CnpjOuCpf,   // the register's document: 14 digits a CNPJ or 11 a CPF, nothing else, accepted
    Percentual,  // the ECF's percentage (PercentualEcfValido)
    Numero,      // digits only, at least one
    ZeroOuUm,    // "0" or "1"
    Estado,      // the two letters of one of the 27 states (CodigoEstadoFederacao)
};

// One field of a file.
struct CampoSped {
    std::string Registro;  // the record that carries it ("J930")
    std::string Local;     // where the person fills it, as the finding names it
    std::string Valor;     // as the file would carry it
    std::string Digitado;  // as the person left it (shown in a finding)
    bool Exigido = false;
    FormaCampoSped Forma = FormaCampoSped::Livre;
    int Digitos = 0;  // FormaCampoSped::Digitos
    int Ano = 0;      // FormaCampoSped::DataDoAno
    int Maximo = 0;   // the most characters the layout takes (0: no limit of its own)
    // Codes numbered by state (the municipality, the NIRE) begin with the company's state code:
    // its two digits, empty when the state is not known.
    std::string Estado;
    // The file's code page: a character it lacks would be written "?".
    sped::CodigoPagina Pagina = sped::CodigoPagina::Iso88591;
    // Why the list's builder refused the value (an account the chart lacks), told as its form.
    std::string Recusa;
};

// The findings of a list, each one line of its message (a place named once).
struct ApontamentosSped {
    std::vector<std::string> Vazios;      // required and empty: 5311 (ECD), 5415 (ECF)
    std::vector<std::string> Documentos;  // a CPF or CNPJ of a person's box the authority refuses: 5411, 5416
    std::vector<std::string> Formas;      // another form than the field's own: 5470, 5471
    bool Nenhum() const { return Vazios.empty() && Documentos.empty() && Formas.empty(); }
};

// "Cadastro da empresa (Edição > Empresa): " and the register window's caption.
std::string LocalCadastroSped(const std::string& legenda);

// The lists of a run of `ano`: the ECD's records 0000, 0007, 0035, I012, I015, I030, J900, J930,
// J932 and J935; the ECF's 0000, 0020, 0030, 0035 and 0930.
// `contaI015` judges each account typed for I015 against the chart: empty when it is an analytic
// account of the chart not marked for deletion, else why not (told as the field's form); null
// leaves the accounts unjudged.
using ContaInformadaSped = std::function<std::string(const std::string& conta)>;
std::vector<CampoSped> CamposEcd(const ConfiguracaoEcd& c, const CadastroSped& cadastro, int ano,
                                 const ContaInformadaSped& contaI015 = {});
std::vector<CampoSped> CamposEcf(const ConfiguracaoEcf& c, const CadastroSped& cadastro, int ano);
// The MANAD's 0000 (Windows-1252): the company's name, its CNPJ or CPF and its state, required, and
// its other registration numbers.
std::vector<CampoSped> CamposManad(const CadastroSped& cadastro);
ApontamentosSped ConfereCamposSped(const std::vector<CampoSped>& campos);

// Whether a text is a day that exists, written ddmmyyyy.
bool DataSpedValida(const std::string& data);

}  // namespace ledra
