/*
 * Keeps the state of a report or model window apart from any screen and tells the real window
 * about changes through optional hooks. The setters for tools and for the report button compare
 * first and call their hook only on a real change, so a hook that sets the same value again does
 * not loop. The caption and the sheet buttons report each time they are set. The tool ids built at
 * the end are the keys under which the tool states are kept.
 */
#include "models/JanelaModelo.h"

#include <cstdio>

namespace ledra {

JanelaModelo::JanelaModelo(int id, std::string tag, std::shared_ptr<planilha::Pasta> grade)
    : id_(id), tag_(std::move(tag)), grade_(std::move(grade)) {
    if (!grade_) {
        grade_ = std::make_shared<planilha::Pasta>();
        grade_->SetNumSheets(3);
    }
    legenda_ = tag_ + "Padrão Bruvi]";
}

void JanelaModelo::DefineLegenda(std::string legenda) {
    legenda_ = std::move(legenda);
    if (AoMudarLegenda) AoMudarLegenda();
}

std::string JanelaModelo::TituloMensagem() const {
    // The four characters dropped are the " - [" that ends a stem: "Balancete Periódico - [" gives
    // "Balancete Periódico". A stem of four bytes or fewer gives an empty title.
    std::string t = tag_.size() > 4 ? tag_.substr(0, tag_.size() - 4) : std::string();
    // the message says "O modelo" itself: "Modelo Importação" is named "Importação"
    static const std::string kModelo = "Modelo ";
    if (t.rfind(kModelo, 0) == 0) t.erase(0, kModelo.size());
    return t;
}

std::string JanelaModelo::TituloAviso() const {
    const size_t traco = legenda_.find('-');
    if (traco == std::string::npos) return legenda_;
    // Cutting at traco - 1 also drops the blank before the dash: in "Razão - [X" the cut leaves
    // "Razão". A dash in the first two positions leaves nothing to show.
    return traco >= 2 ? legenda_.substr(0, traco - 1) : std::string();
}

EstadoFerramenta JanelaModelo::Ferramenta(const std::string& id) const {
    auto it = ferramentas_.find(id);
    if (it == ferramentas_.end()) return EstadoFerramenta{false, false, false};
    return it->second;
}

void JanelaModelo::IncluiFerramenta(const std::string& id, EstadoFerramenta estado) { ferramentas_[id] = estado; }

void JanelaModelo::HabilitaFerramenta(const std::string& id, bool b) {
    auto it = ferramentas_.find(id);
    if (it == ferramentas_.end() || it->second.habilitada == b) return;
    it->second.habilitada = b;
    if (AoMudarFerramenta) AoMudarFerramenta(id);
}

void JanelaModelo::MostraFerramenta(const std::string& id, bool b) {
    auto it = ferramentas_.find(id);
    if (it == ferramentas_.end() || it->second.visivel == b) return;
    it->second.visivel = b;
    if (AoMudarFerramenta) AoMudarFerramenta(id);
}

void JanelaModelo::MarcaFerramenta(const std::string& id, bool b) {
    auto it = ferramentas_.find(id);
    if (it == ferramentas_.end() || it->second.marcada == b) return;
    it->second.marcada = b;
    if (AoMudarFerramenta) AoMudarFerramenta(id);
}

void JanelaModelo::HabilitaRelatorio(bool b) {
    if (relatorioHabilitado_ == b) return;
    relatorioHabilitado_ = b;
    if (AoMudarBotoes) AoMudarBotoes();
}

void JanelaModelo::PressionaPlanilha(int n) {
    if (n != 1 && n != 2) return;
    // The pressed button is recorded before either hook runs, so a handler that asks
    // PlanilhaPressionada sees the new sheet. Pressing the button already down runs the switch
    // handler again.
    pressionada_ = n;
    if (AoMudarBotoes) AoMudarBotoes();
    if (AoPressionarPlanilha) AoPressionarPlanilha(n);
}

std::string IdFerramentaModelo(int n) {
    char b[8];
    // Pads to two digits, so 7 gives "ID_07", the spelling used as key in the tool map.
    std::snprintf(b, sizeof b, "ID_%02d", n);
    return b;
}

const std::vector<std::string>& IdsFerramentasModelo() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 37; ++n) v.push_back(IdFerramentaModelo(n));
        for (int n = 1; n <= 9; ++n) v.push_back("ID_P" + std::to_string(n));
        v.insert(v.end(), {"ID_Seleção", "ID_BarradeFerramenta", "ID_BarradeFormatação", "ID_mnuPopUp",
                           "ID_mnuConstrução", "ID_mnuFormatação", "ID_mnuEdição", "ID_mnuLinhas"});
        return v;
    }();
    return ids;
}

}  // namespace ledra
