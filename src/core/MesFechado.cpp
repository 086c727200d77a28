#include "core/MesFechado.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/Datas.h"
#include "core/MesFechadoEscrita.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

constexpr int kLote992 = 992;
constexpr int kLoteAposApuracao = 995;  // the entries made after a closing

std::string MesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

// The open database of the session at `caminho`, if any: a file already attached is read through
// it (attaching it twice is not possible, and closing it would take it from its owner).
std::shared_ptr<db::Banco> BancoAberto(Sessao& s, const fs::path& caminho) {
    if (!s.Conexao) return nullptr;
    for (const auto& b : s.Conexao->Bancos()) {
        if (!b || !b->Aberto()) continue;
        std::error_code ec;
        if (fs::equivalent(b->Caminho(), caminho, ec)) return b;
    }
    return nullptr;
}

// The months that hold an entry of batch 992, each with the day of its first entry, in month
// order: one seek a month over the batch's index.
std::vector<ApuracaoLote992> DatasLote992(db::Tabela& t) {
    std::vector<ApuracaoLote992> r;
    t.Index("LoteMêsDia");
    t.Seek("=", {kLote992});
    while (!t.NoMatch() && t.Campo("Lote").ComoLong() == kLote992) {
        const db::Valor m = t.Campo("Mês");
        const db::Valor d = t.Campo("Dia");
        const long long mes = m.Nulo() ? 0 : m.ComoLong();
        // An entry without a month cannot be placed: it counts as the earliest month.
        const int lido = mes < 1 ? 1 : static_cast<int>(std::min<long long>(mes, 12));
        if (r.empty() || r.back().Mes != lido) r.push_back({lido, d.Nulo() ? 0 : static_cast<int>(d.ComoLong())});
        if (mes >= 12) break;
        t.Seek(">", {kLote992, static_cast<int>(std::max<long long>(mes, 0))});
    }
    return r;
}

// The closings of the session's own year, for a message: one that cannot be read leaves the
// message without them (it still names the months and the padlock; the padlock then names the
// closings itself).
std::vector<ApuracaoLote992> ApuracoesDaSessao(Sessao& s) {
    try {
        return ApuracoesLote992(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<int> FechadosDe(const Sessao& s, int de, int ate) {
    std::vector<int> meses;
    for (int m = std::max(de, 1); m <= std::min(ate, 12); ++m)
        if (s.MesesFechados[static_cast<size_t>(m)]) meses.push_back(m);
    return meses;
}

}  // namespace

// ---------------------------------------------------------------- the closings of a year

namespace {

// Runs `le` over table `tabela` (catalogue `catalogo`) of file `prefixo` of the company, year and
// slot: the file is attached only for the look-up and detached afterwards (a database the session
// already has open is read through a recordset of its own, and that recordset alone is closed). A
// file or table that does not exist is not read, and nothing is created.
template <typename Le>
void LeTabelaAno(Sessao& s, int empresa, int ano, int moeda, const char* prefixo, int catalogo, const char* tabela,
                 Le&& le) {
    const fs::path pasta = PastaEmpresa(s, empresa);
    std::error_code ec;
    if (!fs::is_directory(pasta, ec)) return;
    const fs::path arquivo = ResolveCaminho(pasta, NomeBancoAno(prefixo, moeda, ano));
    if (!fs::is_regular_file(arquivo, ec)) return;
    if (!s.Conexao) throw std::runtime_error("sessão sem conexão");

    std::shared_ptr<db::Banco> banco = BancoAberto(s, arquivo);
    const bool proprio = !banco;
    if (proprio) banco = s.Conexao->AbreBanco(arquivo, false);
    try {
        if (banco->ExisteTabela(tabela)) {
            std::shared_ptr<db::Tabela> t = banco->AbreTabela(catalogo, tabela);
            try {
                le(*t);
            } catch (...) {
                t->Fecha();
                throw;
            }
            t->Fecha();
        }
    } catch (...) {
        if (proprio) banco->Fecha();
        throw;
    }
    if (proprio) banco->Fecha();
}

}  // namespace

std::vector<ApuracaoLote992> ApuracoesLote992(Sessao& s, int empresa, int ano, int moeda) {
    std::vector<ApuracaoLote992> datas;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos",
                [&](db::Tabela& t) { datas = DatasLote992(t); });
    return datas;
}

int PrimeiroMesLote992(Sessao& s, int empresa, int ano, int moeda) {
    const std::vector<ApuracaoLote992> datas = ApuracoesLote992(s, empresa, ano, moeda);
    return datas.empty() ? 0 : datas.front().Mes;
}

std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano) {
    std::vector<std::string> datas;
    for (auto a = apuracoes.rbegin(); a != apuracoes.rend(); ++a) {
        const std::string mesAno = MesAno(a->Mes, ano);
        const int ultimo = UltimoDiaMes(mesAno);
        const int dia = a->Dia >= 1 && a->Dia <= ultimo ? a->Dia : ultimo;
        datas.push_back(Format(dia, "00") + "/" + mesAno);
    }
    return ListaComE(datas);
}

std::vector<ApuracaoLote992> ApuracoesQuePrendem(const std::vector<ApuracaoLote992>& apuracoes, int mes) {
    if (apuracoes.empty() || apuracoes.front().Mes > mes) return {};
    return apuracoes;
}

std::string ListaMesesAno(const std::vector<int>& meses, int ano) {
    std::vector<std::string> numeros;
    for (int m : meses) numeros.push_back(Format(m, "00"));
    return ListaComE(numeros) + "/" + std::to_string(ano);
}

// ---------------------------------------------------------------- the entries of batch 995

std::vector<LancamentoAposApuracao> LancamentosAposApuracao(Sessao& s, int empresa, int ano, int moeda) {
    namespace L = db::campos::Lancamentos;
    namespace CL = db::campos::CentrosLan;
    namespace P = db::campos::Plano;
    struct Lido {
        LancamentoAposApuracao l;
        long debite = 0, credite = 0;
        bool dividido = false;
    };
    std::vector<Lido> lidos;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        t.Index("LoteMêsDia");
        t.Seek(">=", {kLoteAposApuracao});
        for (; !t.NoMatch() && !t.Eof() && t.Campo(L::Lote).ComoLong() == kLoteAposApuracao; t.MoveNext()) {
            Lido d;
            auto texto = [&](int campo) {
                const db::Valor v = t.Campo(campo);
                return v.Nulo() ? std::string() : TiraEspacos(v.ComoTexto());
            };
            auto numero = [&](int campo) {
                const db::Valor v = t.Campo(campo);
                return v.Nulo() ? 0L : static_cast<long>(v.ComoLong());
            };
            d.l.Registro = numero(L::Registro);
            d.l.Mes = static_cast<int>(numero(L::Mes));
            d.l.Dia = static_cast<int>(numero(L::Dia));
            d.l.Valor = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
            d.l.Documento = texto(L::Documento);
            d.debite = numero(L::Debite);
            d.credite = numero(L::Credite);
            d.l.CodigoDebito = d.debite;
            d.l.CodigoCredito = d.credite;
            if (d.debite) {
                d.l.Historico[1] = texto(L::HstDebi1);
                d.l.Historico[2] = texto(L::HstDebi2);
            }
            if (d.credite) {
                d.l.Historico[3] = texto(L::HstCred1);
                d.l.Historico[4] = texto(L::HstCred2);
            }
            d.l.Participante = numero(L::Participante);
            d.l.Contabilizado = texto(L::Contabilizado) == "S";
            d.l.Deletado = texto(L::Deletado) == "S";
            d.dividido = texto(L::CentroDebi) == "S" || texto(L::CentroCred) == "S";
            lidos.push_back(std::move(d));
        }
    });
    if (lidos.empty()) return {};
    // The split rows, for the entries that have them.
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_CENTROSLAN, "Centros", [&](db::Tabela& c) {
        c.Index("PrimaryKey");
        for (Lido& d : lidos) {
            if (!d.dividido) continue;
            c.Seek("=", {d.l.Registro});
            if (c.NoMatch()) continue;
            std::vector<std::string> debito, credito;
            for (; !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == d.l.Registro; c.MoveNext())
                (c.Campo(CL::Lado).ComoTexto() == "D" ? debito : credito)
                    .push_back(TiraEspacos(c.Campo(CL::Centro).ComoTexto()) + " " +
                               Format(c.Campo(CL::Valor).ComoDouble(), "#,##0.00"));
            auto junta = [](const std::vector<std::string>& partes) {
                std::string r;
                for (const std::string& p : partes) r += (r.empty() ? "" : "; ") + p;
                return r;
            };
            d.l.CentrosDebito = junta(debito);
            d.l.CentrosCredito = junta(credito);
        }
    });
    // The accounts, by their codes, from the chart of the same year.
    LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
        p.Index("PrimaryKey");
        auto conta = [&](long codigo) -> std::string {
            if (!codigo) return {};
            p.Seek("=", {codigo});
            if (p.NoMatch()) return "reduzido " + std::to_string(codigo) + " (fora do plano)";
            return TiraEspacos(p.Campo(P::Conta).ComoTexto()) + " " + TiraEspacos(p.Campo(P::Descricao).ComoTexto());
        };
        for (Lido& d : lidos) {
            d.l.Debito = conta(d.debite);
            d.l.Credito = conta(d.credite);
        }
    });
    std::vector<LancamentoAposApuracao> r;
    for (Lido& d : lidos) r.push_back(std::move(d.l));
    std::stable_sort(r.begin(), r.end(), [](const LancamentoAposApuracao& a, const LancamentoAposApuracao& b) {
        return std::tie(a.Mes, a.Dia, a.Registro) < std::tie(b.Mes, b.Dia, b.Registro);
    });
    return r;
}

