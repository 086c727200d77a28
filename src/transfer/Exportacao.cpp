// The export run: the records of the selection, one line each (and one per cost-centre row on
// request), the fields formatted to their widths and joined by the chosen separator.
#include "transfer/Exportacao.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "core/CamposFixos.h"
#include "core/Centavos.h"
#include "core/Codigos.h"
#include "core/Numeros.h"
#include "core/Saldos.h"
#include "core/SelecaoRelatorio.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Arredondamento.h"
#include "platform/text/Codificacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"
#include "platform/workbook/Pasta.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace {

namespace P = db::campos::Plano;
namespace SC = db::campos::SaldoCentros;
namespace L = db::campos::Lancamentos;
namespace CL = db::campos::CentrosLan;
namespace CP = db::campos::CapaLote;

constexpr int kMensagemValorLargo = 5188;
// Width of the amount in a centre line, whatever widths the model has. With the decimal point,
// 99999999999.99 is the largest amount that fills the 14 characters; a minus sign takes one of
// them.
constexpr int kLarguraValorCentro = 14;

// Thrown by Valor to leave the record at once from inside the column loops. It does not derive
// from std::exception, so Executa needs a handler of its own for it.
struct ValorLargo {
    std::string coluna, valor;
};

// Carries out one export and serves for one run only, since r_ and the layout fields are not
// reset. Executa selects the records and places the session's tables on each in turn, LinhaDados
// turns the current record into cells, and Guarda takes in every finished line. `colunas` and `p`
// are held by reference and must outlive the object.
class Exportador {
public:
    Exportador(Sessao& s, int tipo, const std::vector<ColunaExportacao>& colunas, const ParametrosRelatorio& p,
               ArquivoExportacao* arquivo)
        : s_(s), tipo_(tipo), colunas_(colunas), p_(p), arquivo_(arquivo),
          mostradas_(static_cast<size_t>(std::max(1, s.MaxLinhasRelatorio)) * kPaginasExportacao) {}

    ResultadoExportacao Executa(const std::function<bool()>& continua);

private:
    // As used below: 22 limits batches to the period, 23 keeps only entries with Contabilizado
    // "S", 24 lets deleted records through, 25 adds the centre lines, 31 adds the opening balance
    // to an account's centre lines, 32 writes the decimal point and 33 keeps the dots in account
    // codes.
    bool Opcao(int n) const { return p_.OpcoesRelatorio[static_cast<size_t>(n)] == 1; }
    std::string Valor(double v, int largura, const std::string& coluna) { return Valor(v, largura, coluna, Opcao(32)); }
    std::string Valor(double v, int largura, const std::string& coluna, bool ponto);
    void LinhaDados();
    // A line of the run: into the file, and kept while the pages have room for it.
    void Guarda(LinhaExportacao linha);
    // The run ends without lines.
    void Descarta();
    void LinhasCentrosConta(long codigo);
    void LinhasCentrosLancamento(long registro);

    Sessao& s_;
    int tipo_;
    const std::vector<ColunaExportacao>& colunas_;
    const ParametrosRelatorio& p_;
    ArquivoExportacao* arquivo_;
    // How many lines are kept in memory for the pages: the row limit, at least 1, times
    // kPaginasExportacao. Later lines go to the file and are only counted.
    size_t mostradas_;
    ResultadoExportacao r_;
    int ultima_ = 0;
    std::string separador_;
    bool zeros_ = true;
    std::string chave_;  // the record being written, for message 5188
};

// An amount that does not fit ends the whole run instead of being cut, because an amount missing
// digits would read as a different number.
std::string Exportador::Valor(double v, int largura, const std::string& coluna, bool ponto) {
    std::string t;
    if (!FormataValorExportacao(v, largura, zeros_, ponto, t)) throw ValorLargo{coluna, Format(v, "#,##0.00")};
    return t;
}

