#include "data/Abertura.h"
#include "platform/PassoLivre.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "data/ApoioRotinas.h"
#include "data/CatalogoTabelas.h"
#include "data/Conversoes.h"
#include "data/Padroes.h"
#include "data/RelatorioErros.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"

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
    // An exclusive opening refused because another station has the database open: the caller
    // (`AbreFonteExclusiva`) says so with message 216, so no message 21 comes before it.
    bool emUsoExclusivo = false;
};

// The session's connection, made on first use. Its small main file (where the engine writes the
// journal that makes a commit over several files atomic) lives in the data root, so that it
// survives a restart of the machine together with the databases.
Conexao& ConexaoSessao(Sessao& s) {
    if (!s.Conexao) s.Conexao = std::make_shared<Conexao>(s.PastaRaiz);
    return *s.Conexao;
}

BancoPtr AbreBancoSessao(Sessao& s, const fs::path& caminho, bool exclusivo) {
    try {
        return ConexaoSessao(s).AbreBanco(caminho, exclusivo);
    } catch (const ErroBanco& e) {
        throw FalhaAbertura{ERRO_BANCO_NAO_ABERTO, caminho.string(), exclusivo && e.numero == ERRO_EM_USO};
    }
}

TabelaPtr AbreTabelaSessao(const BancoPtr& banco, int catalogo, const std::string& nome,
                           const std::string& indice) {
    TabelaPtr t;
    try {
        t = banco->AbreTabela(catalogo, nome);
    } catch (const ErroBanco&) {
        throw FalhaAbertura{ERRO_TABELA_NAO_ABERTA, nome};
    }
    t->Index(indice);
    return t;
}

