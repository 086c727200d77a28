#include "core/RegistroCaminhos.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>

#include <nlohmann/json.hpp>

#include "core/Centavos.h"
#include "core/Datas.h"
#include "core/DiarioApuracoes.h"
#include "core/MedidaAposApuracao.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "platform/Caminhos.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;

// The record's own mark and form: a file that lacks them is not taken for a record.
constexpr const char* kMarcaRegistro = "Ledra: caminhos de volta do lote 995";
// Version 2 keeps each closing's destination and each entry's batch to type it again in; a record
// of version 1 (written before) reads with none of either (its entries' batch judged at its look).
// Version 3 keeps each entry's look-alikes when listed and the measure of a result moved on; one
// of version 1 or 2 reads with none (its entries count as they always did).
// Version 4 keeps, for an entry listed standing with another amount than an earlier listed entry
// of its day and accounts, that entry's number; one of an earlier version reads with none.
// Version 5 keeps, for a copy a way took out again, the entry it stands for; one of an earlier
// version reads with none (each entry weighed and listed at its own number).
constexpr int kVersaoRegistro = 5;
// Far above any record of a year; a bigger file is not read (it is not one of ours).
constexpr std::uintmax_t kMaiorRegistro = 32u << 20;

std::string R2Texto(double v) { return Format(v, "0.00"); }

// The fields of a record as this program writes them; anything else refuses the whole file.
struct LeituraRegistro {
    const fs::path& arquivo;
    [[noreturn]] void Recusa(const std::string& porque) const {
        throw RegistroIlegivel("registro dos caminhos de volta ilegível (" + arquivo.string() + "): " + porque);
    }
    const json& Membro(const json& o, const char* nome) const {
        if (!o.is_object()) Recusa("esperado um objeto");
        const auto i = o.find(nome);
        if (i == o.end()) Recusa(std::string("falta \"") + nome + "\"");
        return *i;
    }
    long long Inteiro(const json& o, const char* nome, long long de, long long ate) const {
        const json& v = Membro(o, nome);
        if (!v.is_number_integer()) Recusa(std::string("\"") + nome + "\" não é um número inteiro");
        const long long x = v.get<long long>();
        if (x < de || x > ate) Recusa(std::string("\"") + nome + "\" fora da faixa");
        return x;
    }
    std::string Texto(const json& o, const char* nome) const {
        const json& v = Membro(o, nome);
        if (!v.is_string()) Recusa(std::string("\"") + nome + "\" não é um texto");
        return v.get<std::string>();
    }
    bool Logico(const json& o, const char* nome) const {
        const json& v = Membro(o, nome);
        if (!v.is_boolean()) Recusa(std::string("\"") + nome + "\" não é verdadeiro nem falso");
        return v.get<bool>();
    }
    double Valor(const json& o, const char* nome) const {
        const json& v = Membro(o, nome);
        if (!v.is_number()) Recusa(std::string("\"") + nome + "\" não é um número");
        const double x = v.get<double>();
        if (!std::isfinite(x)) Recusa(std::string("\"") + nome + "\" não é um número");
        return x;
    }
    const json& Lista(const json& o, const char* nome) const {
        const json& v = Membro(o, nome);
        if (!v.is_array()) Recusa(std::string("\"") + nome + "\" não é uma lista");
        return v;
    }
    // "dd/mm/yyyy hh:nn:ss", as a block's heading begins.
    std::string Momento(const json& o, const char* nome) const {
        const std::string t = Texto(o, nome);
        static const char forma[] = "00/00/0000 00:00:00";
        bool ok = t.size() == sizeof forma - 1;
        for (size_t i = 0; ok && i < t.size(); ++i)
            ok = forma[i] == '0' ? (t[i] >= '0' && t[i] <= '9') : t[i] == forma[i];
        if (!ok) Recusa(std::string("\"") + nome + "\" não é um momento");
        return t;
    }
};

json ParaJson(const LancamentoAposApuracao& l) {
    return json{{"registro", l.Registro},
                {"mes", l.Mes},
                {"dia", l.Dia},
                {"valor", l.Valor},
                {"documento", l.Documento},
                {"debito", l.Debito},
                {"credito", l.Credito},
                {"codigoDebito", l.CodigoDebito},
                {"codigoCredito", l.CodigoCredito},
                {"historico", json::array({l.Historico[1], l.Historico[2], l.Historico[3], l.Historico[4]})},
                {"participante", l.Participante},
                {"centrosDebito", l.CentrosDebito},
                {"centrosCredito", l.CentrosCredito},
                {"contabilizado", l.Contabilizado},
                {"loteComum", l.LoteComum},
                {"gemeos", l.Gemeos},
                {"medida", l.Medida},
                {"contaMedida", l.ContaMedida},
                {"outroValorDe", l.OutroValorDe},
                {"copiaDe", l.CopiaDe}};
}

}  // namespace

