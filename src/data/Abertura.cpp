#include "data/Abertura.h"

#include <sys/stat.h>
#include "platform/PassoLivre.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "data/ApoioRotinas.h"
#include "data/CatalogoTabelas.h"
#include "data/Conversoes.h"
#include "data/Empresa.h"
#include "data/EsperaGravacao.h"
#include "data/Padroes.h"
#include "data/RelatorioErros.h"
#include "platform/Caminhos.h"
#include "platform/JanelaEsperaGravacao.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/BancoSeguro.h"
#include "platform/db/Db.h"
#include "platform/db/DiarioPendente.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace fs = std::filesystem;
using namespace db;

namespace {

// The opening routines' own errors: a database that did not open (message 21 with its path) and
// a table that did not open (message 22 with its name).
constexpr int ERRO_BANCO_NAO_ABERTO = 998;
constexpr int ERRO_TABELA_NAO_ABERTA = 999;

struct FalhaAbertura {
    int numero;
    std::string texto;
    std::string texto2 = {};
    // Refused because another station holds the database: an exclusive opening while it has it
    // open (the caller, `AbreFonteExclusiva`, says so with message 216, so no message 21 comes
    // before it), or a shared one while it holds it exclusively (message 216 here: the company is
    // in use, not damaged).
    bool emUso = false;
    bool exclusivo = false;
    int erroBanco = 0;  // the recordset layer's own number, when it raised the failure
};

// The session's connection, made on first use. Its small main file (where the engine writes the
// journal that makes a commit over several files atomic) lives in the data root, so that it
// survives a restart of the machine together with the databases.
Conexao& ConexaoSessao(Sessao& s) {
    if (!s.Conexao) {
        s.Conexao = std::make_shared<Conexao>(s.PastaRaiz);
        InstalaEsperaGravacao(s, *s.Conexao);
    }
    return *s.Conexao;
}

void (*g_antesDeVerTabelas)(const fs::path&) = nullptr;

// The steps of the wait for a name another station holds (ms).
constexpr int kPassoEsperaNome = 50;

// `recemFeito`: the file was made here a moment ago. Another station opening the same new company
// at once may be holding its name alone for an instant (it looked for the file while this one made
// it): the shared opening of it waits for the name as the making's own wait does. Any other shared
// opening of a file another station holds alone is refused at once (216).
BancoPtr AbreBancoSessao(Sessao& s, const fs::path& caminho, bool exclusivo, bool recemFeito = false) {
    try {
        if (!recemFeito || exclusivo) return ConexaoSessao(s).AbreBanco(caminho, exclusivo);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaOutraEstacao);
        for (;;) {
            try {
                return ConexaoSessao(s).AbreBanco(caminho, false);
            } catch (const ErroBanco& e) {
                if (e.numero != ERRO_EM_USO || std::chrono::steady_clock::now() >= limite) throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPassoEsperaNome));
        }
    } catch (const ErroGravacaoInterrompida& e) {
        throw FalhaAbertura{ERRO_GRAVACAO_INTERROMPIDA, e.pastaDados.string(), e.arquivo.string(), false, false,
                            e.numero};
    } catch (const ErroBanco& e) {
        throw FalhaAbertura{ERRO_BANCO_NAO_ABERTO, caminho.string(), {}, e.numero == ERRO_EM_USO, exclusivo, e.numero};
    }
}

// Opens a database of a kind whose tables are `tabelas`. A file that is there already must be a
// database of that kind: one of 0 bytes, or one that holds none of those tables, is refused like a
// damaged file (message 21 with its path) and closed again with nothing written into it. A whole
// set of tables is made only in a file this opening creates (a new company, year or currency
// slot); a file holding some of them gets the missing ones, as it always did. A file that `fica`
// holds open (the set a change of year or slot keeps until the new one is open) is never closed
// here.
template <class Lista>
BancoPtr AbreBancoDoTipo(Sessao& s, const fs::path& caminho, bool exclusivo, const Lista& tabelas,
                         bool recemFeito = false, const ConjuntoFonte* fica = nullptr) {
    std::error_code ec;
    const fs::path real = ResolveCaminho(caminho.string());
    const bool existia = fs::exists(real, ec);
    BancoPtr banco = AbreBancoSessao(s, caminho, exclusivo, recemFeito);
    if (!existia) return banco;
    if (g_antesDeVerTabelas) g_antesDeVerTabelas(caminho);
    bool doTipo = false;
    int erroBanco = 0;
    try {
        for (const auto& t : tabelas)
            if (banco->ExisteTabela(t.nome)) {
                doTipo = true;
                break;
            }
    } catch (const ErroBanco& e) {
        // The look that failed is told by its own number (another station's save holding the file
        // is no damage of it), as a failed opening of the file is.
        erroBanco = e.numero;
    }
    if (!doTipo) {
        const bool mantido =
            fica && (banco == fica->BancoFonte || banco == fica->BancoPlano || banco == fica->BancoLancamentos);
        try {
            if (!mantido) banco->Fecha();
        } catch (...) {
        }
        throw FalhaAbertura{ERRO_BANCO_NAO_ABERTO, caminho.string(), {}, false, false, erroBanco};
    }
    return banco;
}

// A company file that is missing is made whole, with the tables of its kind, before the opening
// writes anything into it (CriaBancoSeAusente): a first opening cut short leaves a company and
// year that the next opening takes, never a file of 0 bytes that it refuses.
// True when the file was made here.
template <class Lista>
bool FazSeAusente(Sessao& s, const fs::path& caminho, bool exclusivo, const Lista& lista) {
    std::vector<std::pair<int, const char*>> tabelas;
    for (const auto& t : lista) tabelas.emplace_back(t.catalogo, t.nome);
    try {
        return CriaBancoSeAusente(s, caminho, tabelas, false);
    } catch (const ErroBanco& e) {
        throw FalhaAbertura{ERRO_BANCO_NAO_ABERTO, caminho.string(), {}, e.numero == ERRO_EM_USO, exclusivo, e.numero};
    }
}

