// SPDX-License-Identifier: MIT
// The Windows program's command line: a table of command lines with their exit codes and first
// lines, each run twice. Through pipes, as a script or a redirection starts it: the lines arrive on
// the stream they belong to. And from a console with nothing redirected, as typed in cmd.exe: the
// program, a window program without a console of its own, must write on the console it was started
// from. The test gets a console of its own for that and reads the lines back from its screen.
// The help and a mistake are checked again in the user's language: the one the run expects
// (MILLCALC_EXPECT_LANGUAGE, en or ru) under the locale ctest gave it, which Wine turns into the
// display language and ANSI code page (MILLCALC_EXPECT_CODE_PAGE) of the test and of every program
// it starts, whatever their environment says. millcalc.exe is the one beside the test in the build
// tree.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <string>
#include <windows.h>

namespace {

const QString kUsage = QStringLiteral("Usage: millcalc \\[options\\]");
const QString kBogus = QStringLiteral("millcalc: Unknown option '--bogus'\\.");
const QString kRussianUsage = QStringLiteral("Использование: millcalc \\[параметры\\]");
const QString kRussianBogus = QStringLiteral("millcalc: Неизвестный параметр «--bogus»\\.");
const QString kNoPlugin = QStringLiteral("millcalc: the window cannot open \\(.+\\): Qt's platform plugin "
                                         "platforms\\\\qwindows\\.dll, beside the program, is missing or cannot be "
                                         "loaded; install the program again\\.");
const QString kRussianNoPlugin = QStringLiteral("millcalc: окно не открывается \\(.+\\): модуля платформы Qt "
                                                "platforms\\\\qwindows\\.dll рядом с программой нет или его не "
                                                "удаётся загрузить; установите программу заново\\.");

QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("millcalc.exe"));
}

// Whether each pattern matches the line at its place, the lines having at least as many.
bool beginsWith(const QStringList& lines, const QStringList& patterns)
{
    if (lines.size() < patterns.size()) {
        return false;
    }
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        if (!QRegularExpression(QRegularExpression::anchoredPattern(patterns[i])).match(lines[i]).hasMatch()) {
            return false;
        }
    }
    return true;
}

QString quoted(const QString& argument)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(argument) + QLatin1Char('"');
}

struct Run
{
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

// The program started with the test's environment or the one given, its streams pipes, read as
// UTF-8.
Run runThroughPipes(const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    Run run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program(), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = process.exitCode();
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(lineEnd, Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError()).split(lineEnd, Qt::SkipEmptyParts);
    return run;
}

// The lines after Qt's warnings from opening the display, which come first, as they came; Wine has
// none of the per-monitor DPI awareness Qt's windows platform asks for, for one.
QStringList withoutQtWarnings(QStringList lines)
{
    static const QRegularExpression qtWarning(QStringLiteral("^qt\\.[\\w.]+: "));
    while (!lines.isEmpty() && qtWarning.match(lines.constFirst()).hasMatch()) {
        lines.removeFirst();
    }
    return lines;
}

struct ConsoleRun
{
    DWORD exitCode = STILL_ACTIVE;
    QStringList lines;
};

HANDLE consoleScreen()
{
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// Starts the program detached from every console, as Windows starts a window program from cmd.exe
// (Wine would otherwise hand it the console's streams), on a cleared screen; the screen's lines once
// it has ended, without their trailing blanks.
ConsoleRun runOnConsole(const QStringList& arguments)
{
    ConsoleRun run;
    const HANDLE screen = consoleScreen();
    CONSOLE_SCREEN_BUFFER_INFO info {};
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) {
        return run;
    }
    DWORD count = 0;
    FillConsoleOutputCharacterW(screen, L' ', static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y, {0, 0}, &count);
    SetConsoleCursorPosition(screen, {0, 0});

    QString commandLine = quoted(program());
    for (const QString& argument : arguments) {
        commandLine += QLatin1Char(' ') + quoted(argument);
    }
    std::wstring command = commandLine.toStdWString();
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                       &process)) {
        if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &run.exitCode);
        } else {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    GetConsoleScreenBufferInfo(screen, &info);
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), info.dwSize.X, {0, y}, &read);
        run.lines.append(QString::fromWCharArray(line.data(), static_cast<qsizetype>(read)).trimmed());
    }
    CloseHandle(screen);
    while (!run.lines.isEmpty() && run.lines.constLast().isEmpty()) {
        run.lines.removeLast();
    }
    return run;
}

} // namespace

class CommandLineWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void throughPipes_data() { rows(); }
    void throughPipes();
    void onTheStartingConsole_data() { rows(); }
    void onTheStartingConsole();
    void inTheUsersLanguage_data();
    void inTheUsersLanguage();
    void withoutItsPlatformPlugin();

private:
    static void rows();
};

void CommandLineWindowsTest::initTestCase()
{
    QVERIFY2(QFileInfo::exists(program()), qPrintable(program()));
    // A console of the test's own, which the program started from it finds as its parent's.
    FreeConsole();
    QVERIFY(AllocConsole());
}