fs::path CaminhoRegistroCaminhos(const Sessao& s, int empresa, int ano, int moeda) {
    const std::string nome = "Lote 995 a digitar de novo - registro " + std::to_string(ano) +
                             (moeda != 0 ? " moeda " + std::to_string(moeda) : std::string()) + ".Txt";
    return ResolveCaminho(PastaEmpresa(s, empresa), nome);
}

fs::path CaminhoRegistroPostoDeLado(const fs::path& arquivo) {
    const std::string nome = arquivo.stem().string() + " - posto de lado";
    std::error_code ec;
    for (int n = 1;; ++n) {
        const fs::path destino =
            ResolveCaminho(arquivo.parent_path(), nome + (n > 1 ? " " + std::to_string(n) : std::string()) + ".Txt");
        if (!fs::exists(fs::symlink_status(destino, ec))) return destino;
    }
}

std::optional<RegistroCaminhos> LeRegistroCaminhos(const fs::path& arquivo, int ano, int moeda) {
    const LeituraRegistro l{arquivo};
    std::error_code ec;
    const fs::file_status estado = fs::status(arquivo, ec);
    if (ec == std::errc::no_such_file_or_directory || (!ec && !fs::exists(estado))) return std::nullopt;
    if (ec) l.Recusa(texto::FalhaSistema("não foi possível lê-lo", "", ec));
    if (!fs::is_regular_file(estado)) l.Recusa("não é um arquivo");
    const std::uintmax_t tamanho = fs::file_size(arquivo, ec);
    if (ec) l.Recusa(texto::FalhaSistema("não foi possível medi-lo", "", ec));
    if (tamanho > kMaiorRegistro) l.Recusa("grande demais");
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) l.Recusa("não pôde ser aberto");
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) l.Recusa("não pôde ser lido");
    const json raiz = json::parse(bytes, nullptr, false);
    if (raiz.is_discarded()) l.Recusa("não é um registro deste programa");
    if (l.Texto(raiz, "registro") != kMarcaRegistro) l.Recusa("não é um registro deste programa");
    const long long versao = l.Inteiro(raiz, "versao", 0, 1000);
    if (versao < 1 || versao > kVersaoRegistro) l.Recusa("versão desconhecida");
    const bool v1 = versao == 1;
    const bool v3 = versao >= 3;
    const bool v4 = versao >= 4;
    const bool v5 = versao >= 5;
    RegistroCaminhos r;
    r.SemLoteComum = v1;
    r.Ano = static_cast<int>(l.Inteiro(raiz, "ano", 1, 9999));
    r.Moeda = static_cast<int>(l.Inteiro(raiz, "moeda", 0, 99));
    if (r.Ano != ano || r.Moeda != moeda) l.Recusa("de outro ano ou moeda");
    for (const json& b : l.Lista(raiz, "blocos")) {
        BlocoRegistrado bloco;
        bloco.Sob = l.Momento(b, "sob");
        bloco.Mensagem = static_cast<int>(l.Inteiro(b, "mensagem", 0, 99999));
        for (const json& a : l.Lista(b, "apuracoes"))
            bloco.Apuracoes.push_back({static_cast<int>(l.Inteiro(a, "mes", 1, 12)),
                                       static_cast<int>(l.Inteiro(a, "dia", 0, 31)), l.Logico(a, "desfeita"),
                                       v1 ? 0L : static_cast<long>(l.Inteiro(a, "destino", 0, 2147483647LL))});
        for (const json& e : l.Lista(b, "lancamentos")) {
            LancamentoAposApuracao x;
            x.Registro = static_cast<long>(l.Inteiro(e, "registro", 1, 2147483647LL));
            x.Mes = static_cast<int>(l.Inteiro(e, "mes", 1, 12));
            x.Dia = static_cast<int>(l.Inteiro(e, "dia", 0, 31));
            x.Valor = l.Valor(e, "valor");
            x.Documento = l.Texto(e, "documento");
            x.Debito = l.Texto(e, "debito");
            x.Credito = l.Texto(e, "credito");
            x.CodigoDebito = static_cast<long>(l.Inteiro(e, "codigoDebito", 0, 2147483647LL));
            x.CodigoCredito = static_cast<long>(l.Inteiro(e, "codigoCredito", 0, 2147483647LL));
            const json& h = l.Lista(e, "historico");
            if (h.size() != 4) l.Recusa("\"historico\" sem as suas quatro linhas");
            for (size_t i = 0; i < 4; ++i) {
                if (!h[i].is_string()) l.Recusa("\"historico\" com linha que não é texto");
                x.Historico[i + 1] = h[i].get<std::string>();
            }
            x.Participante = static_cast<long>(l.Inteiro(e, "participante", 0, 2147483647LL));
            x.CentrosDebito = l.Texto(e, "centrosDebito");
            x.CentrosCredito = l.Texto(e, "centrosCredito");
            x.Contabilizado = l.Logico(e, "contabilizado");
            if (!v1) x.LoteComum = l.Logico(e, "loteComum");
            if (v3) {
                for (const json& g : l.Lista(e, "gemeos")) {
                    if (!g.is_number_integer() || g.get<long long>() < 1 || g.get<long long>() > 2147483647LL)
                        l.Recusa("\"gemeos\" com número que não é de lançamento");
                    x.Gemeos.push_back(static_cast<long>(g.get<long long>()));
                }
                x.Medida = static_cast<int>(l.Inteiro(e, "medida", 0, MedidaSaldo));
                x.ContaMedida = static_cast<long>(l.Inteiro(e, "contaMedida", 0, 2147483647LL));
            }
            if (v4) x.OutroValorDe = static_cast<long>(l.Inteiro(e, "outroValorDe", 0, 2147483647LL));
            if (v5) x.CopiaDe = static_cast<long>(l.Inteiro(e, "copiaDe", 0, 2147483647LL));
            bloco.Lancamentos.push_back(std::move(x));
        }
        r.Blocos.push_back(std::move(bloco));
    }
    return r;
}

