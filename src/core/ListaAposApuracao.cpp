#include "core/ListaAposApuracao.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "core/Datas.h"
#include "core/Textos.h"
#include "data/ApoioRotinas.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/text/Codificacao.h"
#include "platform/text/FalhaSistema.h"
#include "platform/text/Formato.h"

namespace ledra {

namespace fs = std::filesystem;

namespace {

std::string MesAno(int mes, int ano) { return Format(mes, "00") + "/" + std::to_string(ano); }

}  // namespace

std::string DatasApuracoesADesfazer(const std::vector<ApuracaoLote992>& apuracoes, int ano) {
    std::vector<std::string> datas;
    for (auto a = apuracoes.rbegin(); a != apuracoes.rend(); ++a) {
        const std::string mesAno = MesAno(a->Mes, ano);
        const int ultimo = UltimoDiaMes(mesAno);
        const int dia = a->Dia >= 1 && a->Dia <= ultimo ? a->Dia : ultimo;
        datas.push_back(Format(dia, "00") + "/" + mesAno);
    }
    return ListaComE(datas);
}

std::string ListaMesesAno(const std::vector<int>& meses, int ano) {
    std::vector<std::string> numeros;
    for (int m : meses) numeros.push_back(Format(m, "00"));
    return ListaComE(numeros) + "/" + std::to_string(ano);
}

std::string NomeiaLancamentos(const std::vector<LancamentoAposApuracao>& lancamentos, int ano) {
    std::vector<std::string> cada;
    for (const LancamentoAposApuracao& l : lancamentos)
        cada.push_back(Format(l.Registro, "000000") + " de " + Format(l.Dia, "00") + "/" + MesAno(l.Mes, ano) +
                       " no valor de " + Format(l.Valor, "#,##0.00"));
    if (cada.empty()) return {};
    return (cada.size() == 1 ? "o lançamento " : "os lançamentos ") + ListaComE(cada);
}

std::string TextoSemContabilizar(const std::vector<LancamentoAposApuracao>& copias, const ApuracaoLote992& antes,
                                 int ano) {
    if (copias.empty()) return {};
    const bool um = copias.size() == 1;
    return NomeiaLancamentos(copias, ano) + (um ? ", digitado" : ", digitados") + " de novo sem contabilizar: " +
           (um ? "contabilize-o" : "contabilize-os") + " antes de fazer de novo a apuração de " +
           DatasApuracoesADesfazer({antes}, ano);
}

std::string TextoComOutroValor(const std::vector<DigitadoDeNovo>& pares, int ano) {
    std::string r;
    for (const DigitadoDeNovo& p : pares) {
        const LancamentoAposApuracao& l = p.Listado;
        const std::string copia = Format(p.Copia.Registro, "000000"), listado = Format(l.Registro, "000000");
        const std::string& lado = l.CodigoDebito == l.ContaMedida ? l.Debito : l.Credito;
        const std::string valor =
            l.Medida == MedidaResultado && l.ContaMedida ? "o resultado que a apuração desse mês trouxer à conta " + lado
            : l.Medida == MedidaSaldo && l.ContaMedida
                ? "o saldo que a conta " + lado + " tiver no dia da apuração desse mês, sem ele"
                : Format(l.Valor, "#,##0.00");
        r += (r.empty() ? "" : "; ") + NomeiaLancamentos({p.Copia}, ano) + " tem o dia e as contas d" +
             NomeiaLancamentos({l}, ano) + ", tirado, e outro valor: se é ele digitado de novo, corrija o valor do " +
             copia + " onde está para " + valor + " (e não digite o " + listado +
             "), e se é outro lançamento, digite o " + listado + " como listado";
    }
    return r;
}

void PoeSobOListado(std::vector<LancamentoAposApuracao>& lista) {
    std::vector<LancamentoAposApuracao> sob, r;
    for (LancamentoAposApuracao& l : lista) (l.OutroValorDe ? sob : r).push_back(std::move(l));
    for (LancamentoAposApuracao& x : sob) {
        auto l = std::find_if(r.begin(), r.end(), [&](const LancamentoAposApuracao& e) { return e.Registro == x.OutroValorDe; });
        if (l == r.end()) {
            r.push_back(std::move(x));
            continue;
        }
        // After those already put under it.
        ++l;
        while (l != r.end() && l->OutroValorDe == x.OutroValorDe) ++l;
        r.insert(l, std::move(x));
    }
    lista = std::move(r);
}

namespace {

std::string TextoLista(Sessao& s, int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") {
    return s.Mensagens ? s.Mensagens->TextoMensagem(numero, t1, t2, t3) : MontaTextoMensagem(numero, t1, t2, t3);
}

}  // namespace

std::string TextoDaMensagem(Sessao& s, int numero, const std::string& t1, const std::string& t2,
                            const std::string& t3) {
    return TextoLista(s, numero, t1, t2, t3);
}

bool NomeiaAposApuracao(const CaminhoDeVolta& c) { return c.AposApuracao > 0 || !c.ADigitar.empty(); }

bool CaminhoAlemDaRecusa(const CaminhoDeVolta& c) {
    return NomeiaAposApuracao(c) || !c.ARefazer.empty() || !c.Aviso.empty() || !c.SemContabilizar.empty();
}

namespace {

// The last block of the list file `caminho`, its lines as they read (none when there is no file).
std::vector<std::string> UltimoBlocoLista(const fs::path& caminho) {
    const texto::LeituraTexto l = texto::LeArquivoTexto(caminho, texto::CodigoPagina::Windows1252);
    std::vector<std::string> bloco;
    if (!l.ok()) return bloco;
    bool novo = true;
    for (const std::string& linha : l.linhas) {
        if (TiraEspacos(linha).empty()) {
            novo = true;
            continue;
        }
        if (novo) bloco.clear();
        novo = false;
        bloco.push_back(linha);
    }
    return bloco;
}

// A line as the list file keeps it: line breaks as blanks, in Windows-1252.
std::string ComoNoArquivo(std::string l) {
    for (char& c : l)
        if (c == '\r' || c == '\n') c = ' ';
    return texto::DeWindows1252(texto::ParaWindows1252(l));
}

// The block as the list step writes it: its heading, the whole text the box shows (a line for
// each of its paragraphs: a blank line would part the block), then the entries.
std::vector<std::string> BlocoComTexto(const CaminhoDeVolta& c, const std::string& caixa) {
    std::vector<std::string> linhas;
    if (c.Linhas.empty()) return linhas;
    linhas.push_back(c.Linhas[0]);
    size_t i = 0;
    while (i <= caixa.size()) {
        const size_t fim = std::min(caixa.find('\n', i), caixa.size());
        std::string linha = caixa.substr(i, fim - i);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (!TiraEspacos(linha).empty()) linhas.push_back(linha);
        i = fim + 1;
    }
    linhas.insert(linhas.end(), c.Linhas.begin() + 1, c.Linhas.end());
    return linhas;
}

// `c` with its block headed by `sob` in place of its own moment: its text names that heading.
void MudaSob(CaminhoDeVolta& c, const std::string& sob) {
    if (c.Sob == sob) return;
    const std::string de = ", sob " + c.Sob, para = ", sob " + sob;
    for (size_t i = 0; (i = c.Texto.find(de, i)) != std::string::npos; i += para.size()) c.Texto.replace(i, de.size(), para);
    if (!c.Linhas.empty()) {
        const size_t i = c.Linhas[0].find(c.Sob);
        if (i != std::string::npos) c.Linhas[0].replace(i, c.Sob.size(), sob);
    }
    c.Sob = sob;
}

// The heading of the last block of the list file when that block is the one `c` would write under
// it: the same way (the box's whole text, naming that block), the same message and closings, the
// same entries in the same state: the block a box names again, rather than a copy of it, which
// would invite typing the entries twice. Empty otherwise. `mesmo` has the way as it names it.
std::string MesmoBlocoNoFim(const fs::path& caminho, const CaminhoDeVolta& c, const TextoDaCaixa& caixa,
                            CaminhoDeVolta& mesmo) {
    const std::vector<std::string> ultimo = UltimoBlocoLista(caminho);
    if (ultimo.empty()) return {};
    // The moment its heading gives ("dd/mm/yyyy hh:nn:ss").
    const std::string& cabecalho = ultimo[0];
    static const char forma[] = "00/00/0000 00:00:00";
    constexpr size_t n = sizeof forma - 1;
    size_t em = std::string::npos;
    for (size_t i = 0; em == std::string::npos && i + n <= cabecalho.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; ok && k < n; ++k)
            ok = forma[k] == '0' ? (cabecalho[i + k] >= '0' && cabecalho[i + k] <= '9') : cabecalho[i + k] == forma[k];
        if (ok) em = i;
    }
    if (em == std::string::npos) return {};
    mesmo = c;
    MudaSob(mesmo, cabecalho.substr(em, n));
    const std::vector<std::string> linhas = BlocoComTexto(mesmo, caixa ? caixa(mesmo.Texto) : mesmo.Texto);
    if (linhas.size() != ultimo.size()) return {};
    for (size_t i = 0; i < linhas.size(); ++i)
        if (ComoNoArquivo(linhas[i]) != ultimo[i]) return {};
    return mesmo.Sob;
}

}  // namespace

