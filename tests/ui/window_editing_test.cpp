// SPDX-License-Identifier: MIT
// Key releases delivered to the real widgets: they drive the calculation, clean the field, place the
// caret, and move the pictures; focus walks the fields in their order.
#include "event_counter.h"
#include "offscreen_main.h"
#include "ui/announcer.h"
#include "ui/quantity_edit.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QSignalSpy>
#include <QToolTip>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;
using millcalc::support::tabOn;
using millcalc::support::type;

namespace {

// The picture as drawn for this screen: at twice the size on a high-density one.
QImage pictureOf(const char* name)
{
    const QLatin1String density(qApp->devicePixelRatio() > 1 ? "@2x" : "");
    return QImage(QStringLiteral(":/assets/%1%2.png").arg(QLatin1String(name), density))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(const QLabel* indicator)
{
    return indicator->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The descriptions and announcements below are compared with copies of the texts users hear,
// kept here on purpose beside ui/texts.h.
QString description(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// The announcements a screen reader is given, and how: Qt 6.8 and later send their announcement
// event and never show the announcer, nor does older Qt on Windows, where the notification is a
// value change (announcement_test sees the events); elsewhere the announcer appears once for each.
class Announcements
{
public:
    explicit Announcements(ui::Announcer* announcer)
        : m_made(announcer, &ui::Announcer::announced)
        , m_shows(QEvent::Show, {announcer})
    {
    }

    int count() const { return static_cast<int>(m_made.size()); }
    QString last() const { return m_made.isEmpty() ? QString() : m_made.last().at(0).toString(); }
    int expectedShows() const
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) || defined(Q_OS_WIN)
        return 0;
#else
        return count();
#endif
    }
    int shows() const { return m_shows.count; }

private:
    QSignalSpy m_made;
    support::EventCounter m_shows;
};

// Paints now whatever of the window waits to be painted: a widget's repaint paints every widget of
// its window that is due with it, so what is still unpainted after this was never due.
void paintPending(QWidget* widget)
{
    widget->repaint();
}

} // namespace

class WindowEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { m_window.reset(); }

    void workedExample();
    void releaseAppliesTextSetWithoutAKey_data();
    void releaseAppliesTextSetWithoutAKey();
    void caretAfterRelease_data();
    void caretAfterRelease();
    void unchangedTextKeepsUndoHistory();
    void cleaningIsUndoneWithTheEdit_data();
    void cleaningIsUndoneWithTheEdit();
    void keyReleasedElsewhereCountsWhereItTyped_data();
    void keyReleasedElsewhereCountsWhereItTyped();
    void windowClosedWithAKeyDown();
    void keysPressedAsTheWindowBecomesActive_data();
    void keysPressedAsTheWindowBecomesActive();
    void selectionSurvivesReleases_data();
    void selectionSurvivesReleases();
    void cyrillicSeparatorKeys();
    void pasteIsCutToTheLengthLimit();
    void undoHistoryStaysBounded();
    void stepThatPassesTheBoundStaysUndoable_data();
    void stepThatPassesTheBoundStaysUndoable();
    void rewriteByTheCalculatorRestartsTheCount();
    void undoWipeKeepsCaretAndSelection_data();
    void undoWipeKeepsCaretAndSelection();
    void oneCharacterStaysUndoableInAFullField_data();
    void oneCharacterStaysUndoableInAFullField();
    void indicatorsShowPicturesAndSayWhich();
    void smallResultsShowTheirStoredValue_data();
    void smallResultsShowTheirStoredValue();
    void keyboardLandingShowsTheStoredValue_data();
    void keyboardLandingShowsTheStoredValue();
    void fieldsSayTheirUnitAndWhetherTyped();
    void derivedValuesAreAnnouncedOnceSettled();
    void emptiedResultsAreNotAnnounced_data();
    void emptiedResultsAreNotAnnounced();
    void typingIsAnnouncedOnceSettled();
    void unchangedIndicatorsAreLeftAlone();
    void tabOrder();
    void enterMovesOnAsTabDoes_data();
    void enterMovesOnAsTabDoes();
    void tabRoundKeepsTheGivenMembers();
    void clearingDiameterEmptiesTheResults();

private:
    QLineEdit* edit(const char* name) const { return field(*m_window, name); }
    // D = 10, N = 4, Vs = 300 and Fz = 0.05, so that S shows 9549.296 and F 1909.859.
    void jobTyped();

    std::unique_ptr<ui::FrmMain> m_window;
};

