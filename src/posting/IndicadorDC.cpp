#include "posting/IndicadorDC.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/Datas.h"
#include "core/LeituraEmPartes.h"
#include "core/Numeros.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "platform/Progresso.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

namespace lan = db::campos::Lancamentos;

std::string Dois(long long n) {
    char b[24];
    std::snprintf(b, sizeof b, "%02lld", n);
    return b;
}

int MesDe(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(3, 2)) : 0;
}
int DiaDe(long serial) {
    const std::string t = DataDeSerial(serial);
    return t.size() == 10 ? std::stoi(t.substr(0, 2)) : 0;
}

std::string Valor18(double v) {
    const std::string t = std::string(17, ' ') + Format(v, "#,##0.00");
    return t.substr(t.size() - 18);
}

}  // namespace

double EstimativaIndicador(const Sessao& s, int opcao, long long registros, long inicio, long fim) {
    double e = 0;
    if (opcao == 0) e = std::floor(static_cast<double>(registros) / std::max(1, s.MesAtual)) + 1;
    else if (opcao == 1) e = static_cast<double>(registros);
    else e = std::nearbyint(static_cast<double>(registros) / 12.0 * (MesDe(fim) - MesDe(inicio) + 1));
    return std::max(1.0, e);
}

ResultadoIndicador IndicadorDC(Sessao& s, long inicio, long fim, double estimativa, ControleExecucao* controle) {
    ResultadoIndicador r;
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    if (lan.Vazia()) {
        r.Mensagem = 202;
        apoio::Mostra(s, 202);
        return r;
    }
    lan.Index("MêsDiaLote");
    lan.Seek(">=", {db::Valor(MesDe(inicio)), db::Valor(DiaDe(inicio))});
    if (lan.NoMatch()) {
        r.Mensagem = 202;
        apoio::Mostra(s, 202);
        return r;
    }
    const std::string ano = std::to_string(s.AnoAtual);
    auto dataAtual = [&]() {
        return DataSerial(Dois(lan.Campo(lan::Dia).ComoLong()) + "/" + Dois(lan.Campo(lan::Mes).ComoLong()) + "/" + ano);
    };
    const long limite = s.MaxLinhasRelatorio;
    // What the walk took of the day it reads: its posted, unmarked entries.
    struct Dia {
        int mes = 0, dia = 0, lote = 0;  // the batch of its first entry
        bool varios = false;
        double deb = 0, cred = 0;
        std::vector<long> registros;  // each entry once
    } dia;
    const auto limpaDia = [&dia] {
        dia.registros.clear();
        dia.varios = false;
        dia.deb = dia.cred = 0;
    };
    EntradasVistas vistas;
    // The day read is summed and, when its rounded sums differ, listed; false: the limit of rows
    // was reached (65 shown).
    auto fechaDia = [&]() {
        if (dia.registros.empty()) return true;
        r.Contados += static_cast<long>(dia.registros.size());
        Arredonda(dia.deb, 2);
        Arredonda(dia.cred, 2);
        if (dia.deb != dia.cred) {
            if (static_cast<long>(r.Dias.size()) + 1 > limite) {
                r.Mensagem = 65;
                CedeLeiturasSessao(s);
                apoio::Mostra(s, 65, std::to_string(limite));
                return false;
            }
            r.Dias.push_back({dia.mes, dia.dia, dia.lote, dia.varios, dia.deb, dia.cred, std::fabs(dia.cred - dia.deb)});
        }
        limpaDia();
        return true;
    };
    // What was taken of a day that is read again from its first line: its entries are met again.
    auto largaDia = [&]() {
        for (long registro : dia.registros) vistas.Desmarca(registro);
        limpaDia();
    };
    long serial = dataAtual();
    bool dentro = serial >= inicio && serial <= fim;
    long lidos = 0;
    Cadencia cadencia;
    // The run lets go of its reads between two days and every part of a day's lines
    // (core/LeituraEmPartes.h), passing its event pump then, holding no read: a day of tens of
    // thousands of entries holds the books a part at a time. Each day is summed from one state of
    // the books, read again when another station's save went in between two of its parts; an entry
    // is counted once, on the day the walk first met it (another station may move it further along
    // meanwhile).
    DiasEmPartes dias(s, lan, kLinhasPorParte);
    dias.aoCeder = [&s] { ProcessaEventos(s); };
    while (dentro) {
        if (controle && controle->Parar) {
            r.Mensagem = 1213;
            CedeLeiturasSessao(s);
            apoio::Mostra(s, 1213);
            return r;
        }
        ++lidos;
        if (cadencia.Vez()) AtualizaProgresso(s, std::floor(lidos / estimativa * 100.0), "Lançamentos em: " + DataDeSerial(serial));
        const db::Valor del = lan.Campo(lan::Deletado);
        if (lan.Campo(lan::Contabilizado).ComoTexto() == "S" && !(!del.Nulo() && del.ComoTexto() == "S")) {
            const long registro = static_cast<long>(lan.Campo(lan::Registro).ComoLong());
            if (vistas.Marca(registro)) {
                const int b = static_cast<int>(lan.Campo(lan::Lote).ComoLong());
                if (dia.registros.empty()) {
                    dia.mes = static_cast<int>(lan.Campo(lan::Mes).ComoLong());
                    dia.dia = static_cast<int>(lan.Campo(lan::Dia).ComoLong());
                    dia.lote = b;
                } else if (b != dia.lote) {
                    dia.varios = true;
                }
                const double v = lan.Campo(lan::Valor).ComoDouble();
                if (lan.Campo(lan::Debite).ComoLong() > 0) dia.deb += v;
                if (lan.Campo(lan::Credite).ComoLong() > 0) dia.cred += v;
                dia.registros.push_back(registro);
            }
        }
        dias.Linha();
        lan.MoveNext();
        if (!dias.MesmoEstado()) {
            largaDia();
            if (!dias.RecomecaDia()) break;
        } else {
            if (lan.Eof()) break;
            if (dias.NovoDia()) {
                if (!fechaDia()) return r;
                if (!dias.Recomeca()) break;
            }
        }
        serial = dataAtual();
        dentro = serial >= inicio && serial <= fim;
    }
    CedeLeiturasSessao(s);
    if (!fechaDia()) return r;
    r.TextoFinal = s.Mensagens ? s.Mensagens->TextoMensagem(1216, std::to_string(r.Contados))
                               : MontaTextoMensagem(1216, std::to_string(r.Contados));
    AtualizaProgresso(s, 100, r.TextoFinal);
    r.Mensagem = 1309;
    apoio::Mostra(s, 1309, r.TextoFinal);
    return r;
}