TabelaPtr AbreTabelaSessao(const BancoPtr& banco, int catalogo, const std::string& nome,
                           const std::string& indice) {
    TabelaPtr t;
    try {
        t = banco->AbreTabela(catalogo, nome);
    } catch (const ErroBanco& e) {
        throw FalhaAbertura{ERRO_TABELA_NAO_ABERTA, nome, {}, false, false, e.numero};
    }
    t->Index(indice);
    return t;
}

// Message 21 or 22 for the routines' own errors, the error reporter for any other. A read that
// another station's save kept out is neither: its own message (the files are not damaged).
bool TrataFalha(Sessao& s, const FalhaAbertura* propria, const std::exception* outra) {
    try {
        if (propria && propria->erroBanco == ERRO_LEITURA_RECUSADA) {
            apoio::Mostra(s, ERRO_LEITURA_RECUSADA);
            return false;
        }
        if (propria && propria->emUso) {
            if (!propria->exclusivo) apoio::Mostra(s, 216);
            return false;
        }
        if (propria && propria->numero == ERRO_GRAVACAO_INTERROMPIDA)
            apoio::Mostra(s, ERRO_GRAVACAO_INTERROMPIDA, propria->texto, propria->texto2);
        else if (propria)
            apoio::Mostra(s, propria->numero == ERRO_BANCO_NAO_ABERTO ? 21 : 22, propria->texto);
        else
            apoio::Registra(s, outra ? apoio::NumeroErro(*outra) : ERRO_GERAL);
    } catch (...) {
    }
    return false;
}

// Closes the recordsets open on the database, the last opened first, then the database; every
// failure is passed over, and a database that is not open is left alone.
void FechaBancoSessao(const BancoPtr& banco) {
    if (!banco) return;
    try {
        const std::vector<TabelaPtr> abertas = banco->Recordsets();
        for (auto it = abertas.rbegin(); it != abertas.rend(); ++it) {
            try {
                (*it)->Fecha();
            } catch (...) {
            }
        }
        banco->Fecha();
    } catch (...) {
    }
}

struct TabelaGeral {
    int catalogo;
    const char* nome;
    TabelaPtr Sessao::*recordset;
};

struct TabelaFonte {
    int catalogo;
    const char* nome;
    TabelaPtr ConjuntoFonte::*recordset;
    const char* indice;
};

constexpr TabelaGeral kTabelasGeral[] = {
    {CAT_EMPRESAS, "Empresas", &Sessao::TabEmpresas},
    {CAT_ESTADOS, "Estados", &Sessao::TabEstados},
    {CAT_MOEDAS, "Moedas", &Sessao::TabMoedas},
};
constexpr TabelaGeral kTabelasBasico[] = {
    {CAT_MENSAGENS, "Mensagens", &Sessao::TabMensagens},
    {CAT_FORMULAS, "Fórmulas", &Sessao::TabFormulas},
    {CAT_FONTES, "Fontes", &Sessao::TabFontes},
    {CAT_FECHAMENTO, "Fechamento", &Sessao::TabFechamento},
    {CAT_SOMATORIAS, "Somatorias", &Sessao::TabSomatorias},
};
constexpr TabelaFonte kTabelasGerencial[] = {
    {CAT_CENTROS, "Centros", &ConjuntoFonte::TabCentros, "PrimaryKey"},
    {CAT_DESCRICOES, "Descrições", &ConjuntoFonte::TabDescricoes, "PrimaryKey"},
    {CAT_HISTORICOS, "Históricos", &ConjuntoFonte::TabHistoricos, "PrimaryKey"},
    {CAT_LANCAPAD, "LancaPad", &ConjuntoFonte::TabLancaPad, "PrimaryKey"},
    {CAT_CENTROSPAD, "CentrosPad", &ConjuntoFonte::TabCentrosPad, "PrimaryKey"},
    {CAT_CENTROSCTA, "CentrosCta", &ConjuntoFonte::TabCentrosCta, "Centro"},
    {CAT_LALUR, "Lalur", &ConjuntoFonte::TabLalur, "PrimaryKey"},
    {CAT_PERIODOS, "Periodos", &ConjuntoFonte::TabPeriodos, "PrimaryKey"},
    {CAT_PARTICIPA, "Participa", &ConjuntoFonte::TabParticipa, "PrimaryKey"},
};
constexpr TabelaFonte kTabelasPlano[] = {
    {CAT_PLANO, "Plano", &ConjuntoFonte::TabPlano, "PrimaryKey"},
    {CAT_SALDOCENTROS, "Centros", &ConjuntoFonte::TabSaldosCentro, "PrimaryKey"},
};
constexpr TabelaFonte kTabelasLancamentos[] = {
    {CAT_LANCAMENTOS, "Lançamentos", &ConjuntoFonte::TabLancamentos, "PrimaryKey"},
    {CAT_CENTROSLAN, "Centros", &ConjuntoFonte::TabCentrosLancamento, "PrimaryKey"},
    {CAT_CAPALOTE, "CapaLote", &ConjuntoFonte::TabCapaLote, "PrimaryKey"},
    {CAT_RASCUNHO, "Rascunho", &ConjuntoFonte::TabRascunho, "PrimaryKey"},
    {CAT_CENTRORAS, "CentroRas", &ConjuntoFonte::TabCentroRas, "PrimaryKey"},
};

template <size_t N>
void AbreTabelas(Sessao& s, const BancoPtr& banco, const TabelaGeral (&lista)[N]) {
    for (const TabelaGeral& t : lista) s.*(t.recordset) = AbreTabelaSessao(banco, t.catalogo, t.nome, "PrimaryKey");
}