// Message 21 or 22 for the routines' own errors, the error reporter for any other.
bool TrataFalha(Sessao& s, const FalhaAbertura* propria, const std::exception* outra) {
    try {
        if (propria && propria->emUsoExclusivo) return false;
        if (propria)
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

// Runs a seeding step; its failure is passed over (the creators report their own).
template <class F>
void Semeia(F&& passo) {
    try {
        passo();
    } catch (const std::exception&) {
    }
}

bool Vazia(const TabelaPtr& t) { return t && t->Aberta() && t->Vazia(); }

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
        s.BancoGeral = AbreBancoSessao(s, ResolveCaminho(s.PastaRaiz, "Geral\\GeralDbe.Mdb"), exclusivo);
        AbreTabelas(s, s.BancoGeral, kTabelasGeral);
        s.BancoBasico = AbreBancoSessao(s, ResolveCaminho(s.PastaDados, "Basico\\LedraDbe.Mdb"), exclusivo);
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

bool AbreFonte(Sessao& s, bool exclusivo) {
    FechaFonte(s);
    // The company's own folder is made here (a new company); a folder that exists already, or
    // one that cannot be made, is not this step's failure: the opening below tells.
    const fs::path pasta = PastaEmpresa(s, s.FonteAtual);
    {
        std::error_code ec;
        fs::create_directory(pasta, ec);
    }
    ConjuntoFonte& f = s.Fonte;
    try {
        f.BancoFonte = AbreBancoSessao(s, ResolveCaminho(pasta, "LedraGer.Mdb"), exclusivo);
        AbreTabelas(f, f.BancoFonte, kTabelasGerencial);
        ImportaLalurTxt(s);

        f.BancoPlano = AbreBancoSessao(s, ResolveCaminho(pasta, NomeBancoAno("P_", s.MoedaAtual, s.AnoAtual)),
                                       exclusivo);
        AbreTabelas(f, f.BancoPlano, kTabelasPlano);

        const fs::path lancamentos = ResolveCaminho(pasta, NomeBancoAno("L_", s.MoedaAtual, s.AnoAtual));
        f.BancoLancamentos = AbreBancoSessao(s, lancamentos, exclusivo);
        if (!ConverteVersao6(s)) throw FalhaAbertura{ERRO_BANCO_NAO_ABERTO, lancamentos.string()};
        AbreTabelas(f, f.BancoLancamentos, kTabelasLancamentos);
    } catch (const FalhaAbertura& falha) {
        return TrataFalha(s, &falha, nullptr);
    } catch (const std::exception& e) {
        return TrataFalha(s, nullptr, &e);
    }

    // The default records of a new company, year or currency slot.
    Semeia([&] {
        if (Vazia(f.TabPlano)) CriaPlanoPadrao(s);
    });
    Semeia([&] {
        if (Vazia(f.TabCentros)) CriaCentrosPadrao(s);
    });
    Semeia([&] {
        if (Vazia(f.TabCapaLote)) CriaCapasLote(s, 0);
    });
    return true;
}

void FechaFonte(Sessao& s) {
    FechaBancoSessao(s.Fonte.BancoFonte);
    FechaBancoSessao(s.Fonte.BancoPlano);
    FechaBancoSessao(s.Fonte.BancoLancamentos);
    s.Fonte = ConjuntoFonte{};
}

bool ReabreFonte(Sessao& s) {
    const bool aberta = AbreFonte(s, false);
    if (!aberta) EncerraSistema(s);
    ProcessaEventos(s);
    return aberta;
}

bool AbreDestinoMoeda(Sessao& s, int moeda, bool exclusivo) {
    FechaDestino(s);
    const fs::path pasta = PastaEmpresa(s, s.FonteAtual);
    ConjuntoFonte& d = s.Destino;
    try {
        d.BancoPlano = AbreBancoSessao(s, ResolveCaminho(pasta, NomeBancoAno("P_", moeda, s.AnoAtual)), exclusivo);
        AbreTabelas(d, d.BancoPlano, kTabelasPlano);
        d.BancoLancamentos =
            AbreBancoSessao(s, ResolveCaminho(pasta, NomeBancoAno("L_", moeda, s.AnoAtual)), exclusivo);
        AbreTabelas(d, d.BancoLancamentos, kTabelasLancamentos);
        return true;
    } catch (const FalhaAbertura& falha) {
        FechaDestino(s);
        if (falha.emUsoExclusivo) {
            try {
                apoio::Mostra(s, 216);
            } catch (...) {
            }
            return false;
        }
        return TrataFalha(s, &falha, nullptr);
    } catch (const std::exception& e) {
        FechaDestino(s);
        return TrataFalha(s, nullptr, &e);
    }
}

void FechaDestino(Sessao& s) {
    FechaBancoSessao(s.Destino.BancoPlano);
    FechaBancoSessao(s.Destino.BancoLancamentos);
    s.Destino.BancoPlano.reset();
    s.Destino.BancoLancamentos.reset();
    for (const auto& t : kTabelasPlano) (s.Destino.*(t.recordset)).reset();
    for (const auto& t : kTabelasLancamentos) (s.Destino.*(t.recordset)).reset();
}

bool AbreFonteExclusiva(Sessao& s) {
    const bool aberta = AbreFonte(s, true);
    if (!aberta) {
        try {
            apoio::Mostra(s, 216);
        } catch (...) {
        }
        ReabreFonte(s);
    }
    ProcessaEventos(s);
    return aberta;
}

void EncerraSistema(Sessao& s, bool apagaEmUso) {
    try {
        if (s.ArquivoErros) s.ArquivoErros->Fecha();
    } catch (...) {
    }
    std::fflush(nullptr);
    try {
        if (s.PonteiroPadrao) s.PonteiroPadrao();
    } catch (...) {
    }
    if (apagaEmUso) {
        try {
            std::error_code ec;
            fs::remove(ResolveCaminho(s.PastaPrograma, "EmUso.Txt"), ec);
        } catch (...) {
        }
    }
    if (s.Fim) s.Fim->Encerra(0);
    TerminadorProcesso().Encerra(0);
}

void EncerraSistema(Sessao& s) { EncerraSistema(s, s.ApagaEmUso); }

void FechaTudoEEncerra(Sessao& s) {
    Livre([&] { FechaFonte(s); });
    Livre([&] { FechaGeral(s); });
    EncerraSistema(s);
}

}  // namespace ledra
