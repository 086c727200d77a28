/*
 * Builds delimited record files line by line while counting the lines of each record kind. A line
 * grows in memory from Inicia through the field methods; Termina counts it and passes it to a 1
 * MiB buffer that spills into a work file. Fields that carry the file's total stay empty there and
 * only their byte offsets are remembered. The calls go Abre, the lines, FechaBloco after each
 * block, GravaBloco9, then Conclui, which copies the work file and inserts the total at each
 * offset. The first failure sticks, and Conclui returns false for it.
 */
#include "taxfiles/Sped.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/Datas.h"
#include "platform/text/Formato.h"

namespace ledra::sped {

namespace {

// Bytes of a field that need neither cleaning nor encoding: printable ASCII other than "|".
bool CampoSimples(std::string_view t) {
    for (char c : t) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127 || c == '|') return false;
    }
    return true;
}

}  // namespace

// Works on code points, since bytes 0x80 to 0x9F also occur inside valid UTF-8: "À" is C3 80, and
// a byte-wise pass would break it.
std::string LimpaCampo(std::string_view texto, bool barras) {
    std::u32string c = texto::ParaCodigos(texto);
    for (char32_t& x : c)
        if ((barras && x == U'|') || x < 32 || x == 127 || (x >= 0x80 && x <= 0x9F)) x = U' ';
    return texto::DeCodigos(c);
}

bool VazioNoArquivo(std::string_view texto) {
    for (const char32_t x : texto::ParaCodigos(LimpaCampo(texto)))
        if (x != U' ') return false;
    return true;
}

bool ForaDeIso88591(std::string_view texto) {
    for (const char32_t x : texto::ParaCodigos(texto))
        if (x > 0xFF) {
            // the typographic marks the encoding turns into their plain forms are no loss
            const std::string u = texto::DeCodigos(std::u32string(1, x));
            // A real "?" is below 0x100 and never gets here, so a "?" from the encoder can only
            // mean a lost character.
            if (texto::ParaIso88591(u) == "?") return true;
        }
    return false;
}

bool ForaDaPagina(std::string_view texto, CodigoPagina pagina) {
    if (pagina == CodigoPagina::Iso88591) return ForaDeIso88591(texto);
    for (const char32_t x : texto::ParaCodigos(texto))
        if (x > 0xFF && texto::ParaWindows1252(texto::DeCodigos(std::u32string(1, x))) == "?") return true;
    return false;
}

void AcrescentaCampo(std::string& destino, std::string_view t, CodigoPagina pagina) {
    // Plain ASCII has the same bytes in UTF-8 and in both code pages, so it skips the conversion.
    // Otherwise cleaning comes first, because it reads UTF-8 and the encoders' output no longer
    // is.
    if (CampoSimples(t)) destino.append(t);
    else if (pagina == CodigoPagina::Windows1252) destino += texto::ParaWindows1252(LimpaCampo(t));
    else destino += texto::ParaIso88591(LimpaCampo(t));
}

std::string Valor(double valor) { return Format(valor, "0.00"); }

std::string Data(int dia, int mes, int ano) {
    char b[24];
    std::snprintf(b, sizeof b, "%02d%02d%04d", dia, mes, ano);
    return b;
}

std::string PrimeiroDia(int mes, int ano) { return Data(1, mes, ano); }

std::string UltimoDia(int mes, int ano) {
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gives day 0 instead of reading past the table; February 2024 gives
    // 29022024.
    int d = (mes >= 1 && mes <= 12) ? kDias[mes - 1] : 0;
    if (mes == 2 && AnoBissexto(ano)) d = 29;
    return Data(d, mes, ano);
}

// ---- counts

ContagemRegistros::Item& ContagemRegistros::Procura(std::string_view registro) {
    // Saves the search when the same kind repeats. The size check is needed because Limpa empties
    // the list without resetting ultimo_.
    if (ultimo_ < itens_.size() && itens_[ultimo_].registro == registro) return itens_[ultimo_];
    for (std::size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].registro == registro) {
            ultimo_ = i;
            return itens_[i];
        }
    const char bloco = registro.empty() ? ' ' : registro[0];
    if (blocos_.find(bloco) == std::string::npos) blocos_.push_back(bloco);
    itens_.push_back({std::string(registro), 0});
    ultimo_ = itens_.size() - 1;
    return itens_.back();
}

void ContagemRegistros::Soma(std::string_view registro, long long quantidade) { Procura(registro).quantidade += quantidade; }

