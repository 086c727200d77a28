#include "chart/EditorPlano.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "chart/InsercaoConta.h"
#include "chart/SomatoriaPendente.h"
#include "core/Contas.h"
#include "core/Direitos.h"
#include "core/LeituraEmPartes.h"
#include "core/MesFechado.h"
#include "core/MesFechadoEscrita.h"
#include "core/Numeros.h"
#include "core/Previsto.h"
#include "core/Saldos.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/InicioEscrita.h"
#include "data/Localiza.h"
#include "data/Padroes.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace {

namespace lan = db::campos::Lancamentos;
namespace plano = db::campos::Plano;

using db::Valor;

db::Tabela& Plano(Sessao& s) {
    if (!s.Fonte.TabPlano || !s.Fonte.TabPlano->Aberta()) throw db::ErroBanco(db::ERRO_FECHADO, "Plano");
    return *s.Fonte.TabPlano;
}

db::Conexao& ConexaoDe(Sessao& s) {
    if (!s.Conexao) throw db::ErroBanco(db::ERRO_FECHADO, "Plano");
    return *s.Conexao;
}

void Cancela(Sessao& s) {
    try {
        if (s.Fonte.TabPlano && s.Fonte.TabPlano->EditMode() != 0) s.Fonte.TabPlano->CancelUpdate();
    } catch (const std::exception&) {
    }
}

std::string Valor2(double v) {
    if (v < 0) return "(" + Format(-v, "#,##0.00") + ")";
    return Format(v, "#,##0.00");
}

std::string Zeros(long long v, int digitos) {
    std::string r = std::to_string(v);
    if (static_cast<int>(r.size()) < digitos) r.insert(0, static_cast<size_t>(digitos) - r.size(), '0');
    return r;
}

// Runs `escreve` (true when it wrote) in one transaction with the year's sums-pending mark, which
// is written when `marca` then says so: the change and its mark are committed together or not at
// all. The session flag is set once they are; a failure rolls both back, leaves the flag as it was
// and reaches the caller. The transaction holds the company's files: `escreve` shows nothing; the
// refusals a person sees are made before it, and those it meets inside (another station took the
// number or the free reduced code, or deleted the account, meanwhile) are kept for the caller to
// show once the transaction is over.
template <class Escreve, class Marca>
bool ComMarcaSomatoria(Sessao& s, Escreve&& escreve, Marca&& marca) {
    const bool antes = s.SomatoriaPendente;
    try {
        db::Transacao tr(ConexaoDe(s), IniciaEscrita);
        if (!escreve()) {
            s.SomatoriaPendente = antes;
            return false;
        }
        const bool pendente = marca();
        if (pendente) GravaSomatoriaPendenteNaTransacao(s);
        tr.Confirma();
        s.SomatoriaPendente = antes || pendente;
        return true;
    } catch (...) {
        s.SomatoriaPendente = antes;
        throw;
    }
}

template <class Escreve>
bool ComMarcaSomatoria(Sessao& s, Escreve&& escreve) {
    return ComMarcaSomatoria(s, std::forward<Escreve>(escreve), [] { return true; });
}

// A refusal kept inside a write's transaction, shown once it is over; an account no longer in the
// chart (1704) is told by its lookup.
void MostraRecusa(Sessao& s, const RecusaConta& r, long codigo) {
    if (r.mensagem == 1704) LocalizaConta(s, Valor(codigo), 3, false);
    else apoio::Mostra(s, r.mensagem, r.texto);
}

}  // namespace

// ---------------------------------------------------------------- rows

bool LinhaPlano::Raiz() const { return EhRaizGrupo(tipo, conta); }

double LinhaPlano::Valor(int modo) const {
    switch (modo) {
        case 2: return previsto;
        case 3: return saldoInicial;
        default: return saldoMes;
    }
}

long LinhaPlano::Cor() const {
    if (deletado) return kCorVermelha;
    if (Raiz()) return kCorMarinho;
    if (Sintetica()) return kCorAzul;
    return kCorPreta;
}

bool LinhaPlano::ColunaRiscada(int c) { return c == 1 || (c >= 4 && c <= 6) || (c >= 11 && c <= 13); }

bool LinhaPlano::ColunaNegrito(int c) { return (c >= 1 && c <= 6) || (c >= 11 && c <= 13); }

