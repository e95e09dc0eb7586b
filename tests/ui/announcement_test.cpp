// SPDX-License-Identifier: MIT
// What the announcer raises for the screen reader, seen where the platform's accessibility bridge
// would see it: each announcement must be the one event that this Qt's bridge on this platform
// turns into speech, carrying the sentence. Accessibility is switched on as a screen reader's first
// request does, and the events are taken before they reach the bridge.
#include "offscreen_main.h"
#include "ui/announcer.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QMetaEnum>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <private/qguiapplication_p.h>
#include <vector>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::type;

namespace {

// The event each bridge speaks. Qt 6.8 has its announcement event on every platform. Before it,
// Qt's UI Automation bridge ignores a widget appearing but makes a value change with a text into a
// UI Automation notification (a Value property change before Windows 10 1709), while Orca speaks a
// notification that appears (AT-SPI's "showing").
constexpr QAccessible::Event kSpoken =
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessible::Announcement;
#elif defined(Q_OS_WIN)
    QAccessible::ValueChanged;
#else
    QAccessible::ObjectShow;
#endif

struct Raised
{
    QAccessible::Event type;
    // What a bridge would say of it: the announcement's message, the value changed to when it is
    // a text, or the name of what appeared.
    QString text;
};

QObject* g_watched = nullptr;
std::vector<Raised> g_raised;

QString spokenText(QAccessibleEvent* event)
{
    switch (event->type()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case QAccessible::Announcement:
        return static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
    case QAccessible::ValueChanged: {
        const QVariant value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
        return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("(not a text)");
    }
    case QAccessible::ObjectShow:
        return event->accessibleInterface()->text(QAccessible::Name);
    default:
        return {};
    }
}

void record(QAccessibleEvent* event)
{
    if (event->object() != nullptr && event->object() == g_watched) {
        g_raised.push_back({event->type(), spokenText(event)});
    }
}

QString eventName(QAccessible::Event type)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(type));
}

// The texts of the spoken events raised since the last call, and the names of all events raised.
QStringList spokenSinceLast(QStringList* names)
{
    QStringList texts;
    for (const Raised& raised : g_raised) {
        names->append(eventName(raised.type));
        if (raised.type == kSpoken) {
            texts.append(raised.text);
        }
    }
    g_raised.clear();
    return texts;
}

} // namespace

class AnnouncementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(record);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void eachAnnouncementRaisesTheSpokenEvent();
};

// The worked example, then a change of Vs with the first notice still there: each settled change is
// one spoken event with its sentence.
void AnnouncementTest::eachAnnouncementRaisesTheSpokenEvent()
{
    const auto window = support::shownWindow();
    auto* announcer = window->findChild<ui::Announcer*>();
    QVERIFY(announcer != nullptr);
    g_watched = announcer;
    type(field(*window, "strD"), QStringLiteral("10"));
    type(field(*window, "strN"), QStringLiteral("4"));
    type(field(*window, "strFz"), QStringLiteral("0.1"));
    type(field(*window, "strVs"), QStringLiteral("100"));
    g_raised.clear();
    announcer->settleNow();
    QStringList names;
    const QStringList spoken = spokenSinceLast(&names);
    qInfo("the announcer raised: %s; the bridge speaks %s", qPrintable(names.join(QStringLiteral(", "))),
          qPrintable(eventName(kSpoken)));
    QCOMPARE(spoken, QStringList {QStringLiteral("Обороты шпинделя 3183.098 об/мин, Подача минутная 1273.239 мм/мин")});

    type(field(*window, "strVs"), QStringLiteral("0"));
    announcer->settleNow();
    QCOMPARE(spokenSinceLast(&names),
             QStringList {QStringLiteral("Обороты шпинделя 31830.99 об/мин, Подача минутная 12732.39 мм/мин")});
    g_watched = nullptr;
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<AnnouncementTest>(argc, argv);
}

#include "announcement_test.moc"
