#pragma once
// A failure of the system (a file not written, a folder not made, a lock not taken) as a person
// reads it: what failed and where, in Portuguese, and the system's own words, when it has any, only
// after that, between parentheses.
#include <string>
#include <system_error>

namespace ledra::texto {

// Why the system failed, in Portuguese ("a pasta não existe", "sem permissão de acesso", ...); a
// failure without a reason of its own here: "falha do sistema".
std::string MotivoFalhaSistema(const std::error_code& ec);

// "<oQue> <onde>: <motivo> (<the system's words>)", e.g. "Não foi possível gravar o arquivo
// /dados/x.Mdl: a pasta não existe (No such file or directory)". `onde` may be empty.
std::string FalhaSistema(const std::string& oQue, const std::string& onde, const std::error_code& ec);
// The same for an errno value.
std::string FalhaSistema(const std::string& oQue, const std::string& onde, int erro);

// A std::system_error whose what() is the Portuguese text as given: std::system_error's own what()
// would add the system's English words after it. code() still says what the system answered.
class ErroSistema : public std::system_error {
public:
    ErroSistema(std::error_code ec, const std::string& texto) : std::system_error(ec, texto), texto_(texto) {}
    // "<oQue> <onde>: <motivo> (<the system's words>)", as FalhaSistema.
    ErroSistema(const std::string& oQue, const std::string& onde, std::error_code ec)
        : ErroSistema(ec, FalhaSistema(oQue, onde, ec)) {}
    ErroSistema(const std::string& oQue, const std::string& onde, int erro)
        : ErroSistema(oQue, onde, std::error_code(erro, std::generic_category())) {}
    const char* what() const noexcept override { return texto_.c_str(); }

private:
    std::string texto_;
};

}  // namespace ledra::texto