template <size_t N>
void AbreTabelas(ConjuntoFonte& f, const BancoPtr& banco, const TabelaFonte (&lista)[N]) {
    for (const TabelaFonte& t : lista) f.*(t.recordset) = AbreTabelaSessao(banco, t.catalogo, t.nome, t.indice);
}

bool Vazia(const TabelaPtr& t) { return t && t->Aberta() && t->Vazia(); }

// A seeding step: `cria` writes the default records of `tabela` when it is empty, as judged again
// inside the write's transaction once that holds the company's files. Another station opening the
// same new company, year or slot at once may find the table empty too and be seeding it; its
// transaction holds the files until its commit, so the second look sees its records, and they are
// taken, not written a second time. False when the write failed (its transaction undone, the
// failure passed over); a look that fails seeds nothing.
// Lets go of every read of the session, passing over a failure.
void SoltaLeituras(Sessao& s) {
    try {
        ConexaoSessao(s).LiberaLeituras();
    } catch (const std::exception&) {
    }
}

template <class F>
bool SemeiaSeVazia(Sessao& s, const TabelaPtr& tabela, F&& cria, std::exception_ptr* falha = nullptr) {
    // Another station opening the same new company at once may be committing its own seeding: a
    // read of this session kept across the look (or from the steps before) would hold its commit,
    // while this session may be waiting for it.
    SoltaLeituras(s);
    bool vazia = false;
    try {
        vazia = Vazia(tabela);
    } catch (const std::exception&) {
    }
    if (!vazia) {
        SoltaLeituras(s);
        return true;
    }
    bool ok = true;
    try {
        db::Transacao transacao(ConexaoSessao(s));
        if (Vazia(tabela)) {
            cria();
            transacao.Confirma();
        }
    } catch (const std::exception&) {
        ok = false;
        if (falha) *falha = std::current_exception();
    }
    // The reads made inside the transaction (the general and basic databases' among them) would
    // keep the company's files read past its end, and their closing from detaching them: they are
    // let go, as a write outside a transaction lets them go.
    SoltaLeituras(s);
    return ok;
}

}  // namespace

fs::path PastaEmpresa(const Sessao& sessao, int empresa) {
    return ResolveCaminho(sessao.PastaDados, "Fonte" + Format(empresa, "000"));
}

std::string NomeBancoAno(const std::string& prefixo, int moeda, int ano) {
    return prefixo + std::to_string(moeda) + "_" + std::to_string(ano) + ".Mdb";
}

bool AbreGeral(Sessao& s, bool exclusivo) {
    FechaGeral(s);
    try {
        s.BancoGeral =
            AbreBancoDoTipo(s, ResolveCaminho(s.PastaRaiz, "Geral\\GeralDbe.Mdb"), exclusivo, kTabelasGeral);
        AbreTabelas(s, s.BancoGeral, kTabelasGeral);
        s.BancoBasico =
            AbreBancoDoTipo(s, ResolveCaminho(s.PastaDados, "Basico\\LedraDbe.Mdb"), exclusivo, kTabelasBasico);
        AbreTabelas(s, s.BancoBasico, kTabelasBasico);
        return true;
    } catch (const FalhaAbertura& f) {
        return TrataFalha(s, &f, nullptr);
    } catch (const std::exception& e) {
        return TrataFalha(s, nullptr, &e);
    }
}

void FechaGeral(Sessao& s) {
    FechaBancoSessao(s.BancoGeral);
    FechaBancoSessao(s.BancoBasico);
    for (const auto& t : kTabelasGeral) (s.*(t.recordset)).reset();
    for (const auto& t : kTabelasBasico) (s.*(t.recordset)).reset();
    s.BancoGeral.reset();
    s.BancoBasico.reset();
}

namespace {

// Opens the active company's set into the session's, which holds nothing: AbreFonte's steps.
// `fica`: the set that stays open meanwhile (AbreBancoDoTipo).
// `avisaRecusa`: a read kept out by another station's save told (5820); else the caller tells it.
// `avisaEmUso`: a file another station holds alone told (216); else the caller tells it.
bool AbreConjuntoFonte(Sessao& s, bool exclusivo, RecusaFonte& recusa, const ConjuntoFonte* fica = nullptr,
                       bool avisaRecusa = true, bool avisaEmUso = true);

// Closes what `f` holds and `fica` does not: a database both hold stays open, only the recordsets
// `f` opened on it are closed.
void FechaConjuntoFonte(ConjuntoFonte& f, const ConjuntoFonte& fica) {
    const auto comum = [&fica](const BancoPtr& b) {
        return b && (b == fica.BancoFonte || b == fica.BancoPlano || b == fica.BancoLancamentos);
    };
    const auto fechaTabelas = [&f](const auto& lista) {
        for (const TabelaFonte& t : lista) {
            TabelaPtr& tabela = f.*(t.recordset);
            try {
                if (tabela) tabela->Fecha();
            } catch (...) {
            }
        }
    };
    if (comum(f.BancoFonte)) fechaTabelas(kTabelasGerencial);
    else FechaBancoSessao(f.BancoFonte);
    if (comum(f.BancoPlano)) fechaTabelas(kTabelasPlano);
    else FechaBancoSessao(f.BancoPlano);
    if (comum(f.BancoLancamentos)) fechaTabelas(kTabelasLancamentos);
    else FechaBancoSessao(f.BancoLancamentos);
    f = ConjuntoFonte{};
}

}  // namespace

bool TrocaFonte(Sessao& s, RecusaFonte& recusa) {
    recusa = RecusaFonte::Nenhuma;
    ConjuntoFonte antigo = std::move(s.Fonte);
    s.Fonte = ConjuntoFonte{};
    const bool aberto = AbreConjuntoFonte(s, false, recusa, &antigo, true, false);
    if (aberto) {
        FechaConjuntoFonte(antigo, s.Fonte);
    } else {
        // what the new set opened goes; the set it had stays, as it was
        FechaConjuntoFonte(s.Fonte, antigo);
        s.Fonte = std::move(antigo);
        SoltaLeituras(s);
    }
    return aberto;
}