void GravaRegistroCaminhos(const fs::path& arquivo, const RegistroCaminhos& r) {
    std::error_code ec;
    if (r.Blocos.empty()) {
        fs::remove(arquivo, ec);
        if (ec) throw std::system_error(ec, arquivo.string());
        return;
    }
    json blocos = json::array();
    for (const BlocoRegistrado& b : r.Blocos) {
        json apuracoes = json::array(), lancamentos = json::array();
        for (const ApuracaoRegistrada& a : b.Apuracoes)
            apuracoes.push_back({{"mes", a.Mes}, {"dia", a.Dia}, {"desfeita", a.Desfeita}, {"destino", a.Destino}});
        for (const LancamentoAposApuracao& l : b.Lancamentos) lancamentos.push_back(ParaJson(l));
        blocos.push_back(
            {{"sob", b.Sob}, {"mensagem", b.Mensagem}, {"apuracoes", apuracoes}, {"lancamentos", lancamentos}});
    }
    const json raiz{{"registro", kMarcaRegistro}, {"versao", kVersaoRegistro}, {"ano", r.Ano},
                    {"moeda", r.Moeda},           {"blocos", blocos}};
    // Plain ASCII (every other letter escaped): any editor or code page reads it as written.
    const std::string bytes = raiz.dump(1, '\t', true, json::error_handler_t::replace) + "\n";
    const fs::path novo = arquivo.string() + ".novo";
    {
        std::ofstream f(novo, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.flush();
        if (!f) {
            f.close();
            fs::remove(novo, ec);
            throw std::runtime_error("não foi possível gravar " + novo.string());
        }
    }
    fs::rename(novo, arquivo, ec);
    if (ec) {
        std::error_code ignorado;
        fs::remove(novo, ignorado);
        throw std::system_error(ec, arquivo.string());
    }
}

namespace {

// Each entry of a record written before entries kept their batch, judged by the rule of those the
// digital bookkeeping condemns in batch 995, against its month's closing as it stands; the year's
// last closing counts those of the record undone since, which are to be made again.
void JulgaLoteComum(RegistroCaminhos& registro, const DiarioDoRegistro& d) {
    if (!registro.SemLoteComum) return;
    registro.SemLoteComum = false;
    int mesUltima = d.Apuracoes.empty() ? 0 : d.Apuracoes.back().Mes;
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const ApuracaoRegistrada& a : b.Apuracoes) mesUltima = std::max(mesUltima, a.Mes);
    for (BlocoRegistrado& b : registro.Blocos)
        for (LancamentoAposApuracao& l : b.Lancamentos) {
            const auto g = d.Grupos.find(l.Mes);
            l.LoteComum = g != d.Grupos.end() && LoteComumAntesDaApuracao(l, g->second, mesUltima);
        }
}

// Whether the copy `x` of the recorded entry `l` (found in an ordinary batch when `comum`) is one
// typed again unposted for an entry listed posted, while a closing of `registro` that takes it in
// is still to be made again (batch 992, `apuracoes`, no longer holds it): then `l` stays in the
// record, counted as typed again, and the pair joins `semContabilizar` with the first such closing.
// A copy in batch 995 stands after its own month's closing and goes into a later one; one in an
// ordinary batch goes into its own month's.
bool CopiaFicaSemContabilizar(const RegistroCaminhos& registro, const std::vector<ApuracaoLote992>& apuracoes,
                              const LancamentoAposApuracao& l, const LancamentoAposApuracao& x, bool comum,
                              std::vector<CopiaSemContabilizar>& semContabilizar) {
    if (!l.Contabilizado || x.Contabilizado) return false;
    std::optional<ApuracaoLote992> antes;
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const ApuracaoRegistrada& a : b.Apuracoes) {
            if (TemMes(apuracoes, a.Mes) || a.Mes < x.Mes || (a.Mes == x.Mes && !comum)) continue;
            if (!antes || a.Mes < antes->Mes) antes = ApuracaoLote992{a.Mes, a.Dia};
        }
    if (!antes) return false;
    semContabilizar.push_back({l, x, *antes, comum});
    return true;
}