std::vector<LancamentoAposApuracao> LancamentosComunsDosDias(Sessao& s, int empresa, int ano, int moeda,
                                                             const std::set<std::pair<int, int>>& dias) {
    namespace L = db::campos::Lancamentos;
    std::vector<LancamentoAposApuracao> r;
    if (dias.empty()) return r;
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        if (t.Vazia()) return;
        t.Index("MêsDiaLote");
        for (const auto& [mes, dia] : dias) {
            t.Seek(">=", {db::Valor(mes), db::Valor(dia)});
            for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Mes).ComoLong() != mes || t.Campo(L::Dia).ComoLong() != dia) break;
                const long lote = static_cast<long>(t.Campo(L::Lote).ComoLong());
                if (lote == kLoteAposApuracao || lote == kLote992) continue;
                auto numero = [&](int campo) {
                    const db::Valor v = t.Campo(campo);
                    return v.Nulo() ? 0L : static_cast<long>(v.ComoLong());
                };
                auto texto = [&](int campo) {
                    const db::Valor v = t.Campo(campo);
                    return v.Nulo() ? std::string() : TiraEspacos(v.ComoTexto());
                };
                LancamentoAposApuracao l;
                l.Registro = numero(L::Registro);
                l.Mes = mes;
                l.Dia = dia;
                l.Valor = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
                l.CodigoDebito = numero(L::Debite);
                l.CodigoCredito = numero(L::Credite);
                l.Contabilizado = texto(L::Contabilizado) == "S";
                l.Deletado = texto(L::Deletado) == "S";
                r.push_back(std::move(l));
            }
        }
    });
    return r;
}

std::map<int, GrupoDaApuracao> GruposDasApuracoes(Sessao& s, int empresa, int ano, int moeda,
                                                  const std::vector<ApuracaoLote992>& apuracoes) {
    std::map<int, GrupoDaApuracao> r;
    if (apuracoes.empty()) return r;
    const FaixaDigitada digitada = LeFaixaDigitada(s);
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
            for (const ApuracaoLote992& a : apuracoes) {
                // The month's closing day: that of its last entry of batch 992.
                int dia = a.Dia;
                t.Index("LoteMêsDia");
                t.Seek(">=", {db::Valor(kLote992), db::Valor(a.Mes)});
                for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
                    if (t.Campo("Lote").ComoLong() != kLote992 || t.Campo("Mês").ComoLong() != a.Mes) break;
                    const db::Valor d = t.Campo("Dia");
                    if (!d.Nulo()) dia = std::max(dia, static_cast<int>(d.ComoLong()));
                }
                r[a.Mes] = LeGrupoDaApuracao(t, p, a.Mes, dia, digitada);
            }
        });
    });
    return r;
}

double SaldoDaContaNoDia(Sessao& s, int empresa, int ano, int moeda, long conta, int mes, int dia, long sem) {
    namespace L = db::campos::Lancamentos;
    namespace P = db::campos::Plano;
    double saldo = 0;
    LeTabelaAno(s, empresa, ano, moeda, "P_", db::CAT_PLANO, "Plano", [&](db::Tabela& p) {
        p.Index("PrimaryKey");
        p.Seek("=", {db::Valor(conta)});
        if (p.NoMatch()) return;
        // The opening is kept on the account's own side.
        const double abertura = p.Campo(P::SaldoInicial).Nulo() ? 0 : p.Campo(P::SaldoInicial).ComoDouble();
        saldo = TiraEspacos(p.Campo(P::Natureza).ComoTexto()) == "D" ? -abertura : abertura;
    });
    LeTabelaAno(s, empresa, ano, moeda, "L_", db::CAT_LANCAMENTOS, "Lançamentos", [&](db::Tabela& t) {
        if (t.Vazia()) return;
        for (const bool debito : {true, false}) {
            t.Index(debito ? "DebiMêsDia" : "CredMêsDia");
            t.Seek(">=", {db::Valor(conta)});
            for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
                if (t.Campo(debito ? L::Debite : L::Credite).ComoLong() != conta) break;
                const long m = static_cast<long>(t.Campo(L::Mes).ComoLong());
                const long d = t.Campo(L::Dia).Nulo() ? 0 : static_cast<long>(t.Campo(L::Dia).ComoLong());
                if (m > mes || (m == mes && d > dia)) break;
                // Without the entry, and without those of batch 995 of its day typed after it.
                const long registro = static_cast<long>(t.Campo(L::Registro).ComoLong());
                if (registro == sem || (sem && registro > sem && m == mes && d == dia &&
                                        t.Campo(L::Lote).ComoLong() == kLoteAposApuracao))
                    continue;
                if (t.Campo(L::Contabilizado).ComoTexto() != "S" || t.Campo(L::Deletado).ComoTexto() == "S") continue;
                const std::string lado = t.Campo(L::DebCred).ComoTexto();
                if (lado != "A" && lado != (debito ? "D" : "C")) continue;
                const double v = t.Campo(L::Valor).Nulo() ? 0 : t.Campo(L::Valor).ComoDouble();
                saldo += debito ? -v : v;
            }
        }
    });
    return saldo;
}

std::map<int, std::set<long>> DestinosDasApuracoes(const std::map<int, GrupoDaApuracao>& grupos) {
    std::map<int, std::set<long>> r;
    for (const auto& [mes, g] : grupos) r[mes] = std::set<long>(g.Destinos.begin(), g.Destinos.end());
    return r;
}

std::string TextoTirarAposApuracao(long quantidade, const std::vector<int>& meses, int ano, const std::string& arquivo,
                                   const std::string& sob) {
    const bool um = quantidade == 1;
    const std::string o = um ? "o" : "os";
    const std::string lista = ListaMesesAno(meses, ano);
    const std::string quais = um ? "o lançamento" : "os " + std::to_string(quantidade) + " lançamentos";
    const std::string mes = meses.size() == 1 ? "escolha " + lista + " em Seleção > Período de lançamento, "
                                              : "para cada um desses meses, escolha-o em Seleção > Período de "
                                                "lançamento, ";
    const std::string onde = sob.empty() ? std::string()
                                         : std::string(um ? ", listado" : ", listados") + " em " + arquivo +
                                               ", sob " + sob;
    // The batch window opens read-only: its tools are grey until "Editar" is pressed.
    return "tire antes " + quais + " do lote 995 (após apuração) de " + lista + onde + ": " + mes +
           "abra o lote 995 (Processo > Lançamentos após apuração, linha do lote 995, Abrir lote), pressione Editar, "
           "descontabilize-" + o + " e marque-" + o + " para exclusão (ferramentas Contabilizar e Deleção) e elimine-" +
           o + " em Ferramentas > Manutenção de arquivos > Eliminar registros (aba Lançamentos, Mês ativo)";
}

