/*
 * Copies the chart's and the centres' balance rows whole into one map, and builds a zeroed centre
 * row as pairs of field position and value. The picture walks the session's own tables, so it
 * leaves their index and current record changed.
 */
#include "support/SaldosTeste.h"

#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"

namespace ledra::teste {

namespace campos = db::campos;

FotoSaldos FotografaSaldos(Sessao& s) {
    FotoSaldos foto;
    for (db::Tabela* t : {s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get()}) {
        const bool centros = t == s.Fonte.TabSaldosCentro.get();
        t->Index("PrimaryKey");
        if (t->Vazia()) continue;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            std::vector<db::Valor> linha;
            for (int i = 0; i < t->Campos(); ++i) linha.push_back(t->Campo(i));
            const long codigo =
                static_cast<long>(t->Campo(centros ? campos::SaldoCentros::Codigo : campos::Plano::Codigo).ComoLong());
            foto[{codigo, centros ? t->Campo(campos::SaldoCentros::Centro).ComoTexto() : std::string()}] =
                std::move(linha);
        }
    }
    return foto;
}

std::vector<std::pair<int, db::Valor>> LinhaSaldoCentros(long conta, const std::string& centro) {
    std::vector<std::pair<int, db::Valor>> linha{{campos::SaldoCentros::Codigo, db::Valor(conta)},
                                                 {campos::SaldoCentros::Centro, db::Valor(centro)}};
    // The amounts are taken as one unbroken run of positions, from the opening balance to
    // December's Previsto column, so a single loop covers them.
    const int ultimo = db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto);
    for (int i = campos::SaldoCentros::SaldoInicial; i <= ultimo; ++i) linha.emplace_back(i, db::Valor(0.0));
    return linha;
}

}  // namespace ledra::teste