// Whether `x` has the day and the accounts of `l` (for one that moves its closing's result on,
// its accounts swapped too: the measure may have changed side) and another amount.
bool OutroValorDoListado(const LancamentoAposApuracao& x, const LancamentoAposApuracao& l) {
    if (x.Mes != l.Mes || x.Dia != l.Dia || R2Texto(x.Valor) == R2Texto(l.Valor)) return false;
    if (x.CodigoDebito == l.CodigoDebito && x.CodigoCredito == l.CodigoCredito) return true;
    return l.Medida && x.CodigoDebito == l.CodigoCredito && x.CodigoCredito == l.CodigoDebito;
}

// An entry listed under another of its day and accounts (`OutroValorDe`), taken out and not typed
// back, leaves with that entry once it is back: the person took it for that entry typed again with
// another amount, or typed it again as listed.
void SaemComOListado(const RegistroCaminhos& registro, std::map<long, SituacaoListado>& situacoes) {
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const LancamentoAposApuracao& x : b.Lancamentos) {
            if (!x.OutroValorDe || situacoes.at(x.Registro) != SituacaoListado::Tirado) continue;
            const auto l = situacoes.find(x.OutroValorDe);
            if (l != situacoes.end() && l->second != SituacaoListado::NaoTirado && l->second != SituacaoListado::Tirado &&
                l->second != SituacaoListado::ComOListado)
                situacoes[x.Registro] = SituacaoListado::ComOListado;
        }
}

// Each listed entry taken out and not typed back, against the entries standing in batch 995 that
// no way lists and the look did not take for a copy (`tomadas`): the first by number with its day
// and accounts and another amount, none of its look-alikes, is taken as it typed again with
// another amount, one for each. Such an entry was typed after it was listed: the way that listed
// it listed every entry its month's batch 995 then held. (An ordinary batch holds no such proof:
// its entries are never listed.) The entry stays named to type; the texts name the pair.
std::vector<DigitadoDeNovo> CopiasComOutroValor(const RegistroCaminhos& registro, const DiarioDoRegistro& d,
                                                const std::map<long, SituacaoListado>& situacoes,
                                                const std::map<long, size_t>& blocoDe, std::set<long> tomadas,
                                                const std::set<long>& aguardam) {
    std::vector<DigitadoDeNovo> r;
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const LancamentoAposApuracao& l : b.Lancamentos) {
            if (l.OutroValorDe || situacoes.at(l.Registro) != SituacaoListado::Tirado || aguardam.count(l.Registro))
                continue;
            if (std::any_of(r.begin(), r.end(), [&](const DigitadoDeNovo& p) { return p.Listado.Registro == l.Registro; }))
                continue;
            const LancamentoAposApuracao* copia = nullptr;
            for (const LancamentoAposApuracao& x : d.Lote995) {
                if (x.Deletado || tomadas.count(x.Registro) || blocoDe.count(x.Registro)) continue;
                if (std::find(l.Gemeos.begin(), l.Gemeos.end(), x.Registro) != l.Gemeos.end()) continue;
                if (!OutroValorDoListado(x, l)) continue;
                if (!copia || x.Registro < copia->Registro) copia = &x;
            }
            if (!copia) continue;
            tomadas.insert(copia->Registro);
            r.push_back({l, b.Sob, *copia});
        }
    return r;
}

}  // namespace

long DestinoDaApuracao(const GrupoDaApuracao& g) { return g.Destinos.size() == 1 ? *g.Destinos.begin() : 0L; }

bool MesmoLancamento(const LancamentoAposApuracao& x, const LancamentoAposApuracao& l) {
    return x.Mes == l.Mes && x.Dia == l.Dia && R2Texto(x.Valor) == R2Texto(l.Valor) &&
           x.CodigoDebito == l.CodigoDebito && x.CodigoCredito == l.CodigoCredito;
}