std::string LinhaPlano::Texto(int coluna, int modo) const {
    switch (coluna) {
        case kColReduzido: return reduzido;
        case kColTipo: return tipo;
        case kColNatureza: return natureza;
        case kColConta: return conta;
        case kColDescricao: return descricao;
        case kColValor: return Valor2(Valor(modo));
        case kColCentro: return centros ? kMarcaCentro : "";
        case kColCodigo: return std::to_string(codigo);
        case kColDeletado: return deletado ? "S" : "N";
        case kColSaldoMes: return Valor2(saldoMes);
        case kColPrevisto: return Valor2(previsto);
        case kColSaldoInicial: return Valor2(saldoInicial);
        default: return {};
    }
}

LinhaPlano FormaLinhaPlc(Sessao& sessao) {
    LinhaPlano l;
    db::Tabela& t = Plano(sessao);
    // Each field on its own: one that cannot be read leaves its cell empty. A read another
    // station's save keeps out is no empty cell nor a zero figure: it reaches the caller, which
    // tells it.
    auto le = [](auto&& f) {
        try {
            f();
        } catch (const db::LeituraRecusada&) {
            throw;
        } catch (const std::exception&) {
        }
    };
    bool tem = true;
    le([&] { tem = CarregaMesesConta(sessao, sessao.MesAtual); });
    le([&] { l.codigo = static_cast<long>(t.Campo(plano::Codigo).ComoLong()); });
    le([&] { l.reduzido = t.Campo(plano::Reduzido).ComoTexto(); });
    le([&] { l.tipo = t.Campo(plano::Tipo).ComoTexto() == "S" ? "S" : ""; });
    le([&] { l.natureza = t.Campo(plano::Natureza).ComoTexto(); });
    le([&] { l.conta = t.Campo(plano::Conta).ComoTexto(); });
    le([&] { l.descricao = t.Campo(plano::Descricao).ComoTexto(); });
    le([&] { l.centros = t.Campo(plano::FlagCentro).ComoTexto() == "S"; });
    le([&] { l.deletado = t.Campo(plano::Deletado).ComoTexto() == "S"; });
    le([&] {
        const int m = std::clamp(sessao.MesAtual, 1, 12);
        l.saldoMes = sessao.SaldoAcumuladoMes[static_cast<size_t>(m)];
    });
    le([&] {
        l.previsto = t.Campo(db::PosicaoMesPlano(std::clamp(sessao.MesAtual, 1, 12), db::ColunaMes::Previsto)).ComoDouble();
    });
    le([&] { l.saldoInicial = t.Campo(plano::SaldoInicial).ComoDouble(); });
    l.oculta = sessao.Opcionais[14] && !tem;
    return l;
}

std::string TituloPlano(const Sessao& s, int modo) {
    const std::string mes = s.NomesMeses[static_cast<size_t>(std::clamp(s.MesAtual, 1, 12))];
    switch (modo) {
        case 2: return "Plano de Contas: Previsão Orçamentária para " + mes;
        case 3: return "Plano de Contas: Saldos Iniciais";
        default: return "Plano de Contas: Definição Geral";
    }
}

std::string CabecalhoValor(const Sessao& s, int modo) {
    switch (modo) {
        case 2:
            return "Previsão " +
                   texto::Maiusculas(texto::Esquerda(s.NomesMeses[static_cast<size_t>(std::clamp(s.MesAtual, 1, 12))], 3));
        case 3: return "Saldo Inicial";
        default: return "Saldo no mês";
    }
}

// ---------------------------------------------------------------- editor

EditorPlano::EditorPlano(Sessao& s) : sessao(s) {
    nivelAcesso = AcessoOpcao(s, 33);
    for (int id : kFerramentasPlano) ferramentas[id] = true;
}

LinhaPlano* EditorPlano::Linha(long n) {
    if (n < 1 || n > Linhas()) return nullptr;
    return &linhas[static_cast<size_t>(n - 1)];
}

