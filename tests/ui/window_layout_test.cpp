// SPDX-License-Identifier: MIT
// The window as built: every control where the layout puts it, the window's own properties, the
// font and whether every caption fits, the focus rules and the accessible names.
#include "offscreen_main.h"
#include "ui/feedback_box.h"
#include "ui/font_settings.h"
#include "ui/window_font.h"
#include "window_fixture.h"
#include "wine.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;

// Reads back what Qt reports about a freshly shown window and compares it with values written out
// here. Qt Test calls initTestCase() first, then the private slots in the order they are declared,
// then cleanupTestCase(); a slot with a matching _data() function runs once per row of it. The
// checks share the window in m_window and only read from it, so they do not depend on their order.
// A check that needs other fonts builds a font, or a window, of its own. Controls are looked up by
// object name, so renaming one in the window breaks the lookups here.
class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_window = millcalc::support::shownWindow(); }
    void cleanupTestCase() { m_window.reset(); }

    void controlGeometry_data();
    void controlGeometry();
    void windowProperties();
    void colours();
    void creditLabel();
    void fontIsTahomaWhereInstalled();
    void everyCaptionFits();
    void widerFallbackFontIsShrunkToFit();
    void textThatFitsNowhereGetsTheSmallestSize();
    void windowFitsItsFontWhenShown();
    void textFields();
    void onlyTextFieldsTakeFocus();
    void accessibleNames_data();
    void accessibleNames();

private:
    // Shared by the slots from initTestCase() to cleanupTestCase(). A new check must leave it as
    // it found it: textFields() expects empty fields, and the font checks expect the font the
    // window chose for itself when shown.
    std::unique_ptr<ui::FrmMain> m_window;
};

void WindowLayoutTest::controlGeometry_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    // Pixels at 15 twips per pixel.
    const auto row = [](const char* name, const char* container, QRect geometry, const char16_t* text = u"") {
        // The row's tag doubles as the object name that controlGeometry() looks up, so it has to
        // match the control's name exactly. The text stays empty for frames, fields and icons.
        QTest::newRow(name) << QString::fromLatin1(container) << geometry << QString::fromUtf16(text);
    };
    // Positions are relative to the container, not the window: Label54 at (56, 16) inside Frm0 at
    // (16, 8) lies at (72, 24) in the window.
    row("Frm0", "FrmMain", {16, 8, 249, 81});
    row("Label54", "Frm0", {56, 16, 81, 17}, u"Диаметр фрезы");
    row("strD", "Frm0", {144, 16, 57, 19});
    row("Label53", "Frm0", {208, 16, 17, 17}, u"мм");
    row("Label57", "Frm0", {64, 48, 81, 17}, u"Кол-во зубьев");
    row("strN", "Frm0", {144, 48, 57, 19});
    row("Label58", "Frm0", {208, 48, 17, 17}, u"шт");
    row("Frm1", "FrmMain", {16, 96, 249, 81});
    row("Label64", "Frm1", {22, 16, 97, 17}, u"Скорость резания");
    row("ImVs", "Frm1", {120, 15, 24, 24});
    row("strVs", "Frm1", {143, 16, 57, 19});
    row("Label65", "Frm1", {206, 16, 41, 17}, u"м/мин");
    row("Label66", "Frm1", {22, 48, 81, 17}, u"Подача на зуб");
    row("ImFz", "Frm1", {120, 47, 24, 24});
    row("strFz", "Frm1", {143, 48, 57, 19});
    row("Label67", "Frm1", {206, 48, 17, 17}, u"мм");
    row("Frm2", "FrmMain", {16, 184, 249, 89});
    row("Label69", "Frm2", {16, 24, 113, 17}, u"Обороты шпинделя");
    row("ImS", "Frm2", {120, 23, 24, 24});
    row("strS", "Frm2", {144, 24, 57, 19});
    row("Label70", "Frm2", {208, 24, 41, 17}, u"об/мин");
    row("Label71", "Frm2", {24, 56, 105, 17}, u"Подача минутная");
    row("ImF", "Frm2", {120, 55, 24, 24});
    row("strF", "Frm2", {144, 56, 57, 19});
    row("Label72", "Frm2", {208, 56, 49, 17}, u"мм/мин");
    // Added without row(), which takes a char16_t literal, because the text comes from
    // ui::creditText(). This row therefore follows a change of the credit's wording instead of
    // failing on it.
    QTest::newRow("Logo") << QStringLiteral("FrmMain") << QRect(128, 296, 137, 17) << ui::creditText();
}