namespace {

std::string TextoLista(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

}  // namespace

std::string TextoDaMensagem(Sessao& s, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3) {
    return TextoLista(s, numero, t1, t2, t3);
}

bool NomeiaAposApuracao(const CaminhoDeVolta& c) { return c.AposApuracao > 0 || !c.ADigitar.empty(); }

bool CaminhoAlemDaRecusa(const CaminhoDeVolta& c) {
    return NomeiaAposApuracao(c) || !c.ARefazer.empty() || !c.Aviso.empty();
}

namespace {

// The last block of the list file `caminho`, its lines as they read (none when there is no file).
std::vector<std::string> UltimoBlocoLista(const fs::path& caminho) {
    const texto::LeituraTexto l = texto::LeArquivoTexto(caminho, texto::CodigoPagina::Windows1252);
    std::vector<std::string> bloco;
    if (!l.ok()) return bloco;
    bool novo = true;
    for (const std::string& linha : l.linhas) {
        if (TiraEspacos(linha).empty()) {
            novo = true;
            continue;
        }
        if (novo) bloco.clear();
        novo = false;
        bloco.push_back(linha);
    }
    return bloco;
}

// A line as the list file keeps it: line breaks as blanks, in Windows-1252.
std::string ComoNoArquivo(std::string l) {
    for (char& c : l)
        if (c == '\r' || c == '\n') c = ' ';
    return texto::DeWindows1252(texto::ParaWindows1252(l));
}

// The block as the list step writes it: its heading, the whole text the box shows (a line for
// each of its paragraphs: a blank line would part the block), then the entries.
std::vector<std::string> BlocoComTexto(const CaminhoDeVolta& c, const std::string& caixa) {
    std::vector<std::string> linhas;
    if (c.Linhas.empty()) return linhas;
    linhas.push_back(c.Linhas[0]);
    size_t i = 0;
    while (i <= caixa.size()) {
        const size_t fim = std::min(caixa.find('\n', i), caixa.size());
        std::string linha = caixa.substr(i, fim - i);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (!TiraEspacos(linha).empty()) linhas.push_back(linha);
        i = fim + 1;
    }
    linhas.insert(linhas.end(), c.Linhas.begin() + 1, c.Linhas.end());
    return linhas;
}

// `c` with its block headed by `sob` in place of its own moment: its text names that heading.
void MudaSob(CaminhoDeVolta& c, const std::string& sob) {
    if (c.Sob == sob) return;
    const std::string de = ", sob " + c.Sob, para = ", sob " + sob;
    for (size_t i = 0; (i = c.Texto.find(de, i)) != std::string::npos; i += para.size()) c.Texto.replace(i, de.size(), para);
    if (!c.Linhas.empty()) {
        const size_t i = c.Linhas[0].find(c.Sob);
        if (i != std::string::npos) c.Linhas[0].replace(i, c.Sob.size(), sob);
    }
    c.Sob = sob;
}

// The heading of the last block of the list file when that block is the one `c` would write under
// it: the same way (the box's whole text, naming that block), the same message and closings, the
// same entries in the same state: the block a box names again, rather than a copy of it, which
// would invite typing the entries twice. Empty otherwise. `mesmo` has the way as it names it.
std::string MesmoBlocoNoFim(const fs::path& caminho, const CaminhoDeVolta& c, const TextoDaCaixa& caixa,
                            CaminhoDeVolta& mesmo) {
    const std::vector<std::string> ultimo = UltimoBlocoLista(caminho);
    if (ultimo.empty()) return {};
    // The moment its heading gives ("dd/mm/yyyy hh:nn:ss").
    const std::string& cabecalho = ultimo[0];
    static const char forma[] = "00/00/0000 00:00:00";
    constexpr size_t n = sizeof forma - 1;
    size_t em = std::string::npos;
    for (size_t i = 0; em == std::string::npos && i + n <= cabecalho.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; ok && k < n; ++k)
            ok = forma[k] == '0' ? (cabecalho[i + k] >= '0' && cabecalho[i + k] <= '9') : cabecalho[i + k] == forma[k];
        if (ok) em = i;
    }
    if (em == std::string::npos) return {};
    mesmo = c;
    MudaSob(mesmo, cabecalho.substr(em, n));
    const std::vector<std::string> linhas = BlocoComTexto(mesmo, caixa ? caixa(mesmo.Texto) : mesmo.Texto);
    if (linhas.size() != ultimo.size()) return {};
    for (size_t i = 0; i < linhas.size(); ++i)
        if (ComoNoArquivo(linhas[i]) != ultimo[i]) return {};
    return mesmo.Sob;
}

}  // namespace

std::vector<std::string> LinhasListaAposApuracao(Sessao& s, int mensagem, int ano, int moeda,
                                                 const std::vector<ApuracaoLote992>& apuracoes,
                                                 const std::vector<LancamentoAposApuracao>& lancamentos,
                                                 const std::string& sob) {
    std::string quais = (apuracoes.size() == 1 ? "apuração de " : "apurações de ") + DatasApuracoesADesfazer(apuracoes, ano);
    if (moeda != 0) quais += ", moeda " + std::to_string(moeda);
    std::vector<std::string> linhas{TextoLista(s, kMsgBlocoAposApuracao, sob, std::to_string(mensagem), quais)};
    auto linha = [&](const LancamentoAposApuracao& l) {
        std::string contas;
        if (!l.Debito.empty()) contas = "débito " + l.Debito;
        if (!l.Credito.empty()) contas += (contas.empty() ? "crédito " : ", crédito ") + l.Credito;
        const std::string data = Format(l.Dia, "00") + "/" + MesAno(l.Mes, ano);
        linhas.push_back(TextoLista(s, kMsgLinhaAposApuracao, data + ", lançamento " + Format(l.Registro, "000000"),
                                    Format(l.Valor, "#,##0.00"), contas));
    };
    // The entries to type again, whole; those the person had already marked for deletion apart,
    // after them: the elimination takes them, and typing them again would bring them back.
    const bool aDigitar = std::any_of(lancamentos.begin(), lancamentos.end(),
                                      [](const LancamentoAposApuracao& l) { return !l.Deletado; });
    if (aDigitar) linhas.push_back(TextoLista(s, kMsgRelatorioAposApuracao));
    for (const LancamentoAposApuracao& l : lancamentos) {
        if (l.Deletado) continue;
        linha(l);
        if (!l.ListadoSob.empty()) linhas.push_back(TextoLista(s, kMsgListadoAntes, l.ListadoSob));
        if (!l.Contabilizado) linhas.push_back(TextoLista(s, kMsgSemContabilizarAposApuracao));
        if (l.LoteComum) linhas.push_back(TextoLista(s, kMsgLoteComumAposApuracao, l.ApuracaoDoMes));
        if (!l.LadoDestino.empty())
            linhas.push_back(TextoLista(s, kMsgLadoDestinoAposApuracao, l.LadoDestino, l.ApuracaoDoMes));
        if (l.Medida && !l.LadoDestino.empty())
            linhas.push_back(TextoLista(s, l.Medida == MedidaResultado ? kMsgResultadoAposApuracao : kMsgSaldoAposApuracao,
                                        l.LadoDestino, l.ApuracaoDoMes));
        if (!l.Documento.empty()) linhas.push_back(TextoLista(s, kMsgDocumentoAposApuracao, l.Documento));
        for (int h = 1; h <= 4; ++h)
            if (!l.Historico[static_cast<size_t>(h)].empty())
                linhas.push_back(TextoLista(s, kMsgHistoricoAposApuracao, h <= 2 ? "débito" : "crédito",
                                            std::to_string(h <= 2 ? h : h - 2), l.Historico[static_cast<size_t>(h)]));
        if (l.Participante) linhas.push_back(TextoLista(s, kMsgParticipanteAposApuracao, std::to_string(l.Participante)));
        if (!l.CentrosDebito.empty()) linhas.push_back(TextoLista(s, kMsgCentrosAposApuracao, "débito", l.CentrosDebito));
        if (!l.CentrosCredito.empty())
            linhas.push_back(TextoLista(s, kMsgCentrosAposApuracao, "crédito", l.CentrosCredito));
    }
    bool marcados = false;
    for (const LancamentoAposApuracao& l : lancamentos) {
        if (!l.Deletado) continue;
        if (!marcados) linhas.push_back(TextoLista(s, kMsgMarcadosAposApuracao));
        marcados = true;
        linha(l);
        if (l.Contabilizado) linhas.push_back(TextoLista(s, kMsgMarcadoContabilizado));
    }
    return linhas;
}

