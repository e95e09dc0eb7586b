// SPDX-License-Identifier: MIT
// What assistive technology reads of the window, through Qt's accessibility interfaces and without
// a screen reader: the fields answer as Qt's own line edit does except for their attribute runs,
// which cover the whole text (Qt's do not, still), the window is a window, and Tab landing in a
// fresh field reports no caret move before the focus.
#include "offscreen_main.h"
#include "ui/quantity_edit.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>

using namespace millcalc;
using millcalc::support::field;

namespace {

QAccessibleTextInterface* textOf(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->textInterface();
}

// Every offset a reader may ask about: the caret (-2), each character and the end.
QList<int> offsetsOf(const QString& text)
{
    QList<int> offsets {-2};
    for (int offset = 0; offset <= text.size(); ++offset) {
        offsets.append(offset);
    }
    return offsets;
}

} // namespace

class AccessibleFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { m_window.reset(); }

    void qtLineEditStillAnswersEmptyRuns();
    void fieldAnswersAsQtLineEdit_data();
    void fieldAnswersAsQtLineEdit();
    void fieldFindsTheWordAtTheEnd();
    void attributeRunsCoverTheWholeText_data();
    void attributeRunsCoverTheWholeText();
    void selectionThroughTheInterface();
    void windowIsAWindowAndOthersKeepTheirRoles();
    void landingInAFreshFieldMovesNoCaret();

private:
    std::unique_ptr<ui::FrmMain> m_window;
};

// The fault the fields' own interface exists for. Once this fails, Qt's line edit reports real
// runs, and the fields can have Qt's interface again.
void AccessibleFieldTest::qtLineEditStillAnswersEmptyRuns()
{
    QLineEdit plain(QStringLiteral("100"));
    QAccessibleTextInterface* text = textOf(&plain);
    QVERIFY(text != nullptr);
    for (int offset = 0; offset < 3; ++offset) {
        int start = -1;
        int end = -1;
        QCOMPARE(text->attributes(offset, &start, &end), QString());
        QCOMPARE(std::pair(start, end), std::pair(offset, offset));
    }
}

void AccessibleFieldTest::fieldAnswersAsQtLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("caret inside") << QStringLiteral("3183.098") << 3 << 0;
    QTest::newRow("forwards selection") << QStringLiteral("1273.239") << 1 << 4;
    QTest::newRow("backwards selection") << QStringLiteral("1.234568E+07") << 9 << -6;
}

// Everything but the attributes as Qt's QAccessibleLineEdit answers it, on a plain line edit that
// holds the same text, caret and selection.
void AccessibleFieldTest::fieldAnswersAsQtLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QLineEdit* strS = field(*m_window, "strS");
    QLineEdit plain;
    plain.setAlignment(strS->alignment());
    for (QLineEdit* edit : {strS, &plain}) {
        edit->setText(text);
        edit->setSelection(start, length);
    }
    QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(strS);
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(&plain);
    QCOMPARE(ours->role(), qts->role());
    QCOMPARE(ours->text(QAccessible::Value), qts->text(QAccessible::Value));
    const auto editing = [](const QAccessible::State& state) {
        return std::tuple(bool(state.editable), bool(state.readOnly), bool(state.selectableText),
                          bool(state.focusable));
    };
    QVERIFY(editing(ours->state()) == editing(qts->state()));
    QVERIFY(ours->editableTextInterface() != nullptr);

    QAccessibleTextInterface* a = ours->textInterface();
    QAccessibleTextInterface* b = qts->textInterface();
    QCOMPARE(a->characterCount(), b->characterCount());
    QCOMPARE(a->text(0, a->characterCount()), b->text(0, b->characterCount()));
    QCOMPARE(a->cursorPosition(), b->cursorPosition());
    QCOMPARE(a->selectionCount(), b->selectionCount());
    int ourStart = -1;
    int ourEnd = -1;
    int qtStart = -1;
    int qtEnd = -1;
    a->selection(0, &ourStart, &ourEnd);
    b->selection(0, &qtStart, &qtEnd);
    QCOMPARE(std::pair(ourStart, ourEnd), std::pair(qtStart, qtEnd));
    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    for (const Ask ask :
         {Ask(&QAccessibleTextInterface::textAtOffset), Ask(&QAccessibleTextInterface::textBeforeOffset),
          Ask(&QAccessibleTextInterface::textAfterOffset)}) {
        for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                                    QAccessible::NoBoundary}) {
            for (const int offset : offsetsOf(text)) {
                // Qt's own answer to these never returns (fieldFindsTheWordAtTheEnd).
                const bool end = offset == text.size() || (offset == -2 && a->cursorPosition() == text.size());
                if (end && !text.isEmpty() && ask == Ask(&QAccessibleTextInterface::textAtOffset) &&
                    boundary == QAccessible::WordBoundary) {
                    continue;
                }
                const QString row = QStringLiteral("boundary %1, offset %2").arg(boundary).arg(offset);
                QCOMPARE((a->*ask)(offset, boundary, &ourStart, &ourEnd),
                         (b->*ask)(offset, boundary, &qtStart, &qtEnd));
                QVERIFY2(std::pair(ourStart, ourEnd) == std::pair(qtStart, qtEnd), qPrintable(row));
            }
        }
    }
}

