#include "taxfiles/Manad.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Numeros.h"
#include "core/RecusaNoCaminho.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/Arquivos.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/ManadMescla.h"
#include "taxfiles/RateiosLancamento.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/Sped.h"

namespace ledra {

namespace cp = db::campos;

namespace {

// The batch of the result closing: its entries are of kind "E".
constexpr int kLoteApuracao = 992;

std::string Mes3(const Sessao& s, int mes) {
    if (mes < 1 || mes > 12) return {};
    const std::string& nome = s.NomesMeses[static_cast<size_t>(mes)];
    if (!nome.empty()) return texto::Esquerda(nome, 3);
    const std::string p = NomeMesPortugues(mes, true);
    return texto::Maiusculas(texto::Esquerda(p, 1)) + texto::Meio(p, 2);
}

std::string Ano2(int ano) { return Format(ano % 100, "00"); }

std::string PastaFonte(const Sessao& s) { return "FONTE" + Format(s.FonteAtual, "000") + "\\"; }

int Mostra(Sessao& s, int numero, const std::string& t1 = "") {
    return s.Mensagens ? s.Mensagens->MostraMensagem(numero, t1) : RespostaOk;
}

std::string TextoMsg(Sessao& s, int numero, const std::string& t1 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1) : MontaTextoMensagem(numero, t1);
}

std::string TextoNaoAbre(const std::filesystem::path& p) { return "Arquivo: " + p.string() + "\r\nNão foi possível abrí-lo..."; }

// "S" or any text but "N" marks a record; Null does not (the rule of the shared entry check).
bool Marca(const db::Valor& v) { return !v.Nulo() && v.ComoTexto() != "N"; }

// A registration number as the company record holds it, without its punctuation and blanks at the
// ends (inner blanks stay).
std::string Limpo(const db::Valor& v) { return TiraEspacos(TiraPontuacao(v.ComoTexto())); }

// A file the run may write: an existing one must be a writable file, a new one needs a writable
// folder. Nothing is created or truncated.
bool PodeGravar(const std::filesystem::path& p) {
    std::error_code e;
    if (std::filesystem::exists(p, e))
        return std::filesystem::is_regular_file(p, e) && ::access(p.c_str(), W_OK) == 0;
    std::filesystem::path pasta = p.parent_path();
    if (pasta.empty()) pasta = ".";
    return std::filesystem::is_directory(pasta, e) && ::access(pasta.c_str(), W_OK | X_OK) == 0;
}

// An account as the file reads it, loaded once.
struct ContaManad {
    long codigo = 0;
    std::string conta;  // as stored
    std::string descricao, tipo, natureza;
    bool tipoNulo = false, marcada = false, naturezaNula = true;
    double naturezaSRP = 0;
    std::array<double, 13> acum{}, deb{}, cred{}, apur{};
    bool NaturezaValida() const {
        return !naturezaNula && (naturezaSRP == 1 || naturezaSRP == 2 || naturezaSRP == 3 || naturezaSRP == 4 ||
                                 naturezaSRP == 5);
    }
};

std::vector<ContaManad> CarregaPlano(Sessao& s) {
    std::vector<ContaManad> r;
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("Conta");
    if (p.Vazia()) return r;
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        ContaManad c;
        c.codigo = static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong());
        c.conta = p.Campo(cp::Plano::Conta).ComoTexto();
        c.descricao = p.Campo(cp::Plano::Descricao).ComoTexto();
        const db::Valor tipo = p.Campo(cp::Plano::Tipo);
        c.tipoNulo = tipo.Nulo();
        c.tipo = tipo.ComoTexto();
        c.natureza = p.Campo(cp::Plano::Natureza).ComoTexto();
        c.marcada = Marca(p.Campo(cp::Plano::Deletado));
        const db::Valor n = p.Campo(cp::Plano::NaturezaSRP);
        c.naturezaNula = n.Nulo();
        c.naturezaSRP = n.ComoDouble();
        CarregaMesesConta(s, 12);
        c.acum = s.SaldoAcumuladoMes;
        c.deb = s.DebitoMes;
        c.cred = s.CreditoMes;
        c.apur = s.SaldoMes;
        r.push_back(std::move(c));
    }
    return r;
}

