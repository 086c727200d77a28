#include "registry/CentrosCusto.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <system_error>

#include "core/Contas.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"

namespace ledra {

namespace fs = std::filesystem;
using db::Valor;

namespace {

namespace ccu = db::campos::Centros;
namespace cpad = db::campos::CentrosPad;
namespace sc = db::campos::SaldoCentros;
namespace clan = db::campos::CentrosLan;
namespace cras = db::campos::CentroRas;

constexpr int kMensagemLimite = 90;
constexpr int kMensagemExiste = 1115;
constexpr int kMensagemEmUso = 1322;

// The value of the leading digits of a text, as the old Val gave it for these short codes.
int ValorDigitos(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string Zeros(long n, int largura) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", largura, n);
    return buf;
}

db::Tabela& Centros(Sessao& sessao) {
    if (!sessao.Fonte.TabCentros || !sessao.Fonte.TabCentros->Aberta())
        throw db::ErroBanco(db::ERRO_FECHADO, "Tabela não aberta: Centros");
    return *sessao.Fonte.TabCentros;
}

// A number of the next centre in a group: above 999 the group is full.
std::string CodigoDoGrupo(std::string_view grupo, int numero) {
    if (numero < 1 || numero > 999) return {};
    return FormataCodigoCentro(std::string(grupo) + "." + Zeros(numero, 3));
}

// ---- the files of the company that may hold uses of a centre

struct ArquivoAno {
    fs::path caminho;
    std::string nome;  // "P_0_2023", without the extension
    bool plano = false;  // "P_" (balances) or "L_" (journal)
    bool daSessao = false;
};

bool MesmoArquivo(const fs::path& a, const BancoPtr& b) {
    if (!b || !b->Aberto()) return false;
    std::error_code ec;
    const bool igual = fs::equivalent(a, b->Caminho(), ec);
    return !ec && igual;
}

// The chart and journal files of every slot and year in the company's folder, the session's own
// journal and chart first, then the others in name order.
std::vector<ArquivoAno> ArquivosDaEmpresa(Sessao& sessao) {
    static const std::regex padrao(R"(^([PpLl])_(\d+)_(\d{4})\.[Mm][Dd][Bb]$)");
    std::vector<ArquivoAno> lista;
    std::error_code ec;
    const fs::path pasta = PastaEmpresa(sessao, sessao.FonteAtual);
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        std::error_code ecTipo;
        if (!it->is_regular_file(ecTipo)) continue;
        const std::string nome = it->path().filename().string();
        std::smatch m;
        if (!std::regex_match(nome, m, padrao)) continue;
        ArquivoAno a;
        a.caminho = it->path();
        a.plano = m[1].str() == "P" || m[1].str() == "p";
        a.nome = std::string(a.plano ? "P_" : "L_") + m[2].str() + "_" + m[3].str();
        a.daSessao = MesmoArquivo(a.caminho, a.plano ? sessao.Fonte.BancoPlano : sessao.Fonte.BancoLancamentos);
        lista.push_back(std::move(a));
    }
    std::sort(lista.begin(), lista.end(), [](const ArquivoAno& x, const ArquivoAno& y) {
        if (x.daSessao != y.daSessao) return x.daSessao;
        if (x.plano != y.plano) return !x.plano;
        return x.nome < y.nome;
    });
    return lista;
}

// One file opened for the check: a recordset per table, closed with the file unless the file is
// the session's own (then only the recordsets close).
class ArquivoAberto {
public:
    ArquivoAberto(Sessao& sessao, const ArquivoAno& a) {
        banco_ = sessao.Conexao->AbreBanco(a.caminho, false);
        daSessao_ = banco_ == sessao.Fonte.BancoPlano || banco_ == sessao.Fonte.BancoLancamentos ||
                    banco_ == sessao.Fonte.BancoFonte;
    }
    ~ArquivoAberto() {
        try {
            for (auto it = tabelas_.rbegin(); it != tabelas_.rend(); ++it) (*it)->Fecha();
            if (!daSessao_) banco_->Fecha();
        } catch (...) {
        }
    }
    ArquivoAberto(const ArquivoAberto&) = delete;
    ArquivoAberto& operator=(const ArquivoAberto&) = delete;