void WindowEditingTest::workedExample()
{
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strVs"), QStringLiteral("100"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("3183.098"));
    // The text a derivation writes is no edit of strS: S stays the derived member.
    QCoreApplication::processEvents();
    QVERIFY(!m_window->data().VsAuto);
    type(edit("strN"), QStringLiteral("4"));
    type(edit("strFz"), QStringLiteral("0.1"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("1273.239"));

    // An arrow released in the derived field edits nothing: S stays derived.
    edit("strS")->setFocus();
    QTest::keyClick(edit("strS"), Qt::Key_Left);
    QCOMPARE(edit("strVs")->text(), QStringLiteral("100"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("3183.098"));
    QVERIFY(!m_window->data().VsAuto);
    QCOMPARE(description(label(*m_window, "ImS")), QStringLiteral("вычислено"));
    QCOMPARE(description(label(*m_window, "ImVs")), QStringLiteral("введено"));
}

// Each of these leaves the text alone, yet the text is not the one the calculator last saw there: the
// release alone must clean the field and recalculate.
void WindowEditingTest::releaseAppliesTextSetWithoutAKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("shift") << int(Qt::Key_Shift) << int(Qt::NoModifier);
    QTest::newRow("right arrow") << int(Qt::Key_Right) << int(Qt::NoModifier);
    QTest::newRow("home") << int(Qt::Key_Home) << int(Qt::NoModifier);
    QTest::newRow("control") << int(Qt::Key_Control) << int(Qt::ControlModifier);
}

void WindowEditingTest::releaseAppliesTextSetWithoutAKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    type(edit("strD"), QStringLiteral("10"));
    // Text arriving without a key, as a mouse paste does.
    edit("strS")->setText(QStringLiteral("1000x"));
    edit("strS")->setFocus();
    QTest::keyRelease(edit("strS"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit("strS")->text(), QStringLiteral("1000"));
    QCOMPARE(edit("strVs")->text(), QStringLiteral("31.415"));
}

void WindowEditingTest::caretAfterRelease_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<int>("caret");

    QTest::newRow("caret at end after a letter") << QStringLiteral("12a") << 3 << 0 << QStringLiteral("12") << 2;
    QTest::newRow("caret after a dropped letter") << QStringLiteral("1a2") << 2 << 0 << QStringLiteral("12") << 2;
    QTest::newRow("caret inside clean text") << QStringLiteral("123") << 1 << 0 << QStringLiteral("123") << 1;
    QTest::newRow("selection over dropped text collapses")
        << QStringLiteral("1-2-3") << 2 << 3 << QStringLiteral("123") << 2;
    QTest::newRow("cyrillic letters dropped") << QStringLiteral("5мм") << 3 << 0 << QStringLiteral("5") << 1;
}

void WindowEditingTest::caretAfterRelease()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, cleaned);
    QFETCH(int, caret);

    QLineEdit* strN = edit("strN");
    strN->setFocus();
    strN->setText(text);
    if (selectionLength != 0) {
        strN->setSelection(selectionStart, selectionLength);
    } else {
        strN->setCursorPosition(selectionStart);
    }
    QTest::keyRelease(strN, Qt::Key_Shift);
    QCOMPARE(strN->text(), cleaned);
    QCOMPARE(strN->cursorPosition(), caret);
    QVERIFY(!strN->hasSelectedText());
}

void WindowEditingTest::unchangedTextKeepsUndoHistory()
{
    QLineEdit* strD = edit("strD");
    type(strD, QStringLiteral("12"));
    QTest::keyClick(strD, Qt::Key_Left);
    QVERIFY(strD->isUndoAvailable());
    QTest::keyClick(strD, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(strD->text(), QString());
    QCOMPARE(m_window->data().D, 0.0F);
}

// The cleaning belongs to the edit it cleans: one undo takes back both, whether the edit and the
// undo come from keys or from the context menu (whose Paste and Undo call the field's slots).
void WindowEditingTest::cleaningIsUndoneWithTheEdit_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("cleanedSpindle");
    QTest::newRow("Ctrl+V over the value, Ctrl+Z")
        << true << 0 << 1 << QStringLiteral("120 m/min") << QStringLiteral("120") << QStringLiteral("3819.718");
    QTest::newRow("Ctrl+V at the caret, Ctrl+Z")
        << true << 1 << 0 << QStringLiteral("x2,5") << QStringLiteral("52.5") << QStringLiteral("1671.126");
    QTest::newRow("menu paste over the value, menu undo")
        << false << 0 << 1 << QStringLiteral("120 m/min") << QStringLiteral("120") << QStringLiteral("3819.718");
}

void WindowEditingTest::cleaningIsUndoneWithTheEdit()
{
    QFETCH(bool, byKeys);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, pasted);
    QFETCH(QString, cleaned);
    QFETCH(QString, cleanedSpindle);
    QLineEdit* strVs = edit("strVs");
    type(edit("strD"), QStringLiteral("10"));
    type(strVs, QStringLiteral("5"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("159.154"));
    strVs->setSelection(selectionStart, selectionLength);
    QGuiApplication::clipboard()->setText(pasted);
    const auto run = [&](Qt::Key key, void (QLineEdit::*slot)()) {
        if (byKeys) {
            QTest::keyClick(strVs, key, Qt::ControlModifier);
        } else {
            (strVs->*slot)();
        }
    };
    run(Qt::Key_V, &QLineEdit::paste);
    QTRY_COMPARE(edit("strS")->text(), cleanedSpindle);
    QCOMPARE(strVs->text(), cleaned);

    run(Qt::Key_Z, &QLineEdit::undo);
    QTRY_COMPARE(edit("strS")->text(), QStringLiteral("159.154"));
    QCOMPARE(strVs->text(), QStringLiteral("5"));
    QCOMPARE(m_window->data().Vs, 5.0F);
    // And redo makes the cleaned edit again.
    QVERIFY(strVs->isRedoAvailable());
    if (byKeys) {
        QTest::keyClick(strVs, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        strVs->redo();
    }
    QTRY_COMPARE(edit("strS")->text(), cleanedSpindle);
    QCOMPARE(strVs->text(), cleaned);
}

// Typing fast: the last keys are let go after the Tab or the click that moved on, so their releases
// land in the next field. What they typed is applied as the focus leaves, once, and the field left
// holds no key down: a paste from its context menu is computed at once.
void WindowEditingTest::keyReleasedElsewhereCountsWhereItTyped_data()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("Tab") << false;
    QTest::newRow("click into the next field") << true;
}