void WindowLayoutTest::controlGeometry()
{
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    const auto* widget = m_window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget != nullptr);
    // The geometry below means something only together with the parent it is measured from, so the
    // parent is checked first.
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
    // A frame has no text() to compare, so its empty title is checked instead and the row's text
    // is not used.
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        QVERIFY(group->title().isEmpty());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
    } else {
        // Whatever is neither a frame nor a field has to be a label. That includes the four icons,
        // which are labels without text and hold no picture yet in a window just opened.
        const auto* shown = qobject_cast<const QLabel*>(widget);
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), text);
        QVERIFY(shown->pixmap().isNull());
    }
}

void WindowLayoutTest::windowProperties()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("FrmMain"));
    // The window's texts are checked against copies of their own here and in the other suites, so
    // that a change to ui/texts.h shows as a failing test.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Расчет режимов резания"));
    QCOMPARE(m_window->size(), QSize(281, 316));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(m_window->minimumSize(), QSize(281, 316));
    QCOMPARE(m_window->maximumSize(), QSize(281, 316));
    // CustomizeWindowHint turns off Qt's default title bar hints, so the buttons have to be asked
    // for one by one; without it the missing maximise hint would prove little.
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
#ifdef Q_OS_WIN
    // What Windows got: a fixed single border with a title, the window menu and the minimise and
    // close boxes, and no maximise box.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    const LONG_PTR style = GetWindowLongPtrW(reinterpret_cast<HWND>(m_window->winId()), GWL_STYLE);
    // The mask holds more bits than the expected value: WS_MAXIMIZEBOX and WS_THICKFRAME are
    // masked in but not expected, so the comparison fails if either is set. Other style bits are
    // ignored.
    QCOMPARE(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
             LONG_PTR {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX});
#endif
    // The controls of the layout and, with no size, the announcer for screen readers; nothing else.
    QCOMPARE(m_window->findChildren<QWidget*>().size(), 27);
    const auto* announcer = m_window->findChild<QWidget*>(QStringLiteral("Announcer"));
    QVERIFY(announcer != nullptr);
    QCOMPARE(announcer->size(), QSize(0, 0));
}

void WindowLayoutTest::colours()
{
    const QColor background(204, 204, 204);
    QVERIFY(m_window->autoFillBackground());
    QCOMPARE(m_window->palette().color(QPalette::Window), background);
    // The palette only says which colour is meant; the rendered picture shows that it is painted.
    // Pixel (2, 2) lies in the margin, as the frames start at x = 16 and y = 8.
    const QImage shot = m_window->grab().toImage();
    QCOMPARE(shot.pixelColor(2, 2), background);

    for (const char* name : {"Label54", "Label57", "Label64", "Label66", "Label69", "Label71"}) {
        QCOMPARE(label(*m_window, name)->palette().color(QPalette::WindowText), QColor(0, 0, 64));
    }
    // Black whatever the desktop's theme: its text colour could be as light as the window's grey.
    const QColor unitColour(0, 0, 0);
    for (const char* name : {"Label53", "Label58", "Label65", "Label67", "Label70", "Label72"}) {
        QCOMPARE(label(*m_window, name)->palette().color(QPalette::WindowText), unitColour);
    }
    // Some boxes overlap: in Frm2, Label69 and Label71 start at 16 and 24 and both end at x = 129,
    // while the icons beside them start at 120. A label that filled its background could paint
    // over those 9 pixels of its neighbour.
    for (const QLabel* shown : m_window->findChildren<QLabel*>()) {
        QVERIFY2(!shown->autoFillBackground(), qPrintable(shown->objectName()));
    }
}