// A side's history as I200 writes it: both lines trimmed, one blank between them. The run's
// check judges the same text (a history the file would write empty is refused).
std::string HistoricoManad(const std::string& linha1, const std::string& linha2) {
    return TiraEspacos(linha1) + " " + TiraEspacos(linha2);
}

// A balance's indicator: the side of the account's nature when zero or positive.
const char* Indicador(const std::string& natureza, double v) {
    if (natureza == "D") return v >= 0 ? "D" : "C";
    return v >= 0 ? "C" : "D";
}

class ExecucaoManad {
public:
    ExecucaoManad(Sessao& s, const PedidoManad& p)
        : s_(s), p_(p), ano_(s.AnoAtual),
          esc_(sped::FormaLinha::SemBarrasExternas, sped::Forma9900::TresCampos, sped::CodigoPagina::Windows1252) {}

    ResultadoManad Executa();

private:
    void Progresso(double p, const std::string& t) { AtualizaProgresso(s_, p, t); }
    void Pulso() {
        if ((++pulso_ & 255) == 0) ProcessaEventos(s_);
    }
    int VerificaNaturezas(RelatorioProcesso& rel);
    // The accounts I250 files, in the chart's order.
    std::vector<const ContaManad*> ContasDeResultado();
    // Those that keep a balance at the end of a closing's day of the range: a line each in the
    // report (taxfiles/SaldosNaApuracao.h). Answers how many.
    int ResultadosComSaldo(RelatorioProcesso& rel);
    void Bloco0();
    void Plano();
    void Centros();
    void Saldos();
    void Lancamentos();
    void Resultado();
    std::unordered_map<long, double> ApuracaoDoDia(int mes, int dia);

    Sessao& s_;
    const PedidoManad& p_;
    int ano_;
    long pulso_ = 0;
    sped::EscritorSped esc_;
    std::vector<ContaManad> plano_;
};

int ExecucaoManad::VerificaNaturezas(RelatorioProcesso& rel) {
    int n = 0;
    for (const auto& c : plano_) {
        if (c.marcada || c.NaturezaValida()) continue;
        const double v = c.naturezaSRP;
        // the stored value, where there is one, before the way to the window that sets it
        const std::string valor =
            c.naturezaNula ? std::string()
                           : ": " + (v == static_cast<double>(static_cast<long long>(v)) ? std::to_string(static_cast<long long>(v))
                                                                                          : Format(v, "0.00"));
        rel.GravaLinha(TiraEspacos(c.conta) + "\t\t\t\t" + TextoMsg(s_, 5224, valor));
        ++n;
    }
    return n;
}

void ExecucaoManad::Bloco0() {
    Progresso(10, "Abrindo Bloco de Informações");
    db::Tabela& e = *s_.TabEmpresas;
    const std::string documento = Limpo(e.Campo(cp::Empresas::CNPJ));
    const size_t tamanho = texto::Comprimento(documento);
    // The run's check let through a CNPJ of 14 digits or a CPF of 11, with their check digits.
    esc_.Inicia("0000")
        .Campo(TiraEspacos(e.Campo(cp::Empresas::Nome).ComoTexto()))
        .Campo(tamanho == 14 ? documento : std::string())
        .Campo(tamanho == 11 ? documento : std::string())
        .Campo(Limpo(e.Campo(cp::Empresas::CEI)))
        .Campo("")
        .Campo(TiraEspacos(e.Campo(cp::Empresas::UF).ComoTexto()))
        .Campo(Limpo(e.Campo(cp::Empresas::InscricaoEstadual)))
        .Campo("")
        .Campo(Limpo(e.Campo(cp::Empresas::InscricaoMunicipal)))
        .Campo("")
        .Campo("0")
        .Campo(sped::PrimeiroDia(p_.MesInicial, ano_))
        .Campo(sped::UltimoDia(p_.MesFinal, ano_))
        .Campo("003")
        .Campo("61")
        .Campo("1")
        .Termina();
    esc_.Inicia("0001").Campo("0").Termina();
    esc_.FechaBloco('0');
    esc_.Inicia("I001").Campo("0").Termina();
    esc_.LinhaCopiada("I005", "I005|G|");
}