double EfeitoNaConta(const LancamentoAposApuracao& l, long conta) {
    double v = 0;
    if (conta && l.CodigoCredito == conta) v += l.Valor;
    if (conta && l.CodigoDebito == conta) v -= l.Valor;
    return v;
}

std::optional<double> MedidaDoListado(const DiarioDoRegistro& d, const LancamentoAposApuracao& l, int medida,
                                      long conta, const std::function<bool(const LancamentoAposApuracao&)>& conta995) {
    const auto g = d.Grupos.find(l.Mes);
    if (g == d.Grupos.end()) return std::nullopt;
    if (medida == MedidaResultado) {
        const auto t = g->second.Trazido.find(conta);
        if (t == g->second.Trazido.end()) return std::nullopt;
        return t->second;
    }
    if (medida != MedidaSaldo || !d.Saldo) return std::nullopt;
    double saldo = d.Saldo(conta, l.Mes);
    for (const LancamentoAposApuracao& e : d.Lote995)
        if (e.Mes == l.Mes && !e.Deletado && e.Registro != l.Registro && (!conta995 || conta995(e)))
            saldo += EfeitoNaConta(e, conta);
    return saldo;
}

std::optional<double> ResultadoDosListados(const RegistroCaminhos& registro, int mes, long conta) {
    const LancamentoAposApuracao* primeiro = nullptr;
    double juntos = 0;
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const LancamentoAposApuracao& l : b.Lancamentos) {
            if (l.Mes != mes || l.Medida != MedidaResultado || l.ContaMedida != conta || !l.CodigoDebito ||
                !l.CodigoCredito || (l.CodigoDebito != conta && l.CodigoCredito != conta))
                continue;
            juntos += EfeitoNaConta(l, conta);
            if (!primeiro || std::make_pair(OrdemDoListado(l), l.Registro) <
                                 std::make_pair(OrdemDoListado(*primeiro), primeiro->Registro))
                primeiro = &l;
        }
    if (!primeiro) return std::nullopt;
    const double valor = std::fabs(primeiro->Valor);
    const double movido = Centavos(juntos) != 0 ? juntos : EfeitoNaConta(*primeiro, conta);
    return movido > 0 ? -valor : valor;
}

bool EDigitadoDeNovo(const LancamentoAposApuracao& x, const LancamentoAposApuracao& l,
                     const std::optional<double>& medida, bool estorno) {
    if (x.Mes != l.Mes || x.Dia != l.Dia) return false;
    if (std::find(l.Gemeos.begin(), l.Gemeos.end(), x.Registro) != l.Gemeos.end()) return false;
    if (MesmoLancamento(x, l)) return true;
    if (!l.Medida || !l.ContaMedida || !medida) return false;
    if (R2Texto(std::fabs(*medida)) != R2Texto(x.Valor) || std::fabs(*medida) < 0.005) return false;
    const long outra = l.CodigoDebito == l.ContaMedida ? l.CodigoCredito : l.CodigoDebito;
    const auto [debito, credito] =
        LadosDaMedida(estorno ? MedidaEstorno : l.Medida, l.ContaMedida, outra, *medida);
    return x.CodigoDebito == debito && x.CodigoCredito == credito;
}

