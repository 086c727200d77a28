#pragma once
// The periodic windows in the main window's catalogue: the periodic functions window (a child
// window, commands 50 to 56) and, by the names its launcher and the commands use, the closing
// ("pcsApuracao"), the after-closing batch ("pcsLote995"), the tax provision ("pcsProvisaoI"), the equity correction ("pcsPatrimonio"), the conversion by a divisor ("pcsMoedaFator"), the currency-slot conversion ("pcsMoedaTabela"), the results view ("pcsResultados") and
// the repositioning ("frmReposicionar", command 186).
namespace ledra {
class Sessao;
}

namespace ledra::ui {

class CatalogoJanelas;

void RegistraJanelasPeriodicas(CatalogoJanelas& catalogo, Sessao& sessao);

}  // namespace ledra::ui
