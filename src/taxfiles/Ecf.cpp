#include "taxfiles/Ecf.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <unordered_set>

#include "core/CamposFixos.h"
#include "core/Datas.h"
#include "core/Documentos.h"
#include "core/Numeros.h"
#include "core/RecusaNoCaminho.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/CamposTabelas.h"
#include "data/CopiaEmpresa.h"
#include "data/Empresa.h"
#include "data/Localiza.h"
#include "data/TravaEscrita.h"
#include "platform/Progresso.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"
#include "taxfiles/BalancoSped.h"
#include "taxfiles/CamposInformadosSped.h"
#include "taxfiles/Ecd.h"
#include "taxfiles/SaldosNaApuracao.h"
#include "taxfiles/Sped.h"

namespace ledra {

namespace cp = db::campos;

std::string DiaAnteriorEcf(const std::string& d) {
    if (d.size() < 8) return d;
    int dia = std::atoi(d.substr(0, 2).c_str()) - 1;
    int mes = std::atoi(d.substr(2, 2).c_str());
    const std::string ano = d.substr(4, 4);
    if (dia <= 0) {
        if (--mes < 1) return {};  // 1 January: no day before it in the year
        dia = UltimoDiaMes(Format(mes, "00") + ano);
    }
    return Format(dia, "00") + Format(mes, "00") + ano;
}

std::vector<std::string> LeContasCaixa(const std::filesystem::path& lista) {
    std::vector<std::string> r;
    std::ifstream f(lista, std::ios::binary);
    std::string linha;
    if (lista.empty() || !f || !std::getline(f, linha)) return r;
    auto limpa = [](std::string& l) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
    };
    limpa(linha);
    if (linha != "[PLANO]") return r;
    std::set<std::string> vistos;
    while (std::getline(f, linha)) {
        limpa(linha);
        if (vistos.insert(linha).second) r.push_back(linha);
    }
    return r;
}

namespace {

bool Marca(const db::Valor& v) { return !v.Nulo() && v.ComoTexto() != "N"; }
std::string Texto(const db::Tabela& t, const db::CampoTabela& c) { return t.Campo(c).ComoTexto(); }
// T(x): without blanks at the ends and without punctuation.
std::string Limpo(const std::string& x) { return TiraEspacos(TiraPontuacao(x)); }
std::string Codigo(const char* item) { return std::string(item).substr(0, 1); }
std::string Indicador(double v, const std::string& natureza) {
    if (natureza == "D") return v >= 0 ? "D" : "C";
    return v >= 0 ? "C" : "D";
}

struct Parada {};

// The month figures of one balance row, loaded once for every period.
struct Meses {
    std::array<double, 13> acum{}, deb{}, cred{}, apur{};
};
void Copia(const Sessao& s, Meses& m) {
    for (size_t i = 0; i <= 12; ++i) {
        m.acum[i] = s.SaldoAcumuladoMes[i];
        m.deb[i] = s.DebitoMes[i];
        m.cred[i] = s.CreditoMes[i];
        m.apur[i] = s.SaldoMes[i];
    }
}
struct LinhaK {
    std::string centro;
    Meses m;
};
struct ContaK {
    long codigo = 0;
    std::string conta, natureza;
    bool saldos = false, resultado = false;  // K155 candidate; K355 candidate
    bool ativo = false;                      // declared 01 (K155's asset side)
    std::vector<LinhaK> linhas;              // one with an empty centre, or one per centre row
};

class ExecucaoEcf {
public:
    ExecucaoEcf(Sessao& s, const ConfiguracaoEcf& c, ControleExecucao* ctl)
        : s_(s), c_(c), ctl_(ctl), esc_(sped::FormaLinha::Delimitada, sped::Forma9900::CincoCampos) {}

