// SPDX-License-Identifier: MIT
#include "ui/command_line.h"

#include "ui/window_system.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace millcalc::ui {

namespace {

struct QtOption
{
    const char* name;
    bool takesValue;
};

// The options Qt takes itself (the application classes and the X11 platform plugin): accepted here
// and left in place for QApplication, which removes them.
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"reverse", false},
    {"testability", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// QCommandLineParser names the program in its usage line through the application object, which
// the window's QApplication cannot be yet: a plain one serves for the moment of printing.
QString usage(const QCommandLineParser& parser, int argc, char* argv[])
{
    int count = argc;
    const QCoreApplication application(count, argv);
    return parser.helpText();
}

std::optional<QString> x11Missing(const QString& option)
{
    const QString display = option.isEmpty() ? qEnvironmentVariable("DISPLAY") : option;
    if (display.isEmpty()) {
        return QStringLiteral("DISPLAY is unset");
    }
    if (!x11ServerAnswers(display)) {
        return QStringLiteral("no X server answers at %1").arg(display);
    }
    return std::nullopt;
}

std::optional<QString> waylandMissing()
{
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    if (plugins.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) {
        return QStringLiteral("Qt's Wayland platform plugin is not installed");
    }
    const QString name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("wayland-0")
                                                                        : qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString path =
        name.startsWith(QLatin1Char('/')) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    if (encoded.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return QStringLiteral("no Wayland compositor at %1").arg(path);
    }
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answered = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    if (!answered) {
        return QStringLiteral("no Wayland compositor at %1").arg(path);
    }
    return std::nullopt;
}

// Why no platform Qt would try can open the window, or nothing when one can. The platforms come
// in Qt's order: the -platform option, else QT_QPA_PLATFORM, else Wayland in a Wayland session and
// then X11. Platforms that need no display server (offscreen, vnc, a framebuffer) are left to Qt.
std::optional<QString> missingDisplay(const QCommandLineParser& parser)
{
    QStringList platforms;
    if (parser.isSet(QStringLiteral("platform"))) {
        platforms = parser.value(QStringLiteral("platform")).split(QLatin1Char(';'));
    } else if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        platforms = qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'));
    } else {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland") {
            platforms.append(QStringLiteral("wayland"));
        }
        platforms.append(QStringLiteral("xcb"));
    }

    QStringList reasons;
    for (const QString& platform : platforms) {
        const QString name = platform.section(QLatin1Char(':'), 0, 0);
        std::optional<QString> reason;
        if (name == QLatin1String("xcb")) {
            reason = x11Missing(parser.value(QStringLiteral("display")));
        } else if (name.startsWith(QLatin1String("wayland"))) {
            reason = waylandMissing();
        }
        if (!reason) {
            return std::nullopt;
        }
        reasons.append(*reason);
    }
    return reasons.join(QStringLiteral(" and "));
}

} // namespace

std::optional<int> handleCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }

    QCommandLineParser parser;
    // Qt's options are words after one dash (-platform xcb, -style=fusion); so are ours then.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A calculator of cutting data for milling, in a window with a Russian interface.\n"
                       "Qt's own options (-display, -platform, -style and the others) are accepted too."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QString mistake;
    if (!parser.parse(arguments)) {
        mistake = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        mistake = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    }
    if (!mistake.isEmpty()) {
        print(stderr, QStringLiteral("millcalc: %1\n").arg(mistake) + usage(parser, argc, argv));
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        print(stdout, usage(parser, argc, argv));
        return EXIT_SUCCESS;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("millcalc " MILLCALC_VERSION "\n"));
        return EXIT_SUCCESS;
    }
    if (const std::optional<QString> reason = missingDisplay(parser)) {
        print(stderr,
              QStringLiteral("millcalc: there is no display to open the window on (%1); start it from a graphical "
                             "desktop session, or set DISPLAY to a running X server.\n")
                  .arg(*reason));
        return kExitNoDisplay;
    }
    return std::nullopt;
}

} // namespace millcalc::ui
