#include "core/Saldos.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/Numeros.h"
#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"

namespace ledra {

namespace {

namespace pl = db::campos::Plano;
namespace sc = db::campos::SaldoCentros;

// A field that cannot be read counts as zero (or as the empty text): the loaders pass over what
// fails and go on. A read another station's save kept out is not a zero balance: it reaches the
// caller.
double LeNumero(const db::Tabela* t, int posicao) {
    if (!t) return 0;
    try {
        return t->Campo(posicao).ComoDouble();
    } catch (const db::LeituraRecusada&) {
        throw;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string LeTexto(const db::Tabela* t, int posicao) {
    if (!t) return {};
    try {
        return t->Campo(posicao).ComoTexto();
    } catch (const db::LeituraRecusada&) {
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

double Dois(double v) {
    try {
        return Arredondado(v, 2);
    } catch (const std::exception&) {
        return v;
    }
}

// Where one kind of row keeps its figures and how its balance is carried.
struct Origem {
    int abertura;     // field of the opening balance
    int (*posicaoMes)(int mes, db::ColunaMes coluna);  // where month m keeps each figure
    bool centro;      // centre row: |x| + |y| decides, the running balance is not rounded again
};

// Every figure a load writes, zero: a read that fails before the load ends (another station's save
// holding the file) leaves no figure of the row loaded before.
void Zera(Sessao& s) {
    s.SaldoAcumuladoMes[0] = 0;
    for (int m = 1; m <= 12; ++m) {
        s.SaldoAcumuladoMes[m] = s.DebitoMes[m] = s.CreditoMes[m] = s.SaldoMes[m] = s.PrevistoMes[m] =
            s.MovimentoMes[m] = 0;
    }
}

bool Carrega(Sessao& s, int n, const db::Tabela* linha, const db::Tabela* plano, const Origem& o,
             bool umCaractere) {
    if (n == 0 || n > 12) n = 12;
    Zera(s);
    bool resultado = umCaractere;

    const std::string natureza = LeTexto(plano, pl::Natureza);
    const int ordem = natureza == "D" ? 1 : natureza == "C" ? 2 : 0;

    s.SaldoAcumuladoMes[0] = LeNumero(linha, o.abertura);
    if (s.SaldoAcumuladoMes[0] > 0) resultado = true;

    for (int m = 1; m <= n; ++m) {
        s.DebitoMes[m] = LeNumero(linha, o.posicaoMes(m, db::ColunaMes::Debito));
        s.CreditoMes[m] = LeNumero(linha, o.posicaoMes(m, db::ColunaMes::Credito));
        s.SaldoMes[m] = LeNumero(linha, o.posicaoMes(m, db::ColunaMes::Apuracao));
        s.PrevistoMes[m] = LeNumero(linha, o.posicaoMes(m, db::ColunaMes::Previsto));
        double x = 0, y = 0;
        if (ordem == 1) {
            x = s.DebitoMes[m];
            y = s.CreditoMes[m];
        } else if (ordem == 2) {
            x = s.CreditoMes[m];
            y = s.DebitoMes[m];
        }
        if (o.centro ? std::fabs(x) + std::fabs(y) > 0 : x + y > 0) resultado = true;
        const double movimento = Dois(x - y);
        s.SaldoAcumuladoMes[m] =
            o.centro ? movimento + s.SaldoAcumuladoMes[m - 1] : Dois(movimento + s.SaldoAcumuladoMes[m - 1]);
        if (x == 0 && y == 0) {
            if (s.SaldoMes[m] != 0) s.MovimentoMes[m] = s.SaldoMes[m];
        } else {
            s.MovimentoMes[m] = movimento;
        }
    }
    return resultado;
}

}  // namespace

bool CarregaMesesConta(Sessao& sessao, int n, const db::Tabela* plano) {
    Zera(sessao);
    // Counted in characters, not bytes: a group digit is one byte anyway, but an account number
    // is a text like any other.
    const std::string conta = LeTexto(plano, pl::Conta);
    size_t caracteres = 0;
    for (unsigned char c : conta)
        if ((c & 0xC0) != 0x80) ++caracteres;
    return Carrega(sessao, n, plano, plano, Origem{pl::SaldoInicial, db::PosicaoMesPlano, false}, caracteres == 1);
}

bool ValoresCentro(Sessao& sessao, int n, const db::Tabela* saldosCentro, const db::Tabela* plano) {
    return Carrega(sessao, n, saldosCentro, plano, Origem{sc::SaldoInicial, db::PosicaoMesSaldoCentros, true}, false);
}

bool CarregaMesesConta(Sessao& sessao, int n) { return CarregaMesesConta(sessao, n, sessao.Fonte.TabPlano.get()); }

bool ValoresCentro(Sessao& sessao, int n) {
    return ValoresCentro(sessao, n, sessao.Fonte.TabSaldosCentro.get(), sessao.Fonte.TabPlano.get());
}

}  // namespace ledra
