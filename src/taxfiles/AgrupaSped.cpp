#include "taxfiles/AgrupaSped.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/Sped.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

using sped::CampoSped;
using sped::TipoLinhaSped;

namespace {

std::string Digitos(std::string_view t) {
    std::string r;
    for (char c : t)
        if (c >= '0' && c <= '9') r.push_back(c);
    return r;
}

std::string Vinte(std::string_view codigo) {
    std::string r(codigo.substr(0, 20));
    r.resize(20, ' ');
    return r;
}

// The 8 characters after the last bar before the line's final character (J900's end date).
std::size_t InicioDataFinal(const std::string& l) {
    if (l.size() < 2) return std::string::npos;
    const std::size_t u = l.rfind('|', l.size() - 2);
    return u == std::string::npos ? u : u + 1;
}

// Whether an origin is text in ISO-8859-1, the character set of the layout: no control byte other
// than CR and LF (nor one of 0x80 to 0x9F, the set's second row of controls), and not a file in
// UTF-8 (every byte above 127 part of a well-formed UTF-8 sequence: a Latin-1 text almost never
// is, while a UTF-8 one always is).
class ConferenciaLatin1 {
public:
    void Le(long long numeroLinha, std::string_view linha) {
        for (std::size_t k = 0; k < linha.size();) {
            const auto c = static_cast<unsigned char>(linha[k]);
            if (c < 0x80) {
                if ((c < 0x20 && c != '\r' && c != '\n') || c == 0x7f) Controle(numeroLinha, c);
                ++k;
                continue;
            }
            ++naoAscii_;
            const std::size_t n = SequenciaUtf8(linha.substr(k));
            if (n == 0) {
                utf8Invalido_ = true;
                if (c < 0xa0) Controle(numeroLinha, c);
                ++k;
            } else {
                for (std::size_t j = k; j < k + n; ++j)
                    if (static_cast<unsigned char>(linha[j]) < 0xa0) Controle(numeroLinha, static_cast<unsigned char>(linha[j]));
                k += n;
            }
        }
    }
    // Empty when the origin is Latin-1 text; else why it is not, for the message.
    std::string Problema() const {
        if (naoAscii_ > 0 && !utf8Invalido_)
            return "O arquivo está gravado em UTF-8: cada letra acentuada ocupa dois bytes ou mais.";
        if (linhaControle_ > 0)
            return "Linha " + std::to_string(linhaControle_) + ": caractere de controle (código " +
                   std::to_string(codigoControle_) + ").";
        return {};
    }

private:
    void Controle(long long numeroLinha, unsigned char c) {
        if (linhaControle_ > 0) return;
        linhaControle_ = numeroLinha;
        codigoControle_ = c;
    }
    // The length of the well-formed UTF-8 multi-byte sequence at the start of `t`, 0 when none.
    static std::size_t SequenciaUtf8(std::string_view t) {
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
        const unsigned char c = b(0);
        std::size_t n = 0;
        unsigned char min2 = 0x80, max2 = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) n = 2;
        else if (c >= 0xe0 && c <= 0xef) {
            n = 3;
            if (c == 0xe0) min2 = 0xa0;
            if (c == 0xed) max2 = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            n = 4;
            if (c == 0xf0) min2 = 0x90;
            if (c == 0xf4) max2 = 0x8f;
        } else
            return 0;
        if (t.size() < n || b(1) < min2 || b(1) > max2) return 0;
        for (std::size_t i = 2; i < n; ++i)
            if (b(i) < 0x80 || b(i) > 0xbf) return 0;
        return n;
    }

    long long naoAscii_ = 0;
    bool utf8Invalido_ = false;
    long long linhaControle_ = 0;
    int codigoControle_ = 0;
};