// Takes no record argument: the session's tables must already stand on the record when this is
// called. A column without a width or without text gives no cell, and therefore no separator
// either.
void Exportador::LinhaDados() {
    LinhaExportacao linha;
    static const std::string kContas = "P003 L016 L022 R015 R020";
    for (int c = 1; c <= ultima_; ++c) {
        const ColunaExportacao& col = colunas_[static_cast<size_t>(c - 1)];
        std::string texto = TiraEspacos(col.Codigo);
        if (col.Largura < 1 || texto.empty()) continue;
        size_t desde = 0;
        for (size_t p = texto.find('{', desde); p != std::string::npos; p = texto.find('{', desde)) {
            const std::string codigo = texto.substr(p + 1, 4);
            const std::string valor = ExpandeCodigo(s_, codigo);
            std::string campo;
            // The session's CodigoNumerico and ValorRetorno belong to the latest ExpandeCodigo
            // call, so they are read before the next code is expanded. Amounts go through Valor,
            // which can end the run; texts are fitted by CampoEsquerda.
            if (s_.CodigoNumerico) {
                campo = Valor(s_.ValorRetorno, col.Largura, std::to_string(c));
            } else {
                std::string v = valor;
                // Without option 33 the account codes lose their dots, "1.1.01" becoming "1101".
                // The length test matters because kContas is searched as plain text, where a code
                // cut short at the end of the cell, even an empty one, would match.
                if (!Opcao(33) && codigo.size() == 4 && kContas.find(texto::Maiusculas(codigo)) != std::string::npos)
                    v.erase(std::remove(v.begin(), v.end(), '.'), v.end());
                campo = CampoEsquerda(v, col.Largura);
            }
            // Six characters are the braces and the four of the code. In "{C001}-{C002}" an amount
            // of width 8 replaces positions 0 to 5, and the search resumes at 8, on the hyphen.
            texto.replace(p, std::min<size_t>(6, texto.size() - p), campo);
            desde = p + campo.size();  // a value holding "{" is not taken for a code
        }
        // Quoting applies only to separated output. With ";" a cell holding A;B becomes "A;B" in
        // quotes, and a quote inside a cell is doubled, so that a reader of the file does not
        // split the cell or end it early.
        if (!separador_.empty() &&
            (texto.find(separador_) != std::string::npos || texto.find_first_of("\"\r\n") != std::string::npos)) {
            std::string q = "\"";
            for (char ch : texto) {
                if (ch == '"') q += '"';
                q += ch;
            }
            texto = q + "\"";
        }
        linha.push_back(std::move(texto));
    }
    // every used column but the last is followed by the separator
    for (size_t i = 0; i + 1 < linha.size(); ++i) linha[i] += separador_;
    Guarda(std::move(linha));
}

void Exportador::Guarda(LinhaExportacao linha) {
    // The file gets the line first, because the move below empties it. A failed write throws, so
    // the run does not go on with a line missing from the file.
    if (arquivo_ && !arquivo_->Acrescenta(linha))
        throw texto::ErroSistema("Não foi possível gravar o arquivo de trabalho da exportação", "", arquivo_->Erro());
    ++r_.Total;
    if (r_.Linhas.size() < mostradas_) r_.Linhas.push_back(std::move(linha));
}

void Exportador::Descarta() {
    r_.Linhas.clear();
    r_.Total = 0;
    if (arquivo_) arquivo_->Limpa();
}

// Starts at the first centre row of the account and walks on until the code changes, which relies
// on the rows of one account standing together in that order. The cells go straight to Guarda, so
// the model's widths and separator do not apply to them.
void Exportador::LinhasCentrosConta(long codigo) {
    if (!LocalizaSaldoCentro(s_, 1, codigo, "", true)) return;
    db::Tabela& t = *s_.Fonte.TabSaldosCentro;
    for (; !t.Eof() && t.Campo(SC::Codigo).ComoLong() == codigo; t.MoveNext()) {
        LinhaExportacao linha{"[CENTRO]", t.Campo(SC::Centro).ComoTexto()};
        if (Opcao(31))
            linha.push_back(Valor(Arredondado(t.Campo(SC::SaldoInicial).ComoDouble(), 2), kLarguraValorCentro, "[CENTRO]"));
        Guarda(std::move(linha));
    }
}

// The amount of an entry's centre line always carries its decimal point: the import reads such
// a line without a mark as having five decimals, so two implied decimals would come back a
// thousand times smaller.
void Exportador::LinhasCentrosLancamento(long registro) {
    if (!LocalizaCentroLancamento(s_, 1, registro, "", "", true)) return;
    db::Tabela& t = *s_.Fonte.TabCentrosLancamento;
    for (; !t.Eof() && t.Campo(CL::Lancamento).ComoLong() == registro; t.MoveNext()) {
        Guarda({t.Campo(CL::Lado).ComoTexto(), "CENTRO", t.Campo(CL::Centro).ComoTexto(),
                Valor(Arredondado(t.Campo(CL::Valor).ComoDouble(), 2), kLarguraValorCentro, "CENTRO", true)});
    }
}