long long ContagemRegistros::Quantidade(std::string_view registro) const {
    for (const auto& i : itens_)
        if (i.registro == registro) return i.quantidade;
    return 0;
}

long long ContagemRegistros::TotalBloco(char bloco) const {
    long long t = 0;
    for (const auto& i : itens_)
        if (!i.registro.empty() && i.registro[0] == bloco) t += i.quantidade;
    return t;
}

long long ContagemRegistros::Total() const {
    long long t = 0;
    for (const auto& i : itens_) t += i.quantidade;
    return t;
}

std::vector<std::pair<std::string, long long>> ContagemRegistros::EmOrdem() const {
    std::vector<std::pair<std::string, long long>> r;
    // Kinds first met as I010, I001, 0000 come out as I001, I010, 0000: blocks keep their order of
    // appearance, and the sort works only inside a block.
    for (char b : blocos_) {
        std::vector<std::pair<std::string, long long>> bloco;
        for (const auto& i : itens_)
            if (!i.registro.empty() && i.registro[0] == b && i.quantidade > 0) bloco.emplace_back(i.registro, i.quantidade);
        std::sort(bloco.begin(), bloco.end());
        r.insert(r.end(), bloco.begin(), bloco.end());
    }
    return r;
}

// ---- writer

EscritorSped::EscritorSped(FormaLinha forma, Forma9900 forma9900, CodigoPagina pagina)
    : forma_(forma), forma9900_(forma9900), pagina_(pagina) {}

EscritorSped::~EscritorSped() { Descarta(); }

bool EscritorSped::Falha(int e) {
    if (!falhou_) erro_ = std::error_code(e, std::generic_category());
    falhou_ = true;
    return false;
}

// Drops a run still open and resets counts, marks and error, so one writer can produce several
// files in turn; the limit set by SimulaFalhaApos stays.
bool EscritorSped::Abre(const std::filesystem::path& destino) {
    Descarta();
    falhou_ = false;
    erro_.clear();
    destino_ = destino;
    posicao_ = 0;
    marcas_.clear();
    contagem_.Limpa();
    std::string modelo = (destino.parent_path() / ("." + destino.filename().string() + ".lnhXXXXXX")).string();
    fd_ = ::mkstemp(modelo.data());
    if (fd_ < 0) return Falha(errno);
    ::unlink(modelo.c_str());  // the open descriptor keeps it alive; nothing is left behind
    buffer_.clear();
    buffer_.reserve(std::size_t{1} << 20);
    return true;
}

