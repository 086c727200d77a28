#include "platform/ui/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ledra::ui {

bool InstalaTraducoesQt(QCoreApplication& aplicacao) {
    static QTranslator* instalado = nullptr;
    if (instalado) return true;
    // Numbers and dates of Qt's own widgets follow the same language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* traducao = new QTranslator(&aplicacao);
    // "qt_pt_BR" gathers the modules' catalogues (qtbase among them).
    if (!traducao->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    aplicacao.installTranslator(traducao);
    instalado = traducao;
    return true;
}

}  // namespace ledra::ui