bool AbreFonte(Sessao& s, bool exclusivo) {
    FechaFonte(s);
    RecusaFonte recusa = RecusaFonte::Nenhuma;
    return AbreConjuntoFonte(s, exclusivo, recusa);
}

bool AbreFonte(Sessao& s, bool exclusivo, RecusaFonte& recusa) {
    recusa = RecusaFonte::Nenhuma;
    FechaFonte(s);
    return AbreConjuntoFonte(s, exclusivo, recusa, nullptr, true, false);
}

void MostraEmUsoExclusivo(Sessao& s, const std::string& oQue, bool naEntrada) {
    try {
        apoio::Mostra(s, MsgEmpresaEmUsoExclusivo, oQue,
                      naEntrada ? "O sistema será encerrado; entre nele de novo quando esse processo terminar."
                                : "O sistema continua como estava; escolha de novo quando esse processo terminar.");
    } catch (...) {
    }
}


namespace {

bool AbreConjuntoFonte(Sessao& s, bool exclusivo, RecusaFonte& recusa, const ConjuntoFonte* fica,
                       bool avisaRecusa, bool avisaEmUso) {
    // The company's own folder is made here (a new company); a folder that exists already, or
    // one that cannot be made, is not this step's failure: the opening below tells.
    const fs::path pasta = PastaEmpresa(s, s.FonteAtual);
    {
        std::error_code ec;
        fs::create_directory(pasta, ec);
    }
    ConjuntoFonte& f = s.Fonte;
    try {
        // The company's transactions lock its own files for writing as they begin (not the
        // general and basic databases, which every company's stations share).
        ConexaoSessao(s).DefinePastaReservada(pasta);
        // A file made here is read right after its making, while another station opening the same
        // new company may be waiting to commit into it: those reads are let go before the next step.
        const fs::path gerencial = ResolveCaminho(pasta, "LedraGer.Mdb");
        bool feito = FazSeAusente(s, gerencial, exclusivo, kTabelasGerencial);
        f.BancoFonte = AbreBancoDoTipo(s, gerencial, exclusivo, kTabelasGerencial, feito, fica);
        AbreTabelas(f, f.BancoFonte, kTabelasGerencial);
        if (feito) SoltaLeituras(s);
        ImportaLalurTxt(s);

        const fs::path plano = ResolveCaminho(pasta, NomeBancoAno("P_", s.MoedaAtual, s.AnoAtual));
        feito = FazSeAusente(s, plano, exclusivo, kTabelasPlano);
        f.BancoPlano = AbreBancoDoTipo(s, plano, exclusivo, kTabelasPlano, feito, fica);
        AbreTabelas(f, f.BancoPlano, kTabelasPlano);
        if (feito) SoltaLeituras(s);

        const fs::path lancamentos = ResolveCaminho(pasta, NomeBancoAno("L_", s.MoedaAtual, s.AnoAtual));
        feito = FazSeAusente(s, lancamentos, exclusivo, kTabelasLancamentos);
        f.BancoLancamentos = AbreBancoDoTipo(s, lancamentos, exclusivo, kTabelasLancamentos, feito, fica);
        if (!ConverteVersao6(s)) throw FalhaAbertura{ERRO_BANCO_NAO_ABERTO, lancamentos.string()};
        AbreTabelas(f, f.BancoLancamentos, kTabelasLancamentos);
        if (feito) SoltaLeituras(s);
    } catch (const FalhaAbertura& falha) {
        recusa = falha.erroBanco == ERRO_LEITURA_RECUSADA ? RecusaFonte::LeituraRecusada
                 : falha.emUso && !exclusivo          ? RecusaFonte::EmUso
                                                      : RecusaFonte::Nenhuma;
        if (recusa == RecusaFonte::LeituraRecusada && !avisaRecusa) return false;
        if (recusa == RecusaFonte::EmUso && !avisaEmUso) return false;
        return TrataFalha(s, &falha, nullptr);
    } catch (const std::exception& e) {
        if (EhLeituraRecusada(e)) recusa = RecusaFonte::LeituraRecusada;
        if (recusa == RecusaFonte::LeituraRecusada && !avisaRecusa) return false;
        return TrataFalha(s, nullptr, &e);
    }

    // The default records of a new company, year or currency slot, each table judged empty inside
    // its write's transaction. The cover's failure is told once that transaction is undone, so
    // that no box stays open while the company's files are held: a write another station kept
    // out as every write tells it (5295), any other failure as a cover that could not be made (21).
    SemeiaSeVazia(s, f.TabPlano, [&] { CriaPlanoPadrao(s); });
    SemeiaSeVazia(s, f.TabCentros, [&] { CriaCentrosPadrao(s); });
    std::exception_ptr falhaCapa;
    if (!SemeiaSeVazia(s, f.TabCapaLote, [&] { GravaCapaLoteZero(s, 0); }, &falhaCapa)) {
        try {
            if (falhaCapa) std::rethrow_exception(falhaCapa);
            MostraFalhaCapaLote(s);
        } catch (const std::exception& e) {
            MostraFalhaCapaLote(s, e);
        }
    }
    return true;
}

}  // namespace

namespace {

// The tables of the list that the database holds; the others stay null.
template <size_t N>
void AbreTabelasExistentes(ConjuntoFonte& f, const BancoPtr& banco, const TabelaFonte (&lista)[N]) {
    for (const TabelaFonte& t : lista)
        if (banco->ExisteTabela(t.nome)) f.*(t.recordset) = AbreTabelaSessao(banco, t.catalogo, t.nome, t.indice);
}

}  // namespace

