#pragma once
// Shared pieces of the recordset layer's tests: a temporary folder with a connection, and small
// table structures built in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Db.h"

namespace ledra::db::teste {

namespace fs = std::filesystem;

inline DefCampo Campo(std::string nome, TipoCampo tipo, int tamanho = 0) {
    DefCampo c;
    c.nome = std::move(nome);
    c.tipo = tipo;
    c.tamanho = tamanho;
    return c;
}
inline DefCampo Contador(std::string nome) {
    DefCampo c = Campo(std::move(nome), TipoCampo::Long);
    c.contador = true;
    return c;
}
inline DefCampo Nome(std::string nome, int tamanho) {
    DefCampo c = Campo(std::move(nome), TipoCampo::Text, tamanho);
    c.semCaixa = true;
    return c;
}
inline DefIndice Indice(std::string nome, std::vector<std::string> campos, bool unico = false) {
    return DefIndice{std::move(nome), std::move(campos), unico, false};
}
inline DefIndice Primario(std::vector<std::string> campos) {
    return DefIndice{"PrimaryKey", std::move(campos), true, true};
}

// A journal-like table: counter, month, day, batch, document, a named description, amount.
inline DefTabela Diario(std::string nome = "Lançamentos") {
    DefTabela t;
    t.numero = 0;
    t.nome = std::move(nome);
    t.campos = {Contador("Registro"),          Campo("Mês", TipoCampo::Integer), Campo("Dia", TipoCampo::Integer),
                Campo("Lote", TipoCampo::Integer), Campo("Documento", TipoCampo::Text, 7), Nome("Descrição", 40),
                Campo("Valor", TipoCampo::Double)};
    t.campos[1].obrigatorio = true;
    t.indices = {Primario({"Registro"}), Indice("MêsDiaLote", {"Mês", "Dia", "Lote"}),
                 Indice("Documento", {"Documento"}, true), Indice("Descrição", {"Descrição"})};
    return t;
}

// Field positions of the journal-like structure, in the order above.
namespace diario {
inline constexpr int kRegistro = 0, kMes = 1, kDia = 2, kLote = 3, kDocumento = 4, kDescricao = 5, kValor = 6;
inline constexpr int kCampos = 7;  // how many: the first position past the end
}  // namespace diario

// A chart-like table keyed by a text code.
inline DefTabela Plano(std::string nome = "Plano") {
    DefTabela t;
    t.nome = std::move(nome);
    t.campos = {Campo("Código", TipoCampo::Long), Campo("Reduzido", TipoCampo::Text, 5),
                Campo("Conta", TipoCampo::Text, 30), Nome("Descrição", 60), Campo("Nível", TipoCampo::Byte),
                Campo("Saldo", TipoCampo::Double), Campo("Notas", TipoCampo::Memo)};
    t.campos[0].obrigatorio = true;
    t.indices = {Primario({"Código"}), Indice("Reduzido", {"Reduzido"}), Indice("Conta", {"Conta"}, true),
                 Indice("Descrição", {"Descrição"})};
    return t;
}

class PastaTemporaria {
public:
    PastaTemporaria() {
        char modelo[] = "/tmp/ledra-db-XXXXXX";
        caminho = mkdtemp(modelo);
    }
    ~PastaTemporaria() {
        std::error_code ec;
        fs::remove_all(caminho, ec);
    }
    fs::path caminho;
};

class BancoTeste : public ::testing::Test {
protected:
    PastaTemporaria pasta;
    std::unique_ptr<Conexao> con = std::make_unique<Conexao>(pasta.caminho);

    fs::path Arquivo(const std::string& nome) const { return pasta.caminho / nome; }
    std::shared_ptr<Banco> Abre(const std::string& nome, bool exclusivo = false) {
        return con->AbreBanco(Arquivo(nome), exclusivo);
    }
};

// Runs `f` and returns the number of the ErroBanco it raised, 0 when none.
template <class F>
int NumeroErro(F&& f) {
    try {
        f();
    } catch (const ErroBanco& e) {
        return e.numero;
    }
    return 0;
}

// Another station: runs `filho` in a child process, which then waits, holding whatever it opened,
// until it is told to end (Termina) or killed (Mata). Pronto() tells whether `filho` ran through.
class Estacao {
public:
    template <class F>
    explicit Estacao(F&& filho) {
        if (::pipe(paraPai_) != 0 || ::pipe(paraFilho_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(paraPai_[0]);
            ::close(paraFilho_[1]);
            char c = 'E';
            try {
                filho();
                c = 'P';
            } catch (...) {
            }
            if (::write(paraPai_[1], &c, 1) != 1) ::_exit(2);
            if (::read(paraFilho_[0], &c, 1) < 0) ::_exit(3);
            ::_exit(0);
        }
        ::close(paraPai_[1]);
        ::close(paraFilho_[0]);
        char c = 0;
        if (::read(paraPai_[0], &c, 1) != 1) c = 0;
        pronto_ = c == 'P';
    }
    bool Pronto() const { return pronto_; }
    void Termina() {
        if (pid_ <= 0) return;
        char c = 'F';
        if (::write(paraFilho_[1], &c, 1) != 1) ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
    }
    void Mata() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
    }
    ~Estacao() {
        Termina();
        ::close(paraPai_[0]);
        ::close(paraFilho_[1]);
    }

private:
    pid_t pid_ = -1;
    int paraPai_[2]{-1, -1}, paraFilho_[2]{-1, -1};
    bool pronto_ = false;
};

}  // namespace ledra::db::teste
