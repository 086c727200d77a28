#include "taxfiles/Fcont.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/Numeros.h"
#include "core/RecusaNoCaminho.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/Sped.h"
#include "platform/text/FalhaSistema.h"

namespace ledra {

namespace cp = db::campos;
using sped::CampoSped;
using sped::TipoLinhaSped;

OpcoesFcont::OpcoesFcont() {
    const char* const codigos[] = {"A00", "T02", "T03", "T04"};
    for (int k = 0; k < 4; ++k) {
        M30[static_cast<size_t>(3 * k + 1)] = codigos[k];
        M30[static_cast<size_t>(3 * k + 2)] = "0,00";
        M30[static_cast<size_t>(3 * k + 3)] = "C";
    }
}

std::string MostraValorM30(const std::string& digitado) {
    const double v = std::fabs(ValorTexto(digitado, 2));
    return TiraEspacos(FormataNumero(v, 18, 2, true));
}

std::string EditaValorM30(const std::string& mostrado) { return PontoDecimal(mostrado); }

std::string LetraM30(const std::string& digitado) {
    const std::string t = texto::Maiusculas(texto::Esquerda(digitado, 1));
    return t == "C" || t == "D" ? t : std::string();
}

namespace {

// A record's place among its kind, as a key that sorts as the number does: wide enough for any
// count a book can hold (seven digits would put the ten millionth before the first).
std::string Ordem(long long n) {
    char b[24];
    std::snprintf(b, sizeof b, "%015lld", n);
    return b;
}

std::string Vinte(std::string_view codigo) {
    std::string r(codigo.substr(0, 20));
    r.resize(20, ' ');
    return r;
}

std::string SoDigitosSped(std::string_view t) {
    std::string r;
    for (char c : t)
        if (c >= '0' && c <= '9') r.push_back(c);
    return r;
}

std::string Soma(std::string_view a, std::string_view b) {
    return Format(Arredondado(sped::NumeroSped(a) + sped::NumeroSped(b), 2), "0.00");
}

// An I200 line as the FCONT carries it: an entry of kind N or E (IND_LCTO) becomes X.
std::string LancamentoFcont(const std::string& linha) {
    const std::string_view ind = CampoSped(linha, 5);
    return ind == "N" || ind == "E" ? sped::TrocaCampoSped(linha, 5, "X") : linha;
}

// Lines of the origin that the file written carries in the origin's own order, under one key of
// the table (where they stand among its rows): only the stretches of bytes they take are kept, so
// that the memory of a run is bounded by the chart and not by the journal.
struct Sequencia {
    std::string chave;
    std::vector<sped::TrechoSped> trechos{};
    long long linhas = 0, escritas = 0;  // its lines, and of them those the file will carry
};

class ExecucaoFcont {
public:
    ExecucaoFcont(Sessao& s, const OpcoesFcont& o, const sped::AcompanhamentoSped& a) : s_(s), o_(o), a_(a) {}

    ResultadoSped Executa(const std::filesystem::path& origem, const std::filesystem::path& destino) {
        std::ifstream in(origem, std::ios::binary);
        if (!in) {
            sped::MostraErroProcessoSped(s_, 53, "Arquivo não encontrado: " + origem.string());
            return r_;
        }
        in_ = &in;
        origem_ = origem;
        std::string linha;
        while (Proxima(linha)) {
            Conta(1, ++lidas_);
            if (!Trata(linha)) return r_;
            Conta(2, armazenadas_);
        }
        return Grava(destino);
    }

private:
    void Conta(int contador, long long valor) {
        if (a_.Contador) a_.Contador(contador, valor);
    }

    bool Proxima(std::string& linha) {
        if (temAdiante_) {
            linha = std::move(adiante_);
            temAdiante_ = false;
            linhaLida_ = trechoAdiante_;
            return true;
        }
        return Le(linha);
    }
    // The next line of the origin; `linhaLida_` is the stretch of bytes it takes there.
    bool Le(std::string& linha) {
        std::streamoff bytes = 0;
        if (!sped::LeLinhaSped(*in_, linha, bytes)) return false;
        linhaLida_ = {posicao_, posicao_ + bytes};
        posicao_ += bytes;
        return true;
    }

