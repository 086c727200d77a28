// The fields of the ECD and of the ECF that a person fills, one table per file kind: each row a
// field, a value the layout refuses and where it comes from (a box of the window, the settings
// file, the company register). Every row stops the run before its question, names the field where
// the person fills it, writes no file and leaves the earlier file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "support/RaizTemporaria.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/ConfiguracaoEcd.h"
#include "taxfiles/ConfiguracaoEcf.h"
#include "taxfiles/EcdTeste.h"
#include "taxfiles/Ecf.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
namespace cp = db::campos;

// Tells the loops how a row's bad value reaches the run. Janela changes the configuration in
// memory just before the run; Configuracoes sends it through the settings file, written and read
// back, so the reader's own treatment of the value is tested too; Cadastro leaves the
// configuration good and changes the company's register row instead.
enum class Origem { Janela, Configuracoes, Cadastro };

using CamposCadastro = std::vector<std::pair<db::CampoTabela, std::string>>;

// Builds the place of a box, tab and caption, from message 5314, so the expected text follows the
// catalogue's wording instead of repeating it here. The caption must match the window's letter by
// letter, its final colon included where it has one.
std::string Caixa(const char* aba, const char* legenda) { return MontaTextoMensagem(5314, aba, legenda); }
// The line expected for a field that is filled but badly formed: place, value as typed in
// brackets, then the form it should have. With the value "abc" and kData it ends " (abc): uma data
// que exista, dd/mm/aaaa". A field that is empty is told by its place alone, without this.
std::string Forma(const std::string& local, const std::string& valor, const std::string& forma) {
    return local + " (" + valor + "): " + forma;
}
// The constants from here on are the wording of the forms, compared letter by letter with what the
// run shows: a change of wording in the program has to be made here too.
constexpr const char* kCnpj = "um CNPJ de 14 dígitos com os dígitos verificadores corretos";
// Digitos(3) gives "3 dígitos, sem outros caracteres": the count is exact and punctuation breaks
// it, so "9" and "abc" both fail a three-digit code.
std::string Digitos(int n) { return std::to_string(n) + " dígitos, sem outros caracteres"; }
constexpr const char* kData = "uma data que exista, dd/mm/aaaa";
constexpr const char* kEstado = "a sigla de um dos 27 estados, em maiúsculas";
// The 35 belongs to the state of the company these tests mount. The codes used against it, 3304557
// and 33212345678, have the right number of digits and fail on their first two alone.
constexpr const char* kCodigoDeSP = "começar pelo código do estado da empresa (35)";
// The euro sign is in this list although Windows-1252 has it: the files of the layout are
// ISO-8859-1, which has neither it nor emojis.
constexpr const char* kForaDoLeiaute = "sem caracteres que o leiaute não aceita (como € e emojis, que o arquivo gravaria como \"?\")";
// The common start of three refusals: the rows add ": esta não está no plano de contas", ": esta é
// sintética" or ": esta está marcada para exclusão" to say which part of the rule the account
// broke.
constexpr const char* kContaI015 = "uma conta analítica do plano de contas, não marcada para exclusão";

// Fixture of both tables. A row goes through it in a fixed order: MudaCadastro, an earlier file
// with the bytes "anterior" put in place, the run, ConfereRecusa, Restaura. The company is mounted
// once per test, so a row that skipped Restaura would leave its bad register to the rows after it.
class CamposInformados : public EcdTeste {
protected:
    // Changes the company's register row; the old values are put back by Restaura.
    void MudaCadastro(const CamposCadastro& campos) {
        // Puts the shared company table on the row to edit. If the company isn't found, the
        // assertion leaves this helper before anything is saved or changed, so antes_ gains
        // nothing to restore.
        ASSERT_TRUE(LocalizaEmpresa(*sessao, 1, sessao->FonteAtual, "", true));
        db::Tabela& e = *sessao->TabEmpresas;
        // The old values are read before the edit begins, since afterwards the row would already
        // give the new ones. With an empty list nothing is saved, and the edit below writes no
        // field.
        for (const auto& [campo, valor] : campos) antes_.push_back({campo, e.Campo(campo).ComoTexto()});
        e.Edit();
        for (const auto& [campo, valor] : campos) e.Define(campo, db::Valor(valor));
        e.Update();
    }
    void Restaura() {
        // Rows that didn't touch the register have nothing saved and end here, without looking up
        // the company.
        if (antes_.empty()) return;
        // Located again rather than trusted to be still current: a whole run went by on the same
        // session since MudaCadastro, and writing the old values to another row would spoil it.
        ASSERT_TRUE(LocalizaEmpresa(*sessao, 1, sessao->FonteAtual, "", true));
        db::Tabela& e = *sessao->TabEmpresas;
        e.Edit();
        // Written back last to first, so the oldest value wins. If a field went from A to B and
        // then to C over two calls of MudaCadastro, antes_ holds A and then B; this writes B first
        // and A after it.
        for (auto it = antes_.rbegin(); it != antes_.rend(); ++it) e.Define(it->first, db::Valor(it->second));
        e.Update();
        // Without this the next Restaura would write these values once more, and the list would
        // grow with each row of the table.
        antes_.clear();
    }
    // The run refused with `mensagem` last, naming `apontados`, before its question; no file and
    // the earlier one as it was.
    void ConfereRecusa(int mensagemFinal, int mensagem, const std::vector<std::string>& apontados, const fs::path& arquivo) {
        // The number is checked twice: here as the run returns it to its caller, and below as the
        // last message a person saw. The two could part if a later message followed the refusal.
        EXPECT_EQ(mensagemFinal, mensagem);
        // Stops here when nothing was shown, because back() on an empty list is undefined.
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas.back().numero, mensagem);
        // Compares the whole list in its order, so a field named too many, one left out or two
        // swapped fail as well. This is why the rows keep the fields they don't test well filled.
        EXPECT_EQ(mensagens.chamadas.back().textos.at(0), JuntaLinhas(apontados));
        // 1219 is the question of the run: seeing it would mean the person was asked to go on
        // before the bad field was told.
        EXPECT_FALSE(mensagens.Mostrou(1219));
        // The loop wrote these bytes just before the run. Comparing them catches a file rewritten,
        // cut to nothing or removed, which a look at the result alone would miss.
        EXPECT_EQ(LeArquivo(arquivo), "anterior");
    }

