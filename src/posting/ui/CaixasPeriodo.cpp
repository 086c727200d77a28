/*
 * Both ways of filling a date box, typing and the picker, end in Sai, which completes the text and
 * then keeps or refuses it. A refusal puts back the text held in anteriores, so the owning window
 * has to store it there when a box gains the focus; Escolhe stores it itself just before it writes
 * a picked date.
 */
#include "posting/ui/CaixasPeriodo.h"

#include <QLineEdit>

#include "core/Datas.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/SelecaoAoEntrar.h"
#include "shell/ui/SelectData.h"

namespace ledra::ui {

namespace {

std::string Dois(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void CaixasPeriodo::Sai(Sessao& s, int i) {
    QLineEdit* caixa = caixas[static_cast<size_t>(i)];
    std::string t = caixa->text().toStdString();
    ValidaData(t, false, s);
    int refuso = 0;
    const std::string aparado = QString::fromStdString(t).trimmed().toStdString();
    // An accepted date has ten characters, as in 05/03/2024, with the year from position 6.
    // Testing the length first also keeps substr from throwing on a short text.
    if (aparado.size() < 10) refuso = 215;
    else if (aparado.substr(6) != std::to_string(s.AnoAtual)) refuso = 221;
    if (refuso) {
        if (s.Mensagens) s.Mensagens->MostraMensagem(refuso);
        caixa->setText(anteriores[static_cast<size_t>(i)]);
        // the date is typed again where it was refused
        VoltaACaixaRecusada(caixa);
    } else {
        caixa->setText(QString::fromStdString(t));
    }
}

void CaixasPeriodo::Escolhe(Sessao& s, QWidget* dono, int i, QWidget* focoDepois) {
    std::string t = caixas[static_cast<size_t>(i)]->text().toStdString();
    ValidaData(t, false, s);
    if (QString::fromStdString(t).trimmed().isEmpty()) t = "01/" + Dois(s.MesAtual) + "/" + std::to_string(s.AnoAtual);
    const int anterior = s.ParametroForm;
    s.ParametroForm = 365;
    s.IndiceSelecao = DataSerial(t);
    const std::string r = MostraSelectData(s, dono);
    s.ParametroForm = anterior;
    if (r.empty()) return;
    // A range comes back as two dates run together: 01/03/202431/03/2024 is cut at position 10.
    if (r.size() <= 10) {
        anteriores[static_cast<size_t>(i)] = caixas[static_cast<size_t>(i)]->text();
        caixas[static_cast<size_t>(i)]->setText(QString::fromStdString(r));
        Sai(s, i);
        caixas[static_cast<size_t>(i)]->setFocus();
    } else {
        for (int k = 0; k < 2; ++k) {
            anteriores[static_cast<size_t>(k)] = caixas[static_cast<size_t>(k)]->text();
            caixas[static_cast<size_t>(k)]->setText(QString::fromStdString(k == 0 ? r.substr(0, 10) : r.substr(10)));
            Sai(s, k);
        }
        if (focoDepois) focoDepois->setFocus();
    }
}

}  // namespace ledra::ui
