// SPDX-License-Identifier: MIT
// Key releases delivered to the real widgets: they drive the calculation, clean the field, place the
// caret, and move the pictures; focus walks the fields in their order.
#include "offscreen_main.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QClipboard>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;
using millcalc::support::type;

namespace {

QImage pictureOf(const char* name)
{
    return QImage(QStringLiteral(":/assets/%1.png").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(const QLabel* indicator)
{
    return indicator->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString description(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(const QList<QWidget*>& widgets)
    {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
        }
    }

    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class WindowEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { m_window.reset(); }

    void workedExample();
    void keysThatChangeNothingStillApply_data();
    void keysThatChangeNothingStillApply();
    void caretAfterRelease_data();
    void caretAfterRelease();
    void unchangedTextKeepsUndoHistory();
    void textChangedWithoutKeyWaitsForRelease();
    void noLengthLimit();
    void indicatorsShowPicturesAndSayWhich();
    void fieldsSayTheirUnitAndWhetherTyped();
    void unchangedIndicatorsAreLeftAlone();
    void tabOrder();

private:
    QLineEdit* edit(const char* name) const { return field(*m_window, name); }

    std::unique_ptr<ui::FrmMain> m_window;
};

void WindowEditingTest::workedExample()
{
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strVs"), QStringLiteral("100"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("3183.098"));
    type(edit("strN"), QStringLiteral("4"));
    type(edit("strFz"), QStringLiteral("0.1"));
    QCOMPARE(edit("strF")->text(), QStringLiteral("1273.239"));

    // An arrow released in the derived field keeps what was derived there.
    edit("strS")->setFocus();
    QTest::keyClick(edit("strS"), Qt::Key_Left);
    QCOMPARE(edit("strVs")->text(), QStringLiteral("100"));
    QCOMPARE(edit("strS")->text(), QStringLiteral("3183.098"));
    QVERIFY(m_window->data().VsAuto);
    QCOMPARE(description(label(*m_window, "ImS")), QStringLiteral("введено"));
    QCOMPARE(description(label(*m_window, "ImVs")), QStringLiteral("вычислено"));
}

// Each of these leaves the text alone, yet its release alone must clean the field and recalculate.
void WindowEditingTest::keysThatChangeNothingStillApply_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("shift") << int(Qt::Key_Shift) << int(Qt::NoModifier);
    QTest::newRow("right arrow") << int(Qt::Key_Right) << int(Qt::NoModifier);
    QTest::newRow("home") << int(Qt::Key_Home) << int(Qt::NoModifier);
    QTest::newRow("control") << int(Qt::Key_Control) << int(Qt::ControlModifier);
}

void WindowEditingTest::keysThatChangeNothingStillApply()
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
    QTest::newRow("selection collapses to its start")
        << QStringLiteral("12345") << 1 << 3 << QStringLiteral("12345") << 1;
    QTest::newRow("selection made backwards") << QStringLiteral("12345") << 4 << -3 << QStringLiteral("12345") << 1;
    QTest::newRow("selection over dropped text") << QStringLiteral("1-2-3") << 2 << 3 << QStringLiteral("123") << 2;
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

void WindowEditingTest::textChangedWithoutKeyWaitsForRelease()
{
    QLineEdit* strD = edit("strD");
    strD->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("2a5"));
    QTest::keyPress(strD, Qt::Key_V, Qt::ControlModifier);
    // The paste has happened on the press; nothing is cleaned or stored before the release.
    QCOMPARE(strD->text(), QStringLiteral("2a5"));
    QCOMPARE(m_window->data().D, 0.0F);
    QTest::keyRelease(strD, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(strD->text(), QStringLiteral("25"));
    QCOMPARE(m_window->data().D, 25.0F);
}

void WindowEditingTest::noLengthLimit()
{
    QLineEdit* strF = edit("strF");
    const QString digits(40000, QLatin1Char('7'));
    strF->setFocus();
    strF->setText(digits + QStringLiteral("x"));
    QTest::keyRelease(strF, Qt::Key_End);
    QCOMPARE(strF->text(), digits);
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
    }

    type(edit("strS"), QStringLiteral("1000"));
    QCOMPARE(edit("strVs")->text(), QStringLiteral("31.415"));
    QCOMPARE(shown(imVs), pictureOf("calculator"));
    QCOMPARE(shown(imS), pictureOf("hand"));
    QCOMPARE(description(imVs), QStringLiteral("вычислено"));
    QCOMPARE(description(imS), QStringLiteral("введено"));
    QVERIFY(imFz->pixmap().isNull());

    type(edit("strN"), QStringLiteral("4"));
    type(edit("strF"), QStringLiteral("800"));
    QCOMPARE(edit("strFz")->text(), QStringLiteral("0.2"));
    QCOMPARE(shown(imFz), pictureOf("calculator"));
    QCOMPARE(shown(imF), pictureOf("hand"));
    QCOMPARE(description(imFz), QStringLiteral("вычислено"));

    // Typing the other member swaps the pictures.
    type(edit("strVs"), QStringLiteral("0"));
    QCOMPARE(shown(imVs), pictureOf("hand"));
    QCOMPARE(shown(imS), pictureOf("calculator"));
    QCOMPARE(description(imVs), QStringLiteral("введено"));
    QCOMPARE(imVs->pixmap().size(), QSize(24, 24));
}

// What a screen reader reads beside a field's value as the focus lands there: its unit and, for a
// non-zero quantity of a pair, what its picture shows.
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