private:
    // Old register values still to be put back, in the order they were read; empty when the
    // company's row stands as mounted.
    std::vector<std::pair<db::CampoTabela, std::string>> antes_;
};

// The ECD.
TEST_F(CamposInformados, EcdRecusaCadaCampoSemArquivo) {
    // The year 2018 and the company are shared by the whole table, so a row may change only its
    // own copy of the settings, or the register by way of MudaCadastro.
    MontaEmpresa(2018);
    // One row of the ECD's table. `muda` is null in the rows of the register, which leave the
    // boxes as they are. `mensagem` goes with the shape of `apontados`: 5311 lists the places of
    // empty fields alone, while 5470 lists places with the value and the form wanted, as Forma
    // writes them.
    struct Caso {
        const char* nome;
        Origem origem;
        std::function<void(ConfiguracaoEcd&)> muda;  // the boxes, or what the settings file holds
        CamposCadastro cadastro;
        int mensagem;
        std::vector<std::string> apontados;
    };
    // Fills the four boxes that a J932 needs, with a CPF whose check digits are right, so a row
    // can spoil one of them and expect that one alone to be named. Filling any box of the tab is
    // enough to need the four: the row with just an e-mail has all of them named.
    auto j932 = [](ConfiguracaoEcd& c) {
        c.J930[25] = "ANA SUBSTITUTA";
        c.J930[26] = "11144477735";
        c.J930[27] = "PROCURADORA";
        c.J930[28] = "309";
    };
    const std::string cnpj = LocalCadastroSped("CNPJ / CPF");
    const std::string contasI015 = Caixa("Ad. 1", "I015: Identificação de contas");
    // The rows call j932 by reference, so this table can't outlive the test's scope. A value made
    // only of blanks, bars or tabs counts as empty: the city "|\t" expects 5311 with its place,
    // not 5470 with its form. Rows that expect two or more fields list them in the order of the
    // boxes.
    const std::vector<Caso> casos{
        {"J932 sem nome", Origem::Janela, [&](ConfiguracaoEcd& c) { j932(c); c.J930[25] = ""; }, {}, 5311,
         {Caixa("J932", "Nome do Signatário:")}},
        {"J932 sem CPF ou CNPJ", Origem::Janela, [&](ConfiguracaoEcd& c) { j932(c); c.J930[26] = " "; }, {}, 5311,
         {Caixa("J932", "CPF ou CNPJ:")}},
        {"J932 sem qualificação", Origem::Janela, [&](ConfiguracaoEcd& c) { j932(c); c.J930[27] = ""; }, {}, 5311,
         {Caixa("J932", "Qualificação:")}},
        {"J932 só com o e-mail", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[20] = "ana@exemplo.com"; }, {}, 5311,
         {Caixa("J932", "Nome do Signatário:"), Caixa("J932", "CPF ou CNPJ:"), Caixa("J932", "Qualificação:"),
          Caixa("J932", "Código qualificação:")}},
        {"J935 só com o número CVM", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[32] = "12345"; }, {}, 5311,
         {Caixa("J935", "Nome do Auditor:"), Caixa("J935", "CPF ou CNPJ:")}},
        {"grande porte sem J935", Origem::Janela, [](ConfiguracaoEcd& c) { c.SE[4] = 1; }, {}, 5311,
         {Caixa("J935", "Nome do Auditor:"), Caixa("J935", "CPF ou CNPJ:")}},
        {"contador sem CRC", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[9] = ""; }, {}, 5311,
         {Caixa("J930-C", "Número CRC:")}},
        {"substituta sem hash", Origem::Janela,
         [](ConfiguracaoEcd& c) {
             // Marks the book as a substitute, which makes the hash of the replaced one needed.
             // The J932 is filled as well because the substitute asks for it; left empty, its
             // boxes would be named beside the hash.
             c.SE[3] = 1;
             c.J930[25] = "ANA SUBSTITUTA";  // the signatories of its verification term (J932)
             c.J930[26] = "11144477735";
             c.J930[27] = "DIRETORA";
             c.J930[28] = "205";
         },
         {}, 5311,
         {Caixa("Ad. 1", "Hash da Escrituração Substituída:")}},
        {"participante de SCP sem a SCP", Origem::Janela, [](ConfiguracaoEcd& c) { c.SE[5] = 1; }, {}, 5311,
         {Caixa("Ad. 1", "Identificação da SCP:")}},
        {"NIRE com pontuação", Origem::Janela, [](ConfiguracaoEcd& c) {
             // Starts with 35 and has eleven digits, so the state and the count are right: it's
             // the dots alone that break the form.
             c.I030[2] = "35.212.345.678";
             c.SE[2] = 1;
         }, {}, 5470, {Forma(Caixa("I030", "NIRE - Identificação da Empresa"), "35.212.345.678", Digitos(11))}},
        {"data de arquivamento como digitada", Origem::Janela, [](ConfiguracaoEcd& c) { c.I030[3] = "15/03/2010"; }, {},
         5470, {Forma(Caixa("I030", "Data arquivamento: Atos constitutivos"), "15/03/2010", kData)}},
        {"data de arquivamento que não existe", Origem::Janela, [](ConfiguracaoEcd& c) { c.I030[4] = "31022010"; }, {},
         5470, {Forma(Caixa("I030", "Data arquivamento - Sociedade empresária"), "31022010", kData)}},
        {"encerramento que não é data", Origem::Janela, [](ConfiguracaoEcd& c) { c.I030[7] = "abc"; }, {}, 5470,
         {Forma(Caixa("I030", "Data de encerramento do exercício social"), "abc", kData)}},
        {"código de qualificação com letras", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[3] = "abc"; }, {}, 5470,
         {Forma(Caixa("J930-S", "Código qualificação:"), "abc", Digitos(3))}},
        {"código do J932 de um algarismo", Origem::Janela, [&](ConfiguracaoEcd& c) { j932(c); c.J930[28] = "9"; }, {},
         5470, {Forma(Caixa("J932", "Código qualificação:"), "9", Digitos(3))}},
        {"SCP do livro S de três algarismos", Origem::Janela, [](ConfiguracaoEcd& c) {
             // The one row of book S, which is why the loop keeps a second path for the earlier
             // file.
             c.Livro = 'S';
             c.SE[5] = 2;
             c.CSCP = "123";
         }, {}, 5470, {Forma(Caixa("Ad. 1", "Identificação da SCP:"), "123", kCnpj)}},
        {"SCP do 0035 com dígito errado", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.SE[5] = 1;
             // Wrong in the second check digit alone. For 987654320001 the first weighted sum is
             // 222, remainder 2 by 11, which gives 9; the second is 245, remainder 3, which gives
             // 8. The number should therefore end in 98 and this one ends in 90, so a check of the
             // first digit alone would let it through.
             c.CSCP = "98765432000190";
         }, {}, 5470, {Forma(Caixa("Ad. 1", "Identificação da SCP:"), "98765432000190", kCnpj)}},
        {"validade do CRC que não existe", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[19] = "31022018"; }, {}, 5470,
         {Forma(Caixa("J930-C", "Data Validade CRC:"), "31022018", kData)}},
        // numbers of order are digits; the associated book's kind is 0 or 1
        {"número de ordem com letra", Origem::Janela, [](ConfiguracaoEcd& c) { c.I030[0] = "1A"; }, {}, 5470,
         {Forma(Caixa("I030", "Número de ordem de escrituração"), "1A", "somente dígitos")}},
        {"número de ordem ordinal", Origem::Janela, [](ConfiguracaoEcd& c) { c.I030[0] = "1º"; }, {}, 5470,
         {Forma(Caixa("I030", "Número de ordem de escrituração"), "1º", "somente dígitos")}},
        {"número de ordem do livro associado", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'A';
             c.I012[0] = "Livro 1";
         }, {}, 5470, {Forma(Caixa("I012", "Número de ordem associado"), "Livro 1", "somente dígitos")}},
        {"tipo de escrituração do livro associado", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             // The first line stays as the good I012 of the base and the second is wrong in two
             // boxes. Both are told in one refusal, each with "(linha 02)", so the person knows
             // which line of the list to open.
             c.LivrosI012 = {c.I012, {"2B", "DIARIO AUXILIAR DE COMPRAS", "X", ""}};
         }, {}, 5470,
         {Forma(Caixa("I012", "Número de ordem associado (linha 02)"), "2B", "somente dígitos"),
          Forma(Caixa("I012", "Tipo de escrituração (linha 02)"), "X", "0 ou 1")}},
        // codes numbered by state begin with the company's
        {"município de outro estado", Origem::Janela, [](ConfiguracaoEcd& c) { c.CodigoMunicipio = "3304557"; }, {}, 5470,
         {Forma(Caixa("Ad. 1", "Código do município"), "3304557", kCodigoDeSP)}},
        {"NIRE de outro estado", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.I030[2] = "33212345678";
             c.SE[2] = 1;
         }, {}, 5470, {Forma(Caixa("I030", "NIRE - Identificação da Empresa"), "33212345678", kCodigoDeSP)}},
        // what ISO-8859-1 lacks would be written "?"
        {"signatário com emoji", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[0] = "JOSE DA SILVA 😀"; }, {}, 5470,
         {Forma(Caixa("J930-S", "Nome do Signatário:"), "JOSE DA SILVA 😀", kForaDoLeiaute)}},
        // ... in the boxes a person may leave empty too
        {"código cadastral do 0007 com euro", Origem::Janela, [](ConfiguracaoEcd& c) { c.I030[6] = "€ 123"; }, {}, 5470,
         {Forma(Caixa("0007", "Código cadastral do empresário"), "€ 123", kForaDoLeiaute)}},
        {"código cadastral da segunda linha do 0007 com emoji", Origem::Janela, [](ConfiguracaoEcd& c) {
             // The first line has no code, which is allowed, and isn't named; the refusal points
             // at the second by its line number.
             c.Registros0007 = {{"JUCESP", ""}, {"SEFAZ", "12😀"}};
         }, {}, 5470, {Forma(Caixa("0007", "Código cadastral do empresário (linha 02)"), "12😀", kForaDoLeiaute)}},
        {"hash do livro associado com euro", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'A';
             c.I012[3] = "ABC€";
         }, {}, 5470, {Forma(Caixa("I012", "Código Hash"), "ABC€", kForaDoLeiaute)}},
        {"hash do livro associado de 41 caracteres", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             // One character over the limit of 40. The letters themselves are accepted by the
             // layout, so the length is the one thing refused.
             c.I012[3] = std::string(41, 'A');
         }, {}, 5470, {Forma(Caixa("I012", "Código Hash"), std::string(41, 'A'), "até 40 caracteres")}},
        {"e-mail do signatário com emoji", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[10] = "jose😀@x.com"; }, {},
         5470, {Forma(Caixa("J930-S", "Email:"), "jose😀@x.com", kForaDoLeiaute)}},
        {"telefone do contador com euro", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[16] = "11€5555"; }, {}, 5470,
         {Forma(Caixa("J930-C", "Telefone"), "11€5555", kForaDoLeiaute)}},
        {"UF do CRC com emoji", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[17] = "😀"; }, {}, 5470,
         {Forma(Caixa("J930-C", "UF:"), "😀", kForaDoLeiaute)}},
        {"número sequencial do CRC com euro", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[18] = "SP/€1"; }, {}, 5470,
         {Forma(Caixa("J930-C", "No.Sequencial:"), "SP/€1", kForaDoLeiaute)}},
        {"e-mail do J932 com euro", Origem::Janela, [&](ConfiguracaoEcd& c) { j932(c); c.J930[20] = "ana€@x.com"; }, {},
         5470, {Forma(Caixa("J932", "Email:"), "ana€@x.com", kForaDoLeiaute)}},
        {"número CVM com emoji", Origem::Janela, [](ConfiguracaoEcd& c) {
             // Name and CPF are good here because a CVM number without them would be refused first
             // as a J935 with empty boxes, as the row with the number alone shows.
             c.J930[30] = "AUDITORES SA";
             c.J930[31] = "52998224725";
             c.J930[32] = "CVM 😀";
         }, {}, 5470, {Forma(Caixa("J935", "Número CVM:"), "CVM 😀", kForaDoLeiaute)}},
        // I015 names accounts of the chart that take the global entries: analytic and kept
        {"conta do I015 fora do plano", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             // The first account is good and isn't named. The second is typed with blanks around
             // it and expected without them, so the account is trimmed before it's looked up and
             // told.
             c.Contas = {"1.1.01.0001", " 9.9.99.0001 "};
         }, {}, 5470, {Forma(contasI015, "9.9.99.0001", kContaI015 + std::string(": esta não está no plano de contas"))}},
        {"conta sintética no I015", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'A';
             c.Contas = {"1.1.01"};
         }, {}, 5470, {Forma(contasI015, "1.1.01", kContaI015 + std::string(": esta é sintética"))}},
        {"conta marcada no I015", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'R';
             c.Contas = {"3.2.01.0002"};
         }, {}, 5470,
         {Forma(contasI015, "3.2.01.0002", kContaI015 + std::string(": esta está marcada para exclusão"))}},
        {"I015 sem conta", Origem::Janela, [](ConfiguracaoEcd& c) {
             c.Livro = 'A';
             // A line of blanks is no account at all, so the answer is the 5311 of an empty field
             // rather than the 5470 of an account missing from the chart.
             c.Contas = {" "};
         }, {}, 5311, {contasI015}},
        // The settings file: what its box would refuse is read as empty and told as empty.
        {"CPF do J932 recusado na leitura", Origem::Configuracoes, [&](ConfiguracaoEcd& c) { j932(c); c.J930[26] = "123"; },
         {}, 5311, {Caixa("J932", "CPF ou CNPJ:")}},
        {"CPF do J935 recusado na leitura", Origem::Configuracoes, [](ConfiguracaoEcd& c) {
             c.J930[30] = "AUDITORES SA";
             // The last digit is one off the valid 52998224725. The same number typed in the
             // window isn't tried here; read from the settings file it comes back empty, so the
             // refusal can't show it and names just the box.
             c.J930[31] = "52998224724";
         }, {}, 5311, {Caixa("J935", "CPF ou CNPJ:")}},
        // ... even when it was the only box of its tab
        {"CPF do J932 sozinho recusado na leitura", Origem::Configuracoes, [](ConfiguracaoEcd& c) { c.J930[26] = "123"; },
         {}, 5311,
         {Caixa("J932", "Nome do Signatário:"), Caixa("J932", "CPF ou CNPJ:"), Caixa("J932", "Qualificação:"),
          Caixa("J932", "Código qualificação:")}},
        {"CPF do J935 sozinho recusado na leitura", Origem::Configuracoes,
         [](ConfiguracaoEcd& c) { c.J930[31] = "52998224724"; }, {}, 5311,
         {Caixa("J935", "Nome do Auditor:"), Caixa("J935", "CPF ou CNPJ:")}},
        {"código de qualificação lido com letras", Origem::Configuracoes, [](ConfiguracaoEcd& c) { c.J930[8] = "Adm"; }, {},
         5470, {Forma(Caixa("J930-C", "Código qualificação:"), "Adm", Digitos(3))}},
        {"município de seis algarismos", Origem::Configuracoes, [](ConfiguracaoEcd& c) { c.CodigoMunicipio = "355030"; },
         {}, 5311, {Caixa("Ad. 1", "Código do município")}},
        {"encerramento que não existe", Origem::Configuracoes, [](ConfiguracaoEcd& c) { c.I030[7] = "31022018"; }, {},
         5311, {Caixa("I030", "Data de encerramento do exercício social")}},
        // The company register.
        {"CNPJ vazio", Origem::Cadastro, nullptr, {{cp::Empresas::CNPJ, ""}}, 5311, {cnpj}},
        {"CNPJ com dígito errado", Origem::Cadastro, nullptr, {{cp::Empresas::CNPJ, "12.345.678/0001-96"}}, 5470,
         {Forma(cnpj, "12.345.678/0001-96", kCnpj)}},
        {"CPF no lugar do CNPJ", Origem::Cadastro, nullptr, {{cp::Empresas::CNPJ, "529.982.247-25"}}, 5470,
         {Forma(cnpj, "529.982.247-25", kCnpj)}},
        {"sem razão social", Origem::Cadastro, nullptr, {{cp::Empresas::Nome, " "}, {cp::Empresas::Nome80, ""}}, 5311,
         {LocalCadastroSped("Razão Social (F3=Nome80)")}},
        {"sem UF", Origem::Cadastro, nullptr, {{cp::Empresas::UF, ""}}, 5311, {LocalCadastroSped("UF")}},
        {"UF que não é estado", Origem::Cadastro, nullptr, {{cp::Empresas::UF, "XX"}}, 5470,
         {Forma(LocalCadastroSped("UF"), "XX", kEstado)}},
        {"sem cidade", Origem::Cadastro, nullptr, {{cp::Empresas::Cidade, ""}}, 5311, {LocalCadastroSped("Cidade")}},
        {"cidade só de barra e tabulação", Origem::Cadastro, nullptr, {{cp::Empresas::Cidade, "|\t"}}, 5311,
         {LocalCadastroSped("Cidade")}},
        {"qualificação só de barra", Origem::Janela, [](ConfiguracaoEcd& c) { c.J930[2] = " | "; }, {}, 5311,
         {Caixa("J930-S", "Qualificação:")}},
        {"razão social com euro", Origem::Cadastro, nullptr, {{cp::Empresas::Nome, "COMERCIO € LTDA"}}, 5470,
         {Forma(LocalCadastroSped("Razão Social (F3=Nome80)"), "COMERCIO € LTDA", kForaDoLeiaute)}},
        {"inscrição estadual com euro", Origem::Cadastro, nullptr, {{cp::Empresas::InscricaoEstadual, "110.042.€"}}, 5470,
         {Forma(LocalCadastroSped("Inscrição Estadual"), "110.042.€", kForaDoLeiaute)}},
    };
    // Paths of the files for the period ending in month 12. They are worked out once, since the
    // rows change neither the year nor the month.
    const fs::path arquivo = CaminhoArquivoEcd(*sessao, 'G', 12);
    const fs::path arquivoS = CaminhoArquivoEcd(*sessao, 'S', 12);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A fresh copy for each row, so a box spoiled by one row doesn't show up in the refusal of
        // the next.
        ConfiguracaoEcd c = Configuracao('G');
        if (k.origem == Origem::Configuracoes) {
            ConfiguracaoEcd salva = Configuracao('G');
            k.muda(salva);
            // The list of 0007 lines is made to agree with the pair of boxes in I030 before
            // saving, so the file holds one line with those same two values.
            salva.Registros0007 = {{salva.I030[5], salva.I030[6]}};
            // The writing has to accept the bad value: it's the reading on the next line that
            // turns a CPF such as "123" into an empty box. If the writing refused it, the row
            // would test nothing of the reader.
            ASSERT_TRUE(GravaConfiguracoes(*sessao, salva));
            LeConfiguracoes(*sessao, c);
        } else if (k.muda) {
            // Reached only with a change to make: calling the null `muda` of a register row would
            // throw.
            k.muda(c);
        }
        MudaCadastro(k.cadastro);
        // Book S has its own file; the rows of the other books put the earlier file at the path of
        // G.
        const fs::path anterior = c.Livro == 'S' ? arquivoS : arquivo;
        RaizTemporaria::GravaBytes(anterior, "anterior");
        // Comes after the setup, so ConfereRecusa judges the messages of this run and not those of
        // saving the settings or of the row before.
        mensagens.Limpa();
        ResultadoEcd r;
        // A refused run gives back no text, and the result must agree with it: Gerado false and
        // the number of the refusal.
        EXPECT_EQ(Gera(c, &r), "");
        EXPECT_FALSE(r.Gerado);
        ConfereRecusa(r.Mensagem, k.mensagem, k.apontados, anterior);
        // what the run kept of the boxes holds no "?" that was never typed
        EXPECT_EQ(LeArquivo(CaminhoConfiguracaoEcd(*sessao)).find('?'), std::string::npos);
        // Has to run before the next row, whose MudaCadastro would otherwise save the bad value as
        // the old one.
        Restaura();
    }
    // The same company and settings untouched write the file.
    ResultadoEcd r;
    // Shows that the rows failed by their own field and not by the base, and that after the whole
    // table the register is back to a state the run accepts.
    EXPECT_NE(Gera(Configuracao('G'), &r), "");
    EXPECT_TRUE(r.Gerado) << r.Mensagem;
}

