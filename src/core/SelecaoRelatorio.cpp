#include "core/SelecaoRelatorio.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/ParametrosRelatorio.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"

namespace ledra {

namespace {

namespace plano = db::campos::Plano;
namespace capa = db::campos::CapaLote;
namespace ccu = db::campos::Centros;
namespace lan = db::campos::Lancamentos;

using db::Valor;

constexpr int kRelatorioResultado = 118;  // the profit and loss report takes every level
constexpr long kMaximoContasFiltro = 16300;
constexpr int kColunasLancamentos = 10;  // columns 3 to 12 of the sheet
constexpr int kPrimeiraColunaChaves = 3;
constexpr int kDistanciaCodigosContas = 8;
constexpr int kFolhaAuxiliar = 3;

// The old runtime's numbers for a list file that is missing or cannot be read.
constexpr int kErroArquivoInexistente = 53;
constexpr int kErroAcessoArquivo = 75;

db::Tabela& Aberta(const TabelaPtr& t, const char* nome) {
    if (!t || !t->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, std::string("Tabela não aberta: ") + nome);
    return *t;
}

// A failure of a list file, carried to the routine's handler with its number.
struct ErroLista : std::runtime_error {
    int numero;
    ErroLista(int n, const std::string& t) : std::runtime_error(t), numero(n) {}
};

// The handler of a selection's failure, called inside its catch: a list file's failure is the
// selection's own (its number to the error reporter, nothing chosen: 0). Any other (a read of the
// books that failed, another station's save keeping it out among them) is rethrown to the caller's
// run, which reports it: a read that failed is never an empty selection, which the reports answer
// with "nothing selected".
long FalhaSelecao(Sessao& sessao, const std::exception& e) {
    const auto* l = dynamic_cast<const ErroLista*>(&e);
    if (!l) throw;
    apoio::Registra(sessao, l->numero);
    return 0;
}

bool Branco(char c) { return c == ' ' || c == '\t'; }

// The items of a list file: separated by commas or line ends, blanks around each dropped, and the
// double quotes that enclose one (a comma between them belongs to the item).
std::vector<std::string> ItensLista(const std::string& caminho) {
    const texto::LeituraTexto lido = texto::LeArquivoTexto(caminho, texto::CodigoPagina::Windows1252);
    if (lido.estado == texto::EstadoLeitura::Ausente) throw ErroLista(kErroArquivoInexistente, caminho);
    if (!lido.ok()) throw ErroLista(kErroAcessoArquivo, caminho);
    std::vector<std::string> itens;
    for (const std::string& linha : lido.linhas) {
        size_t i = 0;
        const size_t n = linha.size();
        while (true) {
            while (i < n && Branco(linha[i])) ++i;
            std::string item;
            if (i < n && linha[i] == '"') {
                const size_t fim = linha.find('"', i + 1);
                item = linha.substr(i + 1, fim == std::string::npos ? std::string::npos : fim - i - 1);
                i = fim == std::string::npos ? n : fim + 1;
                // Whatever stands between the closing quote and the next comma is not part of it.
                while (i < n && linha[i] != ',') ++i;
            } else {
                const size_t fim = std::min(linha.find(',', i), n);
                item = linha.substr(i, fim - i);
                while (!item.empty() && Branco(item.back())) item.pop_back();
                i = fim;
            }
            itens.push_back(std::move(item));
            if (i >= n) break;
            ++i;  // past the comma
        }
    }
    return itens;
}

// An item after the header: one leading apostrophe dropped.
std::string SemApostrofo(const std::string& item) {
    return !item.empty() && item[0] == '\'' ? item.substr(1) : item;
}

// The whole number an item spells, as the old runtime read numbers (blanks passed over, a sign,
// the digits up to the first other character); 0 when there is none.
long ValorInteiro(std::string_view t) {
    long v = 0;
    bool negativo = false, sinal = false, digito = false;
    for (char c : t) {
        if (Branco(c)) continue;
        if (!sinal && !digito && (c == '-' || c == '+')) {
            negativo = c == '-';
            sinal = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        digito = true;
        if (v < 100000000L) v = v * 10 + (c - '0');
    }
    return negativo ? -v : v;
}

int MesDeSerial(long serial) {
    int a = 0, m = 0, d = 0;
    DiaDeSerial(serial, a, m, d);
    return m;
}

// A report holds no more rows than its sheet has, whatever limit the preference file keeps.
int Linhas(const Sessao& s) { return std::clamp(s.MaxLinhasRelatorio, 1, planilha::MaxLinhas); }

// The level of an account number and its group (the first digit; 0 for another character).
bool PassaNivel(const ParametrosRelatorio& p, const std::string& conta) {
    const int g = !conta.empty() && conta[0] >= '0' && conta[0] <= '9' ? conta[0] - '0' : 0;
    const long nivel = ContaCaracter(conta, ".") + 1;
    return p.GrauInicial[static_cast<size_t>(g)] <= nivel && nivel <= p.GrauFinal[static_cast<size_t>(g)];
}

void AcrescentaConta(db::Tabela& t, ContasRelatorio& contas) {
    contas.Reduzidos.push_back(t.Campo(plano::Reduzido).ComoTexto());
    contas.Codigos.push_back(static_cast<long>(t.Campo(plano::Codigo).ComoLong()));
}

std::string ChaveCapa(db::Tabela& t) {
    return Format(t.Campo(capa::Lote).ComoLong(), "000") + Format(t.Campo(capa::Mes).ComoLong(), "00");
}

}  // namespace

// ---------------------------------------------------------------- accounts

bool VerificaNivelConta(Sessao& sessao) {
    return PassaNivel(sessao.ParametrosRelatorio, Aberta(sessao.Fonte.TabPlano, "Plano").Campo(plano::Conta).ComoTexto());
}

long SelecionaContasRelatorio(Sessao& sessao, ContasRelatorio& contas) {
    contas.Reduzidos.clear();
    contas.Codigos.clear();
    const ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    try {
        db::Tabela& t = Aberta(sessao.Fonte.TabPlano, "Plano");
        t.Index(p.OpcoesRelatorio[13] == 1 ? "ContaDes" : "Conta");
        if (t.Vazia()) return 0;
        t.MoveFirst();
        switch (p.SelecaoContas) {
            case 1:
                for (; !t.Eof(); t.MoveNext()) AcrescentaConta(t, contas);
                break;
            case 2: {
                const std::vector<std::string> itens = ItensLista(p.ListaContas);
                if (itens.empty() || itens[0] != "[PLANO]") {
                    apoio::Mostra(sessao, 1422);
                    return 0;
                }
                // A selection is a set: an account named twice is taken once, where it first stands.
                std::unordered_set<long> vistas;
                for (size_t i = 1; i < itens.size(); ++i) {
                    const std::string reduzido = SemApostrofo(itens[i]);
                    if (reduzido.empty()) continue;  // an empty item would find an account without code
                    // The lookup seeks the code in capitals, as codes are kept.
                    if (LocalizaConta(sessao, Valor(reduzido), 2, true) && PassaNivel(p, t.Campo(plano::Conta).ComoTexto()) &&
                        vistas.insert(static_cast<long>(t.Campo(plano::Codigo).ComoLong())).second)
                        AcrescentaConta(t, contas);
                }
                break;
            }
            case 3:
                while (!t.Eof() && t.Campo(plano::Conta).ComoTexto() != p.ContaInicial) t.MoveNext();
                for (; !t.Eof(); t.MoveNext()) {
                    const std::string conta = t.Campo(plano::Conta).ComoTexto();
                    if (conta > p.ContaFinal) break;
                    if (PassaNivel(p, conta)) AcrescentaConta(t, contas);
                }
                break;
            case 4:
                for (; !t.Eof(); t.MoveNext()) {
                    const std::string marca = t.Campo(plano::Selecionado).ComoTexto();
                    if ((marca == "S" || marca == "R" || marca == "T") && PassaNivel(p, t.Campo(plano::Conta).ComoTexto()))
                        AcrescentaConta(t, contas);
                }
                break;
            case 5:
                for (; !t.Eof(); t.MoveNext()) {
                    const std::string conta = t.Campo(plano::Conta).ComoTexto();
                    const int g = !conta.empty() && conta[0] >= '0' && conta[0] <= '9' ? conta[0] - '0' : 0;
                    if (p.GrupoMarcado[static_cast<size_t>(g)] != 1) continue;
                    if (p.Relatorio == kRelatorioResultado || PassaNivel(p, conta)) AcrescentaConta(t, contas);
                }
                break;
            default:
                break;
        }
        return contas.Quantidade();
    } catch (const std::exception& e) {
        contas.Reduzidos.clear();
        contas.Codigos.clear();
        return FalhaSelecao(sessao, e);
    }
}

// ---------------------------------------------------------------- batch covers

long SelecionaLotesRelatorio(Sessao& sessao, std::vector<std::string>& lotes) {
    lotes.clear();
    const ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    try {
        db::Tabela& t = Aberta(sessao.Fonte.TabCapaLote, "CapaLote");
        t.Index("PrimaryKey");
        if (t.Vazia()) return 0;
        const int m1 = MesDeSerial(p.SerialInicial), m2 = MesDeSerial(p.SerialFinal);
        // The cover of (month, batch), when it exists. Batch numbers run from 0 to 999; a negative
        // one would make the lookup seek the month alone and take any of its covers.
        // A cover named twice in a list is taken once, where it first stands.
        std::unordered_set<std::string> vistas;
        auto escreve = [&](int mes, long lote) {
            if (lote < 0 || lote > 999) return;
            if (!LocalizaCapaLote(sessao, 1, mes, static_cast<int>(lote), true)) return;
            std::string chave = ChaveCapa(t);
            if (vistas.insert(chave).second) lotes.push_back(std::move(chave));
        };
        switch (p.SelecaoLotes) {
            case 1:
                for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                    const long mes = static_cast<long>(t.Campo(capa::Mes).ComoLong());
                    if (mes >= m1 && mes <= m2) lotes.push_back(ChaveCapa(t));
                }
                break;
            case 2: {
                const std::vector<std::string> itens = ItensLista(p.ListaLotes);
                if (itens.empty() || itens[0] != "[LOTES]") {
                    apoio::Mostra(sessao, 22, "Não é uma lista de Capa de Lotes");
                    return 0;
                }
                for (size_t i = 1; i < itens.size(); ++i) {
                    const std::string item = SemApostrofo(itens[i]);
                    if (item.empty()) continue;
                    const long lote = ValorInteiro(texto::Direita(item, 3));
                    for (int mes = m1; mes <= m2; ++mes) escreve(mes, lote);
                }
                break;
            }
            case 3:
                for (long lote = std::max(0, p.LoteInicial); lote <= std::min(999, p.LoteFinal); ++lote)
                    for (int mes = m1; mes <= m2; ++mes) escreve(mes, lote);
                break;
            default:
                break;
        }
        return static_cast<long>(lotes.size());
    } catch (const std::exception& e) {
        lotes.clear();
        return FalhaSelecao(sessao, e);
    }
}

// ---------------------------------------------------------------- cost centres

long SelecionaCentrosRelatorio(Sessao& sessao, std::vector<std::string>& centros) {
    centros.clear();
    const ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    try {
        db::Tabela& t = Aberta(sessao.Fonte.TabCentros, "Centros");
        t.Index("PrimaryKey");
        if (t.Vazia()) return 0;
        switch (p.SelecaoCentros) {
            case 1:
                for (t.MoveFirst(); !t.Eof(); t.MoveNext()) centros.push_back(t.Campo(ccu::Centro).ComoTexto());
                break;
            case 2: {
                const std::vector<std::string> itens = ItensLista(p.ListaCentros);
                if (itens.empty() || itens[0] != "[CENTROS]") {
                    apoio::Mostra(sessao, 22, "Não é uma lista de Centros de Custo");
                    return 0;
                }
                // A centre named twice is taken once, where it first stands.
                std::unordered_set<std::string> vistos;
                for (size_t i = 1; i < itens.size(); ++i) {
                    const std::string centro = SemApostrofo(itens[i]);
                    if (centro.empty()) continue;
                    if (!LocalizaCentro(sessao, centro, true)) continue;
                    std::string achado = t.Campo(ccu::Centro).ComoTexto();
                    if (vistos.insert(achado).second) centros.push_back(std::move(achado));
                }
                break;
            }
            case 3:
                for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                    const std::string c = t.Campo(ccu::Centro).ComoTexto();
                    if (p.CentroInicial <= c && c <= p.CentroFinal) centros.push_back(c);
                }
                break;
            default:
                break;
        }
        return static_cast<long>(centros.size());
    } catch (const std::exception& e) {
        centros.clear();
        return FalhaSelecao(sessao, e);
    }
}