void ExecucaoManad::Plano() {
    Progresso(30, "BLOCO I050 - Plano");
    const std::string inicio = sped::PrimeiroDia(p_.MesInicial, ano_);
    for (const auto& c : plano_) {
        Pulso();
        if (c.marcada) continue;
        const auto ponto = c.conta.rfind('.');
        esc_.Inicia("I050")
            .Campo(inicio)
            .Numero(static_cast<long long>(c.naturezaSRP))
            .Campo(c.tipo)
            .Numero(static_cast<long long>(std::count(c.conta.begin(), c.conta.end(), '.')) + 1)
            .Campo(c.conta)
            .Campo(ponto == std::string::npos ? std::string() : c.conta.substr(0, ponto))
            .Campo(TiraEspacos(c.descricao))
            .Termina();
    }
}

void ExecucaoManad::Centros() {
    Progresso(40, "BLOCO I100 - Centros");
    db::Tabela* saldos = s_.Fonte.TabSaldosCentro.get();
    db::Tabela* centros = s_.Fonte.TabCentros.get();
    if (!saldos || saldos->Vazia() || !centros || centros->Vazia()) return;
    const std::string data = sped::PrimeiroDia(1, ano_);
    centros->Index("PrimaryKey");
    for (centros->MoveFirst(); !centros->Eof(); centros->MoveNext()) {
        Pulso();
        esc_.Inicia("I100")
            .Campo(data)
            .Campo(centros->Campo(cp::Centros::Centro).ComoTexto())
            .Campo(TiraEspacos(centros->Campo(cp::Centros::Descricao).ComoTexto()))
            .Termina();
    }
}

void ExecucaoManad::Saldos() {
    Progresso(60, "BLOCO I150 - Saldos");
    for (const auto& c : plano_) {
        if (c.marcada || c.tipo != "A") continue;
        const std::string conta = TiraEspacos(c.conta);
        Progresso(60, "BLOCO I150 - " + conta);
        for (int m = p_.MesInicial; m <= p_.MesFinal; ++m) {
            const auto k = static_cast<size_t>(m);
            const double abertura = c.acum[k - 1], fechamento = c.acum[k];
            esc_.Inicia("I150")
                .Campo(conta)
                .Campo(Format(m, "00") + std::to_string(ano_))
                .ValorCampo(std::abs(abertura))
                .Campo(Indicador(c.natureza, abertura))
                .ValorCampo(c.deb[k])
                .ValorCampo(c.cred[k])
                .ValorCampo(std::abs(fechamento))
                .Campo(Indicador(c.natureza, fechamento))
                .Termina();
        }
        Pulso();
    }
}