    ResultadoEcf Executa() {
        // What was typed is kept for the next run, unless the settings file would hold a "?" in
        // place of a character it lacks: then nothing is written, and the checks below name the field.
        const std::vector<std::string> fora = TextosForaDaConfiguracaoEcf(c_);
        if (fora.empty()) GravaConfiguracaoEcf(s_, c_);
        ano_ = Format(s_.AnoAtual, "0000");
        inicio_ = "0101" + ano_;
        fim_ = "3112" + ano_;
        if (!HaLancamentoContabilizado()) {
            Mostra(1191);
            return Fim(1191);
        }
        // The authority refuses a file with a required field empty, a CPF or CNPJ that is no
        // one's or a field of another form: every field a person fills, from the window, its
        // settings or the company register, is checked before the question, as the ECD's run
        // does, and all the findings are told together.
        const ApontamentosSped a = ConfereCamposSped(CamposEcf(c_, LeCadastroSped(s_), s_.AnoAtual));
        if (!a.Nenhum()) {
            int ultima = 0;
            for (const auto& [numero, linhas] : {std::pair{5415, &a.Vazios}, std::pair{5416, &a.Documentos},
                                                 std::pair{5471, &a.Formas}})
                if (!linhas->empty()) Mostra(ultima = numero, JuntaLinhas(*linhas));
            return Fim(ultima);
        }
        if (!fora.empty()) {
            Mostra(kMensagemForaDaConfiguracao, JuntaLinhas(fora));
            return Fim(kMensagemForaDaConfiguracao);
        }
        if (Mostra(1219) != RespostaSim) return Fim(1219);
        if (!LocalizaEmpresa(s_, 1, s_.FonteAtual, "", false)) return Fim(114);
        PosicionaFonte(s_);
        if (s_.AnoAtual != kAnoLeiauteEcf && Mostra(5212, std::to_string(s_.AnoAtual), "0005") != RespostaSim)
            return Fim(5212);
        const std::string se = Codigo(kSituacoesEcf[0][static_cast<size_t>(c_.CmbSE[0])]);
        data_ = Limpo(c_.Text2);
        if ((se == "8" || se == "9") && DiaAnteriorEcf(data_).empty()) {
            Mostra(5211);
            return Fim(5211);
        }
        // One state of the books for the whole file: the run reads a copy of the company's files
        // taken here (data/CopiaEmpresa.h), under the company's writer lock so that no other long
        // run is half-way through them; the lock goes once the copy is taken, and other stations
        // save on meanwhile.
        TravaEscrita trava = TomaTravaEscrita(s_, ctl_ ? &ctl_->Parar : nullptr, ctl_ != nullptr);
        if (!trava) return Fim(trava.Mensagem());
        const std::unique_ptr<CopiaEmpresa> copia = TomaCopiaEmpresa(s_, trava);
        if (!copia) return Fim(0);
        // J050 comes from the same chart as the ECD's I050, and the authority's program refuses a
        // chart with a missing or analytic parent or a nature that differs from the parent's.
        {
            RelatorioProcesso relatorio(s_);
            relatorio.Abre(5215);
            OpcoesVerificacaoEcd o;
            o.Lancamentos = false;
            o.Livro = ' ';  // the minimum level of the ECD's books is not a rule of the ECF
            o.DescricoesContas = J050();  // the centres' J100 is written whatever the form
            r_.Problemas = VerificaEcd(s_, o, relatorio);
            r_.Problemas += VerificaQ100(relatorio);
            // told beside the problems, so that one round of corrections is enough, but they do not
            // stop the file
            if (J050()) semReferencial_ = ContasSemReferencial(relatorio);
            // K355's accounts that keep a balance at the end of a closing's day, which block K
            // would file otherwise than the books hold them: told as the ECD tells them, and the
            // file is still written
            if (BlocoKComDados()) {
                try {
                    contasK_ = CarregaContasK();
                    naoEncerradas_ = ResultadosComSaldo(relatorio);
                    k155NaoFecha_ = SaldosK155NaoFecham(relatorio);
                } catch (const std::exception& e) {
                    relatorio.Fecha(true);
                    if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
                    return Fim(0);
                }
            }
            relatorio.Fecha(true);
            if (r_.Problemas > 0) {
                // the box counts what the list holds, the lines that stop no file among them
                r_.Problemas += semReferencial_ + naoEncerradas_ + k155NaoFecha_;
                Mostra(5214, std::to_string(r_.Problemas));
                return Fim(5214);
            }
        }
        // K355 reports what the closings of the result inside each period recorded: a period
        // whose last month has none, while its result accounts hold a balance there, would leave
        // that balance to the period of a later closing.
        if (BlocoKComDados()) {
            std::vector<std::string> periodos;
            try {
                periodos = PeriodosSemApuracao();
            } catch (const std::exception& e) {
                if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
                return Fim(0);
            }
            if (!periodos.empty()) {
                const int n = Trimestral() ? kMensagemTrimestresSemApuracao : kMensagemAnoSemApuracao;
                if (n == kMensagemTrimestresSemApuracao) return Fim(MostraTrimestresSemApuracao(ListaComE(periodos)));
                Mostra(n, ListaComE(periodos));
                return Fim(n);
            }
        }
        r_.Arquivo = CaminhoArquivoEcf(s_);
        if (!esc_.Abre(r_.Arquivo)) {
            Mostra(204, "Arquivo: " + r_.Arquivo.string() + "\r\nNão foi possível abrí-lo...");
            return Fim(204);
        }
        AbreProgresso(s_, 0, "Abrindo Bloco de Informações");
        AtualizaProgresso(s_, 10, "Abrindo Bloco de Informações");
        try {
            Bloco0();
            BlocoJ();
            BlocoK();
            BlocoQ();
            BlocoY();
            esc_.GravaBloco9();
        } catch (const Parada&) {
            esc_.Descarta();
            FechaProgresso(s_);
            Mostra(2319);
            return Fim(2319);
        } catch (const std::exception& e) {
            esc_.Descarta();
            FechaProgresso(s_);
            if (s_.Erros) s_.Erros->RegistraErro(0, e.what());
            return Fim(0);
        }
        r_.Linhas = esc_.TotalLinhas();
        if (esc_.Falhou() || !esc_.Conclui()) {
            FechaProgresso(s_);
            Mostra(204, "Arquivo: " + r_.Arquivo.string() + "\r\nNão foi possível abrí-lo...");
            return Fim(204);
        }
        AtualizaProgresso(s_, 100, "Processo magnético concluído");
        FechaProgresso(s_);
        r_.Gerado = true;
        r_.Problemas += naoEncerradas_ + k155NaoFecha_;
        if (naoEncerradas_ > 0 || k155NaoFecha_ > 0) {
            r_.Problemas += semReferencial_;
            const std::string referencial =
                semReferencial_ > 0 ? "\n\n" + TextoMensagemEcf(kMensagemEcfSaldoSemReferencial, std::to_string(semReferencial_))
                                    : std::string();
            // the result accounts' lines tell the cause of balances that do not close, when they are there
            const int n = naoEncerradas_ > 0 ? kMensagemEcfResultadoComSaldo : kMensagemEcfK155NaoFecha;
            return Final(n, TextoMensagemEcf(n, referencial), referencial);
        }
        if (semReferencial_ > 0) {
            r_.Problemas += semReferencial_;
            const std::string quantas = std::to_string(semReferencial_);
            return Final(kMensagemEcfSemReferencial, TextoMensagemEcf(kMensagemEcfSemReferencial, quantas), quantas);
        }
        return Final(1220, "Arquivo(s) gerado(s).");
    }

private:
    int Mostra(int n, const std::string& t1 = "", const std::string& t2 = "") {
        return s_.Mensagens ? s_.Mensagens->MostraMensagem(n, t1, t2) : RespostaNao;
    }
    std::string TextoMensagemEcf(int n, const std::string& t1) {
        return s_.Mensagens ? s_.Mensagens->TextoMensagem(n, t1) : MontaTextoMensagem(n, t1);
    }
    // The accounts K355 files that keep a balance at the end of a closing's day of the year: a
    // line each in the report, named as the ECD names them. Answers how many.
    int ResultadosComSaldo(RelatorioProcesso& relatorio) {
        std::vector<long> codigos;
        for (const ContaK& k : contasK_)
            if (k.resultado) codigos.push_back(k.codigo);
        int n = 0;
        for (const SaldoNaApuracao& a : SaldosNoDiaDaApuracao(s_, 1, 12, codigos)) {
            relatorio.GravaLinha(a.conta + "\t\t\t\t" + TextoSaldoNaApuracao(s_, a, ArquivoDoSaldo::Ecf));
            ++n;
        }
        return n;
    }
    // The balances K155 writes, added up in each period as written (kMensagemSaldosK155NaoFecham):
    // the accounts declared 01 against those declared 02 and 03, at the period's end and at its
    // start (taxfiles/BalancoSped.h). A period whose last month has no closing while its result
    // accounts hold a balance is refused later (5475, 5476) and is not added up. Answers how many
    // lines.
    int SaldosK155NaoFecham(RelatorioProcesso& relatorio) {
        std::vector<long> resultado;
        for (const ContaK& k : contasK_)
            if (k.resultado) resultado.push_back(k.codigo);
        int n = 0;
        for (const PeriodoK& p : PeriodosK()) {
            if (ResultadoComSaldoNoFim(p.fim) && !ExisteApuracaoEcd(s_, p.fim)) continue;
            sped::TotaisBalanco totais;
            for (const ContaK& k : contasK_) {
                if (!k.saldos) continue;
                for (const LinhaK& l : k.linhas) {
                    if (!ComK155(l, p.inicio, p.fim)) continue;
                    const CamposK155 c = ValoresK155(k, l, p.inicio, p.fim);
                    totais.Acrescenta(k.ativo, c.abertura, c.indicadorAbertura, c.fechamento, c.indicadorFechamento);
                }
            }
            n += sped::ApontaBalancoNaoFecha(s_, relatorio, totais, p.inicio, p.fim, kMensagemSaldosK155NaoFecham, {},
                                             resultado);
        }
        return n;
    }
    // A result account that K355 writes holds a balance at the end of month `mes`.
    bool ResultadoComSaldoNoFim(int mes) const {
        for (const ContaK& k : contasK_) {
            if (!k.resultado) continue;
            for (const LinhaK& l : k.linhas)
                if (Arredondado(l.m.acum[static_cast<size_t>(mes)], 2) != 0) return true;
        }
        return false;
    }
    // 5475 tells to undo every closing of the year. Over a year mid-way (closings or entries of a
    // way back held) the way is the likely cause: what is held and the way to finish it are named
    // after the refusal, as for the other files refused so (5887 with 5935); the undo goes on over
    // the held entries and stops at any other entry of batch 995 with its own refusal. Answers the
    // message shown.
    int MostraTrimestresSemApuracao(const std::string& periodos) {
        if (MostraRecusaArquivoNoCaminho(s_, MontaTextoMensagem(kMensagemTrimestresSemApuracao, periodos, ApuracoesDoAno())))
            return kMsgArquivoGeradoNoCaminho;
        Mostra(kMensagemTrimestresSemApuracao, periodos, ApuracoesDoAno());
        return kMensagemTrimestresSemApuracao;
    }
    // The last text of a file written: message `n` (with `t1`), or, over a year that holds
    // closings or entries of a way back, `texto` (its words without a success) followed by what is
    // held and the way to finish it.
    ResultadoEcf Final(int n, const std::string& texto, const std::string& t1 = "") {
        if (MostraArquivoNoCaminho(s_, texto)) return Fim(kMsgArquivoGeradoNoCaminho);
        Mostra(n, t1);
        return Fim(n);
    }
    ResultadoEcf Fim(int mensagem) {
        r_.Mensagem = mensagem;
        return r_;
    }
    void Parar() {
        ProcessaEventos(s_);
        if (ctl_ && ctl_->Parar) throw Parada{};
    }
    int Forma() const { return c_.Cmb10[0] + 1; }
    bool Contabil() const { return c_.Cmb10[16] == 1; }
    // Block K carries periods and balances (the others write only K001 and K990).
    bool BlocoKComDados() const {
        const int f = Forma();
        return f < 5 || (f != 6 && Contabil());
    }
    bool Trimestral() const { return c_.Cmb10[1] == 0; }
    // Block J carries the chart (J050, J051).
    bool J050() const {
        const int f = Forma();
        return f <= 4 || (f != 6 && Contabil());
    }
    // The periods of block K: the four quarters, or the year.
    struct PeriodoK {
        int inicio, fim;
        std::string codigo;
    };
    std::vector<PeriodoK> PeriodosK() const {
        if (!Trimestral()) return {{1, 12, "A00"}};
        std::vector<PeriodoK> r;
        for (int ini = 1; ini <= 10; ini += 3) r.push_back({ini, ini + 2, "T" + Format((ini - 1) / 3 + 1, "00")});
        return r;
    }
    // The codes of the periods without a closing of the result in their last month while an
    // account that K355 writes has a balance at that month's end (a period whose result accounts
    // stand at zero needs no closing).
    std::vector<std::string> PeriodosSemApuracao() {
        std::vector<std::string> r;
        for (const PeriodoK& p : PeriodosK())
            if (ResultadoComSaldoNoFim(p.fim) && !ExisteApuracaoEcd(s_, p.fim)) r.push_back(p.codigo);
        return r;
    }

