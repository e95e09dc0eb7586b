// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("millcalc"));
    QApplication::setOrganizationName(QStringLiteral("millcalc"));
    QApplication::setOrganizationDomain(QStringLiteral("millcalc.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.millcalc.MillCalc"));

    millcalc::ui::FrmMain window;
    window.show();
    return QApplication::exec();
}