ResultadoExportacao Exportador::Executa(const std::function<bool()>& continua) {
    const ParametrosRelatorio guardados = s_.ParametrosRelatorio;
    s_.ParametrosRelatorio = p_;
    // The selection and expansion calls take their parameters from the session, which therefore
    // holds this run's values for its duration. Being declared outside the try, the guard puts the
    // old ones back and closes the progress on each return, including those after a handler.
    struct Restaura {
        Sessao& s;
        const ParametrosRelatorio& p;
        ~Restaura() {
            s.ParametrosRelatorio = p;
            FechaProgresso(s);
        }
    } restaura{s_, guardados};
    try {
        if (arquivo_ && !arquivo_->Abre(s_.PastaDados))
            throw texto::ErroSistema("Não foi possível criar o arquivo de trabalho da exportação", "", arquivo_->Erro());
        // An export of entries reads the period entry by entry, and a large year takes longer than
        // another station's save waits for the books: the run reads a copy of them taken here, so
        // that the file is one state of the books (every row of a batch, each entry's centre lines)
        // and other stations save meanwhile. The copy cannot be written: a selection by batches
        // looks up the chosen batches' covers month by month, and that lookup makes the cover of
        // batch 0 a month still lacks; when batch 0 may be among the chosen (a list, or a range
        // from 0), those covers are made now, on the books. No writer lock is taken: the export
        // never waited for other stations' long runs, and it reads a state between two of their
        // chunks as it always did.
        std::unique_ptr<CopiaEmpresa> copia;
        if (tipo_ == 3) {
            if (p_.SelecaoLotes == 2 || (p_.SelecaoLotes == 3 && p_.LoteInicial <= 0 && p_.LoteFinal >= 0)) {
                int ano = 0, mes1 = 0, mes2 = 0, dia = 0;
                DiaDeSerial(p_.SerialInicial, ano, mes1, dia);
                DiaDeSerial(p_.SerialFinal, ano, mes2, dia);
                // A period from 5 March to 20 May visits months 3, 4 and 5; the bounds keep the
                // loop within 1 to 12.
                for (int mes = std::max(mes1, 1); mes <= std::min(mes2, 12); ++mes) LocalizaCapaLote(s_, 1, mes, 0, true);
            }
            TravaEscrita semTrava;
            // Held in a variable declared outside this block, so that the copy lives until the
            // last record has been written.
            copia = TomaCopiaEmpresa(s_, semTrava);
            if (!copia) {
                Descarta();
                r_.Fim = FimExportacao::Falha;
                return r_;
            }
        }
        // the records
        ContasRelatorio contas;
        std::vector<long> registros;
        std::vector<std::string> chaves;
        long total = 0;
        // Type 2 fills contas.Reduzidos, type 3 fills registros, types 8 and 9 fill chaves; the
        // loop below indexes the matching list up to `total`. An unknown type leaves `total` at 0
        // and ends with message 2069.
        switch (tipo_) {
            case 2: total = SelecionaContasRelatorio(s_, contas); break;
            case 3:
                total = SelecionaLancamentosRelatorio(s_, p_.SelecaoContas > 1, p_.SelecaoLotes > 1, registros, true);
                break;
            case 8: total = SelecionaLotesRelatorio(s_, chaves); break;
            case 9: total = SelecionaCentrosRelatorio(s_, chaves); break;
            default: break;
        }
        if (total < 1) {
            apoio::Mostra(s_, 2069);
            r_.Fim = FimExportacao::SemRegistros;
            return r_;
        }
        // Searched from the right, so that LinhaDados stops at the last column with a width. With
        // widths in columns 1, 2 and 7 only, ultima_ is 7 and columns 3 to 6 are skipped there.
        for (int c = std::min<int>(kColunasModeloExportacao, static_cast<int>(colunas_.size())); c >= 1; --c) {
            if (colunas_[static_cast<size_t>(c - 1)].Largura > 0) {
                ultima_ = c;
                break;
            }
        }
        // Any other choice leaves the separator empty, which means fixed-width output: the cells
        // are joined directly and nothing is quoted.
        switch (static_cast<int>(NumeroInicial(p_.Textos[2]))) {
            case 1: separador_ = "\t"; break;
            case 2: separador_ = ","; break;
            case 3: separador_ = ";"; break;
            default: break;
        }
        zeros_ = NumeroInicial(p_.Textos[1]) == 0;
        AbreProgresso(s_, 0, "");
        for (long k = 0; k < total; ++k) {
            // Asked before each record. A stop drops the lines already written too, so the caller
            // does not get a partial export.
            if (continua && !continua()) {
                apoio::Mostra(s_, 1213);
                Descarta();
                r_.Fim = FimExportacao::Parada;
                return r_;
            }
            // The mask is zero for records 0, 256, 512 and so on, which keeps the progress display
            // from slowing the loop.
            if ((k & 255) == 0) {
                AtualizaProgresso(s_, 100.0 * static_cast<double>(k) / static_cast<double>(total), "");
                ProcessaEventos(s_);
            }
            // A break in these cases leaves the switch only: the record is passed over and the
            // loop goes on with the next. That is how records that cannot be found, deleted ones
            // and those an option excludes are left out.
            switch (tipo_) {
                case 2: {
                    chave_ = contas.Reduzidos[static_cast<size_t>(k)];
                    if (!LocalizaConta(s_, db::Valor(chave_), 2, true)) break;
                    db::Tabela& t = *s_.Fonte.TabPlano;
                    if (!Opcao(24) && t.Campo(P::Deletado).ComoTexto() == "S") break;
                    // Read while the table stands on the account, because the centre rows are
                    // looked up by this code after the line has been built.
                    const long codigo = static_cast<long>(t.Campo(P::Codigo).ComoLong());
                    CarregaMesesConta(s_, 0);
                    LinhaDados();
                    if (Opcao(25)) LinhasCentrosConta(codigo);
                    break;
                }
                case 3: {
                    const long registro = registros[static_cast<size_t>(k)];
                    chave_ = "Lançamento número " + Format(static_cast<double>(registro), "0000000");
                    if (!LocalizaLancamento(s_, 1, registro, 0, 0, -1, true)) break;
                    db::Tabela& t = *s_.Fonte.TabLancamentos;
                    if (!Opcao(24) && t.Campo(L::Deletado).ComoTexto() == "S") break;
                    if (Opcao(23) && t.Campo(L::Contabilizado).ComoTexto() != "S") break;
                    LinhaDados();
                    if (Opcao(25)) LinhasCentrosLancamento(registro);
                    break;
                }
                case 8: {
                    // The first three characters of the key are the batch and the last two the
                    // month: "01207" is batch 12 of month 7.
                    const std::string& c = chaves[static_cast<size_t>(k)];
                    const int lote = static_cast<int>(NumeroInicial(c.substr(0, 3)));
                    const int mes = static_cast<int>(NumeroInicial(c.size() >= 2 ? c.substr(c.size() - 2) : c));
                    chave_ = "Lote " + Format(static_cast<double>(lote), "000") + " do mês " + std::to_string(mes);
                    if (!LocalizaCapaLote(s_, 1, mes, lote, true)) break;
                    db::Tabela& t = *s_.Fonte.TabCapaLote;
                    if (!Opcao(24) && t.Campo(CP::Deletado).ComoTexto() == "S") break;
                    if (Opcao(22)) {
                        const int dia = static_cast<int>(t.Campo(CP::Dia).ComoLong());
                        // A day the month does not have, such as 31 in April, gives serial 0,
                        // which is below any period that starts above 0, so the cover is left out.
                        const long serial = (dia >= 1 && dia <= DiasNoMes(s_.AnoAtual, mes)) ? SerialDeDia(s_.AnoAtual, mes, dia) : 0;
                        if (serial < p_.SerialInicial || serial > p_.SerialFinal) break;
                    }
                    LinhaDados();
                    break;
                }
                case 9:
                    chave_ = "Centro de Custo: " + chaves[static_cast<size_t>(k)];
                    if (LocalizaCentro(s_, chaves[static_cast<size_t>(k)], true)) LinhaDados();
                    break;
                default: break;
            }
        }
        // Reached when records were selected but each was passed over in the loop, so the outcome
        // is the same as for an empty selection.
        if (r_.Total == 0) {
            apoio::Mostra(s_, 2069);
            r_.Fim = FimExportacao::SemRegistros;
            return r_;
        }
        r_.Fim = FimExportacao::Concluida;
    } catch (const ValorLargo& v) {
        // chave_ is set before a record's fields are formatted, so it still names the record whose
        // amount was too wide.
        apoio::Mostra(s_, kMensagemValorLargo, chave_, v.coluna, v.valor);
        Descarta();
        r_.Fim = FimExportacao::ValorLargo;
    } catch (const std::exception& e) {
        apoio::Registra(s_, apoio::NumeroErro(e), e.what());
        Descarta();
        r_.Fim = FimExportacao::Falha;
    }
    return r_;
}

}  // namespace