    void Uma(const std::string& chave, std::string linha) {
        if (tabela_.AcrescentaUnica(chave, std::move(linha))) ++armazenadas_;
    }
    void Sempre(const std::string& chave, std::string linha) {
        tabela_.Acrescenta(chave, std::move(linha));
        ++armazenadas_;
    }
    // A line of a sequence: its stretch of the origin joins the sequence's last one when it
    // follows it, and it counts among the lines written when it will be one. It counts as stored,
    // as the window shows what the run took of the file.
    void NaSequencia(Sequencia& q, const std::string& tipo, const std::string& linha) {
        sped::AcrescentaTrechoSped(q.trechos, linhaLida_.de, linhaLida_.ate, linha);
        ++q.linhas;
        if (Escrita(tipo, linha)) ++q.escritas;
        ++armazenadas_;
    }

    // The 0000 line: the active company's file and year, or the run ends before anything is written.
    bool ConfereEmpresa(const std::string& linha) {
        const std::string cnpj = SoDigitosSped(CampoSped(linha, 6));
        const std::string inicio(CampoSped(linha, 3));
        const std::string ano = inicio.size() >= 4 ? inicio.substr(inicio.size() - 4) : inicio;
        std::string ativo;
        if (LocalizaEmpresa(s_, 1, s_.FonteAtual, "", true))
            ativo = SoDigitosSped(s_.TabEmpresas->Campo(cp::Empresas::CNPJ).ComoTexto());
        const std::string anoAtivo = std::to_string(s_.AnoAtual);
        if (cnpj == ativo && ano == anoAtivo) return true;
        r_.Mensagem = 5210;
        if (s_.Mensagens)
            s_.Mensagens->MostraMensagem(5210, "CNPJ " + cnpj + ", ano " + texto::DeIso88591(ano),
                                         "CNPJ " + ativo + ", ano " + anoAtivo);
        return false;
    }

    bool Trata(std::string& linha) {
        const std::string tipo = TipoLinhaSped(linha);
        if (tipo == "0000") {
            if (!ConfereEmpresa(linha)) return false;
            prefixo_ = "A";
            linha = sped::TrocaCampoSped(linha, 2, "LALU") + "0|";
            Uma("A0000", linha);
        } else if (tipo == "0001" || tipo == "0150" || tipo == "0180" || tipo == "0990") {
            prefixo_ = "B";
            Uma("B" + tipo, linha);
        } else if (tipo == "0007") {
            prefixo_ = "B";
            Uma("B0007" + (linha.size() > 6 ? linha.substr(6, 30) : std::string()), linha);
        } else if (tipo == "I001" || tipo == "I010" || tipo == "I012" || tipo == "I015" || tipo == "I030") {
            prefixo_ = "C";
            Uma("C" + tipo, linha);
        } else if (tipo == "I050") {
            prefixo_ = "D";
            ultimaConta_ = Vinte(CampoSped(linha, 6));
            if (CampoSped(linha, 3) == "04" && CampoSped(linha, 4) == "A") resultado_.insert(std::string(CampoSped(linha, 6)));
            Uma("DI050" + ultimaConta_ + "A", linha);
        } else if (tipo == "I051" || tipo == "I052") {
            prefixo_ = "D";
            Uma("DI050" + ultimaConta_ + (tipo == "I051" ? "B" : "C"), linha);
        } else if (tipo == "I100") {
            prefixo_ = "E";
            Uma("EI100" + std::string(CampoSped(linha, 3)), linha);
        } else if (tipo == "I150") {
            Periodos(linha);
        } else if (tipo == "I200" || tipo == "I250") {
            prefixo_ = "F";
            if (!o_.I200) return true;
            if (tipo == "I200") linha = LancamentoFcont(linha);
            NaSequencia(lancamentos_, tipo, linha);
        } else if (tipo == "I300") {
            prefixo_ = "G";
            Uma("GI300", linha);
        } else if (tipo == "I350" || tipo == "I355") {
            prefixo_ = "G";
            NaSequencia(encerramentos_, tipo, linha);
        } else if (tipo == "I990") {
            prefixo_ = "H";
            Uma("HI990", linha);
        } else if (tipo == "J001") {
            prefixo_ = "P";
            Uma("PJ001", linha);
        } else if (tipo == "J005" || tipo == "J100" || tipo == "J150") {
            prefixo_ = "Q";
            if (tipo == "J005") ++nJ005_;
            balancos_.Linha(tipo, linha);
            Sempre("QJ005" + Ordem(nJ005_) + (tipo == "J005" ? "A" : tipo == "J100" ? "B" : "C"), linha);
        } else if (tipo == "J900") {
            prefixo_ = "S";
            const std::size_t ultima = linha.size() >= 2 ? linha.rfind('|', linha.size() - 2) : std::string::npos;
            const std::string data = ultima == std::string::npos ? std::string() : linha.substr(ultima + 1, 8);
            if (std::string* guardada = tabela_.Procura("SJ900")) {
                const std::size_t u = guardada->size() >= 2 ? guardada->rfind('|', guardada->size() - 2) : std::string::npos;
                if (u != std::string::npos) guardada->replace(u + 1, std::min<std::size_t>(8, guardada->size() - u - 1), data);
            } else {
                Uma("SJ900", linha);
            }
        } else if (tipo == "J930") {
            prefixo_ = "S";
            const std::size_t q = sped::BarraSped(linha, 4);
            Uma("SJ930" + (q == std::string::npos ? std::string() : linha.substr(q + 1, 30)), linha);
        } else if (tipo == "J990") {
            prefixo_ = "U";
            Uma("UJ990", linha);
        } else if (tipo == "9001" || tipo == "9900" || tipo == "9990" || tipo == "9999") {
            // block 9 is not carried
        } else {
            Uma(prefixo_ + tipo, linha);
        }
        return true;
    }

