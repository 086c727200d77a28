#pragma once
// The diagnosis on company 7 of EmpresaAbertaTeste, with full rights, a fixed clock (15/03/2024)
// and a message catalogue whose texts are "number|text 1|text 2|text 3", so that the report's
// lines tell which message and which parameters were written.
#include <string>
#include <vector>

#include "maintenance/Diagnostico.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {

class CatalogoFalso : public ServicoMensagensRoteiro {
public:
    std::string TextoMensagem(int numero, const std::string& t1, const std::string& t2,
                              const std::string& t3) override {
        return std::to_string(numero) + "|" + t1 + "|" + t2 + "|" + t3;
    }
};

class DiagnosticoTeste : public EmpresaAbertaTeste {
protected:
    static constexpr double kHoje = 45366.5;  // 15/03/2024, midday

    void SetUp() override;

    // The report's lines (Windows-1252 read back as UTF-8).
    std::vector<std::string> Relatorio() const;
    // The lines of a check's block, from the line after its separator to the line before its
    // closing separator (empty when the title is not in the report).
    std::vector<std::string> Bloco(const std::string& titulo) const;
    // The message numbers of a block's lines.
    std::vector<int> Numeros(const std::vector<std::string>& linhas) const;

    // One check run alone inside its frame, on the report opened afresh.
    void Checa(int indice);

    // Accounts of a small chart: 1 "1" (root, synthetic), 2 "1.1" synthetic, 3 "1.1.1" and 4
    // "1.1.2" analytic.
    void ContasBasicas();
    // A balance row of an account, every amount 0.
    void IncluiSaldoCentro(long conta, const std::string& centro);
    // An entry of side code "A" with both first history lines filled.
    long LancamentoCompleto(int mes, int dia, int lote, long debite, long credite, double valor);
    // A split row of an entry.
    void IncluiDivisao(long lancamento, const std::string& lado, const std::string& centro, double valor);
    // Sets a field of an entry / of an account.
    void DefineLancamento(long registro, int campo, const db::Valor& valor);
    void DefinePlano(long conta, int campo, const db::Valor& valor);
    db::Valor CampoLancamento(long registro, int campo);
    db::Valor CampoPlano(long conta, int campo);
    // Posts the entry (the posting unit); true when it posted.
    bool Contabiliza(long registro, bool contabilizar = true);
    long Conta(const std::string& sql);  // a single number from SQL

    CatalogoFalso catalogo;
    std::unique_ptr<Diagnostico> diag;
};

}  // namespace ledra::teste