void WindowEditingTest::keyReleasedElsewhereCountsWhereItTyped()
{
    QFETCH(bool, click);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit* strD = edit("strD");
    QLineEdit* strN = edit("strN");
    type(strD, QStringLiteral("1"));
    const QSignalSpy edits(qobject_cast<ui::QuantityEdit*>(strD), &ui::QuantityEdit::edited);
    QTest::keyPress(strD, Qt::Key_0);
    QTest::keyPress(strD, Qt::Key_A);
    QList<Qt::Key> down {Qt::Key_0, Qt::Key_A};
    if (click) {
        QTest::mouseClick(strN, Qt::LeftButton);
    } else {
        QTest::keyPress(strD, Qt::Key_Tab);
        down.append(Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), strN);
    for (const Qt::Key key : down) {
        QTest::keyRelease(strN, key);
    }
    QCoreApplication::processEvents();
    QCOMPARE(strD->text(), QStringLiteral("10"));
    QCOMPARE(m_window->data().D, 10.0F);
    QCOMPARE(edits.count(), 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("2a0"));
    strD->selectAll();
    strD->paste();
    QTRY_COMPARE(m_window->data().D, 20.0F);
    QCOMPARE(strD->text(), QStringLiteral("20"));
}

// The window goes while a key it typed is still down: the field, losing the focus as it is deleted,
// has no model left to apply its edit to.
void WindowEditingTest::windowClosedWithAKeyDown()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit* strD = edit("strD");
    strD->setFocus();
    QTest::keyPress(strD, Qt::Key_5);
    QCOMPARE(strD->text(), QStringLiteral("5"));
    QCOMPARE(m_window->data().D, 0.0F);
    const QPointer<QLineEdit> gone(strD);
    m_window.reset();
    QVERIFY(gone.isNull());
}

// Keys pressed as the window becomes active again (Escape closes the feedback box, then Tab at
// once) reach the field Qt is about to give the focus, and the Tab moves the focus on without a
// focus-out. A digit typed so still counts there, and no key stays down: a later paste from the
// context menu is cleaned and computed.
void WindowEditingTest::keysPressedAsTheWindowBecomesActive_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("feed");
    QTest::newRow("Tab") << QList<Qt::Key> {Qt::Key_Tab} << QStringLiteral("400");
    QTest::newRow("a digit, then Tab") << QList<Qt::Key> {Qt::Key_1, Qt::Key_Tab} << QStringLiteral("440");
}

void WindowEditingTest::keysPressedAsTheWindowBecomesActive()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, feed);
    QLineEdit* strFz = edit("strFz");
    QLineEdit* strVs = edit("strVs");
    type(edit("strS"), QStringLiteral("1000"));
    type(edit("strN"), QStringLiteral("4"));
    type(strFz, QStringLiteral("0.1"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("400"));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(m_window->focusWidget(), strFz);

    for (const Qt::Key key : keys) {
        QTest::keyPress(strFz, key);
    }
    QCOMPARE(m_window->focusWidget(), strVs);
    for (const Qt::Key key : keys) {
        QTest::keyRelease(strVs, key);
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCoreApplication::processEvents();
    QCOMPARE(edit("strF")->text(), feed);

    QGuiApplication::clipboard()->setText(QStringLiteral("0,2 mm"));
    strFz->selectAll();
    strFz->paste();
    QTRY_COMPARE(edit("strF")->text(), QStringLiteral("800"));
    QCOMPARE(strFz->text(), QStringLiteral("0.2"));
}

// Releases that clean nothing keep a selection however it was made.
void WindowEditingTest::selectionSurvivesReleases_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("forwards") << 1 << 3;
    QTest::newRow("backwards") << 4 << -3;
    QTest::newRow("everything") << 0 << 5;
}

void WindowEditingTest::selectionSurvivesReleases()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QLineEdit* strN = edit("strN");
    type(strN, QStringLiteral("12345"));
    strN->setSelection(start, length);
    const QString selected = strN->selectedText();
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Tab}) {
        QTest::keyRelease(strN, key);
    }
    QCOMPARE(strN->text(), QStringLiteral("12345"));
    QCOMPARE(strN->selectedText(), selected);
    QCOMPARE(strN->cursorPosition(), start + length);
}