std::string GravaListaAposApuracao(Sessao& s, CaminhoDeVolta& c, const TextoDaCaixa& caixa) {
    if (!NomeiaAposApuracao(c)) {
        // No block of the list; the way, with the closings it names, is recorded all the same.
        GravaRegistroDoCaminho(s, c);
        return {};
    }
    // Without the list the record is not written (its entries would name no block); an unreadable
    // one is still set aside, as the text says.
    if (!c.Listados) {
        if (!c.RegistroIlegivel.empty()) PoeRegistroDeLado(s, c);
        return {};
    }
    if (c.Escrito) return c.Sob;
    try {
        CaminhoDeVolta mesmo;
        if (!MesmoBlocoNoFim(c.Arquivo, c, caixa, mesmo).empty()) {
            c = std::move(mesmo);
        } else {
            AcrescentaBloco(c.Arquivo, BlocoComTexto(c, caixa ? caixa(c.Texto) : c.Texto));
        }
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        c.Listados = false;
        c.Sob.clear();
        c.Texto = c.TextoSemLista;
        if (!c.RegistroIlegivel.empty()) PoeRegistroDeLado(s, c);
        return {};
    }
    c.Escrito = true;
    GravaRegistroDoCaminho(s, c);
    return c.Sob;
}

void MostraRelatorioAposApuracao(Sessao& s, const CaminhoDeVolta& caminho) {
    if (NomeiaAposApuracao(caminho) && caminho.Listados) MostraRelatorioErros(s, caminho.Arquivo);
}

