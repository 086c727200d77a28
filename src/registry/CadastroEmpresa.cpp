/*
 * Converts the active company's two database records to and from an array of texts indexed by row
 * number, which is the form the window edits. CarregaEmpresa fills the array,
 * TrataFimEdicaoEmpresa normalises or refuses one edited text, and GravaEmpresa converts the texts
 * back and writes both records together. The row number decides everything: most rows map to a
 * table field by a fixed offset, and the last five are handled by field name. The tables belong to
 * the session and their current row is shared state, so a write first seeks the company. An edited
 * name reaches the session before any save, and RestauraNomeEmpresa takes it back from the stored
 * record.
 */
#include "registry/CadastroEmpresa.h"

#include <cctype>

#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "registry/CodigoPostal.h"
#include "shell/BarraStatus.h"
#include "shell/JanelaPrincipal.h"

namespace ledra::cadastro {

namespace {

namespace emp = db::campos::Empresas;
namespace fnt = db::campos::Fontes;

// Indexed directly by row number, hence the empty element 0. The order must agree with the LINHA_
// constants and with the field order of both tables: moving a caption here moves neither the field
// nor the rule of its row.
constexpr const char* kLegendas[LINHAS_EMPRESA + 1] = {
    "",
    "Código Único",
    "Código Livre",
    "Nome Reduzido",
    "Razão Social (F3=Nome80)",
    "Logradouro",
    "Número",
    "Complemento",
    "Bairro",
    "CEP",
    "Cidade",
    "UF",
    "Código DDD",
    "Telefone",
    "Nome do Contato",
    "Ramal",
    "Fax",
    "CNPJ / CPF",
    "CEI",
    "Inscrição Estadual",
    "Inscrição Municipal",
    "Endereço Internet",
    "E-Mail",
    "Observação",
    "Campo Livre 1",
    "Campo Livre 2",
    "Campo Livre 3",
    "Campo Livre 4",
    "INFORMAÇÕES EXCLUSIVAS PARA O LEDRA",
    "Nome do Titular",
    "Nome do Contador",
    "Documento",
    "Órgão do Registro",
    "Número do Registro",
    "Data do Registro",
    "Número do Livro",
    "Número da Folha",
    "Possui Participante",
    "Escrituração Auxiliar",
};

// Rows up to 27 and rows 29 to 33 are text fields reached by offset. Row 28 between them is a
// heading with no field, and rows 34 to 38 need conversion, so they stay out of these ranges.
constexpr int kUltimaLinhaEmpresas = 27;
constexpr int kPrimeiraLinhaFontes = 29;
constexpr int kUltimaLinhaTextoFontes = 33;
constexpr int kMaiorInteiro = 32767;     // NumeroLivro and NumeroFolha are 16-bit fields

// Removes one leading apostrophe at most; one further inside the text is data and stays.
std::string SemApostrofo(const std::string& t) { return !t.empty() && t[0] == '\'' ? t.substr(1) : t; }

// The declared size of a field, from the table's structure.
int TamanhoCampo(int catalogo, int posicao) {
    // An unknown table, a position outside it or a field with no declared size gives 255, so the
    // caller still has a limit to cut at.
    const db::DefTabela* def = db::CatalogoTabelas(catalogo);
    if (!def || posicao < 0 || posicao >= static_cast<int>(def->campos.size())) return 255;
    int t = def->campos[static_cast<size_t>(posicao)].tamanho;
    return t > 0 ? t : 255;
}

// Rows 2 to 27 show Empresas from CodigoLivre on, rows 29 to 33 Fontes from NomeTitular on.
int CampoEmpresa(int linha) { return emp::CodigoLivre + (linha - 2); }
// Relies on the fields being consecutive in the table, in row order: row 29 is NomeTitular itself
// and row 33 the fourth field after it. A field inserted among them would shift the rows that
// follow.
int CampoFontes(int linha) { return fnt::NomeTitular + (linha - kPrimeiraLinhaFontes); }

// The table field a text row is stored in.
bool CampoDaLinha(int linha, int& catalogo, int& posicao) {
    // Rows 1, 28 and 34 to 38 match neither range; for them the answer is false and the output
    // arguments keep their values.
    if (linha >= 2 && linha <= kUltimaLinhaEmpresas) {
        catalogo = db::CAT_EMPRESAS;
        posicao = CampoEmpresa(linha);
        return true;
    }
    if (linha >= kPrimeiraLinhaFontes && linha <= kUltimaLinhaTextoFontes) {
        catalogo = db::CAT_FONTES;
        posicao = CampoFontes(linha);
        return true;
    }
    return false;
}

// Text of a row with no mapped field comes back uncut.
std::string CortaAoCampo(int linha, const std::string& valor) {
    int catalogo = 0, posicao = 0;
    if (!CampoDaLinha(linha, catalogo, posicao)) return valor;
    return texto::Esquerda(valor, TamanhoCampo(catalogo, posicao));
}

// A null field reads as empty text, so the window has no separate null state.
std::string TextoCampo(const db::Tabela& t, int posicao) {
    db::Valor v = t.Campo(posicao);
    return v.Nulo() ? std::string() : v.ComoTexto();
}

// Nine digits at most, so that stol cannot overflow a 32-bit long. Signs, blanks and empty text
// are refused. When the number is above maximo the answer is false although numero has already
// been set.
bool SoDigitosAte(const std::string& t, long maximo, long& numero) {
    if (t.empty() || t.size() > 9) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    numero = std::stol(t);
    return numero <= maximo;
}

// The save's conversion, which refuses nothing: "00012" gives 12, while "", "12a" and "40000" give
// 0.
long NumeroDaLinha(const std::string& t) {
    long n = 0;
    return SoDigitosAte(TiraEspacos(t), kMaiorInteiro, n) ? n : 0;
}

// The prefix must be given in lower case, since only the text's letters are lowered before
// comparing.
bool ComecaSemCaixa(const std::string& t, std::string_view prefixo) {
    if (t.size() < prefixo.size()) return false;
    for (size_t i = 0; i < prefixo.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(t[i])) != prefixo[i]) return false;
    return true;
}

// Serves Empresas and Fontes alike, as both are sought by the company code on their primary key.
// On success the table is left on the found row, which the reads and edits after it depend on.
bool SeekEmpresa(Sessao& sessao, db::Tabela& t) {
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(sessao.FonteAtual)});
    return !t.NoMatch();
}