// The ECF.
TEST_F(CamposInformados, EcfRecusaCadaCampoSemArquivo) {
    MontaEmpresa(2018);
    // Gives a new and complete configuration at each call, which the run accepts as it is: the
    // rows spoil one thing in it, and the end of the test runs it untouched.
    auto base = [] {
        ConfiguracaoEcf c;
        c.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
                  "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
        // In order, the municipality, the legal nature and the economic activity, with 7, 4 and 7
        // digits. The rows of the settings file cut one digit or more from each: "355030", "206"
        // and "47121".
        c.CodigoMunicipio = {"3550308", "2062", "4712100"};
        c.Cmb10[1] = 1;  // the small company closes its result once, in December: a yearly period
        return c;
    };
    // One row of the ECF's table. The window rows use `janela`, the settings rows use `linhas` and
    // leave `janela` null. 5415 goes with places of empty fields and 5471 with values in the wrong
    // form, the counterparts of the ECD's 5311 and 5470.
    struct Caso {
        const char* nome;
        Origem origem;
        std::function<void(ConfiguracaoEcf&)> janela;
        std::vector<std::pair<size_t, std::string>> linhas;  // lines of MagneticoECF.Txt (1-based)
        CamposCadastro cadastro;
        int mensagem;
        std::vector<std::string> apontados;
    };
    const char* const data = "Data da Situação Especial ou Evento:";
    // The year is part of the form: 01/07/2017 exists and is refused all the same, because the
    // file is of 2018.
    const std::string dataDoAno = "uma data que exista dentro de 2018, dd/mm/aaaa";
    const std::string cnpj = LocalCadastroSped("CNPJ / CPF");
    // Makes the change for a special situation and its date as typed, slashes or not. Both are
    // captured by value because the function returned is called later, from the table; `dia` is
    // just a pointer, so it must be given a string literal.
    auto evento = [](int situacao, const char* dia) {
        return [situacao, dia](ConfiguracaoEcf& c) {
            c.CmbSE[0] = situacao;
            c.Text2 = dia;
        };
    };
    const std::vector<Caso> casos{
        {"signatário sem e-mail", Origem::Janela, [](ConfiguracaoEcf& c) { c.J930[10] = ""; }, {}, {}, 5415,
         {Caixa("J0930-S", "Email:")}},
        {"contador sem telefone", Origem::Janela, [](ConfiguracaoEcf& c) { c.J930[16] = " "; }, {}, {}, 5415,
         {Caixa("J0930-C", "Telefone")}},
        {"contador sem CRC", Origem::Janela, [](ConfiguracaoEcf& c) { c.J930[9] = ""; }, {}, {}, 5415,
         {Caixa("J0930-C", "Número CRC:")}},
        {"código de qualificação com letras", Origem::Janela, [](ConfiguracaoEcf& c) { c.J930[3] = "Adm"; }, {}, {}, 5471,
         {Forma(Caixa("J0930-S", "Código qualificação:"), "Adm", Digitos(3))}},
        {"participante de SCP sem a SCP", Origem::Janela, [](ConfiguracaoEcf& c) {
             c.CmbSE[2] = 1;
             // A quantity of three digits, as its box wants, so the empty SCP is the only thing to
             // name.
             c.Text3 = "001";
         }, {}, {}, 5415, {Caixa("Adicional 1", "Identificação da SCP:")}},
        {"SCP de três algarismos", Origem::Janela, [](ConfiguracaoEcf& c) {
             c.CmbSE[2] = 1;
             c.Text3 = "001";
             c.CSCP = "123";
         }, {}, {}, 5471, {Forma(Caixa("Adicional 1", "Identificação da SCP:"), "123", kCnpj)}},
        {"SCP da ECF da SCP com dígito errado", Origem::Janela, [](ConfiguracaoEcf& c) {
             c.CmbSE[2] = 2;
             // The right check digits of 123456780001 are 95, so this well-sized number fails on
             // them alone.
             c.CSCP = "12345678000100";
         }, {}, {}, 5471, {Forma(Caixa("Adicional 1", "Identificação da SCP:"), "12345678000100", kCnpj)}},
        {"quantidade de SCP de um algarismo", Origem::Janela, [](ConfiguracaoEcf& c) {
             c.CmbSE[2] = 1;
             // One digit where three are wanted, "002" being the form. The SCP below has valid
             // check digits, so the quantity is told by itself.
             c.Text3 = "2";
             c.CSCP = "11222333000181";
         }, {}, {}, 5471, {Forma(Caixa("0020", "Quantidade de SCP da PJ:"), "2", Digitos(3))}},
        {"evento em letras", Origem::Janela, evento(1, "abc"), {}, {}, 5471,
         {Forma(Caixa("Adicional 1", data), "abc", dataDoAno)}},
        {"evento em 31 de fevereiro", Origem::Janela, evento(1, "31/02/2018"), {}, {}, 5471,
         {Forma(Caixa("Adicional 1", data), "31/02/2018", dataDoAno)}},
        {"evento no mês 13", Origem::Janela, evento(2, "15/13/2018"), {}, {}, 5471,
         {Forma(Caixa("Adicional 1", data), "15/13/2018", dataDoAno)}},
        {"evento de outro ano", Origem::Janela, evento(3, "01/07/2017"), {}, {}, 5471,
         {Forma(Caixa("Adicional 1", data), "01/07/2017", dataDoAno)}},
        {"inclusão no Simples em 30 de fevereiro", Origem::Janela, evento(8, "30022018"), {}, {}, 5471,
         {Forma(Caixa("Adicional 1", data), "30022018", dataDoAno)}},
        {"percentual da cisão em letras", Origem::Janela, [](ConfiguracaoEcf& c) {
             c.CmbSE[0] = 6;
             // The date after it is a good one within 2018, so the refusal names the percentage
             // and not the date of the event.
             c.Text1 = "abc";
             c.Text2 = "01/07/2018";
         }, {}, {}, 5471,
         {Forma(Caixa("Adicional 1", "% do Patrimônio Remanescente (Cisão):"), "abc",
                "um percentual de 0 a 100, com até 4 decimais depois da vírgula")}},
        // The settings file: its lines read as they stand.
        {"município de seis algarismos", Origem::Configuracoes, nullptr, {{68, "355030"}}, {}, 5471,
         {Forma(Caixa("Adicional 1", "Código do Município (MUNI)"), "355030", Digitos(7))}},
        {"natureza jurídica de três algarismos", Origem::Configuracoes, nullptr, {{70, "206"}}, {}, 5471,
         {Forma(Caixa("Adicional 1", "Código da Natureza Jurídica (NAJU)"), "206", Digitos(4))}},
        {"CNAE de cinco algarismos", Origem::Configuracoes, nullptr, {{72, "47121"}}, {}, 5471,
         {Forma(Caixa("Adicional 1", "Código da Atividade Econômica (CNAE)"), "47121", Digitos(7))}},
        {"e-mail do signatário vazio", Origem::Configuracoes, nullptr, {{51, ""}}, {}, 5415, {Caixa("J0930-S", "Email:")}},
        {"evento que não existe", Origem::Configuracoes, nullptr, {{61, " 1 "}, {66, "31/02/2018"}}, {}, 5471,
         {Forma(Caixa("Adicional 1", data), "31/02/2018", dataDoAno)}},
        // The company register.
        {"sem logradouro", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Logradouro, ""}}, 5415,
         {LocalCadastroSped("Logradouro")}},
        {"sem número", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Numero, " "}}, 5415, {LocalCadastroSped("Número")}},
        {"complemento com emoji", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Complemento, "SALA 😀"}}, 5471,
         {Forma(LocalCadastroSped("Complemento"), "SALA 😀", kForaDoLeiaute)}},
        {"sem bairro", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Bairro, ""}}, 5415, {LocalCadastroSped("Bairro")}},
        {"bairro só de barra", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Bairro, "|"}}, 5415,
         {LocalCadastroSped("Bairro")}},
        {"sem CEP", Origem::Cadastro, nullptr, {}, {{cp::Empresas::CEP, ""}}, 5415, {LocalCadastroSped("CEP")}},
        {"CEP de sete algarismos", Origem::Cadastro, nullptr, {}, {{cp::Empresas::CEP, "0131-100"}}, 5471,
         {Forma(LocalCadastroSped("CEP"), "0131-100", Digitos(8))}},
        {"sem e-mail", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Email, ""}}, 5415, {LocalCadastroSped("E-Mail")}},
        {"sem UF", Origem::Cadastro, nullptr, {}, {{cp::Empresas::UF, ""}}, 5415, {LocalCadastroSped("UF")}},
        {"UF que não é estado", Origem::Cadastro, nullptr, {}, {{cp::Empresas::UF, "XX"}}, 5471,
         {Forma(LocalCadastroSped("UF"), "XX", kEstado)}},
        {"município de outro estado", Origem::Janela, [](ConfiguracaoEcf& c) { c.CodigoMunicipio[0] = "3304557"; }, {}, {},
         5471, {Forma(Caixa("Adicional 1", "Código do Município (MUNI)"), "3304557", kCodigoDeSP)}},
        {"razão social com emoji", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Nome, "COMERCIO 😀 LTDA"}}, 5471,
         {Forma(LocalCadastroSped("Razão Social (F3=Nome80)"), "COMERCIO 😀 LTDA", kForaDoLeiaute)}},
        {"contador com euro", Origem::Janela, [](ConfiguracaoEcf& c) { c.J930[5] = "MARIA €"; }, {}, {}, 5471,
         {Forma(Caixa("J0930-C", "Nome do Contador:"), "MARIA €", kForaDoLeiaute)}},
        {"CNPJ vazio", Origem::Cadastro, nullptr, {}, {{cp::Empresas::CNPJ, ""}}, 5415, {cnpj}},
        {"CPF no lugar do CNPJ", Origem::Cadastro, nullptr, {}, {{cp::Empresas::CNPJ, "529.982.247-25"}}, 5471,
         {Forma(cnpj, "529.982.247-25", kCnpj)}},
        {"sem razão social", Origem::Cadastro, nullptr, {}, {{cp::Empresas::Nome, ""}, {cp::Empresas::Nome80, ""}}, 5415,
         {LocalCadastroSped("Razão Social (F3=Nome80)")}},
    };
    const fs::path arquivo = CaminhoArquivoEcf(*sessao);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ConfiguracaoEcf c = base();
        if (k.origem == Origem::Configuracoes) {
            // Saves a good configuration first and then changes lines in the file itself, so the
            // bad text reaches the reader exactly as written in the row, without passing through
            // the saving.
            ASSERT_TRUE(GravaConfiguracaoEcf(*sessao, c));
            auto linhas = texto::LeArquivoTexto(CaminhoConfiguracaoEcf(*sessao)).linhas;
            for (const auto& [n, t] : k.linhas) linhas.at(n - 1) = t;
            ASSERT_TRUE(texto::GravaArquivoTexto(CaminhoConfiguracaoEcf(*sessao), linhas));
            // Replaces the whole configuration by what was read, so the run sees nothing of base()
            // that the file didn't keep.
            c = LeConfiguracaoEcf(*sessao);
        } else if (k.janela) {
            k.janela(c);
        }
        MudaCadastro(k.cadastro);
        RaizTemporaria::GravaBytes(arquivo, "anterior");
        mensagens.Limpa();
        // The result must say the same as the messages: not generated, with the number of the last
        // refusal shown.
        const ResultadoEcf r = GeraEcf(*sessao, c);
        EXPECT_FALSE(r.Gerado);
        ConfereRecusa(r.Mensagem, k.mensagem, k.apontados, arquivo);
        EXPECT_EQ(LeArquivo(CaminhoConfiguracaoEcf(*sessao)).find('?'), std::string::npos);
        Restaura();
    }
    // The untouched base writes the file, so each refusal above came from its row, and the
    // register was put back after the last one.
    const ResultadoEcf r = GeraEcf(*sessao, base());
    EXPECT_TRUE(r.Gerado) << r.Mensagem;

    // Every list of one run told together: an empty e-mail, a CPF with a wrong check digit and a
    // municipality of six digits.
    ConfiguracaoEcf c = base();
    // Three faults of different kinds at once. A run that stopped at its first list would make the
    // person come back three times.
    c.J930[10] = "";
    // The right digits are 09. A CPF with wrong digits has a list of its own, 5416, which tells
    // the number in brackets and no form.
    c.J930[1] = "123.456.789-00";
    c.CodigoMunicipio[0] = "355030";
    RaizTemporaria::GravaBytes(arquivo, "anterior");
    mensagens.Limpa();
    const ResultadoEcf juntos = GeraEcf(*sessao, c);
    EXPECT_FALSE(juntos.Gerado);
    // The order is part of what is checked: empty fields, then the CPF, then the wrong forms. The
    // three lines below read the messages by this position.
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5415, 5416, 5471}));
    EXPECT_EQ(mensagens.chamadas.at(0).textos.at(0), Caixa("J0930-S", "Email:"));
    EXPECT_EQ(mensagens.chamadas.at(1).textos.at(0), Caixa("J0930-S", "CPF:") + " (123.456.789-00)");
    EXPECT_EQ(mensagens.chamadas.at(2).textos.at(0),
              Forma(Caixa("Adicional 1", "Código do Município (MUNI)"), "355030", Digitos(7)));
    EXPECT_EQ(LeArquivo(arquivo), "anterior");
}