    // The monthly I150/I155 lines become period lines and period balances.
    void Periodos(const std::string& primeira) {
        const std::string dia(CampoSped(primeira, 2));
        const int mes = std::atoi(dia.substr(2, 2).c_str());
        const std::string ano = dia.size() >= 8 ? dia.substr(4, 4) : std::string();
        auto periodo = [&](int m) { return o_.Trimestral ? static_cast<int>(m / 3.1) + 1 : 1; };
        periodo_ = periodo(mes);
        const std::string inicio = primeira.substr(0, std::min<std::size_t>(6, primeira.size()));
        if (o_.Trimestral) {
            const char* const limites[4][2] = {{"0101", "3103"}, {"0104", "3006"}, {"0107", "3009"}, {"0110", "3112"}};
            for (int p = 1; p <= 4; ++p) {
                prefixo_ = "F" + std::to_string(p);
                Sempre(prefixo_, inicio + limites[p - 1][0] + ano + "|" + limites[p - 1][1] + ano + "|");
            }
        } else {
            prefixo_ = "F1";
            Sempre(prefixo_, inicio + "0101" + ano + "|3112" + ano + "|");
        }
        std::string linha;
        while (Le(linha)) {
            const std::string tipo = TipoLinhaSped(linha);
            if (tipo == "I150") {
                const std::string d(CampoSped(linha, 2));
                periodo_ = periodo(std::atoi(d.substr(std::min<std::size_t>(2, d.size()), 2).c_str()));
            } else if (tipo == "I155") {
                Saldo(linha);
            } else if (tipo == "I151") {
                // not carried; the balances after it still belong to the period
            } else {
                adiante_ = std::move(linha);
                trechoAdiante_ = linhaLida_;
                temAdiante_ = true;
                return;
            }
        }
    }

    void Saldo(const std::string& linha) {
        prefixo_ = "F";
        const std::string conta(CampoSped(linha, 2));
        if (resultado_.count(conta)) return;
        const std::string chave = "F" + std::to_string(periodo_) + Vinte(conta) + std::string(CampoSped(linha, 3));
        std::string* guardada = tabela_.Procura(chave);
        if (!guardada) {
            tabela_.Acrescenta(chave, linha);
            return;
        }
        const std::size_t b6 = sped::BarraSped(*guardada, 6), b8 = sped::BarraSped(linha, 8);
        if (b6 == std::string::npos || b8 == std::string::npos) return;
        std::string nova = guardada->substr(0, b6 + 1);
        nova += Soma(CampoSped(*guardada, 6), CampoSped(linha, 6));
        nova += '|';
        nova += Soma(CampoSped(*guardada, 7), CampoSped(linha, 7));
        nova += linha.substr(b8);
        *guardada = std::move(nova);
    }

    static bool Reescrita(const std::string& tipo) {
        return tipo == "0990" || tipo == "I030" || tipo == "I990" || tipo == "J900" || tipo == "J990";
    }
    static bool Escrita(const std::string& tipo, const std::string& linha) {
        if (Reescrita(tipo)) return true;
        return !tipo.empty() && std::string_view("0IJ9M").find(tipo[0]) != std::string_view::npos && !linha.empty() &&
               linha[0] == '|';
    }