bool EditorPlano::Carrega() {
    carregando = true;
    AbreProgresso(sessao, 10910, "");
    bool ok = false;
    try {
        db::Tabela& t = Plano(sessao);
        t.Index("Conta");
        std::vector<LinhaPlano> novas;
        if (t.Vazia()) {
            CriaPlanoPadrao(sessao);
            t.Index("Conta");
            t.MoveFirst();
            novas.push_back(FormaLinhaPlc(sessao));
        } else {
            const double total = static_cast<double>(t.RecordCount());
            t.MoveFirst();
            while (!t.Eof()) {
                novas.push_back(FormaLinhaPlc(sessao));
                AtualizaProgresso(sessao, static_cast<double>(static_cast<long long>(novas.size() / total * 100)), "");
                t.MoveNext();
            }
            t.MoveFirst();
            const bool valor60Real = t.Campo(plano::Valor60).Tipo() == db::TipoValor::Real;
            // the chart is read: the window writes its rows, and the box below is shown, holding
            // no read of the books
            CedeLeiturasSessao(sessao);
            if (!valor60Real) apoio::Mostra(sessao, 1400);
        }
        CedeLeiturasSessao(sessao);
        linhas = std::move(novas);
        linhaAtual = 1;
        colunaAtual = 5;
        codigoAtual = linhas.empty() ? 0 : linhas.front().codigo;
        sessao.LinhaPorFormulario[static_cast<size_t>(IdJanela())] = 1;
        ok = true;
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
    }
    FechaProgresso(sessao);
    carregando = false;
    return ok;
}

bool EditorPlano::Atualiza() {
    const long codigo = linhaAtual >= 1 && linhaAtual <= Linhas() ? linhas[static_cast<size_t>(linhaAtual - 1)].codigo : 0;
    const long coluna = colunaAtual;
    if (!Carrega()) return false;
    long linha = codigo ? ProcuraCodigo(codigo) : 0;
    SelecaoMudou(linha ? linha : 1, coluna);
    return true;
}

long EditorPlano::ProcuraCodigo(long codigo) const {
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].codigo == codigo) return static_cast<long>(i + 1);
    return 0;
}

long EditorPlano::ProcuraReduzido(const std::string& reduzido) const {
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].reduzido == reduzido) return static_cast<long>(i + 1);
    return 0;
}

