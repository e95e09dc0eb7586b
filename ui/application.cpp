// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include "ui/look.h"
#include "ui/platform/window_requests.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QToolTip>
#include <QTranslator>

namespace millcalc::ui {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("millcalc"));
    QApplication::setOrganizationName(QStringLiteral("millcalc"));
    QApplication::setOrganizationDomain(QStringLiteral("millcalc.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.millcalc.MillCalc"));
    // Every line edit lays out its empty text in the application's font before it takes the
    // window's; with the two the same, start-up loads one font instead of two.
    QApplication::setFont(windowFont());
    // Fusion draws every control from the palette, which the window and the feedback box fix; a
    // platform theme's own style would bring the theme's colours back.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QToolTip::setPalette(fixedPalette());
    keepTitlesReadableInAnyLocale();

    // Every text the user sees is Russian, the fields' context menus included, whatever the locale.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

} // namespace millcalc::ui
