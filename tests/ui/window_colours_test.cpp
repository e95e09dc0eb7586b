// SPDX-License-Identifier: MIT
// The window's colours under a hostile desktop: a dark palette set by the application, or (run with
// MILLCALC_EXPECT_DARK_THEME=1 on X11) a dark GTK theme through the GNOME platform theme. Grabs
// the window, the feedback box and a field's context menu and measures what is drawn: every caption, unit and field
// text stands out from the pixels behind it, and the credit label is drawn in exactly its own colours.
#include "offscreen_main.h"
#include "ui/look.h"
#include "window_fixture.h"
#include "window_poller.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;

namespace {

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text's box holds: the colour behind the text (the commonest), and the ink, the pixel that
// stands out most from it (the core of a glyph, not its anti-aliased edge).
struct Drawn
{
    QColor background;
    QColor ink;
    double ratio = 1;
};

// A box in logical pixels as the pixels of an image grabbed at its device pixel ratio.
QRect inDevicePixels(const QImage& image, const QRect& box)
{
    const qreal ratio = image.devicePixelRatio();
    return {qRound(box.left() * ratio), qRound(box.top() * ratio), qRound(box.width() * ratio),
            qRound(box.height() * ratio)};
}

// The box is in logical pixels.
Drawn drawnIn(const QImage& image, const QRect& box)
{
    const QRect pixels = inDevicePixels(image, box);
    std::map<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xff000000];
        }
    }
    Drawn drawn;
    drawn.background = QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first);
    for (const auto& [rgb, count] : counts) {
        if (const double ratio = contrast(QColor(rgb), drawn.background); ratio > drawn.ratio) {
            drawn.ratio = ratio;
            drawn.ink = QColor(rgb);
        }
    }
    return drawn;
}

QRect boxIn(const QWidget& window, const QWidget& widget)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

QPalette darkPalette()
{
    QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    return dark;
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128 && palette.color(QPalette::WindowText).lightness() > 128;
}

// Qt 6.6 added a role for the accent colour, which a palette does not take from its selection: one
// that sets only the selection keeps Qt's own accent. So the fixed palette sets it, to the
// selection's colour, as long as Qt still leaves it apart.
template<typename Palette>
void checkAccentIsTheSelection()
{
    if constexpr (requires { Palette::Accent; }) {
        const Palette fixed = ui::fixedPalette();
        const QColor selection = fixed.color(Palette::Active, Palette::Highlight);
        Palette selectionOnly;
        selectionOnly.setColor(Palette::Highlight, selection);
        QVERIFY(selectionOnly.color(Palette::Accent) != selection);
        for (const auto group : {Palette::Active, Palette::Inactive, Palette::Disabled}) {
            QCOMPARE(fixed.color(group, Palette::Accent), fixed.color(group, Palette::Highlight));
        }
    } else {
        QSKIP("this Qt has no accent role");
    }
}

} // namespace

class WindowColoursTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_window.reset(); }

    void textsStandOut_data();
    void textsStandOut();
    void creditLabelInItsOwnColours();
    void windowIgnoresTheApplicationPalette();
    void selectionStandsOut();
    void feedbackBoxStandsOut();
    void contextMenuInTheWindowsColours();
    void paletteSetsEveryRole();
    void accentIsTheSelection() { checkAccentIsTheSelection<QPalette>(); }

private:
    QImage m_shot;
    std::unique_ptr<ui::FrmMain> m_window;
};

void WindowColoursTest::initTestCase()
{
    if (qgetenv("MILLCALC_EXPECT_DARK_THEME") == "1") {
        // The hostile case must really be there, or the checks below prove nothing.
        QVERIFY2(isDark(QApplication::palette()), "the platform theme did not make the application palette dark");
    } else {
        QApplication::setPalette(darkPalette());
    }
    m_window = millcalc::support::shownWindow();
    // Every field holds text: S is derived in exponent form, F is a long whole number.
    for (const auto& [name, text] : {std::pair {"strD", "1"}, {"strN", "4"}, {"strFz", "0.1"}, {"strVs", "40000"}}) {
        millcalc::support::type(field(*m_window, name), QString::fromLatin1(text));
    }
    m_window->setFocus();
    QVERIFY(!field(*m_window, "strS")->text().isEmpty() && !field(*m_window, "strF")->text().isEmpty());
    m_shot = m_window->grab().toImage();
    QCOMPARE(m_shot.deviceIndependentSize().toSize(), QSize(281, 316));
}

void WindowColoursTest::textsStandOut_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Label54", "Label57", "Label64", "Label66", "Label69", "Label71", "Label53", "Label58", "Label65", "Label67",
          "Label70", "Label72", "strD", "strN", "strVs", "strFz", "strS", "strF"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void WindowColoursTest::textsStandOut()
{
    QFETCH(QString, name);
    const QWidget* widget = m_window->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QRect box = boxIn(*m_window, *widget);
    if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
        // Inside the frame: the field's own background and its text.
        box = box.adjusted(3, 3, -3, -3);
    }
    const Drawn drawn = drawnIn(m_shot, box);
    qInfo("%s: ink %s on %s, %.2f : 1", qPrintable(name), qPrintable(drawn.ink.name()),
          qPrintable(drawn.background.name()), drawn.ratio);
    QVERIFY2(drawn.ratio >= 4.5, qPrintable(QStringLiteral("%1 : 1").arg(drawn.ratio, 0, 'f', 2)));
}

