#pragma once
// One resolver for every file the system names. Names are given with "\" separators and in
// varying case ("LedraDbe.Mdb" and "LedraDBE.Mdb", "Fonte" and "FONTE"); on this file system
// case matters, so each part of the name is matched against what exists without regard to case.
// A part that exists under another case is taken as it exists; the first part that does not exist
// at all, and everything after it, keep the spelling given (that is how a new file is named).
// This way no second, empty database is ever created beside the real one.
#include <filesystem>
#include <string_view>

namespace ledra {

// `relativo` may use "\" or "/"; an absolute `relativo` ignores `base`.
std::filesystem::path ResolveCaminho(const std::filesystem::path& base, std::string_view relativo);

// The same for a path already joined.
std::filesystem::path ResolveCaminho(std::string_view caminho);

// Compares two names of files without regard to case (ASCII and the accented Latin letters).
bool MesmoNomeArquivo(std::string_view a, std::string_view b);

}  // namespace ledra
