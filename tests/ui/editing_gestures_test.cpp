// SPDX-License-Identifier: MIT
// The editing gestures that go through the platform's selections, clipboard, menus and drops: a
// paste before its key's release, Tab into a field and type, Ctrl+A then type, paste or Delete,
// Shift+Left, a double click, the context menu, a drop and a middle-click paste. The suite runs
// offscreen and once more, whole, on an X server of its own.
#include "offscreen_main.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QWindow>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::tabOn;
using millcalc::support::type;

namespace {

// A menu entry by its text without the mnemonic and the shortcut ("&Вставить\tCtrl+V" is "Вставить";
// the menu is in Russian, as everything the window shows).
QAction* entry(const QMenu& menu, const QString& name)
{
    for (QAction* action : menu.actions()) {
        if (action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == name) {
            return action;
        }
    }
    return nullptr;
}

// The pointer's motions from where a menu opened to its entry: more than the six a menu takes for a
// pointer that has not moved yet.
constexpr int kPointerSteps = 8;

} // namespace

class EditingGesturesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { m_window.reset(); }

    void textChangedWithoutKeyWaitsForRelease();
    void tabIntoFieldAndTypeReplaces();
    void selectAllThenEdit_data();
    void selectAllThenEdit();
    void shiftSelectionGrowsThenIsReplaced();
    void doubleClickSelectsWholeNumber();
    void contextMenuEditsRecompute_data();
    void contextMenuEditsRecompute();
    void dropRecomputes();
    void middleClickPasteRecomputes();

private:
    QLineEdit* edit(const char* name) const { return field(*m_window, name); }
    // D = 10, N = 4, Fz = 0.1 and Vs = 100, so that S shows 3183.098 and F 1273.239.
    void workedExampleTyped();

    std::unique_ptr<ui::FrmMain> m_window;
};