std::vector<std::string> LinhasListaAposApuracao(Sessao& s, int mensagem, int ano, int moeda,
                                                 const std::vector<ApuracaoLote992>& apuracoes,
                                                 const std::vector<LancamentoAposApuracao>& lancamentos,
                                                 const std::string& sob) {
    std::string quais = (apuracoes.size() == 1 ? "apuração de " : "apurações de ") + DatasApuracoesADesfazer(apuracoes, ano);
    if (moeda != 0) quais += ", moeda " + std::to_string(moeda);
    std::vector<std::string> linhas{TextoLista(s, kMsgBlocoAposApuracao, sob, std::to_string(mensagem), quais)};
    auto linha = [&](const LancamentoAposApuracao& l) {
        std::string contas;
        if (!l.Debito.empty()) contas = "débito " + l.Debito;
        if (!l.Credito.empty()) contas += (contas.empty() ? "crédito " : ", crédito ") + l.Credito;
        const std::string data = Format(l.Dia, "00") + "/" + MesAno(l.Mes, ano);
        linhas.push_back(TextoLista(s, kMsgLinhaAposApuracao, data + ", lançamento " + Format(l.Registro, "000000"),
                                    Format(l.Valor, "#,##0.00"), contas));
    };
    // The entries to type again, whole; those the person had already marked for deletion apart,
    // after them: the elimination takes them, and typing them again would bring them back.
    const bool aDigitar = std::any_of(lancamentos.begin(), lancamentos.end(),
                                      [](const LancamentoAposApuracao& l) { return !l.Deletado; });
    if (aDigitar) linhas.push_back(TextoLista(s, kMsgRelatorioAposApuracao));
    for (const LancamentoAposApuracao& l : lancamentos) {
        if (l.Deletado) continue;
        linha(l);
        if (l.OutroValorDe)
            linhas.push_back(TextoLista(s, kMsgOutroValorAposApuracao, Format(l.OutroValorDe, "000000")));
        if (!l.ListadoSob.empty()) linhas.push_back(TextoLista(s, kMsgListadoAntes, l.ListadoSob));
        if (!l.Contabilizado) linhas.push_back(TextoLista(s, kMsgSemContabilizarAposApuracao));
        if (l.LoteComum) linhas.push_back(TextoLista(s, kMsgLoteComumAposApuracao, l.ApuracaoDoMes));
        if (!l.LadoDestino.empty())
            linhas.push_back(TextoLista(s, kMsgLadoDestinoAposApuracao, l.LadoDestino, l.ApuracaoDoMes));
        // The side it moves the result on from: its closing's one destination, whatever declared.
        const std::string& ladoMedida = l.CodigoDebito == l.ContaMedida ? l.Debito : l.Credito;
        if (l.Medida && l.ContaMedida && !l.ApuracaoDoMes.empty())
            linhas.push_back(TextoLista(s, l.Medida == MedidaResultado ? kMsgResultadoAposApuracao : kMsgSaldoAposApuracao,
                                        ladoMedida, l.ApuracaoDoMes));
        if (!l.Documento.empty()) linhas.push_back(TextoLista(s, kMsgDocumentoAposApuracao, l.Documento));
        for (int h = 1; h <= 4; ++h)
            if (!l.Historico[static_cast<size_t>(h)].empty())
                linhas.push_back(TextoLista(s, kMsgHistoricoAposApuracao, h <= 2 ? "débito" : "crédito",
                                            std::to_string(h <= 2 ? h : h - 2), l.Historico[static_cast<size_t>(h)]));
        if (l.Participante) linhas.push_back(TextoLista(s, kMsgParticipanteAposApuracao, std::to_string(l.Participante)));
        if (!l.CentrosDebito.empty()) linhas.push_back(TextoLista(s, kMsgCentrosAposApuracao, "débito", l.CentrosDebito));
        if (!l.CentrosCredito.empty())
            linhas.push_back(TextoLista(s, kMsgCentrosAposApuracao, "crédito", l.CentrosCredito));
    }
    bool marcados = false;
    for (const LancamentoAposApuracao& l : lancamentos) {
        if (!l.Deletado) continue;
        if (!marcados) linhas.push_back(TextoLista(s, kMsgMarcadosAposApuracao));
        marcados = true;
        linha(l);
        if (l.Contabilizado) linhas.push_back(TextoLista(s, kMsgMarcadoContabilizado));
    }
    return linhas;
}