AberturaFonte AbreFonteComoEsta(Sessao& s, bool exclusivo) {
    FechaFonte(s);
    const fs::path pasta = PastaEmpresa(s, s.FonteAtual);
    ConjuntoFonte& f = s.Fonte;
    try {
        auto abre = [&](const std::string& nome, const auto& lista) -> BancoPtr {
            const fs::path caminho = ResolveCaminho(pasta, nome);
            std::error_code ec;
            if (!fs::is_regular_file(caminho, ec)) return nullptr;
            return AbreBancoDoTipo(s, caminho, exclusivo, lista);
        };
        f.BancoFonte = abre("LedraGer.Mdb", kTabelasGerencial);
        if (f.BancoFonte) AbreTabelasExistentes(f, f.BancoFonte, kTabelasGerencial);
        f.BancoPlano = abre(NomeBancoAno("P_", s.MoedaAtual, s.AnoAtual), kTabelasPlano);
        if (f.BancoPlano) AbreTabelasExistentes(f, f.BancoPlano, kTabelasPlano);
        f.BancoLancamentos = abre(NomeBancoAno("L_", s.MoedaAtual, s.AnoAtual), kTabelasLancamentos);
        if (f.BancoLancamentos) {
            if (DiarioLeiauteAntigo(*f.BancoLancamentos)) {
                FechaFonte(s);
                return AberturaFonte::LeiauteAntigo;
            }
            AbreTabelasExistentes(f, f.BancoLancamentos, kTabelasLancamentos);
        }
        return AberturaFonte::Aberta;
    } catch (const FalhaAbertura& falha) {
        FechaFonte(s);
        if (falha.emUso) return AberturaFonte::EmUso;
        TrataFalha(s, &falha, nullptr);
    } catch (const std::exception& e) {
        FechaFonte(s);
        TrataFalha(s, nullptr, &e);
    }
    return AberturaFonte::Falhou;
}

void FechaFonte(Sessao& s) {
    FechaBancoSessao(s.Fonte.BancoFonte);
    FechaBancoSessao(s.Fonte.BancoPlano);
    FechaBancoSessao(s.Fonte.BancoLancamentos);
    s.Fonte = ConjuntoFonte{};
}

// One try of an opening that waits while the company is held (ms): the engine's wait of its reads
// meanwhile, and the pause between two tries (a file another station's process holds alone is
// refused at once).
constexpr int kPassoReabertura = 100;

namespace {

// What kept a waiting opening's try out.
enum class Retencao {
    Nenhuma,    // opened, or failed otherwise (told)
    Gravacao,   // another station's save kept its reads out
    Exclusivo,  // a process of another station holds a file alone
};

// The texts of a waiting opening: its waiting window's and, given up, the last word, for each
// thing that holds the company.
struct TextosEspera {
    int esperaGravacao, desisteGravacao;
    int esperaExclusivo, desisteExclusivo;  // 0: a file held alone is not waited for
};

// The company set opened shared, waiting while another station's save keeps its reads out and,
// when `textos` says so, while a process of another station holds a file alone: with the waiting
// window (Sessao::EsperaGravacao) after a second, as a save waits, until the opening goes through or
// the window is given up; without a window, the engine's limit. A wait that ends without the set
// tells why (`textos`' last words) and answers false with what held it; any other failure is told
// as AbreFonte tells it (Nenhuma).
bool AbreEsperando(Sessao& s, const TextosEspera& textos, Retencao& retida) {
    using Relogio = std::chrono::steady_clock;
    const Relogio::time_point inicio = Relogio::now();
    JanelaEsperaGravacao* janela = nullptr;  // the waiting window this wait opened
    int textoJanela = 0;                     // what it says now
    struct Fim {
        Sessao& s;
        JanelaEsperaGravacao*& janela;
        ~Fim() {
            if (s.Conexao) s.Conexao->DefineEsperaOcupado(kEsperaOutraEstacao);
            if (!janela) return;
            try {
                janela->Fecha();
            } catch (...) {
            }
        }
    } fim{s, janela};
    // With a window to give it up, each try is short, so that the window answers between two.
    if (s.EsperaGravacao && s.Conexao) s.Conexao->DefineEsperaOcupado(kPassoReabertura);
    bool aberta = false;
    for (;;) {
        FechaFonte(s);
        RecusaFonte recusa = RecusaFonte::Nenhuma;
        aberta = AbreConjuntoFonte(s, false, recusa, nullptr, false, false);
        retida = recusa == RecusaFonte::LeituraRecusada                       ? Retencao::Gravacao
                 : recusa == RecusaFonte::EmUso && textos.esperaExclusivo != 0 ? Retencao::Exclusivo
                                                                               : Retencao::Nenhuma;
        if (recusa == RecusaFonte::EmUso && retida == Retencao::Nenhuma) {
            // Not waited for: the caller tells it.
            retida = Retencao::Exclusivo;
            return false;
        }
        if (aberta || retida == Retencao::Nenhuma) break;
        // The set closed and every read let go, for the next try.
        FechaFonte(s);
        SoltaLeituras(s);
        // A file held alone is refused at once: the pause that a read kept out takes in the engine.
        if (retida == Retencao::Exclusivo) std::this_thread::sleep_for(std::chrono::milliseconds(kPassoReabertura));
        const auto passado = std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio).count();
        if (!s.EsperaGravacao) {
            // Nobody could give the wait up: the engine's limit.
            if (passado >= kEsperaOutraEstacao) break;
            if (retida == Retencao::Gravacao) std::this_thread::sleep_for(std::chrono::milliseconds(kPassoReabertura));
            continue;
        }
        if (passado < kAtrasoJanelaEsperaGravacao) continue;
        // The window says what holds the company now (a save may give way to a process, or back).
        const int texto = retida == Retencao::Gravacao ? textos.esperaGravacao : textos.esperaExclusivo;
        if (texto != textoJanela) {
            janela = s.EsperaGravacao;
            janela->AbreReabertura(s.Mensagens ? s.Mensagens->TextoMensagem(texto) : MontaTextoMensagem(texto));
            textoJanela = texto;
        }
        if (janela->Cancelada()) break;
    }
    if (!aberta && retida != Retencao::Nenhuma) {
        if (janela) {
            janela->Fecha();
            janela = nullptr;
        }
        try {
            apoio::Mostra(s, retida == Retencao::Gravacao ? textos.desisteGravacao : textos.desisteExclusivo);
        } catch (...) {
        }
    }
    return aberta;
}

}  // namespace