ConferenciaRegistro ConfereRegistro(RegistroCaminhos registro, const DiarioDoRegistro& d) {
    JulgaLoteComum(registro, d);
    const std::vector<ApuracaoLote992>& apuracoes = d.Apuracoes;
    ConferenciaRegistro c;
    // The block that lists each number, and the destination each recorded closing had when named.
    std::map<long, size_t> blocoDe;
    std::map<int, long> destinoRegistrado;
    for (size_t i = 0; i < registro.Blocos.size(); ++i) {
        for (const LancamentoAposApuracao& l : registro.Blocos[i].Lancamentos) blocoDe.emplace(l.Registro, i);
        for (const ApuracaoRegistrada& a : registro.Blocos[i].Apuracoes)
            if (a.Destino) destinoRegistrado[a.Mes] = a.Destino;
    }
    std::map<long, const LancamentoAposApuracao*> porNumero;
    for (const LancamentoAposApuracao& l : d.Lote995) porNumero[l.Registro] = &l;
    // Not taken out: in its month, unmarked, posted (or unposted as it was when listed).
    auto naoTirado = [&](const LancamentoAposApuracao& l) {
        const auto x = porNumero.find(l.Registro);
        return x != porNumero.end() && x->second->Mes == l.Mes && !x->second->Deletado &&
               (x->second->Contabilizado || !l.Contabilizado);
    };
    // The entries that may be one typed again, each taken once: unmarked, of a number its own way
    // does not list (one another way listed standing may be it); those of batch 995 first, then
    // those of the other batches (for an entry listed to go into one).
    std::set<long> tomadas;
    auto procura = [&](const std::vector<LancamentoAposApuracao>& entre, const LancamentoAposApuracao& l, size_t bloco,
                       const std::function<std::optional<double>(const LancamentoAposApuracao&)>& medida,
                       bool estorno) -> const LancamentoAposApuracao* {
        for (const LancamentoAposApuracao& x : entre) {
            if (x.Deletado || tomadas.count(x.Registro)) continue;
            const auto b = blocoDe.find(x.Registro);
            if (b != blocoDe.end() && b->second == bloco) continue;
            if (EDigitadoDeNovo(x, l, medida(x), estorno)) return &x;
        }
        return nullptr;
    };
    // A side that was the destination of its month's closing, that closing standing again with
    // another destination: the new closing brought the result there, and the entry is not typed again.
    auto destinoMudou = [&](const LancamentoAposApuracao& l) {
        const auto era = destinoRegistrado.find(l.Mes);
        if (era == destinoRegistrado.end() || (l.CodigoDebito != era->second && l.CodigoCredito != era->second))
            return false;
        if (!TemMes(apuracoes, l.Mes)) return false;
        const auto g = d.Grupos.find(l.Mes);
        return g != d.Grupos.end() && !g->second.Destinos.empty() && !g->second.Destinos.count(era->second);
    };
    // Every listed entry by number, whichever way lists it, and the entries listed before another
    // on its day: in the order they were first listed (a copy a later way took out again at the
    // place of the entry it stands for), then by number.
    std::map<long, const LancamentoAposApuracao*> listado;
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const LancamentoAposApuracao& l : b.Lancamentos) listado.emplace(l.Registro, &l);
    // Another listed entry of the month of the rest `b` that moves the rest's account: the rest is
    // what the account holds once it stands too, whatever the number of either.
    auto mesmaConta = [](const LancamentoAposApuracao& a, const LancamentoAposApuracao& b) {
        return a.Mes == b.Mes && a.Registro != b.Registro && b.ContaMedida &&
               (a.CodigoDebito == b.ContaMedida || a.CodigoCredito == b.ContaMedida);
    };
    auto ordemNoDia = [](const LancamentoAposApuracao* a, const LancamentoAposApuracao* b) {
        return std::make_tuple(a->Mes, a->Dia, OrdemDoListado(*a), a->Registro) <
               std::make_tuple(b->Mes, b->Dia, OrdemDoListado(*b), b->Registro);
    };
    std::map<long, SituacaoListado> situacoes;
    std::map<long, const LancamentoAposApuracao*> copiaDe;
    std::set<long> emComum;  // those whose copy stands in an ordinary batch
    std::set<long> aguardam;  // balances not weighed: an entry before them is still to type
    auto julga = [&](size_t i, const LancamentoAposApuracao& l) {
        if (situacoes.count(l.Registro)) return;  // taken already as another way's copy
        if (naoTirado(l)) {
            situacoes[l.Registro] = SituacaoListado::NaoTirado;
            return;
        }
        // A copy taken out again while the entry it stands for is still recorded: that entry is
        // the one to type back, and counts for both.
        if (l.CopiaDe && listado.count(l.CopiaDe)) {
            situacoes[l.Registro] = SituacaoListado::CopiaDeOutro;
            return;
        }
        std::optional<double> medida;
        // For the rest, the candidate typed again is left out of the balance it would move on.
        bool semACopia = false;
        if (l.Medida == MedidaSaldo && l.ContaMedida) {
            // The one rule over the month: what the account holds at its end once every other entry
            // of the month on it stands, whatever its number. While another listed entry of the
            // month on it is still to type, the balance is not weighed.
            for (const auto& [numero, e] : listado) {
                if (!mesmaConta(*e, l) || naoTirado(*e)) continue;
                const auto s = situacoes.find(numero);
                if (s == situacoes.end() || s->second == SituacaoListado::Tirado) {
                    situacoes[l.Registro] = SituacaoListado::Tirado;
                    aguardam.insert(l.Registro);
                    return;
                }
            }
            // Each entry of batch 995 of the month as the journal holds it: a listed one standing
            // where it was, one taken out by its copy (an entry no way lists), never by its own
            // number left unposted.
            medida = MedidaDoListado(d, l, l.Medida, l.ContaMedida, [&](const LancamentoAposApuracao& e) {
                const auto p = listado.find(e.Registro);
                return p == listado.end() || naoTirado(*p->second);
            });
            semACopia = true;
        } else if (l.Medida && l.ContaMedida) {
            medida = MedidaDoListado(d, l, l.Medida, l.ContaMedida);
        }
        // One that carried the result on that result's side brought it back: it keeps its side.
        bool estorno = false;
        if (l.Medida == MedidaResultado && l.ContaMedida) {
            const std::optional<double> resultado = ResultadoDosListados(registro, l.Mes, l.ContaMedida);
            const double efeito = EfeitoNaConta(l, l.ContaMedida);
            estorno = resultado && Centavos(efeito) != 0 && (efeito > 0) == (*resultado > 0);
        }
        const auto medidaSem = [&](const LancamentoAposApuracao& x) -> std::optional<double> {
            if (!medida || !semACopia) return medida;
            return *medida - EfeitoNaConta(x, l.ContaMedida);
        };
        const LancamentoAposApuracao* x = procura(d.Lote995, l, i, medidaSem, estorno);
        if (!x && l.LoteComum && (x = procura(d.Comuns, l, i, medidaSem, estorno))) emComum.insert(l.Registro);
        if (x) {
            tomadas.insert(x->Registro);
            copiaDe[l.Registro] = x;
            situacoes[l.Registro] = SituacaoListado::DigitadoDeNovo;
            // Listed standing by another way, the copy leaves that way.
            if (blocoDe.count(x->Registro)) situacoes[x->Registro] = SituacaoListado::CopiaDeOutro;
            c.Digitados.push_back({l, registro.Blocos[i].Sob, *x});
        } else if (medida && std::fabs(*medida) < 0.005) {
            situacoes[l.Registro] = SituacaoListado::NadaALevar;
        } else if (destinoMudou(l)) {
            situacoes[l.Registro] = SituacaoListado::DestinoMudou;
        } else {
            situacoes[l.Registro] = SituacaoListado::Tirado;
        }
    };
    // Every other entry first, each block's in its order; then the balances moved on, each day's
    // in its order, once every entry before them is judged.
    std::vector<std::pair<size_t, const LancamentoAposApuracao*>> saldos;
    for (size_t i = 0; i < registro.Blocos.size(); ++i) {
        std::vector<const LancamentoAposApuracao*> ordem;
        for (const LancamentoAposApuracao& l : registro.Blocos[i].Lancamentos) ordem.push_back(&l);
        std::stable_sort(ordem.begin(), ordem.end(), ordemNoDia);
        for (const LancamentoAposApuracao* p : ordem) {
            if (p->Medida == MedidaSaldo && p->ContaMedida) saldos.emplace_back(i, p);
            else julga(i, *p);
        }
    }
    std::stable_sort(saldos.begin(), saldos.end(),
                     [&](const auto& a, const auto& b) { return ordemNoDia(a.second, b.second); });
    for (const auto& [i, p] : saldos) julga(i, *p);
    SaemComOListado(registro, situacoes);
    // A balance still waiting for an entry before it is not paired with a standing entry of another
    // amount: its amount cannot be judged yet.
    c.ComOutroValor = CopiasComOutroValor(registro, d, situacoes, blocoDe, tomadas, aguardam);
    // What stays: an entry not taken out, one still to type, and one typed again unposted for an
    // entry listed posted while a closing that takes the copy in is to be made again (counted as
    // typed again, kept until the copy is posted).
    std::set<long> ficam;
    for (const BlocoRegistrado& b : registro.Blocos)
        for (const LancamentoAposApuracao& l : b.Lancamentos) {
            const SituacaoListado s = situacoes.at(l.Registro);
            if (s == SituacaoListado::NaoTirado || s == SituacaoListado::Tirado ||
                (s == SituacaoListado::DigitadoDeNovo &&
                 CopiaFicaSemContabilizar(registro, apuracoes, l, *copiaDe.at(l.Registro),
                                          emComum.count(l.Registro) > 0, c.SemContabilizar)))
                ficam.insert(l.Registro);
        }
    // A balance moved on and the entries typed again of its month on its account leave together: while
    // one of them stays, the others typed again stay too (not named), so that the balance is
    // weighed with the same copies whatever order they were typed or posted in.
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (const auto& saldo : saldos) {
            const LancamentoAposApuracao* l = saldo.second;
            if (situacoes.at(l->Registro) == SituacaoListado::NaoTirado) continue;
            std::vector<long> juntos{l->Registro};
            for (const auto& [numero, e] : listado)
                if (mesmaConta(*e, *l)) juntos.push_back(numero);
            const bool segura = std::any_of(juntos.begin(), juntos.end(), [&](long n) {
                return ficam.count(n) && situacoes.at(n) != SituacaoListado::NaoTirado;
            });
            if (!segura) continue;
            for (long n : juntos)
                if (situacoes.at(n) == SituacaoListado::DigitadoDeNovo && ficam.insert(n).second) mudou = true;
        }
    }
    for (BlocoRegistrado& b : registro.Blocos) {
        std::vector<LancamentoAposApuracao> ficamNoBloco;
        for (LancamentoAposApuracao& l : b.Lancamentos) {
            if (situacoes.at(l.Registro) == SituacaoListado::Tirado) c.Tirados.push_back(l.Registro);
            if (ficam.count(l.Registro)) ficamNoBloco.push_back(std::move(l));
        }
        b.Lancamentos = std::move(ficamNoBloco);
        std::vector<ApuracaoRegistrada> ficamApuracoes;
        for (ApuracaoRegistrada a : b.Apuracoes) {
            if (!TemMes(apuracoes, a.Mes)) {
                a.Desfeita = true;
            } else if (a.Desfeita) {
                continue;  // made again
            }
            ficamApuracoes.push_back(a);
        }
        b.Apuracoes = std::move(ficamApuracoes);
    }
    c.Situacoes = std::move(situacoes);
    std::vector<BlocoRegistrado> blocos;
    for (BlocoRegistrado& b : registro.Blocos) {
        // A way whose closings are not all made again, or whose entries are not all back, stays:
        // one never followed yet as well (a closing of it undone later is undone on its word).
        if (b.Lancamentos.empty() && b.Apuracoes.empty()) continue;
        for (const ApuracaoRegistrada& a : b.Apuracoes) {
            if (!a.Desfeita) continue;
            if (!TemMes(c.ARefazer, a.Mes)) c.ARefazer.push_back({a.Mes, a.Dia});
        }
        blocos.push_back(std::move(b));
    }
    registro.Blocos = std::move(blocos);
    std::sort(c.ARefazer.begin(), c.ARefazer.end(),
              [](const ApuracaoLote992& a, const ApuracaoLote992& b) { return a.Mes < b.Mes; });
    c.Registro = std::move(registro);
    return c;
}

