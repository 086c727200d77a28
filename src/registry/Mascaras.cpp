#include "registry/Mascaras.h"

#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/db/Db.h"

#include <vector>

namespace ledra {

namespace {

namespace fnt = db::campos::Fontes;

std::vector<std::string_view> Niveis(std::string_view t) {
    std::vector<std::string_view> n;
    size_t inicio = 0;
    for (;;) {
        const size_t p = t.find('.', inicio);
        n.push_back(t.substr(inicio, p == std::string_view::npos ? std::string_view::npos : p - inicio));
        if (p == std::string_view::npos) return n;
        inicio = p + 1;
    }
}

void Reporta(Sessao& s, int numero, const std::string& texto) {
    if (s.Erros) s.Erros->RegistraErro(numero, texto);
}

}  // namespace

std::string RegraMascara(std::string_view digitado) {
    const size_t a = digitado.find_first_not_of(' ');
    std::string t = a == std::string_view::npos ? std::string(" ")
                                                : std::string(digitado.substr(a, digitado.find_last_not_of(' ') - a + 1));
    t = "#." + (t.size() > 2 ? t.substr(2, 16) : std::string());
    for (char& c : t)
        if (c != '#' && c != '.') c = '#';
    for (size_t p = t.find(".."); p != std::string::npos; p = t.find(".."))
        t[p + 1] = '#';
    if (!t.empty() && t.back() == '.') t.back() = '#';
    if (t.size() < 3) t = kMascaraPadrao;
    return t;
}

bool ContaCabeNaMascara(std::string_view conta, std::string_view tipo, std::string_view mascara) {
    const auto nc = Niveis(conta), nm = Niveis(mascara);
    if (nc.size() > nm.size()) return false;
    for (size_t i = 0; i < nc.size(); ++i)
        if (nc[i].size() != nm[i].size()) return false;
    const bool analitica = conta.size() == mascara.size();
    return analitica == (tipo == "A");
}

std::optional<std::string> PrimeiraContaForaDaMascara(Sessao& s, int grupo, std::string_view mascara) {
    db::Tabela* plano = s.Fonte.TabPlano.get();
    if (!plano || grupo < 1 || grupo > 9) return std::nullopt;
    const std::string digito(1, static_cast<char>('0' + grupo));
    const std::string indice = plano->Index();
    plano->Index("Conta");
    std::optional<std::string> fora;
    plano->Seek(">=", {db::Valor(digito)});
    for (; !plano->NoMatch() && !plano->Eof(); plano->MoveNext()) {
        const std::string conta = plano->Campo("Conta").ComoTexto();
        if (conta.empty() || conta[0] != digito[0]) break;
        if (!ContaCabeNaMascara(conta, plano->Campo("Tipo").ComoTexto(), mascara)) {
            fora = conta;
            break;
        }
    }
    plano->Index(indice);
    return fora;
}

MascarasGrupos::MascarasGrupos(Sessao& sessao) : s_(sessao) {}

void MascarasGrupos::Carrega() {
    alterado_ = false;
    PosicionaFonte(s_);
    db::Tabela& f = *s_.TabFontes;
    for (int n = 1; n <= 9; ++n) mascaras_[static_cast<size_t>(n - 1)] = f.Campo(fnt::Mascara1 + (n - 1)).ComoTexto();
}

bool MascarasGrupos::TerminaEdicao(int grupo, std::string& texto) {
    if (grupo < 1 || grupo > 9) return false;
    std::string& atual = mascaras_[static_cast<size_t>(grupo - 1)];
    const std::string nova = RegraMascara(texto);
    if (nova != atual) {
        std::optional<std::string> fora;
        try {
            fora = PrimeiraContaForaDaMascara(s_, grupo, nova);
        } catch (const std::exception& e) {
            Reporta(s_, db::ERRO_GERAL, e.what());
            texto = atual;
            return false;
        }
        if (fora) {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(kMensagemMascaraRecusada, nova, *fora);
            texto = atual;
            return false;
        }
    }
    atual = texto = nova;
    alterado_ = true;
    return true;
}

bool MascarasGrupos::Grava() {
    if (!alterado_) return true;
    try {
        db::Tabela& f = *s_.TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(static_cast<long>(s_.FonteAtual))});
        if (f.NoMatch()) {
            Reporta(s_, db::ERRO_SEM_REGISTRO, "Parâmetros da empresa não encontrados.");
            return false;
        }
        f.Edit();
        for (int n = 1; n <= 9; ++n) f.Define(fnt::Mascara1 + (n - 1), db::Valor(mascaras_[static_cast<size_t>(n - 1)]));
        f.Update();
    } catch (const db::ErroBanco& e) {
        Reporta(s_, e.numero, e.what());
        return false;
    } catch (const std::exception& e) {
        Reporta(s_, db::ERRO_GERAL, e.what());
        return false;
    }
    alterado_ = false;
    return true;
}

}  // namespace ledra