// The Russian layout's letters on the period and comma keys.
void WindowEditingTest::cyrillicSeparatorKeys()
{
    type(edit("strS"), QStringLiteral("1000"));
    type(edit("strN"), QStringLiteral("4"));
    // QTest::keyClicks takes Latin-1 only.
    const auto typeCyrillic = [](QLineEdit* line, const QString& text) {
        line->setFocus();
        for (const QChar ch : text) {
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
        }
    };
    typeCyrillic(edit("strFz"), QStringLiteral("0ю1"));
    QCOMPARE(edit("strFz")->text(), QStringLiteral("0.1"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("400"));
    typeCyrillic(edit("strD"), QStringLiteral("1Б5"));
    QCOMPARE(edit("strD")->text(), QStringLiteral("1.5"));
}

// The field cuts what would not fit before the release cleans it: letters count until then.
void WindowEditingTest::pasteIsCutToTheLengthLimit()
{
    QLineEdit* strF = edit("strF");
    strF->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("ab") + QString(40000, QLatin1Char('7')));
    QTest::keyClick(strF, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(strF->text(), QString(32765, QLatin1Char('7')));
    QCOMPARE(strF->cursorPosition(), 32765);
}

// Pasting and clearing the longest text: the clearing takes the history past its budget, so the
// steps before it are forgotten, yet the clearing itself stays undoable.
void WindowEditingTest::undoHistoryStaysBounded()
{
    QLineEdit* strN = edit("strN");
    type(strN, QStringLiteral("12"));
    QVERIFY(strN->isUndoAvailable());
    const QString full(ui::kMaxFieldLength, QLatin1Char('3'));
    QGuiApplication::clipboard()->setText(full);
    strN->selectAll();
    QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(strN->text(), full);
    QVERIFY(strN->isUndoAvailable());
    strN->selectAll();
    strN->del();
    QCoreApplication::processEvents();
    QCOMPARE(strN->text(), QString());
    strN->undo();
    QCOMPARE(strN->text(), full);
    QVERIFY(!strN->isUndoAvailable());
    strN->redo();
    QCOMPARE(strN->text(), QString());
}

// Ctrl+A and typing over the value, then Ctrl+Z: one undo step gives the value back in a full field
// as in a short one, also when that step is what takes the history past its budget, and when the
// history was forgotten just before. Only the steps older than the one that passed are forgotten.
void WindowEditingTest::stepThatPassesTheBoundStaysUndoable_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("forgottenBefore");
    QTest::addColumn<bool>("pasteKept");
    QTest::newRow("short field") << 3 << false << true;
    QTest::newRow("full field") << ui::kMaxFieldLength << false << false;
    QTest::newRow("full field, history forgotten before") << ui::kMaxFieldLength << true << false;
}