void EditingGesturesTest::textChangedWithoutKeyWaitsForRelease()
{
    QLineEdit* strD = edit("strD");
    strD->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("2a5"));
    QTest::keyPress(strD, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The paste has happened on the press; nothing is cleaned or stored before the release, which
    // alone runs a keyboard edit.
    QCOMPARE(strD->text(), QStringLiteral("2a5"));
    QCOMPARE(m_window->data().D, 0.0F);
    QTest::keyRelease(strD, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(strD->text(), QStringLiteral("25"));
    QCOMPARE(m_window->data().D, 25.0F);
}

void EditingGesturesTest::workedExampleTyped()
{
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strN"), QStringLiteral("4"));
    type(edit("strFz"), QStringLiteral("0.1"));
    type(edit("strVs"), QStringLiteral("100"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("3183.098"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("1273.239"));
}

// Qt selects the whole text of a field that Tab lands in; its release must leave that selection, so
// the digits typed next replace the value.
void EditingGesturesTest::tabIntoFieldAndTypeReplaces()
{
    struct Step
    {
        const char* field;
        QString typed;
        QList<std::pair<const char*, QString>> derived;
    };
    const QList<Step> steps {
        {"strD", QStringLiteral("20"), {{"strS", QStringLiteral("1591.549")}, {"strF", QStringLiteral("636.619")}}},
        {"strN", QStringLiteral("2"), {{"strF", QStringLiteral("318.309")}}},
        {"strFz", QStringLiteral("0.2"), {{"strF", QStringLiteral("636.619")}}},
        {"strVs", QStringLiteral("50"), {{"strS", QStringLiteral("795.774")}, {"strF", QStringLiteral("318.309")}}},
        {"strS", QStringLiteral("1000"), {{"strVs", QStringLiteral("62.831")}, {"strF", QStringLiteral("400")}}},
        {"strF", QStringLiteral("800"), {{"strFz", QStringLiteral("0.4")}}},
    };
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    workedExampleTyped();
    edit("strF")->setFocus();
    for (const Step& step : steps) {
        QLineEdit* landed = tabOn();
        QCOMPARE(landed, edit(step.field));
        QCOMPARE(landed->selectedText(), landed->text());
        QTest::keyClicks(landed, step.typed);
        QCOMPARE(landed->text(), step.typed);
        for (const auto& [name, text] : step.derived) {
            QCOMPARE(edit(name)->text(), text);
        }
    }
}

void EditingGesturesTest::selectAllThenEdit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    // "V" stands for Ctrl+V, "X" for Delete.
    QTest::newRow("type") << QStringLiteral("strD") << QStringLiteral("20") << QString() << QStringLiteral("12")
                          << QStringLiteral("12");
    QTest::newRow("paste") << QStringLiteral("strD") << QStringLiteral("10") << QStringLiteral("3183.098")
                           << QStringLiteral("V") << QStringLiteral("3183.098");
    QTest::newRow("delete") << QStringLiteral("strFz") << QStringLiteral("0.1") << QString() << QStringLiteral("X")
                            << QString();
}

void EditingGesturesTest::selectAllThenEdit()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QLineEdit* line = edit(qPrintable(name));
    type(line, before);
    if (!clipboard.isNull()) {
        QGuiApplication::clipboard()->setText(clipboard);
    }
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(line->selectedText(), before);
    for (const QChar key : keys) {
        if (key == QLatin1Char('V')) {
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        } else if (key == QLatin1Char('X')) {
            QTest::keyClick(line, Qt::Key_Delete);
        } else {
            QTest::keyClick(line, key.toLatin1());
        }
    }
    QCOMPARE(line->text(), after);
    const Field edited = name == QStringLiteral("strD") ? Field::D : Field::Fz;
    QCOMPARE(m_window->data().*CuttingData::member(edited), after.toFloat());
}

void EditingGesturesTest::shiftSelectionGrowsThenIsReplaced()
{
    QLineEdit* strVs = edit("strVs");
    type(edit("strD"), QStringLiteral("10"));
    type(strVs, QStringLiteral("12345"));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(strVs, Qt::Key_Left, Qt::ShiftModifier);
    }
    QCOMPARE(strVs->selectedText(), QStringLiteral("345"));
    QTest::keyClicks(strVs, QStringLiteral("9"));
    QCOMPARE(strVs->text(), QStringLiteral("129"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("4106.197"));
}

void EditingGesturesTest::doubleClickSelectsWholeNumber()
{
    QLineEdit* strS = edit("strS");
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strVs"), QStringLiteral("100"));
    // The text is centred: the middle of the field is at the point of 3183.098.
    QTest::mouseDClick(strS, Qt::LeftButton, Qt::NoModifier, strS->rect().center());
    QCOMPARE(strS->selectedText(), QStringLiteral("3183.098"));
    // A third click at once is a triple click, which keeps the whole text selected.
    QTest::mouseClick(strS, Qt::LeftButton, Qt::NoModifier, strS->rect().center());
    QCOMPARE(strS->selectedText(), QStringLiteral("3183.098"));
    QTest::keyClicks(strS, QStringLiteral("2000"));
    QCOMPARE(strS->text(), QStringLiteral("2000"));
    QCOMPARE(edit("strVs")->text(), QStringLiteral("62.831"));
}

// Each menu entry is clicked with the mouse, so no key release follows the change; strS must show
// the result of each at once. The mouse works as a user's: a right click opens the menu, the pointer
// crosses it to the entry, and every event comes through the window, as the window system's do.
// Qt 6.8's menu closes without acting on a press it takes for one the pointer made without moving
// since the menu opened: fewer than seven motions over it, and within the drag distance of where it
// opened, by the cursor position that only events through a window keep. Events sent straight to the
// menu widget never move that position, so a click on the entry there only closes the menu.
void EditingGesturesTest::contextMenuEditsRecompute_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("cutting");
    QTest::addColumn<QStringList>("spindle");
    const QString pasted = QStringLiteral("200");
    const QString pastedSpindle = QStringLiteral("6366.197");
    const QString typed = QStringLiteral("100");
    const QString typedSpindle = QStringLiteral("3183.098");
    QTest::newRow("paste") << QStringList {QStringLiteral("Вставить")} << QStringList {pasted}
                           << QStringList {pastedSpindle};
    QTest::newRow("delete") << QStringList {QStringLiteral("Удалить")} << QStringList {QStringLiteral("10")}
                            << QStringList {QStringLiteral("318.309")};
    QTest::newRow("undo, redo") << QStringList {QStringLiteral("Вставить"), QStringLiteral("Отменить действие"),
                                                QStringLiteral("Повторить действие")}
                                << QStringList {pasted, typed, pasted}
                                << QStringList {pastedSpindle, typedSpindle, pastedSpindle};
}