// ---------------------------------------------------------------- journal lines

long SelecionaLancamentosRelatorio(Sessao& sessao, bool filtraContas, bool filtraLotes, std::vector<long>& registros,
                                   bool semLimite) {
    registros.clear();
    const ParametrosRelatorio& p = sessao.ParametrosRelatorio;
    try {
        const int d1 = static_cast<int>(ValorInteiro(texto::Esquerda(p.DataInicial, 2)));
        const int m1 = static_cast<int>(ValorInteiro(texto::Meio(p.DataInicial, 4, 2)));
        const int d2 = static_cast<int>(ValorInteiro(texto::Esquerda(p.DataFinal, 2)));
        const int m2 = static_cast<int>(ValorInteiro(texto::Meio(p.DataFinal, 4, 2)));
        const auto inicio = m1 * 100 + d1, fim = m2 * 100 + d2;
        if (!LocalizaLancamento(sessao, 2, 0, m1, d1, -1, true, ">=")) return 0;

        // The filters are held in hash sets: the period may hold a million lines.
        std::unordered_set<long> lotesAceitos;
        if (filtraLotes) {
            std::vector<std::string> lotes;
            if (SelecionaLotesRelatorio(sessao, lotes) < 1) {
                apoio::Mostra(sessao, 1118);
                return 0;
            }
            // The batch number only: a batch chosen in one month admits it in every month.
            for (const std::string& chave : lotes) lotesAceitos.insert(ValorInteiro(texto::Esquerda(chave, 3)));
        }
        std::unordered_set<long> contasAceitas;
        if (filtraContas) {
            ContasRelatorio contas;
            const long n = SelecionaContasRelatorio(sessao, contas);
            if (n < 1) {
                apoio::Mostra(sessao, 115, "Verifique as contas selecionadas.");
                return 0;
            }
            if (n > kMaximoContasFiltro) {
                apoio::Mostra(sessao, 1341);
                return 0;
            }
            contasAceitas.insert(contas.Codigos.begin(), contas.Codigos.end());
        }

        // The filters may have moved nothing here, but the walk starts from a fresh seek.
        if (!LocalizaLancamento(sessao, 2, 0, m1, d1, -1, true, ">=")) return 0;
        db::Tabela& t = *sessao.Fonte.TabLancamentos;
        const int linhas = Linhas(sessao);
        const size_t limite = static_cast<size_t>(kColunasLancamentos) * static_cast<size_t>(linhas);
        // Each entry is chosen by itself: the walk lets go of its reads every so many entries, an
        // entry met twice is chosen once (core/LeituraEmPartes.h).
        LeituraEmPartes partes(sessao);
        for (; !t.Eof(); t.MoveNext()) {
            partes.Linha();
            const auto data = t.Campo(lan::Mes).ComoLong() * 100 + t.Campo(lan::Dia).ComoLong();
            if (data > fim) break;
            if (data < inicio) continue;
            if (filtraLotes && !lotesAceitos.contains(static_cast<long>(t.Campo(lan::Lote).ComoLong()))) continue;
            if (filtraContas && !contasAceitas.contains(static_cast<long>(t.Campo(lan::Debite).ComoLong())) &&
                !contasAceitas.contains(static_cast<long>(t.Campo(lan::Credite).ComoLong())))
                continue;
            if (!semLimite && registros.size() >= limite) {
                apoio::Mostra(sessao, 65, std::to_string(linhas));
                break;
            }
            registros.push_back(static_cast<long>(t.Campo(lan::Registro).ComoLong()));
        }
        if (partes.Cedeu()) TiraRepetidos(registros, [](long r) { return r; });
        CedeLeiturasSessao(sessao);
        return static_cast<long>(registros.size());
    } catch (const std::exception& e) {
        registros.clear();
        return FalhaSelecao(sessao, e);
    }
}