bool ReabreFonte(Sessao& s) {
    Retencao retida = Retencao::Nenhuma;
    const bool aberta = AbreEsperando(
        s, {MsgAguardandoReabertura, MsgEmpresaNaoReaberta, MsgAguardandoReaberturaExclusiva, MsgReaberturaExclusivaDesistida},
        retida);
    if (!aberta) EncerraSistema(s);
    ProcessaEventos(s);
    return aberta;
}

bool AbreFonteNaEntrada(Sessao& s, RecusaFonte& recusa) {
    Retencao retida = Retencao::Nenhuma;
    const bool aberta = AbreEsperando(s, {MsgAguardandoAbertura, MsgAberturaDesistida, 0, 0}, retida);
    recusa = aberta                                ? RecusaFonte::Nenhuma
             : retida == Retencao::Gravacao  ? RecusaFonte::LeituraRecusada
             : retida == Retencao::Exclusivo ? RecusaFonte::EmUso
                                             : RecusaFonte::Nenhuma;
    return aberta;
}

namespace {

// The destination set's files into Sessao::Destino; on failure nothing stays open.
void AbreDestino(Sessao& s, const fs::path& plano, const fs::path& diario, bool exclusivo, bool comCentros) {
    FechaDestino(s);
    ConjuntoFonte& d = s.Destino;
    try {
        d.BancoPlano = AbreBancoSessao(s, plano, exclusivo);
        d.TabPlano = AbreTabelaSessao(d.BancoPlano, CAT_PLANO, "Plano", "PrimaryKey");
        if (comCentros) d.TabSaldosCentro = AbreTabelaSessao(d.BancoPlano, CAT_SALDOCENTROS, "Centros", "PrimaryKey");
        if (diario.empty()) return;
        d.BancoLancamentos = AbreBancoSessao(s, diario, exclusivo);
        AbreTabelas(d, d.BancoLancamentos, kTabelasLancamentos);
    } catch (...) {
        FechaDestino(s);
        throw;
    }
}

}  // namespace

namespace {

// The name a file is made under before it takes its own: the file's name, ".novo-", the station,
// the process and a count, so that no two stations, nor two sessions of one process, share it.
fs::path NomeProprio(const fs::path& arquivo) {
    static std::atomic<unsigned long> conta{0};
    char maquina[256] = {};
    ::gethostname(maquina, sizeof maquina - 1);
    std::string estacao;
    for (const char* c = maquina; *c; ++c) estacao += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return fs::path(arquivo.string() + ".novo-" + estacao + "-" + std::to_string(::getpid()) + "-" +
                    std::to_string(++conta));
}

// For the tests of two stations making one file: runs right after this station's rename.
void (*g_aposDarNome)(const fs::path&) = nullptr;

}  // namespace

void DefineAposDarNome(void (*gancho)(const fs::path& arquivo)) { g_aposDarNome = gancho; }

void DefineAntesDeVerTabelas(void (*gancho)(const fs::path& arquivo)) { g_antesDeVerTabelas = gancho; }

bool DaNomeSemSubstituir(const fs::path& de, const fs::path& para) {
    if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
    int erro = errno;
    if (erro == EINVAL || erro == ENOSYS || erro == ENOTSUP) {
        // A file system without that rename: a second link, refused as well when the name is
        // taken, then the first name goes.
        if (::link(de.c_str(), para.c_str()) == 0) {
            ::unlink(de.c_str());
            return true;
        }
        erro = errno;
    }
    if (erro == EEXIST) return false;
    throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível renomear", de.string(), erro));
}

namespace {

// The names `arquivo` is made under (NomeProprio), and the one earlier versions used (".novo").
bool SobraDe(const std::string& base, const std::string& nome) {
    if (nome.rfind(base, 0) != 0) return false;
    const std::string resto = nome.substr(base.size());
    if (resto.empty()) return true;
    // "-station-process-count"
    const size_t conta = resto.rfind('-');
    if (resto[0] != '-' || conta == 0 || conta == std::string::npos) return false;
    const size_t processo = resto.rfind('-', conta - 1);
    if (processo == 0 || processo == std::string::npos) return false;
    auto digitos = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    return digitos(resto.substr(conta + 1)) && digitos(resto.substr(processo + 1, conta - processo - 1));
}

// What makings of `arquivo` cut short left under their other names, beside the whole file: removed,
// each with its journal and lock, unless a station holds it (it is making it now).
void RemoveSobras(const fs::path& arquivo) {
    const std::string base = arquivo.filename().string() + ".novo";
    std::set<fs::path> sobras;
    std::error_code ec;
    for (fs::directory_iterator it(arquivo.parent_path(), ec), fim; !ec && it != fim; it.increment(ec)) {
        std::string nome = it->path().filename().string();
        for (const char* sufixo : {"-journal", ".lock"}) {
            const std::string fim(sufixo);
            if (nome.size() > fim.size() && nome.compare(nome.size() - fim.size(), fim.size(), fim) == 0) {
                nome.resize(nome.size() - fim.size());
                break;
            }
        }
        if (SobraDe(base, nome)) sobras.insert(arquivo.parent_path() / nome);
    }
    for (const fs::path& sobra : sobras) {
        try {
            ApagaBanco(sobra);
        } catch (const ErroBanco&) {
        }
    }
}

// A file of 0 bytes (true), a whole one (false), or none (nullopt).
std::optional<bool> Vazio(const fs::path& arquivo) {
    std::error_code ec;
    const bool existe = fs::exists(arquivo, ec);
    if (ec) throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível ler", arquivo.string(), ec));
    if (!existe) return std::nullopt;
    const std::uintmax_t tamanho = fs::file_size(arquivo, ec);
    return !ec && tamanho == 0;
}

}  // namespace