bool EscritorSped::EscreveTrabalho(std::string_view bytes) {
    if (fd_ < 0 || falhou_) return false;
    if (limiteFalha_ >= 0 && posicao_ + static_cast<long long>(bytes.size()) > limiteFalha_) return Falha(ENOSPC);
    // Counts bytes as they enter the buffer, not as they reach the disk, so it is the next line's
    // offset.
    posicao_ += static_cast<long long>(bytes.size());
    buffer_.append(bytes);
    if (buffer_.size() < (std::size_t{1} << 20)) return true;
    const char* p = buffer_.data();
    std::size_t resta = buffer_.size();
    while (resta > 0) {
        ssize_t n = ::write(fd_, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Falha(errno);
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

EscritorSped& EscritorSped::Inicia(std::string_view registro) {
    registro_.assign(registro);
    linha_.clear();
    // Each field puts its bar before itself, so the two forms differ only in the outer bars:
    // "|0007|X|" against "0007|X".
    if (forma_ == FormaLinha::Delimitada) linha_.push_back('|');
    linha_.append(registro);
    primeiroCampo_ = false;
    return *this;
}

EscritorSped& EscritorSped::Campo(std::string_view texto) {
    linha_.push_back('|');
    AcrescentaCampo(linha_, texto, pagina_);
    return *this;
}

EscritorSped& EscritorSped::ValorCampo(double valor) {
    linha_.push_back('|');
    linha_ += Valor(valor);
    return *this;
}

EscritorSped& EscritorSped::Numero(long long numero) {
    linha_.push_back('|');
    linha_ += std::to_string(numero);
    return *this;
}

EscritorSped& EscritorSped::CampoTotal() {
    linha_.push_back('|');
    // The mark is where the field's text would start. Such a line must be ended by Termina, as
    // Inicia clears the line but does not take the mark back.
    marcas_.push_back(posicao_ + static_cast<long long>(linha_.size()));
    return *this;
}

void EscritorSped::Termina() {
    if (forma_ == FormaLinha::Delimitada) linha_.push_back('|');
    linha_.append("\r\n");
    contagem_.Soma(registro_);
    EscreveTrabalho(linha_);
}

void EscritorSped::LinhaCopiada(std::string_view registro, std::string_view linha, int campoTotal) {
    registro_.assign(registro);
    linha_.clear();
    std::size_t a = std::string_view::npos, b = std::string_view::npos;
    if (campoTotal > 0) {
        a = 0;
        // Finds the bar that opens the field, counting from the leading bar of the delimited form.
        // In "|I030|A|7|B|" with campoTotal 3, a ends at 7 and b at 9, so "|I030|A|" and "|B|" are
        // kept and the 7 between them gives way to the total.
        for (int i = 0; i < campoTotal && a != std::string_view::npos; ++i) a = linha.find('|', i ? a + 1 : 0);
        if (a != std::string_view::npos) b = linha.find('|', a + 1);
    }
    if (b == std::string_view::npos) {
        linha_.assign(linha);
    } else {
        linha_.assign(linha.substr(0, a + 1));
        marcas_.push_back(posicao_ + static_cast<long long>(linha_.size()));
        linha_.append(linha.substr(b));
    }
    linha_.append("\r\n");
    contagem_.Soma(registro_);
    EscreveTrabalho(linha_);
}

void EscritorSped::FechaBloco(char bloco) {
    const std::string reg = std::string(1, bloco) + "990";
    // Its own line is not counted until Termina, hence the 1: after I001 and I010 it writes 3. It
    // must be the block's last line.
    const long long total = contagem_.TotalBloco(bloco) + 1;
    Inicia(reg).Numero(total).Termina();
}

void EscritorSped::GravaBloco9() {
    Inicia("9001").Campo("0").Termina();
    const auto kinds = contagem_.EmOrdem();  // 9001 already among them
    // The 9900 lines: one per kind present, then 9900, 9990 and 9999 themselves.
    std::vector<std::pair<std::string, long long>> linhas;
    for (const auto& k : kinds)
        if (k.first != "9001") linhas.push_back(k);
    // The 4 covers the 9900 lines of 9001, 9900, 9990 and 9999. With only 0000 and 0990 before
    // block 9 this gives 6; 9990 then says 1 + 6 + 2 = 9, and 9999 says 2 + 9 = 11.
    const long long n9900 = static_cast<long long>(linhas.size()) + 4;
    linhas.emplace_back("9001", 1);
    linhas.emplace_back("9900", n9900);
    linhas.emplace_back("9990", 1);
    linhas.emplace_back("9999", 1);
    for (const auto& [reg, qtd] : linhas) {
        Inicia("9900").Campo(reg).Numero(qtd);
        if (forma9900_ == Forma9900::CincoCampos) Campo("").Campo("");
        Termina();
    }
    // 9990: the lines of block 9 (9001, the 9900 lines, 9990 and 9999).
    Inicia("9990").Numero(contagem_.TotalBloco('9') + 2).Termina();
    Inicia("9999").Numero(contagem_.Total() + 1).Termina();
}

bool EscritorSped::Conclui() {
    if (fd_ < 0 || falhou_) {
        Descarta();
        return false;
    }
    // Flush the work file.
    const char* p = buffer_.data();
    std::size_t resta = buffer_.size();
    while (resta > 0) {
        ssize_t n = ::write(fd_, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            Falha(errno);
            Descarta();
            return false;
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
    const std::string total = std::to_string(contagem_.Total());
    texto::GravadorAtomico final;
    bool ok = final.Abre(destino_);
    long long de = 0;
    // Marks ascend because lines are written in order, so one pass is enough. With marks 10 and 50
    // in 80 bytes it copies 0 to 10, the total, 10 to 50, the total, then 50 to 80.
    for (long long marca : marcas_) {
        if (!ok) break;
        ok = final.Copia(fd_, de, marca - de) && final.Escreve(total);
        de = marca;
    }
    ok = ok && final.Copia(fd_, de, posicao_ - de) && final.Conclui();
    if (!ok) Falha(final.Erro() ? final.Erro().value() : EIO);
    ::close(fd_);
    fd_ = -1;
    return ok;
}

// Can be called repeatedly. The work file has no name, so closing its descriptor is what removes
// it; the error is kept for Erro().
void EscritorSped::Descarta() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
}

}  // namespace ledra::sped
