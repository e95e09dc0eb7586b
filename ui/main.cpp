// SPDX-License-Identifier: MIT
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/main_window.h"
#include "ui/platform/session_bus.h"
#include "ui/platform/window_session.h"

#include <QApplication>

// Answers the command line first; failing an answer there, shows the window, runs the event loop
// and returns its exit code.
int main(int argc, char* argv[])
{
    if (const std::optional<int> exitCode = millcalc::ui::handleCommandLine(argc, argv)) {
        return *exitCode;
    }
    millcalc::ui::refuseSessionBusLaunch();
    QApplication app(argc, argv);
    // QApplication has by now removed the options Qt itself recognises from the arguments.
    if (const std::optional<int> exitCode = millcalc::ui::handleArgumentsLeft()) {
        return *exitCode;
    }
    millcalc::ui::setUpApplication(app);

    millcalc::ui::installAccessibility();

    // The inner block destroys the window before endWindowSystemSession runs, while app still
    // exists.
    int exitCode = 0;
    {
        millcalc::ui::FrmMain window;
        window.show();
        exitCode = QApplication::exec();
    }
    millcalc::ui::endWindowSystemSession();
    return exitCode;
}