void WindowEditingTest::stepThatPassesTheBoundStaysUndoable()
{
    QFETCH(int, length);
    QFETCH(bool, forgottenBefore);
    QFETCH(bool, pasteKept);
    QLineEdit* strN = edit("strN");
    strN->setFocus();
    const QString value(length, QLatin1Char('3'));
    QGuiApplication::clipboard()->setText(value);
    QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
    if (forgottenBefore) {
        strN->selectAll();
        QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(!strN->isUndoAvailable());
    }
    QTest::keyClick(strN, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(strN, Qt::Key_1);
    QCoreApplication::processEvents();
    QTest::keyClick(strN, Qt::Key_2);
    QCoreApplication::processEvents();
    QCOMPARE(strN->text(), QStringLiteral("12"));
    QTest::keyClick(strN, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(strN->text(), value);
    QCOMPARE(strN->isUndoAvailable(), pasteKept);
    QTest::keyClick(strN, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(strN->text(), QStringLiteral("12"));
}

// The calculator's own text in a field clears its history, and so the count: a long paste before
// it and one after stay within the budget, and the steps between them undoable.
void WindowEditingTest::rewriteByTheCalculatorRestartsTheCount()
{
    QLineEdit* strS = edit("strS");
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strVs"), QStringLiteral("100"));
    strS->setFocus();
    strS->selectAll();
    QGuiApplication::clipboard()->setText(QString(ui::kMaxFieldLength, QLatin1Char('1')));
    QTest::keyClick(strS, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(strS->text().size(), ui::kMaxFieldLength);
    edit("strVs")->setFocus();
    edit("strVs")->selectAll();
    QTest::keyClicks(edit("strVs"), QStringLiteral("1000"));
    QCOMPARE(strS->text(), QStringLiteral("31830.99"));
    QVERIFY(!strS->isUndoAvailable());

    strS->setFocus();
    strS->end(false);
    QTest::keyClick(strS, Qt::Key_7);
    strS->selectAll();
    QTest::keyClick(strS, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(strS->text().size(), ui::kMaxFieldLength);
    QTest::keyClick(strS, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(strS->text(), QStringLiteral("31830.997"));
    QTest::keyClick(strS, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(strS->text(), QStringLiteral("31830.99"));
}

// The wipe itself leaves the field as the user had it: the caret, or the selection with the caret at
// whichever end it was.
void WindowEditingTest::undoWipeKeepsCaretAndSelection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("caret") << 7 << 0;
    QTest::newRow("forwards selection") << 5 << 5;
    QTest::newRow("backwards selection") << 10 << -5;
}

void WindowEditingTest::undoWipeKeepsCaretAndSelection()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QLineEdit* strN = edit("strN");
    strN->setFocus();
    const QString first(ui::kMaxFieldLength, QLatin1Char('3'));
    const QString second(ui::kMaxFieldLength, QLatin1Char('4'));
    QGuiApplication::clipboard()->setText(first);
    QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
    // Pasting another text over it takes the history past its budget; the wipe follows the edit.
    strN->selectAll();
    QGuiApplication::clipboard()->setText(second);
    QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
    strN->setSelection(start, length);
    const int caret = strN->cursorPosition();
    QCoreApplication::processEvents();
    QCOMPARE(strN->text(), second);
    QCOMPARE(strN->cursorPosition(), caret);
    QCOMPARE(strN->selectionStart(), length == 0 ? -1 : std::min(start, start + length));
    QCOMPARE(strN->selectionLength(), std::abs(length));
    // The first paste was forgotten, the second was not.
    strN->undo();
    QCOMPARE(strN->text(), first);
    QVERIFY(!strN->isUndoAvailable());
}

// A key that removes one character from the longest text is counted as the one character it is, so
// it can be undone, also as the first edit after the history was wiped.
void WindowEditingTest::oneCharacterStaysUndoableInAFullField_data()
{
    QTest::addColumn<bool>("wipedBefore");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace at the end") << false << ui::kMaxFieldLength << int {Qt::Key_Backspace};
    QTest::newRow("Delete at the start") << false << 0 << int {Qt::Key_Delete};
    QTest::newRow("Backspace after a wipe") << true << ui::kMaxFieldLength << int {Qt::Key_Backspace};
}

void WindowEditingTest::oneCharacterStaysUndoableInAFullField()
{
    QFETCH(bool, wipedBefore);
    QFETCH(int, caret);
    QFETCH(int, key);
    QLineEdit* strN = edit("strN");
    strN->setFocus();
    const QString full(ui::kMaxFieldLength, QLatin1Char('3'));
    QGuiApplication::clipboard()->setText(full);
    QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
    if (wipedBefore) {
        strN->selectAll();
        QTest::keyClick(strN, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(!strN->isUndoAvailable());
    }
    strN->setCursorPosition(caret);
    QTest::keyClick(strN, static_cast<Qt::Key>(key));
    QCoreApplication::processEvents();
    QCOMPARE(strN->text().size(), ui::kMaxFieldLength - 1);
    QTest::keyClick(strN, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(strN->text(), full);
}

void WindowEditingTest::indicatorsShowPicturesAndSayWhich()
{
    QLabel* imVs = label(*m_window, "ImVs");
    QLabel* imS = label(*m_window, "ImS");
    QLabel* imFz = label(*m_window, "ImFz");
    QLabel* imF = label(*m_window, "ImF");

    type(edit("strD"), QStringLiteral("10"));
    for (QLabel* indicator : {imVs, imS, imFz, imF}) {
        QVERIFY(indicator->pixmap().isNull());
        QVERIFY(description(indicator).isEmpty());
        QVERIFY(indicator->toolTip().isEmpty());
    }

    type(edit("strS"), QStringLiteral("1000"));
    QCOMPARE(edit("strVs")->text(), QStringLiteral("31.415"));
    QCOMPARE(shown(imVs), pictureOf("calculator"));
    QCOMPARE(shown(imS), pictureOf("hand"));
    QCOMPARE(description(imVs), QStringLiteral("вычислено"));
    QCOMPARE(imVs->toolTip(), QStringLiteral("вычислено"));
    QCOMPARE(description(imS), QStringLiteral("введено"));
    QCOMPARE(imS->toolTip(), QStringLiteral("введено"));
    QVERIFY(imFz->pixmap().isNull());

    type(edit("strN"), QStringLiteral("4"));
    type(edit("strF"), QStringLiteral("800"));
    QCOMPARE(edit("strFz")->text(), QStringLiteral("0.2"));
    QCOMPARE(shown(imFz), pictureOf("calculator"));
    QCOMPARE(shown(imF), pictureOf("hand"));
    QCOMPARE(description(imFz), QStringLiteral("вычислено"));
    QCOMPARE(imFz->toolTip(), QStringLiteral("вычислено"));

    // Typing the other member swaps the pictures.
    type(edit("strVs"), QStringLiteral("0"));
    QCOMPARE(shown(imVs), pictureOf("hand"));
    QCOMPARE(shown(imS), pictureOf("calculator"));
    QCOMPARE(description(imVs), QStringLiteral("введено"));
    QCOMPARE(imVs->toolTip(), QStringLiteral("введено"));
    QCOMPARE(imVs->pixmap().deviceIndependentSize().toSize(), QSize(24, 24));
}

// What a screen reader reads beside a field's value as the focus lands there: its unit and, for a
// non-zero quantity of a pair, what its picture shows.
using Typed = QList<std::pair<QString, QString>>;

void WindowEditingTest::smallResultsShowTheirStoredValue_data()
{
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("heard");
    const auto micro = [](const QString& f) {
        return Typed {{QStringLiteral("strD"), QStringLiteral("1")},
                      {QStringLiteral("strN"), QStringLiteral("2")},
                      {QStringLiteral("strS"), QStringLiteral("20000")},
                      {QStringLiteral("strF"), f}};
    };
    QTest::newRow("one digit shown") << micro(QStringLiteral("190")) << QStringLiteral("strFz")
                                     << QStringLiteral("0.004") << QStringLiteral("≈ 0.00475 мм")
                                     << QStringLiteral("мм, вычислено, ≈ 0.00475 мм");
    QTest::newRow("two digits shown") << micro(QStringLiteral("1900")) << QStringLiteral("strFz")
                                      << QStringLiteral("0.047") << QStringLiteral("≈ 0.0475 мм")
                                      << QStringLiteral("мм, вычислено, ≈ 0.0475 мм");
    QTest::newRow("three digits shown") << micro(QStringLiteral("4000")) << QStringLiteral("strFz")
                                        << QStringLiteral("0.1") << QString() << QStringLiteral("мм, вычислено");
    QTest::newRow("below a thousandth") << micro(QStringLiteral("10")) << QStringLiteral("strFz") << QStringLiteral("0")
                                        << QStringLiteral("≈ 0.00025 мм")
                                        << QStringLiteral("мм, вычислено, ≈ 0.00025 мм");
    QTest::newRow("exponent form") << micro(QStringLiteral("1")) << QStringLiteral("strFz") << QStringLiteral("0")
                                   << QStringLiteral("≈ 2.5E-05 мм") << QStringLiteral("мм, вычислено, ≈ 2.5E-05 мм");
    QTest::newRow("grown past a tenth") << micro(QStringLiteral("190")) +
            Typed {{QStringLiteral("strF"), QStringLiteral("8000")}}
                                        << QStringLiteral("strFz") << QStringLiteral("0.2") << QString()
                                        << QStringLiteral("мм, вычислено");
    QTest::newRow("typed, not derived") << micro(QStringLiteral("190")) +
            Typed {{QStringLiteral("strFz"), QStringLiteral("0.004")}}
                                        << QStringLiteral("strFz") << QStringLiteral("0.004") << QString()
                                        << QStringLiteral("мм, введено");
    QTest::newRow("emptied") << micro(QStringLiteral("190")) + Typed {{QStringLiteral("strN"), QString()}}
                             << QStringLiteral("strFz") << QString() << QString() << QStringLiteral("мм");
    QTest::newRow("cutting speed") << Typed {{QStringLiteral("strD"), QStringLiteral("1")},
                                             {QStringLiteral("strS"), QStringLiteral("1")}}
                                   << QStringLiteral("strVs") << QStringLiteral("0.003")
                                   << QStringLiteral("≈ 0.00314 м/мин")
                                   << QStringLiteral("м/мин, вычислено, ≈ 0.00314 м/мин");
    QTest::newRow("spindle speed") << Typed {{QStringLiteral("strD"), QStringLiteral("1")},
                                             {QStringLiteral("strVs"), QStringLiteral("0.0001")}}
                                   << QStringLiteral("strS") << QStringLiteral("0.031")
                                   << QStringLiteral("≈ 0.0318 об/мин")
                                   << QStringLiteral("об/мин, вычислено, ≈ 0.0318 об/мин");
}

// A derived value shown with fewer than three significant digits has a tooltip with its stored
// value to three and its unit, which a screen reader landing in the field hears after the unit and
// the picture's word. The field's text and what Ctrl+C copies stay as they were.
void WindowEditingTest::smallResultsShowTheirStoredValue()
{
    QFETCH(Typed, typed);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    QFETCH(QString, heard);
    for (const auto& [name, text] : typed) {
        QLineEdit* line = edit(name.toLatin1().constData());
        line->setFocus();
        line->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(line, Qt::Key_Delete);
        } else {
            QTest::keyClicks(line, text);
        }
    }
    QLineEdit* result = edit(field.toLatin1().constData());
    QCOMPARE(result->text(), shown);
    QCOMPARE(result->toolTip(), hint);
    QCOMPARE(description(result), heard);
    QGuiApplication::clipboard()->clear();
    result->selectAll();
    result->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
}

void WindowEditingTest::keyboardLandingShowsTheStoredValue_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Tab") << QStringLiteral("strN") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << QStringLiteral("strVs") << int(Qt::Key_Tab) << int(Qt::ShiftModifier);
    QTest::newRow("Enter") << QStringLiteral("strN") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Shift+Enter") << QStringLiteral("strVs") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
}

// Without a mouse to rest on the field, the keyboard landing there shows its tooltip, and moving on
// to a field without one takes it away.
void WindowEditingTest::keyboardLandingShowsTheStoredValue()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    type(edit("strD"), QStringLiteral("1"));
    type(edit("strN"), QStringLiteral("2"));
    type(edit("strS"), QStringLiteral("20000"));
    type(edit("strF"), QStringLiteral("190"));
    edit(from.toLatin1().constData())->setFocus();
    QVERIFY(!QToolTip::isVisible());

    QTest::keyPress(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), edit("strFz"));
    QTest::keyRelease(edit("strFz"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("≈ 0.00475 мм"));

    edit("strS")->setFocus(Qt::TabFocusReason);
    QVERIFY(!QToolTip::isVisible());
}

void WindowEditingTest::fieldsSayTheirUnitAndWhetherTyped()
{
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин"));
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strVs"), QStringLiteral("100"));
    QCOMPARE(description(edit("strD")), QStringLiteral("мм"));
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин, введено"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин, вычислено"));
    QCOMPARE(description(edit("strFz")), QStringLiteral("мм"));

    type(edit("strS"), QStringLiteral("1"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин, введено"));
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин, вычислено"));

    // Emptied, S keeps its picture, and so does Vs, which nothing gives now and which is emptied
    // too: neither has a value to be typed or derived.
    edit("strS")->selectAll();
    QTest::keyClick(edit("strS"), Qt::Key_Delete);
    QCOMPARE(edit("strVs")->text(), QString());
    QCOMPARE(shown(label(*m_window, "ImS")), pictureOf("hand"));
    QCOMPARE(shown(label(*m_window, "ImVs")), pictureOf("calculator"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин"));
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин"));

    // A typed 0 has no value to be typed either, though its field is not empty.
    type(edit("strVs"), QStringLiteral("5"));
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин, введено"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин, вычислено"));
    edit("strVs")->selectAll();
    type(edit("strVs"), QStringLiteral("0"));
    QCOMPARE(edit("strS")->text(), QString());
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин"));

    // Nor has a value too small for single precision, which the calculator holds as 0.
    type(edit("strVs"), QStringLiteral("5"));
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин, введено"));
    edit("strVs")->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1E-50"));
    QTest::keyClick(edit("strVs"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit("strVs")->text(), QStringLiteral("1E-50"));
    QCOMPARE(m_window->data().Vs, 0.0F);
    QCOMPARE(edit("strS")->text(), QString());
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин"));
}

// What the key releases in one field derived in the others appears once they have settled, as a
// notification named after the values. Each later settled change appears again, naming only the
// values that differ from what was said last.
void WindowEditingTest::derivedValuesAreAnnouncedOnceSettled()
{
    auto* announcer = m_window->findChild<ui::Announcer*>();
    QVERIFY(announcer != nullptr);
    const Announcements said(announcer);

    type(edit("strD"), QStringLiteral("10"));
    type(edit("strN"), QStringLiteral("4"));
    type(edit("strFz"), QStringLiteral("0.1"));
    type(edit("strVs"), QStringLiteral("100"));
    announcer->settleNow();
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.last(), QStringLiteral("Обороты шпинделя 3183.098 об/мин, Подача минутная 1273.239 мм/мин"));
    QCOMPARE(announcer->accessibleName(), said.last());
    QCOMPARE(announcer->size(), QSize(0, 0));
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);

    // A notice still up must appear again to be heard. A field typed in before the values
    // settled says what the user typed, not what was derived there.
    type(edit("strVs"), QStringLiteral("5"));
    edit("strS")->selectAll();
    type(edit("strS"), QStringLiteral("1000"));
    announcer->settleNow();
    QCOMPARE(said.count(), 2);
    QCOMPARE(said.last(), QStringLiteral("Скорость резания 31.415 м/мин, Подача минутная 400 мм/мин"));

    // Changed and changed back before they settled: nothing new to say.
    type(edit("strS"), QStringLiteral("0"));
    QCOMPARE(edit("strVs")->text(), QStringLiteral("314.159"));
    QTest::keyClick(edit("strS"), Qt::Key_Backspace);
    announcer->settleNow();
    QCOMPARE(said.count(), 2);

    type(edit("strS"), QStringLiteral("0"));
    QTest::keyClick(edit("strS"), Qt::Key_Backspace);
    type(edit("strFz"), QStringLiteral("5"));
    announcer->settleNow();
    QCOMPARE(said.count(), 3);
    QCOMPARE(said.last(), QStringLiteral("Подача минутная 600 мм/мин"));
    QCOMPARE(said.shows(), said.expectedShows());
}

void WindowEditingTest::emptiedResultsAreNotAnnounced_data()
{
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("announced");
    const QString both = QStringLiteral("Обороты шпинделя 9549.296 об/мин, Подача минутная 1909.859 мм/мин");
    QTest::newRow("D") << QStringLiteral("strD") << QStringLiteral("10") << both;
    QTest::newRow("N") << QStringLiteral("strN") << QStringLiteral("4")
                       << QStringLiteral("Подача минутная 1909.859 мм/мин");
    QTest::newRow("typed Vs") << QStringLiteral("strVs") << QStringLiteral("300") << both;
}

// A cleared input empties the results it gave, which have no value to say: nothing is announced,
// rather than a caption and a unit with nothing between. Typed again, the same values are news.
void WindowEditingTest::emptiedResultsAreNotAnnounced()
{
    QFETCH(QString, cleared);
    QFETCH(QString, retyped);
    QFETCH(QString, announced);
    auto* announcer = m_window->findChild<ui::Announcer*>();
    jobTyped();
    announcer->settleNow();
    const Announcements said(announcer);

    QLineEdit* input = edit(cleared.toLatin1().constData());
    input->setFocus();
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Delete);
    QCOMPARE(edit("strF")->text(), QString());
    announcer->settleNow();
    QCOMPARE(said.count(), 0);

    type(input, retyped);
    announcer->settleNow();
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.last(), announced);
    QCOMPARE(said.shows(), said.expectedShows());
}

// A typist's keys come faster than the values settle: typing 100, with the event loop running
// between the keys as it does for a person, gives one notification, of the values 100 gave.
void WindowEditingTest::typingIsAnnouncedOnceSettled()
{
    auto* announcer = m_window->findChild<ui::Announcer*>();
    type(edit("strD"), QStringLiteral("10"));
    announcer->settleNow();
    const Announcements said(announcer);
    edit("strVs")->setFocus();
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_0, Qt::Key_0}) {
        QTest::keyClick(edit("strVs"), key);
        QCoreApplication::processEvents();
    }
    QCOMPARE(said.count(), 0);
    announcer->settleNow();
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.last(), QStringLiteral("Обороты шпинделя 3183.098 об/мин"));
    QCOMPARE(said.shows(), said.expectedShows());
}

