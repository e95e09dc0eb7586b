// SPDX-License-Identifier: MIT
// A key release in the real window, timed from the release to the field's and the result's
// repaint, in strVs holding a short number and holding the longest text a field accepts: the
// toolkit lays out the whole line, so its length is what a key costs. Alternately 1 and BackSpace,
// after D = 10, so that every release cleans, computes S and repaints. The window is set up as the
// program sets it up; offscreen unless told otherwise, so it needs no display.
#include "support/benchmark_check.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/platform/session_bus.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

void keyRelease(benchmark::State& state)
{
    const auto length = static_cast<int>(state.range(0));
    millcalc::ui::FrmMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    auto* strD = window.findChild<QLineEdit*>(QStringLiteral("strD"));
    auto* strVs = window.findChild<QLineEdit*>(QStringLiteral("strVs"));
    strD->setFocus();
    QTest::keyClicks(strD, QStringLiteral("10"));
    strVs->setFocus();
    strVs->setText(QString(length - 1, QLatin1Char('1')));
    QTest::keyClick(strVs, Qt::Key_End);
    QCoreApplication::processEvents();

    bool typing = true;
    for (auto _ : state) {
        state.PauseTiming();
        const Qt::Key key = typing ? Qt::Key_1 : Qt::Key_Backspace;
        typing = !typing;
        QTest::keyPress(strVs, key);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::keyRelease(strVs, key);
        QCoreApplication::processEvents();
    }
    if (strVs->text().size() < length - 1 || window.findChild<QLineEdit*>(QStringLiteral("strS"))->text().isEmpty()) {
        millcalc::support::wrongResult(state, "the field did not hold the text, or S was not computed");
    }
}

} // namespace

BENCHMARK(keyRelease)
    ->Name("key release/strVs characters")
    ->Arg(8)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Set up as the program sets itself up: the style, font and translation shape what a key costs.
    millcalc::ui::refuseSessionBusLaunch();
    QApplication app(argc, argv);
    millcalc::ui::setUpApplication(app);
    millcalc::ui::installAccessibility();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return millcalc::support::benchmarkExitCode();
}
