/*
 * Copies code tables from the session's open recordsets into another company's LedraGer.Mdb. The
 * run is gated by access and a question, then the engine works under the exclusive hold: it
 * creates the file if absent, opens it, starts one transaction and fills the tables chosen by the
 * options. Parent rows are matched by key and edited or added, while their dependent rows are
 * deleted and written again. Nothing counts until the final confirm, and errors become a message
 * and a false result.
 */
#include "maintenance/CopiaDados.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/Direitos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"

namespace ledra {

using db::Tabela;
using db::Valor;
namespace C = db::campos;

namespace {

constexpr int kMsgNadaAlterado = 5256;

// The order matters: a null pointer or a closed table answers false before Vazia is called.
bool TemLinhas(const TabelaPtr& t) { return t && t->Aberta() && !t->Vazia(); }

void Esvazia(Tabela& t) {
    if (t.Vazia()) return;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) t.Delete();
}

// The destination row of the source's key: found (edited) or new.
void PosicionaOuInclui(Tabela& destino, const Valor& chave) {
    // Seek uses the table's current index, so the caller must have selected the one on the key.
    // The row is left in edit or add mode, and is only stored once the caller fills it and calls
    // Update.
    destino.Seek("=", {chave});
    if (destino.NoMatch()) destino.AddNew();
    else destino.Edit();
}

// Deletes the rows of `destino` whose first key part (on its current index) is `chave`.
void ApagaDependentes(Tabela& destino, const Valor& chave, int campo) {
    // The index must start with `campo`, keeping the rows of one key together. With first parts 7,
    // 7, 8 and `chave` 7, the loop deletes two rows and stops at 8.
    destino.Seek("=", {chave});
    if (destino.NoMatch()) return;
    while (!destino.Eof() && destino.Campo(campo) == chave) {
        destino.Delete();
        destino.MoveNext();
    }
}

}  // namespace

CopiaDados::CopiaDados(Sessao& sessao) : s_(sessao) {}

bool CopiaDados::PodeExecutar() const { return AcessoOpcao(s_, kComandoCopiaDados) == AcessoTotal; }

ResultadoManutencao CopiaDados::Executa(int empresa, const OpcoesCopiaDados& opcoes) {
    // A second call during a run, or one without total access, is refused before any question is
    // shown.
    if (emExecucao_ || !PodeExecutar()) return ResultadoManutencao::Recusado;
    if (apoio::Mostra(s_, 1242) != RespostaSim) return ResultadoManutencao::Recusado;
    const ResultadoManutencao r = ExecutaComEmpresaExclusiva(s_, emExecucao_, FechaJanelas,
                                                             [&] { return CopiaDadosBasicos(empresa, opcoes); });
    // A failed copy has already shown its own message inside the engine, so only success is
    // announced here.
    if (r == ResultadoManutencao::Concluido) apoio::Mostra(s_, 1190);
    return r;
}