void WindowLayoutTest::creditLabel()
{
    const QLabel* logo = label(*m_window, "Logo");
    QVERIFY(logo->text().startsWith(QStringLiteral("  ")));
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    QCOMPARE(logo->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(logo->palette().color(QPalette::WindowText), QColor(128, 128, 255));
    QVERIFY(logo->font().underline());
    QCOMPARE(logo->font().family(), m_window->font().family());
    // The ratio is checked and not the size, because the window's font may have been shrunk to
    // fit: with the window at 7.5 pt the credit should be at about 6.14 pt.
    QCOMPARE(logo->font().pointSizeF() / m_window->font().pointSizeF(), 6.75 / 8.25);
    QCOMPARE(logo->cursor().shape(), Qt::WhatsThisCursor);
    QVERIFY(ui::fits(logo->font(), {logo->text(), logo->size()}));
}

void WindowLayoutTest::fontIsTahomaWhereInstalled()
{
    // Skipped only if both sources are missing. If either is there, the window has to end up with
    // Tahoma.
    if (!QFile::exists(QString::fromUtf8(ui::kTahomaFile)) && !QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        QSKIP("no Tahoma on this system");
    }
    const QFont font = m_window->font();
    // QFontInfo names the font that was really matched; QFont::family() would return the requested
    // name even where another font stands in.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    // One font for every caption, unit and field; the credit label has its own.
    for (const QWidget* child : m_window->findChildren<QWidget*>()) {
        if ((qobject_cast<const QLabel*>(child) != nullptr || qobject_cast<const QLineEdit*>(child) != nullptr) &&
            child->objectName() != QStringLiteral("Logo")) {
            QVERIFY2(child->font() == font, qPrintable(child->objectName()));
        }
    }
    // Smaller than the layout's size only as far as needed: a quarter point more would clip a caption.
    if (font.pointSizeF() < 8.25) {
        QFont larger = font;
        // For example, if the window settled on 8 pt, some caption must fail to fit one step
        // larger. Without this check a fitting that shrinks too far would pass, since smaller text
        // fits as well.
        larger.setPointSizeF(font.pointSizeF() + ui::kFontStep);
        const QList<QLabel*> shown = m_window->findChildren<QLabel*>();
        QVERIFY2(std::any_of(shown.begin(), shown.end(),
                             [&](const QLabel* l) {
                                 // Icons have no text to clip, and the credit label has a size of
                                 // its own, so neither can justify a smaller window font.
                                 return !l->text().isEmpty() && l->objectName() != QStringLiteral("Logo") &&
                                     !ui::fits(larger, {l->text(), l->size()});
                             }),
                 "the captions were made smaller than they need");
    }
    // Wine's Tahoma, as GDI hints it to whole pixels, is wider than Windows': "Диаметр фрезы" is wider
    // than its box at 8.25 pt. Where Qt lays text out with DirectWrite's unhinted widths instead
    // (Qt 6.8 at 150 %; Qt 6.4 built without Direct2D keeps GDI's), it fits.
    const QLabel* diameter = label(*m_window, "Label54");
    QFont designed = font;
    designed.setPointSizeF(8.25);
    // The fit is measured and not assumed from Wine alone, because an expected failure that passes
    // is itself reported as a failure. QEXPECT_FAIL applies to the next check only, so nothing may
    // come between it and the comparison of the size.
    if (support::runsUnderWine() && !ui::fits(designed, {diameter->text(), diameter->size()})) {
        QEXPECT_FAIL("", "Wine's Tahoma is wider than Windows': \"Диаметр фрезы\" is fitted to a smaller size",
                     Continue);
    }
    QCOMPARE(font.pointSizeF(), 8.25);
}

// Every caption and unit in the font actually used, not in the one that was asked for.
void WindowLayoutTest::everyCaptionFits()
{
    for (const QLabel* shown : m_window->findChildren<QLabel*>()) {
        if (shown->text().isEmpty()) {
            continue;
        }
        // Measured with QFontMetrics directly and not through ui::fits(), so that an error in that
        // function cannot hide a clipped caption here.
        const QFontMetrics metrics(shown->font());
        const QRect ink = metrics.boundingRect(shown->text());
        const QString what = shown->objectName() + QStringLiteral(": ") + shown->text();
        QVERIFY2(metrics.horizontalAdvance(shown->text()) <= shown->contentsRect().width(), qPrintable(what));
        // Ink can reach beyond the advance width, for instance where a glyph overhangs its origin,
        // so it is checked separately. QRect::right() is the last pixel inside, hence the strict
        // comparison: ink 81 pixels wide from 0 ends at 80 and just fits a width of 81.
        QVERIFY2(ink.left() >= 0 && ink.right() < shown->contentsRect().width(), qPrintable(what));
        QVERIFY2(metrics.height() <= shown->contentsRect().height(), qPrintable(what));
    }
}

void WindowLayoutTest::widerFallbackFontIsShrunkToFit()
{
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(dejaVu)) {
        QSKIP("no DejaVu Sans on this system");
    }
    QList<ui::FittedText> texts;
    for (const QLabel* shown : m_window->findChildren<QLabel*>()) {
        if (!shown->text().isEmpty() && shown->objectName() != QStringLiteral("Logo")) {
            texts.append({shown->text(), shown->size()});
        }
    }
    QFont wide(dejaVu);
    wide.setPointSizeF(8.25);
    // Makes sure there is something to shrink: if each caption fitted at 8.25 pt, the checks below
    // would say nothing about the fitting.
    const auto clipped = std::count_if(texts.begin(), texts.end(), [&](const auto& t) { return !ui::fits(wide, t); });
    QVERIFY2(clipped > 0, "DejaVu Sans at 8.25 pt should be too wide for some caption");

    const QFont fitted = ui::fittedFont(dejaVu, 8.25, texts);
    QVERIFY(fitted.pointSizeF() < 8.25);
    // The lower bound catches a fitting that overshoots, which the fit checks below would let
    // through.
    QVERIFY(fitted.pointSizeF() >= 7);
    for (const ui::FittedText& text : texts) {
        QVERIFY2(ui::fits(fitted, text), qPrintable(text.text));
    }
}

