#pragma once
// The table catalogue: every table structure the system creates, declared once, as data.
// A catalogue number names a structure; the same structure may be created under other table
// names (work tables), so the name here is only the usual one.
#include <string>
#include <vector>

namespace ledra::db {

enum class TipoCampo {
    Byte,     // 0 to 255
    Integer,  // 16-bit signed
    Long,     // 32-bit signed
    Double,
    Text,     // up to `tamanho` characters (characters, not bytes)
    Memo,     // text without a size limit
};

struct DefCampo {
    std::string nome;
    TipoCampo tipo = TipoCampo::Text;
    int tamanho = 0;         // Text: maximum characters (0 -> 255)
    bool contador = false;   // counter assigned by the engine on AddNew, never reused
    bool semCaixa = false;   // compared without regard to case and accents (names, descriptions)
    bool obrigatorio = false;  // Null refused
};

struct DefIndice {
    std::string nome;                 // matched without regard to case
    std::vector<std::string> campos;  // field names in key order
    bool unico = false;
    bool primario = false;
};

struct DefTabela {
    int numero = 0;
    std::string nome;  // usual table name inside its database
    std::vector<DefCampo> campos;    // in position order
    std::vector<DefIndice> indices;
    // What a person keeps in the table, in the words of the windows that save it ("as capas de
    // lote"): a failure of a save names that, never the table's internal name.
    std::string descricao;
};

// The structure of a catalogue number; nullptr when the number is not assigned (2, 3, > 26).
const DefTabela* CatalogoTabelas(int numero);

}  // namespace ledra::db