// ---------------------------------------------------------------- the auxiliary sheet

int ColunaCodigosContas(long quantidade, int linhas) {
    linhas = std::clamp(linhas, 1, planilha::MaxLinhas);
    const long colunasTexto = (quantidade + linhas - 1) / linhas;
    return kPrimeiraColunaChaves + static_cast<int>(std::max<long>(kDistanciaCodigosContas, colunasTexto));
}

void GravaChavesAuxiliar(planilha::Pasta& pasta, int linhas, const ContasRelatorio& contas) {
    linhas = std::clamp(linhas, 1, planilha::MaxLinhas);
    const int codigos = ColunaCodigosContas(contas.Quantidade(), linhas);
    for (long k = 0; k < contas.Quantidade(); ++k) {
        const int linha = static_cast<int>(k % linhas) + 1;
        const int coluna = static_cast<int>(k / linhas);
        pasta.SetTextSRC(kFolhaAuxiliar, linha, kPrimeiraColunaChaves + coluna, contas.Reduzidos[static_cast<size_t>(k)]);
        pasta.SetNumberSRC(kFolhaAuxiliar, linha, codigos + coluna, static_cast<double>(contas.Codigos[static_cast<size_t>(k)]));
    }
}

void GravaChavesAuxiliar(planilha::Pasta& pasta, int linhas, const std::vector<std::string>& chaves) {
    linhas = std::clamp(linhas, 1, planilha::MaxLinhas);
    for (size_t k = 0; k < chaves.size(); ++k)
        pasta.SetTextSRC(kFolhaAuxiliar, static_cast<int>(k % linhas) + 1,
                         kPrimeiraColunaChaves + static_cast<int>(k / linhas), chaves[k]);
}

void GravaChavesAuxiliar(planilha::Pasta& pasta, int linhas, const std::vector<long>& registros) {
    linhas = std::clamp(linhas, 1, planilha::MaxLinhas);
    for (size_t k = 0; k < registros.size(); ++k)
        pasta.SetNumberSRC(kFolhaAuxiliar, static_cast<int>(k % linhas) + 1,
                           kPrimeiraColunaChaves + static_cast<int>(k / linhas), static_cast<double>(registros[k]));
}

}  // namespace ledra
