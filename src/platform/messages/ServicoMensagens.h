#pragma once
// The message service: every message the system shows, by number, from one catalogue of texts.
// The engine talks to the person only through this interface; the window layer implements it
// with message boxes and the tests with a scripted fake.
#include <deque>
#include <string>
#include <vector>

namespace ledra {

// Answers, as the callers test them.
enum RespostaMensagem : int { RespostaOk = 1, RespostaCancelar = 2, RespostaSim = 6, RespostaNao = 7 };

enum class TipoMensagem { Informacao, Aviso, Erro, Pergunta, Entrada };
enum class BotoesMensagem { Ok, OkCancelar, SimNao, SimNaoCancelar };

struct DefMensagem {
    int numero;
    TipoMensagem tipo;
    BotoesMensagem botoes;
    const char* texto;  // "%1", "%2", "%3" stand for the three texts handed over
};

// The catalogue entry of a number; nullptr when the catalogue has none.
const DefMensagem* ProcuraMensagem(int numero);

// The text of a message with the three texts put in. A number outside the catalogue gives
// "Mensagem nnnn" followed by the non-empty texts, so nothing handed over is ever lost.
std::string MontaTextoMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                               const std::string& t3 = "");

class ServicoMensagens {
public:
    virtual ~ServicoMensagens() = default;
    // Shows the message and waits; returns the button pressed (RespostaMensagem).
    virtual int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                               const std::string& t3 = "") = 0;
    // The text of the message without showing anything.
    virtual std::string TextoMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                                      const std::string& t3 = "") {
        return MontaTextoMensagem(numero, t1, t2, t3);
    }
    // Asks for a text; the empty text when the person cancelled. tamanhoMaximo 0: no limit.
    virtual std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1 = "",
                                  const std::string& t2 = "", const std::string& t3 = "",
                                  int tamanhoMaximo = 0) = 0;
    // A fixed text outside the catalogue (the few windows that show their own texts). padrao names
    // the default button by its answer (RespostaNao for a question whose safe answer is No); 0 keeps
    // the first button.
    virtual int MostraTextoFixo(const std::string& texto, TipoMensagem tipo = TipoMensagem::Informacao,
                                BotoesMensagem botoes = BotoesMensagem::Ok, const std::string& titulo = "",
                                int padrao = 0) = 0;
};

// Scripted stand-in for tests: records every call and answers from a queue.
class ServicoMensagensRoteiro : public ServicoMensagens {
public:
    struct Chamada {
        int numero = 0;          // 0 for a fixed text
        std::vector<std::string> textos;
        std::string texto;       // the text as it would have been shown
        TipoMensagem tipo = TipoMensagem::Informacao;
        int padrao = 0;          // the default button a fixed text asked for
    };

    std::vector<Chamada> chamadas;
    std::deque<int> respostas;            // answers to MostraMensagem / MostraTextoFixo, in order
    int respostaPadrao = RespostaOk;      // when the queue is empty
    std::deque<std::string> textosDigitados;  // answers to PedeTexto ("" = cancelled)

    int MostraMensagem(int numero, const std::string& t1 = "", const std::string& t2 = "",
                       const std::string& t3 = "") override;
    std::string PedeTexto(int numero, const std::string& padrao, const std::string& t1 = "",
                          const std::string& t2 = "", const std::string& t3 = "", int tamanhoMaximo = 0) override;
    int MostraTextoFixo(const std::string& texto, TipoMensagem tipo = TipoMensagem::Informacao,
                        BotoesMensagem botoes = BotoesMensagem::Ok, const std::string& titulo = "",
                        int padrao = 0) override;

    // Numbers shown, in order (fixed texts count as 0).
    std::vector<int> Numeros() const;
    bool Mostrou(int numero) const;
    void Limpa() { chamadas.clear(); }
};

}  // namespace ledra