bool CopiaDados::CopiaDadosBasicos(int empresa, const OpcoesCopiaDados& o) {
    const std::filesystem::path pasta = PastaEmpresa(s_, empresa);
    const std::filesystem::path caminho = pasta / "LedraGer.Mdb";
    ConjuntoFonte& f = s_.Fonte;
    BancoPtr banco;
    // Every recordset of the destination goes before the database does, after the transaction.
    struct Fecha {
        Sessao& s;
        BancoPtr& b;
        ~Fecha() {
            // A destructor that lets an exception out ends the program, and this one may run after
            // a failure already reported, so errors while closing are dropped.
            try {
                if (s.Conexao) s.Conexao->LiberaLeituras();
                if (b) b->Fecha();
            } catch (...) {
            }
        }
    } fecha{s_, banco};
    try {
        DesenhaBarra(DesenhaProgresso, 0, 1, "Analisando Informações...");
        std::error_code erro;
        // With an error code this call does not throw; a folder that could not be made shows up
        // when the file is created or opened.
        std::filesystem::create_directories(pasta, erro);
        // A company without its management file gets one whole before the copy writes it: a copy
        // cut short in that first write leaves no file the company's opening would refuse.
        CriaBancoSeAusente(s_, caminho,
                           {{C::Centros::kCatalogo, "Centros"}, {C::Descricoes::kCatalogo, "Descrições"},
                            {C::Historicos::kCatalogo, "Históricos"}, {C::LancaPad::kCatalogo, "LancaPad"},
                            {C::CentrosPad::kCatalogo, "CentrosPad"}, {C::CentrosCta::kCatalogo, "CentrosCta"}});
        banco = s_.Conexao->AbreBanco(caminho, true);
        // Leaving the block by an exception destroys this object without Confirma, before the
        // handler below runs and before `fecha` closes the database.
        db::Transacao t(*s_.Conexao);
        auto abre = [&](int catalogo, const char* nome, const char* indice) {
            TabelaPtr tab = banco->AbreTabela(catalogo, nome);
            tab->Index(indice);
            return tab;
        };
        TabelaPtr centros = abre(C::Centros::kCatalogo, "Centros", "PrimaryKey");
        TabelaPtr descricoes = abre(C::Descricoes::kCatalogo, "Descrições", "PrimaryKey");
        TabelaPtr historicos = abre(C::Historicos::kCatalogo, "Históricos", "PrimaryKey");
        TabelaPtr padroes = abre(C::LancaPad::kCatalogo, "LancaPad", "PrimaryKey");
        TabelaPtr centrosPad = abre(C::CentrosPad::kCatalogo, "CentrosPad", "PrimaryKey");
        // Opened on "Centro" rather than the primary key because ApagaDependentes seeks these rows
        // by centre code.
        TabelaPtr centrosCta = abre(C::CentrosCta::kCatalogo, "CentrosCta", "Centro");
        Cadencia cadencia;
        auto barra = [&](long n, long total, const std::string& texto) {
            if (cadencia.Vez()) DesenhaBarra(DesenhaProgresso, n, total, texto + std::to_string(n));
        };
        // Copies the rows of a two-field code table (descriptions and histories share one layout).
        static_assert(C::Descricoes::Codigo.posicao == C::Historicos::Codigo.posicao &&
                      C::Descricoes::Descricao.posicao == C::Historicos::Descricao.posicao);
        constexpr int kCodigo = C::Descricoes::Codigo;
        constexpr int kTexto = C::Descricoes::Descricao;
        auto copiaCodigos = [&](Tabela& de, Tabela& para) {
            // Callers check the source with TemLinhas first, so an empty source leaves the
            // destination table untouched even with Exato.
            if (o.Exato) Esvazia(para);
            de.Index("PrimaryKey");
            const long total = static_cast<long>(de.RecordCount());
            long n = 0;
            for (de.MoveFirst(); !de.Eof(); de.MoveNext()) {
                barra(++n, total, "Registro: ");
                PosicionaOuInclui(para, de.Campo(kCodigo));
                para.Define(kCodigo, de.Campo(kCodigo));
                para.Define(kTexto, de.Campo(kTexto));
                para.Update();
            }
        };
        if (o.Descricoes && TemLinhas(f.TabDescricoes)) copiaCodigos(*f.TabDescricoes, *descricoes);
        if (o.Historicos && TemLinhas(f.TabHistoricos)) copiaCodigos(*f.TabHistoricos, *historicos);
        if (o.LancamentosPadrao && TemLinhas(f.TabLancaPad)) {
            // The splits are emptied along with the entries even when CentrosPadrao is off, so
            // none stays behind without its entry.
            if (o.Exato) {
                Esvazia(*padroes);
                Esvazia(*centrosPad);
            }
            Tabela& lp = *f.TabLancaPad;
            const long total = static_cast<long>(lp.RecordCount());
            long n = 0;
            for (lp.MoveFirst(); !lp.Eof(); lp.MoveNext()) {
                barra(++n, total, "Lançamentos Padrão: ");
                const Valor codigo = lp.Campo(C::LancaPad::Registro);
                PosicionaOuInclui(*padroes, codigo);
                for (const db::CampoTabela& c : C::LancaPad::kTodos) padroes->Define(c, lp.Campo(c));
                // These flags must be set after the full field copy, which would otherwise restore
                // the source's values. No splits are copied in this case, and the old ones are
                // deleted below.
                if (!o.CentrosPadrao) {
                    padroes->Define(C::LancaPad::CentroDebi, Valor("N"));
                    padroes->Define(C::LancaPad::CentroCred, Valor("N"));
                }
                padroes->Update();
                // Old splits go whatever the options say: an overwritten entry must not keep its
                // former ones, nor mix them with those added next.
                ApagaDependentes(*centrosPad, codigo, C::CentrosPad::Padrao);
                // The lookup leaves TabCentrosPad on a split of this entry, and the loop reads on
                // from there until the entry code changes.
                if (o.CentrosPadrao && LocalizaCentroPadrao(s_, 1, static_cast<long>(codigo.ComoLong()), "", "", true)) {
                    Tabela& cp = *f.TabCentrosPad;
                    for (; !cp.Eof() && cp.Campo(C::CentrosPad::Padrao) == codigo; cp.MoveNext()) {
                        centrosPad->AddNew();
                        for (const db::CampoTabela& c : C::CentrosPad::kTodos) centrosPad->Define(c, cp.Campo(c));
                        centrosPad->Update();
                    }
                }
            }
        }
        if (o.Centros && TemLinhas(f.TabCentros)) {
            if (o.Exato) {
                Esvazia(*centros);
                Esvazia(*centrosCta);
            }
            Tabela& ce = *f.TabCentros;
            const long total = static_cast<long>(ce.RecordCount());
            long n = 0;
            for (ce.MoveFirst(); !ce.Eof(); ce.MoveNext()) {
                barra(++n, total, "Centros de Custo: ");
                const Valor codigo = ce.Campo(C::Centros::Centro);
                PosicionaOuInclui(*centros, codigo);
                for (const db::CampoTabela& c : C::Centros::kTodos) centros->Define(c, ce.Campo(c));
                centros->Update();
                // Without RelacaoDirf an overwritten centre therefore ends with no relations at
                // all, while centres absent from the source keep theirs unless Exato is set.
                ApagaDependentes(*centrosCta, codigo, C::CentrosCta::Centro);
                if (o.RelacaoDirf && LocalizaCentroConta(s_, 1, codigo.ComoTexto(), 0, true)) {
                    Tabela& cc = *f.TabCentrosCta;
                    for (; !cc.Eof() && cc.Campo(C::CentrosCta::Centro) == codigo; cc.MoveNext()) {
                        centrosCta->AddNew();
                        for (const db::CampoTabela& c : C::CentrosCta::kTodos) centrosCta->Define(c, cc.Campo(c));
                        centrosCta->Update();
                    }
                }
            }
        }
        // Every table is confirmed together, so a failure in the centres also undoes the
        // descriptions already written.
        t.Confirma();
    } catch (const std::exception& e) {
        const int numero = apoio::NumeroErro(e);
        // A file held elsewhere is an expected condition: the user gets its path and nothing is
        // logged. Other errors are logged by number.
        if (numero == db::ERRO_EM_USO || numero == db::ERRO_BLOQUEADO) {
            apoio::Mostra(s_, 216, caminho.string());
        } else {
            apoio::Registra(s_, numero);
            apoio::Mostra(s_, kMsgNadaAlterado);
        }
        return false;
    }
    return true;
}

}  // namespace ledra