bool EditorPlano::RefazLinha(long codigo) {
    const long n = ProcuraCodigo(codigo);
    if (!n) return false;
    try {
        if (!LocalizaConta(sessao, Valor(codigo), 3, true)) return false;
        linhas[static_cast<size_t>(n - 1)] = FormaLinhaPlc(sessao);
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

// ---------------------------------------------------------------- modes and tools

bool EditorPlano::MudaModo(int novo) {
    if (novo < 1 || novo > 3 || novo == modo) return false;
    modo = novo;
    AlternaModoEdicao(false);
    return true;
}

void EditorPlano::AlternaModoEdicao(bool ligado) {
    edicao = ligado;
    HabilitaFerramentas();
}

void EditorPlano::HabilitaFerramentas() {
    auto define = [&](std::initializer_list<int> ids, bool estado) {
        for (int id : ids) ferramentas[id] = estado;
    };
    if (!linhas.empty() && linhas.front().oculta) {
        for (int id : kFerramentasPlano)
            if (id != 60 && !(id == 10 && modo == 1 && nivelAcesso == 1)) ferramentas[id] = false;
        return;
    }
    const std::initializer_list<int> edicaoIds = {10, 11, 13, 14, 15, 16, 20, 21, 22};
    if (nivelAcesso != 1) {
        define({1, 10, 11, 13, 14, 15, 16, 20, 21, 22}, false);
        return;
    }
    if (!edicao) {
        define(edicaoIds, false);
        return;
    }
    switch (modo) {
        case 1: define({10, 11, 13, 14, 15, 16, 22}, true); break;
        case 2: define({20, 21, 22}, true); break;
        default: define({22}, true); break;
    }
}

bool EditorPlano::Habilitada(int id) const {
    const auto it = ferramentas.find(id);
    return it != ferramentas.end() && it->second;
}

// ---------------------------------------------------------------- cursor and keys

void EditorPlano::SelecaoMudou(long linha, long coluna) {
    linhaAtual = linha;
    colunaAtual = coluna;
    const LinhaPlano* l = Linha(linha);
    codigoAtual = l ? l->codigo : 0;
    tipoCaixa = 0;
}

void EditorPlano::Tecla(int shift, bool ctrlV) {
    ultimoShift = shift;
    colarPendente = ctrlV;
}

long EditorPlano::LinhaDoGrupo(int digito) const {
    if (digito < 1 || digito > 9) return 0;
    return ProcuraReduzido(std::to_string(digito) + "0000");
}

bool EditorPlano::ProximaCaixa() {
    if (modo != 1 || colunaAtual != kColDescricao || emEdicao) return false;
    LinhaPlano* l = Linha(linhaAtual);
    if (!l) return false;
    const std::string atual = TiraEspacos(l->descricao);
    if (atual.empty()) return false;
    tipoCaixa = tipoCaixa >= 5 ? 1 : tipoCaixa + 1;
    const std::string novo = ConverteCaixa(atual, tipoCaixa);
    if (novo == atual) return false;
    try {
        if (!LocalizaConta(sessao, Valor(l->codigo), 3, true)) return false;
        std::string texto = novo;
        if (AlteraDescricaoConta(sessao, texto)) l->descricao = texto;
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

// ---------------------------------------------------------------- cell editing

EditorPlano::Inicio EditorPlano::IniciaEdicao(long linha, long coluna) {
    if (!edicao) return Inicio::Recusa;
    if (ultimoShift == 2) {
        if (colarPendente) apoio::Mostra(sessao, 204, "Editar a célula [F2] para utilizar as teclas [CTRL]+[V]");
        else apoio::Mostra(sessao, modo == 2 ? 1106 : 209);
        return Inicio::Recusa;
    }
    const LinhaPlano* l = Linha(linha);
    if (modo == 1) {
        if (coluna == kColReduzido || coluna == kColConta || coluna == kColDescricao) {
            if (!l) return Inicio::Recusa;
            emEdicao = true;
            return Inicio::Permite;
        }
        if (coluna == kColTipo) return Inicio::InverteTipo;
        if (coluna == kColNatureza) return Inicio::InverteNatureza;
        apoio::Mostra(sessao, coluna > 5 ? 209 : 81);
        ultimoShift = 2;  // refused: so is the next start until a key is pressed
        return Inicio::Recusa;
    }
    if (!l) return Inicio::Recusa;
    int mensagem = 0;
    bool recusa = false;
    if (l->Sintetica()) mensagem = 1098;
    if (nivelAcesso != 1) mensagem = 81;
    if (coluna != kColValor) recusa = true;
    if (modo == 3) {
        bool comCentros = false;
        try {
            if (LocalizaConta(sessao, Valor(l->codigo), 3, true))
                comCentros = Plano(sessao).Campo(plano::FlagCentro).ComoTexto() == "S";
        } catch (const db::LeituraRecusada& e) {
            // Another station's save keeps the chart out: told, and the edit does not start (the
            // balance is never typed into an account whose centres could not be read).
            apoio::Registra(sessao, e.numero, e.what());
            return Inicio::Recusa;
        } catch (const std::exception&) {
        }
        if (comCentros) {
            apoio::Mostra(sessao, 1106);
            recusa = true;
        }
    }
    if (modo == 2 && l->centros) recusa = true;
    if (mensagem || recusa) {
        apoio::Mostra(sessao, mensagem ? mensagem : modo == 2 ? 1106 : 209);
        ultimoShift = 2;  // refused: so is the next start until a key is pressed
        return Inicio::Recusa;
    }
    // An opening balance carries into every month of the year: no closed month may be under it.
    if (modo == 3 && VerificaMesFechado(sessao, false, 1, false)) return Inicio::Recusa;
    emEdicao = true;
    return Inicio::Permite;
}

bool EditorPlano::TerminaEdicao(long coluna, std::string& texto) {
    emEdicao = false;
    LinhaPlano* l = Linha(linhaAtual);
    if (!l) return false;
    try {
        if (!LocalizaConta(sessao, Valor(l->codigo), 3, false)) return false;
        db::Tabela& t = Plano(sessao);
        bool escrito = false;
        if (modo == 1) {
            if (coluna == kColReduzido) {
                escrito = AlteraReduzido(sessao, texto, l->codigo);
                if (escrito) l->reduzido = texto;
            } else if (coluna == kColConta) {
                const std::string formatado = MascaraConta(sessao, texto);
                if (formatado.empty()) return false;
                // A number whose length gives another type would leave an analytic account with
                // accounts below it, or a synthetic one that cannot have any.
                const bool analitica = t.Campo(plano::Tipo).ComoTexto() != "S";
                if (AnaliticaPeloComprimento(sessao, formatado) != analitica) {
                    apoio::Mostra(sessao, kMsgNumeroMudaTipo, formatado, analitica ? "Analítica" : "Sintética");
                    return false;
                }
                // Refused before the transaction, so that no message is shown while it holds the
                // company's files.
                if (LocalizaConta(sessao, Valor(formatado), 1, true)) {
                    apoio::Mostra(sessao, 1706, formatado);
                    return false;
                }
                std::string reduzidoNovo;
                if (!ReduzidoNoNovoGrupo(sessao, formatado, l->reduzido, reduzidoNovo)) return false;
                // An account moved under other parents leaves their sums stale: GravaConta sets
                // the session flag then.
                bool mudouPais = false;
                RecusaConta recusa;
                escrito = ComMarcaSomatoria(
                    sessao,
                    [&] {
                        sessao.SomatoriaPendente = false;
                        const bool ok = GravaConta(sessao, texto, l->reduzido, l->codigo, &recusa);
                        mudouPais = sessao.SomatoriaPendente;
                        return ok;
                    },
                    [&] { return mudouPais; });
                if (recusa.mensagem) {
                    MostraRecusa(sessao, recusa, l->codigo);
                    return false;
                }
                if (escrito) {
                    l->conta = t.Campo(plano::Conta).ComoTexto();
                    l->reduzido = t.Campo(plano::Reduzido).ComoTexto();
                    l->descricao = t.Campo(plano::Descricao).ComoTexto();
                }
            } else if (coluna == kColDescricao) {
                escrito = AlteraDescricaoConta(sessao, texto);
                if (escrito) l->descricao = texto;
            }
        } else if (coluna == kColValor) {
            if (modo == 3 && VerificaMesFechado(sessao, false, 1, false)) return false;
            // A text that is no amount is refused (85) before the transaction.
            if (!ValorDigitadoAceito(texto)) return AlteraValorConta(sessao, texto, modo);
            int recusa = 0;
            RecusaConta recusaConta;
            escrito = ComMarcaSomatoria(sessao, [&] {
                // An opening judged again inside the transaction: another station may have
                // closed a month since the check above, or while the transaction waited.
                if (modo == 3 && (recusa = MesFechadoNaEscrita(sessao, false, 1)) != 0) return false;
                // So is the account, as the start of the edit judged it: another station may have
                // deleted it, made it synthetic or given it cost centres meanwhile, and then the
                // amount is the summing's or its centres'.
                if (!LocalizaConta(sessao, Valor(l->codigo), 3, true)) recusaConta = {1704, ""};
                else if (t.Campo(plano::Tipo).ComoTexto() == "S") recusaConta = {1098, ""};
                else if (t.Campo(plano::FlagCentro).ComoTexto() == "S") recusaConta = {1106, ""};
                if (recusaConta.mensagem) return false;
                return AlteraValorConta(sessao, texto, modo, &recusaConta);
            });
            if (recusa) {
                MostraMensagemMesFechado(sessao, recusa, 1);
                return false;
            }
            if (recusaConta.mensagem) {
                MostraRecusa(sessao, recusaConta, l->codigo);
                return false;
            }
            if (escrito) {
                const double v = ValorDigitado(texto, 2);
                if (modo == 2) l->previsto = v;
                else l->saldoInicial = v;
            }
        }
        return escrito;
    } catch (const std::exception& e) {
        Cancela(sessao);
        RelataFalhaEscrita(sessao, e);
        return false;
    }
}

EditorPlano::Duplo EditorPlano::DuploClique(long linha, long coluna) const {
    if (linha < 1 || coluna < 1) return Duplo::Nada;
    if (modo == 1) {
        switch (coluna) {
            case kColReduzido:
            case kColConta:
            case kColDescricao: return Duplo::Edita;
            case kColTipo: return nivelAcesso == 1 && edicao ? Duplo::InverteTipo : Duplo::Nada;
            case kColNatureza: return nivelAcesso == 1 && edicao ? Duplo::InverteNatureza : Duplo::Nada;
            case kColValor: return Duplo::SaldosAno;
            case kColCentro: return Duplo::CentrosConta;
            default: return Duplo::Nada;
        }
    }
    if (coluna == kColValor) return Duplo::Edita;
    if (coluna == kColCentro) return Duplo::CentrosConta;
    return Duplo::Nada;
}

// ---------------------------------------------------------------- commands

std::vector<long> EditorPlano::LinhasSelecionadas(const Faixas& faixas) const {
    std::vector<long> r;
    for (auto [a, b] : faixas) {
        if (a > b) std::swap(a, b);
        a = std::max(a, 1L);
        b = std::min(b, Linhas());
        for (long n = a; n <= b; ++n) r.push_back(n);
    }
    return r;
}

bool EditorPlano::MarcaDelecao(const Faixas& faixas) {
    const std::vector<long> sel = LinhasSelecionadas(faixas);
    if (sel.empty()) return false;
    const bool marca = !linhas[static_cast<size_t>(sel.front() - 1)].deletado;
    if (sessao.Opcionais[3] && apoio::Mostra(sessao, marca ? 88 : 89) != RespostaSim) return false;
    const std::string novo = marca ? "S" : "N";
    // The accounts no longer in the chart (another station deleted them), told once the
    // transaction has ended: a box shown inside it would keep every other station's write waiting.
    std::vector<long> ausentes;
    try {
        db::Tabela& t = Plano(sessao);
        // Every selected account or none: the rows follow only once the marks are stored.
        db::Transacao tr(ConexaoDe(sessao), IniciaEscrita);
        std::vector<long> marcadas;
        for (long n : sel) {
            const LinhaPlano& l = linhas[static_cast<size_t>(n - 1)];
            if (!LocalizaConta(sessao, Valor(l.codigo), 3, true)) {
                ausentes.push_back(l.codigo);
                continue;
            }
            if (t.Campo(plano::Deletado).ComoTexto() != novo) {
                t.Edit();
                t.Define(plano::Deletado, Valor(novo));
                t.Update();
            }
            marcadas.push_back(n);
        }
        tr.Confirma();
        for (long n : marcadas) linhas[static_cast<size_t>(n - 1)].deletado = marca;
    } catch (const std::exception& e) {
        Cancela(sessao);
        RelataFalhaEscrita(sessao, e);
        return false;
    }
    try {
        for (long codigo : ausentes) LocalizaConta(sessao, Valor(codigo), 3, false);
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
    }
    return true;
}

bool EditorPlano::TemLancamento(long codigo, int lado, std::string& numero, std::string& quando) {
    if (!LocalizaLancamentoConta(sessao, lado, codigo, 0, 0, true)) return false;
    db::Tabela& l = *sessao.Fonte.TabLancamentos;
    numero = l.Campo(lan::Registro).ComoTexto();
    quando = "em " + Zeros(l.Campo(lan::Dia).ComoLong(), 2) + "/" + Zeros(l.Campo(lan::Mes).ComoLong(), 2) + "/" +
             std::to_string(sessao.AnoAtual) + " - Lote " + Zeros(l.Campo(lan::Lote).ComoLong(), 3);
    return true;
}

bool EditorPlano::TemContasAbaixo(const std::string& conta) {
    // By the cutting rule, the accounts below are those whose number continues this one after a ".".
    db::Tabela& t = Plano(sessao);
    const std::string prefixo = conta + ".";
    t.Index("Conta");
    t.Seek(">=", {Valor(prefixo)});
    if (t.NoMatch()) return false;
    return t.Campo(plano::Conta).ComoTexto().compare(0, prefixo.size(), prefixo) == 0;
}

std::optional<EditorPlano::RecusaInversao> EditorPlano::JulgaInversaoTipo(const std::vector<long>& sel,
                                                                          const std::string& novo, bool progresso) {
    db::Tabela& t = Plano(sessao);
    if (novo == "S") {
        // An account with entries would leave them on a synthetic account, whose amounts are the
        // summing's.
        for (int lado = 1; lado <= 2; ++lado) {
            if (progresso) AbreProgresso(sessao, 10920, "");
            for (size_t i = 0; i < sel.size(); ++i) {
                const LinhaPlano& l = linhas[static_cast<size_t>(sel[i] - 1)];
                if (progresso)
                    AtualizaProgresso(sessao, static_cast<double>(i) * 100.0 / static_cast<double>(sel.size()),
                                      sessao.Mensagens
                                          ? sessao.Mensagens->TextoMensagem(10920, lado == 1 ? "Débito" : "Crédito")
                                          : "");
                std::string numero, quando;
                if (TemLancamento(l.codigo, lado, numero, quando)) {
                    if (progresso) FechaProgresso(sessao);
                    // The number as stored now (the row may have been drawn before it changed).
                    std::string conta = l.conta;
                    if (LocalizaConta(sessao, Valor(l.codigo), 3, true)) conta = t.Campo(plano::Conta).ComoTexto();
                    return RecusaInversao{1113, conta, numero, quando};
                }
            }
            if (progresso) FechaProgresso(sessao);
        }
        return std::nullopt;
    }
    // A synthetic account with accounts below it cannot become analytic: every summing would count
    // their amounts twice.
    for (long n : sel) {
        const LinhaPlano& l = linhas[static_cast<size_t>(n - 1)];
        if (!LocalizaConta(sessao, Valor(l.codigo), 3, true)) continue;
        const std::string conta = t.Campo(plano::Conta).ComoTexto();
        if (t.Campo(plano::Tipo).ComoTexto() != "S" || texto::Comprimento(conta) <= 2) continue;
        if (TemContasAbaixo(conta)) return RecusaInversao{kMsgSinteticaComContas, conta, "", ""};
    }
    return std::nullopt;
}

bool EditorPlano::InverteTipo(const Faixas& faixas, bool pergunta) {
    const std::vector<long> sel = LinhasSelecionadas(faixas);
    if (sel.empty()) return false;
    const bool eraSintetica = linhas[static_cast<size_t>(sel.front() - 1)].Sintetica();
    const std::string novo = eraSintetica ? "A" : "S";
    if (pergunta && apoio::Mostra(sessao, 1110, eraSintetica ? "Sintética" : "Analítica",
                                  eraSintetica ? "Analítica" : "Sintética", "") != RespostaSim)
        return false;
    auto mostra = [&](const RecusaInversao& r) { apoio::Mostra(sessao, r.mensagem, r.texto1, r.texto2, r.texto3); };
    try {
        db::Tabela& t = Plano(sessao);
        if (const auto recusa = JulgaInversaoTipo(sel, novo, novo == "S" && sel.size() > 20)) {
            mostra(*recusa);
            return false;
        }
        std::vector<long> mudadas;
        std::optional<RecusaInversao> naGravacao;
        {
            db::Transacao tr(ConexaoDe(sessao), IniciaEscrita);
            // Judged again once the transaction holds the company: another station may have
            // stored an entry on an account, or an account below one, since the check above or
            // while the transaction waited for its write. The refusal is shown once it is undone.
            naGravacao = JulgaInversaoTipo(sel, novo, false);
            if (!naGravacao) {
                for (long n : sel) {
                    const LinhaPlano& l = linhas[static_cast<size_t>(n - 1)];
                    if (!LocalizaConta(sessao, Valor(l.codigo), 3, true)) continue;
                    const std::string conta = t.Campo(plano::Conta).ComoTexto();
                    if (t.Campo(plano::Tipo).ComoTexto() == novo || texto::Comprimento(conta) <= 2) continue;
                    t.Edit();
                    t.Define(plano::Tipo, Valor(novo));
                    // The order key follows the type (a synthetic account sorts under its own number).
                    t.Define(plano::ContaPai, Valor(ChaveOrdemConta(conta, novo)));
                    t.Update();
                    mudadas.push_back(n);
                }
                // The mark goes with the change, or neither does.
                if (!mudadas.empty()) GravaSomatoriaPendenteNaTransacao(sessao);
                tr.Confirma();
            }
        }
        if (naGravacao) {
            mostra(*naGravacao);
            return false;
        }
        for (long n : mudadas) linhas[static_cast<size_t>(n - 1)].tipo = novo == "S" ? "S" : "";
        if (!mudadas.empty()) sessao.SomatoriaPendente = true;
        return true;
    } catch (const std::exception& e) {
        Cancela(sessao);
        FechaProgresso(sessao);
        RelataFalhaEscrita(sessao, e);
        return false;
    }
}

bool EditorPlano::InverteNatureza(const Faixas& faixas, bool pergunta) {
    const std::vector<long> sel = LinhasSelecionadas(faixas);
    if (sel.empty()) return false;
    const bool eraCredito = linhas[static_cast<size_t>(sel.front() - 1)].natureza == "C";
    const std::string novo = linhas[static_cast<size_t>(sel.front() - 1)].natureza == "D" ? "C" : "D";
    if (pergunta && apoio::Mostra(sessao, 1111, eraCredito ? "Crédito" : "Débito", novo == "C" ? "Crédito" : "Débito",
                                  "") != RespostaSim)
        return false;
    try {
        db::Tabela& t = Plano(sessao);
        db::Transacao tr(ConexaoDe(sessao), IniciaEscrita);
        std::vector<long> mudadas;
        for (long n : sel) {
            const LinhaPlano& l = linhas[static_cast<size_t>(n - 1)];
            if (!LocalizaConta(sessao, Valor(l.codigo), 3, true)) continue;
            if (t.Campo(plano::Natureza).ComoTexto() == novo) continue;
            t.Edit();
            t.Define(plano::Natureza, Valor(novo));
            t.Update();
            mudadas.push_back(n);
        }
        // The nature decides whether an amount is added to or taken from the parents' sums: the
        // mark goes with the change, or neither does.
        if (!mudadas.empty()) GravaSomatoriaPendenteNaTransacao(sessao);
        tr.Confirma();
        for (long n : mudadas) linhas[static_cast<size_t>(n - 1)].natureza = novo;
        if (!mudadas.empty()) sessao.SomatoriaPendente = true;
        return true;
    } catch (const std::exception& e) {
        Cancela(sessao);
        RelataFalhaEscrita(sessao, e);
        return false;
    }
}

void EditorPlano::OrdenaAnaliticas() {
    AbreProgresso(sessao, 10911, "");
    ProcessaEventos(sessao);
    try {
        db::Tabela& t = Plano(sessao);
        t.Index("ContaDes");
        std::vector<LinhaPlano> novas;
        novas.reserve(linhas.size());
        const double total = std::max<double>(1.0, static_cast<double>(linhas.size()));
        if (!t.Vazia()) {
            t.MoveFirst();
            while (!t.Eof()) {
                novas.push_back(FormaLinhaPlc(sessao));
                AtualizaProgresso(sessao, static_cast<double>(static_cast<long long>(novas.size() / total * 100)), "");
                t.MoveNext();
            }
        }
        linhas = std::move(novas);
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
    }
    SelecaoMudou(1, 5);
    FechaProgresso(sessao);
}

void EditorPlano::Ordena(int coluna) {
    const long codigo = codigoAtual;
    auto numerica = [&](int c) { return c == kColValor || c == kColCodigo || c >= kColSaldoMes; };
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaPlano& a, const LinhaPlano& b) {
        if (numerica(coluna)) {
            auto v = [&](const LinhaPlano& l) {
                switch (coluna) {
                    case kColValor: return l.Valor(modo);
                    case kColCodigo: return static_cast<double>(l.codigo);
                    case kColSaldoMes: return l.saldoMes;
                    case kColPrevisto: return l.previsto;
                    case kColSaldoInicial: return l.saldoInicial;
                    default: return 0.0;
                }
            };
            return v(a) < v(b);
        }
        return a.Texto(coluna, modo) < b.Texto(coluna, modo);
    });
    const long n = ProcuraCodigo(codigo);
    SelecaoMudou(n ? n : 1, colunaAtual);
}

bool EditorPlano::CopiaPrevisto(int tipo, SeletorPeriodo& seletor) {
    // The copy writes the year's sums-pending mark in its own transaction.
    if (!CopiaMesParaPrevisto(sessao, tipo, seletor)) return false;
    sessao.SomatoriaPendente = true;
    Carrega();
    SelecaoMudou(1, 1);
    return true;
}

bool EditorPlano::AcrescentaConta(long codigo) {
    try {
        if (!LocalizaConta(sessao, Valor(codigo), 3, true)) return false;
        linhas.push_back(FormaLinhaPlc(sessao));
        SelecaoMudou(Linhas(), 1);
        return true;
    } catch (const std::exception& e) {
        apoio::Registra(sessao, apoio::NumeroErro(e));
        return false;
    }
}

}  // namespace ledra