std::string CabecalhoIndicadorDC() { return "MES LOTE DIA ..........DÉBITOS .........CRÉDITOS ........DIFERENÇA"; }

std::string LinhaIndicadorDC(const DiaDiferenca& d) {
    std::string l = " " + Dois(d.Mes) + " ";
    if (d.VariosLotes) {
        l += std::string("+ de 1").substr(0, 5);
    } else {
        char b[24];
        std::snprintf(b, sizeof b, " %03d ", d.Lote);
        l += b;
    }
    l += " " + Dois(d.Dia);
    l += Valor18(d.Debitos) + Valor18(d.Creditos) + Valor18(d.Diferenca);
    return l;
}

fs::path ArquivoIndicadorDC(const Sessao& s) { return s.PastaPrograma / "Textos" / "IndicadorDC.Txt"; }

bool GravaIndicadorDC(Sessao& s, const std::vector<DiaDiferenca>& dias) {
    const fs::path arquivo = ArquivoIndicadorDC(s);
    std::error_code ec;
    fs::create_directories(arquivo.parent_path(), ec);
    std::string bytes = texto::ParaWindows1252(CabecalhoIndicadorDC()) + "\r\n";
    for (const DiaDiferenca& d : dias) bytes += texto::ParaWindows1252(LinhaIndicadorDC(d)) + "\r\n";
    std::FILE* f = std::fopen(arquivo.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = (std::fclose(f) == 0) && ok;
    }
    if (!ok) apoio::Mostra(s, 23);
    return ok;
}

}  // namespace ledra