void WindowColoursTest::creditLabelInItsOwnColours()
{
    const QColor background(204, 204, 204);
    const QColor credit(128, 128, 255);
    const QRect box = boxIn(*m_window, *label(*m_window, "Logo"));
    const Drawn drawn = drawnIn(m_shot, box);
    QCOMPARE(drawn.background, background);
    QCOMPARE(drawn.ink, credit);
    // Every other pixel is a blend of the two, as anti-aliasing makes it: one coverage for all three
    // channels, mixed at the gamma Qt blends smoothed text at: 2.31 on Windows, as Windows itself
    // does (at 150 % DirectWrite smooths the credit; at 100 % GDI draws it unsmoothed), and 1 for
    // FreeType's TrueType fonts elsewhere.
#ifdef Q_OS_WIN
    constexpr double gamma = 2.31;
#else
    constexpr double gamma = 1;
#endif
    const auto linear = [](int channel) { return std::pow(channel / 255.0, gamma); };
    const QRect pixels = inDevicePixels(m_shot, box);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor pixel = m_shot.pixelColor(x, y);
            const double t =
                (linear(pixel.red()) - linear(background.red())) / (linear(credit.red()) - linear(background.red()));
            const auto blend = [&](int from, int to) {
                return 255 * std::pow(linear(from) + t * (linear(to) - linear(from)), 1 / gamma);
            };
            QVERIFY2(t >= 0 && t <= 1 && std::abs(pixel.green() - blend(background.green(), credit.green())) <= 3 &&
                         std::abs(pixel.blue() - blend(background.blue(), credit.blue())) <= 3,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(pixel.name()).arg(x).arg(y)));
        }
    }
}

// What the window draws does not depend on the application's palette at all: with the fixed
// palette as the application's, every pixel is the same as under the hostile one.
void WindowColoursTest::windowIgnoresTheApplicationPalette()
{
    const QPalette hostile = QApplication::palette();
    QApplication::setPalette(ui::fixedPalette());
    const QImage plain = m_window->grab().toImage();
    QApplication::setPalette(hostile);
    QCOMPARE(plain, m_shot);
}

void WindowColoursTest::selectionStandsOut()
{
    QLineEdit* edit = field(*m_window, "strVs");
    edit->setFocus();
    edit->selectAll();
    const QImage shot = m_window->grab().toImage();
    const QRect box = boxIn(*m_window, *edit).adjusted(3, 3, -3, -3);
    const QColor highlight = ui::fixedPalette().color(QPalette::Active, QPalette::Highlight);
    int highlighted = 0;
    const QRect pixels = inDevicePixels(shot, box);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            highlighted += shot.pixelColor(x, y) == highlight ? 1 : 0;
        }
    }
    QVERIFY2(highlighted > 50, qPrintable(QString::number(highlighted)));
    const QRect selected = box.adjusted(box.width() / 4, 0, -box.width() / 4, 0);
    const Drawn drawn = drawnIn(shot, selected);
    qInfo("selection: ink %s on %s, %.2f : 1", qPrintable(drawn.ink.name()), qPrintable(drawn.background.name()),
          drawn.ratio);
    QCOMPARE(drawn.background, highlight);
    QVERIFY(drawn.ratio >= 4.5);
    edit->deselect();
    m_window->setFocus();
}

void WindowColoursTest::feedbackBoxStandsOut()
{
    QImage shot;
    QRect text;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll.stop();
        shot = box->grab().toImage();
        if (const QLabel* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            text = QRect(message->mapTo(box, QPoint(0, 0)), message->size());
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QTest::mouseClick(label(*m_window, "Logo"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!shot.isNull(), 2000);
    QVERIFY(!text.isEmpty());
    const Drawn drawn = drawnIn(shot, text);
    qInfo("feedback box: ink %s on %s, %.2f : 1", qPrintable(drawn.ink.name()), qPrintable(drawn.background.name()),
          drawn.ratio);
    QCOMPARE(drawn.background, ui::fixedPalette().color(QPalette::Window));
    QVERIFY(drawn.ratio >= 4.5);
}

// A field's context menu is a window of its own, which inherits no colours from the field: drawn in
// the window's, it has the fields' white behind its entries (Fusion draws a menu on the base colour),
// as light as the window it opens over, and every enabled entry stands out from it.
void WindowColoursTest::contextMenuInTheWindowsColours()
{
    QLineEdit* strD = field(*m_window, "strD");
    strD->setFocus();
    strD->selectAll();
    QImage shot;
    QList<QRect> enabled;
    const bool seen = millcalc::support::whileUp<QMenu>(
        [strD] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), strD->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(strD, &event);
        },
        [&](QMenu* menu) {
            shot = menu->grab().toImage();
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator() && action->isEnabled()) {
                    enabled.append(menu->actionGeometry(action));
                }
            }
        });
    QVERIFY(seen);
    QVERIFY(!enabled.isEmpty());
    const QColor base = ui::fixedPalette().color(QPalette::Base);
    QCOMPARE(drawnIn(shot, QRect(QPoint(), shot.deviceIndependentSize().toSize())).background, base);
    for (const QRect& entry : enabled) {
        const Drawn drawn = drawnIn(shot, entry);
        qInfo("menu entry: ink %s on %s, %.2f : 1", qPrintable(drawn.ink.name()), qPrintable(drawn.background.name()),
              drawn.ratio);
        QCOMPARE(drawn.background, base);
        QVERIFY(drawn.ratio >= 4.5);
    }
    m_window->setFocus();
}

// Every colour role this Qt has, in every group: a role left out keeps Qt's default, which follows
// no theme of ours.
void WindowColoursTest::paletteSetsEveryRole()
{
    const QPalette palette = ui::fixedPalette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QVERIFY2(role == QPalette::NoRole || palette.isBrushSet(group, static_cast<QPalette::ColorRole>(role)),
                     qPrintable(QStringLiteral("role %1, group %2").arg(role).arg(group)));
        }
    }
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<WindowColoursTest>(argc, argv);
}

#include "window_colours_test.moc"
