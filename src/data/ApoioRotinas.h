#pragma once
// Small pieces shared by the opening, conversion, company and default-record routines: the number
// an error is reported with, the message and error services used without a crash when a session
// has none set, and a recordset of one's own for a walk.
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/ErroBanco.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Formato.h"

namespace ledra::apoio {

// The number of an error as the error reporter receives it: the database layer's own number, 7
// for memory, the layer's general number for anything else.
inline int NumeroErro(const std::exception& e) {
    if (auto* b = dynamic_cast<const db::ErroBanco*>(&e)) return b->numero;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return db::ERRO_MEMORIA;
    return db::ERRO_GERAL;
}

// A wait the person gave up (db::ERRO_CANCELADO) was said already where it was given up.
inline void Registra(Sessao& s, int numero, const std::string& descricao = "") {
    if (numero == db::ERRO_CANCELADO) return;
    if (s.Erros) s.Erros->RegistraErro(numero, descricao);
}

inline int Mostra(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                  const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1, t2, t3) : 0;
}

// "1.234 lançamentos": what a run says it stored.
inline std::string Lancamentos(long n) {
    return Format(static_cast<double>(n), "#,##0") + (n == 1 ? " lançamento" : " lançamentos");
}

// A run stopped by `e`. When it is a failure of the engine (db::FalhaDoBanco: the disk full or
// failing ...), shows it with its cause and what to do, then what stayed stored: the parts the run
// committed before it (`parte`; `gravados` counts them in the run's words, "12 lançamentos", empty
// when the run does not count them) or nothing; answers the message shown (6020, 6022, 6021). Any
// other failure: 0, shown nothing, for the caller's own report (only the caller knows what its
// failure means to the person).
// `numero` and `texto`: the failure as a run kept it.
inline int MostraParadaPorFalha(Sessao& s, int numero, const std::string& texto, bool parte,
                                const std::string& gravados = "") {
    if (!db::FalhaDoBanco(numero)) return 0;
    const int mensagem = !parte ? 6021 : gravados.empty() ? 6022 : 6020;
    Mostra(s, mensagem, TextoErro(numero, texto), gravados);
    return mensagem;
}
inline int MostraParadaPorFalha(Sessao& s, const std::exception& e, bool parte, const std::string& gravados = "") {
    return MostraParadaPorFalha(s, NumeroErro(e), e.what(), parte, gravados);
}

// A recordset of the table of its own (never the session's shared cursor, which the windows and
// the finds move), closed when the walk ends however it ends.
class CursorProprio {
public:
    CursorProprio(const BancoPtr& banco, int catalogo, const std::string& nome) {
        if (!banco) throw std::runtime_error("banco da empresa não está aberto");
        t_ = banco->AbreTabela(catalogo, nome);
    }
    ~CursorProprio() {
        try {
            if (t_) t_->Fecha();
        } catch (...) {
        }
    }
    CursorProprio(const CursorProprio&) = delete;
    CursorProprio& operator=(const CursorProprio&) = delete;
    db::Tabela& operator*() { return *t_; }
    db::Tabela* operator->() { return t_.get(); }

private:
    std::shared_ptr<db::Tabela> t_;
};

}  // namespace ledra::apoio
