#pragma once
// The rules of the participants registry: the companies and persons that journal entries name
// (Participa of the company's management database). The record is shown one field per row; each
// cell edit is written when it ends, by the rules of its field; new participants are numbered by
// the database.
#include <array>
#include <string>
#include <vector>

namespace ledra {

class Sessao;

class CadastroParticipantes {
public:
    static constexpr int kLinhas = 39;      // rows of the record grid
    static constexpr long kComando = 178;    // the window id whose rights apply

    struct LinhaRegistro {
        const char* titulo;  // caption of the row
        int campo;           // field of Participa shown in the row
    };
    // The 39 rows in screen order (row 1 the key, not editable).
    static const std::array<LinhaRegistro, kLinhas>& Linhas();
    // The most characters the row's field keeps: the declared size of a text field, 10 for the
    // two dates, 0 for the key.
    static int TamanhoMaximo(int campo);

    struct Participante {
        long codigo = 0;
        std::string reduzido;
    };

    explicit CadastroParticipantes(Sessao& sessao);

    // 2 (consultation) for everybody while the company's databases have the older structure
    // (the check shows its own message), otherwise the user's rights for the window; anything
    // but 1 is read-only.
    int NivelAcesso();

    // Every participant in key order (no limit on the count).
    std::vector<Participante> Lista();

    // The texts of the 39 rows for participant `codigo` (row 1 the key as "000"; the dates as
    // DD/MM/YYYY, empty for none). A participant not found: message 106, false.
    bool Mostra(long codigo, std::array<std::string, kLinhas>& valores);

    // The end of the edit of `campo` of participant `codigo` with the typed text `digitado`.
    // Answers the text the cell shows: what was stored. The text is cut to the field's size and
    // trimmed; the state in capitals; a CNPJ or CPF checked and formatted (86/94, stored all the
    // same); a date completed from the active period, 0 when empty; a date no calendar has (a day
    // or a month typed that no date has included, "15/13/2025") shows 215 and writes nothing; a
    // postal code (CEP) written with its hyphen or dots keeps its digits ("36010-010" as
    // "36010010"), and one that is no CEP (more or fewer than eight digits, "3013"), one with a
    // letter while the participant's "Código do País" names no other country than Brazil, or a code
    // from abroad longer than the field shows 5595 and writes nothing (CepDigitado). A participant not
    // found (106), or a value the database refuses (the failure reported), writes nothing and
    // answers the stored value.
    std::string GravaCampo(long codigo, int campo, const std::string& digitado);
    // Whether the last GravaCampo refused the text typed for the row's rule (215, 5595): the
    // person is to type it again.
    bool UltimoRecusado() const { return recusado_; }

    // Inserir: question 82; on Yes a record with every text empty and no dates, the free code
    // today's date and the short name "< NOVO >". Answers the key the database gave it (the
    // record then current), 0 when refused or failed.
    long Insere();

    // "&Lançamentos": message 1483 and false when no entry names participant `codigo`;
    // otherwise IndiceSelecao = the key, RetornoSelecao = its short name, true.
    bool PreparaLancamentos(long codigo);

    // The text of a stored field as a row shows it.
    static std::string TextoCampo(int campo, const std::string& texto, long serial);

private:
    std::string Armazenado(long codigo, int campo);
    void Reporta(int numero, const std::string& descricao);
    std::string DataHoje() const;
    Sessao& s_;
    bool recusado_ = false;
};

}  // namespace ledra
