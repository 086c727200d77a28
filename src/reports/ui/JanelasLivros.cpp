/*
 * Fills the main window's catalogue with the report windows of the books and statements. Each
 * registration ties a window name to a function that makes its model workbook and a function that
 * builds its rows. Nothing is opened at registration: the catalogue keeps a lambda, which later
 * makes the model and hands it with the builder to JanelaRelatorio::Cria. The session is held by
 * address, so it must outlive the catalogue's entries.
 */
#include "reports/ui/JanelasLivros.h"

#include <functional>
#include <memory>

#include "platform/Sessao.h"
#include "reports/Livros.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/CatalogoJanelas.h"

namespace ledra::ui {

namespace {

using Modelo = std::function<std::shared_ptr<planilha::Pasta>()>;

void Registra(CatalogoJanelas& catalogo, Sessao& sessao, const char* nome, Modelo modelo,
              JanelaRelatorio::Construtor construtor) {
    Sessao* s = &sessao;
    // The lambda runs long after Registra has returned, so it holds its own copies of modelo and
    // construtor.
    catalogo.RegistraJanela(nome, [s, modelo, construtor](int id, QWidget* pai) {
        // modelo() runs at each opening, and before Cria is entered, so the model is made even
        // when Cria then answers null for a user without access.
        return JanelaRelatorio::Cria(*s, id, pai, modelo(), construtor);
    });
}

}  // namespace

void RegistraJanelasLivros(CatalogoJanelas& catalogo, Sessao& sessao) {
    // All rows convert to the same two function types, so the compiler accepts a model paired with
    // another report's builder: name, model and builder must be kept matching by hand.
    Registra(catalogo, sessao, "prnDiario", ModeloInternoDiario, MontaDiario);
    Registra(catalogo, sessao, "prnRazao", ModeloInternoRazao, MontaRazao);
    Registra(catalogo, sessao, "prnExtrato", ModeloInternoExtrato, MontaExtrato);
    Registra(catalogo, sessao, "prnBalancete", ModeloInternoBalancete, MontaBalancete);
    Registra(catalogo, sessao, "prnLivroCaixa", ModeloInternoLivroCaixa, MontaLivroCaixa);
    Registra(catalogo, sessao, "prnBalanco", ModeloInternoBalanco, MontaBalanco);
    Registra(catalogo, sessao, "prnLucroPrejuizo", ModeloInternoLucroPrejuizo, MontaLucroPrejuizo);
    Registra(catalogo, sessao, "prnAnalitico", ModeloInternoAnalitico, MontaAnalitico);
    Registra(catalogo, sessao, "prnLalur", ModeloInternoLalur, MontaLalur);
    Registra(catalogo, sessao, "prnCcuBalancete", ModeloInternoCcuBalancete, MontaCcuBalancete);
    Registra(catalogo, sessao, "prnCcuPrevisao", ModeloInternoCcuPrevisao, MontaCcuPrevisao);
    Registra(catalogo, sessao, "prnCcuLancamento", ModeloInternoCcuLancamento, MontaCcuLancamento);
    Registra(catalogo, sessao, "prnCcuResultado", ModeloInternoCcuResultado, MontaCcuResultado);
    Registra(catalogo, sessao, "prnCcuRazao", ModeloInternoCcuRazao, MontaCcuRazao);
    Registra(catalogo, sessao, "prnCcuDemonstra", ModeloInternoCcuDemonstra, MontaCcuDemonstra);
    Registra(catalogo, sessao, "prnCcuGerencial", ModeloInternoCcuGerencial, MontaCcuGerencial);
    Registra(catalogo, sessao, "prnCcuDirf", ModeloInternoCcuDirf, MontaCcuDirf);
}

}  // namespace ledra::ui
