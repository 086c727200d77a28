/*
 * Shows one participant as rows of text and writes each edited cell straight to the database.
 * Linhas fixes which field each row holds, and both Mostra and GravaCampo work from field numbers
 * taken from it. A write cleans the typed text by the rule of its field, finds the record again
 * inside a transaction and answers the text the cell must show; Armazenado supplies the stored
 * value whenever the write is refused or fails. The calls share the session's one participants
 * table and its current record, so a lookup in one method moves the record the next one sees.
 */
#include "registry/CadastroParticipantes.h"

#include "core/Datas.h"
#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "core/Documentos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Conversoes.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "registry/CodigoPostal.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <string_view>

namespace ledra {

namespace {

namespace par = db::campos::Participa;

// Throws when the table is not open, so callers can use the reference without a test. Insere turns
// the error into a report, while Lista and Mostra let it pass to their caller.
db::Tabela& Participa(Sessao& s) {
    if (!s.Fonte.TabParticipa) throw db::ErroBanco(db::ERRO_FECHADO, "Tabela de participantes não está aberta");
    return *s.Fonte.TabParticipa;
}

// These two fields are stored as day numbers, not as text, so reading, writing and inserting each
// branch on this test.
bool EhData(int campo) {
    return campo == par::DataInicial || campo == par::DataFinal;
}

bool EhCep(int campo) { return campo == par::CEP || campo == par::CEPCaixaPostal; }

}  // namespace

// Built once, on the first call. The position here is also the index in the array Mostra fills. An
// entry left out would leave a last row with a null title and campo 0, which Mostra treats as the
// key.
const std::array<CadastroParticipantes::LinhaRegistro, CadastroParticipantes::kLinhas>&
CadastroParticipantes::Linhas() {
    // The codes of city, state and country follow their names on screen.
    static const std::array<LinhaRegistro, kLinhas> linhas{{
        {"Código do Sistema", par::Codigo},                   {"Código Livre", par::DataInclusao},
        {"Nome Reduzido", par::Reduzido},                     {"Nome Fantasia", par::NomeFantasia},
        {"Razão Social", par::RazaoSocial},                   {"Logradouro", par::Logradouro},
        {"Número", par::Numero},                              {"Complemento", par::Complemento},
        {"Bairro", par::Bairro},                              {"CEP", par::CEP},
        {"Cidade", par::Cidade},                              {"Código da Cidade", par::CodigoMunicipio},
        {"Estado", par::UF},                                  {"Código do Estado", par::CodigoEstado},
        {"País", par::NomePais},                              {"Código do País", par::Pais},
        {"Caixa Postal", par::CaixaPostal},                   {"CEP da Caixa Postal", par::CEPCaixaPostal},
        {"Código DDD", par::DDD},                             {"Telefone", par::Telefone},
        {"Ramal", par::Ramal},                                {"Nome do Contato", par::Contato},
        {"Fax", par::Fax},                                    {"CNPJ ou CPF", par::CNPJ},
        {"CNAE", par::CNAE},                                  {"PASEP", par::PASEP},
        {"NIT", par::NIT},                                    {"CEI", par::CEI},
        {"CCM", par::CCM},                                    {"SUFRAMA", par::SUFRAMA},
        {"Inscrição Municipal", par::InscricaoMunicipal},     {"Inscrição Estadual", par::InscricaoEstadual},
        {"Inscrição Estadual ST", par::InscricaoEstadualST},  {"Internet", par::Internet},
        {"e-Mail", par::Email},                               {"Observação", par::Observacao},
        {"Data inicial", par::DataInicial},                   {"Data final ", par::DataFinal},
        {"Relacionamento", par::Relacionamento},
    }};
    return linhas;
}

int CadastroParticipantes::TamanhoMaximo(int campo) {
    if (campo <= 0) return 0;
    // DD/MM/YYYY takes 10 characters; the declared size of a date says nothing about its text.
    if (EhData(campo)) return 10;
    const db::DefTabela* def = db::CatalogoTabelas(db::CAT_PARTICIPA);
    // A field the catalogue does not know gets 0, which GravaCampo takes as not editable.
    if (!def || campo >= static_cast<int>(def->campos.size())) return 0;
    const int tamanho = def->campos[static_cast<size_t>(campo)].tamanho;
    // A text field declared without a size gets 255.
    return tamanho > 0 ? tamanho : 255;
}

CadastroParticipantes::CadastroParticipantes(Sessao& sessao) : s_(sessao) {}

void CadastroParticipantes::Reporta(int numero, const std::string& descricao) {
    if (s_.Erros) s_.Erros->RegistraErro(numero, descricao);
}

int CadastroParticipantes::NivelAcesso() {
    // The structure check comes first, so with an older structure the user's own rights are never
    // asked for.
    if (VerificaEstruturaBanco(s_)) return AcessoConsulta;
    return AcessoOpcao(s_, static_cast<int>(kComando));
}

std::vector<CadastroParticipantes::Participante> CadastroParticipantes::Lista() {
    std::vector<Participante> lista;
    db::Tabela& t = Participa(s_);
    // The index sets the order of the walk, which is how the list comes out by key.
    t.Index("PrimaryKey");
    if (!t.Vazia())
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            lista.push_back({static_cast<long>(t.Campo(par::Codigo).ComoLong()), t.Campo(par::Reduzido).Nulo() ? "" : t.Campo(par::Reduzido).ComoTexto()});
    // read: the window writes the list holding no read of the books
    CedeLeiturasSessao(s_);
    return lista;
}

// Only one of the two values counts: serial for the two dates, texto for any other field.
std::string CadastroParticipantes::TextoCampo(int campo, const std::string& texto, long serial) {
    if (EhData(campo)) return DataDeSerial(serial);
    return texto;
}

bool CadastroParticipantes::Mostra(long codigo, std::array<std::string, kLinhas>& valores) {
    // The lookup also makes the participant the current record, which the loop below reads. When
    // it fails, valores is left as it was.
    if (!LocalizaParticipante(s_, 1, codigo, "", false)) return false;
    db::Tabela& t = Participa(s_);
    const auto& linhas = Linhas();
    for (int r = 0; r < kLinhas; ++r) {
        const int campo = linhas[static_cast<size_t>(r)].campo;
        if (campo == 0) {
            // The key is padded to three digits, so 7 shows as "007"; a longer key keeps its
            // digits.
            valores[static_cast<size_t>(r)] = ComZeros(static_cast<long>(t.Campo(par::Codigo).ComoLong()), 3);
            continue;
        }
        const db::Valor v = t.Campo(campo);
        // The row is cleared explicitly because the caller's array may still hold the text of
        // another participant.
        if (v.Nulo()) valores[static_cast<size_t>(r)].clear();
        else if (EhData(campo)) valores[static_cast<size_t>(r)] = DataDeSerial(static_cast<long>(v.ComoLong()));
        else valores[static_cast<size_t>(r)] = v.ComoTexto();
    }
    return true;
}

// The fallback answer of GravaCampo, so it reads without a message and lets no standard exception
// out. An empty result can mean an empty field, a Null, a missing participant or a failed read.
std::string CadastroParticipantes::Armazenado(long codigo, int campo) {
    try {
        if (!LocalizaParticipante(s_, 1, codigo, "", true)) return "";
        const db::Valor v = Participa(s_).Campo(campo);
        if (v.Nulo()) return "";
        return EhData(campo) ? DataDeSerial(static_cast<long>(v.ComoLong())) : v.ComoTexto();
    } catch (const std::exception&) {
        return "";
    }
}

std::string CadastroParticipantes::GravaCampo(long codigo, int campo, const std::string& digitado) {
    // Reset on each call, so UltimoRecusado speaks only of the latest edit.
    recusado_ = false;
    const int maximo = TamanhoMaximo(campo);
    if (campo <= 0 || maximo <= 0) return Armazenado(codigo, campo);
    std::string valor = TiraEspacos(texto::Esquerda(digitado, maximo));
    long serial = 0;
    if (EhCep(campo)) {
        // a code with letters is a code from abroad only where the participant's country is another
        const auto cep = CepDigitado(digitado, PaisDoExterior(Armazenado(codigo, par::Pais)));
        // The check receives the whole typed text, not the cut one, so an overlong code is refused
        // instead of passing as its first characters. The length test then stops a code from
        // abroad that the field cannot hold.
        if (!cep || texto::Comprimento(*cep) > static_cast<size_t>(maximo)) {
            if (s_.Mensagens) s_.Mensagens->MostraMensagem(5595, TiraEspacos(digitado));
            recusado_ = true;
            return Armazenado(codigo, campo);
        }
        valor = *cep;
    } else if (campo == par::UF) {
        valor = texto::Maiusculas(valor);
    } else if (campo == par::CNPJ) {
        // The check also formats the number in valor. With no message service a silent one takes
        // its place, so the stored format is the same either way.
        if (s_.Mensagens) ValidaCNPJ(*s_.Mensagens, valor);
        else {
            ServicoMensagensRoteiro mudo;
            ValidaCNPJ(mudo, valor);
        }
    } else if (EhData(campo)) {
        // A text with nothing but separators, such as "//", counts as no date: serial stays 0 and
        // that is what gets stored.
        if (!TiraPontuacao(valor).empty()) {
            // An invalid date is refused (the date routine says so) and the stored one stays.
            ValidaDataDigitada(valor, s_);
            serial = DataSerial(valor);
            if (serial < 1) {
                recusado_ = true;
                return Armazenado(codigo, campo);
            }
        } else {
            valor.clear();
        }
    }
    // Cut a second time because the rules above may lengthen the text: a CNPJ of 14 digits takes
    // 18 characters once punctuated.
    valor = texto::Esquerda(valor, maximo);

    try {
        // Looked up with its message before any transaction starts, so a participant already gone
        // is told without holding a write open.
        if (!LocalizaParticipante(s_, 1, codigo, "", false)) return "";
        // Found again inside the write: another station may have deleted the participant since it
        // was shown, or while the write waited for the company. Its lookup tells it once the
        // write is over.
        bool achou = false;
        {
            db::Transacao transacao(*s_.Conexao, IniciaEscrita);
            achou = LocalizaParticipante(s_, 1, codigo, "", true);
            // Confirma is reached only after Update; a missing record or an exception leaves the
            // block unconfirmed and the transaction is undone.
            if (achou) {
                db::Tabela& t = Participa(s_);
                t.Edit();
                if (EhData(campo)) t.Define(campo, db::Valor(serial));
                else t.Define(campo, db::Valor(valor));
                t.Update();
                transacao.Confirma();
            }
        }
        if (!achou) {
            LocalizaParticipante(s_, 1, codigo, "", false);  // its message
            return "";
        }
        return EhData(campo) ? DataDeSerial(serial) : valor;
    } catch (const std::exception& e) {
        RelataFalhaEscrita(s_, e);
    }
    try {
        // Reached only after a failure. An edit left pending would stay on the shared table, so it
        // is dropped before Armazenado moves to the record again. An error here is ignored because
        // the first one was already reported.
        if (db::Tabela& t = Participa(s_); t.EditMode() != 0) t.CancelUpdate();
    } catch (...) {
    }
    return Armazenado(codigo, campo);
}

std::string CadastroParticipantes::DataHoje() const {
    long serial = 0;
    if (s_.RelogioSistema) {
        // The clock gives days with the time as a fraction; floor keeps the day alone.
        serial = static_cast<long>(std::floor(s_.RelogioSistema()));
    } else {
        const std::time_t agora = std::time(nullptr);
        std::tm tm{};
        localtime_r(&agora, &tm);
        // The tm structure counts years from 1900 and months from 0, so 125 and 2 become 2025 and
        // 3.
        serial = SerialDeDia(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    }
    return DataDeSerial(serial);
}

long CadastroParticipantes::Insere() {
    // Without a message service the question cannot be asked, and that counts as a No.
    if (!s_.Mensagens || s_.Mensagens->MostraMensagem(82) != RespostaSim) return 0;
    try {
        db::Tabela& t = Participa(s_);
        t.AddNew();
        // Starts at 1 to leave the key, field 0, to the database. Every other field gets a value,
        // so a new record holds empty texts and zero dates instead of Nulls.
        for (int campo = 1; campo < t.Campos(); ++campo) {
            if (EhData(campo)) t.Define(campo, db::Valor(0L));
            else t.Define(campo, db::Valor(std::string()));
        }
        // Must follow the loop, which would otherwise blank these two fields again.
        t.Define(par::DataInclusao, db::Valor(DataHoje()));
        t.Define(par::Reduzido, db::Valor("< NOVO >"));
        t.Update();
        // The key this insert was given, never "the last record": another station may have
        // added one in between.
        const long codigo = static_cast<long>(t.UltimoContador());
        // Makes the new record the current one, without a message.
        LocalizaParticipante(s_, 1, codigo, "", true);
        return codigo;
    } catch (const db::ErroBanco& e) {
        Reporta(e.numero, e.what());
    } catch (const std::exception& e) {
        Reporta(db::ERRO_GERAL, e.what());
    }
    try {
        if (db::Tabela& t = Participa(s_); t.EditMode() != 0) t.CancelUpdate();
    } catch (...) {
    }
    return 0;
}

bool CadastroParticipantes::PreparaLancamentos(long codigo) {
    bool tem = false;
    try {
        // With no journal open, tem stays false and the person gets the same message as for a
        // participant without entries.
        if (s_.Fonte.TabLancamentos) {
            db::Tabela& l = *s_.Fonte.TabLancamentos;
            l.Index("Participa");
            l.Seek("=", {db::Valor(codigo)});
            tem = !l.NoMatch();
        }
    } catch (const db::ErroBanco& e) {
        Reporta(e.numero, e.what());
        // A failed search returns here, so an error is not also announced as having no entries.
        return false;
    }
    if (!tem) {
        if (s_.Mensagens) s_.Mensagens->MostraMensagem(1483);
        return false;
    }
    s_.IndiceSelecao = codigo;
    // Armazenado does not fail on a missing name: the selection then carries the key with an empty
    // text and still returns true.
    s_.RetornoSelecao = Armazenado(codigo, par::Reduzido);
    return true;
}

}  // namespace ledra
