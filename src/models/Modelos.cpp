/*
 * Carries a model window's workbook through its life: loading the default or factory model,
 * opening, saving and exporting, asking about unsaved edits, and editing or hiding rows and
 * columns. The grid's tag holds the path of the model's file and is empty for the built-in model;
 * the caption, the proposed file name and the default mark follow from it. ModeloAlterado guards
 * the edits: opening and starting a new model pass through ConfirmaSaidaModelo first, which may
 * itself save through AbreSalvaModelo. The auxiliary sheet carries a stamp of session key, report
 * mark and row count, which decides whether the report sheet can be shown and whether the user is
 * told of another company or period. Most helpers select a sheet to work on, so the order of the
 * SetSheet calls matters.
 */
#include "models/Modelos.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/Arquivos.h"
#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/TextosConfiguracao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/AjudantesPlanilha.h"
#include "platform/workbook/Pasta.h"
#include "shell/TiposModelo.h"

namespace fs = std::filesystem;

namespace ledra {

namespace {

constexpr int kMensagemModeloIlegivel = 5100;

// With no message service the answer is RespostaOk, so callers need no null test of their own.
int Mostra(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "", const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1, t2, t3) : RespostaOk;
}

void Registra(Sessao& s, int numero, const std::string& descricao) {
    if (s.Erros) s.Erros->RegistraErro(numero, descricao);
}

std::string Maiusculas(std::string t) {
    // The cast to unsigned char is required: toupper is undefined for the negative values that
    // accented bytes have where char is signed.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

bool TerminaCom(const std::string& t, const std::string& fim) {
    return t.size() >= fim.size() && Maiusculas(t.substr(t.size() - fim.size())) == Maiusculas(fim);
}

std::string DepoisDaBarra(const std::string& caminho) {
    const size_t barra = caminho.find_last_of("/\\");
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

// The tool "ID_Seleção" showing that the model is (or is not) the user's default.
void MarcaSelecao(JanelaModelo& janela, bool padrao) {
    // MarcaPadrao is more than a display mark: AlternaModeloPadrao reads it to decide whether the
    // tool sets or clears the default. It must therefore be set before the window is told of the
    // change.
    janela.DicaSelecao = padrao ? kDicaRemoverPadrao : kDicaSelecionarPadrao;
    janela.MarcaPadrao = padrao ? "#" : "";
    if (janela.AoMudarFerramenta) janela.AoMudarFerramenta("ID_Seleção");
}

std::string PastaDoComando(const Sessao& s, int comando) {
    const int elemento = ElementoPastaModelos(comando);
    return s.PreferenciasUsuario[static_cast<size_t>(elemento)];
}

// The stamp's company (last three characters) and period (first seven) against the session's.
bool CarimboDeOutraSessao(const Sessao& s, const std::string& chave) {
    // What stands between the first seven and the last three characters is not compared. Keys
    // shorter than that are compared whole, without an error.
    const std::string& atual = s.ChaveSessao();
    auto direita = [](const std::string& t) { return t.size() >= 3 ? t.substr(t.size() - 3) : t; };
    return direita(chave) != direita(atual) || chave.substr(0, 7) != atual.substr(0, 7);
}

void AvisaOutraSessao(Sessao& s, const JanelaModelo& janela, const std::string& chave) {
    const std::string empresa = chave.size() >= 3 ? chave.substr(chave.size() - 3) : chave;
    Mostra(s, 2010, janela.TituloAviso(), empresa, chave.substr(0, 7));
}

void LeArquivoModelo(planilha::Pasta& grade, const std::string& caminho, bool completaFolhas) {
    int tipo = planilha::TipoArquivoPasta;
    grade.Read(ResolveCaminho(caminho), tipo);
    // Later steps write to the auxiliary sheet, so a file with fewer sheets is filled up to it
    // when the caller asks.
    if (completaFolhas && grade.NumSheets() < kFolhaAuxiliar) grade.SetNumSheets(kFolhaAuxiliar);
}

}  // namespace

std::string NomeArquivoModelo(const JanelaModelo& janela) { return DepoisDaBarra(janela.Grade().Tag()); }

// The last three characters of the title are replaced by "Vts": "Razao.Mdl" gives "Razao.Vts" in
// the "Basico" folder. A title shorter than three characters gives an empty path, which the
// callers take as having no factory file.
std::string CaminhoModeloFabrica(const Sessao& sessao, const JanelaModelo& janela) {
    std::string titulo = janela.Grade().Title();
    if (titulo.empty()) titulo = TituloModeloInterno(janela.Id());
    if (titulo.size() < 3) return {};
    const std::string nome = titulo.substr(0, titulo.size() - 3) + "Vts";
    return (sessao.PastaDados / "Basico" / nome).string();
}

// Gives the name the file will really be written under. An extension already right, in any letter
// case, is kept, and so are the export formats when they are allowed; "conta.xls" then becomes
// "conta.xlsx", the format that is written.
std::string NomeGravacaoModelo(const std::string& caminho, const std::string& extensao, bool outrosFormatos) {
    if (TerminaCom(caminho, "." + extensao)) return caminho;
    if (outrosFormatos && (TerminaCom(caminho, ".xlsx") || TerminaCom(caminho, ".txt") || TerminaCom(caminho, ".pdf")))
        return caminho;
    if (outrosFormatos && TerminaCom(caminho, ".xls")) return caminho.substr(0, caminho.size() - 4) + ".xlsx";
    const size_t barra = caminho.find_last_of("/\\");
    const size_t inicioNome = barra == std::string::npos ? 0 : barra + 1;
    const size_t ponto = caminho.find_last_of('.');
    // A dot counts only inside the file name. With "Mdl", "conta.old" becomes "conta.Mdl", but in
    // "/v1.2/conta" the dot belongs to the folder, so the extension is added at the end:
    // "/v1.2/conta.Mdl".
    if (ponto != std::string::npos && ponto >= inicioNome) return caminho.substr(0, ponto + 1) + extensao;
    return caminho + "." + extensao;
}

bool ConfirmaNomeCompletado(Sessao& sessao, const PedidoArquivo& pedido, const std::string& escolhido,
                            const std::string& completado) {
    // The dialog could ask about overwriting only the name the person chose. When the completed
    // name differs and that file exists, the question has to be asked here, or the file would be
    // replaced unasked.
    if (!pedido.confirmaSobrescrita || completado == escolhido) return true;
    if (ArquivoFalta(sessao, completado, true)) return true;
    return Mostra(sessao, 1205, completado) == RespostaSim;
}

bool CarregaModeloPadrao(Sessao& sessao, JanelaModelo& janela) {
    planilha::Pasta& grade = janela.Grade();
    // 1. the factory copy, written from the built-in workbook when missing
    const std::string fabrica = CaminhoModeloFabrica(sessao, janela);
    if (!fabrica.empty() && ArquivoFalta(sessao, fabrica, true)) {
        try {
            // The copy is written with the structure sheet selected, and the sheet that was
            // selected before is put back afterwards. A failure is only logged, and the search for
            // the user's default goes on.
            const int folha = grade.Sheet();
            grade.SetSheet(kFolhaEstrutura);
            std::error_code ec;
            fs::create_directories(fs::path(fabrica).parent_path(), ec);
            grade.Write(fabrica, planilha::TipoArquivoPasta);
            grade.SetSheet(folha);
        } catch (const std::exception& e) {
            Registra(sessao, 0, e.what());
        }
    }
    // A reference into the session's preferences: clearing it below makes the user lose the
    // default, not just this window.
    std::string& padrao = sessao.ModeloPadraoUsuario[static_cast<size_t>(janela.Id())];
    // The shared way out to the built-in workbook already in the grid. It empties the tag, so a
    // later save has no file to propose, and its false tells the caller that no default was
    // loaded.
    auto interno = [&] {
        MarcaSelecao(janela, false);
        janela.HabilitaFerramenta("ID_Seleção", false);
        janela.DefineLegenda(janela.Tag() + "Padrão Bruvi]");
        grade.SetTag("");
        return false;
    };
    // 2. no default, or its file is gone
    if (ArquivoFalta(sessao, padrao, true)) {
        padrao.clear();
        return interno();
    }
    // 3. the default model
    try {
        LeArquivoModelo(grade, padrao, false);
    } catch (const std::exception& e) {
        // A default that exists but cannot be read keeps its place in the preferences, unlike one
        // whose file is gone.
        Registra(sessao, 0, padrao + ": " + e.what());
        return interno();
    }
    MarcaSelecao(janela, true);
    grade.SetSheet(kFolhaEstrutura);
    janela.DefineLegenda(janela.Tag() + DepoisDaBarra(padrao) + "]");
    grade.SetTag(padrao);
    return true;
}

bool NovoModelo(Sessao& sessao, JanelaModelo& janela, bool planilha) {
    planilha::Pasta& grade = janela.Grade();
    // Cancel, or Yes whose save was not done, keeps the model shown and its edits.
    if (janela.ModeloAlterado && ConfirmaSaidaModelo(sessao, janela, planilha, false) == RespostaCancelar) return false;
    // Asked even when nothing was modified; whatever is not Yes keeps the model.
    if (Mostra(sessao, 43) != RespostaSim) return false;
    const std::string fabrica = CaminhoModeloFabrica(sessao, janela);
    if (fabrica.empty() || ArquivoFalta(sessao, fabrica, true)) {
        Mostra(sessao, 69);
        return false;
    }
    try {
        LeArquivoModelo(grade, fabrica, true);
    } catch (const std::exception& e) {
        Mostra(sessao, kMensagemModeloIlegivel, fabrica);
        return false;
    }
    planilha::CorLinhasPlanilha(grade, grade.NumSheets());
    grade.SetTag("");
    // The report sheet is set up unlocked and, further down, the structure sheet locked. The
    // structure is selected in between because ConfiguraPlanilhaModelo puts back whichever sheet
    // was selected.
    ConfiguraPlanilhaModelo(grade, false, kFolhaRelatorio, janela.NivelAcesso);
    grade.SetSheet(kFolhaEstrutura);
    grade.SetActiveCell(2, 1);
    grade.ShowActiveCell();
    // A fresh stamp: this session's key, "Não" and a row count of 0, so the new model belongs to
    // the current company and period and claims no report.
    grade.SetTextSRC(kFolhaAuxiliar, 1, 1, sessao.ChaveSessao());
    grade.SetTextSRC(kFolhaAuxiliar, 2, 1, "Não");
    grade.SetNumberSRC(kFolhaAuxiliar, 3, 1, 0);
    ConfiguraPlanilhaModelo(grade, true, kFolhaEstrutura, janela.NivelAcesso);
    MarcaSelecao(janela, false);
    janela.HabilitaFerramenta("ID_Seleção", false);
    janela.DefineLegenda(janela.Tag() + "Padrão Bruvi]");
    janela.PressionaPlanilha(kFolhaEstrutura);
    janela.HabilitaRelatorio(false);
    janela.RelatorioGerado = false;
    janela.ModeloAlterado = false;
    return true;
}

void ExportaPlanilhaExcel(JanelaModelo& janela, const std::string& caminho) {
    // The tag and the caption are not touched: after an export the window still stands for its own
    // model file.
    janela.Grade().Write(ResolveCaminho(caminho), planilha::TipoArquivoXlsx);
}

void AjustaModeloAberto(Sessao& sessao, JanelaModelo& janela) {
    planilha::Pasta& grade = janela.Grade();
    // Read before the structure button is pressed just below, which would lose the answer. The
    // warning at the end depends on it.
    const bool relatorioPressionado = janela.PlanilhaPressionada() == kFolhaRelatorio;
    if (janela.PlanilhaPressionada() != kFolhaEstrutura) janela.PressionaPlanilha(kFolhaEstrutura);
    const CarimboModelo carimbo = LeCarimbo(grade);
    const bool temRelatorio = carimbo.ComRelatorio();
    janela.HabilitaRelatorio(temRelatorio);
    if (temRelatorio) {
        grade.SetSheet(kFolhaRelatorio);
        // The count comes from the file and is held within 1 to 16384 before the conversion to
        // int: 0 becomes 1 and 20000 becomes 16384.
        grade.SetMaxRow(static_cast<int>(std::clamp(carimbo.Linhas, 1.0, 16384.0)));
        ConfiguraPlanilhaModelo(grade, false, kFolhaRelatorio, 0);
    }
    grade.SetSheet(kFolhaEstrutura);
    // Access level 0 is not full access, so the properties that need it stay off here whatever the
    // window's own level is.
    ConfiguraPlanilhaModelo(grade, true, kFolhaEstrutura, 0);
    grade.SetActiveCell(2, 1);
    grade.ShowActiveCell();
    ProcessaEventos(sessao);
    if (!relatorioPressionado && !carimbo.Chave.empty() && CarimboDeOutraSessao(sessao, carimbo.Chave))
        AvisaOutraSessao(sessao, janela, carimbo.Chave);
}

bool AbreSalvaModelo(Sessao& sessao, JanelaModelo& janela, bool abrir, bool planilha, bool texto) {
    planilha::Pasta& grade = janela.Grade();
    // Opening a file replaces the model shown: its edits are saved or given up first, as for a
    // new model; Cancel, or Yes whose save was not done, keeps it.
    if (abrir && janela.ModeloAlterado && ConfirmaSaidaModelo(sessao, janela, planilha, texto) == RespostaCancelar) return false;
    // 1.
    if (!abrir && janela.ModeloAlterado && janela.NivelAcesso != 1) {
        // Without full access an unmodified model can still be saved under another name, but one
        // with edits cannot.
        Mostra(sessao, 153);
        return false;
    }
    // 2.
    if (!abrir) planilha = janela.PlanilhaAtual != kFolhaEstrutura;
    // 3. the stamp's row count: the report's while the model holds one, the structure's otherwise
    if (grade.NumSheets() >= kFolhaAuxiliar) {
        // The count is refreshed before the dialog, so that whatever is saved next carries the
        // size of the sheet the stamp speaks of.
        const int folha = LeCarimbo(grade).ComRelatorio() ? kFolhaRelatorio : kFolhaEstrutura;
        grade.SetNumberSRC(kFolhaAuxiliar, 3, 1, grade.MaxRowS(folha));
    }
    // 4.
    PedidoArquivo pedido;
    pedido.abrir = abrir;
    pedido.titulo = abrir ? "Abrir " : "Salvar Como ";
    pedido.ocultaSomenteLeitura = true;
    pedido.caminhoDeveExistir = true;
    pedido.confirmaSobrescrita = true;
    DefineFiltroModelo(janela.Id(), planilha, texto, pedido);
    if (!abrir && planilha && janela.ExportaPdf) pedido.filtro += "Arquivo PDF (*.pdf)|*.pdf|";
    pedido.pastaInicial = PastaDoComando(sessao, janela.Id());
    const std::string extensao = pedido.extensaoPadrao;
    // With no dialog service no path can be chosen, which counts as a cancel.
    if (!sessao.Dialogo) return false;

    std::string caminho;
    if (abrir) {
        // 5.
        pedido.nomeArquivo.clear();
        pedido.arquivoDeveExistir = true;
        caminho = sessao.Dialogo->Mostra(pedido);
        if (caminho.empty()) return false;
        if (ArquivoFalta(sessao, caminho, true)) {
            Mostra(sessao, 24, caminho);
            return false;
        }
        if (extensao.empty() || !TerminaCom(caminho, extensao)) {
            Mostra(sessao, 25, caminho);
            return false;
        }
    } else {
        // 6.
        // The model's own file is proposed whole, extension included, in the folder it came
        // from: confirming it then asks before replacing, and a model opened from elsewhere goes
        // back to its own file rather than to a second copy in its kind's folder.
        const std::string& atual = grade.Tag();
        pedido.nomeArquivo = NomeArquivoModelo(janela);
        // The tag without its file name is the folder with its final separator: "/mod/a.Mdl" less
        // "a.Mdl" leaves "/mod/". A model with no file has both empty and keeps the folder of its
        // kind.
        const std::string pastaAtual = atual.substr(0, atual.size() - pedido.nomeArquivo.size());
        if (!pastaAtual.empty()) pedido.pastaInicial = pastaAtual;
        caminho = sessao.Dialogo->Mostra(pedido);
        // Getting back the bare proposed name, without a folder, is treated like a cancel.
        if (caminho.empty() || caminho == pedido.nomeArquivo) return false;
        // The reserved text is looked for in the whole path, so a folder containing it is refused
        // as well.
        if (caminho.find("Padrao Bruvi") != std::string::npos) {
            Mostra(sessao, 70, caminho);
            return false;
        }
        // Kept as the dialog returned it, because ConfirmaNomeCompletado compares it with the
        // completed name to know whether a second question is due.
        const std::string escolhido = caminho;
        caminho = NomeGravacaoModelo(caminho, extensao.empty() ? "Mdl" : extensao);
        if (RecusaNomeArquivo(sessao, caminho)) return false;
        if (!ConfirmaNomeCompletado(sessao, pedido, escolhido, caminho)) return false;
    }

    try {
        if (abrir) {
            // 7.
            LeArquivoModelo(grade, caminho, true);
            planilha::CorLinhasPlanilha(grade, grade.NumSheets());
            grade.SetTag(caminho);
            janela.DefineLegenda(janela.Tag() + DepoisDaBarra(caminho) + "]");
        } else if (TerminaCom(caminho, ".xlsx")) {
            // 8.
            ExportaPlanilhaExcel(janela, caminho);
        } else if (TerminaCom(caminho, ".pdf") && janela.ExportaPdf) {
            // The callback reports failure by returning false; the exception turns that into the
            // same logging and false result as any other failed save.
            if (!janela.ExportaPdf(caminho)) throw std::runtime_error("PDF não gravado");
        } else if (TerminaCom(caminho, ".txt") && janela.GravaTexto) {
            if (!janela.GravaTexto(ResolveCaminho(caminho).string())) throw std::runtime_error("texto não gravado");
        } else if (TerminaCom(caminho, ".txt")) {
            planilha::GravaModeloTexto(grade, ResolveCaminho(caminho), janela.CabecalhoLista);
        } else {
            grade.SetTag(caminho);
            janela.DefineLegenda(janela.Tag() + DepoisDaBarra(caminho) + "]");
            grade.Write(ResolveCaminho(caminho), planilha::TipoArquivoPasta);
        }
    } catch (const planilha::ErroArquivoPasta& e) {
        // a save's failure says itself what failed and where
        if (abrir) Mostra(sessao, kMensagemModeloIlegivel, caminho);
        else Registra(sessao, 0, e.what());
        return false;
    } catch (const std::exception& e) {
        Registra(sessao, 0, caminho + ": " + e.what());
        return false;
    }
    // 9.
    janela.HabilitaFerramenta("ID_Seleção", true);
    // The path is compared with the default without regard to letter case, and an empty default
    // matches nothing.
    const std::string& padrao = sessao.ModeloPadraoUsuario[static_cast<size_t>(janela.Id())];
    MarcaSelecao(janela, !padrao.empty() && Maiusculas(caminho) == Maiusculas(padrao));
    // 10.
    if (abrir) {
        // This has to come before RelatorioGerado is set: it enables or disables the report
        // according to the stamp of the file just read, and that state is what gets copied.
        AjustaModeloAberto(sessao, janela);
        ProcessaEventos(sessao);
        janela.RelatorioGerado = janela.RelatorioHabilitado();
    }
    // 11.
    janela.ModeloAlterado = false;
    ProcessaEventos(sessao);
    return true;
}

// Gives 0 when there is nothing to save, otherwise the answer. It calls AbreSalvaModelo, which
// calls it in turn, but only when opening; the save asked for here passes false and cannot ask
// again. After No, ModeloAlterado stays set until the caller has replaced the model.
int ConfirmaSaidaModelo(Sessao& sessao, JanelaModelo& janela, bool planilha, bool texto) {
    if (!janela.ModeloAlterado) return 0;
    const int resposta = Mostra(sessao, 49, janela.TituloMensagem());
    // a save cancelled or refused counts as Cancel: the model and its edits stay
    if (resposta == RespostaSim && !AbreSalvaModelo(sessao, janela, false, planilha, texto)) return RespostaCancelar;
    return resposta;
}

void AlternaModeloPadrao(Sessao& sessao, JanelaModelo& janela) {
    std::string& padrao = sessao.ModeloPadraoUsuario[static_cast<size_t>(janela.Id())];
    // An empty mark means that the model shown is not the default, so the tool sets it; otherwise
    // it clears it. The path comes from the grid's tag.
    if (janela.MarcaPadrao.empty()) {
        // a path the preference file would hold with a "?" is not made the default
        if (RecusaModeloForaDaConfiguracao(sessao, janela.Grade().Tag())) return;
        padrao = janela.Grade().Tag();
        MarcaSelecao(janela, true);
    } else {
        padrao.clear();
        MarcaSelecao(janela, false);
    }
}

// ---- tools and sheets

void AplicaAcessoModelo(Sessao& sessao, JanelaModelo& janela) {
    planilha::Pasta& grade = janela.Grade();
    if (janela.NivelAcesso == 1) {
        // Option 7, editing inside the cell, is looked at only when option 5 is on; otherwise the
        // grid keeps its present settings.
        if (sessao.Opcionais[5]) {
            grade.SetShowEditBar(true);
            grade.SetAllowInCellEditing(sessao.Opcionais[7]);
        }
        return;
    }
    // Without full access all 35 tools go off first; AtualizaFerramentasModelo later turns back on
    // the few that consultation may use.
    for (int n = 1; n <= 35; ++n) janela.HabilitaFerramenta(IdFerramentaModelo(n), false);
    grade.SetShowEditBar(false);
    grade.SetAllowInCellEditing(false);
}

void AtualizaFerramentasPaginas(JanelaModelo& janela) {
    const int folhas = janela.Grade().NumSheets();
    // A tool appears once the workbook has more than n + 1 sheets: ID_P2 needs at least 4 and
    // ID_P9 at least 11.
    for (int n = 2; n <= 9; ++n) janela.MostraFerramenta("ID_P" + std::to_string(n), folhas > n + 1);
}

void AtualizaFerramentasModelo(Sessao& sessao, JanelaModelo& janela, int folha) {
    planilha::Pasta& grade = janela.Grade();
    auto habilita = [&](int n, bool b) { janela.HabilitaFerramenta(IdFerramentaModelo(n), b); };
    if (janela.NivelAcesso == 1) {
        // The tools are switched only when `folha` is the sheet really selected in the grid; a
        // call for another sheet leaves them alone.
        if (grade.Sheet() == folha) {
            habilita(2, folha == kFolhaEstrutura);
            for (int n : {12, 14, 23, 24, 25, 28, 29, 30, 31, 32, 33}) habilita(n, folha == kFolhaRelatorio);
        }
        AtualizaFerramentasPaginas(janela);
    } else {
        habilita(10, folha == kFolhaRelatorio);
        habilita(14, folha == kFolhaRelatorio);
        // ID_18 belongs to the group enabled here and so serves as the sign that this was done:
        // while it is enabled, later calls skip the block.
        if (!janela.Habilitada("ID_18")) {
            for (int n : {3, 12, 15, 18, 21, 22}) habilita(n, true);
            for (int n = 30; n <= 33; ++n) habilita(n, false);
        }
    }
    janela.HabilitaRelatorio(janela.RelatorioGerado);
    const CarimboModelo carimbo = LeCarimbo(grade);
    if (carimbo.ComRelatorio() && !carimbo.Chave.empty() && CarimboDeOutraSessao(sessao, carimbo.Chave))
        AvisaOutraSessao(sessao, janela, carimbo.Chave);
}

void ConfiguraPlanilhaModelo(planilha::Pasta& grade, bool travada, int folha, int nivelAcesso) {
    if (folha < 1 || folha > grade.NumSheets()) return;
    const int ativa = grade.Sheet();
    // The properties go to the selected sheet, so `folha` is selected for the time of the calls
    // and the former sheet put back at the end. Some follow the lock alone, others need an
    // unlocked sheet and full access together.
    grade.SetSheet(folha);
    const bool pleno = nivelAcesso == 1;
    grade.SetProp(63, 1);
    grade.SetProp(67, 0);
    grade.SetProp(1, 0);
    grade.SetProp(72, 0);
    grade.SetProp(23, !travada);
    grade.SetProp(27, !travada && pleno);
    grade.SetProp(75, 0);
    grade.SetProp(21, 1);
    grade.SetProp(22, 1);
    grade.SetProp(64, 1);
    grade.SetProp(112, !travada && pleno);
    grade.SetProp(26, !travada && pleno);
    grade.SetProp(59, 1);
    grade.SetProp(111, 0);
    grade.SetProp(96, 0);
    grade.SetShowHScrollBar(1);
    grade.SetProp(15, 1);
    grade.SetProp(16, 1);
    grade.SetProp(109, 0);
    grade.SetProp(108, 0);
    grade.SetProp(25, 1);
    grade.SetRowMode(false);
    grade.SetProp(1310, 0);
    grade.SetProp(34, 1);
    grade.SetSheet(ativa);
}

void InsereRemoveLinhas(Sessao& sessao, planilha::Pasta& grade, bool inserir) {
    // Only No stops the operation; any other answer goes on.
    if (Mostra(sessao, inserir ? 56 : 57, "Linhas") == RespostaNao) return;
    const planilha::Faixa f = grade.GetSelection(0);
    // Selection bounds may lie below 1 and are raised to it, and an end before its start is taken
    // as the start, so `n` is at least 1.
    const int r1 = std::max(f.r1, 1), r2 = std::max(f.r2, r1), c1 = std::max(f.c1, 1), c2 = std::max(f.c2, c1);
    const int n = r2 - r1 + 1;
    if (inserir) {
        if (r1 > 1) {
            if (grade.MaxRow() + n <= planilha::MaxLinhas) {
                if (grade.InsertRange(grade.Sheet(), r1, 1, r2, planilha::MaxColunas, planilha::DeslocaLinhas))
                    grade.SetMaxRow(grade.MaxRow() + n);
            } else {
                Mostra(sessao, 301);
            }
        } else if (grade.MaxRow() == 1) {
            // Nothing is inserted above row 1: a sheet of one row grows to two at the bottom, and
            // a larger one gets message 302.
            grade.SetMaxRow(2);
        } else {
            Mostra(sessao, 302);
        }
        return;
    }
    if (r1 == 1) {
        Mostra(sessao, 303);
        return;
    }
    // Keeps the range within the rows in use. With 20 rows and a selection from 5 to 16384, `fim`
    // is 20, 16 rows go and 4 stay; the active cell, now past the end, moves to row 4.
    const int fim = std::min(r2, std::max(grade.MaxRow(), r1));
    grade.SetSelection(r1, c1, fim, c2);
    grade.SetProp(67, 0);
    grade.DeleteRange(r1, 1, fim, planilha::MaxColunas, planilha::DeslocaLinhas);
    grade.SetMaxRow(std::max(grade.MaxRow() - (fim - r1 + 1), 1));
    if (grade.MaxRow() < r1) {
        grade.SetActiveCell(grade.MaxRow(), c1);
        grade.ShowActiveCell();
    }
}

void InsereRemoveColunas(Sessao& sessao, planilha::Pasta& grade, bool inserir, int colunasFixas) {
    const planilha::Faixa f = grade.GetSelection(0);
    const int r1 = std::max(f.r1, 1), r2 = std::max(f.r2, r1), c1 = std::max(f.c1, 1), c2 = std::max(f.c2, c1);
    const int n = c2 - c1 + 1;
    if (inserir) {
        // The limit is checked before the question, so nobody confirms an insertion that cannot be
        // done.
        if (grade.MaxCol() + n > planilha::MaxColunas) {
            Mostra(sessao, 51);
            return;
        }
        if (Mostra(sessao, 56, "Colunas") == RespostaNao) return;
    } else if (Mostra(sessao, 57, "Colunas") == RespostaNao) {
        return;
    }
    // Works on whichever sheet is selected and reads that sheet's own column count, because it
    // runs twice: on the sheet shown and on its partner. Structure and report thus keep their
    // columns aligned.
    auto trabalha = [&] {
        if (inserir) {
            if (grade.MaxCol() == 1) grade.SetMaxCol(2);
            else if (grade.InsertRange(grade.Sheet(), 1, c1, planilha::MaxLinhas, c2, planilha::DeslocaColunas))
                grade.SetMaxCol(std::min(grade.MaxCol() + n, planilha::MaxColunas));
        } else {
            grade.SetSelection(r1, c1, r2, c2);
            grade.DeleteRange(1, c1, planilha::MaxLinhas, c2, planilha::DeslocaColunas);
            grade.SetMaxCol(std::max(grade.MaxCol() - n, 1));
            if (grade.MaxCol() < c1) {
                grade.SetActiveCell(r1, grade.MaxCol());
                grade.ShowActiveCell();
            }
        }
        // A model with a fixed number of columns gets that number back after every insertion or
        // removal.
        if (colunasFixas >= 1) grade.SetMaxCol(colunasFixas);
    };
    const int ativa = grade.Sheet();
    trabalha();
    const bool repinta = grade.Repaint();
    grade.SetRepaint(false);
    // The structure's partner is the report; for any other sheet it is the structure. Repainting
    // is off meanwhile, so the change of sheet is not seen.
    const int outra = ativa == kFolhaEstrutura ? kFolhaRelatorio : kFolhaEstrutura;
    if (outra <= grade.NumSheets()) {
        grade.SetSheet(outra);
        grade.SetSelection(r1, c1, r2, c2);
        trabalha();
    }
    grade.SetSheet(ativa);
    grade.SetSelection(r1, c1, r2, c2);
    grade.SetRepaint(repinta);
}

void OcultaExibeLinhas(planilha::Pasta& grade, bool ocultar) {
    long quantidade = 0;
    const planilha::SelecaoPlanilha s = planilha::LeSelecaoPlanilha(grade, quantidade);
    if (s.QtdFaixas < 0) return;
    const int r1 = std::max(s.FaixaInicio[0], 1), r2 = s.FaixaFim[0];
    if (r2 < r1) return;
    // Only the first range of the selection is treated. When showing, rows lower than 15 are also
    // set to 225, since a row of almost no height would stay invisible though no longer hidden.
    grade.SetRowHidden(r1, r2, ocultar);
    if (!ocultar)
        for (int r = r1; r <= r2; ++r)
            if (grade.RowHeight(r) < 15) grade.SetRowHeight(r, 225);
}

void OcultaExibeColunas(planilha::Pasta& grade, bool ocultar) {
    long quantidade = 0;
    const planilha::SelecaoPlanilha s = planilha::LeSelecaoPlanilha(grade, quantidade);
    if (s.QtdFaixas < 0) return;
    // The end is limited to the last possible column. As with rows, a shown column narrower than
    // 30 twips is widened, here to 1350.
    const int c1 = std::max(s.FaixaColunaInicio[0], 1), c2 = std::min(s.FaixaColunaFim[0], planilha::MaxColunas);
    if (c2 < c1) return;
    grade.SetColHidden(c1, c2, ocultar);
    if (!ocultar)
        for (int c = c1; c <= c2; ++c)
            if (grade.ColWidthTwips(c) < 30) grade.SetColWidth(c, 1350);
}

bool RemoveRelatorio(Sessao& sessao, JanelaModelo& janela) {
    planilha::Pasta& grade = janela.Grade();
    std::string nome = NomeArquivoModelo(janela);
    if (nome.empty()) {
        const std::string& tag = janela.Tag();
        const size_t colchete = tag.find('[');
        // A model without a file is named after the tag up to the separator before the bracket: in
        // "Livro - [" the bracket is at 8, the first 6 characters are taken and the trimming
        // leaves "Livro".
        std::string titulo = colchete != std::string::npos && colchete >= 3 ? tag.substr(0, colchete - 2) : tag;
        while (!titulo.empty() && titulo.back() == ' ') titulo.pop_back();
        while (!titulo.empty() && titulo.front() == ' ') titulo.erase(0, 1);
        nome = titulo + " ainda em construção";
    }
    if (Mostra(sessao, 1401, nome) != RespostaSim) return false;
    try {
        for (int folha : {kFolhaRelatorio, kFolhaAuxiliar})
            if (folha <= grade.NumSheets())
                grade.ClearRangeS(folha, 1, 1, planilha::MaxLinhas - 1, planilha::MaxColunas - 1, planilha::LimpaTudo);
        // Sheets beyond the auxiliary one are dropped, and a workbook with fewer is filled up to
        // it. The auxiliary sheet was cleared too, so the old stamp is gone with the report.
        grade.SetNumSheets(kFolhaAuxiliar);
        grade.SetSheet(kFolhaEstrutura);
        ProcessaEventos(sessao);
    } catch (const std::exception& e) {
        Registra(sessao, 0, e.what());
        return false;
    }
    // The removal counts as an edit, so leaving the model will ask to save it; the file on disk
    // keeps its report until then.
    janela.ModeloAlterado = true;
    janela.RelatorioGerado = false;
    janela.PressionaPlanilha(kFolhaEstrutura);
    janela.HabilitaRelatorio(false);
    return true;
}

void DevolvePapelImpressao(planilha::Pasta& grade, int papel, bool ambasFolhas) {
    // ImpressaoS gives access to the sheet's own print settings, so the paper changes without
    // selecting the sheet.
    grade.ImpressaoS(kFolhaEstrutura).papel = papel;
    if (ambasFolhas && grade.NumSheets() >= kFolhaRelatorio) grade.ImpressaoS(kFolhaRelatorio).papel = papel;
}

}  // namespace ledra