// Returns an entry for every sheet column, blank ones included, so that entry c - 1 is column c
// and a message can name the column. A width that is not a number becomes 0, which makes
// LinhaDados skip it.
std::vector<ColunaExportacao> ColunasModeloExportacao(const planilha::Pasta& pasta) {
    std::vector<ColunaExportacao> colunas;
    colunas.reserve(kColunasModeloExportacao);
    for (int c = 1; c <= kColunasModeloExportacao; ++c) {
        ColunaExportacao col;
        col.Codigo = pasta.TextSRC(1, 2, c);
        col.Largura = std::clamp(static_cast<int>(NumeroInicial(pasta.TextSRC(1, 3, c))), 0, kMaiorLarguraExportacao);
        colunas.push_back(std::move(col));
    }
    return colunas;
}

// Works on whole cents, so no binary fraction reaches the text. 12.5 in width 8 gives "00012.50"
// with zeros and point, and "00001250" without the point; -12.5 padded with spaces gives "
// -12.50". Amounts that round to zero carry no sign. When false is returned, `texto` is left
// unchanged.
bool FormataValorExportacao(double valor, int largura, bool zeros, bool ponto, std::string& texto) {
    const double v = Arredondado(valor, 2);
    const long long centavos = Centavos(std::fabs(v));
    const bool negativo = centavos != 0 && v < 0;
    std::string digitos = std::to_string(centavos / 100);
    const long long resto = centavos % 100;
    digitos += ponto ? "." : "";
    digitos += static_cast<char>('0' + resto / 10);
    digitos += static_cast<char>('0' + resto % 10);
    // The sign takes a place of its own: -12.50 needs six characters and is refused in a width of
    // 5.
    const size_t precisa = digitos.size() + (negativo ? 1 : 0);
    if (largura < 1 || precisa > static_cast<size_t>(largura)) return false;
    const size_t folga = static_cast<size_t>(largura) - precisa;
    texto = zeros ? std::string(folga, '0') + (negativo ? "-" : "") + digitos
                  : std::string(folga, ' ') + (negativo ? "-" : "") + digitos;
    return true;
}

