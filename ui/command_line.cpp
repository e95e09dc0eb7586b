// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace millcalc::ui {

namespace {

// How Qt ends when no platform it tries can open a display (Qt 6.4 and 6.8 say the same): a fatal
// message, after a warning from each platform that failed.
constexpr char kNoPlatform[] = "no Qt platform plugin could be initialized";

// A message Qt gave while it opened the display, kept to go out as it came once Qt has one.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

struct Options
{
    QCommandLineOption help {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version {{QStringLiteral("v"), QStringLiteral("version")},
                                QStringLiteral("Show the program's version and exit.")};
};

void describe(QCommandLineParser& parser, const Options& options)
{
    // Qt's options are words after one dash (-platform xcb, -style=fusion); so are ours then.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A calculator of cutting data for milling, in a window with a Russian interface.\n"
                       "Qt's own options (-display, -platform, -style and the others) are accepted too."));
    parser.addOption(options.help);
    parser.addOption(options.version);
}

// QCommandLineParser names the program in its usage line through the application object; before
// the window's QApplication a plain one serves for the moment of printing.
QString usageWithoutApplication(const QCommandLineParser& parser, int argc, char* argv[])
{
    int count = argc;
    const QCoreApplication application(count, argv);
    return parser.helpText();
}

[[noreturn]] void reportNoDisplay()
{
    QStringList reasons;
    for (const HeldMessage& message : heldMessages) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            reasons.append(message.text.trimmed());
        }
    }
    const QString because =
        reasons.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reasons.join(QStringLiteral("; ")));
    print(stderr,
          QStringLiteral("millcalc: there is no display to open the window on%1; start it from a graphical desktop "
                         "session, or set DISPLAY to a running X server.\n")
              .arg(because));
    std::fflush(stderr);
    // At once: nothing of the half-made application is worth tearing down.
    std::_Exit(kExitNoDisplay);
}

// The context's strings as they came, null ones null again: a message without a category is then
// printed without one.
const char* asGiven(const QByteArray& text)
{
    return text.isNull() ? nullptr : text.constData();
}

void passOn(const HeldMessage& message)
{
    const QMessageLogContext context(asGiven(message.file), message.line, asGiven(message.function),
                                     asGiven(message.category));
    previousHandler(message.type, context, message.text);
}

void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String(kNoPlatform))) {
        reportNoDisplay();
    }
    HeldMessage message {type, context.file, context.line, context.function, context.category, text};
    if (type == QtFatalMsg) {
        // Any other fatal message: what came before it first, then it, and Qt aborts as it means to.
        for (const HeldMessage& held : heldMessages) {
            passOn(held);
        }
        passOn(message);
        return;
    }
    heldMessages.push_back(std::move(message));
}

} // namespace

std::optional<int> handleCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // Qt's options are unknown here and are read later, by Qt; only ours count now.
    parser.parse(arguments);
    if (parser.isSet(options.help)) {
        print(stdout, usageWithoutApplication(parser, argc, argv));
        return EXIT_SUCCESS;
    }
    if (parser.isSet(options.version)) {
        print(stdout, QStringLiteral("millcalc " MILLCALC_VERSION "\n"));
        return EXIT_SUCCESS;
    }
    previousHandler = qInstallMessageHandler(holdWhileOpening);
    return std::nullopt;
}

std::optional<int> handleArgumentsLeft()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        passOn(held);
    }
    heldMessages.clear();

    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // QApplication has taken its own options out of the arguments.
    QString mistake;
    if (!parser.parse(QCoreApplication::arguments())) {
        mistake = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        mistake = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    }
    if (!mistake.isEmpty()) {
        print(stderr, QStringLiteral("millcalc: %1\n").arg(mistake) + parser.helpText());
        return kExitUsage;
    }
    return std::nullopt;
}

} // namespace millcalc::ui