    ResultadoSped Grava(const std::filesystem::path& destino) {
        // Counting pass: only the lines that will be written count, per block and in total (the
        // sequences' lines, all of block I, were counted as they were read).
        long long total = 0, contados = 0;
        std::map<char, long long> blocos;
        for (const auto& [chave, linha] : tabela_) {
            Conta(4, ++contados);
            const std::string tipo = TipoLinhaSped(linha);
            if (!Escrita(tipo, linha)) continue;
            ++blocos[tipo[0]];
            ++total;
        }
        for (const Sequencia* q : {&lancamentos_, &encerramentos_}) {
            blocos['I'] += q->escritas;
            total += q->escritas;
            contados += q->linhas;
        }
        Conta(4, contados);
        texto::GravadorAtomico g;
        if (!g.Abre(destino)) {
            sped::MostraErroProcessoSped(s_, 75, texto::FalhaSistema("Não foi possível criar o arquivo", destino.string(), g.Erro()));
            return r_;
        }
        long long escritas = 0;
        std::ifstream copia;
        // A sequence goes where its keys would stand among the table's: before the first row whose
        // key sorts after the sequence's own (no kind of four characters falls among them).
        Sequencia* const sequencias[] = {&lancamentos_, &encerramentos_};
        std::size_t proxima = 0;
        auto sequenciasAte = [&](const std::string* chave) {
            for (; proxima < std::size(sequencias); ++proxima) {
                const Sequencia& q = *sequencias[proxima];
                if (chave && *chave <= q.chave) return true;
                if (!CopiaSequencia(q, copia, g, escritas)) return false;
            }
            return true;
        };
        for (const auto& [chave, guardada] : tabela_) {
            if (!sequenciasAte(&chave)) return Falha(g);
            const std::string tipo = TipoLinhaSped(guardada);
            if (!Escrita(tipo, guardada)) continue;
            std::string linha = guardada;
            if (tipo == "0990" || tipo == "I990" || tipo == "J990")
                linha = "|" + tipo + "|" + std::to_string(blocos[tipo[0]]) + "|";
            else if (tipo == "I030")
                linha = sped::TrocaCampoSped(linha, 5, std::to_string(total));
            else if (tipo == "J900")
                linha = sped::TrocaCampoSped(linha, 6, std::to_string(total));
            g.Escreve(linha);
            g.Escreve("\r\n");
            Conta(5, ++escritas);
        }
        if (!sequenciasAte(nullptr)) return Falha(g);
        BlocoM(g, escritas);
        if (g.Falhou() || !g.Conclui()) {
            sped::MostraErroProcessoSped(s_, 61, texto::FalhaSistema("Não foi possível gravar o arquivo", destino.string(), g.Erro()));
            g.Descarta();
            return r_;
        }
        r_.Gerado = true;
        r_.Linhas = escritas;
        // the balance sheet carried from the ECD, added up: a difference is told, the file stays
        r_.Mensagem = balancos_.Confere(s_);
        // over a year that holds entries or closings of a way back the file is not called done
        if (MostraArquivoNoCaminho(s_, "Arquivo do FCONT gerado.") && r_.Mensagem == 0)
            r_.Mensagem = kMsgArquivoGeradoNoCaminho;
        return r_;
    }

    // The lines of a sequence copied again from the origin, stretch by stretch, changed as they
    // were when read. False when the origin no longer holds them where they were.
    bool CopiaSequencia(const Sequencia& q, std::ifstream& in, texto::GravadorAtomico& g, long long& escritas) {
        if (q.trechos.empty()) return true;
        if (!in.is_open()) in.open(origem_, std::ios::binary);
        std::string linha;
        for (const sped::TrechoSped& t : q.trechos) {
            in.clear();
            in.seekg(t.de);
            std::streamoff posicao = t.de, bytes = 0;
            std::uint64_t hash = sped::kHashTrechoVazio;
            while (posicao < t.ate && in && sped::LeLinhaSped(in, linha, bytes)) {
                posicao += bytes;
                const std::string tipo = TipoLinhaSped(linha);
                if (tipo == "I200") linha = LancamentoFcont(linha);
                // the line as the reading took it (an I200 changed as then), written or not
                sped::MisturaLinhaSped(hash, linha);
                if (!Escrita(tipo, linha)) continue;
                g.Escreve(linha);
                g.Escreve("\r\n");
                Conta(5, ++escritas);
            }
            if (posicao != t.ate || hash != t.hash) {
                sped::MostraErroProcessoSped(s_, 62, "O arquivo mudou durante a geração do FCONT: " + origem_.string());
                return false;
            }
        }
        return true;
    }

    ResultadoSped Falha(texto::GravadorAtomico& g) {
        g.Descarta();
        return r_;
    }

