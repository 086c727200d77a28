/*
 * Registers a company in the general database of a data root, building the root first when the
 * folder holds none. The request is checked and normalised before the disk is touched. An existing
 * root is opened in place and gets the row in a transaction; a new one is built whole in a work
 * folder, row included, and only then installed. Both paths share one session wrapper, whose
 * collectors gather messages and errors that the code must turn into exceptions after each step.
 */
#include "demo/NovaEmpresa.h"

#include <system_error>
#include <vector>

#include "core/Documentos.h"
#include "core/Estados.h"
#include "core/Textos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Moedas.h"
#include "demo/ApoioRaiz.h"
#include "demo/GeradorDemo.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;
using db::Tabela;
using db::Valor;

namespace {

namespace emp = db::campos::Empresas;
namespace est = db::campos::Estados;

// The upper limit keeps the code within the three digits of the "000" format used when the row is
// written.
constexpr int kPrimeiraEmpresa = 1;
constexpr int kUltimaEmpresa = 999;

// Recusa is for a request that can't be accepted, Falha for work that went wrong; the distinct
// exception type lets a caller tell them apart.
[[noreturn]] void Recusa(const std::string& texto) { throw RecusaNovaEmpresa(texto); }
[[noreturn]] void Falha(const std::string& texto) { throw std::runtime_error(texto); }

// The declared size of a field of Empresas (255 when the structure gives none).
long TamanhoEmpresas(int posicao) {
    // A missing catalogue entry, a position outside it or a size of zero or less all give 255, so
    // the caller always has a positive length to cut to.
    const db::DefTabela* def = db::CatalogoTabelas(db::CAT_EMPRESAS);
    if (!def || posicao < 0 || posicao >= static_cast<int>(def->campos.size())) return 255;
    const int t = def->campos[static_cast<size_t>(posicao)].tamanho;
    return t > 0 ? t : 255;
}

// The request checked before anything is touched; the CNPJ comes back in its display form and the
// state in capitals.
DadosNovaEmpresa Confere(const DadosNovaEmpresa& pedido) {
    // Work goes on in a copy, so the refusals further down can still quote the CNPJ and state as
    // they were given.
    DadosNovaEmpresa d = pedido;
    if (d.codigo < kPrimeiraEmpresa || d.codigo > kUltimaEmpresa)
        Recusa("o código da empresa deve ser um número de 1 a 999 (dado: " + std::to_string(d.codigo) + ")");
    if (TiraEspacos(d.nome).empty()) Recusa("o nome da empresa está vazio");
    d.nome = TiraEspacos(d.nome);
    if (TiraEspacos(d.cnpj).empty()) Recusa("o CNPJ da empresa está vazio");
    // The CNPJ check reports through a message collector, so a refusal is recognised by a
    // collected message.
    demo::MensagensGerador mensagens;
    ValidaCNPJ(mensagens, d.cnpj);
    if (!mensagens.inesperadas.empty()) {
        // the check's own message, on one line
        std::string motivo = mensagens.inesperadas.front().substr(mensagens.inesperadas.front().find(' ') + 1);
        // The first word of the message is dropped; without a space, find gives npos, npos + 1
        // wraps to 0 and the whole text stays. Then "a\r\nb. " becomes "a b": line feeds turn into
        // spaces, carriage returns vanish, and trailing dots and spaces go.
        std::string linha;
        for (char c : motivo)
            if (c == '\n') linha += ' ';
            else if (c != '\r') linha += c;
        while (!linha.empty() && (linha.back() == '.' || linha.back() == ' ')) linha.pop_back();
        Recusa("CNPJ recusado: " + linha);
    }
    // 00.000.000/0000-00 and the like pass the check digits but are no one's number.
    if (!DocumentoFederalValido(d.cnpj))
        Recusa("CNPJ recusado: " + TiraEspacos(pedido.cnpj) +
               " tem todos os dígitos iguais: não é o número de nenhuma empresa ou pessoa");
    d.uf = texto::Maiusculas(TiraEspacos(d.uf));
    if (CodigoEstadoFederacao(d.uf) == 0)
        Recusa("UF desconhecida: " + pedido.uf + " (use a sigla de um estado brasileiro, como SP)");
    return d;
}

// A session on the data root `pasta` whose general set this run opens; it talks to nobody.
struct SessaoRegistro {
    // The session keeps pointers to these three collectors. They are declared before it so that
    // they are destroyed after it.
    demo::MensagensGerador mensagens;
    demo::ErrosGerador erros;
    demo::FimGerador fim;
    Sessao s;

