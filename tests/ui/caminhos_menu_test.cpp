// Every way through the menus that a text of the program names ("Ferramentas > Manutenção de
// arquivos > Eliminar registros") is a way through the main window's own menu bar, as a person
// follows it: each step a caption of the menu opened by the step before, the last one a command.
// A part of a window (a tab, a tool) is named in words after the command ("Processo > Apuração de
// resultado, aba Desapuração"), never as one more step of the path. The texts read are every
// message of the catalogue and the clauses of the way back through the closings that the program
// builds around them.
#include "core/CaminhoDeVolta.h"
#include "platform/messages/CatalogoMensagens.h"
#include "shell/ui/MDISistema.h"
#include "support/SessaoDemoTeste.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

namespace {

// A caption of the menu bar, as the person reads it (the accelerator's "&" left out).
struct Item {
    std::string legenda;
    bool comando = false;
    std::vector<Item> filhos;
};

std::string SemAcelerador(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t.toStdString();
}

std::vector<Item> Itens(const QList<QAction*>& acoes) {
    std::vector<Item> r;
    for (QAction* a : acoes) {
        if (a->isSeparator()) continue;
        Item i;
        i.legenda = SemAcelerador(a->text());
        if (a->menu()) i.filhos = Itens(a->menu()->actions());
        else i.comando = true;
        r.push_back(std::move(i));
    }
    return r;
}

bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c & 0x80); }

// The ways through the menus of `texto` that the bar does not have, each as the text names it;
// `achados` counts the ways found whole.
std::vector<std::string> CaminhosErrados(const std::vector<Item>& barra, const std::string& texto, int& achados) {
    std::vector<std::string> erros;
    std::vector<bool> coberto(texto.size(), false);
    const std::string seta = " > ";
    for (const Item& menu : barra) {
        const std::string inicio = menu.legenda + seta;
        for (size_t p = texto.find(inicio); p != std::string::npos; p = texto.find(inicio, p + 1)) {
            if (p > 0 && Letra(texto[p - 1])) continue;
            const Item* atual = &menu;
            size_t pos = p + menu.legenda.size();
            bool ok = true;
            while (ok && texto.compare(pos, seta.size(), seta) == 0) {
                coberto[pos + 1] = true;
                pos += seta.size();
                const Item* proximo = nullptr;
                for (const Item& f : atual->filhos) {
                    const size_t fim = pos + f.legenda.size();
                    if (texto.compare(pos, f.legenda.size(), f.legenda) != 0) continue;
                    if (fim < texto.size() && Letra(texto[fim])) continue;
                    if (!proximo || f.legenda.size() > proximo->legenda.size()) proximo = &f;
                }
                if (!proximo) {
                    ok = false;
                    break;
                }
                atual = proximo;
                pos += atual->legenda.size();
                if (atual->comando && texto.compare(pos, seta.size(), seta) == 0) ok = false;
            }
            if (ok && !atual->comando) ok = false;  // a menu or a sub-menu is no place to stop
            if (ok) {
                ++achados;
                continue;
            }
            const size_t fim = texto.find_first_of(",;:)\n", pos);
            erros.push_back(texto.substr(p, (fim == std::string::npos ? texto.size() : fim) - p));
        }
    }
    // A step that no menu of the bar begins.
    for (size_t p = texto.find(seta); p != std::string::npos; p = texto.find(seta, p + 1))
        if (!coberto[p + 1]) {
            const size_t de = texto.rfind('(', p);
            erros.push_back(texto.substr(de == std::string::npos ? 0 : de, p + 20 - (de == std::string::npos ? 0 : de)));
        }
    return erros;
}

}  // namespace

class TesteCaminhosMenu : public QObject {
    Q_OBJECT

private slots:
    void CadaCaminhoNomeadoEstaNaBarraDeMenus() {
        teste::SessaoDemo demo(3, 20);
        MDISistema janela(demo.S());
        const std::vector<Item> barra = Itens(janela.menuBar()->actions());
        QVERIFY(barra.size() >= 8);

        // The checker itself: what the texts used to say is refused, what the menus hold is not.
        int achados = 0;
        for (const char* errado : {"elimine-o em Ferramentas > Eliminar registros (aba Lançamentos)",
                                   "(Processo > Apuração de resultado > Desapuração)",
                                   "(Edição > Plano de contas > Soma sintética, com o plano aberto)",
                                   "em Ferramentas > Manutenção de arquivos (aba)", "abra o Plano > Contas"})
            QVERIFY2(!CaminhosErrados(barra, errado, achados).empty(), errado);
        QCOMPARE(achados, 0);
        QVERIFY(CaminhosErrados(barra, "em Ferramentas > Manutenção de arquivos > Eliminar registros (aba)", achados)
                    .empty());
        QCOMPARE(achados, 1);

        std::vector<std::pair<std::string, std::string>> textos;
        for (const DefMensagem& d : ListaMensagens()) textos.emplace_back(std::to_string(d.numero), d.texto);
        // The clauses of the way back through the closings, built around 1459, 1460, 1461, 1463,
        // 1472, 204, 5620, 5621, 5861 and the refusals of another company, year or slot.
        CaminhoDeVolta c;
        c.ARefazer = {{3, 31}, {12, 31}};
        textos.emplace_back("fazer de novo", FazerDeNovo({{3, 31}, {6, 30}, {12, 31}}, 2024, c));
        textos.emplace_back("refazer retidas", RefazerRetidas(c, 2024));
        textos.emplace_back("desapuração", std::string("(") + kMenuDesapuracao + ")");

        int caminhos = 0;
        QStringList erros;
        for (const auto& [onde, texto] : textos)
            for (const std::string& e : CaminhosErrados(barra, texto, caminhos))
                erros << QString::fromStdString(onde + ": " + e);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
        // Every text above that names the menus was read: the catalogue names them some fifty times.
        QVERIFY2(caminhos >= 50, qPrintable(QString::number(caminhos)));
    }
};

QTEST_MAIN(TesteCaminhosMenu)
#include "caminhos_menu_test.moc"