// What the reading pass learns of an origin, to judge it before anything is written.
struct Origem {
    long long linhas = 0;
    bool tem0000 = false;
    std::string livro, inicio, fim, cnpj;  // of its first 0000 line
    std::string tipoEcd, scp;              // TIP_ECD and COD_SCP of that line
    bool temI010 = false;
    std::string escrituracao;              // IND_ESC of its first I010 line
    // The closings of the blocks every ECD has: 0990, I990, J990, 9990.
    bool fechamentos[4] = {false, false, false, false};
    std::string ultima;
    ConferenciaLatin1 texto;

    void Le(const std::string& tipo, const std::string& linha) {
        ++linhas;
        texto.Le(linhas, linha);
        if (tipo == "0000" && !tem0000) {
            tem0000 = true;
            livro = CampoSped(linha, 2);
            inicio = CampoSped(linha, 3);
            fim = CampoSped(linha, 4);
            cnpj = Digitos(CampoSped(linha, 6));
            tipoEcd = CampoSped(linha, 17);
            scp = CampoSped(linha, 18);
        }
        if (tipo == "I010" && !temI010) {
            temI010 = true;
            escrituracao = CampoSped(linha, 2);
        }
        static const char* const kFechamentos[4] = {"0990", "I990", "J990", "9990"};
        for (int k = 0; k < 4; ++k)
            if (tipo == kFechamentos[k]) fechamentos[k] = true;
        ultima.assign(linha);
    }
};

std::optional<std::chrono::sys_days> DataSped(std::string_view t) {
    using namespace std::chrono;
    if (t.size() != 8 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto n = [&](std::size_t de, std::size_t tamanho) {
        int v = 0;
        for (std::size_t k = de; k < de + tamanho; ++k) v = v * 10 + (t[k] - '0');
        return v;
    };
    const year_month_day d{year{n(4, 4)}, month{static_cast<unsigned>(n(2, 2))}, day{static_cast<unsigned>(n(0, 2))}};
    if (!d.ok()) return std::nullopt;
    return sys_days{d};
}

std::string DataMostrada(std::chrono::sys_days dia) {
    const std::chrono::year_month_day d{dia};
    char t[16];
    std::snprintf(t, sizeof t, "%02u/%02u/%04d", static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()),
                  static_cast<int>(d.year()));
    return t;
}

// A whole ECD: its 0000 with a period that reads as dates, the closings of its blocks, and a
// last line 9999 that counts every line (a file cut anywhere loses that line or its count).
bool Completa(const Origem& o) {
    if (!o.tem0000 || !std::all_of(std::begin(o.fechamentos), std::end(o.fechamentos), [](bool f) { return f; }))
        return false;
    const auto inicio = DataSped(o.inicio), fim = DataSped(o.fim);
    if (!inicio || !fim || *fim < *inicio) return false;
    if (TipoLinhaSped(o.ultima) != "9999") return false;
    const std::string_view total = CampoSped(o.ultima, 2);
    return !total.empty() && Digitos(total) == total && total.size() <= 18 && std::stoll(std::string(total)) == o.linhas;
}

// Empty when two origins are books of one bookkeeping: the same form (I010 IND_ESC) and the same
// kind of ECD and SCP (0000 TIP_ECD and COD_SCP); else what differs, for the message. The merged
// file keeps the first origin's 0000 and I010: a diary of another form, or an SCP's book, would
// end up under them.
std::string OutraEscrituracao(const Origem& primeira, const Origem& origem) {
    auto valor = [](const std::string& v) { return v.empty() ? std::string("vazio") : "\"" + v + "\""; };
    auto difere = [&](const char* campo, const std::string& a, const std::string& b) {
        return std::string(campo) + ": " + valor(a) + " no primeiro arquivo, " + valor(b) + " neste.";
    };
    if (origem.escrituracao != primeira.escrituracao)
        return difere("Forma de escrituração (I010, IND_ESC)", primeira.escrituracao, origem.escrituracao);
    if (origem.tipoEcd != primeira.tipoEcd)
        return difere("Tipo de ECD (0000, TIP_ECD)", primeira.tipoEcd, origem.tipoEcd);
    if (origem.scp != primeira.scp) return difere("Identificação da SCP (0000, COD_SCP)", primeira.scp, origem.scp);
    return {};
}

