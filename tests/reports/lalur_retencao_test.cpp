// The LALUR built over a year in the middle of a way back: its end names what is held and the way
// to finish, and a hold only after the period's last month is not named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "platform/text/Formato.h"
#include "reports/Livros.h"
#include "support/LivrosTeste.h"
#include "support/RetencaoTeste.h"

namespace ledra::teste {
namespace {

class LalurRetencaoTeste : public LivrosTeste {
protected:
    void SetUp() override {
        LivrosTeste::SetUp();
        Conta(10, "00010", "1.01", "Banco", "A", "D");
        Conta(30, "00030", "3.01", "Receitas", "A", "C");
        Conta(40, "00040", "2.01", "Lucros", "A", "C");
        DefinePlano(10, db::campos::Plano::Selecionado, db::Valor("+"));
        Lanc(3, 10, 1, 10, 30, 500.0);
    }
    void Lalur(const std::string& fim) {
        Roda(115, ModeloInternoLalur(), MontaLalur, [&](ParametrosRelatorio& p) { Periodo(p, "01/01/2024", fim); });
    }
    std::string Texto(int numero) const {
        for (const auto& c : mensagens.chamadas)
            if (c.numero == numero) return c.texto;
        return {};
    }
};

TEST_F(LalurRetencaoTeste, NomeiaORetidoEOCaminho) {
    const long dividendo = Lanc(6, 30, 995, 40, 10, 120.0, false);
    Retem(*sessao, {{6, 30, "2.01", "Apuração do Resultado", false, "3", "3.01"}},
                 {{dividendo, 6, 30, 40, 10, 120.0, true, 0, 0}});
    Lalur("31/12/2024");
    EXPECT_EQ(Texto(6000),
              "O LALUR leva os livros como estão agora, e o ano está no meio de um caminho de volta por um mês "
              "fechado, com a apuração de 30/06/2024 desfeita e ainda não feita de novo e, retido no lote 995 (após "
              "apuração) até a apuração do seu mês ser feita de novo, o lançamento " +
                  Format(dividendo, "000000") +
                  " de 30/06/2024 no valor de 120,00: termine o caminho (faça de novo a apuração de 30/06/2024 "
                  "(Processo > Apuração de resultado): o lançamento retido volta com ela) e monte o LALUR de novo.");
    // A LALUR of the months before the hold reads nothing it will change.
    mensagens.Limpa();
    Lalur("31/05/2024");
    EXPECT_EQ(Texto(6000), "");
}

}  // namespace
}  // namespace ledra::teste