    // The table with its index set, or nullptr when the file lacks it (never created here).
    db::Tabela* Tabela(int catalogo, const std::string& nome, const std::string& indice) {
        if (!banco_->ExisteTabela(nome)) return nullptr;
        auto t = banco_->AbreTabela(catalogo, nome);
        tabelas_.push_back(t);
        t->Index(indice);
        return t.get();
    }

private:
    BancoPtr banco_;
    bool daSessao_ = false;
    std::vector<TabelaPtr> tabelas_;
};

bool Achou(db::Tabela& t, const std::string& centro) {
    t.Seek("=", {Valor(centro)});
    return !t.NoMatch();
}

}  // namespace

bool CentroAnalitico(std::string_view codigo) { return texto::Comprimento(codigo) == 6; }

bool CentroDoSistema(std::string_view codigo) { return codigo.substr(0, 2) == "00"; }

bool CentroComCadastro(std::string_view codigo) {
    return CentroAnalitico(codigo) && ValorDigitos(codigo.substr(0, 2)) > 0 && ValorDigitos(codigo.substr(3)) > 0;
}

std::string PropostaCentro(std::string_view maior, bool vazio) {
    if (vazio) return "01.001";
    if (texto::Comprimento(maior) >= 6)
        return CodigoDoGrupo(texto::Esquerda(maior, 2), ValorDigitos(texto::Direita(maior, 3)) + 1);
    if (maior.empty()) return {};
    return FormataCodigoCentro(std::string(maior) + ".001");
}

std::string PropostaCentro(Sessao& sessao) {
    db::Tabela& t = Centros(sessao);
    t.Index("PrimaryKey");
    if (t.Vazia()) return PropostaCentro("", true);
    t.MoveLast();
    return PropostaCentro(t.Campo(ccu::Centro).ComoTexto(), false);
}

std::string ProximoCentroApos(std::string_view inserido) {
    const int n = texto::Comprimento(inserido) < 6 ? 1 : ValorDigitos(texto::Direita(inserido, 3)) + 1;
    return CodigoDoGrupo(texto::Esquerda(inserido, 2), n);
}

bool InsereCentro(Sessao& sessao, const std::string& codigo, const std::string& nome) {
    if (codigo.empty()) return false;
    db::Tabela& t = Centros(sessao);
    int recusa = 0;
    {
        // The register judged inside the write's transaction: another station may have inserted
        // the code, or filled the register, while this write waited for the company. The refusal
        // is shown once the transaction is undone.
        db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
        t.Index("PrimaryKey");
        if (t.RecordCount() >= kMaximoCentros) recusa = kMensagemLimite;
        else if (Achou(t, codigo)) recusa = kMensagemExiste;
        if (!recusa) {
            try {
                t.AddNew();
                t.Define(ccu::Centro, Valor(codigo));
                t.Define(ccu::Descricao, Valor(nome));
                for (int i = ccu::Logradouro; i <= ccu::CodigoRecolhimento && i < t.Campos(); ++i)
                    t.Define(i, Valor(std::string()));
                t.Update();
            } catch (...) {
                if (t.EditMode() != 0) t.CancelUpdate();
                throw;
            }
            transacao.Confirma();
        }
    }
    if (recusa) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(recusa);
        return false;
    }
    t.Seek("=", {Valor(codigo)});
    sessao.RetornoSelecao = codigo;
    return true;
}

int TamanhoCampoCentro(int posicao) {
    const db::DefTabela* d = db::CatalogoTabelas(db::CAT_CENTROS);
    if (!d || posicao < 0 || posicao >= static_cast<int>(d->campos.size()))
        throw db::ErroBanco(db::ERRO_ARGUMENTO, "Campo de Centros inexistente: " + std::to_string(posicao));
    const int n = d->campos[posicao].tamanho;
    return n > 0 ? n : 255;
}

std::string LimpaTextoEditado(std::string_view texto) {
    if (!texto.empty() && texto.front() == '\'') return TiraEspacos(texto.substr(1));
    return std::string(texto);
}

int CampoDaLinhaCentro(int folha, int linha) {
    const int posicao = folha == 1 ? ccu::Descricao : ccu::Centro + (linha - 1);
    return posicao < ccu::Descricao || posicao > ccu::CodigoRecolhimento ? -1 : posicao;
}

