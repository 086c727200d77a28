#pragma once
// The destination of the disk functions: another company, year or currency slot, already checked
// by the window, and its chart file held alone while a copy writes it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Sessao.h"

namespace ledra {

struct DestinoCopia {
    int Empresa = 0;
    int Ano = 0;
    int Moeda = 0;
};

// The destination's chart file ("P_") and journal file ("L_") in its company's folder.
std::filesystem::path ArquivoDestino(const Sessao& sessao, const DestinoCopia& destino, const std::string& prefixo);

// Whether a run that replaces or carries figures into `destino`'s year must stop because a month
// of that year is closed there: the closed months, as the padlock messages name them, go to
// `avisa` (as numbers and as named), each run naming them in its own message. When the closed months cannot be read the
// error is logged, "nothing was changed" is shown and the run stops as well.
bool MesFechadoNoDestino(Sessao& sessao, const DestinoCopia& destino,
                         const std::function<void(const std::vector<int>& fechados, const std::string& meses)>& avisa);

// The destination chart file opened for this session alone into `Sessao::Destino` (created with
// its folder when missing), with "Plano" and, when asked, "Centros" on their primary keys; closed
// again when the holder goes, which must be after the transaction that wrote it ended. Opening a
// file another station has raises the layer's ERRO_EM_USO.
class PlanoDestino {
public:
    explicit PlanoDestino(Sessao& sessao) : s_(sessao) {}
    ~PlanoDestino();
    PlanoDestino(const PlanoDestino&) = delete;
    PlanoDestino& operator=(const PlanoDestino&) = delete;
    void Abre(const std::filesystem::path& caminho, bool comCentros);

private:
    Sessao& s_;
};

}  // namespace ledra
