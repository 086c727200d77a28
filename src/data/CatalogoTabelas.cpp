// The table catalogue: the structure of every table the system creates, as data.
//
// Every reader of these tables goes by field position, so the order of the fields below is part
// of the interface; a few readers go by name, so the names are fixed too (accents included).
//
// Choices made here:
// - A text field without a size of its own holds 255 characters; none of the system's writers
//   puts more than that into one field, so no field is a memo.
// - The fields of a "PrimaryKey" refuse Null: a key without value cannot be sought or ordered.
// - Secondary indexes are unique only where a writer relies on the duplicate-key error (the
//   book and date of a LALUR control account). `Plano` "Conta" and "Reduzido" are not: the import
//   of accounts stages every line of its file, repeated numbers and rejected lines included, in a
//   work table of this same structure; the chart's writers look a number up before they add it.
// - Names and descriptions that an index orders by name compare without regard to case and
//   accents; codes (accounts, reduced codes, centres, flags) compare byte by byte.
#include "data/CatalogoTabelas.h"

#include <array>
#include <string>
#include <utility>

namespace ledra::db {

namespace {

constexpr int kTextoPadrao = 255;

DefCampo Campo(std::string nome, TipoCampo tipo, int tamanho = 0) {
    DefCampo c;
    c.nome = std::move(nome);
    c.tipo = tipo;
    c.tamanho = tamanho;
    return c;
}

DefCampo Long(std::string nome) { return Campo(std::move(nome), TipoCampo::Long); }
DefCampo Integer(std::string nome) { return Campo(std::move(nome), TipoCampo::Integer); }
DefCampo Double(std::string nome) { return Campo(std::move(nome), TipoCampo::Double); }
DefCampo Texto(std::string nome, int tamanho = kTextoPadrao) {
    return Campo(std::move(nome), TipoCampo::Text, tamanho);
}
// One-character flag ("S"/"N", "D"/"C", "A"/"F" ...).
DefCampo Flag(std::string nome) { return Texto(std::move(nome), 1); }
// Name or description ordered by an index: compared without regard to case and accents.
DefCampo Nome(std::string nome, int tamanho = kTextoPadrao) {
    DefCampo c = Texto(std::move(nome), tamanho);
    c.semCaixa = true;
    return c;
}
// Long numbered by the engine when a row is added.
DefCampo Contador(std::string nome) {
    DefCampo c = Long(std::move(nome));
    c.contador = true;
    return c;
}

DefIndice Primario(std::vector<std::string> campos) {
    return DefIndice{"PrimaryKey", std::move(campos), true, true};
}
DefIndice Indice(std::string nome, std::vector<std::string> campos) {
    return DefIndice{std::move(nome), std::move(campos), false, false};
}
DefIndice Unico(std::string nome, std::vector<std::string> campos) {
    return DefIndice{std::move(nome), std::move(campos), true, false};
}

DefTabela Tabela(int numero, std::string nome, std::string descricao, std::vector<DefCampo> campos,
                 std::vector<DefIndice> indices) {
    DefTabela t{numero, std::move(nome), std::move(campos), std::move(indices), std::move(descricao)};
    for (const DefIndice& i : t.indices) {
        if (!i.primario) continue;
        for (const std::string& n : i.campos)
            for (DefCampo& c : t.campos)
                if (c.nome == n) c.obrigatorio = true;
    }
    return t;
}

// The four month columns of `Plano` and `SaldoCentros`, months 1 to 12 ("Debito01" ...).
void AcrescentaMeses(std::vector<DefCampo>& campos) {
    for (int m = 1; m <= 12; ++m) {
        const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
        campos.push_back(Double("Debito" + mm));
        campos.push_back(Double("Credito" + mm));
        campos.push_back(Double("Apuracao" + mm));
        campos.push_back(Double("Previsto" + mm));
    }
}

// ---- general database ----

DefTabela Empresas() {
    std::vector<DefCampo> c{
        Long("Código"),
        Texto("CódigoLivre"),
        Nome("NomeReduzido"),
        Nome("Nome", 40),
        Texto("Logradouro"),
        Texto("Numero"),
        Texto("Complemento"),
        Texto("Bairro"),
        Texto("CEP"),
        Texto("Cidade"),
        Texto("UF", 2),
        Texto("DDD"),
        Texto("Telefone"),
        Texto("Contato"),
        Texto("Ramal"),
        Texto("Fax"),
        Texto("CNPJ"),
        Texto("CEI"),
        Texto("InscricaoEstadual"),
        Texto("InscricaoMunicipal"),
        Texto("Internet"),
        Texto("Email"),
        Texto("Observacao"),
        Texto("CampoLivre1"),
        Texto("CampoLivre2"),
        Texto("CampoLivre3"),
        Texto("CampoLivre4"),
        Texto("Sistemas"),
        Flag("Deletado"),
        Texto("Nome80", 80),
    };
    return Tabela(CAT_EMPRESAS, "Empresas", "o cadastro das empresas", std::move(c),
                  {Primario({"Código"}), Indice("CódigoLivre", {"CódigoLivre"}),
                   Indice("Deletado", {"Deletado"}), Indice("Nome", {"Nome"}),
                   Indice("NomeReduzido", {"NomeReduzido"})});
}

DefTabela Estados() {
    // Campo1 is never read nor written by this system.
    return Tabela(CAT_ESTADOS, "Estados", "as unidades federativas",
                  {Long("Código"), Texto("Campo1"), Texto("UF", 2), Texto("Nome")},
                  {Primario({"Código"}), Indice("UF", {"UF"})});
}

DefTabela Moedas() {
    // The rates are written by another program; Campo0 is never read here. It carries the
    // primary key, so the engine numbers it: two rates of the same currency and day may exist.
    return Tabela(CAT_MOEDAS, "Moedas", "as cotações das moedas",
                  {Contador("Campo0"), Long("Data"), Texto("Moeda"), Double("Cotacao")},
                  {Primario({"Campo0"}), Indice("MoeData", {"Moeda", "Data"})});
}

// ---- basic database ----

DefTabela Mensagens() {
    return Tabela(CAT_MENSAGENS, "Mensagens", "as mensagens do usuário", {Long("Código"), Texto("Descrição", 50)},
                  {Primario({"Código"})});
}

DefTabela Formulas() {
    return Tabela(CAT_FORMULAS, "Fórmulas", "as fórmulas do usuário",
                  {Long("Código"), Texto("Descrição"), Texto("Texto2")},
                  {Primario({"Código"})});
}

DefTabela Fontes() {
    std::vector<DefCampo> c{Long("Empresa")};
    for (int g = 1; g <= 9; ++g) c.push_back(Texto("Mascara" + std::to_string(g)));
    for (DefCampo& f : std::vector<DefCampo>{
             Texto("NomeTitular"),
             Texto("NomeContador"),
             Texto("DocumentoContador"),
             Texto("OrgaoRegistro"),
             Texto("NumeroRegistro"),
             Long("DataRegistro"),
             Integer("NumeroLivro"),
             Integer("NumeroFolha"),
             Integer("PassoReduzido"),
             Texto("Grupos", 4),
             Flag("SomaPendente"),
             Texto("TextoPrejuizo"),
             Flag("Opcao12"),
             Flag("Opcao15"),
             Texto("Texto24"),
             Flag("PossuiParticipante"),
             Flag("EscrituracaoAuxiliar"),
         })
        c.push_back(std::move(f));
    return Tabela(CAT_FONTES, "Fontes", "os dados de escrituração da empresa", std::move(c), {Primario({"Empresa"})});
}

DefTabela Fechamento() {
    return Tabela(CAT_FECHAMENTO, "Fechamento", "os meses fechados",
                  {Integer("Empresa"), Long("Ano"), Integer("Moeda"), Texto("Meses", 12)},
                  {Primario({"Empresa", "Ano", "Moeda"})});
}

// One row per company, year and currency slot: "S" while the sums of that year's chart are
// stale. The row of year 0 says that the company's marks were taken from Fontes.SomaPendente.
DefTabela Somatorias() {
    return Tabela(CAT_SOMATORIAS, "Somatorias", "a marca de somatória pendente do plano de contas",
                  {Integer("Empresa"), Long("Ano"), Integer("Moeda"), Flag("Pendente")},
                  {Primario({"Empresa", "Ano", "Moeda"})});
}

// ---- company management database ----

DefTabela Centros() {
    return Tabela(CAT_CENTROS, "Centros", "os centros de custo",
                  {
                      Texto("Centro", 6),
                      Texto("Descrição"),
                      Texto("Logradouro"),
                      Texto("Numero"),
                      Texto("Complemento"),
                      Texto("Bairro"),
                      Texto("CEP"),
                      Texto("Cidade"),
                      Texto("UF", 2),
                      Texto("Inscricao"),
                      Texto("Observacao"),
                      Texto("CodigoReceita"),
                      Texto("CodigoRecolhimento"),
                  },
                  {Primario({"Centro"})});
}

DefTabela Descricoes() {
    return Tabela(CAT_DESCRICOES, "Descrições", "as descrições padrão", {Long("Código"), Texto("Descrição", 50)},
                  {Primario({"Código"})});
}

DefTabela Historicos() {
    return Tabela(CAT_HISTORICOS, "Históricos", "os históricos padrão", {Long("Código"), Texto("Descrição", 50)},
                  {Primario({"Código"})});
}

DefTabela LancaPad() {
    return Tabela(CAT_LANCAPAD, "LancaPad", "os lançamentos padrão",
                  {
                      Long("Registro"),
                      Texto("Documento"),
                      Flag("DebCred"),
                      Long("Debite"),
                      Texto("HstDebi1"),
                      Texto("HstDebi2"),
                      Flag("CentroDebi"),
                      Long("Credite"),
                      Texto("HstCred1"),
                      Texto("HstCred2"),
                      Flag("CentroCred"),
                      Double("Valor"),
                  },
                  {Primario({"Registro"}), Indice("Debite", {"Debite"}),
                   Indice("Credite", {"Credite"})});
}

DefTabela CentrosPad() {
    return Tabela(CAT_CENTROSPAD, "CentrosPad", "a distribuição dos lançamentos padrão em centros",
                  {Long("Padrão"), Flag("Lado"), Texto("Centro", 6), Double("Valor")},
                  {Primario({"Padrão", "Lado", "Centro"}), Indice("Centro", {"Centro"})});
}

DefTabela CentrosCta() {
    // No primary key: the table is kept on "Centro", which also finds a pair.
    return Tabela(CAT_CENTROSCTA, "CentrosCta", "os centros de custo relacionados às contas", {Texto("Centro", 6), Long("Código")},
                  {Indice("Centro", {"Centro", "Código"}), Indice("Conta", {"Código"})});
}

DefTabela Lalur() {
    return Tabela(CAT_LALUR, "Lalur", "as contas do Lalur - Parte B e da CSLL",
                  {
                      Contador("Registro"),
                      Long("Data"),
                      Texto("Descrição"),
                      Double("Valor3"),
                      Double("Valor4"),
                      Double("Saldo"),
                      Flag("DC"),
                      Flag("Flag"),
                  },
                  // Two control accounts of one book never share a date: the register adds the
                  // row and takes the duplicate-key error as the refusal.
                  {Primario({"Registro"}), Unico("FlagData", {"Flag", "Data"}),
                   Indice("Data", {"Data"})});
}

DefTabela Periodos() {
    // Registro holds the Long `Lalur.Registro` of the control account.
    return Tabela(CAT_PERIODOS, "Periodos", "os valores por período das contas do Lalur - Parte B e da CSLL",
                  {Long("Registro"), Long("Data"), Texto("Historico"), Double("Valor")},
                  {Primario({"Registro", "Data"})});
}

DefTabela Participa() {
    // Sizes are the lengths the participants register stores.
    return Tabela(CAT_PARTICIPA, "Participa", "os participantes",
                  {
                      Contador("Código"),                // 0
                      Texto("DataInclusao", 10),         // 1
                      Nome("Reduzido", 20),              // 2
                      Texto("NomeFantasia", 50),         // 3
                      Texto("RazaoSocial", 50),          // 4
                      Texto("Logradouro", 50),           // 5
                      Texto("Numero", 5),                // 6
                      Texto("Complemento", 20),          // 7
                      Texto("Bairro", 30),               // 8
                      Texto("CEP", 8),                   // 9
                      Texto("Cidade", 40),               // 10
                      Texto("UF", 2),                    // 11
                      Texto("NomePais", 40),             // 12
                      Texto("CaixaPostal", 10),          // 13
                      Texto("CEPCaixaPostal", 8),        // 14
                      Texto("DDD", 3),                   // 15
                      Texto("Telefone", 10),             // 16
                      Texto("Ramal", 5),                 // 17
                      Texto("Contato", 30),              // 18
                      Texto("Fax", 10),                  // 19
                      Texto("CNPJ", 20),                 // 20
                      Texto("CNAE", 15),                 // 21
                      Texto("PASEP", 15),                // 22
                      Texto("CEI", 15),                  // 23
                      Texto("CCM", 15),                  // 24
                      Texto("NIT", 15),                  // 25
                      Texto("SUFRAMA", 15),              // 26
                      Texto("InscricaoMunicipal", 15),   // 27
                      Texto("InscricaoEstadual", 15),    // 28
                      Texto("InscricaoEstadualST", 15),  // 29
                      Texto("Internet", 50),             // 30
                      Texto("Email", 50),                // 31
                      Texto("Observacao", 50),           // 32
                      Texto("CodigoMunicipio", 10),      // 33
                      Texto("CodigoEstado", 10),         // 34
                      Texto("Pais", 10),                 // 35
                      Long("DataInicial"),               // 36
                      Long("DataFinal"),                 // 37
                      Texto("Relacionamento", 2),        // 38
                  },
                  {Primario({"Código"}), Indice("Reduzido", {"Reduzido"})});
}

// ---- chart database ----

DefTabela Plano() {
    // Código is not a counter: a new account takes the highest code plus 1, computed by the
    // system (also in the import's work table, where it is the line number).
    std::vector<DefCampo> c{
        Long("Código"),
        Texto("Reduzido", 5),
        Texto("Conta"),
        Nome("Descrição"),
        Flag("Tipo"),
        Flag("Natureza"),
        Flag("FlagCentro"),
        Texto("ContaPai"),
        Flag("Selecionado"),
        Flag("Deletado"),
        Double("SaldoInicial"),
    };
    AcrescentaMeses(c);  // 11 to 58
    for (DefCampo& f : std::vector<DefCampo>{
             Double("NaturezaSRP"),
             Double("Valor60"),
             Double("NaturezaSped"),
             Texto("Aglutinacao"),
             Texto("ReferenciaPLC"),
         })
        c.push_back(std::move(f));
    return Tabela(CAT_PLANO, "Plano", "o plano de contas", std::move(c),
                  {Primario({"Código"}), Indice("Conta", {"Conta"}),
                   Indice("Reduzido", {"Reduzido"}),
                   Indice("ContaDes", {"ContaPai", "Descrição"})});
}

DefTabela SaldoCentros() {
    std::vector<DefCampo> c{Long("Código"), Texto("Centro", 6), Double("SaldoInicial")};
    AcrescentaMeses(c);  // 3 to 50
    return Tabela(CAT_SALDOCENTROS, "Centros", "os saldos das contas em centros de custo", std::move(c),
                  {Primario({"Código", "Centro"}), Indice("Centro", {"Centro"})});
}

// ---- journal database ----

DefTabela Lancamentos() {
    return Tabela(CAT_LANCAMENTOS, "Lançamentos", "os lançamentos",
                  {
                      Contador("Registro"),
                      Integer("Mês"),
                      Integer("Dia"),
                      Integer("Lote"),
                      Texto("Documento", 7),
                      Flag("DebCred"),
                      Long("Debite"),
                      Texto("HstDebi1"),
                      Texto("HstDebi2"),
                      Flag("CentroDebi"),
                      Long("Credite"),
                      Texto("HstCred1"),
                      Texto("HstCred2"),
                      Flag("CentroCred"),
                      Double("Valor"),
                      Double("Usuario"),
                      Flag("Contabilizado"),
                      Flag("Deletado"),
                      Long("Participante"),
                      Texto("Texto19"),
                  },
                  {
                      Primario({"Registro"}),
                      Indice("MêsDiaLote", {"Mês", "Dia", "Lote"}),
                      Indice("MêsLoteDia", {"Mês", "Lote", "Dia"}),
                      Indice("LoteMêsDia", {"Lote", "Mês", "Dia"}),
                      Indice("DebiMêsDia", {"Debite", "Mês", "Dia"}),
                      Indice("CredMêsDia", {"Credite", "Mês", "Dia"}),
                      Indice("Participa", {"Participante"}),
                  });
}

DefTabela CentrosLan() {
    return Tabela(CAT_CENTROSLAN, "Centros", "a distribuição dos lançamentos em centros",
                  {Long("Lançamento"), Flag("Lado"), Texto("Centro", 6), Double("Valor")},
                  {Primario({"Lançamento", "Lado", "Centro"}), Indice("Centro", {"Centro"})});
}

DefTabela CapaLote() {
    return Tabela(CAT_CAPALOTE, "CapaLote", "as capas de lote",
                  {
                      Integer("Mês"),
                      Integer("Lote"),
                      Texto("Descrição", 40),
                      Integer("Dia"),
                      Double("Valor"),
                      Double("TotalDebito"),
                      Double("TotalCredito"),
                      Flag("Situacao"),
                      Flag("Deletado"),
                      Flag("Partida"),
                  },
                  {Primario({"Mês", "Lote"})});
}

DefTabela Rascunho() {
    // Registro is not a counter: a new draft takes the last number plus 1.
    return Tabela(CAT_RASCUNHO, "Rascunho", "os lançamentos rascunho",
                  {
                      Long("Registro"),
                      Integer("Mês"),
                      Integer("Dia"),
                      Integer("Lote"),
                      Texto("Documento", 7),
                      Long("Debite"),
                      Texto("HstDebi1"),
                      Texto("HstDebi2"),
                      Long("Credite"),
                      Texto("HstCred1"),
                      Texto("HstCred2"),
                      Double("Valor"),
                      Flag("CentroDebi"),
                      Flag("CentroCred"),
                  },
                  {Primario({"Registro"}), Indice("MêsLoteDia", {"Mês", "Lote", "Dia"}),
                   Indice("Debite", {"Debite"}), Indice("Credite", {"Credite"})});
}

DefTabela CentroRas() {
    return Tabela(CAT_CENTRORAS, "CentroRas", "a distribuição dos lançamentos rascunho em centros",
                  {Long("Rascunho"), Flag("Lado"), Texto("Centro", 6), Double("Valor")},
                  {Primario({"Rascunho", "Lado", "Centro"}), Indice("Centro", {"Centro"})});
}

// A closing undone by a way back and not made again: the settings its batch-992 entries showed,
// which the closing window proposes when it is made again. One row a month.
DefTabela ApuracaoRetida() {
    return Tabela(CAT_APURACAORETIDA, "ApuracaoRetida", "as apurações desfeitas para fazer de novo",
                  {
                      Integer("Mês"),
                      Integer("Dia"),
                      Texto("ContaResultado", 30),
                      Texto("Historico"),
                      Flag("Centros"),
                      Texto("ContaInicial", 30),
                      Texto("ContaFinal", 30),
                  },
                  {Primario({"Mês"})});
}

// An entry of batch 995 held while its month's closing is undone: what it was when held, so that
// the closing made again brings it back as it was, or measured again.
DefTabela LancamentoRetido() {
    return Tabela(CAT_LANCAMENTORETIDO, "LancamentoRetido", "os lançamentos retidos do lote 995",
                  {
                      Long("Registro"),
                      Integer("Mês"),
                      Integer("Dia"),
                      Long("Debite"),
                      Long("Credite"),
                      Double("Valor"),
                      Flag("Contabilizado"),
                      Integer("Medida"),
                      Long("ContaMedida"),
                  },
                  {Primario({"Registro"}), Indice("Mês", {"Mês"})});
}

// ---- work database of the digital bookkeeping writer ----

DefTabela Magnetico() {
    return Tabela(CAT_MAGNETICO, "Magnetico", "o arquivo de trabalho da escrituração contábil digital",
                  {Texto("Conta"), Texto("Centro"), Integer("Dia"), Integer("Mês"),
                   Double("Debito"), Double("Credito")},
                  {Primario({"Conta", "Centro", "Mês", "Dia"}), Indice("MêsDia", {"Mês", "Dia"})});
}

using Catalogo = std::array<DefTabela, CAT_MAIOR + 1>;

Catalogo MontaCatalogo() {
    Catalogo c{};  // numero 0 marks an unassigned entry (0, 2, 3)
    for (DefTabela& t : std::vector<DefTabela>{
             Empresas(),  Estados(),    Moedas(),     Mensagens(),   Formulas(),
             Fontes(),    Fechamento(), Centros(),    Descricoes(),  Historicos(),
             LancaPad(),  CentrosPad(), CentrosCta(), Lalur(),       Periodos(),
             Participa(), Plano(),      SaldoCentros(), Lancamentos(), CentrosLan(),
             CapaLote(),  Rascunho(),   CentroRas(),  Magnetico(), Somatorias(), ApuracaoRetida(), LancamentoRetido(),
         }) {
        const int n = t.numero;
        c[n] = std::move(t);
    }
    return c;
}

const Catalogo& TodoCatalogo() {
    static const Catalogo catalogo = MontaCatalogo();
    return catalogo;
}

// Folds a UTF-8 text to lower case for name matching: ASCII letters and the accented capitals
// of Latin-1 (À to Þ, written C3 80 to C3 9E) are the letters that table and field names use.
std::string Dobra(std::string_view s) {
    std::string r(s);
    for (size_t i = 0; i < r.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(r[i]);
        if (ch >= 'A' && ch <= 'Z') {
            r[i] = static_cast<char>(ch + 32);
        } else if (ch == 0xC3 && i + 1 < r.size()) {
            unsigned char seg = static_cast<unsigned char>(r[i + 1]);
            if (seg >= 0x80 && seg <= 0x9E && seg != 0x97) r[i + 1] = static_cast<char>(seg + 0x20);
            ++i;
        }
    }
    return r;
}

}  // namespace

const DefTabela* CatalogoTabelas(int numero) {
    if (numero < 1 || numero > CAT_MAIOR) return nullptr;
    const DefTabela& t = TodoCatalogo()[numero];
    return t.numero == numero ? &t : nullptr;
}

int PosicaoCampo(const DefTabela& tabela, std::string_view nome) {
    const std::string alvo = Dobra(nome);
    for (size_t i = 0; i < tabela.campos.size(); ++i)
        if (Dobra(tabela.campos[i].nome) == alvo) return static_cast<int>(i);
    return -1;
}

int PosicaoCampo(int numero, std::string_view nome) {
    const DefTabela* t = CatalogoTabelas(numero);
    return t ? PosicaoCampo(*t, nome) : -1;
}

const DefIndice* IndiceCatalogo(int numero, std::string_view nome) {
    const DefTabela* t = CatalogoTabelas(numero);
    if (!t) return nullptr;
    const std::string alvo = Dobra(nome);
    for (const DefIndice& i : t->indices)
        if (Dobra(i.nome) == alvo) return &i;
    return nullptr;
}

}  // namespace ledra::db