namespace {

// `pedidas` and `mais` in month order, each month once (`pedidas`' own where both have it).
std::vector<ApuracaoLote992> Juntas(std::vector<ApuracaoLote992> pedidas, const std::vector<ApuracaoLote992>& mais) {
    for (const ApuracaoLote992& a : mais)
        if (!TemMes(pedidas, a.Mes)) pedidas.push_back(a);
    std::stable_sort(pedidas.begin(), pedidas.end(),
                     [](const ApuracaoLote992& a, const ApuracaoLote992& b) { return a.Mes < b.Mes; });
    return pedidas;
}

// "o lançamento listado", "os 2 lançamentos tirados".
std::string QuaisLancamentos(long n, bool listados) {
    if (n == 1) return listados ? "o lançamento listado" : "o lançamento tirado";
    return "os " + std::to_string(n) + (listados ? " lançamentos listados" : " lançamentos tirados");
}

std::string DataApuracao(const ApuracaoLote992& a, int ano) { return DatasApuracoesADesfazer({a}, ano); }

// How many of `porMes` are of month `mes`.
long Quantos(const std::vector<std::pair<int, long>>& porMes, int mes) {
    for (const auto& [m, n] : porMes)
        if (m == mes) return n;
    return 0;
}

// "digite de novo num lote comum de 12/2026 o lançamento listado, com a data listada".
std::string NumLoteComum(long n, bool listados, int mes, int ano) {
    return "digite de novo num lote comum de " + MesAno(mes, ano) + " " + QuaisLancamentos(n, listados) +
           (n == 1 ? ", com a data listada" : ", com as datas listadas");
}

// The entries of batch 995 a way through the closings `apuracoes` names, into `r`: those the journal
// holds in the months of those closings, to take out before their undo (AposApuracao, PorMes),
// and those a way given before had the person take out (the record of the ways, read first and
// looked at against the journal), in the months of those closings and of every recorded closing
// undone since (ARefazer); each to type again unless the person had marked it for deletion on
// their own (ADigitar); and the block of message `mensagem` to list them under (`r.Listados`
// false when the block cannot be made: the failure is reported). Nothing when the journal cannot
// be read (the undo's own refusal then names them); a record that cannot be read is reported and
// the way is the journal's alone.
void AposApuracaoDosMeses(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                          const std::vector<ApuracaoLote992>& apuracoes, CaminhoDeVolta& r) {
    r.Listados = false;
    RegistroLido lido = LeRegistroDoCaminho(s, empresa, ano, moeda);
    if (apuracoes.empty() && !lido.Registro && !lido.Ilegivel) return;
    // The record looked at as every reader of it looks (its entries' batch judged, for a record
    // written before they kept it, against the closings as they stand).
    DiarioDoRegistro diario;
    ConferenciaRegistro conferencia;
    std::optional<RegistroCaminhos> registro = lido.Registro;
    try {
        conferencia = ConfereRegistroNoDiario(s, empresa, ano, moeda, std::move(registro), &diario);
    } catch (const std::exception&) {
        return;
    }
    std::vector<LancamentoAposApuracao>& todos = diario.Lote995;
    const std::vector<ApuracaoLote992>& lote992 = diario.Apuracoes;
    const std::map<int, GrupoDaApuracao>& grupos = diario.Grupos;
    // The destination declared a result account of each closing that stands, and as the record
    // keeps those undone since: an entry that moves the result on from it is the closing's to
    // bring, once made again into another account.
    std::map<int, long> destinos;
    for (const auto& [mes, g] : grupos)
        if (g.Destinos.size() == 1 && g.DestinosDeResultado.size() == 1) destinos[mes] = *g.Destinos.begin();
    if (lido.Registro)
        for (const BlocoRegistrado& b : lido.Registro->Blocos)
            for (const ApuracaoRegistrada& a : b.Apuracoes)
                if (a.Destino && !destinos.count(a.Mes)) destinos[a.Mes] = a.Destino;
    std::map<int, std::string> datas;  // each month's closing, as the list names it
    for (const ApuracaoLote992& a : lote992) datas[a.Mes] = DataApuracao(a, ano);
    if (lido.Registro)
        for (const BlocoRegistrado& b : lido.Registro->Blocos)
            for (const ApuracaoRegistrada& a : b.Apuracoes)
                if (!datas.count(a.Mes)) datas[a.Mes] = DataApuracao({a.Mes, a.Dia}, ano);
    // The rule of the entries the digital bookkeeping condemns in batch 995, read while their
    // month's closing stands (one listed before keeps what its listing said). The year's last
    // closing counts those an earlier way had undone, which are to be made again.
    int mesUltima = lote992.empty() ? 0 : lote992.back().Mes;
    for (const ApuracaoLote992& a : conferencia.ARefazer) mesUltima = std::max(mesUltima, a.Mes);
    for (LancamentoAposApuracao& l : todos) {
        const auto g = grupos.find(l.Mes);
        l.LoteComum = g != grupos.end() && LoteComumAntesDaApuracao(l, g->second, mesUltima);
    }
    r.ARefazer = conferencia.ARefazer;
    const std::set<long> tirados(conferencia.Tirados.begin(), conferencia.Tirados.end());

    std::vector<LancamentoAposApuracao> apos, lista;
    for (const LancamentoAposApuracao& l : todos) {
        if (!TemMes(apuracoes, l.Mes)) continue;
        apos.push_back(l);
        if (!tirados.count(l.Registro)) lista.push_back(l);
    }
    // Taken out on an earlier way's word: listed again as that way listed them, to type again.
    for (const BlocoRegistrado& b : conferencia.Registro.Blocos)
        for (const LancamentoAposApuracao& l : b.Lancamentos) {
            if (!tirados.count(l.Registro) || (!TemMes(apuracoes, l.Mes) && !TemMes(r.ARefazer, l.Mes))) continue;
            LancamentoAposApuracao x = l;
            x.ListadoSob = b.Sob;
            x.Deletado = false;
            lista.push_back(std::move(x));
        }
    std::stable_sort(lista.begin(), lista.end(), [](const LancamentoAposApuracao& a, const LancamentoAposApuracao& b) {
        return std::tie(a.Mes, a.Dia, a.Registro) < std::tie(b.Mes, b.Dia, b.Registro);
    });
    for (LancamentoAposApuracao& l : lista) {
        const auto d = datas.find(l.Mes);
        if (d != datas.end()) l.ApuracaoDoMes = d->second;
        const auto destino = destinos.find(l.Mes);
        if (destino == destinos.end() || l.LoteComum || l.ApuracaoDoMes.empty()) continue;
        if (l.CodigoDebito == destino->second) l.LadoDestino = l.Debito;
        else if (l.CodigoCredito == destino->second) l.LadoDestino = l.Credito;
    }
    // What the record keeps of each entry listed from the journal: the look-alikes standing now
    // (none of them is the entry typed again), and for one that moves its closing's result on
    // whole, which measure its amount equals.
    auto valor = [](double v) { return Format(v, "0.00"); };
    for (LancamentoAposApuracao& l : lista) {
        if (!l.ListadoSob.empty()) continue;
        for (const std::vector<LancamentoAposApuracao>* entre : {&diario.Lote995, &diario.Comuns})
            for (const LancamentoAposApuracao& x : *entre)
                if (x.Registro != l.Registro && x.Mes == l.Mes && x.Dia == l.Dia && valor(x.Valor) == valor(l.Valor) &&
                    x.CodigoDebito == l.CodigoDebito && x.CodigoCredito == l.CodigoCredito)
                    l.Gemeos.push_back(x.Registro);
        if (l.LadoDestino.empty()) continue;
        const long conta = destinos.at(l.Mes);
        for (const int medida : {MedidaResultado, MedidaSaldo}) {
            const std::optional<double> m = MedidaNoDiario(diario, medida, conta, l.Mes, l.Registro);
            if (m && valor(std::fabs(*m)) == valor(l.Valor)) {
                l.Medida = medida;
                l.ContaMedida = conta;
                break;
            }
        }
    }
    auto conta = [](std::vector<std::pair<int, long>>& porMes, int mes) {
        if (porMes.empty() || porMes.back().first != mes) porMes.emplace_back(mes, 1);
        else ++porMes.back().second;
    };
    r.AposApuracao = static_cast<long>(apos.size());
    for (const LancamentoAposApuracao& l : apos) conta(r.PorMes, l.Mes);
    for (const LancamentoAposApuracao& l : lista)
        if (!l.Deletado) {
            conta(r.ADigitar, l.Mes);
            if (l.LoteComum) conta(r.AComum, l.Mes);
        }

    // The record as this text leaves it, with this text's own way.
    RegistraCaminho(s, r, lido, std::move(conferencia), mensagem, empresa, ano, moeda, apuracoes, lote992, lista,
                    destinos);
    if (!NomeiaAposApuracao(r)) return;
    try {
        const fs::path arquivo = CaminhoListaAposApuracao(s, empresa);
        r.Sob = MomentoAgora(s);
        r.Linhas = LinhasListaAposApuracao(s, mensagem, ano, moeda, apuracoes.empty() ? r.ARefazer : apuracoes, lista, r.Sob);
        r.Arquivo = arquivo.string();
        r.Listados = true;
    } catch (const std::exception& e) {
        r.Sob.clear();
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
}


// The way's text `texto` after the record's warning, when the record could not be read.
std::string ComAviso(const CaminhoDeVolta& c, const std::string& texto) {
    if (c.Aviso.empty()) return texto;
    return texto.empty() ? c.Aviso : c.Aviso + "; " + texto;
}

// For a way whose entries were all taken out already: where they are listed, to type again.
std::string TextoJaTirados(long quantidade, const std::vector<int>& meses, int ano, const std::string& arquivo,
                           const std::string& sob) {
    const std::string lista = ListaMesesAno(meses, ano);
    if (quantidade == 1)
        return "o lançamento do lote 995 (após apuração) de " + lista + " já tirado está listado em " + arquivo +
               ", sob " + sob + ", para digitar de novo";
    return "os " + std::to_string(quantidade) + " lançamentos do lote 995 (após apuração) de " + lista +
           " já tirados estão listados em " + arquivo + ", sob " + sob + ", para digitar de novo";
}

}  // namespace

CaminhoDeVolta TirarAposApuracao(Sessao& s, int mensagem, int ano, const std::vector<ApuracaoLote992>& apuracoes) {
    return TirarAposApuracao(s, mensagem, s.FonteAtual, ano, s.MoedaAtual, apuracoes);
}

CaminhoDeVolta TirarAposApuracao(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& apuracoes) {
    CaminhoDeVolta r;
    AposApuracaoDosMeses(s, mensagem, empresa, ano, moeda, apuracoes, r);
    if (!NomeiaAposApuracao(r)) {
        r.Texto = r.TextoSemLista = r.Aviso;
        return r;
    }
    if (r.AposApuracao > 0) {
        std::vector<int> meses;
        for (const auto& [mes, n] : r.PorMes) meses.push_back(mes);
        r.TextoSemLista = ComAviso(r, TextoTirarAposApuracao(r.AposApuracao, meses, ano, "", ""));
        r.Texto = r.Listados ? ComAviso(r, TextoTirarAposApuracao(r.AposApuracao, meses, ano, r.Arquivo, r.Sob))
                             : r.TextoSemLista;
        return r;
    }
    // Nothing left to take out: the text names where those to type again are listed.
    std::vector<int> meses;
    for (const auto& [mes, n] : r.ADigitar) meses.push_back(mes);
    r.TextoSemLista = r.Aviso;
    r.Texto = ComAviso(r, r.Listados ? TextoJaTirados(LancamentosADigitar(r), meses, ano, r.Arquivo, r.Sob) : std::string());
    return r;
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int mensagem, int ano, const std::vector<ApuracaoLote992>& desfazer,
                                 const std::string& menu) {
    return DesfazerApuracoes(s, mensagem, s.FonteAtual, ano, s.MoedaAtual, desfazer, menu);
}

CaminhoDeVolta DesfazerApuracoes(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                 const std::vector<ApuracaoLote992>& desfazer, const std::string& menu) {
    if (desfazer.empty()) return {};
    CaminhoDeVolta r = TirarAposApuracao(s, mensagem, empresa, ano, moeda, desfazer);
    const std::string datas = DatasApuracoesADesfazer(desfazer, ano);
    const std::string lista = desfazer.size() == 1 ? " a apuração de " + datas : ", nesta ordem, as apurações de " + datas;
    auto junta = [&](const std::string& antes) {
        if (r.AposApuracao > 0) return antes + "; depois desfaça" + lista + " (" + menu + ")";
        return (antes.empty() ? std::string() : antes + "; ") + "desfaça antes" + lista + " (" + menu + ")";
    };
    r.Texto = junta(r.Texto);
    r.TextoSemLista = junta(r.TextoSemLista);
    return r;
}

long LancamentosADigitar(const CaminhoDeVolta& c) {
    if (!NomeiaAposApuracao(c)) return 0;
    long n = 0;
    for (const auto& [mes, quantos] : c.ADigitar) n += quantos;
    return n;
}

std::string FazerDeNovo(const std::vector<ApuracaoLote992>& pedidas, int ano, const CaminhoDeVolta& c) {
    // The closings a way given before had undone go in their place among those asked for.
    const std::vector<ApuracaoLote992> refazer = Juntas(pedidas, c.ARefazer);
    const bool nomeia = NomeiaAposApuracao(c);
    // Those to type again in batch 995 right after their closing; those the digital bookkeeping
    // condemns there go into an ordinary batch before it (comum).
    auto comum = [&](int mes) -> long { return nomeia ? Quantos(c.AComum, mes) : 0; };
    auto quantos = [&](int mes) -> long { return nomeia ? Quantos(c.ADigitar, mes) - comum(mes) : 0; };
    auto faca = [&](const std::vector<ApuracaoLote992>& grupo) {
        const std::vector<ApuracaoLote992> invertidas(grupo.rbegin(), grupo.rend());
        return (grupo.size() == 1 ? std::string("faça de novo a apuração de ")
                                  : std::string("faça de novo, nesta ordem, as apurações de ")) +
               DatasApuracoesADesfazer(invertidas, ano) + " (Processo > Apuração de resultado)";
    };
    // The closings in runs, each run ending at a closing whose month had entries of batch 995:
    // those go back before the next closing, which would otherwise leave them unclosed.
    std::string r;
    std::vector<ApuracaoLote992> grupo;
    std::vector<int> devolvidos;
    std::vector<int> comuns;
    for (size_t i = 0; i < refazer.size(); ++i) {
        if (const long k = comum(refazer[i].Mes); k > 0) {
            if (!grupo.empty()) r += (r.empty() ? "" : "; depois ") + faca(grupo);
            grupo.clear();
            comuns.push_back(refazer[i].Mes);
            r += (r.empty() ? "" : "; depois ") + NumLoteComum(k, c.Listados, refazer[i].Mes, ano) +
                 ", antes de fazer de novo a apuração de " + DataApuracao(refazer[i], ano);
        }
        grupo.push_back(refazer[i]);
        const long n = quantos(refazer[i].Mes);
        const bool ultima = i + 1 == refazer.size();
        if (n == 0 && !ultima) continue;
        r += (r.empty() ? "" : "; depois ") + faca(grupo);
        grupo.clear();
        if (n == 0) continue;
        devolvidos.push_back(refazer[i].Mes);
        r += "; logo depois da apuração de " + DataApuracao(refazer[i], ano) + (ultima ? "" : " e antes da seguinte") +
             ", digite de novo no lote 995 " + QuaisLancamentos(n, c.Listados) + " de " + MesAno(refazer[i].Mes, ano);
    }
    // Entries of a month that has no closing to make again go back once the closings are made.
    for (const auto& [mes, n] : nomeia ? c.ADigitar : std::vector<std::pair<int, long>>{}) {
        if (const long k = comum(mes); k > 0 && std::find(comuns.begin(), comuns.end(), mes) == comuns.end())
            r += std::string(r.empty() ? "" : "; depois ") + NumLoteComum(k, c.Listados, mes, ano);
        if (quantos(mes) > 0 && std::find(devolvidos.begin(), devolvidos.end(), mes) == devolvidos.end())
            r += std::string(r.empty() ? "" : "; depois ") + "digite de novo no lote 995 " +
                 QuaisLancamentos(quantos(mes), c.Listados) + " de " + MesAno(mes, ano);
    }
    return r;
}

namespace {

// The entries of `c` to type again each right after its month's closing, made again as the
// refusal's own text asks (no date named).
std::string DigitarDepoisDaApuracao(const CaminhoDeVolta& c, int ano) {
    if (!NomeiaAposApuracao(c) || c.ADigitar.empty()) return {};
    // Those condemned in batch 995 go into an ordinary batch of their month before its closing.
    std::string antes;
    std::vector<std::pair<int, long>> lote995;
    for (const auto& [mes, n] : c.ADigitar) {
        const long k = Quantos(c.AComum, mes);
        if (k > 0)
            antes += "; " + NumLoteComum(k, c.Listados, mes, ano) + ", antes de fazer de novo a apuração desse mês";
        if (n - k > 0) lote995.emplace_back(mes, n - k);
    }
    if (lote995.empty()) return antes;
    if (!antes.empty()) {
        CaminhoDeVolta resto = c;
        resto.ADigitar = lote995;
        resto.AComum.clear();
        return antes + DigitarDepoisDaApuracao(resto, ano);
    }
    if (c.ADigitar.size() == 1) {
        const auto& [mes, n] = c.ADigitar.front();
        return "; digite de novo no lote 995 " + QuaisLancamentos(n, c.Listados) + " de " + MesAno(mes, ano) +
               " logo depois de feita de novo a apuração desse mês" + (mes < 12 ? ", antes da seguinte" : "");
    }
    return "; digite de novo no lote 995 " + std::string(c.Listados ? "os lançamentos listados" : "os lançamentos tirados") +
           " de cada mês logo depois de feita de novo a apuração desse mês, antes da seguinte";
}

}  // namespace

std::string DigitarDeNovo(const CaminhoDeVolta& c, int ano) {
    // The closings an earlier way had undone are named in their place, each with its month's
    // entries right after it, whether or not there are entries at all; the entries of the other
    // months go back after their own closing, which the refusal's text has made again.
    CaminhoDeVolta outros = c, refazer = c;
    outros.ADigitar.clear();
    refazer.ADigitar.clear();
    outros.AposApuracao = refazer.AposApuracao = 0;
    if (NomeiaAposApuracao(c))
        for (const auto& [mes, n] : c.ADigitar) (TemMes(c.ARefazer, mes) ? refazer : outros).ADigitar.emplace_back(mes, n);
    std::string r = DigitarDepoisDaApuracao(outros, ano);
    if (!c.ARefazer.empty()) r += "; " + FazerDeNovo({}, ano, refazer);
    return r;
}

std::string ComDigitarDeNovo(const std::string& via, const CaminhoDeVolta& c, int ano) {
    const std::string resto = DigitarDeNovo(c, ano);
    if (via.empty() && resto.rfind("; ", 0) == 0) return resto.substr(2);
    return via + resto;
}

std::string FeitaDeNovo(const ApuracaoLote992& essa, int ano, const CaminhoDeVolta& c) {
    // This closing's own entries right after it; the rest of the way as every text gives it.
    CaminhoDeVolta resto = c;
    long n = 0;
    resto.ADigitar.clear();
    resto.AComum.clear();
    for (const auto& [mes, quantos] : NomeiaAposApuracao(c) ? c.ADigitar : std::vector<std::pair<int, long>>{}) {
        if (mes == essa.Mes) n = quantos;
        else resto.ADigitar.emplace_back(mes, quantos);
    }
    for (const auto& [mes, quantos] : c.AComum)
        if (mes != essa.Mes) resto.AComum.emplace_back(mes, quantos);
    if (resto.ADigitar.empty()) resto.AposApuracao = 0;
    // Those the digital bookkeeping condemns in batch 995 go into an ordinary batch before it.
    const long k = NomeiaAposApuracao(c) ? Quantos(c.AComum, essa.Mes) : 0;
    n -= k;
    const std::string antes =
        k > 0 ? "; antes de fazê-la de novo, " + NumLoteComum(k, c.Listados, essa.Mes, ano) : std::string();
    std::vector<ApuracaoLote992> depois;
    for (const ApuracaoLote992& a : c.ARefazer)
        if (a.Mes != essa.Mes) depois.push_back(a);
    resto.ARefazer = depois;
    const std::string seguinte = FazerDeNovo({}, ano, resto);
    if (n == 0 && seguinte.empty()) return antes;
    std::string r = antes + "; quando a fizer de novo, ";
    if (n > 0)
        r += "digite de novo no lote 995 " + QuaisLancamentos(n, c.Listados) + " de " + MesAno(essa.Mes, ano) +
             (seguinte.empty() ? "" : "; depois ");
    return r + seguinte;
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int mensagem, int ano, const std::array<bool, 13>& fechados,
                                   const std::vector<ApuracaoLote992>& apuracoes, const std::vector<int>& abrir,
                                   const std::string& quais, const std::string& feito, const ApuracaoLote992* aFazer) {
    return MontaCaminhoDeVolta(s, mensagem, s.FonteAtual, ano, s.MoedaAtual, fechados, apuracoes, abrir, quais, feito,
                               aFazer);
}

CaminhoDeVolta MontaCaminhoDeVolta(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                   const std::array<bool, 13>& fechados, const std::vector<ApuracaoLote992>& apuracoes,
                                   const std::vector<int>& abrir, const std::string& quais, const std::string& feito,
                                   const ApuracaoLote992* aFazer) {
    CaminhoDeVolta r;
    const std::string cadeado = " pelo cadeado do período (Seleção > Período de lançamento)";
    if (abrir.empty()) {
        r.Texto = r.TextoSemLista = "abra " + quais + cadeado;
        return r;
    }
    const int ultimo = *std::max_element(abrir.begin(), abrir.end());
    const std::vector<ApuracaoLote992> prendem = ApuracoesQuePrendem(apuracoes, ultimo);
    // Without a closing to undo, the record alone may still have closings to make again and
    // entries to type again.
    r = prendem.empty() ? TirarAposApuracao(s, mensagem, empresa, ano, moeda, {})
                        : DesfazerApuracoes(s, mensagem, empresa, ano, moeda, prendem, kMenuDesapuracao);
    if (prendem.empty() && r.ARefazer.empty() && !NomeiaAposApuracao(r)) {
        r.Texto = r.TextoSemLista = ComAviso(r, "abra " + quais + cadeado);
        return r;
    }
    // Made again, the earliest first: the closings undone (now, or on a way given before), and the
    // one asked for in its month.
    std::vector<ApuracaoLote992> refazer = Juntas(prendem, r.ARefazer);
    if (aFazer) {
        auto mesmo = std::find_if(refazer.begin(), refazer.end(),
                                  [&](const ApuracaoLote992& a) { return a.Mes == aFazer->Mes; });
        if (mesmo != refazer.end()) *mesmo = *aFazer;
        else refazer.push_back(*aFazer);
        std::sort(refazer.begin(), refazer.end(),
                  [](const ApuracaoLote992& a, const ApuracaoLote992& b) { return a.Mes < b.Mes; });
    }
    // A closing needs its month and every later one open.
    std::vector<int> meses = abrir;
    if (!refazer.empty())
        for (int m = std::max(refazer.front().Mes, 1); m <= 12; ++m)
            if (fechados[static_cast<size_t>(m)] && std::find(meses.begin(), meses.end(), m) == meses.end())
                meses.push_back(m);
    std::sort(meses.begin(), meses.end());
    std::vector<int> pedidos = abrir;
    std::sort(pedidos.begin(), pedidos.end());
    const std::string nomeados = meses == pedidos ? quais
                                 : meses.size() == 1 ? "o mês " + ListaMesesAno(meses, ano)
                                                     : "os meses " + ListaMesesAno(meses, ano);
    const std::string abra = "abra " + nomeados + cadeado + " e" + feito + " ";
    auto junta = [&](const std::string& antes) {
        if (antes.empty()) return abra;
        return antes + (prendem.empty() ? "; " : "; depois ") + abra;
    };
    CaminhoDeVolta semLista = r;
    semLista.Listados = false;
    r.TextoSemLista = junta(r.TextoSemLista) + FazerDeNovo(refazer, ano, semLista);
    r.Texto = junta(r.Texto) + FazerDeNovo(refazer, ano, r);
    return r;
}

std::string DescreveRestoRegistro(const RestoRegistro& resto, int ano) {
    std::vector<std::string> partes;
    if (!resto.ADigitar.empty()) {
        std::vector<int> meses;
        for (const LancamentoAposApuracao& l : resto.ADigitar)
            if (meses.empty() || meses.back() != l.Mes) meses.push_back(l.Mes);
        const size_t n = resto.ADigitar.size();
        partes.push_back(n == 1 ? "o lançamento do lote 995 (após apuração) de " + ListaMesesAno(meses, ano) +
                                      " tirado e ainda não digitado de novo"
                                : "os " + std::to_string(n) + " lançamentos do lote 995 (após apuração) de " +
                                      ListaMesesAno(meses, ano) + " tirados e ainda não digitados de novo");
    }
    if (!resto.ARefazer.empty()) {
        const std::vector<ApuracaoLote992> invertidas(resto.ARefazer.rbegin(), resto.ARefazer.rend());
        const std::string datas = DatasApuracoesADesfazer(invertidas, ano);
        partes.push_back(resto.ARefazer.size() == 1
                             ? "a apuração de " + datas + " desfeita e ainda não feita de novo"
                             : "as apurações de " + datas + " desfeitas e ainda não feitas de novo");
    }
    return ListaComE(partes);
}

CaminhoDeVolta CaminhoDoRegistro(Sessao& s, int mensagem, const RestoRegistro& resto) {
    return CaminhoDoRegistro(s, mensagem, s.FonteAtual, s.AnoAtual, s.MoedaAtual, resto);
}

CaminhoDeVolta CaminhoDoRegistro(Sessao& s, int mensagem, int empresa, int ano, int moeda, const RestoRegistro& resto) {
    const bool daSessao = empresa == s.FonteAtual && ano == s.AnoAtual && moeda == s.MoedaAtual;
    std::array<bool, 13> fechados = s.MesesFechados;
    if (!daSessao) {
        fechados.fill(false);
        for (int m : MesesFechadosAno(s, empresa, ano, moeda))
            if (m >= 1 && m <= 12) fechados[static_cast<size_t>(m)] = true;
    }
    std::vector<int> meses;
    for (const LancamentoAposApuracao& l : resto.ADigitar) meses.push_back(l.Mes);
    for (const ApuracaoLote992& a : resto.ARefazer) meses.push_back(a.Mes);
    std::vector<int> abrir;
    if (!meses.empty())
        for (int m = std::max(*std::min_element(meses.begin(), meses.end()), 1); m <= 12; ++m)
            if (fechados[static_cast<size_t>(m)]) abrir.push_back(m);
    if (!abrir.empty()) {
        // The closed months keep their entries and closings behind the padlock: the way in is the
        // one every refusal of a closed month gives, which lists those entries again to type.
        const std::string quais = abrir.size() == 1 ? "o mês " + ListaMesesAno(abrir, ano)
                                                    : "os meses " + ListaMesesAno(abrir, ano);
        if (daSessao) return CaminhoDeVoltaSessao(s, mensagem, abrir, quais, "");
        std::vector<ApuracaoLote992> apuracoes;
        try {
            apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
        } catch (const std::exception&) {
            // Left out: the padlock then names them itself.
        }
        return MontaCaminhoDeVolta(s, mensagem, empresa, ano, moeda, fechados, apuracoes, abrir, quais, "");
    }
    // Nothing closed: the entries stand listed under the blocks that listed them, and the closings
    // are made again in order, each month's entries right after its closing.
    CaminhoDeVolta c;
    c.ARefazer = resto.ARefazer;
    std::vector<int> mesesADigitar;
    std::vector<std::string> blocos;
    for (const LancamentoAposApuracao& l : resto.ADigitar) {
        if (c.ADigitar.empty() || c.ADigitar.back().first != l.Mes) {
            c.ADigitar.emplace_back(l.Mes, 1);
            mesesADigitar.push_back(l.Mes);
        } else {
            ++c.ADigitar.back().second;
        }
        // Each keeps the batch its listing gave it: an ordinary one before its month's closing.
        if (l.LoteComum) {
            if (c.AComum.empty() || c.AComum.back().first != l.Mes) c.AComum.emplace_back(l.Mes, 1);
            else ++c.AComum.back().second;
        }
        if (std::find(blocos.begin(), blocos.end(), l.ListadoSob) == blocos.end()) blocos.push_back(l.ListadoSob);
    }
    std::string onde;
    if (!resto.ADigitar.empty()) {
        c.Listados = true;
        c.Escrito = true;  // listed already, under the blocks that named them
        c.Arquivo = CaminhoListaAposApuracao(s, empresa).string();
        c.Sob = ListaComE(blocos);
        onde = TextoJaTirados(static_cast<long>(resto.ADigitar.size()), mesesADigitar, ano, c.Arquivo, c.Sob);
    }
    CaminhoDeVolta semLista = c;
    semLista.Listados = false;
    const std::string fazer = FazerDeNovo({}, ano, c);
    c.Texto = onde.empty() ? fazer : fazer.empty() ? onde : onde + "; " + fazer;
    const std::string fazerSemLista = FazerDeNovo({}, ano, semLista);
    c.TextoSemLista = fazerSemLista;
    return c;
}

void MostraCaminhoDoRegistro(Sessao& s, int numero, CaminhoDeVolta& caminho,
                             const std::function<std::array<std::string, 3>(const std::string& via)>& textos) {
    GravaListaAposApuracao(s, caminho, [&](const std::string& via) {
        const std::array<std::string, 3> t = textos(via);
        return TextoDaMensagem(s, numero, t[0], t[1], t[2]);
    });
    const std::array<std::string, 3> t = textos(caminho.Texto);
    apoio::Mostra(s, numero, t[0], t[1], t[2]);
    MostraRelatorioAposApuracao(s, caminho);
}

bool RecusaNoCaminho(Sessao& s, int numero, int empresa, int ano, int moeda, const std::string& onde) {
    const RestoRegistro resto = RestoDoRegistro(s, empresa, ano, moeda);
    if (!resto.Algum()) return false;
    CaminhoDeVolta c = CaminhoDoRegistro(s, numero, empresa, ano, moeda, resto);
    const std::string descricao = DescreveRestoRegistro(resto, ano);
    MostraCaminhoDoRegistro(s, numero, c, [&](const std::string& via) {
        return std::array<std::string, 3>{descricao, onde + via, resto.Arquivo.string()};
    });
    return true;
}

bool MostraArquivoNoCaminho(Sessao& s, const std::string& final) {
    const RestoRegistro resto = RestoDoRegistro(s, s.FonteAtual, s.AnoAtual, s.MoedaAtual);
    if (!resto.Algum()) return false;
    CaminhoDeVolta c = CaminhoDoRegistro(s, kMsgArquivoGeradoNoCaminho, resto);
    const std::string descricao = DescreveRestoRegistro(resto, s.AnoAtual);
    MostraCaminhoDoRegistro(s, kMsgArquivoGeradoNoCaminho, c, [&](const std::string& via) {
        return std::array<std::string, 3>{
            final, TextoDaMensagem(s, kMsgArquivoNoCaminho, descricao, via, resto.Arquivo.string()), ""};
    });
    return true;
}

CaminhoDeVolta CaminhoDeVoltaSessao(Sessao& s, int mensagem, const std::vector<int>& abrir, const std::string& quais,
                                    const std::string& feito, const ApuracaoLote992* aFazer) {
    return MontaCaminhoDeVolta(s, mensagem, s.AnoAtual, s.MesesFechados, ApuracoesDaSessao(s), abrir, quais, feito,
                               aFazer);
}

CaminhoDeVolta CaminhoDeVoltaDestino(Sessao& s, int mensagem, int empresa, int ano, int moeda,
                                     const std::vector<int>& fechados, const std::string& feito) {
    std::vector<ApuracaoLote992> apuracoes;
    try {
        apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
    } catch (const std::exception&) {
        return {};
    }
    std::array<bool, 13> padlocks{};
    std::vector<int> abrir;
    for (int m : fechados)
        if (m >= 1 && m <= 12) {
            padlocks[static_cast<size_t>(m)] = true;
            abrir.push_back(m);
        }
    const std::string quais = abrir.size() == 1 ? "o mês " + ListaMesesAno(abrir, ano) : "os meses " + ListaMesesAno(abrir, ano);
    return MontaCaminhoDeVolta(s, mensagem, empresa, ano, moeda, padlocks, apuracoes, abrir, quais, feito);
}

std::string TextoAposApuracaoBloqueia(const std::string& onde, const CaminhoDeVolta& caminho) {
    const int numero = caminho.AposApuracao > 0       ? kMsgAposApuracaoBloqueia
                       : NomeiaAposApuracao(caminho) ? kMsgAposApuracaoADigitar
                       : !caminho.ARefazer.empty()   ? kMsgApuracoesARefazer
                                                      : kMsgCaminhoRegistroIlegivel;
    return MontaTextoMensagem(numero, onde, caminho.Texto);
}

void MostraRecusaComCaminho(Sessao& s, int numero, const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& onde, CaminhoDeVolta caminho) {
    GravaListaAposApuracao(s, caminho, [&](const std::string& texto) {
        CaminhoDeVolta c = caminho;
        c.Texto = texto;
        return TextoDaMensagem(s, kMsgRecusaComAposApuracao, MontaTextoMensagem(numero, t1, t2, t3),
                               TextoAposApuracaoBloqueia(onde, c));
    });
    if (!CaminhoAlemDaRecusa(caminho)) {
        apoio::Mostra(s, numero, t1, t2, t3);
        return;
    }
    apoio::Mostra(s, kMsgRecusaComAposApuracao, MontaTextoMensagem(numero, t1, t2, t3),
                  TextoAposApuracaoBloqueia(onde, caminho));
    MostraRelatorioAposApuracao(s, caminho);
}

// ---------------------------------------------------------------- the guard

int MensagemMesFechado(const Sessao& sessao, bool soEsteMes, int mes) {
    if (mes < 1) mes = sessao.MesAtual;
    if (mes > 12) throw std::out_of_range("VerificaMesFechado: mês " + std::to_string(mes));
    // The month itself closed is said as such: "a later month" would name a month that is open.
    if (sessao.MesesFechados[static_cast<size_t>(mes)]) return 1461;
    if (soEsteMes) return 0;
    for (int m = mes + 1; m <= 12; ++m)
        if (sessao.MesesFechados[static_cast<size_t>(m)]) return 1460;
    return 0;
}

bool VerificaMesFechado(Sessao& sessao, bool soEsteMes, int mes, bool semMensagem) {
    // Another station may have closed a month since this one loaded the period: the padlocks as
    // stored join the session's before every change is judged (a month reopened elsewhere stays
    // closed here until the period is loaded again, the safe side).
    const int mensagem = MesFechadoNaEscrita(sessao, soEsteMes, mes);
    if (mensagem == 0) return false;
    if (!semMensagem) MostraMensagemMesFechado(sessao, mensagem, mes, soEsteMes);
    return true;
}

namespace {

struct TextosRecusa {
    std::array<std::string, 3> textos;
    CaminhoDeVolta caminho;
    size_t caminhoEm = 0;  // the text that gives the way
    int mensagem = 0;
    // The list written, its block beginning with the box's text, and the way's text as it then reads.
    void Lista(Sessao& s) {
        GravaListaAposApuracao(s, caminho, [&](const std::string& texto) {
            std::array<std::string, 3> t = textos;
            if (caminhoEm) t[caminhoEm] = texto;
            return TextoDaMensagem(s, mensagem, t[0], t[1], t[2]);
        });
        if (caminhoEm) textos[caminhoEm] = caminho.Texto;
    }
};

TextosRecusa MontaTextosMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes) {
    if (mes < 1) mes = s.MesAtual;
    mes = std::clamp(mes, 1, 12);
    const std::string mesAno = MesAno(mes, s.AnoAtual);
    if (mensagem == 1460) {
        // The later closed months: the change carries into them.
        const std::vector<int> fechados = FechadosDe(s, mes + 1, 12);
        const CaminhoDeVolta c =
            CaminhoDeVoltaSessao(s, mensagem, fechados, fechados.size() == 1 ? "esse mês" : "esses meses");
        return {{ListaMesesAno(fechados, s.AnoAtual), mesAno, c.Texto}, c, 2, mensagem};
    }
    if (mensagem == 1461) {
        // The month itself, and for a change that carries on every closed month after it.
        std::vector<int> abrir = soEsteMes ? std::vector<int>{mes} : FechadosDe(s, mes, 12);
        if (abrir.empty()) abrir.push_back(mes);
        const std::string quais = abrir.size() == 1 ? "o mês" : "os meses " + ListaMesesAno(abrir, s.AnoAtual);
        const CaminhoDeVolta c = CaminhoDeVoltaSessao(s, mensagem, abrir, quais);
        return {{mesAno, c.Texto, ""}, c, 1, mensagem};
    }
    return {};
}

}  // namespace

