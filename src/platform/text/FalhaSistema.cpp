/*
 * Builds the message for a failed system operation from the caller's words, a Portuguese reason
 * looked up in a fixed table, and the text of the error code itself. The errno form wraps its
 * number in an error_code and calls the other form, so both word a failure alike. A code the table
 * does not hold still gets a general phrase as its reason.
 */
#include "platform/text/FalhaSistema.h"

#include <utility>

namespace ledra::texto {

std::string MotivoFalhaSistema(const std::error_code& ec) {
    using E = std::errc;
    static const std::pair<E, const char*> motivos[] = {
        {E::no_such_file_or_directory, "o arquivo ou a pasta não existe"},
        {E::not_a_directory, "uma parte do caminho não é uma pasta"},
        {E::is_a_directory, "o caminho é o de uma pasta"},
        {E::permission_denied, "sem permissão de acesso"},
        {E::operation_not_permitted, "sem permissão de acesso"},
        {E::read_only_file_system, "o disco só permite leitura"},
        {E::no_space_on_device, "o disco está cheio"},
        {E::filename_too_long, "o nome é longo demais"},
        {E::file_exists, "o arquivo já existe"},
        {E::file_too_large, "o arquivo ficaria grande demais"},
        {E::directory_not_empty, "a pasta não está vazia"},
        {E::cross_device_link, "o destino fica em outro disco"},
        {E::device_or_resource_busy, "o arquivo está em uso"},
        {E::text_file_busy, "o arquivo está em uso"},
        {E::resource_unavailable_try_again, "o arquivo está travado por outro processo"},
        {E::no_lock_available, "o arquivo está travado por outro processo"},
        {E::too_many_files_open, "há arquivos abertos demais"},
        {E::too_many_files_open_in_system, "há arquivos abertos demais"},
        {E::io_error, "erro de leitura ou gravação no disco"},
        {E::invalid_argument, "o nome não é válido"},
        {E::not_enough_memory, "falta memória"},
    };
    // Comparing an error_code with an std::errc asks the categories whether they are equivalent,
    // so a code of the system category matches too when it maps to the same condition.
    for (const auto& [codigo, motivo] : motivos)
        if (ec == codigo) return motivo;
    return "falha do sistema";
}

std::string FalhaSistema(const std::string& oQue, const std::string& onde, const std::error_code& ec) {
    std::string t = oQue;
    if (!onde.empty()) t += " " + onde;
    t += ": " + MotivoFalhaSistema(ec);
    // A zero code is no error, and its message would read like a success, so no parentheses are
    // added; the text ends at "falha do sistema".
    const std::string sistema = ec ? ec.message() : std::string();
    if (!sistema.empty()) t += " (" + sistema + ")";
    return t;
}

std::string FalhaSistema(const std::string& oQue, const std::string& onde, int erro) {
    return FalhaSistema(oQue, onde, std::error_code(erro, std::generic_category()));
}

}  // namespace ledra::texto