void ExecucaoManad::Lancamentos() {
    Progresso(80, "BLOCO I200 - Lançamentos");
    // The account numbers by internal code, as stored.
    std::unordered_map<long, const std::string*> contas;
    contas.reserve(plano_.size());
    for (const auto& c : plano_) contas.emplace(c.codigo, &c.conta);
    auto conta = [&](long codigo) -> std::string {
        auto it = contas.find(codigo);
        return it == contas.end() ? std::string() : *it->second;
    };
    // The split rows of the entry being written, read as it comes: the run holds one entry's
    // rows, whatever the range and the year hold.
    RateiosDoLancamento rateiosDo(s_);

    db::Tabela& lan = *s_.Fonte.TabLancamentos;
    // From the first entry of the first month of the range, or of a later month when that one has
    // none; entries of the same month, day and batch follow the entry number.
    if (!LocalizaLancamento(s_, 2, 0, p_.MesInicial, 0, -1, true, ">=")) return;
    for (; !lan.Eof(); lan.MoveNext()) {
        const int mes = static_cast<int>(lan.Campo(cp::Lancamentos::Mes).ComoLong());
        if (mes > p_.MesFinal) break;
        Pulso();
        if (mes < p_.MesInicial) continue;
        if (lan.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(lan.Campo(cp::Lancamentos::Deletado)))
            continue;
        const long registro = static_cast<long>(lan.Campo(cp::Lancamentos::Registro).ComoLong());
        const int dia = static_cast<int>(lan.Campo(cp::Lancamentos::Dia).ComoLong());
        const int lote = static_cast<int>(lan.Campo(cp::Lancamentos::Lote).ComoLong());
        const std::string debCred = lan.Campo(cp::Lancamentos::DebCred).ComoTexto();
        // The pre-check let through only "D", "C" and "A" with the accounts of their sides.
        const bool debito = debCred == "D" || debCred == "A", credito = debCred == "C" || debCred == "A";
        const std::string data = sped::Data(dia, mes, ano_);
        Progresso(80, "I200|" + data + "|");
        const std::string contaD = debito ? conta(static_cast<long>(lan.Campo(cp::Lancamentos::Debite).ComoLong())) : "";
        const std::string contaC = credito ? conta(static_cast<long>(lan.Campo(cp::Lancamentos::Credite).ComoLong())) : "";
        const std::string hD = HistoricoManad(lan.Campo(cp::Lancamentos::HstDebi1).ComoTexto(),
                                              lan.Campo(cp::Lancamentos::HstDebi2).ComoTexto());
        const std::string hC = HistoricoManad(lan.Campo(cp::Lancamentos::HstCred1).ComoTexto(),
                                              lan.Campo(cp::Lancamentos::HstCred2).ComoTexto());
        const double valor = lan.Campo(cp::Lancamentos::Valor).ComoDouble();
        const std::string loteTexto = Format(lote, "000"), numero = Format(registro, "0000000");
        const char* tipo = lote == kLoteApuracao ? "E" : "N";
        auto linha = [&](char lado, const std::string& centro, double v) {
            const bool d = lado == 'D';
            esc_.Inicia("I200")
                .Campo(data)
                .Campo(d ? contaD : contaC)
                .Campo(centro)
                .Campo(d ? contaC : contaD)
                .ValorCampo(v)
                .Campo(d ? "D" : "C")
                .Campo(loteTexto)
                .Campo(numero)
                .Campo(tipo)
                .Campo(d ? hD : hC)
                .Termina();
        };
        const std::vector<RateioLancamento>& rateios = rateiosDo.Le(registro);
        if (rateios.empty()) {
            if (debito) linha('D', "", valor);
            if (credito) linha('C', "", valor);
            continue;
        }
        // A split entry: the credit side's lines, then the debit side's, each from its own rows
        // (its whole amount when it has none).
        auto lado = [&](char x) {
            bool algum = false;
            for (const RateioLancamento& r : rateios)
                if (r.lado == x) {
                    linha(x, r.centro, r.valor);
                    algum = true;
                }
            if (!algum) linha(x, "", valor);
        };
        if (credito) lado('C');
        if (debito) lado('D');
    }
}

// One set of I250 lines for each closing of the result inside the range, dated its day and with
// what that closing took out of each result account, as the ECD's I350/I355 declare the same
// closings: a range closed every quarter or every month declares its whole result, and not only
// the last month's. A range with no closing at its end declares the closings it has; the balance
// left open is declared month by month in I150. An account takes part in a closing when it moved
// since the closing before (or the range's start) or has a balance at the closing's month end;
// its amount is the month's closing column, or, for a month closed on two days, what each day's
// own closing entries took out of it.
void ExecucaoManad::Resultado() {
    Progresso(90, "BLOCO I250 - Apuração");
    const std::vector<const ContaManad*> contas = ContasDeResultado();
    const std::vector<std::pair<int, int>> apuracoes = ApuracoesDoPeriodoEcd(s_, p_.MesInicial, p_.MesFinal);
    std::map<int, int> datasDoMes;
    for (const auto& [mes, dia] : apuracoes) ++datasDoMes[mes];
    int anterior = p_.MesInicial - 1;
    for (const auto& [mes, dia] : apuracoes) {
        const std::string data = sped::Data(dia, mes, ano_);
        const auto k = static_cast<size_t>(mes);
        const bool doDia = datasDoMes[mes] > 1;
        const std::unordered_map<long, double> valores =
            doDia ? ApuracaoDoDia(mes, dia) : std::unordered_map<long, double>{};
        auto linha = [&](const ContaManad& c, double apur) {
            const double v = Arredondado(apur, 2);
            esc_.Inicia("I250")
                .Campo(data)
                .Campo(TiraEspacos(c.conta))
                .ValorCampo(std::abs(v))
                .Campo(Indicador(c.natureza, v))
                .Termina();
        };
        for (const ContaManad* c : contas) {
            Pulso();
            if (doDia) {
                if (const auto it = valores.find(c->codigo); it != valores.end()) linha(*c, it->second);
                continue;
            }
            // by absolute values, so that movements of opposite signs cannot hide one another
            double atividade = std::abs(c->acum[k]);
            for (int m = anterior + 1; m <= mes; ++m)
                atividade += std::abs(c->deb[static_cast<size_t>(m)]) + std::abs(c->cred[static_cast<size_t>(m)]);
            Arredonda(atividade, 2);
            if (atividade != 0) linha(*c, c->apur[k]);
        }
        anterior = mes;
    }
}

