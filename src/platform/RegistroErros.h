#pragma once
// The error reporter: unexpected run-time errors, by number and description. The file reporter
// appends one line per report to a log in the data root and tells the person through the message
// service; tests use the recording stand-in.
#include <filesystem>
#include <string>
#include <vector>

namespace ledra {

class ServicoMensagens;

class RegistroErros {
public:
    virtual ~RegistroErros() = default;
    virtual void RegistraErro(int numero, const std::string& descricao = "") = 0;
};

// The words of a reported failure: its description, or, when it has none, what its number says
// (db::DescricaoErro), so that no report is a number alone.
std::string PalavrasDoErro(int numero, const std::string& descricao);
// The text a person reads of a reported failure: "Erro <número>: <palavras>", or the words alone
// for a failure without a number of its own (0).
std::string TextoErro(int numero, const std::string& descricao);

// Appends "dd/mm/yyyy hh:mm:ss  número  descrição" (Windows-1252, CR LF) to the log file and shows
// the error through the message service when one is given.
class RegistroErrosArquivo : public RegistroErros {
public:
    RegistroErrosArquivo(std::filesystem::path arquivo, ServicoMensagens* mensagens);
    void RegistraErro(int numero, const std::string& descricao = "") override;
    const std::filesystem::path& Arquivo() const { return arquivo_; }

private:
    std::filesystem::path arquivo_;
    ServicoMensagens* mensagens_;
};

class RegistroErrosMemoria : public RegistroErros {
public:
    struct Registro {
        int numero;
        std::string descricao;
    };
    std::vector<Registro> registros;
    void RegistraErro(int numero, const std::string& descricao = "") override {
        registros.push_back({numero, descricao});
    }
    bool Registrou(int numero) const {
        for (const auto& r : registros)
            if (r.numero == numero) return true;
        return false;
    }
};

// Ends the program. `EncerraSistema` calls it last; tests replace it with one that throws
// `SistemaEncerrado`, so a failure path can be followed without killing the test runner.
class Terminador {
public:
    virtual ~Terminador() = default;
    [[noreturn]] virtual void Encerra(int codigo) = 0;
};

struct SistemaEncerrado {
    int codigo;
};

class TerminadorProcesso : public Terminador {
public:
    [[noreturn]] void Encerra(int codigo) override;
};

class TerminadorTeste : public Terminador {
public:
    [[noreturn]] void Encerra(int codigo) override { throw SistemaEncerrado{codigo}; }
};

}  // namespace ledra
