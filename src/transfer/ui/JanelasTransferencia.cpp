#include "transfer/ui/JanelasTransferencia.h"

#include <QObject>
#include <QWidget>

#include "models/JanelaModelo.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/ui/JanelaRelatorio.h"
#include "shell/ui/CatalogoJanelas.h"
#include "transfer/EstruturaTransferencia.h"

namespace ledra::ui {

namespace {

// The active cell of the structure sheet, or nothing while another sheet is shown.
bool CelulaEstrutura(JanelaModelo& modelo, int& linha, int& coluna) {
    if (modelo.PlanilhaAtual != 1) return false;
    modelo.Grade().GetActiveCell(linha, coluna);
    return linha >= 1 && coluna >= 1;
}

// The picker for whole columns: every code picked goes to its own column from the active one.
void InsereCodigos(Sessao& s, JanelaRelatorio& j, bool exportacao) {
    JanelaModelo& modelo = j.Modelo();
    int linha = 0, coluna = 0;
    if (!exportacao && !CelulaEstrutura(modelo, linha, coluna)) return;
    if (exportacao) modelo.Grade().GetActiveCell(linha, coluna);
    if (coluna < 1) return;
    s.CodigoParaImportacao = !exportacao;
    const std::string escolhido = j.SelecionaCodigo(j.Shell().Tipo().mascaraCodigos);
    s.CodigoParaImportacao = false;
    j.FocaGrade();
    if (escolhido.empty()) return;
    AplicaCodigosModelo(modelo.Grade(), coluna, s.ItensSelecionados, exportacao);
    modelo.ModeloAlterado = true;
}

}  // namespace

QWidget* CriaModeloImporta(Sessao& s, int id, QWidget* pai) {
    auto* w = JanelaRelatorio::Cria(s, id, pai, ModeloInternoImportacao(), ExecutaImportacaoModelo);
    auto* j = dynamic_cast<JanelaRelatorio*>(w);
    if (!j) return w;
    ShellRelatorio& shell = j->Shell();
    JanelaModelo& modelo = j->Modelo();
    shell.ModoExecucao = [&s, &modelo] { return ModoModeloTransferencia(s, modelo.Grade(), kJanelaImportacao); };
    shell.AoIniciarEdicao = [&modelo](std::string& texto) {
        int r = 0, c = 0;
        return CelulaEstrutura(modelo, r, c) && IniciaEdicaoImportacao(modelo.Grade(), r, c, texto);
    };
    shell.AoTerminarEdicao = [&modelo](std::string& texto) {
        int r = 0, c = 0;
        return !CelulaEstrutura(modelo, r, c) || TerminaEdicaoImportacao(modelo.Grade(), r, c, texto);
    };
    shell.AoInserirCodigo = [&s, j] { InsereCodigos(s, *j, false); };
    return w;
}

QWidget* CriaModeloExporta(Sessao& s, int id, QWidget* pai) {
    auto* w = JanelaRelatorio::Cria(s, id, pai, ModeloInternoExportacao(), ExecutaExportacaoModelo);
    auto* j = dynamic_cast<JanelaRelatorio*>(w);
    if (!j) return w;
    ShellRelatorio& shell = j->Shell();
    JanelaModelo& modelo = j->Modelo();
    shell.ModoExecucao = [&s, &modelo] { return ModoModeloTransferencia(s, modelo.Grade(), kJanelaExportacao); };
    shell.AoTerminarEdicao = [&modelo](std::string& texto) {
        int r = 0, c = 0;
        if (CelulaEstrutura(modelo, r, c)) TerminaEdicaoExportacao(r, texto);
        return true;
    };
    shell.AoInserirCodigo = [&s, j] { InsereCodigos(s, *j, true); };
    shell.SalvaTextoDoRelatorio = true;
    modelo.GravaTexto = [&s, &modelo](const std::string& caminho) { return GravaExportacaoModelo(s, modelo.Grade(), caminho); };
    const planilha::Pasta* pasta = &modelo.Grade();
    QObject::connect(j, &QObject::destroyed, [pasta] { EsqueceExportacaoModelo(pasta); });
    return w;
}

void RegistraJanelasTransferencia(CatalogoJanelas& catalogo, Sessao& sessao) {
    Sessao* s = &sessao;
    catalogo.RegistraJanela("ModeloImporta", [s](int id, QWidget* pai) { return CriaModeloImporta(*s, id, pai); });
    catalogo.RegistraJanela("ModeloExporta", [s](int id, QWidget* pai) { return CriaModeloExporta(*s, id, pai); });
}

}  // namespace ledra::ui