// Every edit refreshes every indicator; one that keeps its picture is not repainted, one that
// changes is.
void WindowEditingTest::unchangedIndicatorsAreLeftAlone()
{
    QLabel* imVs = label(*m_window, "ImVs");
    QLabel* imS = label(*m_window, "ImS");
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strS"), QStringLiteral("1000"));
    paintPending(m_window.get());

    // ImVs is left out: strVs overlaps it by a pixel, so its caret redraws a sliver of ImVs.
    const support::EventCounter still(QEvent::Paint, {imS});
    QTest::keyClick(edit("strS"), Qt::Key_0);
    QCOMPARE(edit("strVs")->text(), QStringLiteral("314.159"));
    paintPending(edit("strD"));
    QCOMPARE(still.count, 0);
    QCOMPARE(shown(imS), pictureOf("hand"));
    QCOMPARE(description(imS), QStringLiteral("введено"));

    const support::EventCounter swapped(QEvent::Paint, {imS});
    type(edit("strVs"), QStringLiteral("5"));
    paintPending(edit("strD"));
    QVERIFY(swapped.count > 0);
    QCOMPARE(shown(imS), pictureOf("calculator"));
    QCOMPARE(shown(imVs), pictureOf("hand"));
    QCOMPARE(description(imS), QStringLiteral("вычислено"));
}