ConferenciaRegistro ConfereRegistroNoDiario(Sessao& s, int empresa, int ano, int moeda,
                                            std::optional<RegistroCaminhos> registro, DiarioDoRegistro* lido) {
    DiarioDoRegistro d;
    d.Lote995 = LancamentosAposApuracao(s, empresa, ano, moeda, false);
    d.Apuracoes = ApuracoesLote992(s, empresa, ano, moeda);
    d.Grupos = GruposDasApuracoes(s, empresa, ano, moeda, d.Apuracoes);
    if (registro) JulgaLoteComum(*registro, d);
    // Where an entry typed again may stand outside batch 995: a day of an entry the record lists
    // to go into an ordinary batch, taken out, and there only an entry of its amount (any, when it
    // moves its closing's result on: the measure is the books').
    std::map<std::pair<int, int>, ValoresDoDia> dias;
    std::map<long, const LancamentoAposApuracao*> porNumero;
    for (const LancamentoAposApuracao& l : d.Lote995) porNumero[l.Registro] = &l;
    if (registro)
        for (const BlocoRegistrado& b : registro->Blocos)
            for (const LancamentoAposApuracao& l : b.Lancamentos) {
                if (!l.LoteComum) continue;
                const auto x = porNumero.find(l.Registro);
                if (x != porNumero.end() && x->second->Mes == l.Mes && !x->second->Deletado &&
                    (x->second->Contabilizado || !l.Contabilizado))
                    continue;  // not taken out
                ValoresDoDia& v = dias[{l.Mes, l.Dia}];
                v.Junta(l.Valor);
                if (l.Medida && l.ContaMedida) v.Todos = true;
            }
    d.Comuns = LancamentosComunsDosDias(s, empresa, ano, moeda, dias);
    // Each balance read once however many entries weigh it.
    auto saldos = std::make_shared<std::map<std::pair<long, int>, double>>();
    d.Saldo = [&s, empresa, ano, moeda, saldos](long conta, int mes) {
        const auto k = saldos->find({conta, mes});
        if (k != saldos->end()) return k->second;
        // Every entry up to the end of the month as typed, posted or not, but those of batch 995 of
        // the month, which the look weighs one by one.
        const double v = SaldoDaContaPor(s, empresa, ano, moeda, conta, [mes](long m, long, long lote, long) {
            if (m > mes) return -1;
            return m == mes && lote == kLoteAposApuracao ? 0 : 1;
        });
        saldos->emplace(std::make_pair(conta, mes), v);
        return v;
    };
    ConferenciaRegistro c;
    if (registro) c = ConfereRegistro(std::move(*registro), d);
    if (lido) *lido = std::move(d);
    return c;
}

}  // namespace ledra
