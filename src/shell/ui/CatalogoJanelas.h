#pragma once
// The windows the main window can open, by the names the command table gives them
// ("CadastroEmp", "EditarPlano", "SelectEmpresa", "frmCalendario" ...). Each area that builds a
// window registers it here (JanelasDoSistema.cpp); a name with nothing registered is a window this
// version does not have, and the command then says so instead of opening anything.
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace ledra::ui {

class CatalogoJanelas {
public:
    // Shows the window modally, owned by `dono`, and returns when it has closed.
    using AbreModal = std::function<void(QWidget* dono)>;
    // Creates the window without showing it. `id` is the window id: the command number, or
    // 900 + batch for a batch's entry window. The main window puts a child window into its area
    // (the widget becomes the content of a sub-window, or is used as it is when it is a
    // QMdiSubWindow) and shows an owned window as a tool window of its own; in both cases the
    // window is deleted when it closes.
    using CriaJanela = std::function<QWidget*(int id, QWidget* pai)>;

    // A second registration of a name replaces the first.
    void RegistraModal(const std::string& nome, AbreModal abre) { modais_[nome] = std::move(abre); }
    void RegistraJanela(const std::string& nome, CriaJanela cria) { janelas_[nome] = std::move(cria); }
    void Remove(const std::string& nome) {
        modais_.erase(nome);
        janelas_.erase(nome);
    }

    // Null when nothing is registered under the name.
    const AbreModal* Modal(const std::string& nome) const {
        auto it = modais_.find(nome);
        return it == modais_.end() || !it->second ? nullptr : &it->second;
    }
    const CriaJanela* Janela(const std::string& nome) const {
        auto it = janelas_.find(nome);
        return it == janelas_.end() || !it->second ? nullptr : &it->second;
    }

private:
    std::map<std::string, AbreModal> modais_;
    std::map<std::string, CriaJanela> janelas_;
};

}  // namespace ledra::ui