    // The closings to undo before the quarters can be closed one by one: every closing of the
    // year (each date of a posted batch-992 entry), "dd/mm" in date order, "nenhuma" when there is
    // none. The padlock opens no month at or after a month with a closing (1459), so a closing of
    // an earlier quarter has to go too, and is made again on its quarter's last day.
    std::string ApuracoesDoAno() {
        const int primeiro = 1;
        std::vector<std::string> datas;
        db::Tabela& t = *s_.Fonte.TabLancamentos;
        t.Index("LoteMêsDia");
        if (!t.Vazia()) {
            t.Seek(">=", {db::Valor(kLoteApuracaoEcd), db::Valor(primeiro)});
            if (!t.NoMatch())
                for (; !t.Eof(); t.MoveNext()) {
                    if (t.Campo(cp::Lancamentos::Lote).ComoLong() != kLoteApuracaoEcd) break;
                    const long mes = t.Campo(cp::Lancamentos::Mes).ComoLong();
                    if (mes > 12) break;
                    if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(t.Campo(cp::Lancamentos::Deletado)))
                        continue;
                    const std::string d = Format(t.Campo(cp::Lancamentos::Dia).ComoLong(), "00") + "/" + Format(mes, "00");
                    if (datas.empty() || datas.back() != d) datas.push_back(d);
                }
        }
        return datas.empty() ? "nenhuma" : ListaComE(datas);
    }

