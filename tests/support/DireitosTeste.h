#pragma once
// Rights texts for tests: 1,199 bytes, access characters 1..199 and release bytes 201..1199.
#include <initializer_list>
#include <string>

namespace ledra::teste {

// Releases the given companies to user slot `slot` (1 to 8: slot 1 is the bit of value 128).
inline std::string DireitosLiberando(std::initializer_list<int> empresas, int slot = 1) {
    std::string d(1199, ' ');
    for (int i = 200; i < 1199; ++i) d[static_cast<size_t>(i)] = '\0';
    for (int n : empresas) {
        unsigned char& b = reinterpret_cast<unsigned char&>(d[static_cast<size_t>(200 + n - 1)]);
        b = static_cast<unsigned char>(b | (1u << (8 - slot)));
    }
    return d;
}

// Full use of every command and the given companies released to user slot 1.
inline std::string TodosOsDireitos(std::initializer_list<int> empresas) {
    std::string d = DireitosLiberando(empresas, 1);
    for (int i = 0; i < 199; ++i) d[static_cast<size_t>(i)] = 'L';
    return d;
}

}  // namespace ledra::teste
