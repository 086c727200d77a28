/*
 * Reads date, entry number, batch and history from the current row of the session's journal table
 * and turns them into text, numbers or a calendar date. Every read goes through one checked
 * accessor that throws when the table is closed or the field is null. The date, number and batch
 * functions turn that exception into a fallback value, while the history lets it reach the caller.
 * Nothing here moves the recordset.
 */
#include "core/TextosLancamento.h"

#include <exception>
#include <string>

#include "core/Datas.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;

// A field of the current journal line that must hold a value.
db::Valor Campo(Sessao& s, int posicao) {
    const TabelaPtr& t = s.Fonte.TabLancamentos;
    if (!t || !t->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, "Tabela não aberta: Lançamentos");
    db::Valor v = t->Campo(posicao);
    if (v.Nulo()) throw db::ErroBanco(db::ERRO_CAMPO_OBRIGATORIO, "Lançamentos: campo sem valor");
    return v;
}

std::string TextoData(Sessao& s) {
    // Day 5, month 3 and AnoAtual 2024 give "05/03/2024"; the slashes come from the format masks.
    return Format(Campo(s, lan::Dia).ComoLong(), "00/") + Format(Campo(s, lan::Mes).ComoLong(), "00/") +
           std::to_string(s.AnoAtual);
}

}  // namespace

void DataLancamento(Sessao& sessao, std::string& valor) {
    try {
        valor = TextoData(sessao);
    } catch (const std::exception&) {
        // A throw leaves the caller's previous text in place, so it is cleared here.
        valor.clear();
    }
}

void DataLancamento(Sessao& sessao, long& valor) {
    try {
        valor = DataSerial(TextoData(sessao));
    } catch (const std::exception&) {
        valor = 0;
    }
}

void DataLancamento(Sessao& sessao, std::chrono::year_month_day& valor) {
    using namespace std::chrono;
    // Day serial 0 is 30/12/1899.
    const sys_days zero = sys_days{year{1899} / December / 30};
    long serial = 0;
    // The long argument selects the serial overload, whose 0 on failure becomes the base date;
    // serial 1 gives 31/12/1899.
    DataLancamento(sessao, serial);
    valor = year_month_day{zero + days{serial}};
}

void CodigoLancamento(Sessao& sessao, std::string& valor) {
    try {
        valor = Format(Campo(sessao, lan::Registro).ComoLong(), "000000");
    } catch (const std::exception&) {
        valor = "000000";
    }
}

void CodigoLancamento(Sessao& sessao, long& valor) {
    try {
        valor = static_cast<long>(Campo(sessao, lan::Registro).ComoLong());
    } catch (const std::exception&) {
        valor = 0;
    }
}

void LoteLancamento(Sessao& sessao, std::string& valor) {
    try {
        valor = Format(Campo(sessao, lan::Lote).ComoLong(), "000");
    } catch (const std::exception&) {
        valor = "000";
    }
}

void LoteLancamento(Sessao& sessao, long& valor) {
    try {
        valor = static_cast<long>(Campo(sessao, lan::Lote).ComoLong());
    } catch (const std::exception&) {
        valor = 0;
    }
}

void HistoricoLancamento(Sessao& sessao, std::string& texto, int lado) {
    // Any side other than 1 reads the credit fields.
    const bool debito = lado == 1;
    const std::string linha1 = TiraEspacos(Campo(sessao, debito ? lan::HstDebi1 : lan::HstCred1).ComoTexto());
    const std::string linha2 = TiraEspacos(Campo(sessao, debito ? lan::HstDebi2 : lan::HstCred2).ComoTexto());
    // Assigned only after both reads succeed, so an exception leaves the caller's text unchanged.
    texto = JuntaHistorico(linha1, linha2);
}

std::string JuntaHistorico(std::string_view linha1, std::string_view linha2) {
    std::string a = TiraEspacos(linha1);
    const std::string b = TiraEspacos(linha2);
    // One empty line adds no break: "A" and "" give "A".
    if (!a.empty() && !b.empty()) a += "\r\n";
    return a + b;
}

}  // namespace ledra