// Without a main window there is no bar to refresh, and the call does nothing.
void MostraNomeNaBarra(Sessao& sessao) {
    if (sessao.Principal) sessao.Principal->DefineBarraStatus(PaineisBarraStatus(sessao));
}

}  // namespace

std::string LegendaLinhaEmpresa(int linha) {
    return linha >= 1 && linha <= LINHAS_EMPRESA ? kLegendas[linha] : "";
}

bool LinhaDigitavel(int linha) {
    return linha >= 2 && linha <= LINHAS_EMPRESA && linha != LINHA_TITULO_FONTES && linha != LINHA_UF;
}

// These are the rows held in text fields, plus row 1; the heading and the date, number and yes/no
// rows are left out.
bool LinhaConverteCaixa(int linha) {
    return (linha >= 1 && linha <= kUltimaLinhaEmpresas) ||
           (linha >= kPrimeiraLinhaFontes && linha <= kUltimaLinhaTextoFontes);
}

int LinhaInicialEmpresa(long lembrada) {
    if (lembrada < 2) return 2;
    if (lembrada > LINHAS_EMPRESA) return LINHAS_EMPRESA;
    return static_cast<int>(lembrada);
}

bool CarregaEmpresa(Sessao& sessao, ValoresEmpresa& valores) {
    LeEmpresa(sessao);
    db::Tabela& emp = *sessao.TabEmpresas;
    if (!SeekEmpresa(sessao, emp)) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(202);
        return false;
    }
    // Cleared only after the company is found, so a failed load leaves the caller's array as it
    // was.
    valores = {};
    valores[1] = std::to_string(emp.Campo(emp::Codigo).Nulo() ? 0 : emp.Campo(emp::Codigo).ComoLong());
    for (int linha = 2; linha <= kUltimaLinhaEmpresas; ++linha) valores[linha] = TextoCampo(emp, CampoEmpresa(linha));
    // Read without a seek of its own, from whatever row the table stands on.
    db::Tabela& fon = *sessao.TabFontes;
    for (int linha = kPrimeiraLinhaFontes; linha <= kUltimaLinhaTextoFontes; ++linha)
        valores[linha] = TextoCampo(fon, CampoFontes(linha));
    auto numero = [&](const char* nome) {
        db::Valor v = fon.Campo(nome);
        return v.Nulo() ? 0L : static_cast<long>(v.ComoLong());
    };
    long serial = numero("DataRegistro");
    valores[LINHA_DATA_REGISTRO] = serial >= 1 ? DataDeSerial(serial) : std::string();
    valores[LINHA_LIVRO] = Format(static_cast<double>(numero("NumeroLivro")), "00000");
    valores[LINHA_FOLHA] = Format(static_cast<double>(numero("NumeroFolha")), "00000");
    // Anything other than exactly "S", a null included, shows as "Não".
    valores[LINHA_PARTICIPANTE] = TextoCampo(fon, fon.PosicaoCampo("PossuiParticipante")) == "S" ? "Sim" : "Não";
    valores[LINHA_AUXILIAR] = TextoCampo(fon, fon.PosicaoCampo("EscrituracaoAuxiliar")) == "S" ? "Sim" : "Não";
    return true;
}

