#include "data/Conversoes.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/CamposFixos.h"
#include "core/Datas.h"
#include "core/Numeros.h"
#include "data/Abertura.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;
using namespace db;

namespace {

namespace lan = db::campos::Lancamentos;
namespace fnt = db::campos::Fontes;
namespace lal = db::campos::Lalur;

// Lalur fields by position.

std::string CampoValor(const Valor& v) {
    return CampoDireita(v.Nulo() ? std::string() : Format(v.ComoDouble(), "#,##0.00"), 18);
}

TabelaPtr Aberta(const TabelaPtr& t) {
    if (!t || !t->Aberta()) throw ErroBanco(ERRO_FECHADO, "Tabela não aberta");
    return t;
}

bool MesmoNomeCampo(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string LinhaLalurTxt(const Tabela& lalur) {
    const Valor data = lalur.Campo(lal::Data);
    std::string linha = CampoEsquerda(data.Nulo() ? std::string() : DataDeSerial(static_cast<long>(data.ComoLong())), 10);
    linha += CampoEsquerda(lalur.Campo(lal::Descricao).ComoTexto(), 50);
    linha += CampoValor(lalur.Campo(lal::Valor3));
    linha += CampoValor(lalur.Campo(lal::Valor4));
    linha += CampoValor(lalur.Campo(lal::Saldo));
    linha += lalur.Campo(lal::DC).ComoTexto();
    return linha;
}

void ImportaLalurTxt(Sessao& s) {
    try {
        const TabelaPtr t = Aberta(s.Fonte.TabLalur);
        if (t->Vazia()) return;
        t->Index("PrimaryKey");
        t->MoveFirst();
        if (!t->Campo(lal::Flag).Nulo()) return;  // the current layout: a book letter in the first row

        std::vector<std::string> linhas;
        std::vector<long long> registros;
        for (; !t->Eof(); t->MoveNext()) {
            linhas.push_back(LinhaLalurTxt(*t));
            registros.push_back(t->Campo(lal::Registro).ComoLong());
        }
        // The rows go only once their lines are safely on disk; a file that cannot be written
        // leaves them where they are, for the next opening to try again.
        const fs::path arquivo = ResolveCaminho(PastaEmpresa(s, s.FonteAtual), "Lalur.Txt");
        if (!texto::GravaArquivoTexto(arquivo, linhas)) return;

        Conexao& con = *s.Conexao;
        con.BeginTrans();
        try {
            for (long long r : registros) {
                t->Seek("=", {r});
                if (!t->NoMatch()) t->Delete();
            }
            con.CommitTrans();
        } catch (const std::exception&) {
            try {
                con.Rollback();
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
}

// The split amounts of the older layout were percentages of the entry's value.
void ConverteRateios(Sessao& s) {
    namespace C = db::campos;
    const BancoPtr& banco = s.Fonte.BancoLancamentos;
    if (!banco || !banco->Aberto()) throw ErroBanco(ERRO_FECHADO, "Banco de lançamentos não aberto");
    if (!banco->ExisteTabela("Centros") || !banco->ExisteTabela("Lançamentos")) return;
    auto aspas = [](const std::string& nome) {
        std::string r = "\"";
        for (char c : nome) r += c == '"' ? std::string("\"\"") : std::string(1, c);
        return r + "\"";
    };
    Conexao& con = *s.Conexao;
    const std::string centros = banco->NomeQualificado("Centros");
    const std::string valor = aspas(banco->NomeCampo("Centros", C::CentrosLan::Valor));
    const std::string registro = aspas(std::string(C::Lancamentos::Registro.nome));
    const std::string lancamento = aspas(banco->NomeCampo("Centros", C::CentrosLan::Lancamento));
    // A split row whose entry is gone has no value to turn its percentage into: it goes, as the
    // diagnosis would delete it, so that no percentage is left under "Valor".
    con.Executa("DELETE FROM " + centros + " WHERE " + lancamento + " NOT IN (SELECT " + registro + " FROM " +
                banco->NomeQualificado("Lançamentos") + " WHERE " + registro + " IS NOT NULL)");
    const auto linhas =
        con.Executa("SELECT c.rowid, c." + valor + ", l." + aspas(std::string(C::Lancamentos::Valor.nome)) + " FROM " +
                    centros + " c JOIN " + banco->NomeQualificado("Lançamentos") + " l ON l." +
                    aspas(std::string(C::Lancamentos::Registro.nome)) + " = c." +
                    aspas(banco->NomeCampo("Centros", C::CentrosLan::Lancamento)) + " ORDER BY c.rowid");
    for (const auto& linha : linhas) {
        if (linha[1].Nulo()) continue;
        double v = linha[1].ComoDouble() * linha[2].ComoDouble() / 100.0;
        Arredonda(v, 2);
        con.Executa("UPDATE " + centros + " SET " + valor + " = ?1 WHERE rowid = ?2", {Valor(v), linha[0]});
    }
}

bool DiarioLeiauteAntigo(const db::Banco& banco) {
    // A journal just created has no split table yet: nothing to convert.
    if (!banco.ExisteTabela("Centros")) return false;
    return MesmoNomeCampo(banco.NomeCampo("Centros", campos::CentrosLan::Valor), "Rateio");
}

bool ConverteVersao6(Sessao& s) {
    try {
        const BancoPtr& banco = s.Fonte.BancoLancamentos;
        if (!banco || !banco->Aberto()) throw ErroBanco(ERRO_FECHADO, "Banco de lançamentos não aberto");
        const bool antigo = DiarioLeiauteAntigo(*banco);
        ProcessaEventos(s);
        if (!antigo) return true;

        if (apoio::Mostra(s, 1003) != RespostaSim) return false;
        {
            // The new name and the amounts go together: a journal never holds percentages under
            // "Valor", and a failure leaves the older layout as it was.
            Transacao transacao(*s.Conexao);
            banco->RenomeiaCampo("Centros", db::campos::CentrosLan::Valor, "Valor");
            ConverteRateios(s);
            transacao.Confirma();
        }
        s.BancoConvertido = true;
        if (s.MostraNotasConversao) s.MostraNotasConversao();
        return true;
    } catch (const std::exception& e) {
        // Another station's save kept the look out: the opening says so, not that a file is damaged.
        if (db::EhLeituraRecusada(e)) throw;
        apoio::Registra(s, apoio::NumeroErro(e));
        return false;
    }
}

bool VerificaEstruturaBanco(Sessao& s) {
    bool desatualizada = false;
    try {
        const TabelaPtr lancamentos = Aberta(s.Fonte.TabLancamentos);
        if (!lancamentos->Vazia()) {
            lancamentos->MoveFirst();
            if (lancamentos->Campo(lan::Participante).Nulo() || lancamentos->Campo(lan::Texto19).Nulo()) desatualizada = true;
        }
        if (!desatualizada) {
            const TabelaPtr fontes = Aberta(s.TabFontes);
            if (!fontes->Vazia()) {
                fontes->MoveFirst();
                if (fontes->Campo(fnt::PossuiParticipante).Nulo() || fontes->Campo(fnt::EscrituracaoAuxiliar).Nulo()) desatualizada = true;
            }
        }
        if (desatualizada) apoio::Mostra(s, 1004);
    } catch (const db::LeituraRecusada& e) {
        // Kept out by another station's save, the layout cannot be looked at now: the window opens
        // for reading only, as for a layout it cannot vouch for, and the person is told why.
        if (s.Erros) s.Erros->RegistraErro(e.numero, e.what());
        PosicionaFonte(s);
        return true;
    } catch (const std::exception&) {
        PosicionaFonte(s);
        return true;
    }
    PosicionaFonte(s);
    return desatualizada;
}

}  // namespace ledra