std::string GravaListaAposApuracao(Sessao& s, CaminhoDeVolta& c, const TextoDaCaixa& caixa) {
    if (!NomeiaAposApuracao(c)) {
        // No block of the list; the way, with the closings it names, is recorded all the same.
        GravaRegistroDoCaminho(s, c);
        return {};
    }
    // Without the list the record is not written (its entries would name no block); an unreadable
    // one is still set aside, as the text says.
    if (!c.Listados) {
        if (!c.RegistroIlegivel.empty()) PoeRegistroDeLado(s, c);
        return {};
    }
    if (c.Escrito) return c.Sob;
    try {
        CaminhoDeVolta mesmo;
        if (!MesmoBlocoNoFim(c.Arquivo, c, caixa, mesmo).empty()) {
            c = std::move(mesmo);
        } else {
            AcrescentaBloco(c.Arquivo, BlocoComTexto(c, caixa ? caixa(c.Texto) : c.Texto));
        }
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
        c.Listados = false;
        c.Sob.clear();
        c.Texto = c.TextoSemLista;
        if (!c.RegistroIlegivel.empty()) PoeRegistroDeLado(s, c);
        return {};
    }
    c.Escrito = true;
    GravaRegistroDoCaminho(s, c);
    return c.Sob;
}

void MostraRelatorioAposApuracao(Sessao& s, const CaminhoDeVolta& caminho) {
    if (NomeiaAposApuracao(caminho) && caminho.Listados) MostraRelatorioErros(s, caminho.Arquivo);
}