void WindowEditingTest::tabOrder()
{
    const QStringList order {QStringLiteral("strD"),  QStringLiteral("strN"), QStringLiteral("strFz"),
                             QStringLiteral("strVs"), QStringLiteral("strS"), QStringLiteral("strF")};
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    edit("strD")->setFocus();
    QStringList visited;
    for (int i = 0; i <= order.size(); ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order + QStringList {QStringLiteral("strD")});
}

void WindowEditingTest::enterMovesOnAsTabDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("order");
    const QStringList forward {QStringLiteral("strN"), QStringLiteral("strFz"), QStringLiteral("strVs"),
                               QStringLiteral("strS"), QStringLiteral("strF"),  QStringLiteral("strD")};
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward.append(QStringLiteral("strD"));
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << forward;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << forward;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << backward;
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier)
                                        << backward;
}

// Enter walks the fields as Tab does, each landed in with its text selected, and its release in the
// next field edits nothing: a round leaves every value and given member. Typing 12, Enter, 5 then
// gives D 12, not 125, also when the 2 is let go late.
void WindowEditingTest::enterMovesOnAsTabDoes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, order);
    const auto enter = [&] {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QWidget* next = QApplication::focusWidget();
        QTest::keyRelease(next, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return qobject_cast<QLineEdit*>(next);
    };
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    jobTyped();
    const CuttingData before = m_window->data();
    edit("strD")->setFocus();
    for (const QString& name : order) {
        QLineEdit* landed = enter();
        QCOMPARE(landed->objectName(), name);
        QCOMPARE(landed->selectedText(), landed->text());
    }
    QCOMPARE(m_window->data(), before);
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин, вычислено"));

    // Typed fast: the 2 is let go after the Enter that moved on, and still counts in D.
    edit("strD")->selectAll();
    QTest::keyClick(edit("strD"), Qt::Key_1);
    QTest::keyPress(edit("strD"), Qt::Key_2);
    QLineEdit* next = enter();
    QTest::keyRelease(next, Qt::Key_2);
    QTest::keyClicks(next, QStringLiteral("5"));
    QCOMPARE(edit("strD")->text(), QStringLiteral("12"));
    QCOMPARE(m_window->data().D, 12.0F);
    QCOMPARE(next->text(), QStringLiteral("5"));
}

