// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include "ui/platform/console.h"
#include "ui/platform/error_box.h"
#include "ui/platform/message_language.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace millcalc::ui {

namespace {

// How Qt ends when no platform it tries can open a display (Qt 6.4 and 6.8 say the same): a fatal
// message, after a warning from each platform that failed.
constexpr char kNoPlatform[] = "no Qt platform plugin could be initialized";

// Qt 6.8 (not 6.4) warns as the application starts, when the locale's character encoding is not
// UTF-8 (LANG and LC_ALL unset), that it switched to a UTF-8 one. That is about the locale, not the
// display: it goes out as Qt wrote it, before the sentence, and is none of the sentence's reasons.
constexpr char kNotUtf8Locale[] = "which is not UTF-8";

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

// The program's own words on the terminal, in the two languages it speaks there.
struct Texts
{
    const char16_t* usage; // %1: the program's name
    const char16_t* description;
    const char16_t* optionsHeading;
    const char16_t* help;
    const char16_t* version;
    const char16_t* unknownOption;
    const char16_t* unknownOptions;
    const char16_t* unexpectedArgument;
    // Qt found no platform to open the window with; %1: Qt's reasons, in parentheses after a space,
    // or nothing. On Windows its own platform plugin is then missing, elsewhere the display.
    const char16_t* noDisplay;
};

constexpr Texts kEnglish {
    u"Usage: %1 [options]",
    u"A calculator of cutting data for milling, in a window with a Russian interface.\n"
    u"Qt's own options (-display, -platform, -style and the others) are accepted too.",
    u"Options:",
    u"Show this help and exit.",
    u"Show the program's version and exit.",
    u"Unknown option '%1'.",
    u"Unknown options: %1.",
    u"Unexpected argument '%1'.",
#ifdef Q_OS_WIN
    u"the window cannot open%1: Qt's platform plugin platforms\\qwindows.dll, beside the program, is missing or "
    u"cannot be loaded; install the program again.",
#else
    u"there is no display to open the window on%1; start it from a graphical desktop session, or set DISPLAY to a "
    u"running X server.",
#endif
};

constexpr Texts kRussian {
    u"Использование: %1 [параметры]",
    u"Калькулятор режимов резания при фрезеровании, в окне с русским интерфейсом.\n"
    u"Параметры самого Qt (-display, -platform, -style и другие) тоже принимаются.",
    u"Параметры:",
    u"Показать эту справку и выйти.",
    u"Показать версию программы и выйти.",
    u"Неизвестный параметр «%1».",
    u"Неизвестные параметры: %1.",
    u"Лишний аргумент «%1».",
#ifdef Q_OS_WIN
    u"окно не открывается%1: модуля платформы Qt platforms\\qwindows.dll рядом с программой нет или его не "
    u"удаётся загрузить; установите программу заново.",
#else
    u"нет дисплея, на котором можно открыть окно%1; запустите программу из графического сеанса или укажите в "
    u"DISPLAY работающий X-сервер.",
#endif
};

const Texts& texts()
{
    static const Texts& chosen = russianMessages() ? kRussian : kEnglish;
    return chosen;
}

QString text(const char16_t* Texts::* member)
{
    return QString::fromUtf16(texts().*member);
}

struct Options
{
    QCommandLineOption help {{QStringLiteral("h"), QStringLiteral("help")}, text(&Texts::help)};
    QCommandLineOption version {{QStringLiteral("v"), QStringLiteral("version")}, text(&Texts::version)};
};

void describe(QCommandLineParser& parser, const Options& options)
{
    // Qt's options are words after one dash (-platform xcb, -style=fusion); so are ours then.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(options.help);
    parser.addOption(options.version);
}

// Written here rather than by QCommandLineParser, whose headings are Qt's English. The program is
// named as it was started, the way the platform names commands.
QString usage(const QString& program, const Options& options)
{
    QList<std::pair<QString, QString>> lines;
    qsizetype width = 0;
    for (const QCommandLineOption* option : {&options.help, &options.version}) {
        const QStringList names = option->names();
        lines.append({QStringLiteral("-%1, --%2").arg(names.constFirst(), names.constLast()), option->description()});
        width = std::max(width, lines.constLast().first.size());
    }
    QString usage = text(&Texts::usage).arg(usageName(program)) + u'\n' + text(&Texts::description) +
        QStringLiteral("\n\n") + text(&Texts::optionsHeading) + u'\n';
    for (const auto& [names, description] : lines) {
        usage += QStringLiteral("  %1  %2\n").arg(names, -static_cast<int>(width)).arg(description);
    }
    return usage;
}

// An option as it was typed, with its dashes, which QCommandLineParser leaves out of its name.
QString asTyped(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments) {
        for (const QString& option : {QStringLiteral("--") + name, QStringLiteral("-") + name}) {
            if (argument == option || argument.startsWith(option + u'=')) {
                return option;
            }
        }
    }
    return name;
}

// What QCommandLineParser found wrong: options it does not know, in our words. Values given to our
// options, which take none (--help=yes), were answered before the application object.
QString parseMistake(const QCommandLineParser& parser, const QStringList& arguments)
{
    QStringList unknown = parser.unknownOptionNames();
    for (QString& name : unknown) {
        name = asTyped(arguments, name);
    }
    if (unknown.size() == 1) {
        return text(&Texts::unknownOption).arg(unknown.constFirst());
    }
    if (!unknown.isEmpty()) {
        return text(&Texts::unknownOptions).arg(unknown.join(QStringLiteral(", ")));
    }
    return parser.errorText();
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

[[noreturn]] void reportNoDisplay()
{
    QStringList reasons;
    for (const HeldMessage& message : heldMessages) {
        if (message.text.contains(QLatin1String(kNotUtf8Locale))) {
            passOn(message);
        } else if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            reasons.append(message.text.trimmed());
        }
    }
    const QString because =
        reasons.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reasons.join(QStringLiteral("; ")));
    print(stderr, QStringLiteral("millcalc: ") + text(&Texts::noDisplay).arg(because) + u'\n');
    std::fflush(stderr);
    // At once: nothing of the half-made application is worth tearing down.
    std::_Exit(kExitNoDisplay);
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
        print(stdout, usage(arguments.constFirst(), options));
        return EXIT_SUCCESS;
    }
    if (parser.isSet(options.version)) {
        print(stdout, QStringLiteral("millcalc " MILLCALC_VERSION "\n"));
        return EXIT_SUCCESS;
    }
    previousHandler = qInstallMessageHandler(holdWhileOpening);
    // On Windows Qt shows its fatal message in a box before the handler has it; the only box it
    // opens while the application is made.
    refuseErrorBoxes(reportNoDisplay);
    return std::nullopt;
}

std::optional<int> handleArgumentsLeft()
{
    allowErrorBoxes();
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        passOn(held);
    }
    heldMessages.clear();

    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // QApplication has taken its own options out of the arguments.
    const QStringList arguments = QCoreApplication::arguments();
    QString mistake;
    if (!parser.parse(arguments)) {
        mistake = parseMistake(parser, arguments);
    } else if (!parser.positionalArguments().isEmpty()) {
        mistake = text(&Texts::unexpectedArgument).arg(parser.positionalArguments().constFirst());
    }
    if (!mistake.isEmpty()) {
        print(stderr, QStringLiteral("millcalc: %1\n").arg(mistake) + usage(arguments.constFirst(), options));
        return kExitUsage;
    }
    return std::nullopt;
}

} // namespace millcalc::ui