long LancamentosADigitar(const CaminhoDeVolta& c) {
    if (!NomeiaAposApuracao(c)) return 0;
    long n = 0;
    for (const auto& [mes, quantos] : c.ADigitar) n += quantos;
    return n;
}

void RegistraCaminho(Sessao& s, CaminhoDeVolta& r, const RegistroLido& lido, ConferenciaRegistro conferencia,
                     int mensagem, int empresa, int ano, int moeda, const std::vector<ApuracaoLote992>& apuracoes,
                     const std::vector<ApuracaoLote992>& lote992, const std::vector<LancamentoAposApuracao>& lista,
                     const std::map<int, long>& destinos) {
    // The closings it names to undo and the entries it lists to type again. A recorded way this one
    // names whole, nothing of it taken out or undone since, gives way to it; every other stays
    // (none drops what another named).
    if (lido.Arquivo.empty()) return;
    const std::set<long> tirados(conferencia.Tirados.begin(), conferencia.Tirados.end());
    r.ArquivoRegistro = lido.Arquivo.string();
    if (lido.Ilegivel) {
        // What earlier ways had the person take out or undo is no longer known: the text says so
        // first, and where the list of what they listed is.
        r.RegistroIlegivel = lido.Arquivo.string();
        r.RegistroPostoDeLado = CaminhoRegistroPostoDeLado(lido.Arquivo).string();
        const fs::path lista = CaminhoListaAposApuracao(s, empresa);
        std::error_code ec;
        if (fs::exists(lista, ec)) {
            r.Aviso = TextoDaMensagem(s, kMsgRegistroIlegivel, lista.string(), r.RegistroIlegivel,
                                      fs::path(r.RegistroPostoDeLado).filename().string());
        } else {
            // No way listed entries (the list was never written): the set-aside record alone names
            // the closings undone, and those of the year that stand show which are missing.
            const std::vector<ApuracaoLote992> feitas(lote992.rbegin(), lote992.rend());
            const std::string quais = lote992.empty() ? "nenhuma apuração do ano está feita hoje"
                                      : lote992.size() == 1
                                          ? "a única apuração do ano feita hoje é a de " + DatasApuracoesADesfazer(feitas, ano)
                                          : "as apurações do ano feitas hoje são as de " + DatasApuracoesADesfazer(feitas, ano);
            r.Aviso = TextoDaMensagem(s, kMsgRegistroIlegivelSemLista, r.RegistroIlegivel, r.RegistroPostoDeLado, quais);
        }
    }
    r.RegistroNovo.Mensagem = mensagem;
    for (const ApuracaoLote992& a : apuracoes)
        if (TemMes(lote992, a.Mes)) {
            const auto d = destinos.find(a.Mes);
            r.RegistroNovo.Apuracoes.push_back({a.Mes, a.Dia, false, d == destinos.end() ? 0L : d->second});
        }
    std::set<long> listadas;
    for (const LancamentoAposApuracao& l : lista)
        if (!l.Deletado && l.ListadoSob.empty()) listadas.insert(l.Registro);
    auto nomeadoPorEste = [&](const BlocoRegistrado& b) {
        return std::all_of(b.Apuracoes.begin(), b.Apuracoes.end(),
                           [&](const ApuracaoRegistrada& a) { return !a.Desfeita && TemMes(apuracoes, a.Mes); }) &&
               std::all_of(b.Lancamentos.begin(), b.Lancamentos.end(), [&](const LancamentoAposApuracao& l) {
                   return listadas.count(l.Registro) && !tirados.count(l.Registro);
               });
    };
    r.RegistroMantido.Ano = ano;
    r.RegistroMantido.Moeda = moeda;
    std::set<long> registrados;
    for (BlocoRegistrado& b : conferencia.Registro.Blocos) {
        if (nomeadoPorEste(b)) continue;
        for (const LancamentoAposApuracao& l : b.Lancamentos) registrados.insert(l.Registro);
        r.RegistroMantido.Blocos.push_back(std::move(b));
    }
    for (const LancamentoAposApuracao& l : lista)
        if (listadas.count(l.Registro) && !registrados.count(l.Registro)) r.RegistroNovo.Lancamentos.push_back(l);
}