    explicit SessaoRegistro(const fs::path& pasta) {
        // Appending an empty path leaves a trailing separator on the folder.
        s.PastaRaiz = pasta / "";
        s.PastaDados = pasta / "Ledra" / "";
        s.PastaPrograma = pasta / "";
        s.Mensagens = &mensagens;
        s.Erros = &erros;
        s.Fim = &fim;
        s.MoedaAtual = 0;
    }
    // The general set is closed before its connection is released. Exceptions stop here, because
    // one leaving a destructor would end the program, notably while another failure is unwinding.
    ~SessaoRegistro() {
        try {
            FechaGeral(s);
            s.Conexao.reset();
        } catch (...) {
        }
    }
    // Throws when the collectors hold something unexpected, naming the step; call it after each
    // step whose errors are collected instead of thrown.
    void Verifica(const std::string& passo) {
        const std::string texto = demo::Inesperados(mensagens, erros);
        if (!texto.empty()) Falha("falha em " + passo + ":" + texto);
    }
    void AbreGeralOuFalha() {
        // On failure the collected text is raised first, as it says more; the general sentence is
        // only for a silent failure. A successful opening is checked too, since it may still have
        // left a message.
        if (!AbreGeral(s, false)) {
            Verifica("abertura do banco geral");
            Falha("o banco geral não abriu");
        }
        Verifica("abertura do banco geral");
    }
};

// The folders, the general database with the states, the currency file and the basic database of
// a new data root in `pasta`.
void MontaRaiz(SessaoRegistro& r, const fs::path& pasta) {
    for (const char* p : {"Geral", "Ledra/Basico", "Ledra/Textos", "Ledra/Modelos", "Usuarios"})
        fs::create_directories(pasta / p);
    // The folders must exist by now, because the databases are created inside them.
    r.AbreGeralOuFalha();
    Tabela& estados = *r.s.TabEstados;
    for (const EstadoFederacao& e : EstadosFederacao()) {
        estados.AddNew();
        estados.Define(est::Codigo, Valor(e.codigo));
        estados.Define(est::Campo1, Valor(""));
        estados.Define(est::UF, Valor(std::string(e.uf)));
        estados.Define(est::Nome, Valor(std::string(e.nome)));
        estados.Update();
    }
    r.Verifica("estados");
    r.mensagens.criandoMoedas = true;
    LeMoedas(r.s);  // the currency file, created with its defaults
    r.mensagens.criandoMoedas = false;
    r.Verifica("arquivo de moedas");
}

// Checks the number against the register and the company folders and writes the row, in one
// transaction under the general database's write lock.
void Inclui(SessaoRegistro& r, const DadosNovaEmpresa& d) {
    Sessao& s = r.s;
    db::Conexao& con = *s.Conexao;
    Tabela& t = *s.TabEmpresas;
    // The transaction starts before the search, so that the number can't be taken between the
    // check and the write.
    con.BeginTrans();
    try {
        t.Index("PrimaryKey");
        t.Seek("=", {d.codigo});
        if (!t.NoMatch()) {
            // A null mark counts as excluded, just like "S"; any other value gives the refusal
            // that names the registered company.
            const Valor deletado = t.Campo(emp::Deletado);
            if (deletado.Nulo() || deletado.ComoTexto() == "S")
                Recusa("o código " + std::to_string(d.codigo) + " pertence a uma empresa marcada como excluída");
            Recusa("o código " + std::to_string(d.codigo) + " já está cadastrado (" + t.Campo(emp::Nome).ComoTexto() + ")");
        }
        std::error_code ec;
        const fs::path pasta = PastaEmpresa(s, d.codigo);
        if (fs::exists(pasta, ec))
            Recusa("a pasta " + pasta.string() + " já existe: ela guarda os livros de uma empresa anterior");

        t.AddNew();
        t.Define(emp::Codigo, Valor(d.codigo));
        // These positions get empty text first, so the real values must be defined after this loop
        // or they would be wiped.
        for (int i = emp::CodigoLivre; i <= emp::Nome80; ++i) t.Define(i, Valor(""));
        auto corta = [](const std::string& texto, int campo) { return texto::Esquerda(texto, TamanhoEmpresas(campo)); };
        // Code 7 is stored here as "007".
        t.Define(emp::CodigoLivre, Valor(Format(d.codigo, "000")));
        t.Define(emp::Nome, Valor(corta(d.nome, emp::Nome)));
        t.Define(emp::Nome80, Valor(corta(d.nome, emp::Nome80)));
        t.Define(emp::NomeReduzido, Valor(corta(d.nome, emp::NomeReduzido)));
        t.Define(emp::CNPJ, Valor(d.cnpj));
        t.Define(emp::UF, Valor(d.uf));
        t.Define(emp::Sistemas, Valor("11111111"));
        t.Define(emp::Deletado, Valor("N"));
        t.Update();
        con.CommitTrans();
    } catch (...) {
        try {
            // A row still being edited is dropped before the rollback. A failure during this
            // cleanup is swallowed so that the rethrow below carries the original reason, refusals
            // included.
            if (t.EditMode() != 0) t.CancelUpdate();
            con.Rollback();
        } catch (...) {
        }
        throw;
    }
    r.Verifica("gravação da empresa");
}

}  // namespace

void RegistraNovaEmpresa(const fs::path& raizDada, const DadosNovaEmpresa& pedido) {
    const DadosNovaEmpresa d = Confere(pedido);
    const fs::path raiz = fs::absolute(raizDada).lexically_normal();
    // A path ending in a separator has no filename: "dados/raiz/" becomes "dados/raiz", so the
    // work folder is derived from the root's own name.
    const fs::path limpa = raiz.has_filename() ? raiz : raiz.parent_path();

    if (ExisteRaizDados(limpa)) {
        SessaoRegistro r(limpa);
        r.AbreGeralOuFalha();
        Inclui(r, d);
        return;
    }
    if (fs::exists(limpa) && !fs::is_directory(limpa)) Falha(limpa.string() + " não é uma pasta");
    fs::path trabalho;
    try {
        trabalho = demo::PastaTrabalho(limpa);
        {
            // The inner block closes the session, and with it the databases, before the folder is
            // moved into place.
            SessaoRegistro r(trabalho);
            MontaRaiz(r, trabalho);
            Inclui(r, d);
        }
        demo::Instala(trabalho, limpa);
    } catch (...) {
        std::error_code ec;
        // The path is still empty when creating the work folder itself failed. The error code
        // overload keeps a failed removal from replacing the original exception.
        if (!trabalho.empty()) fs::remove_all(trabalho, ec);
        throw;
    }
}

}  // namespace ledra