// The settings files are Windows-1252: a text with a character they lack (an emoji) is never
// written as "?". "Salvar" writes nothing and 5661 names the text; a run keeps nothing and its check
// names the field (5470, 5471); a character the settings file holds and the layout refuses ("€")
// is kept as typed.
TEST_F(CamposInformados, ConfiguracoesNaoGuardamUmaInterrogacaoQueNinguemDigitou) {
    MontaEmpresa(2018);
    const fs::path ecd = CaminhoConfiguracaoEcd(*sessao);
    ASSERT_TRUE(GravaConfiguracoes(*sessao, Configuracao('G')));
    // The bytes of a good settings file, used both to start each row from the same point and to
    // tell whether a run or a save touched it.
    const std::string guardado = LeArquivo(ecd);
    const std::string recusa = MontaTextoMensagem(5661, "JOSE DA SILVA 😀");
    EXPECT_EQ(recusa, "As configurações não foram gravadas: estes textos têm caracteres que o arquivo de configurações "
                      "não guarda (como emojis), que ele gravaria como \"?\". Digite-os sem esses caracteres.\n\n"
                      "JOSE DA SILVA 😀");
    // `guarda` is expected of both ways of writing the settings: the run, which keeps the boxes by
    // itself, and the explicit save. They must agree on the same text.
    struct Caso {
        const char* nome;
        std::function<void(ConfiguracaoEcd&)> muda;
        std::vector<int> mensagens;  // of the run
        bool guarda;                 // the run keeps the boxes
    };
    // The euro sign exists in Windows-1252, as byte 0x80, and not in ISO-8859-1: the settings keep
    // it and the layout refuses it. An emoji is in neither, so its rows are refused by the layout
    // and not kept either.
    const Caso casos[] = {
        {"emoji no signatário", [](ConfiguracaoEcd& c) { c.J930[0] = "JOSE DA SILVA 😀"; }, {5470}, false},
        {"emoji numa linha do 0007", [](ConfiguracaoEcd& c) { c.Registros0007 = {{"JUCESP", ""}, {"SEFAZ", "12😀"}}; },
         {5470}, false},
        {"euro no signatário", [](ConfiguracaoEcd& c) { c.J930[0] = "JOSE € SILVA"; }, {5470}, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Puts back the good file, since the row before may have kept its boxes there.
        RaizTemporaria::GravaBytes(ecd, guardado);
        ConfiguracaoEcd c = Configuracao('G');
        k.muda(c);
        mensagens.Limpa();
        ResultadoEcd r;
        EXPECT_EQ(Gera(c, &r), "");
        // The check of the fields is the one message of the run: that the settings weren't kept
        // isn't told apart, so 5661 must not appear here.
        EXPECT_EQ(mensagens.Numeros(), k.mensagens);
        const std::string depois = LeArquivo(ecd);
        EXPECT_EQ(depois.find('?'), std::string::npos);
        // Looks for the sign as its single byte. The space after \x80 ends the escape; a letter
        // from A to F or a digit there would be taken as part of it.
        if (k.guarda) EXPECT_NE(depois.find("JOSE \x80 SILVA"), std::string::npos);
        else EXPECT_EQ(depois, guardado);
        // "Salvar"
        mensagens.Limpa();
        // The same boxes saved on purpose: the result follows `guarda`, and this time a refusal is
        // told, by 5661 alone.
        EXPECT_EQ(GravaConfiguracoes(*sessao, c), k.guarda);
        EXPECT_EQ(mensagens.Numeros(), k.guarda ? std::vector<int>{} : std::vector<int>{5661});
        // A refused save must leave the file byte for byte as it was, not empty or half written.
        if (!k.guarda) { EXPECT_EQ(LeArquivo(ecd), guardado); }
    }
    mensagens.Limpa();
    // Done once more outside the table to compare the whole text shown, with the refused value at
    // its end, and not just its number.
    ConfiguracaoEcd c = Configuracao('G');
    c.J930[0] = "JOSE DA SILVA 😀";
    EXPECT_FALSE(GravaConfiguracoes(*sessao, c));
    EXPECT_EQ(mensagens.chamadas.at(0).texto, recusa);

    // The ECF's settings file.
    ConfiguracaoEcf f;
    // A configuration good enough to be saved, so that the emoji put in it afterwards is the sole
    // reason for both refusals.
    f.J930 = {"JOSE DA SILVA", "123.456.789-09", "DIRETOR", "205", "", "MARIA", "98765432100", "CONTADOR", "900",
              "SP123456", "jose@x.com", "(11) 5555-1234", "SP", "", "", "maria@x.com", "1155551235", "SP", "", ""};
    f.CodigoMunicipio = {"3550308", "2062", "4712100"};
    f.Cmb10[1] = 1;
    const fs::path ecf = CaminhoConfiguracaoEcf(*sessao);
    ASSERT_TRUE(GravaConfiguracaoEcf(*sessao, f));
    const std::string guardadoEcf = LeArquivo(ecf);
    // Changed only after the good bytes were read into guardadoEcf, which both checks below
    // compare with.
    f.J930[5] = "MARIA 😀";
    mensagens.Limpa();
    EXPECT_FALSE(GeraEcf(*sessao, f).Gerado);
    // As with the ECD, the run tells the field by its own check and says nothing of the settings
    // it didn't keep.
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{5471});
    EXPECT_EQ(LeArquivo(ecf), guardadoEcf);
    mensagens.Limpa();
    EXPECT_FALSE(GravaConfiguracaoEcf(*sessao, f));
    // The same message as the ECD's, naming the text by itself without its box.
    EXPECT_EQ(mensagens.chamadas.at(0).texto, MontaTextoMensagem(5661, "MARIA 😀"));
    EXPECT_EQ(LeArquivo(ecf), guardadoEcf);
}

}  // namespace
}  // namespace ledra::teste