std::vector<std::string> FichaCentro(Sessao& sessao) {
    std::vector<std::string> linhas;
    db::Tabela& t = Centros(sessao);
    for (int r = 1; r <= kLinhasFichaCentro; ++r) {
        const db::Valor v = t.Campo(ccu::Centro + (r - 1));
        linhas.push_back(v.Nulo() ? std::string() : v.ComoTexto());
    }
    linhas[static_cast<size_t>(ccu::UF - ccu::Centro)] = DescricaoUF(sessao, linhas[static_cast<size_t>(ccu::UF - ccu::Centro)]);
    return linhas;
}

std::string DescricaoUF(Sessao& sessao, std::string_view texto) {
    const std::string uf = texto::Maiusculas(texto::Esquerda(TiraEspacos(texto), 2));
    if (uf.empty() || !sessao.TabEstados) return {};
    if (!LocalizaEstado(sessao, 2, 0, uf, true)) return {};
    return sessao.TabEstados->Campo("UF").ComoTexto() + " - " + sessao.TabEstados->Campo("Nome").ComoTexto();
}

std::optional<std::string> GravaCampoCentro(Sessao& sessao, const std::string& centro, int posicao,
                                            std::string_view texto) {
    if (posicao < ccu::Descricao || posicao > ccu::CodigoRecolhimento)
        throw db::ErroBanco(db::ERRO_ARGUMENTO, "Campo de Centros não editável: " + std::to_string(posicao));
    if (!LocalizaCentro(sessao, centro, false)) return std::nullopt;
    const std::string limpo = LimpaTextoEditado(texto);
    db::Tabela& t = Centros(sessao);
    std::string valor, mostrado;
    if (posicao == ccu::UF) {
        mostrado = DescricaoUF(sessao, limpo);
        valor = texto::Esquerda(mostrado, 2);
    } else {
        valor = texto::Esquerda(limpo, TamanhoCampoCentro(posicao));
        mostrado = valor;
    }
    // The centre found again inside the write: another station may have deleted it since it was
    // shown, or while the write waited for the company. Its lookup tells it once the write is over.
    bool achou = false;
    {
        db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
        achou = LocalizaCentro(sessao, centro, true);
        if (achou) {
            t.Edit();
            try {
                t.Define(posicao, Valor(valor));
                t.Update();
            } catch (...) {
                t.CancelUpdate();
                throw;
            }
            transacao.Confirma();
        }
    }
    if (!achou) {
        LocalizaCentro(sessao, centro, false);  // its message
        return std::nullopt;
    }
    return mostrado;
}

namespace {

// The use check over the company's files; `soDaSessao` keeps it to the files the session already
// has open, which can be read inside a transaction without attaching anything more.
std::optional<UsoCentro> ProcuraUso(Sessao& sessao, const std::vector<std::string>& centros,
                                    const ProgressoCentros& progresso, bool soDaSessao) {
    std::vector<std::string> analiticos;
    for (const auto& c : centros)
        if (CentroAnalitico(c)) analiticos.push_back(c);
    if (analiticos.empty()) return std::nullopt;

    const std::vector<ArquivoAno> arquivos = ArquivosDaEmpresa(sessao);
    const double total = static_cast<double>(arquivos.size() + 1);
    auto avisa = [&](std::size_t passo, const std::string& texto) {
        if (progresso) progresso(static_cast<int>(passo * 100.0 / total), texto);
    };

    // Standard-entry splits, in the management database.
    avisa(0, "CentrosPad");
    if (sessao.Fonte.TabCentrosPad && sessao.Fonte.TabCentrosPad->Aberta()) {
        db::Tabela& pad = *sessao.Fonte.TabCentrosPad;
        const std::string indice = pad.Index();
        pad.Index("Centro");
        std::optional<UsoCentro> uso;
        for (const auto& c : analiticos) {
            if (Achou(pad, c)) {
                uso = UsoCentro{c, "Padrão " + Zeros(static_cast<long>(pad.Campo(cpad::Padrao).ComoLong()), 4), ""};
                break;
            }
        }
        if (!indice.empty()) pad.Index(indice);
        if (uso) return uso;
    }

    for (std::size_t i = 0; i < arquivos.size(); ++i) {
        const ArquivoAno& a = arquivos[i];
        if (soDaSessao && !a.daSessao) continue;
        avisa(i + 1, a.nome);
        ArquivoAberto f(sessao, a);
        const std::string arquivo = a.daSessao ? "" : a.nome;
        if (a.plano) {
            db::Tabela* saldos = f.Tabela(db::CAT_SALDOCENTROS, "Centros", "Centro");
            if (!saldos) continue;
            for (const auto& c : analiticos) {
                if (!Achou(*saldos, c)) continue;
                const long codigo = static_cast<long>(saldos->Campo(sc::Codigo).ComoLong());
                std::string conta = std::to_string(codigo);
                if (db::Tabela* plano = f.Tabela(db::CAT_PLANO, "Plano", "PrimaryKey")) {
                    plano->Seek("=", {Valor(codigo)});
                    if (!plano->NoMatch()) conta = plano->Campo("Conta").ComoTexto();
                }
                return UsoCentro{c, conta, arquivo};
            }
        } else {
            db::Tabela* lan = f.Tabela(db::CAT_CENTROSLAN, "Centros", "Centro");
            db::Tabela* ras = f.Tabela(db::CAT_CENTRORAS, "CentroRas", "Centro");
            for (const auto& c : analiticos) {
                if (lan && Achou(*lan, c))
                    return UsoCentro{c, "Lançamento " + Zeros(static_cast<long>(lan->Campo(clan::Lancamento).ComoLong()), 6),
                                     arquivo};
                if (ras && Achou(*ras, c))
                    return UsoCentro{c, "Rascunho " + Zeros(static_cast<long>(ras->Campo(cras::Rascunho).ComoLong()), 6),
                                     arquivo};
            }
        }
    }
    avisa(arquivos.size() + 1, "");
    return std::nullopt;
}

}  // namespace