bool CriaBancoSeAusente(Sessao& s, const fs::path& arquivo, const std::vector<std::pair<int, const char*>>& tabelas,
                        bool vazioSemDiario) {
    // Whole, or of 0 bytes and left to the opening: nothing to make.
    auto feito = [&] {
        const std::optional<bool> vazio = Vazio(arquivo);
        if (vazio && !*vazio) {
            RemoveSobras(arquivo);
            return true;
        }
        return vazio && !vazioSemDiario && !DiarioDePrimeiraEscrita(arquivo);
    };
    if (feito()) return false;
    // The name held while the file is made: no other station opens or makes it meanwhile. While
    // another station holds it (it is making the file now: two stations opening one new year or
    // company at once), this one waits as a write waits for another station's, and takes the file
    // that station made as soon as it is there and no longer held alone.
    std::error_code ec;
    std::optional<BancoSeguro> reserva;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEsperaOutraEstacao);
    for (;;) {
        // A file under the final name is whole (it is made under another name and renamed): once
        // it is there the look takes no hold, whose instant alone would refuse the maker's own
        // opening of it. It is taken as soon as the maker no longer holds the name alone (its
        // opening of the file keeps it shared).
        if (feito()) {
            if (!SeguradoComExclusividade(arquivo)) return false;
            if (std::chrono::steady_clock::now() >= limite)
                throw ErroBanco(ERRO_EM_USO, "O banco de dados " + arquivo.string() +
                                                 " está aberto com exclusividade por outra sessão");
        } else {
            try {
                reserva.emplace(ConexaoSessao(s), arquivo);
                break;
            } catch (const ErroBanco& e) {
                if (e.numero != ERRO_EM_USO || std::chrono::steady_clock::now() >= limite) throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPassoEsperaNome));
    }
    // Made by another station meanwhile (the one this one waited for, or one without the hold):
    // the hold goes before anything else, since its instant alone refuses the maker's own opening,
    // and the look for leftovers walks the whole folder.
    if (const std::optional<bool> vazio = Vazio(arquivo); vazio && !*vazio) {
        reserva.reset();
        feito();
        return false;
    }
    if (feito()) return false;
    // A file of 0 bytes (with the journal of its first write): the journal goes first, never to
    // be played back into the new file.
    if (Vazio(arquivo).has_value())
        for (const char* sufixo : {"-journal", ""}) {
            const fs::path p(arquivo.string() + sufixo);
            fs::remove(p, ec);
            if (ec) throw ErroBanco(ERRO_CAMINHO, texto::FalhaSistema("Não foi possível apagar", p.string(), ec));
        }
    const fs::path temporario = NomeProprio(arquivo);
    bool nosso = false;
    try {
        const BancoSeguro proprio(ConexaoSessao(s), temporario);
        BancoPtr banco = ConexaoSessao(s).AbreBanco(temporario, true);
        try {
            for (const auto& [catalogo, nome] : tabelas) banco->AbreTabela(catalogo, nome)->Fecha();
        } catch (...) {
            try {
                banco->Fecha();
            } catch (...) {
            }
            throw;
        }
        banco->Fecha();
        // Made without the hold by another station meanwhile: that one is the file.
        nosso = DaNomeSemSubstituir(temporario, arquivo);
    } catch (...) {
        try {
            ApagaBanco(temporario);
        } catch (...) {
        }
        throw;
    }
    if (nosso) fs::remove(fs::path(temporario.string() + ".lock"), ec);
    else ApagaBanco(temporario);
    RemoveSobras(arquivo);
    reserva.reset();
    if (nosso && g_aposDarNome) g_aposDarNome(arquivo);
    return nosso;
}

void AbreConjuntoDestino(Sessao& s, const fs::path& plano, const fs::path& diario, bool exclusivo, bool comCentros) {
    try {
        AbreDestino(s, plano, diario, exclusivo, comCentros);
    } catch (const FalhaAbertura& f) {
        if (f.numero == ERRO_GRAVACAO_INTERROMPIDA)
            throw ErroGravacaoInterrompida(f.texto, f.texto2,
                                           MontaTextoMensagem(ERRO_GRAVACAO_INTERROMPIDA, f.texto, f.texto2));
        throw ErroBanco(f.emUso ? ERRO_EM_USO : f.erroBanco ? f.erroBanco : ERRO_GERAL,
                        "Não foi possível abrir " + f.texto);
    }
}

bool AbreDestinoMoeda(Sessao& s, int moeda, bool exclusivo) {
    const fs::path pasta = PastaEmpresa(s, s.FonteAtual);
    try {
        const fs::path plano = ResolveCaminho(pasta, NomeBancoAno("P_", moeda, s.AnoAtual));
        const fs::path diario = ResolveCaminho(pasta, NomeBancoAno("L_", moeda, s.AnoAtual));
        // A slot without files gets them whole before anything writes them: a run cut short in
        // their first write leaves a slot that opens.
        CriaBancoSeAusente(s, plano, {{CAT_PLANO, "Plano"}, {CAT_SALDOCENTROS, "Centros"}});
        CriaBancoSeAusente(s, diario,
                           {{CAT_LANCAMENTOS, "Lançamentos"}, {CAT_CENTROSLAN, "Centros"}, {CAT_CAPALOTE, "CapaLote"},
                            {CAT_RASCUNHO, "Rascunho"}, {CAT_CENTRORAS, "CentroRas"}});
        AbreDestino(s, plano, diario, exclusivo, true);
        return true;
    } catch (const FalhaAbertura& falha) {
        if (falha.emUso && falha.exclusivo) {
            try {
                apoio::Mostra(s, 216);
            } catch (...) {
            }
            return false;
        }
        return TrataFalha(s, &falha, nullptr);
    } catch (const std::exception& e) {
        return TrataFalha(s, nullptr, &e);
    }
}

