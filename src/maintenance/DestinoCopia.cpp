#include "maintenance/DestinoCopia.h"

#include <system_error>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"

namespace ledra {

namespace C = db::campos;

std::filesystem::path ArquivoDestino(const Sessao& s, const DestinoCopia& d, const std::string& prefixo) {
    return PastaEmpresa(s, d.Empresa) / NomeBancoAno(prefixo, d.Moeda, d.Ano);
}

void PlanoDestino::Abre(const std::filesystem::path& caminho, bool comCentros) {
    std::error_code erro;
    std::filesystem::create_directories(caminho.parent_path(), erro);
    s_.Destino.BancoPlano = s_.Conexao->AbreBanco(caminho, true);
    s_.Destino.TabPlano = s_.Destino.BancoPlano->AbreTabela(C::Plano::kCatalogo, "Plano");
    s_.Destino.TabPlano->Index("PrimaryKey");
    if (!comCentros) return;
    s_.Destino.TabSaldosCentro = s_.Destino.BancoPlano->AbreTabela(C::SaldoCentros::kCatalogo, "Centros");
    s_.Destino.TabSaldosCentro->Index("PrimaryKey");
}

PlanoDestino::~PlanoDestino() {
    try {
        // A file is let go only when no statement of the connection still reads.
        if (s_.Conexao) s_.Conexao->LiberaLeituras();
        if (s_.Destino.BancoPlano) s_.Destino.BancoPlano->Fecha();
    } catch (...) {
    }
    s_.Destino.TabPlano.reset();
    s_.Destino.TabSaldosCentro.reset();
    s_.Destino.BancoPlano.reset();
}

}  // namespace ledra