// A box no size fits: the smallest size, not the one wanted.
void WindowLayoutTest::textThatFitsNowhereGetsTheSmallestSize()
{
    // A box of 4 by 4 pixels cannot hold a caption of 13 characters at a readable size, so the
    // search has to stop at its lower limit.
    const QFont font = ui::fittedFont(m_window->font().family(), ui::kWindowPointSize,
                                      {{QStringLiteral("Диаметр фрезы"), QSize(4, 4)}});
    QCOMPARE(font.pointSizeF(), ui::kSmallestPointSize);
}

// The fitting waits until the window is shown, in whatever family it has then, as where Tahoma is
// missing and the system's wider sans stands in.
void WindowLayoutTest::windowFitsItsFontWhenShown()
{
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(dejaVu)) {
        QSKIP("no DejaVu Sans on this system");
    }
    // A window of its own, because the font is changed. It is set before show(), since the fitting
    // happens on showing and takes the family found then.
    ui::FrmMain window;
    QFont wide(dejaVu);
    wide.setPointSizeF(8.25);
    window.setFont(wide);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Fitting may change the size but must keep the family it was given.
    QCOMPARE(window.font().family(), dejaVu);
    QVERIFY(window.font().pointSizeF() < 8.25);
    for (const QLabel* shown : window.findChildren<QLabel*>()) {
        if (!shown->text().isEmpty()) {
            QVERIFY2(ui::fits(shown->font(), {shown->text(), shown->size()}), qPrintable(shown->objectName()));
        }
    }
    // The credit label has its own font, so it has to take over the new family and the fitted size
    // while keeping its underline and its proportion to the window's font.
    const QLabel* logo = label(window, "Logo");
    QCOMPARE(logo->font().family(), dejaVu);
    QVERIFY(logo->font().underline());
    QCOMPARE(logo->font().pointSizeF() / window.font().pointSizeF(), 6.75 / 8.25);
}

void WindowLayoutTest::textFields()
{
    for (const QLineEdit* edit : m_window->findChildren<QLineEdit*>()) {
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
        QVERIFY(edit->text().isEmpty());
        // 32767 is QLineEdit's default limit, so the fields set no shorter one.
        QCOMPARE(edit->maxLength(), 32767);
    }
    // Also guards the loop above, which would pass without checking anything if no field were
    // found.
    QCOMPARE(m_window->findChildren<QLineEdit*>().size(), 6);
}

void WindowLayoutTest::onlyTextFieldsTakeFocus()
{
    for (const QWidget* widget : m_window->findChildren<QWidget*>()) {
        const bool isField = qobject_cast<const QLineEdit*>(widget) != nullptr;
        // Comparing the two booleans checks both directions: a field that refuses focus fails, and
        // so does a label, icon or frame that accepts it.
        QCOMPARE(widget->focusPolicy() != Qt::NoFocus, isField);
    }
}

void WindowLayoutTest::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const auto row = [](const char* control, const char16_t* name, const char16_t* description) {
        QTest::newRow(control) << QString::fromUtf16(name) << QString::fromUtf16(description);
    };
    // A field is named after the caption beside it and described by its unit, so the expected
    // strings match the label texts in controlGeometry_data().
    row("strD", u"Диаметр фрезы", u"мм");
    row("strN", u"Кол-во зубьев", u"шт");
    row("strVs", u"Скорость резания", u"м/мин");
    row("strFz", u"Подача на зуб", u"мм");
    row("strS", u"Обороты шпинделя", u"об/мин");
    row("strF", u"Подача минутная", u"мм/мин");
    // An icon shares the name of the field it stands next to and has no description.
    row("ImVs", u"Скорость резания", u"");
    row("ImFz", u"Подача на зуб", u"");
    row("ImS", u"Обороты шпинделя", u"");
    row("ImF", u"Подача минутная", u"");
}

void WindowLayoutTest::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    auto* widget = m_window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

int main(int argc, char* argv[])
{
    // Only the type is handed over: no test object, and so no window, exists before
    // runWindowTests() is entered.
    return millcalc::support::runWindowTests<WindowLayoutTest>(argc, argv);
}

#include "window_layout_test.moc"