void FechaDestino(Sessao& s) {
    // A file is let go only when no statement of the connection still reads it.
    if (s.Conexao && (s.Destino.BancoPlano || s.Destino.BancoLancamentos)) {
        try {
            s.Conexao->LiberaLeituras();
        } catch (...) {
        }
    }
    FechaBancoSessao(s.Destino.BancoPlano);
    FechaBancoSessao(s.Destino.BancoLancamentos);
    s.Destino.BancoPlano.reset();
    s.Destino.BancoLancamentos.reset();
    for (const auto& t : kTabelasPlano) (s.Destino.*(t.recordset)).reset();
    for (const auto& t : kTabelasLancamentos) (s.Destino.*(t.recordset)).reset();
}

namespace {

// The company's files of the session's year and slot held alone (db/BancoSeguro.h) for the life of
// the object, those the session has open staying open: the holds a new opening takes its locks
// from, let go when it goes.
class EmpresaSegura {
public:
    explicit EmpresaSegura(Sessao& s) : s_(s) {}
    ~EmpresaSegura() {
        for (const fs::path& p : proprios_) {
            try {
                SoltaBanco(ConexaoSessao(s_), p);
            } catch (...) {
            }
        }
    }
    EmpresaSegura(const EmpresaSegura&) = delete;
    EmpresaSegura& operator=(const EmpresaSegura&) = delete;

    // False when another station has one of them open (nothing held then, every file as it
    // was). Any other failure throws, for the opening to find and tell.
    bool Toma() {
        const fs::path pasta = PastaEmpresa(s_, s_.FonteAtual);
        for (const std::string& nome : {std::string("LedraGer.Mdb"), NomeBancoAno("P_", s_.MoedaAtual, s_.AnoAtual),
                                        NomeBancoAno("L_", s_.MoedaAtual, s_.AnoAtual)}) {
            const fs::path arquivo = ResolveCaminho(pasta, nome);
            try {
                if (SeguraBancoAberto(ConexaoSessao(s_), arquivo, true)) proprios_.push_back(arquivo);
            } catch (const ErroBanco& e) {
                if (e.numero != ERRO_EM_USO) throw;
                Solta();
                return false;
            }
        }
        return true;
    }

private:
    void Solta() {
        for (const fs::path& p : proprios_) SoltaBanco(ConexaoSessao(s_), p);
        proprios_.clear();
    }

    Sessao& s_;
    std::vector<fs::path> proprios_;
};

}  // namespace

bool EmpresaSoDestaEstacao(Sessao& s) {
    EmpresaSegura segura(s);
    try {
        return segura.Toma();
    } catch (const std::exception&) {
        return true;
    }
}

bool AbreFonteExclusiva(Sessao& s) {
    bool aberta = false;
    {
        // Known to be the company's only station before anything is closed: refused, the session
        // stays on the company as it was, its files open. The opening alone then takes its locks
        // from the holds, so no station comes in between.
        EmpresaSegura segura(s);
        bool sozinha = true;
        try {
            sozinha = segura.Toma();
        } catch (const std::exception&) {
            // a folder or lock file that cannot be had: the opening meets it and tells it
        }
        if (!sozinha) {
            try {
                apoio::Mostra(s, 216);
            } catch (...) {
            }
            ProcessaEventos(s);
            return false;
        }
        aberta = AbreFonte(s, true);
    }
    if (!aberta) {
        try {
            apoio::Mostra(s, 216);
        } catch (...) {
        }
        ReabreFonte(s);
    } else {
        // Held alone, the company's padlocks can no longer change: those another station closed
        // while the company was shared join the session's, before the run checks them.
        try {
            AcrescentaMesesFechadosGravados(s);
        } catch (const std::exception& e) {
            apoio::Registra(s, apoio::NumeroErro(e));
            ReabreFonte(s);
            aberta = false;
        }
    }
    ProcessaEventos(s);
    return aberta;
}

void EncerraSistema(Sessao& s, bool apagaEmUso, int codigoSaida) {
    try {
        if (s.ArquivoErros) s.ArquivoErros->Fecha();
    } catch (...) {
    }
    // The databases and the connection, whose small main file in the data root goes with it (the
    // end below runs no destructor).
    Livre([&] { FechaFonte(s); });
    Livre([&] { FechaGeral(s); });
    Livre([&] { s.Conexao.reset(); });
    std::fflush(nullptr);
    try {
        if (s.PonteiroPadrao) s.PonteiroPadrao();
    } catch (...) {
    }
    if (apagaEmUso) {
        try {
            // Only the file this session read: the launcher may have written a new one for
            // another session since (a new file, renamed into place), which that session needs.
            const fs::path emUso = ResolveCaminho(s.PastaPrograma, "EmUso.Txt");
            struct stat st {};
            const bool nosso = s.EmUsoInode == 0 ||
                               (::lstat(emUso.c_str(), &st) == 0 &&
                                static_cast<unsigned long long>(st.st_dev) == s.EmUsoDispositivo &&
                                static_cast<unsigned long long>(st.st_ino) == s.EmUsoInode);
            std::error_code ec;
            if (nosso) fs::remove(emUso, ec);
        } catch (...) {
        }
    }
    if (s.Fim) s.Fim->Encerra(codigoSaida);
    TerminadorProcesso().Encerra(codigoSaida);
}

void EncerraSistema(Sessao& s) { EncerraSistema(s, s.ApagaEmUso); }

void FechaTudoEEncerra(Sessao& s) {
    Livre([&] { FechaFonte(s); });
    Livre([&] { FechaGeral(s); });
    EncerraSistema(s);
}

}  // namespace ledra