bool TrataFimEdicaoEmpresa(Sessao& sessao, int linha, std::string& digitado, const std::string& anterior) {
    std::string t = TiraEspacos(digitado);
    // A blank stands for an emptied cell, the same form in which GravaEmpresa stores an empty
    // text.
    if (t.empty()) t = " ";
    t = SemApostrofo(t);
    // Each case either leaves the normalised text in t or puts the old value back and returns
    // false, before the shared ending can touch the session.
    switch (linha) {
    case 2:
        t = texto::Esquerda(texto::Maiusculas(t), 5);
        break;
    case LINHA_UF:
        t = texto::Esquerda(texto::Maiusculas(t), 2);
        break;
    case LINHA_CEP: {
        // a CEP as the participants' register takes it for an address in Brazil: its eight digits
        const auto cep = CepDigitado(t == " " ? std::string() : t, false);
        if (!cep) {
            if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(5595, t);
            digitado = anterior;
            return false;
        }
        t = cep->empty() ? std::string(" ") : *cep;
        break;
    }
    // No outcome of this check refuses the row; control goes on to the shared ending.
    case LINHA_CNPJ:
        if (sessao.Mensagens) ValidaCNPJ(*sessao.Mensagens, t);
        break;
    case LINHA_DATA_REGISTRO:
        if (TiraEspacos(t).empty()) {
            t.clear();  // an emptied date is saved as 0
        } else {
            ValidaDataDigitada(t, sessao);
            if (DataSerial(t) <= 0) {
                digitado = anterior;
                return false;
            }
        }
        break;
    case LINHA_LIVRO:
    case LINHA_FOLHA: {
        long n = 0;
        // Accepts 0 to 32767: "32768" is refused, and so is an emptied cell, whose blank trims to
        // nothing. Accepted digits are kept as typed, leading zeros included.
        if (!SoDigitosAte(TiraEspacos(t), kMaiorInteiro, n)) {
            digitado = anterior;
            return false;
        }
        t = TiraEspacos(t);
        break;
    }
    case LINHA_PARTICIPANTE:
    case LINHA_AUXILIAR:
        // A first letter S in either case means yes; any other text, an emptied cell included,
        // means no.
        t = !t.empty() && (t[0] == 'S' || t[0] == 's') ? "Sim" : "Não";
        break;
    default:
        t = CortaAoCampo(linha, t);
        break;
    }
    digitado = t;
    // The name shows in the session and the status bar before it is saved, so leaving without
    // saving has to go through RestauraNomeEmpresa.
    if (linha == LINHA_NOME) DefineNomeEmpresa(sessao, t);
    return true;
}