void EditingGesturesTest::contextMenuEditsRecompute()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, cutting);
    QFETCH(QStringList, spindle);
    QLineEdit* strVs = edit("strVs");
    type(edit("strD"), QStringLiteral("10"));
    type(strVs, QStringLiteral("100"));
    QGuiApplication::clipboard()->setText(QStringLiteral("200"));
    // Paste replaces the whole number, Delete takes the middle 0.
    if (entries.front() == QStringLiteral("Вставить")) {
        strVs->selectAll();
    } else {
        strVs->setSelection(1, 1);
    }
    QWindow* window = m_window->windowHandle();
    const QPoint centre = strVs->mapTo(m_window.get(), strVs->rect().center());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QTest::mouseMove(window, centre);
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centre);
        // The line edit's menu deletes itself, with its entries, when it closes: where another window
        // can take the focus (a desktop shared with other programs), it may close under the pointer.
        QPointer<QMenu> menu;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QAction* action = entry(*menu, entries[i]);
        QVERIFY2(action != nullptr && action->isEnabled(), qPrintable(entries[i]));
        const QPoint opened = menu->mapFromGlobal(window->mapToGlobal(centre));
        const QPoint target = menu->actionGeometry(action).center();
        for (int step = 1; step <= kPointerSteps; ++step) {
            QVERIFY2(menu != nullptr, "the context menu closed before its entry was clicked");
            QTest::mouseMove(menu->windowHandle(), opened + (target - opened) * step / kPointerSteps);
        }
        QVERIFY2(menu != nullptr, "the context menu closed before its entry was clicked");
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, target);
        QCOMPARE(strVs->text(), cutting[i]);
        QTRY_COMPARE(edit("strS")->text(), spindle[i]);
        QCOMPARE(m_window->data().Vs, cutting[i].toFloat());
    }
}

void EditingGesturesTest::dropRecomputes()
{
    QLineEdit* strVs = edit("strVs");
    type(edit("strD"), QStringLiteral("10"));
    type(strVs, QStringLiteral("100"));
    strVs->clear();
    QMimeData dragged;
    dragged.setText(QStringLiteral("2a00"));
    const QPointF centre = QRectF(strVs->rect()).center();
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strVs, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(centre.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strVs, &move);
    QDropEvent drop(centre, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strVs, &drop);
    // Cleaned and computed without a key.
    QTRY_COMPARE(strVs->text(), QStringLiteral("200"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("6366.197"));
}

void EditingGesturesTest::middleClickPasteRecomputes()
{
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        QSKIP("this platform has no primary selection (the X11 run covers it)");
    }
    QLineEdit* strVs = edit("strVs");
    type(edit("strD"), QStringLiteral("10"));
    type(strVs, QStringLiteral("100"));
    strVs->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("200"), QClipboard::Selection);
    QTest::mouseClick(strVs, Qt::MiddleButton, Qt::NoModifier, strVs->rect().center());
    QCOMPARE(strVs->text(), QStringLiteral("200"));
    QTRY_COMPARE(edit("strS")->text(), QStringLiteral("6366.197"));
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<EditingGesturesTest>(argc, argv);
}

#include "editing_gestures_test.moc"