std::vector<const ContaManad*> ExecucaoManad::ContasDeResultado() {
    PosicionaFonte(s_);
    const std::string grupos = TiraEspacos(s_.TabFontes->Campo(cp::Fontes::Grupos).ComoTexto());
    auto digito = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    const int ativo = grupos.size() > 0 ? digito(grupos[0]) : 1;
    const int passivo = grupos.size() > 1 ? digito(grupos[1]) : 2;
    // The result accounts: those the company declared expense or revenue (4 or 5), in any group,
    // and not those it declared asset, liability or equity (1, 2 or 3), as an equity kept as a
    // group of its own; the asset and liability groups decide only where nothing is declared.
    std::vector<const ContaManad*> contas;
    for (const auto& c : plano_) {
        if (c.marcada || !(c.tipoNulo || c.tipo == "A")) continue;
        const std::string conta = TiraEspacos(c.conta);
        const int grupo = conta.empty() ? 0 : digito(conta[0]);
        const bool declarada = !c.naturezaNula && c.naturezaSRP >= 1 && c.naturezaSRP <= 5;
        if (declarada ? c.naturezaSRP <= 3 : grupo == ativo || grupo == passivo) continue;
        contas.push_back(&c);
    }
    return contas;
}

int ExecucaoManad::ResultadosComSaldo(RelatorioProcesso& rel) {
    std::vector<long> codigos;
    for (const ContaManad* c : ContasDeResultado()) codigos.push_back(c->codigo);
    std::unordered_set<long> semNatureza;
    for (const ContaManad& c : plano_)
        if (!c.NaturezaValida()) semNatureza.insert(c.codigo);
    int n = 0;
    for (SaldoNaApuracao& a : SaldosNoDiaDaApuracao(s_, p_.MesInicial, p_.MesFinal, codigos, [this] { Pulso(); })) {
        // taken as a result account by the company's groups, not by what it declares
        a.semNatureza = semNatureza.count(a.codigo) > 0;
        rel.Grava(MensagemSaldoNaApuracao(a, ArquivoDoSaldo::Manad), 0, kLoteApuracao, a.mes, a.dia,
                  TextoSaldoNaApuracao(s_, a, ArquivoDoSaldo::Manad));
        ++n;
    }
    return n;
}

// What the closing entries of one day took out of each account (internal code), signed as the
// closing column keeps it: positive for a balance on the side of the account's nature.
std::unordered_map<long, double> ExecucaoManad::ApuracaoDoDia(int mes, int dia) {
    std::unordered_map<long, const ContaManad*> porCodigo;
    for (const auto& c : plano_) porCodigo.emplace(c.codigo, &c);
    std::unordered_map<long, double> v;
    auto tira = [&](long codigo, double debito) {
        const auto it = porCodigo.find(codigo);
        if (it != porCodigo.end()) v[codigo] += it->second->natureza == "D" ? -debito : debito;
    };
    db::Tabela& t = *s_.Fonte.TabLancamentos;
    t.Index("LoteMêsDia");
    if (t.Vazia()) return v;
    t.Seek(">=", {db::Valor(kLoteApuracao), db::Valor(mes), db::Valor(dia)});
    if (t.NoMatch()) return v;
    for (; !t.Eof(); t.MoveNext()) {
        auto campo = [&](const db::CampoTabela& c) { return t.Campo(c).ComoLong(); };
        if (campo(cp::Lancamentos::Lote) != kLoteApuracao || campo(cp::Lancamentos::Mes) != mes ||
            campo(cp::Lancamentos::Dia) != dia)
            break;
        if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(t.Campo(cp::Lancamentos::Deletado)))
            continue;
        const std::string debCred = t.Campo(cp::Lancamentos::DebCred).ComoTexto();
        const double valor = t.Campo(cp::Lancamentos::Valor).ComoDouble();
        if (debCred == "D" || debCred == "A") tira(static_cast<long>(campo(cp::Lancamentos::Debite)), valor);
        if (debCred == "C" || debCred == "A") tira(static_cast<long>(campo(cp::Lancamentos::Credite)), -valor);
    }
    return v;
}