// A plain join is enough, since LinhaDados has already put the separators into the cells.
std::string TextoLinhaExportacao(const LinhaExportacao& linha) {
    std::string t;
    for (const std::string& c : linha) t += c;
    return t;
}

ResultadoExportacao MontaLinhasExportacao(Sessao& sessao, int tipo, const std::vector<ColunaExportacao>& colunas,
                                          const ParametrosRelatorio& parametros, const std::function<bool()>& continua,
                                          ArquivoExportacao* arquivo) {
    Exportador e(sessao, tipo, colunas, parametros, arquivo);
    return e.Executa(continua);
}

// Spreads the lines over the report sheets. With 2500 lines at 1000 a page, sheet 2 gets 1000,
// sheet 4 gets 1000 and sheet 5 the last 500, as new sheets are added after the auxiliary one.
// Returns the number of pages, 0 for no lines.
int EscrevePaginasExportacao(Sessao& sessao, planilha::Pasta& pasta, const std::vector<LinhaExportacao>& linhas,
                             int linhasPorPagina, long long total) {
    // a page is a sheet: it holds no more lines than the sheet has rows, whatever the row limit
    linhasPorPagina = std::clamp(linhasPorPagina, 1, planilha::MaxLinhas);
    pasta.SetNumSheets(3);  // pages of an earlier run go first
    // Sheet 2 is the one report sheet that survives the reduction to three, so its old rows have
    // to be cleared by hand.
    pasta.ClearRangeS(2, 1, 1, std::max(1, pasta.MaxRowS(2)), 256, planilha::LimpaTudo);
    const size_t porPagina = static_cast<size_t>(linhasPorPagina);
    const size_t mostradas = std::min(linhas.size(), porPagina * kPaginasExportacao);
    int paginas = 0;
    for (size_t inicio = 0; inicio < mostradas; inicio += porPagina) {
        ++paginas;
        int folha = 2;
        if (paginas > 1) {
            pasta.SetNumSheets(pasta.NumSheets() + 1);
            folha = pasta.NumSheets();
        }
        const size_t fim = std::min(mostradas, inicio + porPagina);
        int maxColunas = 1;
        for (size_t i = inicio; i < fim; ++i) {
            const LinhaExportacao& l = linhas[i];
            const int r = static_cast<int>(i - inicio) + 1;
            for (size_t c = 0; c < l.size(); ++c)
                if (!l[c].empty()) pasta.SetTextSRC(folha, r, static_cast<int>(c) + 1, l[c]);
            maxColunas = std::max(maxColunas, static_cast<int>(l.size()));
        }
        pasta.SetMaxRowS(folha, static_cast<int>(fim - inicio));
        pasta.SetMaxColS(folha, maxColunas);
    }
    // `linhas` may already be cut to what the pages can show, so the run's own count decides
    // whether lines are missing from them. A negative total means that no count was given, and the
    // size of `linhas` stands in for it.
    if ((total < 0 ? static_cast<long long>(linhas.size()) : total) > static_cast<long long>(mostradas))
        apoio::Mostra(sessao, 65, std::to_string(linhasPorPagina));
    return paginas;
}

