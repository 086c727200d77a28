#include "taxfiles/CamposInformadosSped.h"

#include <algorithm>
#include <set>

#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Estados.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/Sped.h"

namespace ledra {

namespace cp = db::campos;

std::string CadastroSped::NomeArquivo() const {
    const std::string n = TiraEspacos(Nome80);
    return n.empty() ? TiraEspacos(Nome) : n;
}

CadastroSped LeCadastroSped(Sessao& s) {
    CadastroSped c;
    if (!s.TabEmpresas || !LocalizaEmpresa(s, 1, s.FonteAtual, "", true)) return c;
    const db::Tabela& e = *s.TabEmpresas;
    auto t = [&](const db::CampoTabela& campo) { return e.Campo(campo).ComoTexto(); };
    c.Nome = t(cp::Empresas::Nome);
    c.Nome80 = t(cp::Empresas::Nome80);
    c.CNPJ = t(cp::Empresas::CNPJ);
    c.UF = t(cp::Empresas::UF);
    c.Cidade = t(cp::Empresas::Cidade);
    c.Logradouro = t(cp::Empresas::Logradouro);
    c.Numero = t(cp::Empresas::Numero);
    c.Complemento = t(cp::Empresas::Complemento);
    c.Bairro = t(cp::Empresas::Bairro);
    c.CEP = t(cp::Empresas::CEP);
    c.Email = t(cp::Empresas::Email);
    c.InscricaoEstadual = t(cp::Empresas::InscricaoEstadual);
    c.InscricaoMunicipal = t(cp::Empresas::InscricaoMunicipal);
    c.CEI = t(cp::Empresas::CEI);
    return c;
}

std::string LocalCadastroSped(const std::string& legenda) { return "Cadastro da empresa (Edição > Empresa): " + legenda; }

bool DataSpedValida(const std::string& d) {
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return false;
    const int dia = std::stoi(d.substr(0, 2)), mes = std::stoi(d.substr(2, 2)), ano = std::stoi(d.substr(4, 4));
    if (ano < 1900 || mes < 1 || mes > 12 || dia < 1) return false;
    return dia <= UltimoDiaMes(d.substr(2, 6));
}

namespace {

// The captions of the register window (Edição > Empresa) of the fields the files write.
constexpr const char* kNome = "Razão Social (F3=Nome80)";
constexpr const char* kCnpj = "CNPJ / CPF";

// Without blanks at the ends and without punctuation, as the files write codes and numbers.
std::string Limpo(const std::string& t) { return TiraEspacos(TiraPontuacao(t)); }

bool SoDigitosComTamanho(const std::string& t, int n) {
    return static_cast<int>(t.size()) == n && t.find_first_not_of("0123456789") == std::string::npos;
}

// The list being built: each field named by the window's tab and caption or by the register's caption.
class Lista {
public:
    // A window box (or its line of the settings file).
    CampoSped& Caixa(const char* registro, const std::string& aba, const std::string& legenda, const std::string& valor,
                     bool exigido, FormaCampoSped forma = FormaCampoSped::Livre, int digitos = 0) {
        return Inclui(registro, MontaTextoMensagem(5314, aba, legenda), valor, exigido, forma, digitos);
    }
    // A field of the company register.
    CampoSped& Cadastro(const char* registro, const std::string& legenda, const std::string& valor, bool exigido,
                        FormaCampoSped forma = FormaCampoSped::Livre, int digitos = 0) {
        return Inclui(registro, LocalCadastroSped(legenda), valor, exigido, forma, digitos);
    }
    std::vector<CampoSped> campos;

private:
    CampoSped& Inclui(const char* registro, const std::string& local, const std::string& valor, bool exigido,
                      FormaCampoSped forma, int digitos) {
        CampoSped c;
        c.Registro = registro;
        c.Local = local;
        c.Valor = valor;
        c.Digitado = TiraEspacos(valor);
        c.Exigido = exigido;
        c.Forma = forma;
        c.Digitos = digitos;
        campos.push_back(std::move(c));
        return campos.back();
    }
};

std::string DescreveForma(const CampoSped& c) {
    switch (c.Forma) {
        case FormaCampoSped::Digitos: return std::to_string(c.Digitos) + " dígitos, sem outros caracteres";
        case FormaCampoSped::Data: return "uma data que exista, dd/mm/aaaa";
        case FormaCampoSped::DataDoAno: return "uma data que exista dentro de " + std::to_string(c.Ano) + ", dd/mm/aaaa";
        case FormaCampoSped::Cnpj: return "um CNPJ de 14 dígitos com os dígitos verificadores corretos";
        case FormaCampoSped::CnpjOuCpf:
            return "um CNPJ de 14 dígitos ou um CPF de 11 dígitos, com os dígitos verificadores corretos";
        case FormaCampoSped::Percentual: return "um percentual de 0 a 100, com até 4 decimais depois da vírgula";
        case FormaCampoSped::Numero: return "somente dígitos";
        case FormaCampoSped::ZeroOuUm: return "0 ou 1";
        case FormaCampoSped::Estado: return "a sigla de um dos 27 estados, em maiúsculas";
        case FormaCampoSped::CpfOuCnpj:
        case FormaCampoSped::Livre: break;
    }
    return {};
}

bool FormaConfere(const CampoSped& c) {
    switch (c.Forma) {
        case FormaCampoSped::Livre: return true;
        case FormaCampoSped::Digitos: return SoDigitosComTamanho(c.Valor, c.Digitos);
        case FormaCampoSped::Data: return DataSpedValida(c.Valor);
        case FormaCampoSped::DataDoAno: return DataSpedValida(c.Valor) && c.Valor.substr(4) == Format(c.Ano, "0000");
        case FormaCampoSped::CpfOuCnpj: return DocumentoFederalValido(c.Valor);
        case FormaCampoSped::Cnpj: return SoDigitosComTamanho(c.Valor, 14) && DocumentoFederalValido(c.Valor);
        case FormaCampoSped::CnpjOuCpf:
            return (SoDigitosComTamanho(c.Valor, 14) || SoDigitosComTamanho(c.Valor, 11)) &&
                   DocumentoFederalValido(c.Valor);
        case FormaCampoSped::Percentual: return PercentualEcfValido(c.Valor);
        case FormaCampoSped::Numero:
            return !c.Valor.empty() && c.Valor.find_first_not_of("0123456789") == std::string::npos;
        case FormaCampoSped::ZeroOuUm: return c.Valor == "0" || c.Valor == "1";
        case FormaCampoSped::Estado: return CodigoEstadoFederacao(c.Valor) != 0;
    }
    return true;
}

// The ECD's window tabs of the signatories' boxes (indices of ConfiguracaoEcd::J930).
struct PessoaEcd {
    const char* aba;
    const char* nome;
    const char* documento;
    int base;   // name, CPF or CNPJ, qualification, its code, CRC
    int extra;  // e-mail, telephone, CRC state, sequential number, CRC validity date
};

}  // namespace

ApontamentosSped ConfereCamposSped(const std::vector<CampoSped>& campos) {
    ApontamentosSped a;
    std::set<std::string> ditos;
    auto diz = [&](std::vector<std::string>& lista, const std::string& linha) {
        if (ditos.insert(linha).second) lista.push_back(linha);
    };
    for (const CampoSped& c : campos) {
        // judged as the file writes it: a box of bars, tabs or line breaks alone is written blank
        if (sped::VazioNoArquivo(c.Valor)) {
            if (c.Exigido) diz(a.Vazios, c.Local);
            continue;
        }
        if (sped::ForaDaPagina(c.Valor, c.Pagina)) {
            const char* exemplos = c.Pagina == sped::CodigoPagina::Iso88591 ? "como € e emojis" : "como emojis";
            diz(a.Formas, c.Local + " (" + c.Digitado + "): sem caracteres que o leiaute não aceita (" + exemplos +
                              ", que o arquivo gravaria como \"?\")");
            continue;
        }
        if (c.Maximo > 0 && texto::Comprimento(c.Valor) > static_cast<size_t>(c.Maximo)) {
            diz(a.Formas, c.Local + " (" + c.Digitado + "): até " + std::to_string(c.Maximo) + " caracteres");
            continue;
        }
        if (!c.Recusa.empty()) {
            diz(a.Formas, c.Local + " (" + c.Digitado + "): " + c.Recusa);
            continue;
        }
        if (!FormaConfere(c)) {
            if (c.Forma == FormaCampoSped::CpfOuCnpj) diz(a.Documentos, c.Local + " (" + c.Digitado + ")");
            else diz(a.Formas, c.Local + " (" + c.Digitado + "): " + DescreveForma(c));
            continue;
        }
        if (!c.Estado.empty() && c.Valor.compare(0, 2, c.Estado) != 0)
            diz(a.Formas, c.Local + " (" + c.Digitado + "): começar pelo código do estado da empresa (" + c.Estado + ")");
    }
    return a;
}

std::vector<CampoSped> CamposEcd(const ConfiguracaoEcd& c, const CadastroSped& e, int ano,
                                 const ContaInformadaSped& contaI015) {
    Lista l;
    using F = FormaCampoSped;
    const bool novo = ano > 2012 && !c.ModoFCONT;  // 0000's indicators, I030's closing date, J930's extras
    const bool tipoEcd = ano > 2013 && !c.ModoFCONT;  // 0000's TIP_ECD and COD_SCP, record 0035
    auto j = [&](int i) -> const std::string& { return c.J930[static_cast<size_t>(i)]; };
    auto linhaDe = [](size_t i) { return " (linha " + Format(static_cast<long>(i + 1), "00") + ")"; };
    // A box the settings file filled with what its check refused counts as given, so that its
    // tab is checked and the box told as empty, even when it was the tab's only box.
    auto recusado = [&](int de, int ate) {
        for (int i = de; i <= ate; ++i)
            if (c.J930RecusadoNaLeitura[static_cast<size_t>(i)]) return true;
        return false;
    };

    // The municipality and the NIRE begin with the code of the company's state (when it is one).
    const int codigoEstado = CodigoEstadoFederacao(TiraEspacos(e.UF));
    const std::string estado = codigoEstado ? std::to_string(codigoEstado) : std::string();
    CampoSped& municipio = l.Caixa("0000", "Ad. 1", "Código do município", TiraPontuacao(c.CodigoMunicipio), true, F::Digitos, 7);
    municipio.Digitado = TiraEspacos(c.CodigoMunicipio);
    municipio.Estado = estado;
    if (c.Registros0007.size() >= 2) {
        for (size_t i = 0; i < c.Registros0007.size(); ++i) {
            l.Caixa("0007", "0007", "Código da instituição responsável" + linhaDe(i), c.Registros0007[i][0], true);
            l.Caixa("0007", "0007", "Código cadastral do empresário" + linhaDe(i), c.Registros0007[i][1], false);
        }
    } else {
        l.Caixa("0007", "0007", "Código da instituição responsável", c.I030[5], true);
        l.Caixa("0007", "0007", "Código cadastral do empresário", c.I030[6], false);
    }
    // The summarised and the auxiliary diary name their associated books (I012) and the accounts
    // that carry the totals (I015). Form R writes every row of the list when it has two or more,
    // form A the boxes' row alone; the hash is known only once the associated book is validated.
    if (c.Livro == 'R' || c.Livro == 'A') {
        const bool lista = c.Livro == 'R' && c.LivrosI012.size() >= 2;
        const std::vector<std::array<std::string, 4>> livros = lista ? c.LivrosI012 : std::vector{c.I012};
        for (size_t i = 0; i < livros.size(); ++i) {
            const std::string linha = lista ? linhaDe(i) : "";
            l.Caixa("I012", "I012", "Número de ordem associado" + linha, TiraEspacos(livros[i][0]), true, F::Numero);
            l.Caixa("I012", "I012", "Natureza do livro associado" + linha, livros[i][1], true);
            l.Caixa("I012", "I012", "Tipo de escrituração" + linha, TiraEspacos(livros[i][2]), true, F::ZeroOuUm);
            l.Caixa("I012", "I012", "Código Hash" + linha, TiraEspacos(livros[i][3]), false).Maximo = 40;
        }
        // The accounts that take the global entries: at least one, each an analytic account of the chart.
        std::string contas;
        for (const auto& x : c.Contas) contas += TiraEspacos(x);
        if (contas.empty()) l.Caixa("I015", "Ad. 1", "I015: Identificação de contas", contas, true);
        for (const auto& x : c.Contas) {
            const std::string conta = TiraEspacos(x);
            if (conta.empty()) continue;
            CampoSped& campo = l.Caixa("I015", "Ad. 1", "I015: Identificação de contas", conta, true);
            if (contaI015) campo.Recusa = contaI015(conta);
        }
    }
    l.Caixa("I030", "I030", "Número de ordem de escrituração", TiraEspacos(c.I030[0]), true, F::Numero);
    l.Caixa("I030", "I030", "Natureza do livro", c.I030[1], true);
    // The NIRE is required or refused by 0000's indicator (message 5312); it is numbered by state.
    l.Caixa("I030", "I030", "NIRE - Identificação da Empresa", TiraEspacos(c.I030[2]), false, F::Digitos, 11).Estado =
        estado;
    l.Caixa("I030", "I030", "Data arquivamento: Atos constitutivos", c.I030[3], false, F::Data);
    l.Caixa("I030", "I030", "Data arquivamento - Sociedade empresária", c.I030[4], false, F::Data);
    if (novo) l.Caixa("I030", "I030", "Data de encerramento do exercício social", c.I030[7], true, F::Data);

    // The signatories. The company's is required; the accountant's tab when not blank; the
    // substitute's J932 once any of its boxes is filled, and always for a substitute book; the
    // auditors' J935 once any of its boxes is filled, and always for a book of large size or
    // subject to audit.
    const PessoaEcd pessoas[] = {{"J930-S", "Nome do Signatário:", "CPF ou CNPJ:", 0, 10},
                                 {"J930-C", "Nome do Contador:", "CPF:", 5, 15},
                                 {"J932", "Nome do Signatário:", "CPF ou CNPJ:", 25, 20}};
    for (size_t p = 0; p < 3; ++p) {
        const PessoaEcd& k = pessoas[p];
        const bool dada = p == 0   ? true
                          : p == 1 ? !SignatarioEmBrancoEcd(c, 1) || recusado(5, 9) || recusado(15, 19)
                                   : SubstitutoInformadoEcd(c) || recusado(20, 29) || SubstitutaEcd(c, ano);
        if (!dada) continue;
        const char* reg = p == 2 ? "J932" : "J930";
        l.Caixa(reg, k.aba, k.nome, j(k.base), true);
        l.Caixa(reg, k.aba, k.documento, TiraEspacos(j(k.base + 1)), true, F::CpfOuCnpj);
        l.Caixa(reg, k.aba, "Qualificação:", j(k.base + 2), true);
        l.Caixa(reg, k.aba, "Código qualificação:", j(k.base + 3), true, F::Digitos, 3);
        // The accountant (qualification 900) signs with the number of the CRC.
        l.Caixa(reg, k.aba, "Número CRC:", j(k.base + 4), TiraEspacos(j(k.base + 3)) == "900");
        if (novo) {
            const char* const extras[] = {"Email:", "Telefone", "UF:", "No.Sequencial:"};
            for (int e = 0; e < 4; ++e) l.Caixa(reg, k.aba, extras[e], j(k.extra + e), false);
            l.Caixa(reg, k.aba, "Data Validade CRC:", j(k.extra + 4), false, F::Data);
        }
    }
    const bool auditoria = novo && c.SE[4] == 1;
    if (AuditorInformadoEcd(c) || recusado(30, 32) || auditoria) {
        l.Caixa("J935", "J935", "Nome do Auditor:", j(30), true);
        l.Caixa("J935", "J935", "CPF ou CNPJ:", TiraEspacos(j(31)), true, F::CpfOuCnpj);
        l.Caixa("J935", "J935", "Número CVM:", j(32), false);
    }
    // A substitute book names the hash of the book it replaces.
    if (novo) l.Caixa("0000", "Ad. 1", "Hash da Escrituração Substituída:", c.Hash, c.SE[3] == 1);
    // The SCP's own book names the SCP in 0000, a participant's book in 0035: its CNPJ.
    if (tipoEcd && (c.Livro == 'S' || c.SE[5] == 1))
        l.Caixa(c.Livro == 'S' ? "0000" : "0035", "Ad. 1", "Identificação da SCP:", c.CSCP, true, F::Cnpj);

    // The company register: 0000, I030 and J900 name the company, 0000 and I030 its CNPJ.
    for (const char* reg : {"0000", "I030", "J900"}) l.Cadastro(reg, kNome, e.NomeArquivo(), true);
    for (const char* reg : {"0000", "I030"})
        l.Cadastro(reg, kCnpj, Limpo(e.CNPJ), true, F::Cnpj).Digitado = TiraEspacos(e.CNPJ);
    l.Cadastro("0000", "UF", TiraEspacos(e.UF), true, F::Estado);
    l.Cadastro("I030", "Cidade", TiraEspacos(e.Cidade), true);
    // 0000's registration numbers, where given
    l.Cadastro("0000", "Inscrição Estadual", Limpo(e.InscricaoEstadual), false).Digitado = TiraEspacos(e.InscricaoEstadual);
    l.Cadastro("0000", "Inscrição Municipal", Limpo(e.InscricaoMunicipal), false).Digitado = TiraEspacos(e.InscricaoMunicipal);
    return std::move(l.campos);
}

std::vector<CampoSped> CamposManad(const CadastroSped& e) {
    Lista l;
    using F = FormaCampoSped;
    // the MANAD names the company by the register's first name box
    l.Cadastro("0000", kNome, TiraEspacos(e.Nome), true);
    // 0000 carries the company's CNPJ, or the CPF of a person who keeps books, and its state
    l.Cadastro("0000", kCnpj, Limpo(e.CNPJ), true, F::CnpjOuCpf).Digitado = TiraEspacos(e.CNPJ);
    l.Cadastro("0000", "CEI", Limpo(e.CEI), false).Digitado = TiraEspacos(e.CEI);
    l.Cadastro("0000", "UF", TiraEspacos(e.UF), true, F::Estado);
    l.Cadastro("0000", "Inscrição Estadual", Limpo(e.InscricaoEstadual), false).Digitado = TiraEspacos(e.InscricaoEstadual);
    l.Cadastro("0000", "Inscrição Municipal", Limpo(e.InscricaoMunicipal), false).Digitado = TiraEspacos(e.InscricaoMunicipal);
    for (CampoSped& c : l.campos) c.Pagina = sped::CodigoPagina::Windows1252;
    return std::move(l.campos);
}

std::vector<CampoSped> CamposEcf(const ConfiguracaoEcf& c, const CadastroSped& e, int ano) {
    Lista l;
    using F = FormaCampoSped;
    const std::string se = std::string(kSituacoesEcf[0][static_cast<size_t>(c.CmbSE[0])]).substr(0, 1);
    const int tipo = c.CmbSE[2];
    if (tipo == 1) l.Caixa("0020", "0020", "Quantidade de SCP da PJ:", c.Text3, true, F::Digitos, 3);
    // 0930: the signatory and the accountant, each always written.
    constexpr const char* kAbas[2] = {"J0930-S", "J0930-C"};
    for (size_t aba = 0; aba < 2; ++aba) {
        const size_t b = aba * 5;
        const std::string codigo = Limpo(c.J930[b + 3]);
        l.Caixa("0930", kAbas[aba], aba == 0 ? "Nome do Signatário:" : "Nome do Contador:", c.J930[b], true);
        l.Caixa("0930", kAbas[aba], "CPF:", TiraEspacos(c.J930[b + 1]), true, F::CpfOuCnpj);
        l.Caixa("0930", kAbas[aba], "Código qualificação:", codigo, true, F::Digitos, 3).Digitado = TiraEspacos(c.J930[b + 3]);
        l.Caixa("0930", kAbas[aba], "Número CRC:", Limpo(c.J930[b + 4]), codigo == "900");
        l.Caixa("0930", kAbas[aba], "Email:", c.J930[b + 10], true);
        l.Caixa("0930", kAbas[aba], "Telefone", Limpo(c.J930[b + 11]), true);
    }
    // 0030's codes (each from its table) and 0000's event.
    const char* const codigos[3] = {"Código do Município (MUNI)", "Código da Natureza Jurídica (NAJU)",
                                    "Código da Atividade Econômica (CNAE)"};
    constexpr int kDigitos[3] = {7, 4, 7};
    const int codigoEstado = CodigoEstadoFederacao(TiraEspacos(e.UF));
    for (size_t i = 0; i < 3; ++i) {
        CampoSped& codigo = l.Caixa("0030", "Adicional 1", codigos[i], Limpo(c.CodigoMunicipio[i]), true, F::Digitos, kDigitos[i]);
        codigo.Digitado = TiraEspacos(c.CodigoMunicipio[i]);
        // the municipality is numbered by the state of 0030's address
        if (i == 0 && codigoEstado) codigo.Estado = std::to_string(codigoEstado);
    }
    if (se == "6") l.Caixa("0000", "Adicional 1", "% do Patrimônio Remanescente (Cisão):", c.Text1, true, F::Percentual);
    if (se != "0") {
        CampoSped& d = l.Caixa("0000", "Adicional 1", "Data da Situação Especial ou Evento:", Limpo(c.Text2), true, F::DataDoAno);
        d.Ano = ano;
        d.Digitado = TiraEspacos(c.Text2);
    }
    // The SCP: the file's own in 0000 (kind 2), the one the company takes part in in 0035 (kind 1).
    if (tipo == 1 || tipo == 2)
        l.Caixa(tipo == 2 ? "0000" : "0035", "Adicional 1", "Identificação da SCP:", c.CSCP, true, F::Cnpj);

    // The company register: 0000's CNPJ and name, 0030's address.
    l.Cadastro("0000", kCnpj, Limpo(e.CNPJ), true, F::Cnpj).Digitado = TiraEspacos(e.CNPJ);
    l.Cadastro("0000", kNome, e.NomeArquivo(), true);
    l.Cadastro("0030", "Logradouro", TiraEspacos(e.Logradouro), true);
    l.Cadastro("0030", "Número", TiraEspacos(e.Numero), true);
    l.Cadastro("0030", "Complemento", TiraEspacos(e.Complemento), false);
    l.Cadastro("0030", "Bairro", TiraEspacos(e.Bairro), true);
    l.Cadastro("0030", "UF", TiraEspacos(e.UF), true, F::Estado);
    l.Cadastro("0030", "CEP", Limpo(e.CEP), true, F::Digitos, 8).Digitado = TiraEspacos(e.CEP);
    l.Cadastro("0030", "E-Mail", TiraEspacos(e.Email), true);
    return std::move(l.campos);
}

}  // namespace ledra