ResultadoManad ExecucaoManad::Executa() {
    ResultadoManad r;
    auto fim = [&](int numero, const std::string& t1 = "") {
        r.Mensagem = numero;
        Mostra(s_, numero, t1);
        return r;
    };
    if (p_.MesFinal < p_.MesInicial) return fim(1167);
    r.Arquivo = CaminhoArquivoManad(s_, p_.MesInicial, p_.MesFinal);
    std::filesystem::path folha;
    if (p_.Mescla) {
        if (p_.ArquivoFolha.empty()) return fim(204, "Necessário arquivo MANAD da Folha de Pagamento.");
        if (ArquivoFalta(s_, p_.ArquivoFolha, false)) {
            r.Mensagem = 24;
            return r;
        }
        folha = ResolveCaminho(p_.ArquivoFolha);
        // A damaged payroll file stops the run before the MANAD file is written for nothing.
        if (!FolhaManadCompleta(folha)) return fim(5319, folha.string());
        r.ArquivoMesclado = ResolveCaminho(p_.ArquivoMesclado.empty() ? NomeMescladoManad(s_, p_.MesInicial, p_.MesFinal)
                                                                      : p_.ArquivoMesclado);
        // The merged file is never one of the files it is made from.
        if (const int n = VerificaDestinoMescla(r.Arquivo, folha, r.ArquivoMesclado)) return fim(n, r.ArquivoMesclado.string());
        if (!PodeGravar(r.ArquivoMesclado)) return fim(204, TextoNaoAbre(r.ArquivoMesclado));
    }
    r.Mensagem = 1219;
    if (Mostra(s_, 1219) != RespostaSim) return r;
    if (!LocalizaEmpresa(s_, 1, s_.FonteAtual, "", false)) {
        r.Mensagem = 114;
        return r;
    }
    PosicionaFonte(s_);

    AbreProgresso(s_, 0, "Verificando lançamentos e plano de contas");
    ProcessaEventos(s_);
    // One state of the books for the whole file: the run reads a copy of the company's files taken
    // here (data/CopiaEmpresa.h), under the company's writer lock so that no other long run is
    // half-way through them; the lock goes once the copy is taken, and other stations save on
    // meanwhile.
    TravaEscrita trava = TomaTravaEscrita(s_);
    if (!trava) {
        FechaProgresso(s_);
        r.Mensagem = trava.Mensagem();
        return r;
    }
    const std::unique_ptr<CopiaEmpresa> copia = TomaCopiaEmpresa(s_, trava);
    if (!copia) {
        FechaProgresso(s_);
        r.Mensagem = -1;
        return r;
    }
    RelatorioProcesso relatorio(s_);
    int naoEncerradas = 0;
    try {
        relatorio.Abre(5222);
        plano_ = CarregaPlano(s_);
        // 0000's fields from the company register: the name, the CNPJ or CPF and the state
        // required, none written with "?"
        const ApontamentosSped a = ConfereCamposSped(CamposManad(LeCadastroSped(s_)));
        for (const auto& [numero, linhas] :
             {std::pair{kMensagemCampoVazioSped, &a.Vazios}, std::pair{kMensagemCampoFormaSped, &a.Formas}})
            for (const std::string& l : *linhas) {
                relatorio.GravaLinha("\t\t\t\t" + TextoMsg(s_, numero, l));
                ++r.Problemas;
            }
        r.Problemas += VerificaNaturezas(relatorio);
        OpcoesVerificacaoEcd o;
        o.MesInicial = p_.MesInicial;
        o.MesFinal = p_.MesFinal;
        o.Plano = false;
        o.RegrasEcd = false;
        o.Historico = HistoricoManad;  // I200 requires the history
        r.Problemas += VerificaEcd(s_, o, relatorio);
        // told beside the problems, so that one round of corrections is enough; they do not stop
        // the file
        naoEncerradas = ResultadosComSaldo(relatorio);
        // The walk moved the chart's recordset; the month arrays are the run's own.
    } catch (const std::exception& e) {
        FechaProgresso(s_);
        relatorio.Fecha(true);
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        r.Mensagem = -1;
        return r;
    }
    relatorio.Fecha(true);
    if (r.Problemas > 0) {
        FechaProgresso(s_);
        // the box counts what the list holds: the result accounts' lines stand among the problems
        r.Problemas += naoEncerradas;
        return fim(5223, std::to_string(r.Problemas));
    }
    if (!esc_.Abre(r.Arquivo)) {
        FechaProgresso(s_);
        return fim(204, TextoNaoAbre(r.Arquivo));
    }
    try {
        Bloco0();
        Plano();
        Centros();
        Saldos();
        Lancamentos();
        Resultado();
        esc_.FechaBloco('I');
        esc_.GravaBloco9();
    } catch (const std::exception& e) {
        esc_.Descarta();
        FechaProgresso(s_);
        if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
        r.Mensagem = -1;
        return r;
    }
    r.Linhas = esc_.TotalLinhas();
    if (!esc_.Conclui()) {
        FechaProgresso(s_);
        return fim(204, TextoNaoAbre(r.Arquivo));
    }
    r.Gerado = true;
    r.Problemas += naoEncerradas;
    std::string texto = "Arquivo magnético do LEDRA bem sucedido.";
    if (p_.Mescla) {
        const ResultadoMesclaManad m = MesclaManad(r.Arquivo, folha, r.ArquivoMesclado, &s_);
        if (!m.Gerado) {
            FechaProgresso(s_);
            return fim(m.Mensagem, m.Texto);
        }
        r.Mesclado = true;
        r.Contagens = {0, m.Contabilidade, m.FolhaPagamento, m.ContabilidadeFolha, m.Duplicados, m.TotalRegistros};
        texto = "Arquivo magnético e agrupamento bem sucedido.";
    }
    Progresso(100, "Geração de arquivo(s) magnético(s) completado.");
    FechaProgresso(s_);
    const std::string gerado = p_.Mescla ? "Arquivo magnético e agrupamento gerados" : "Arquivo magnético do LEDRA gerado";
    // Over a year that holds entries or closings of a way back the file is not called done: its
    // last text says what is held and the way to finish it.
    if (MostraArquivoNoCaminho(s_, naoEncerradas > 0 ? TextoDaMensagem(s_, kMensagemManadResultadoComSaldo, gerado)
                                                     : gerado + ".")) {
        r.Mensagem = kMsgArquivoGeradoNoCaminho;
        return r;
    }
    if (naoEncerradas > 0) return fim(kMensagemManadResultadoComSaldo, gerado);
    return fim(1309, texto);
}

}  // namespace

std::string NomeArquivoManad(const Sessao& s, int mesInicial, int mesFinal) {
    const std::string ano = Ano2(s.AnoAtual);
    return PastaFonte(s) + "IN12_" + Mes3(s, mesInicial) + ano + "_a_" + Mes3(s, mesFinal) + ano + ".TXT";
}

std::filesystem::path CaminhoArquivoManad(const Sessao& s, int mesInicial, int mesFinal) {
    return ResolveCaminho(s.PastaDados, NomeArquivoManad(s, mesInicial, mesFinal));
}

std::string NomeMescladoManad(const Sessao& s, int mesInicial, int mesFinal) {
    const std::string a = Mes3(s, mesInicial), b = Mes3(s, mesFinal);
    const std::string nome = PastaFonte(s) + "Manad_LedraFolha_" + a + (b == a ? std::string() : b) +
                             std::to_string(s.AnoAtual) + ".TXT";
    return ResolveCaminho(s.PastaDados, nome).string();
}

ResultadoManad GeraManad(Sessao& sessao, const PedidoManad& pedido) {
    ExecucaoManad e(sessao, pedido);
    return e.Executa();
}

}  // namespace ledra
