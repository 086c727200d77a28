#pragma once
// What a long read asks of the books, for the tests of the reads in parts.
#include <functional>

#include "platform/db/Conexao.h"

namespace ledra::teste {

// The pages the connection asks for while `leitura` runs (its reads let go first), and in
// `retida` the most it asked for between two let-gos of its reads: what another station's save
// may wait for.
inline unsigned PaginasDaLeitura(db::Conexao& con, const std::function<void()>& leitura, unsigned& retida) {
    con.LiberaLeituras();
    const unsigned antes = con.PaginasLidas();
    con.ZeraLeituraRetida();
    leitura();
    retida = con.MaiorLeituraRetida();
    return con.PaginasLidas() - antes;
}

}  // namespace ledra::teste