// Asked for the word or sentence at the end of the text (the caret after typing), Qt's own line edit
// never answers, which would hang the window; the field answers with the last one.
void AccessibleFieldTest::fieldFindsTheWordAtTheEnd()
{
    QLineEdit* strD = field(*m_window, "strD");
    strD->setText(QStringLiteral("100"));
    QAccessibleTextInterface* text = textOf(strD);
    for (const int offset : {3, -2}) {
        for (const auto boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->textAtOffset(offset, boundary, &start, &end), QStringLiteral("100"));
            QCOMPARE(std::pair(start, end), std::pair(0, 3));
        }
    }
}

// A screen reader speaks a field's text run by run: each must reach the text's end, and carry the
// field's format.
void AccessibleFieldTest::attributeRunsCoverTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one digit") << QStringLiteral("4");
    QTest::newRow("long") << QStringLiteral("1234567890").repeated(6) + QStringLiteral(".125");
    QTest::newRow("exponent form") << QStringLiteral("1.234568E+07");
}

void AccessibleFieldTest::attributeRunsCoverTheWholeText()
{
    QFETCH(QString, text);
    QLineEdit* strD = field(*m_window, "strD");
    strD->setText(text);
    strD->setCursorPosition(0);
    QAccessibleTextInterface* runs = textOf(strD);
    const int length = static_cast<int>(text.size());
    for (const int offset : offsetsOf(text)) {
        int start = -1;
        int end = -1;
        const QString attributes = runs->attributes(offset, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
        QVERIFY2(attributes.contains(QStringLiteral("text-align:center;")), qPrintable(attributes));
        QVERIFY2(attributes.contains(QStringLiteral("font-family:\"%1\";").arg(strD->font().family())),
                 qPrintable(attributes));
    }
    int start = 0;
    int end = 0;
    QCOMPARE(runs->attributes(length + 1, &start, &end), QString());
    QCOMPARE(std::pair(start, end), std::pair(-1, -1));
}

void AccessibleFieldTest::selectionThroughTheInterface()
{
    QLineEdit* strVs = field(*m_window, "strVs");
    strVs->setText(QStringLiteral("12345"));
    QAccessibleTextInterface* text = textOf(strVs);
    text->setSelection(0, 1, 4);
    QCOMPARE(strVs->selectedText(), QStringLiteral("234"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 4));
    text->removeSelection(0);
    QVERIFY(!strVs->hasSelectedText());
    QCOMPARE(text->selectionCount(), 0);
    text->addSelection(0, 2);
    QCOMPARE(strVs->selectedText(), QStringLiteral("12"));
    text->setCursorPosition(3);
    QCOMPARE(strVs->cursorPosition(), 3);
    QVERIFY(!strVs->hasSelectedText());
}

// The window shows as a window, with its title; other top-level widgets keep Qt's own interfaces.
void AccessibleFieldTest::windowIsAWindowAndOthersKeepTheirRoles()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), m_window->windowTitle());
    QDialog dialog;
    QCOMPARE(QAccessible::queryAccessibleInterface(&dialog)->role(), QAccessible::Dialog);
    QMenu menu;
    QCOMPARE(QAccessible::queryAccessibleInterface(&menu)->role(), QAccessible::PopupMenu);
}

// Qt tells assistive technology of every caret move the field signals. A caret never placed before
// is reported as moved when Tab lands in the empty field and selects its nothing, just before the
// focus; Orca then takes the field as focused already and does not read it.
void AccessibleFieldTest::landingInAFreshFieldMovesNoCaret()
{
    QCOMPARE(QLineEdit().maxLength(), ui::kMaxFieldLength);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit* strD = field(*m_window, "strD");
    strD->setFocus();
    for (const char* name : {"strN", "strFz", "strVs", "strS", "strF"}) {
        QLineEdit* next = field(*m_window, name);
        QCOMPARE(next->maxLength(), ui::kMaxFieldLength);
        const QSignalSpy moves(next, &QLineEdit::cursorPositionChanged);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QVERIFY2(moves.isEmpty(), name);
        QCOMPARE(textOf(next)->cursorPosition(), 0);
    }
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<AccessibleFieldTest>(argc, argv);
}

#include "accessible_field_test.moc"