    // A posted entry not marked for deletion anywhere in the year.
    bool HaLancamentoContabilizado() {
        db::Tabela& t = *s_.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        if (t.Vazia()) return false;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const long mes = t.Campo(cp::Lancamentos::Mes).ComoLong();
            if (mes < 1 || mes > 12) continue;
            if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() == "S" && !Marca(t.Campo(cp::Lancamentos::Deletado)))
                return true;
        }
        return false;
    }

    void Bloco0() {
        const db::Tabela& e = *s_.TabEmpresas;
        std::string nome = TiraEspacos(Texto(e, cp::Empresas::Nome80));
        if (nome.empty()) nome = TiraEspacos(Texto(e, cp::Empresas::Nome));
        const std::string se = Codigo(kSituacoesEcf[0][static_cast<size_t>(c_.CmbSE[0])]);
        const std::string inicioPeriodo = Codigo(kSituacoesEcf[1][static_cast<size_t>(c_.CmbSE[1])]);
        const int tipo = c_.CmbSE[2];
        std::string scp = std::string(14, '0') + c_.CSCP;
        scp = scp.substr(scp.size() - 14);
        std::string fimArquivo = fim_;
        if (se == "8" || se == "9") fimArquivo = DiaAnteriorEcf(data_);
        else if (se != "0") fimArquivo = data_;
        esc_.Inicia("0000").Campo("LECF").Campo("0005").Campo(Limpo(Texto(e, cp::Empresas::CNPJ))).Campo(nome)
            .Campo(inicioPeriodo).Campo(se).Campo(se == "6" ? c_.Text1 : "").Campo(se != "0" ? data_ : "")
            .Campo(inicio_).Campo(fimArquivo).Campo("N").Campo("").Numero(tipo).Campo(tipo == 2 ? scp : "");
        esc_.Termina();
        esc_.Inicia("0001").Campo("0").Termina();

        const int f = Forma();
        const bool ate7 = f >= 1 && f <= 7;
        const bool anual = c_.Cmb10[1] == 1;
        static const char kForma[] = {'0', 'R', 'P', 'A', 'E'};
        static const char kEstimativa[] = {'0', 'E', 'B'};
        std::string meses;
        for (int m = 4; m <= 15; ++m) meses.push_back(kEstimativa[c_.Cmb10[static_cast<size_t>(m)]]);
        const bool imune = f == 8 || f == 9;
        const bool caixa = f == 3 || f == 4 || f == 5 || f == 7;
        esc_.Inicia("0010").Campo("").Campo(c_.Check1[0] ? "S" : "N").Campo(c_.Check1[1] ? "S" : "N").Numero(f)
            .Campo(ate7 ? (c_.Cmb10[1] == 0 ? "T" : "A") : "")
            .Campo(ate7 ? Format(c_.Cmb10[2] + 1, "00") : "")
            .Campo(ate7 ? std::string(4, kForma[c_.Cmb10[3]]) : "")
            .Campo(ate7 && anual ? meses : "")
            .Campo(f != 1 && f != 2 && f != 6 ? (c_.Cmb10[16] == 0 ? "L" : "C") : "")
            .Campo(imune ? std::string(kListasEcf[17][static_cast<size_t>(c_.Cmb10[17])]).substr(0, 2) : "")
            .Campo(imune ? Codigo(kListasEcf[18][static_cast<size_t>(c_.Cmb10[18])]) : "")
            .Campo(imune ? Codigo(kListasEcf[19][static_cast<size_t>(c_.Cmb10[19])]) : "")
            .Campo(caixa ? (c_.Check1[2] ? "1" : "2") : "");
        esc_.Termina();

        const bool desobrigada = imune && c_.Cmb10[19] == 2;
        esc_.Inicia("0020").Campo(desobrigada ? "" : std::to_string(c_.Aliquota)).Campo(tipo == 1 ? c_.Text3 : "");
        for (size_t i = 1; i <= 30; ++i) esc_.Campo(c_.Check2[i] ? "S" : "N");
        esc_.Termina();

        esc_.Inicia("0030").Campo(Limpo(c_.CodigoMunicipio[1])).Campo(Limpo(c_.CodigoMunicipio[2]))
            .Campo(Texto(e, cp::Empresas::Logradouro)).Campo(Texto(e, cp::Empresas::Numero))
            .Campo(Texto(e, cp::Empresas::Complemento)).Campo(Texto(e, cp::Empresas::Bairro))
            .Campo(Texto(e, cp::Empresas::UF)).Campo(Limpo(c_.CodigoMunicipio[0])).Campo(Limpo(Texto(e, cp::Empresas::CEP)))
            .Campo("").Campo(Texto(e, cp::Empresas::Email));
        esc_.Termina();
        if (tipo == 1) esc_.Inicia("0035").Campo(scp).Campo("").Termina();
        for (size_t b : {size_t{0}, size_t{5}}) {
            esc_.Inicia("0930").Campo(Limpo(c_.J930[b])).Campo(Limpo(c_.J930[b + 1])).Campo(Limpo(c_.J930[b + 3]))
                .Campo(Limpo(c_.J930[b + 4])).Campo(c_.J930[b + 10]).Campo(Limpo(c_.J930[b + 11]));
            esc_.Termina();
        }
        esc_.FechaBloco('0');
    }

    // The analytic, unmarked accounts of natures 01 to 04 with a balance or a movement in the year
    // that J051 cannot map to the authority's referential chart, having no referential account:
    // each a line of the report (kMensagemContaSemReferencial), named with its description and
    // nature. Answers how many.
    int ContasSemReferencial(RelatorioProcesso& relatorio) {
        int n = 0;
        db::Tabela& p = *s_.Fonte.TabPlano;
        p.Index("Conta");
        if (p.Vazia()) return 0;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            // the accounts that J051 leaves out for want of a code (its own test)
            if (Texto(p, cp::Plano::Tipo) != "A" || Marca(p.Campo(cp::Plano::Deletado)) ||
                !Texto(p, cp::Plano::ReferenciaPLC).empty())
                continue;
            const double natureza = p.Campo(cp::Plano::NaturezaSped).ComoDouble();
            if (natureza < 1 || natureza > 4) continue;
            CarregaMesesConta(s_, 0, &p);
            double a = std::fabs(s_.SaldoAcumuladoMes[0]);
            for (size_t m = 1; m <= 12; ++m) a += std::fabs(s_.DebitoMes[m]) + std::fabs(s_.CreditoMes[m]);
            if (Arredondado(a, 2) == 0) continue;
            const std::string descricao = TiraEspacos(Texto(p, cp::Plano::Descricao));
            const std::string nat = Format(natureza, "00");
            relatorio.GravaLinha(TiraEspacos(Texto(p, cp::Plano::Conta)) + "\t\t\t\t" +
                                 (s_.Mensagens ? s_.Mensagens->TextoMensagem(kMensagemContaSemReferencial, descricao, nat)
                                               : MontaTextoMensagem(kMensagemContaSemReferencial, descricao, nat)));
            ++n;
        }
        return n;
    }

    // Accounts kept by cost centre: "S" in FlagCentro and at least one balance row.
    bool PorCentro(const db::Tabela& p) {
        if (Texto(p, cp::Plano::FlagCentro) != "S") return false;
        return LocalizaSaldoCentro(s_, 1, static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong()), "", true);
    }

    void BlocoJ() {
        esc_.Inicia("J001").Campo("0").Termina();
        Parar();
        if (J050()) {
            AtualizaProgresso(s_, 30, "BLOCO I050 - Plano");
            PosicionaFonte(s_);
            db::Tabela& p = *s_.Fonte.TabPlano;
            db::Tabela& sc = *s_.Fonte.TabSaldosCentro;
            p.Index("Conta");
            sc.Index("PrimaryKey");
            for (p.MoveFirst(); !p.Vazia() && !p.Eof(); p.MoveNext()) {
                Parar();
                if (Marca(p.Campo(cp::Plano::Deletado))) continue;
                const std::string conta = Texto(p, cp::Plano::Conta);
                const size_t ponto = conta.rfind('.');
                esc_.Inicia("J050").Campo(inicio_).Campo(Format(p.Campo(cp::Plano::NaturezaSped).ComoDouble(), "00"))
                    .Campo(Texto(p, cp::Plano::Tipo)).Numero(ContaCaracter(conta, ".") + 1).Campo(conta)
                    .Campo(ponto == std::string::npos ? "" : conta.substr(0, ponto))
                    .Campo(TiraEspacos(TiraAspas(Texto(p, cp::Plano::Descricao))));
                esc_.Termina();
                const std::string referencia = Texto(p, cp::Plano::ReferenciaPLC);
                if (Texto(p, cp::Plano::Tipo) != "A" || referencia.empty()) continue;
                if (!PorCentro(p)) {
                    esc_.Inicia("J051").Campo("").Campo(referencia).Termina();
                    continue;
                }
                const long codigo = p.Campo(cp::Plano::Codigo).ComoLong();
                for (; !sc.Eof() && sc.Campo(cp::SaldoCentros::Codigo).ComoLong() == codigo; sc.MoveNext())
                    esc_.Inicia("J051").Campo(Texto(sc, cp::SaldoCentros::Centro)).Campo(referencia).Termina();
            }
        }
        AtualizaProgresso(s_, 40, "BLOCO J100 - Centros");
        db::Tabela& sc = *s_.Fonte.TabSaldosCentro;
        db::Tabela& centros = *s_.Fonte.TabCentros;
        if (!sc.Vazia() && !centros.Vazia()) {
            centros.Index("PrimaryKey");
            for (centros.MoveFirst(); !centros.Eof(); centros.MoveNext()) {
                Parar();
                esc_.Inicia("J100").Campo(inicio_).Campo(Texto(centros, cp::Centros::Centro))
                    .Campo(TiraEspacos(Texto(centros, cp::Centros::Descricao)));
                esc_.Termina();
            }
        }
        esc_.FechaBloco('J');
    }

    // Every analytic, unmarked account with its month figures, once for all the periods.
    std::vector<ContaK> CarregaContasK() {
        std::vector<ContaK> r;
        db::Tabela& p = *s_.Fonte.TabPlano;
        db::Tabela& sc = *s_.Fonte.TabSaldosCentro;
        p.Index("Conta");
        sc.Index("PrimaryKey");
        if (p.Vazia()) return r;
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
            if (Texto(p, cp::Plano::Tipo) == "S" || Marca(p.Campo(cp::Plano::Deletado))) continue;
            ContaK k;
            k.codigo = static_cast<long>(p.Campo(cp::Plano::Codigo).ComoLong());
            k.conta = TiraEspacos(Texto(p, cp::Plano::Conta));
            k.natureza = Texto(p, cp::Plano::Natureza);
            const double sped = p.Campo(cp::Plano::NaturezaSped).ComoDouble();
            k.saldos = sped < 4;
            k.ativo = sped == 1;
            // A result account is one the company declared 04, whatever group its number lies in,
            // as the ECD's I355 takes it; the register's group digits are no declaration.
            k.resultado = sped == 4 && Texto(p, cp::Plano::Deletado) == "N";
            if (!k.saldos && !k.resultado) continue;
            if (PorCentro(p)) {
                const long codigo = p.Campo(cp::Plano::Codigo).ComoLong();
                for (; !sc.Eof() && sc.Campo(cp::SaldoCentros::Codigo).ComoLong() == codigo; sc.MoveNext()) {
                    LinhaK l;
                    l.centro = Texto(sc, cp::SaldoCentros::Centro);
                    ValoresCentro(s_, 0, &sc, &p);
                    Copia(s_, l.m);
                    k.linhas.push_back(std::move(l));
                }
            } else {
                LinhaK l;
                CarregaMesesConta(s_, 0, &p);
                Copia(s_, l.m);
                k.linhas.push_back(std::move(l));
            }
            r.push_back(std::move(k));
        }
        return r;
    }

    // K155's fields of a line as written: the opening and closing balances with their indicators
    // and the movement of the period.
    struct CamposK155 {
        std::string abertura, indicadorAbertura, debitos, creditos, fechamento, indicadorFechamento;
    };
    static CamposK155 ValoresK155(const ContaK& k, const LinhaK& l, int ini, int fim) {
        double deb = 0, cred = 0;
        for (int m = ini; m <= fim; ++m) {
            deb += l.m.deb[static_cast<size_t>(m)];
            cred += l.m.cred[static_cast<size_t>(m)];
        }
        const double abertura = Arredondado(l.m.acum[static_cast<size_t>(ini - 1)], 2);
        const double fechamento = l.m.acum[static_cast<size_t>(fim)];
        if (deb < 0 && cred < 0) {
            const double d = std::fabs(cred);
            cred = std::fabs(deb);
            deb = d;
        }
        if (deb < 0) {
            cred += std::fabs(deb);
            deb = 0;
        }
        if (cred < 0) {
            deb += std::fabs(cred);
            cred = 0;
        }
        return {sped::Valor(std::fabs(abertura)), Indicador(abertura, k.natureza), sped::Valor(Arredondado(deb, 2)),
                sped::Valor(Arredondado(cred, 2)), sped::Valor(std::fabs(fechamento)), Indicador(fechamento, k.natureza)};
    }
    // A line of an account's row is written when it has a balance or movement in the period.
    static bool ComK155(const LinhaK& l, int ini, int fim) {
        double a = std::fabs(l.m.acum[static_cast<size_t>(ini - 1)]);
        for (int m = ini; m <= fim; ++m)
            a += std::fabs(l.m.deb[static_cast<size_t>(m)]) + std::fabs(l.m.cred[static_cast<size_t>(m)]);
        return Arredondado(a, 2) != 0;
    }
    void LinhaK155(const ContaK& k, const LinhaK& l, int ini, int fim) {
        const CamposK155 c = ValoresK155(k, l, ini, fim);
        esc_.Inicia("K155").Campo(k.conta).Campo(l.centro).Campo(c.abertura).Campo(c.indicadorAbertura).Campo(c.debitos)
            .Campo(c.creditos).Campo(c.fechamento).Campo(c.indicadorFechamento);
        esc_.Termina();
    }

    void Periodo(const std::vector<ContaK>& contas, int ini, int fim) {
        AtualizaProgresso(s_, 50, "BLOCO K155 - Saldos Periódicos");
        Parar();
        for (const ContaK& k : contas) {
            if (!k.saldos) continue;
            for (const LinhaK& l : k.linhas)
                if (ComK155(l, ini, fim)) LinhaK155(k, l, ini, fim);
        }
        // The result accounts before the closing; the stop is answered here too.
        Parar();
        for (const ContaK& k : contas) {
            if (!k.resultado) continue;
            for (const LinhaK& l : k.linhas) {
                double a = 0;
                for (int m = ini; m <= fim; ++m)
                    a += std::fabs(l.m.deb[static_cast<size_t>(m)]) + std::fabs(l.m.cred[static_cast<size_t>(m)]);
                a += std::fabs(l.m.acum[static_cast<size_t>(fim)]);
                if (Arredondado(a, 2) == 0) continue;
                // What every closing inside the period recorded (the sum of the ECD's I355 of those
                // dates): a period closed monthly, or only in one of its months, declares its whole
                // result and not the last month's alone.
                double apurado = 0;
                for (int m = ini; m <= fim; ++m) apurado += l.m.apur[static_cast<size_t>(m)];
                const double v = Arredondado(apurado, 2);
                esc_.Inicia("K355").Campo(k.conta).Campo(l.centro).ValorCampo(std::fabs(v)).Campo(Indicador(v, k.natureza));
                esc_.Termina();
            }
        }
    }

    void BlocoK() {
        esc_.Inicia("K001").Campo("0").Termina();
        if (BlocoKComDados()) {
            for (const PeriodoK& p : PeriodosK()) {
                esc_.Inicia("K030").Campo("01" + Format(p.inicio, "00") + ano_)
                    .Campo(Format(UltimoDiaMes(Format(p.fim, "00") + ano_), "00") + Format(p.fim, "00") + ano_)
                    .Campo(p.codigo);
                esc_.Termina();
                Periodo(contasK_, p.inicio, p.fim);
            }
        }
        esc_.FechaBloco('K');
    }

    // The listed cash accounts, each once in the list's order, and their opening balance;
    // empty when block Q is not written.
    struct CaixaQ {
        long codigo;
        std::string natureza, conta;
    };
    std::vector<CaixaQ> CaixasQ(double* saldo = nullptr) {
        std::vector<CaixaQ> caixas;
        const std::vector<std::string> lista = LeContasCaixa(c_.ListaCaixa);
        if (c_.Cmb10[16] != 0 || lista.empty()) return caixas;
        db::Tabela& p = *s_.Fonte.TabPlano;
        p.Index("Reduzido");
        std::unordered_set<long> codigos;
        for (const std::string& reduzido : lista) {
            p.Seek("=", {db::Valor(reduzido)});
            if (p.NoMatch()) continue;
            const long codigo = p.Campo(cp::Plano::Codigo).ComoLong();
            if (!codigos.insert(codigo).second) continue;
            caixas.push_back({codigo, Texto(p, cp::Plano::Natureza), TiraEspacos(Texto(p, cp::Plano::Conta))});
            if (saldo) *saldo += p.Campo(cp::Plano::SaldoInicial).ComoDouble();
        }
        return caixas;
    }
    // The movements of block Q: `f(entries, cash account, debited)` for each line Q100 writes,
    // the entries' table standing on the entry.
    template <class F>
    void PercorreQ(const std::vector<CaixaQ>& caixas, F&& f) {
        db::Tabela& t = *s_.Fonte.TabLancamentos;
        t.Index("MêsDiaLote");
        if (caixas.empty() || t.Vazia()) return;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            if (t.Campo(cp::Lancamentos::Contabilizado).ComoTexto() != "S" || Marca(t.Campo(cp::Lancamentos::Deletado)))
                continue;
            const double valor = t.Campo(cp::Lancamentos::Valor).ComoDouble();
            const long deb = t.Campo(cp::Lancamentos::Debite).ComoLong(), cred = t.Campo(cp::Lancamentos::Credite).ComoLong();
            if (valor == 0 || deb == cred) continue;
            for (const CaixaQ& c : caixas)
                if (c.codigo == deb || c.codigo == cred) f(t, c, c.codigo == deb);
        }
    }
    // Q100's history: the first line of the cash account's side.
    static std::string HistoricoQ100(const db::Tabela& t, bool debitada) {
        return Texto(t, debitada ? cp::Lancamentos::HstDebi1 : cp::Lancamentos::HstCred1);
    }
    // The cash book requires each line's history: a line Q100 would write without one is a line
    // of the run's error report (the check the ECD's journal has), and so is a document number
    // that the file would write with "?". Answers how many.
    int VerificaQ100(RelatorioProcesso& relatorio) {
        int n = 0;
        PercorreQ(CaixasQ(), [&](const db::Tabela& t, const CaixaQ& c, bool debitada) {
            const long registro = static_cast<long>(t.Campo(cp::Lancamentos::Registro).ComoLong());
            const int lote = static_cast<int>(t.Campo(cp::Lancamentos::Lote).ComoLong());
            const int mes = static_cast<int>(t.Campo(cp::Lancamentos::Mes).ComoLong());
            const int dia = static_cast<int>(t.Campo(cp::Lancamentos::Dia).ComoLong());
            if (ApontaHistoricoVazio(s_, relatorio, debitada ? 'D' : 'C', HistoricoQ100(t, debitada), registro, lote, mes,
                                     dia, c.conta))
                ++n;
            const std::string documento = TiraEspacos(Texto(t, cp::Lancamentos::Documento));
            if (sped::ForaDeIso88591(documento)) {
                const std::string achado = "Documento do lançamento (" + documento +
                                           "): sem caracteres que o leiaute não aceita (como € e emojis, que o "
                                           "arquivo gravaria como \"?\")";
                relatorio.Grava(kMensagemCampoFormaSped, registro, lote, mes, dia,
                                s_.Mensagens ? s_.Mensagens->TextoMensagem(kMensagemCampoFormaSped, achado)
                                             : MontaTextoMensagem(kMensagemCampoFormaSped, achado));
                ++n;
            }
        });
        return n;
    }

    void BlocoQ() {
        if (c_.Cmb10[16] != 0 || LeContasCaixa(c_.ListaCaixa).empty()) return;
        double saldo = 0;
        const std::vector<CaixaQ> caixas = CaixasQ(&saldo);
        esc_.Inicia("Q001").Campo("0").Termina();
        auto linha = [&](const std::string& data, const std::string& doc, const std::string& hist, double entrada,
                         double saida) {
            esc_.Inicia("Q100").Campo(data).Campo(doc).Campo(hist).ValorCampo(entrada).ValorCampo(saida);
            // The running balance keeps its sign: a negative cash balance is itself a finding.
            esc_.Campo(Format(Arredondado(saldo, 2), "0.00"));
            esc_.Termina();
        };
        linha("0101" + ano_, "", "SALDO ANTERIOR", saldo >= 0 ? saldo : 0, saldo < 0 ? std::fabs(saldo) : 0);
        PercorreQ(caixas, [&](const db::Tabela& t, const CaixaQ& c, bool debitada) {
            const double valor = t.Campo(cp::Lancamentos::Valor).ComoDouble();
            const std::string data = Format(t.Campo(cp::Lancamentos::Dia).ComoLong(), "00") +
                                     Format(t.Campo(cp::Lancamentos::Mes).ComoLong(), "00") + ano_;
            const bool entra = debitada ? c.natureza == "D" : c.natureza == "C";
            saldo += entra ? valor : -valor;
            linha(data, Texto(t, cp::Lancamentos::Documento), HistoricoQ100(t, debitada), entra ? valor : 0,
                  entra ? 0 : valor);
        });
        esc_.FechaBloco('Q');
    }

    void BlocoY() {
        const int f = Forma();
        if (f < 5 || f > 7) return;
        esc_.Inicia("Y001").Campo("0").Termina();
        esc_.Inicia("Y672");
        for (int i = 0; i < 17; ++i) esc_.Campo("");
        esc_.Termina();
        esc_.FechaBloco('Y');
    }

    Sessao& s_;
    const ConfiguracaoEcf& c_;
    ControleExecucao* ctl_;
    sped::EscritorSped esc_;
    ResultadoEcf r_;
    std::string ano_, inicio_, fim_, data_;
    std::vector<ContaK> contasK_;  // read once, before the file is opened
    int semReferencial_ = 0;       // analytic accounts of natures 01 to 04 without J051
    int naoEncerradas_ = 0;        // K355's accounts with a balance at the end of a closing's day
    int k155NaoFecha_ = 0;         // points of block K's periods where K155's balances do not close
};

}  // namespace

ResultadoEcf GeraEcf(Sessao& sessao, const ConfiguracaoEcf& configuracao, ControleExecucao* controle) {
    ExecucaoEcf e(sessao, configuracao, controle);
    return e.Executa();
}

}  // namespace ledra
