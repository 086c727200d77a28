#include "taxfiles/ConfiguracoesDemo.h"

#include <string>

#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/ConfiguracaoEcf.h"

namespace ledra {

namespace {

// The people of the books, as the company's parameters name them.
constexpr const char* kSignatario = "JOAO CARLOS PEREIRA";
constexpr const char* kCpfSignatario = "52998224725";
constexpr const char* kContador = "MARIA APARECIDA SOUZA";
constexpr const char* kCpfContador = "11144477735";

void Signatarios(std::array<std::string, 20>& j930, const std::string& fimDoAno) {
    // the signatory: an administrator (qualification code 205), no CRC
    j930[0] = kSignatario;
    j930[1] = kCpfSignatario;
    j930[2] = "Administrador";
    j930[3] = "205";
    j930[10] = "joao.pereira@empresaexemplo.com.br";
    j930[11] = "1132510000";
    // the accountant (code 900) with the CRC of its state
    j930[5] = kContador;
    j930[6] = kCpfContador;
    j930[7] = "Contador";
    j930[8] = "900";
    j930[9] = "1SP123456O7";
    j930[15] = "maria.souza@contabilsouza.com.br";
    j930[16] = "1132510001";
    j930[17] = "SP";
    j930[18] = "SP2025001234";
    j930[19] = fimDoAno;
}

}  // namespace

bool GravaConfiguracoesFiscaisDemo(Sessao& s) {
    const std::string ano = Format(s.AnoAtual, "0000");
    const std::string fimDoAno = "3112" + ano;

    ConfiguracaoEcd ecd;
    ecd.I030[0] = "1";
    ecd.I030[1] = "DIARIO GERAL";
    ecd.I030[2] = "35212345678";  // the NIRE of the company's registry (JUCESP)
    ecd.I030[3] = "15032010";
    ecd.I030[5] = "SP";
    ecd.I030[6] = "110042490114";
    ecd.I030[7] = fimDoAno;
    ecd.Registros0007 = {{ecd.I030[5], ecd.I030[6]}};
    ecd.SE = {1, 0, 1, 0, 0, 0};  // normal start, has a NIRE, original book, not of large size
    ecd.CodigoMunicipio = "35-50308";
    ecd.NomeMunicipio = "SAO PAULO";
    ecd.Responsavel1 = true;
    std::array<std::string, 20> pessoas{};
    Signatarios(pessoas, fimDoAno);
    for (size_t i = 0; i < pessoas.size(); ++i) ecd.J930[i] = pessoas[i];
    if (!GravaConfiguracoes(s, ecd)) return false;

    ConfiguracaoEcf ecf;
    ecf.J930 = pessoas;
    ecf.CodigoMunicipio = {"3550308", "2062", "4649499"};
    ecf.DescricaoMunicipio = {"SAO PAULO", "SOCIEDADE EMPRESARIA LIMITADA",
                              "COMERCIO ATACADISTA DE OUTROS EQUIPAMENTOS E ARTIGOS DE USO PESSOAL E DOMESTICO"};
    return GravaConfiguracaoEcf(s, ecf);
}

}  // namespace ledra