ArquivoExportacao::~ArquivoExportacao() { Limpa(); }

// Keeps the first error and ignores later ones until Limpa, so the reported cause is the one that
// started the trouble. Returning false lets callers fail in one statement.
bool ArquivoExportacao::Falha(int e) {
    if (!falhou_) erro_ = std::error_code(e, std::generic_category());
    falhou_ = true;
    return false;
}

// Tries the given folder first and the system's temporary folder next. The name is removed as soon
// as the file exists, so the data lives only as long as the open handle and disappears even if the
// program ends abruptly.
bool ArquivoExportacao::Abre(const std::filesystem::path& pasta) {
    Limpa();
    std::error_code semTemporaria;
    for (const std::filesystem::path& p : {pasta, std::filesystem::temp_directory_path(semTemporaria)}) {
        if (p.empty()) continue;
        // mkstemp replaces the six X characters in place, so the text must be a modifiable string,
        // which then holds the name to unlink.
        std::string modelo = (p / ".Exportacao-XXXXXX").string();
        const int fd = ::mkstemp(modelo.data());
        if (fd < 0) continue;
        ::unlink(modelo.c_str());
        if ((arquivo_ = ::fdopen(fd, "w+b"))) return true;
        ::close(fd);
    }
    return Falha(errno ? errno : ENOENT);
}

// Closing the handle also frees the disk space, as the file has no name left. The error state is
// reset too, which makes the object ready for another Abre.
void ArquivoExportacao::Limpa() {
    if (arquivo_) std::fclose(arquivo_);
    arquivo_ = nullptr;
    linhas_ = tamanho_ = 0;
    falhou_ = false;
    erro_.clear();
}

// Writes the line as Windows-1252 bytes ending in CR LF; a character without a byte there becomes
// "?". After one failure further lines are refused, since the file would have a gap.
bool ArquivoExportacao::Acrescenta(const LinhaExportacao& linha) {
    if (!arquivo_) return Falha(EBADF);
    if (falhou_) return false;
    bytes_.clear();
    for (const std::string& celula : linha)
        for (char32_t c : texto::ParaCodigos(celula)) {
            const int b = texto::ByteWindows1252(c);
            bytes_ += b < 0 ? '?' : static_cast<char>(b);
        }
    bytes_ += "\r\n";
    if (std::fwrite(bytes_.data(), 1, bytes_.size(), arquivo_) != bytes_.size()) return Falha(errno ? errno : EIO);
    // Counted in bytes and not in characters, because Grava copies exactly this length.
    tamanho_ += static_cast<long long>(bytes_.size());
    ++linhas_;
    return true;
}

bool ArquivoExportacao::Grava(const std::filesystem::path& caminho, std::error_code* erro) {
    // Grava copies through the file descriptor, which does not see what still waits in the
    // stream's buffer; without the flush the end of the export would be lost.
    if (arquivo_ && !falhou_ && std::fflush(arquivo_) != 0) Falha(errno ? errno : EIO);
    texto::GravadorAtomico g;
    // The order matters: the target is completed by Conclui only after the whole copy succeeded,
    // and a failure at any step leads to Descarta. The work file is not emptied, so the same run
    // can be saved again.
    const bool ok = arquivo_ && !falhou_ && g.Abre(caminho) && g.Copia(::fileno(arquivo_), 0, tamanho_) && g.Conclui();
    if (!ok) {
        // The work file's own error comes first, then the writer's; with neither, no work file was
        // open, and the caller is told bad_file_descriptor.
        if (erro) *erro = falhou_ ? erro_ : g.Erro() ? g.Erro() : std::make_error_code(std::errc::bad_file_descriptor);
        g.Descarta();
    }
    return ok;
}

}  // namespace ledra
