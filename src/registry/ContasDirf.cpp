#include "registry/ContasDirf.h"

#include "core/Direitos.h"
#include "core/Textos.h"
#include "data/InicioEscrita.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/messages/ServicoMensagens.h"

#include <cstdlib>

namespace ledra {

namespace {

constexpr int kComandoCentros = 47;

// Puts CentrosCta on the pair; false when it is not there.
bool AchaPar(db::Tabela& t, const std::string& centro, long codigo) {
    t.Index("Centro");
    t.Seek("=", {db::Valor(centro), db::Valor(codigo)});
    return !t.NoMatch();
}

bool TemSaldoCentro(db::Tabela& t, long codigo, const std::string& centro) {
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(codigo), db::Valor(centro)});
    return !t.NoMatch();
}

}  // namespace

ContasDirf::ContasDirf(Sessao& sessao, std::string centro) : s_(sessao), centro_(std::move(centro)) {}

std::string ContasDirf::Legenda() const { return "DIRF: Relação de Contas - [Centro " + centro_ + "]"; }

bool ContasDirf::PodeGravar() const { return AcessoOpcao(s_, kComandoCentros) == 1; }

std::vector<LinhaDirf> ContasDirf::Carrega() const {
    std::vector<LinhaDirf> linhas;
    db::Tabela& t = *s_.Fonte.TabCentrosCta;
    db::Tabela& plano = *s_.Fonte.TabPlano;
    std::vector<long> codigos;
    t.Index("Centro");
    t.Seek(">=", {db::Valor(centro_)});
    for (; !t.NoMatch() && !t.Eof() && t.Campo("Centro").ComoTexto() == centro_; t.MoveNext())
        codigos.push_back(t.Campo("Código").ComoLong());
    plano.Index("PrimaryKey");
    for (long codigo : codigos) {
        plano.Seek("=", {db::Valor(codigo)});
        if (plano.NoMatch()) continue;
        linhas.push_back({plano.Campo("Reduzido").ComoTexto(), plano.Campo("Conta").ComoTexto(),
                          TiraEspacos(plano.Campo("Descrição").ComoTexto()), codigo});
    }
    return linhas;
}

int ContasDirf::Inclui(const std::vector<std::string>& itens) {
    if (!PodeGravar()) return 0;
    db::Tabela& t = *s_.Fonte.TabCentrosCta;
    db::Tabela& saldos = *s_.Fonte.TabSaldosCentro;
    // The accounts without a balance row for the centre, told in their order once the transaction
    // has ended: a box shown while it is open would keep every other station's write waiting.
    std::vector<std::string> semSaldo;
    int incluidas = 0;
    // The whole drop is stored or none of it: a failure part-way takes back the pairs already added.
    try {
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        for (const std::string& item : itens) {
            const long codigo = item.size() > 4 ? std::atol(item.substr(4, 6).c_str()) : 0;
            if (codigo <= 0 || AchaPar(t, centro_, codigo)) continue;
            if (!TemSaldoCentro(saldos, codigo, centro_)) {
                semSaldo.push_back(TiraEspacos(item.size() > 15 ? item.substr(15, 18) : std::string()));
                continue;
            }
            t.AddNew();
            t.Define("Centro", db::Valor(centro_));
            t.Define("Código", db::Valor(codigo));
            t.Update();
            ++incluidas;
        }
        // Nothing added: the transaction is undone as the guard goes.
        if (incluidas > 0) transacao.Confirma();
    } catch (const db::ErroBanco& e) {
        if (t.EditMode() != 0) t.CancelUpdate();
        RelataFalhaEscrita(s_, e);
        return 0;
    }
    if (s_.Mensagens)
        for (const std::string& conta : semSaldo) s_.Mensagens->MostraMensagem(1345, centro_, conta);
    return incluidas;
}

int ContasDirf::Remove(const std::vector<long>& codigos) {
    if (!PodeGravar()) return 0;
    db::Tabela& t = *s_.Fonte.TabCentrosCta;
    try {
        db::Transacao transacao(*s_.Conexao, IniciaEscrita);
        int removidas = 0;
        for (long codigo : codigos) {
            if (codigo <= 0 || !AchaPar(t, centro_, codigo)) continue;
            t.Delete();
            ++removidas;
        }
        transacao.Confirma();
        return removidas;
    } catch (const db::ErroBanco& e) {
        RelataFalhaEscrita(s_, e);
        return 0;
    }
}

}  // namespace ledra