void CommandLineWindowsTest::rows()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("onStderr");
    QTest::addColumn<QStringList>("firstLines");

    const QString version = QRegularExpression::escape(QStringLiteral("millcalc " MILLCALC_VERSION));
    const auto row = [](const char* name, const QStringList& arguments, int exitCode, bool onStderr,
                        const QStringList& firstLines) {
        QTest::newRow(name) << arguments << exitCode << onStderr << firstLines;
    };
    // The usage line names the program as a command is typed, neither folder nor ".exe".
    row("help", {QStringLiteral("--help")}, 0, false,
        {kUsage, QStringLiteral("A calculator of cutting data for milling.*")});
    row("-h", {QStringLiteral("-h")}, 0, false, {kUsage});
    row("version", {QStringLiteral("--version")}, 0, false, {version});
    row("-v", {QStringLiteral("-v")}, 0, false, {version});
    row("help beside a mistake", {QStringLiteral("--bogus"), QStringLiteral("--help")}, 0, false, {kUsage});
    row("unknown option", {QStringLiteral("--bogus")}, 2, true, {kBogus, kUsage});
    row("argument", {QStringLiteral("file.txt")}, 2, true,
        {QStringLiteral("millcalc: Unexpected argument 'file\\.txt'\\."), kUsage});
    row("Qt option without its value", {QStringLiteral("-style")}, 2, true,
        {QStringLiteral("millcalc: Unknown option '-style'\\."), kUsage});
    row("mistake after a Qt option", {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--bogus")}, 2,
        true, {kBogus, kUsage});
}

void CommandLineWindowsTest::throughPipes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, onStderr);
    QFETCH(QStringList, firstLines);
    const Run run = runThroughPipes(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList lines = onStderr ? withoutQtWarnings(run.err) : run.out;
    QVERIFY2(beginsWith(lines, firstLines), qPrintable(lines.join(u'\n')));
    QVERIFY2((onStderr ? run.out : run.err).isEmpty(), qPrintable((onStderr ? run.out : run.err).join(u'\n')));
}

void CommandLineWindowsTest::onTheStartingConsole()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, firstLines);
    const ConsoleRun run = runOnConsole(arguments);
    QCOMPARE(run.exitCode, static_cast<DWORD>(exitCode));
    QVERIFY2(beginsWith(run.lines, firstLines), qPrintable(run.lines.join(QLatin1Char('\n'))));
}

void CommandLineWindowsTest::inTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("onConsole");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("russian");
    for (const bool onConsole : {false, true}) {
        const QByteArray where = onConsole ? " on the console" : " through pipes";
        QTest::newRow(QByteArray("help" + where).constData())
            << QStringList {QStringLiteral("--help")} << onConsole << 0 << QStringList {kUsage}
            << QStringList {kRussianUsage};
        QTest::newRow(QByteArray("mistake" + where).constData())
            << QStringList {QStringLiteral("--bogus")} << onConsole << 2 << QStringList {kBogus, kUsage}
            << QStringList {kRussianBogus, kRussianUsage};
    }
}

void CommandLineWindowsTest::inTheUsersLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, onConsole);
    QFETCH(int, exitCode);
    QFETCH(QStringList, english);
    QFETCH(QStringList, russian);
    const QString language = qEnvironmentVariable("MILLCALC_EXPECT_LANGUAGE");
    QVERIFY2(language == QLatin1String("en") || language == QLatin1String("ru"),
             "MILLCALC_EXPECT_LANGUAGE is en or ru");
    // The locale the run was given is the one meant: its code page.
    QCOMPARE(GetACP(), qEnvironmentVariable("MILLCALC_EXPECT_CODE_PAGE").toUInt());
    const QStringList& expected = language == QLatin1String("ru") ? russian : english;
    if (onConsole) {
        const ConsoleRun run = runOnConsole(arguments);
        QCOMPARE(run.exitCode, static_cast<DWORD>(exitCode));
        QVERIFY2(beginsWith(run.lines, expected), qPrintable(run.lines.join(u'\n')));
    } else {
        const Run run = runThroughPipes(arguments);
        QCOMPARE(run.exitCode, exitCode);
        const QStringList lines = exitCode == 0 ? run.out : withoutQtWarnings(run.err);
        QVERIFY2(beginsWith(lines, expected), qPrintable(lines.join(u'\n')));
    }
}

// A platform Qt finds no plugin for ends as a missing qwindows.dll does: one sentence, in the user's
// language, that says what to do on Windows (longer than a console's line, so through pipes only).
void CommandLineWindowsTest::withoutItsPlatformPlugin()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
    const Run run = runThroughPipes({}, environment);
    QCOMPARE(run.exitCode, 1);
    const bool russian = qEnvironmentVariable("MILLCALC_EXPECT_LANGUAGE") == QLatin1String("ru");
    const QStringList lines = withoutQtWarnings(run.err);
    QVERIFY2(beginsWith(lines, {russian ? kRussianNoPlugin : kNoPlugin}), qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.size(), 1);
}

QTEST_GUILESS_MAIN(CommandLineWindowsTest)
#include "command_line_windows_test.moc"