void WindowEditingTest::jobTyped()
{
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strN"), QStringLiteral("4"));
    type(edit("strVs"), QStringLiteral("300"));
    type(edit("strFz"), QStringLiteral("0.05"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("9549.296"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("1909.859"));
}

// The Tab's release lands in the next field and edits nothing there. When each release made its
// field the given member, this round left S and F typed: D 12 then gave Vs 360 m/min at the old
// spindle speed, and N 2 doubled the feed per tooth.
void WindowEditingTest::tabRoundKeepsTheGivenMembers()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    jobTyped();
    const CuttingData before = m_window->data();
    edit("strD")->setFocus();
    for (const char* name : {"strN", "strFz", "strVs", "strS", "strF", "strD"}) {
        QCOMPARE(tabOn(), edit(name));
    }
    QCOMPARE(m_window->data(), before);
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин, вычислено"));
    QCOMPARE(description(edit("strF")), QStringLiteral("мм/мин, вычислено"));

    QTest::keyClicks(edit("strD"), QStringLiteral("12"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("7957.747"));
    QCOMPARE(edit("strVs")->text(), QStringLiteral("300"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("1591.549"));
    QCOMPARE(tabOn(), edit("strN"));
    QTest::keyClicks(edit("strN"), QStringLiteral("2"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("795.774"));
    QCOMPARE(edit("strFz")->text(), QStringLiteral("0.05"));
}

// Clearing the diameter, as one starts the next tool, leaves no result it gave standing; the
// pictures stay, as for any empty quantity, and the descriptions say only the unit.
void WindowEditingTest::clearingDiameterEmptiesTheResults()
{
    jobTyped();
    edit("strD")->selectAll();
    QTest::keyClick(edit("strD"), Qt::Key_Delete);
    QCOMPARE(edit("strS")->text(), QString());
    QCOMPARE(edit("strF")->text(), QString());
    QCOMPARE(edit("strVs")->text(), QStringLiteral("300"));
    QCOMPARE(edit("strFz")->text(), QStringLiteral("0.05"));
    QCOMPARE(shown(label(*m_window, "ImS")), pictureOf("calculator"));
    QCOMPARE(shown(label(*m_window, "ImF")), pictureOf("calculator"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин"));
    QCOMPARE(description(edit("strF")), QStringLiteral("мм/мин"));

    type(edit("strD"), QStringLiteral("12"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("7957.747"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("1591.549"));
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<WindowEditingTest>(argc, argv);
}

#include "window_editing_test.moc"