struct Grupo {
    std::string grupo, subchave;
    bool sempre = false;
    bool descarta = false;
};

// What the classification carries from one line to the next: the group of the last line whose
// kind sets one, the account of the last I050 and the key of the last 0150 (their children follow
// them).
struct Vigente {
    std::string grupo;
    std::string conta = std::string(20, ' ');
    std::string participante;
};

// A record whose lines are a list (participants, auxiliary books): a line is kept once per
// distinct content, so that each origin's own entries stay and one repeated by every origin
// appears once.
std::string Conteudo(const std::string& tipo, const std::string& linha) {
    return tipo + (linha.size() > 5 ? linha.substr(5) : std::string());
}

Grupo Classifica(const std::string& tipo, const std::string& linha, Vigente& v) {
    std::string& emVigor = v.grupo;
    std::string& ultimaConta = v.conta;
    Grupo g;
    auto uma = [&](const char* grupo, std::string sub) {
        g.grupo = grupo;
        g.subchave = std::move(sub);
    };
    auto sempre = [&](const char* grupo) {
        g.grupo = grupo;
        g.sempre = true;
    };
    if (tipo == "0000") uma("A", "0000");
    else if (tipo == "0001" || tipo == "0990") uma("B", tipo);
    else if (tipo == "0007") uma("B", "0007" + (linha.size() > 6 ? linha.substr(6, 30) : std::string()));
    else if (tipo == "0150") {
        v.participante = Conteudo(tipo, linha);
        uma("B", v.participante);
    } else if (tipo == "0180") {
        // the relationship belongs to the participant above it: two participants may share one
        uma("B", v.participante + "\x01" + Conteudo(tipo, linha));
    } else if (tipo == "I012" || tipo == "I015") uma("C", Conteudo(tipo, linha));
    else if (tipo == "I001" || tipo == "I010" || tipo == "I030") uma("C", tipo);
    else if (tipo == "I050") {
        ultimaConta = Vinte(CampoSped(linha, 6));
        uma("D", "I050" + ultimaConta + "A");
    } else if (tipo == "I051") uma("D", "I050" + ultimaConta + "B");
    else if (tipo == "I052") uma("D", "I050" + ultimaConta + "C");
    else if (tipo == "I100") uma("E", "I100" + std::string(CampoSped(linha, 3)));
    else if (tipo == "I150" || tipo == "I155") sempre("E");
    else if (tipo == "I200" || tipo == "I250") sempre("F");
    // the daily balances of every origin, all of them before the balances of the closings, as
    // in a file of the whole range
    else if (tipo == "I300" || tipo == "I310") sempre("GA");
    else if (tipo == "I350" || tipo == "I355") sempre("GB");
    else if (tipo == "I990") uma("H", "I990");
    else if (tipo == "J001") uma("P", "J001");
    else if (tipo == "J005" || tipo == "J100" || tipo == "J150") sempre("Q");
    else if (tipo == "J900") uma("S", "J900");
    else if (tipo == "J930") {
        const std::size_t q = sped::BarraSped(linha, 4);
        uma("S", "J930" + (q == std::string::npos ? std::string() : linha.substr(q + 1, 30)));
    } else if (tipo == "J990") uma("U", "J990");
    else if (!tipo.empty() && tipo[0] == '9' && (tipo == "9001" || tipo == "9900" || tipo == "9990" || tipo == "9999")) {
        // block 9 is rebuilt from the lines written
        g.grupo = "W";
        g.descarta = true;
    } else {
        g.grupo = emVigor;
        g.subchave = tipo;
        return g;
    }
    emVigor = g.grupo;
    return g;
}

