#pragma once
// The rule of a question a storing button's action asks while the person may still be typing what
// follows (the participants' and the LALUR's "Inserir" confirm first; a refusal the action shows):
// which key typed to the box answers it, and which was typed on, for the next record. The hold of
// the window's keys (platform/ui/EsperaGravacaoQt.cpp) asks it for every key typed to such a box
// and keeps, delivers or drops the key as it answers; the rule itself knows only the keys' times.
//
// Every time is the window system's (milliseconds, wrapping around), so that a program slowed down
// does not make a pause out of keys typed at a pace; a key without a time (0: sent by the program
// itself) answers at once.
//
//  - The reading pause: a key typed less than kLeitura after the question was shown and activated,
//    or after the key before it, was not typed to the question, which the person had not yet read:
//    it is held, behind the others, for the window whose action asked, so that a name typed on
//    neither answers it ("S" for Sim, "N" for Não, Space on the focused button) nor is lost in it.
//    Answered Sim, the action goes on and the held keys reach the next record; answered Não, the
//    action stores nothing and they are dropped.
//  - Typed on: once any key typed after the button has been held (before the question came up or
//    by the pause), a plain letter of one of the box's buttons typed after the pause, or Space on
//    its focused button, answers only if no other key comes within kSilencio: a key that comes
//    sooner makes it a key typed on, held with the others, so that a slow typist's name (a key every
//    0.8 to 1.2 s) reaches the next record whole and nothing edits the record just stored.
//  - A fast reader: with no key typed on, such a key held by the pause and followed by the same key
//    is the answer (the person saw nothing happen and pressed it again), and neither reaches the
//    next record; any other key after it makes it typed on.
//  - Enter, Esc, a button's access key with Alt and a click answer at once; a key waiting as a
//    possible answer just before them is dropped. A key that answers none of the box's buttons (a
//    letter that is none of theirs, Backspace, a key with Ctrl) is held whatever its time, never
//    lost in the box; once the question is answered every key after it is typed on.
#include <QtGlobal>

#include <map>

class QKeyEvent;

namespace ledra::ui {

// A key as the question's rule sees it.
struct TeclaNaPergunta {
    enum Classe { Resposta, Navega, Texto, Modificador, Outra } classe = Outra;
    char32_t letra = 0;     // the character it types (upper case), for Texto
    bool espaco = false;    // Space (a Navega key that presses the focused button)
    bool alt = false;
    bool ctrl = false;
    quint32 id = 0;         // the key, to tell its release and a second look at the same press

    static TeclaNaPergunta DeQt(const QKeyEvent* k);
};

class RegraDaPergunta {
public:
    // The reading time: a person typing on at an ordinary or slow pace presses a key every 300 to
    // 500 ms, and a key held down a little longer still comes within 600 ms of the one before it;
    // reading a question of a few words and choosing its answer takes anyone more than 700 ms.
    static constexpr unsigned kLeitura = 700;
    // The silence after a possible answer once keys were typed on: the slowest typist who still types
    // on presses a key every 0.8 to 1.2 s, so a next key within 1.5 s is the name going on; a person
    // who answered sees the box go 1.5 s after the key, which reads as the box taking the answer.
    static constexpr unsigned kSilencio = 1500;

    enum class Vez { Olhada, Pressao, Soltura };  // a press's ShortcutOverride is only looked at
    // Where a key goes: to the box; held for the window whose action asked (typed on); kept aside as a
    // possible answer (Guardada); dropped.
    enum class Destino { Caixa, Retida, Guardada, Descartada };
    // What became of the key kept aside as a possible answer, as a key came (or the time ran out).
    enum class Guardada { Nada, Digitada, Descartada, Responde };
    struct Decisao {
        Destino destino = Destino::Caixa;
        Guardada antes = Guardada::Nada;
    };

    // The question shown and activated at `desde` (0 while not known; see Desde), and whether any key
    // typed after the button is held already.
    void Comeca(unsigned desde, bool digitadas);
    // The moment of the question, learnt later (the window system's answer to a question about it).
    void Desde(unsigned quando) {
        if (desde_ == 0) desde_ = quando == 0 ? 1 : quando;
    }
    bool DesdeConhecido() const { return desde_ != 0; }

    // A key typed to the box: `deBotao`, a letter that is a button's access key; `focado`, a button
    // has the box's focus (for Space).
    Decisao Decide(const TeclaNaPergunta& d, Vez vez, unsigned quando, bool deBotao, bool focado);

    // A click on the box, or the box gone: a key kept aside as a possible answer is dropped (answers
    // whether there was one).
    bool Clique();
    bool Termina() { return Clique(); }

    // The key kept aside waits for the silence (kSilencio) after it; its time.
    bool AguardaSilencio() const { return guardada_.ha && guardada_.silencio; }
    bool TemGuardada() const { return guardada_.ha; }
    unsigned GuardadaEm() const { return guardada_.quando; }
    const TeclaNaPergunta& TeclaGuardada() const { return guardada_.tecla; }
    // `agora` (the window system's time, no key typed to the box before it): whether the key kept
    // aside now answers the question (and is no longer kept).
    bool Silencio(unsigned agora);

    // The window system's time of a key held (the key before the next one).
    void MarcaTecla(unsigned quando) {
        if (quando != 0) ultimaTeclaEm_ = quando;
    }
    unsigned UltimaTecla() const { return ultimaTeclaEm_; }

    // Whether the window system's time `a` comes before `b` (its milliseconds wrap around).
    static bool Antes(unsigned a, unsigned b) { return static_cast<int>(a - b) < 0; }

private:
    Decisao DecidePressao(const TeclaNaPergunta& d, unsigned quando, bool deBotao, bool focado);
    // The key kept aside leaves its place: its release, still to come, goes where it went.
    void Resolve(Guardada como);

    unsigned desde_ = 0;           // the moment the question was shown and activated (0: not known)
    unsigned ultimaTeclaEm_ = 0;   // the time of the last key held or typed to the question
    bool digitadas_ = false;       // a key typed after the button is held
    bool respondida_ = false;      // a key answered it: the ones after it are typed on
    std::map<quint32, int> soltasRetidas_;     // presses held, whose releases are held too
    std::map<quint32, int> soltasDescartadas_;  // presses dropped (or answered in their stead)
    struct {
        quint32 id = 0;
        unsigned quando = 0;
        Destino destino = Destino::Caixa;
    } decidida_;                   // the last press typed to it and what became of it
    struct {
        bool ha = false;
        bool silencio = false;     // waits for the silence (else for the same key again)
        bool solta = false;        // its release came while it waited
        unsigned quando = 0;
        TeclaNaPergunta tecla;
    } guardada_;                   // a key kept aside as a possible answer
};

}  // namespace ledra::ui
