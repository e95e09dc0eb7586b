// SPDX-License-Identifier: MIT
#include "ui/accessibility.h"
#include "ui/main_window.h"
#include "ui/window_font.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("millcalc"));
    QApplication::setOrganizationName(QStringLiteral("millcalc"));
    QApplication::setOrganizationDomain(QStringLiteral("millcalc.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.millcalc.MillCalc"));
    // Every line edit lays out its empty text in the application's font before it takes the
    // window's; with the two the same, start-up loads one font instead of two.
    QApplication::setFont(millcalc::ui::windowFont());

    millcalc::ui::installAccessibility();

    millcalc::ui::FrmMain window;
    window.show();
    return QApplication::exec();
}