std::optional<UsoCentro> ProcuraUsoCentros(Sessao& sessao, const std::vector<std::string>& centros,
                                           const ProgressoCentros& progresso) {
    return ProcuraUso(sessao, centros, progresso, false);
}

bool DeletaCentros(Sessao& sessao, const std::vector<std::string>& centros, const ProgressoCentros& progresso) {
    auto emUso = [&](const std::optional<UsoCentro>& uso) {
        if (!uso) return false;
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(kMensagemEmUso, uso->centro, uso->onde, uso->arquivo);
        return true;
    };
    // Every year's files are read first: the other years' files are attached only for the check,
    // and a transaction keeps each file it read attached to its end, so reading them all inside it
    // could exhaust the session's attached files.
    if (emUso(ProcuraUso(sessao, centros, progresso, false))) return false;
    db::Tabela& t = Centros(sessao);
    if (!sessao.Fonte.TabCentrosCta || !sessao.Fonte.TabCentrosCta->Aberta())
        throw db::ErroBanco(db::ERRO_FECHADO, "Tabela não aberta: CentrosCta");
    db::Tabela& cta = *sessao.Fonte.TabCentrosCta;
    std::optional<UsoCentro> usoNaGravacao;
    {
        db::Transacao transacao(*sessao.Conexao, IniciaEscrita);
        // The files being keyed into now, read again with the deletion: a use stored since the
        // first pass stops it, and nothing is removed.
        usoNaGravacao = ProcuraUso(sessao, centros, nullptr, true);
        if (!usoNaGravacao) {
            cta.Index("Centro");
            for (const auto& c : centros) {
                if (c.empty()) continue;
                while (Achou(cta, c)) cta.Delete();
            }
            t.Index("PrimaryKey");
            for (const auto& c : centros) {
                if (c.empty() || CentroDoSistema(c)) continue;
                if (Achou(t, c)) t.Delete();
            }
            transacao.Confirma();
        }
    }
    // The refusal is shown once the transaction is undone: a box shown inside it would keep every
    // other station's write to the company out for as long as it is up.
    if (emUso(usoNaGravacao)) return false;
    t.MoveFirst();
    return true;
}

int ListaCentrosDaConta(Sessao& sessao, long conta, const std::function<void()>& linha) {
    if (!LocalizaSaldoCentro(sessao, 1, conta, "", true)) return 0;
    db::Tabela& saldos = *sessao.Fonte.TabSaldosCentro;
    bool faltou = false;
    int n = 0;
    while (!saldos.Eof() && saldos.Campo(sc::Codigo).ComoLong() == conta) {
        if (LocalizaCentro(sessao, saldos.Campo(sc::Centro).ComoTexto(), true)) {
            ++n;
            if (linha) linha();
        } else {
            faltou = true;
        }
        saldos.MoveNext();
    }
    // A centre missing from the register is left out and reported once.
    if (faltou && sessao.Mensagens) sessao.Mensagens->MostraMensagem(1129);
    return n;
}

}  // namespace ledra