bool PoeRegistroDeLado(Sessao& s, const CaminhoDeVolta& c) {
    const fs::path arquivo = c.RegistroIlegivel;
    try {
        if (!LeRegistroCaminhos(arquivo, c.RegistroMantido.Ano, c.RegistroMantido.Moeda)) return true;
        return false;
    } catch (const RegistroIlegivel&) {
    }
    std::error_code ec;
    fs::path destino = c.RegistroPostoDeLado;
    if (destino.empty() || fs::exists(fs::symlink_status(destino, ec))) destino = CaminhoRegistroPostoDeLado(arquivo);
    fs::rename(arquivo, destino, ec);
    if (ec) {
        apoio::Registra(s, db::ERRO_GERAL, "registro dos caminhos de volta ilegível (" + arquivo.string() +
                                               ") não pôde ser posto de lado: " + texto::MotivoFalhaSistema(ec) + " (" +
                                               ec.message() + ")");
        return false;
    }
    return true;
}

void GravaRegistroDoCaminho(Sessao& s, const CaminhoDeVolta& c) {
    if (c.ArquivoRegistro.empty()) return;
    if (!c.RegistroIlegivel.empty() && !PoeRegistroDeLado(s, c)) return;
    RegistroCaminhos r = c.RegistroMantido;
    if (!c.RegistroNovo.Apuracoes.empty() || !c.RegistroNovo.Lancamentos.empty()) {
        const std::string sob = c.Sob.empty() ? MomentoAgora(s) : c.Sob;
        auto mesmo = std::find_if(r.Blocos.begin(), r.Blocos.end(), [&](const BlocoRegistrado& b) {
            return b.Sob == sob && b.Mensagem == c.RegistroNovo.Mensagem;
        });
        if (mesmo != r.Blocos.end()) {
            mesmo->Lancamentos.insert(mesmo->Lancamentos.end(), c.RegistroNovo.Lancamentos.begin(),
                                      c.RegistroNovo.Lancamentos.end());
            for (const ApuracaoRegistrada& a : c.RegistroNovo.Apuracoes)
                if (std::none_of(mesmo->Apuracoes.begin(), mesmo->Apuracoes.end(),
                                 [&](const ApuracaoRegistrada& x) { return x.Mes == a.Mes; }))
                    mesmo->Apuracoes.push_back(a);
        } else {
            BlocoRegistrado b = c.RegistroNovo;
            b.Sob = sob;
            r.Blocos.push_back(std::move(b));
        }
    }
    try {
        GravaRegistroCaminhos(c.ArquivoRegistro, r);
    } catch (const std::exception& e) {
        apoio::Registra(s, apoio::NumeroErro(e), e.what());
    }
}

}  // namespace ledra