    void BlocoM(texto::GravadorAtomico& g, long long& escritas) {
        long long linhas = 0;
        auto escreve = [&](const std::string& l) {
            g.Escreve(l);
            g.Escreve("\r\n");
            ++linhas;
            Conta(5, ++escritas);
        };
        escreve("|M001|0|");
        std::string apuracao;
        if (o_.Trimestral) apuracao = std::string(4, static_cast<char>('0' + o_.ApuracaoTrimestre));
        escreve("|M020|10|0|||||" + std::string(o_.Trimestral ? "T" : "A") + "|" + std::to_string(o_.FormaTributacao) +
                "||" + apuracao + "|");
        if (!o_.Trimestral) {
            db::Tabela& plano = *s_.Fonte.TabPlano;
            plano.Index("Conta");
            for (auto it = tabela_.APartirDe("F1"); it != tabela_.end(); ++it) {
                const std::string& l = it->second;
                const std::string tipo = TipoLinhaSped(l);
                if (tipo == "I150") continue;
                if (tipo != "I155") break;
                const std::string conta(CampoSped(l, 2));
                const std::string_view saldo = CampoSped(l, 4), indicador = CampoSped(l, 5);
                if (!(sped::NumeroSped(saldo) > 0)) continue;
                std::string referencia;
                plano.Seek("=", {db::Valor(texto::DeIso88591(conta))});
                if (!plano.NoMatch()) referencia = plano.Campo(cp::Plano::ReferenciaPLC).ComoTexto();
                std::string m = "|M025|" + conta + "|" + std::string(CampoSped(l, 3)) + "|";
                sped::AcrescentaCampo(m, referencia);
                m += "|" + std::string(saldo) + "|" + std::string(indicador) + "|" + std::string(saldo) + "|" +
                     std::string(indicador) + "|";
                escreve(m);
            }
        }
        for (int k = 0; k < (o_.Trimestral ? 4 : 1); ++k) {
            const size_t n = static_cast<size_t>(3 * k + 1);
            std::string valor = PontoDecimal(o_.M30[n + 1]);
            if (const size_t p = valor.find('.'); p != std::string::npos) valor[p] = ',';
            std::string m = "|M030";
            for (const std::string& campo : {o_.M30[n], valor, o_.M30[n + 2]}) {
                m += '|';
                sped::AcrescentaCampo(m, campo);
            }
            escreve(m + "|");
        }
        escreve("|M990|" + std::to_string(linhas + 1) + "|");
    }

    Sessao& s_;
    const OpcoesFcont& o_;
    const sped::AcompanhamentoSped& a_;
    std::filesystem::path origem_;
    std::istream* in_ = nullptr;
    std::streamoff posicao_ = 0;          // where the next line of the origin begins
    sped::TrechoSped linhaLida_, trechoAdiante_;    // the bytes of the line read last, of the look-ahead line
    sped::TabelaSped tabela_;
    // The journal's lines (I200 with its I250 lines) and the closings' (I350 with its I355
    // lines) are not held: they stay in the origin, in its order, which is their order in the
    // file written.
    Sequencia lancamentos_{"FI200"}, encerramentos_{"GI200"};
    ResultadoSped r_;
    std::string prefixo_, ultimaConta_ = std::string(20, ' '), adiante_;
    bool temAdiante_ = false;
    std::unordered_set<std::string> resultado_;
    long long nJ005_ = 0, lidas_ = 0, armazenadas_ = 0;
    sped::BalancosLidos balancos_;
    int periodo_ = 1;
};

}  // namespace

ResultadoSped GeraFcont(Sessao& sessao, const std::filesystem::path& origem, const std::filesystem::path& destino,
                        const OpcoesFcont& opcoes, const sped::AcompanhamentoSped& acompanha) {
    // One state of the books for the whole file: the run reads a copy of the company's files taken
    // here (data/CopiaEmpresa.h), under the company's writer lock so that no other long run is
    // half-way through them (refused at once: the window has no stop for a wait); the lock goes
    // once the copy is taken, and other stations save on meanwhile.
    TravaEscrita trava = TomaTravaEscrita(sessao, nullptr, false);
    if (!trava) {
        ResultadoSped r;
        r.Mensagem = trava.Mensagem();
        return r;
    }
    const std::unique_ptr<CopiaEmpresa> copia = TomaCopiaEmpresa(sessao, trava);
    if (!copia) return ResultadoSped();
    ExecucaoFcont e(sessao, opcoes, acompanha);
    return e.Executa(origem, destino);
}

}  // namespace ledra