std::string AlternaSimNao(const std::string& valor) {
    return !valor.empty() && valor[0] == 'S' ? "Não" : "Sim";
}

std::string EnderecoParaAbrir(int linha, const std::string& valor) {
    std::string v = TiraEspacos(valor);
    if (v.empty()) return {};
    // The loop variable is unsigned because with a signed char the bytes of accented letters would
    // be negative and count as control characters.
    for (unsigned char c : v)
        if (c <= ' ' || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`') return {};
    if (linha == LINHA_INTERNET) {
        if (ComecaSemCaixa(v, "http://") || ComecaSemCaixa(v, "https://")) {
            if (v.find("://") + 3 >= v.size()) return {};
            return v;
        }
        // Any other scheme ("file:", "javascript:") would not be a web address.
        size_t dois = v.find(':');
        // Only a colon before the first slash can end a scheme. In "site.com/a:b" the colon
        // belongs to the path and the test is passed over.
        size_t barra = v.find('/');
        if (dois != std::string::npos && (barra == std::string::npos || dois < barra)) {
            // A port ("site.com.br:8080") is fine; a scheme has no dot before its colon.
            if (v.substr(0, dois).find('.') == std::string::npos) return {};
        }
        return "http://" + v;
    }
    if (linha == LINHA_EMAIL) {
        // A typed "mailto:" is dropped in any letter case, so the result carries exactly one, in
        // lower case. Any colon left after that refuses the value.
        if (ComecaSemCaixa(v, "mailto:")) v = v.substr(7);
        if (v.empty() || v.find('@') == std::string::npos || v.find(':') != std::string::npos) return {};
        return "mailto:" + v;
    }
    return {};
}

ResultadoGravacao GravaEmpresa(Sessao& sessao, const ValoresEmpresa& valores, std::string& erro) {
    db::Tabela& emp = *sessao.TabEmpresas;
    db::Tabela& fon = *sessao.TabFontes;
    db::Conexao& con = *sessao.Conexao;
    // Another station writing (the company's files held past the wait when the transaction
    // starts, or the general set's at the write) is named as such; the window's question keeps
    // what was typed.
    auto porque = [](const std::exception& e) {
        // Only a database error can carry the lock number; any other exception is reported with
        // its own text.
        const auto* b = dynamic_cast<const db::ErroBanco*>(&e);
        return b && b->numero == db::ERRO_BLOQUEADO
                   ? std::string("outra estação está gravando nestes dados; tente de novo em instantes.")
                   : std::string(e.what());
    };
    // The register's row missing (112) is told once the write is undone: no box while it holds
    // the company's files.
    bool semRegistro = false;
    // Declared outside the try block so that the session can take the value after the commit.
    std::string participante;
    try {
        db::Transacao t(con, IniciaEscrita);
        semRegistro = !SeekEmpresa(sessao, emp);
        if (!semRegistro) {
            emp.Edit();
            for (int linha = 2; linha <= kUltimaLinhaEmpresas; ++linha) {
                // Cut again here because some rows, such as the CEP and the CNPJ, are not cut to
                // the field size when their edit ends.
                std::string v = CortaAoCampo(linha, SemApostrofo(valores[linha]));
                emp.Define(CampoEmpresa(linha), db::Valor(v.empty() ? std::string(" ") : v));
            }
            emp.Update();
            // Fontes is sought only after Empresas has been updated. If its row is missing,
            // Confirma is not reached and the Empresas change is dropped with the transaction.
            semRegistro = !SeekEmpresa(sessao, fon);
        }
        if (!semRegistro) {
            fon.Edit();
            for (int linha = kPrimeiraLinhaFontes; linha <= kUltimaLinhaTextoFontes; ++linha) {
                std::string v = CortaAoCampo(linha, SemApostrofo(valores[linha]));
                fon.Define(CampoFontes(linha), db::Valor(v.empty() ? std::string(" ") : v));
            }
            // An empty date or one without a positive serial is stored as 0, which CarregaEmpresa
            // shows as an empty cell.
            long serial = DataSerial(SemApostrofo(valores[LINHA_DATA_REGISTRO]));
            fon.Define("DataRegistro", db::Valor(serial > 0 ? serial : 0L));
            fon.Define("NumeroLivro", db::Valor(NumeroDaLinha(SemApostrofo(valores[LINHA_LIVRO]))));
            fon.Define("NumeroFolha", db::Valor(NumeroDaLinha(SemApostrofo(valores[LINHA_FOLHA]))));
            auto flag = [](const std::string& v) { return std::string(!v.empty() && v[0] == 'S' ? "S" : "N"); };
            participante = flag(valores[LINHA_PARTICIPANTE]);
            fon.Define("PossuiParticipante", db::Valor(participante));
            fon.Define("EscrituracaoAuxiliar", db::Valor(flag(valores[LINHA_AUXILIAR])));
            fon.Update();
            t.Confirma();
        }
    } catch (const std::exception& e) {
        // Undone (nothing begun when the start failed); the window's question keeps what was typed.
        if (emp.Aberta() && emp.EditMode() != 0) emp.CancelUpdate();
        // An edit still pending on the table would outlive the failed write, so it is cancelled
        // before the error is handed back.
        if (fon.Aberta() && fon.EditMode() != 0) fon.CancelUpdate();
        erro = porque(e);
        return ResultadoGravacao::Falhou;
    }
    if (semRegistro) {
        if (sessao.Mensagens) sessao.Mensagens->MostraMensagem(112);
        return ResultadoGravacao::SemRegistro;
    }
    // Set only after the commit, so a failed save leaves the session agreeing with the stored
    // record.
    sessao.PossuiParticipante = participante == "S";
    return ResultadoGravacao::Gravado;
}

// Works by reading the stored name again, not from a remembered copy. A failed read is swallowed,
// and the bar is refreshed in every case.
void RestauraNomeEmpresa(Sessao& sessao) {
    try {
        db::Tabela& emp = *sessao.TabEmpresas;
        if (SeekEmpresa(sessao, emp)) sessao.NomeEmpresa = TextoCampo(emp, emp.PosicaoCampo("Nome"));
    } catch (const std::exception&) {
        // The name stays as it is; the status bar shows it.
    }
    MostraNomeNaBarra(sessao);
}

// Changes memory and display only; the stored name changes in GravaEmpresa.
void DefineNomeEmpresa(Sessao& sessao, const std::string& nome) {
    sessao.NomeEmpresa = nome;
    MostraNomeNaBarra(sessao);
}

bool EditaNome80(Sessao& sessao) {
    if (!sessao.Mensagens) return false;
    std::string resposta = sessao.Mensagens->PedeTexto(1402, sessao.RazaoSocial80, "", "", "", 80);
    if (resposta.empty()) return false;
    resposta = TiraEspacos(texto::Esquerda(resposta, 80));
    if (resposta == sessao.RazaoSocial80) return false;
    db::Tabela& emp = *sessao.TabEmpresas;
    if (!SeekEmpresa(sessao, emp)) {
        sessao.Mensagens->MostraMensagem(112);
        return false;
    }
    // Written apart from GravaEmpresa, so leaving the window without saving does not take this
    // name back.
    emp.Edit();
    emp.Define("Nome80", db::Valor(resposta));
    emp.Update();
    // Follows the update, so an exception from the write leaves the session with the old name.
    sessao.RazaoSocial80 = resposta;
    return true;
}

}  // namespace ledra::cadastro