std::array<std::string, 3> TextosMensagemMesFechado(Sessao& s, int mensagem, int mes, bool soEsteMes) {
    TextosRecusa t = MontaTextosMesFechado(s, mensagem, mes, soEsteMes);
    t.Lista(s);
    return t.textos;
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes) {
    MostraMensagemMesFechado(sessao, mensagem, mes, false);
}

void MostraMensagemMesFechado(Sessao& sessao, int mensagem, int mes, bool soEsteMes) {
    if (mensagem == 0) return;
    TextosRecusa t = MontaTextosMesFechado(sessao, mensagem, mes, soEsteMes);
    t.Lista(sessao);
    apoio::Mostra(sessao, mensagem, t.textos[0], t.textos[1], t.textos[2]);
    MostraRelatorioAposApuracao(sessao, t.caminho);
}

void MostraMensagemMesesFechadosAno(Sessao& s, int mes) {
    std::vector<int> fechados = mes >= 1 && mes <= 12 ? FechadosDe(s, mes, mes) : FechadosDe(s, 1, 12);
    if (fechados.empty() && mes >= 1 && mes <= 12) fechados.push_back(mes);
    CaminhoDeVolta c = CaminhoDeVoltaSessao(s, 1463, fechados, fechados.size() == 1 ? "esse mês" : "esses meses",
                                            ", executado o processo,");
    const std::string meses = fechados.empty() ? std::string() : ListaMesesAno(fechados, s.AnoAtual);
    GravaListaAposApuracao(s, c, [&](const std::string& texto) { return TextoDaMensagem(s, 1463, meses, texto); });
    apoio::Mostra(s, 1463, meses, c.Texto);
    MostraRelatorioAposApuracao(s, c);
}

}  // namespace ledra