    // Emptied, S keeps its picture, but there is no value to be typed or derived.
    edit("strS")->selectAll();
    QTest::keyClick(edit("strS"), Qt::Key_Delete);
    QCOMPARE(shown(label(*m_window, "ImS")), pictureOf("hand"));
    QCOMPARE(description(edit("strS")), QStringLiteral("об/мин"));
    QCOMPARE(description(edit("strVs")), QStringLiteral("м/мин, вычислено"));
}

// Every key release refreshes every indicator; one that keeps its picture is not repainted, one
// that changes is.
void WindowEditingTest::unchangedIndicatorsAreLeftAlone()
{
    QLabel* imVs = label(*m_window, "ImVs");
    QLabel* imS = label(*m_window, "ImS");
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strS"), QStringLiteral("1000"));
    QTest::qWait(50);

    // ImVs is left out: strVs overlaps it by a pixel, so its caret redraws a sliver of ImVs.
    const PaintCounter still({imS});
    QTest::keyClick(edit("strS"), Qt::Key_Left);
    QTest::keyClick(edit("strS"), Qt::Key_Shift);
    QTest::qWait(50);
    QCOMPARE(still.paints, 0);
    QCOMPARE(shown(imS), pictureOf("hand"));
    QCOMPARE(description(imS), QStringLiteral("введено"));

    const PaintCounter swapped({imS});
    type(edit("strVs"), QStringLiteral("5"));
    QTRY_VERIFY(swapped.paints > 0);
    QCOMPARE(shown(imS), pictureOf("calculator"));
    QCOMPARE(shown(imVs), pictureOf("hand"));
    QCOMPARE(description(imS), QStringLiteral("вычислено"));
}

void WindowEditingTest::tabOrder()
{
    const QStringList order {QStringLiteral("strD"),  QStringLiteral("strN"), QStringLiteral("strFz"),
                             QStringLiteral("strVs"), QStringLiteral("strS"), QStringLiteral("strF")};
    QApplication::setActiveWindow(m_window.get());
    edit("strD")->setFocus();
    QStringList visited;
    for (int i = 0; i <= order.size(); ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order + QStringList {QStringLiteral("strD")});

    // The Tab's release lands in the next field and makes it the given member of its pair.
    type(edit("strD"), QStringLiteral("10"));
    type(edit("strVs"), QStringLiteral("100"));
    QVERIFY(!m_window->data().VsAuto);
    edit("strVs")->setFocus();
    QTest::keyPress(edit("strVs"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit("strS"));
    QTest::keyRelease(edit("strS"), Qt::Key_Tab);
    QVERIFY(m_window->data().VsAuto);
    QCOMPARE(edit("strVs")->text(), QStringLiteral("100"));
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<WindowEditingTest>(argc, argv);
}

#include "window_editing_test.moc"