// The merge's work: per group, in the groups' order, the lines kept once (the lists and the
// records written once), in the order of their keys, then the lines kept from every origin, origin
// by origin, each in its file's order. The lines kept from every origin are not held: only the
// stretches of bytes they take in their file, copied again from there while writing, so that the
// memory is bounded by the lists and not by the files.
struct GrupoMescla {
    sped::TabelaSped unicas;                               // keyed by the subkey
    std::array<std::vector<sped::TrechoSped>, 5> trechos;  // per origin (1 to 4)
};

}  // namespace

ResultadoSped AgrupaSped(Sessao& s, const std::array<std::filesystem::path, 5>& origens,
                         const std::filesystem::path& destino, const sped::AcompanhamentoSped& a) {
    ResultadoSped r;
    auto conta = [&](int contador, long long valor) {
        if (a.Contador) a.Contador(contador, valor);
    };
    auto recusa = [&](int numero, const std::string& t1, const std::string& t2 = "", const std::string& t3 = "") {
        r.Mensagem = numero;
        if (s.Mensagens) s.Mensagens->MostraMensagem(numero, t1, t2, t3);
        return r;
    };

    // Written over one of its own origins, the merge would destroy what it reads.
    for (int i = 1; i <= 4; ++i) {
        const std::filesystem::path& origem = origens[static_cast<size_t>(i)];
        if (!origem.empty() && sped::MesmoArquivoSped(destino, origem))
            return recusa(5367, destino.string(), std::to_string(i));
    }

    // Groups compare as the keys they begin did ("" before "A", "GA" before "GB").
    std::map<std::string, GrupoMescla> grupos;
    Vigente vigente;
    Origem anterior;
    // each origin's balance sheet, added up as it is carried
    sped::BalancosLidos balancos;
    int primeira = 0;
    std::chrono::year ano{};
    for (int i = 1; i <= 4; ++i) {
        const std::filesystem::path& origem = origens[static_cast<size_t>(i)];
        if (origem.empty()) continue;
        std::ifstream in(origem, std::ios::binary);
        if (!in) {
            sped::MostraErroProcessoSped(s, 53, "Arquivo não encontrado: " + origem.string());
            return r;
        }
        Origem lida;
        std::string linha;
        std::streamoff posicao = 0, bytes = 0;
        for (; sped::LeLinhaSped(in, linha, bytes); posicao += bytes) {
            const std::string tipo = TipoLinhaSped(linha);
            lida.Le(tipo, linha);
            balancos.Linha(tipo, linha);
            conta(i, lida.linhas);
            const Grupo g = Classifica(tipo, linha, vigente);
            if (g.descarta) continue;
            GrupoMescla& grupo = grupos[g.grupo];
            if (g.sempre) {
                // the line joins the stretch its group's line before it ends, or begins one
                sped::AcrescentaTrechoSped(grupo.trechos[static_cast<size_t>(i)], posicao, posicao + bytes, linha);
                continue;
            }
            std::string* guardada = grupo.unicas.Procura(g.subchave);
            if (!guardada) {
                grupo.unicas.Acrescenta(g.subchave, linha);
            } else if (tipo == "0000") {
                *guardada = sped::TrocaCampoSped(*guardada, 4, CampoSped(linha, 4));
            } else if (tipo == "J900") {
                const std::size_t de = InicioDataFinal(linha), para = InicioDataFinal(*guardada);
                if (de != std::string::npos && para != std::string::npos)
                    guardada->replace(para, std::min<std::size_t>(8, guardada->size() - para), linha.substr(de, 8));
            }
        }

        // Each origin is judged before anything is written: another kind of book, text in another
        // character set, a damaged or cut file, another company, another calendar year, or a
        // period that does not follow the one before (the same file given twice overlaps itself).
        if (lida.tem0000 && lida.livro != "LECD") return recusa(5317, origem.string());
        if (const std::string problema = lida.texto.Problema(); !problema.empty())
            return recusa(5365, origem.string(), problema);
        if (!Completa(lida)) return recusa(5316, origem.string());
        if (primeira == 0) {
            primeira = i;
            ano = std::chrono::year_month_day{*DataSped(lida.inicio)}.year();
        } else if (lida.cnpj != anterior.cnpj) {
            return recusa(5213, std::to_string(primeira), std::to_string(i));
        } else if (const std::string diferenca = OutraEscrituracao(anterior, lida); !diferenca.empty()) {
            // every origin before this one has the first one's form: the one before stands for it
            return recusa(5417, origem.string(), diferenca);
        }
        // An ECD covers one calendar year at most: every origin within the first one's year.
        if (std::chrono::year_month_day{*DataSped(lida.fim)}.year() != ano)
            return recusa(5366, origem.string(),
                          DataMostrada(*DataSped(lida.inicio)) + " a " + DataMostrada(*DataSped(lida.fim)),
                          std::to_string(static_cast<int>(ano)));
        if (i != primeira) {
            const std::chrono::sys_days seguinte = *DataSped(anterior.fim) + std::chrono::days{1};
            if (*DataSped(lida.inicio) != seguinte)
                return recusa(5318, origem.string(), DataMostrada(*DataSped(lida.inicio)), DataMostrada(seguinte));
        }
        anterior = std::move(lida);
    }

    sped::EscritorSped e(sped::FormaLinha::Delimitada, sped::Forma9900::TresCampos);
    if (!e.Abre(destino)) {
        sped::MostraErroProcessoSped(s, 75, texto::FalhaSistema("Não foi possível criar o arquivo", destino.string(), e.Erro()));
        return r;
    }
    long long escritas = 0;
    auto escreve = [&](const std::string& linha) {
        const std::string tipo = TipoLinhaSped(linha);
        if (tipo == "0990" || tipo == "I990" || tipo == "J990") e.FechaBloco(tipo[0]);
        else if (tipo == "I030") e.LinhaCopiada(tipo, linha, 5);
        else if (tipo == "J900") e.LinhaCopiada(tipo, linha, 6);
        else if (!tipo.empty() && std::string_view("0IJ9M").find(tipo[0]) != std::string_view::npos && !linha.empty() &&
                 linha[0] == '|')
            e.LinhaCopiada(tipo, linha);
        else
            return;
        conta(5, ++escritas);
    };
    std::array<std::ifstream, 5> copias;
    std::string linha;
    for (const auto& [nome, grupo] : grupos) {
        for (const auto& [chave, unica] : grupo.unicas) escreve(unica);
        for (int i = 1; i <= 4; ++i) {
            if (grupo.trechos[static_cast<size_t>(i)].empty()) continue;
            std::ifstream& in = copias[static_cast<size_t>(i)];
            const std::filesystem::path& origem = origens[static_cast<size_t>(i)];
            if (!in.is_open()) in.open(origem, std::ios::binary);
            for (const sped::TrechoSped& t : grupo.trechos[static_cast<size_t>(i)]) {
                in.clear();
                in.seekg(t.de);
                std::streamoff posicao = t.de, bytes = 0;
                std::uint64_t hash = sped::kHashTrechoVazio;
                while (posicao < t.ate && in && sped::LeLinhaSped(in, linha, bytes)) {
                    escreve(linha);
                    sped::MisturaLinhaSped(hash, linha);
                    posicao += bytes;
                }
                if (posicao != t.ate || hash != t.hash) {
                    // The origin changed since it was judged: nothing is left of the merge.
                    e.Descarta();
                    sped::MostraErroProcessoSped(s, 62, "O arquivo mudou durante o agrupamento: " + origem.string());
                    return r;
                }
            }
        }
    }
    e.GravaBloco9();
    r.Linhas = e.TotalLinhas();
    if (e.Falhou() || !e.Conclui()) {
        sped::MostraErroProcessoSped(s, 61, texto::FalhaSistema("Não foi possível gravar o arquivo", destino.string(), e.Erro()));
        e.Descarta();
        return r;
    }
    conta(5, r.Linhas);
    r.Gerado = true;
    r.Mensagem = balancos.Confere(s);
    return r;
}

}  // namespace ledra
