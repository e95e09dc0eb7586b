// SPDX-License-Identifier: MIT
// The animated window icon and the feedback box behind the credit label, headless and (run once
// more by ctest) on Wayland, natively and through XWayland. MILLCALC_EXPECT_STILL_ICON=1 says the
// platform is one where the window system shows no window icon, so the icon must not animate.
#include "offscreen_main.h"
#include "ui/feedback_box.h"
#include "ui/feedback_settings.h"
#include "ui/icon_animation.h"
#include "window_fixture.h"
#include "window_poller.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;

namespace {

// The time each frame of the icon stands, 20 ms, 50 frames a second: this literal is the one that
// pins it. The code takes its interval from the build's setting (ui/CMakeLists.txt), so a change
// there fails here until it is made on purpose in both.
constexpr int kPinnedIntervalMs = 20;

QImage premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage frameImage(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32), 1.0).toImage();
}

// The frame the window shows as its icon, -1 if none of them.
int shownFrame(const QWidget& window, const ui::IconAnimation& animation)
{
    for (int i = 0; i < ui::kIconFrameCount; ++i) {
        if (window.windowIcon().cacheKey() == animation.image1(i).cacheKey()) {
            return i;
        }
    }
    return -1;
}

// What a modal box looked like while it was up; the box is closed with its OK button.
struct SeenBox
{
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    QMessageBox::Icon icon = QMessageBox::Information;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    const QWindow* transientParent = nullptr;
    // The window style Windows gave the box (GWL_STYLE); 0 elsewhere.
    qint64 nativeStyle = 0;
};

void clickOk(QMessageBox* box)
{
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

// Runs an action that is expected to open a modal box, now or from the event loop, and inspects and
// closes the box from inside its own event loop, so that the test never blocks.
SeenBox whileBoxIsUp(const std::function<void()>& open, const std::function<void(QMessageBox*)>& close = clickOk)
{
    SeenBox seen;
    millcalc::support::whileUp<QMessageBox>(open, [&seen, &close](QMessageBox* box) {
        seen = {true,
                box->windowTitle(),
                box->text(),
                box->standardButtons(),
                static_cast<int>(box->buttons().size()),
                box->icon(),
                box->windowModality(),
                box->parentWidget(),
                box->windowHandle() != nullptr ? box->windowHandle()->transientParent() : nullptr};
#ifdef Q_OS_WIN
        seen.nativeStyle = GetWindowLongPtrW(reinterpret_cast<HWND>(box->winId()), GWL_STYLE);
#endif
        close(box);
    });
    return seen;
}

bool stillIconExpected()
{
    return qEnvironmentVariable("MILLCALC_EXPECT_STILL_ICON") == QLatin1String("1");
}

} // namespace

class IconAndFeedbackTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { millcalc::support::closeWindow(m_window); }

    void windowMapsAtItsSize();
    void timerRunsFromCreationWhereTheIconIsShown();
    void framesAreDistinctAndPrebuilt();
    void ticksWrapAfterTwentyFour();
    void iconKeepsChangingOnItsOwn();
    void windowsHoldsEachFrameDrawnAtItsSize();
    void stillIconIsTheFirstFrame();
    void feedbackBoxOnClick();
    void feedbackBoxLeavesFieldsAlone();
    void feedbackBoxOnF1();
    void creditLabelIsAnAccessibleLink();

private:
    ui::IconAnimation* animation() const { return m_window->findChild<ui::IconAnimation*>(); }

    std::unique_ptr<ui::FrmMain> m_window;
};

void IconAndFeedbackTest::windowMapsAtItsSize()
{
    // On the platform the run asked for (its name, before any of its options), not a fallback Qt
    // chose instead.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0));
    }
    const QWindow* window = m_window->windowHandle();
    QVERIFY(window != nullptr);
    QVERIFY(window->isExposed());
    QCOMPARE(window->size(), QSize(281, 316));
}

void IconAndFeedbackTest::timerRunsFromCreationWhereTheIconIsShown()
{
    const ui::FrmMain fresh;
    const auto* started = fresh.findChild<ui::IconAnimation*>();
    QVERIFY(started != nullptr);
    QCOMPARE(started->timer().isActive(), !stillIconExpected());
    QCOMPARE(started->timer().interval(), kPinnedIntervalMs);
    QCOMPARE(started->iconFrame(), std::uint16_t {0});
    // Until the first tick the window shows the panel it starts with, at both sizes, and on a
    // high-density screen at twice each too: each picture as drawn, not one scaled from another.
    const QIcon shown = fresh.windowIcon();
    const bool dense = qApp->devicePixelRatio() > 1;
    for (const int size : {16, 32}) {
        for (const qreal ratio : dense ? QList<qreal> {1, 2} : QList<qreal> {1}) {
            const QString drawn =
                QStringLiteral(":/assets/panel-%1%2.png").arg(size).arg(ratio > 1 ? QStringLiteral("@2x") : QString());
            const QImage expected(drawn);
            QVERIFY2(!expected.isNull(), qPrintable(drawn));
            const QImage image = shown.pixmap(QSize(size, size), ratio).toImage();
            QCOMPARE(image.size(), expected.size());
            QVERIFY2(premultiplied(image) == premultiplied(expected), qPrintable(drawn));
        }
    }
    // And no other size. Qt 6.8 lists a size once however many pictures have it (here the small
    // panel at twice the density and the large one at its own), Qt 6.4 once for each picture.
    QList<QSize> sizes = shown.availableSizes();
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    QCOMPARE(sizes, dense ? QList<QSize>({{16, 16}, {32, 32}, {64, 64}}) : QList<QSize>({{16, 16}, {32, 32}}));
    QVERIFY(shown.cacheKey() != started->image1(0).cacheKey());
}

void IconAndFeedbackTest::framesAreDistinctAndPrebuilt()
{
    // Sizes the window system takes in its own pixels, not smaller ones of twice the density. On
    // Windows the small and the large icon at 100, 125, 150 and 200 %; elsewhere 32 x 32 alone,
    // which X11 sends at every frame.
#ifdef Q_OS_WIN
    const QList<QSize> sizes {{16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {64, 64}};
#else
    const QList<QSize> sizes {{32, 32}};
#endif
    std::set<QByteArray> distinct;
    for (int i = 0; i < ui::kIconFrameCount; ++i) {
        const QIcon& frame = animation()->image1(i);
        QCOMPARE(frame.availableSizes(), sizes);
        QCOMPARE(frame.pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
        const QImage image = frameImage(frame);
        QVERIFY(image.hasAlphaChannel());
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    QCOMPARE(distinct.size(), std::size_t {ui::kIconFrameCount});
}

void IconAndFeedbackTest::ticksWrapAfterTwentyFour()
{
    ui::IconAnimation* icon = animation();
    // The running timer must not step the animation in between: nothing here returns to the loop.
    const std::uint16_t start = icon->iconFrame();
    for (int i = 0; i < ui::kIconFrameCount; ++i) {
        const int shown = (start + i) % ui::kIconFrameCount;
        icon->tick();
        QCOMPARE(shownFrame(*m_window, *icon), shown);
        QCOMPARE(icon->iconFrame(), std::uint16_t((shown + 1) % ui::kIconFrameCount));
    }
    QCOMPARE(icon->iconFrame(), start);

    while (icon->iconFrame() != 0) {
        icon->tick();
    }
    for (int i = 0; i < ui::kIconFrameCount; ++i) {
        icon->tick();
    }
    QCOMPARE(icon->iconFrame(), std::uint16_t {0});
    icon->tick();
    QCOMPARE(shownFrame(*m_window, *icon), 0);
    QCOMPARE(icon->iconFrame(), std::uint16_t {1});
}

void IconAndFeedbackTest::iconKeepsChangingOnItsOwn()
{
    if (stillIconExpected()) {
        QSKIP("the window system shows no window icon here");
    }
    const ui::IconAnimation& icon = *animation();
    QTRY_VERIFY_WITH_TIMEOUT(shownFrame(*m_window, icon) >= 0, 1000);
    const int before = shownFrame(*m_window, icon);
    QTRY_VERIFY_WITH_TIMEOUT(shownFrame(*m_window, icon) != before, 1000);
#ifdef Q_OS_WIN
    // And each new frame reaches Windows: the icon it holds for the window is replaced.
    const auto window = reinterpret_cast<HWND>(m_window->winId());
    const auto held = [window] { return SendMessageW(window, WM_GETICON, ICON_BIG, 0); };
    const LRESULT first = held();
    QVERIFY(first != 0);
    QTRY_VERIFY_WITH_TIMEOUT(held() != first, 1000);
#endif
}

void IconAndFeedbackTest::windowsHoldsEachFrameDrawnAtItsSize()
{
#ifdef Q_OS_WIN
    // The small and the large icon Windows holds for the window are the frame as drawn at the
    // sizes the screen's DPI asks for, not a picture scaled from another size.
    ui::IconAnimation* icon = animation();
    const auto window = reinterpret_cast<HWND>(m_window->winId());
    // Two ticks in a row: nothing returns to the event loop, so the timer cannot step in between.
    for (int step = 0; step < 2; ++step) {
        const int shown = icon->iconFrame();
        icon->tick();
        for (const auto& [which, metric] : {std::pair {ICON_SMALL, SM_CXSMICON}, std::pair {ICON_BIG, SM_CXICON}}) {
            const int size = GetSystemMetrics(metric);
            const QString drawn =
                QStringLiteral(":/assets/frames/%1/frame-%2.png").arg(size).arg(shown, 2, 10, QLatin1Char('0'));
            const QImage expected(drawn);
            QVERIFY2(!expected.isNull(), qPrintable(drawn));
            const auto held = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
            QVERIFY(held != nullptr);
            const QImage image = QImage::fromHICON(held);
            QCOMPARE(image.size(), expected.size());
            QVERIFY2(premultiplied(image) == premultiplied(expected), qPrintable(drawn));
        }
    }
#else
    QSKIP("the window system takes the frame at its one size");
#endif
}

void IconAndFeedbackTest::stillIconIsTheFirstFrame()
{
    if (!stillIconExpected()) {
        QSKIP("the icon animates here");
    }
    const ui::IconAnimation& icon = *animation();
    QVERIFY(!icon.timer().isActive());
    QCOMPARE(shownFrame(*m_window, icon), 0);
}

void IconAndFeedbackTest::feedbackBoxOnClick()
{
    const SeenBox box = whileBoxIsUp([this] { QTest::mouseClick(label(*m_window, "Logo"), Qt::LeftButton); });
    QVERIFY(box.seen);
    // The box's texts as users see them, kept here on purpose beside ui/texts.h.
    QCOMPARE(box.title, QStringLiteral("Обратная связь"));
    const QString expected = QStringLiteral("           ICQ ") + QString::fromUtf8(ui::kMessengerNumber) +
        QStringLiteral("\r\n     e-Mail ") + QString::fromUtf8(ui::kEmailAddress) + QStringLiteral("\r\nSite  ") +
        QString::fromUtf8(ui::kWebAddress);
    QCOMPARE(box.text, expected);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.parent, m_window.get());
    // So that the window system places the box over the window (Wayland compositors too).
    QCOMPARE(box.transientParent, m_window->windowHandle());
#ifdef Q_OS_WIN
    // A title with the window menu and its close box; no minimise or maximise box, no sizing border.
    QCOMPARE(box.nativeStyle & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
             qint64 {WS_CAPTION | WS_SYSMENU});
#endif
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void IconAndFeedbackTest::feedbackBoxLeavesFieldsAlone()
{
    millcalc::support::type(field(*m_window, "strD"), QStringLiteral("10"));
    millcalc::support::type(field(*m_window, "strVs"), QStringLiteral("100"));
    const CuttingData before = m_window->data();
    QStringList texts;
    for (const QLineEdit* edit : m_window->findChildren<QLineEdit*>()) {
        texts.append(edit->text());
    }

    // A press that does not end over the label is no click.
    QLabel* logo = label(*m_window, "Logo");
    QTest::mousePress(logo, Qt::LeftButton);
    QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    QVERIFY(whileBoxIsUp([logo] { QTest::mouseClick(logo, Qt::LeftButton); }).seen);
    QCOMPARE(m_window->data(), before);
    QStringList after;
    for (const QLineEdit* edit : m_window->findChildren<QLineEdit*>()) {
        after.append(edit->text());
    }
    QCOMPARE(after, texts);
}

// The credit label is no stop of the fields' tab order; F1 opens the box from the keyboard, and
// Escape closes it with nothing changed.
void IconAndFeedbackTest::feedbackBoxOnF1()
{
    if (!m_window->isActiveWindow()) {
        // Headless weston has no seat, so no window of it is ever active and no shortcut fires.
        QSKIP("the window system made no window active");
    }
    QLineEdit* strVs = field(*m_window, "strVs");
    millcalc::support::type(field(*m_window, "strD"), QStringLiteral("10"));
    millcalc::support::type(strVs, QStringLiteral("100"));
    const CuttingData before = m_window->data();
    const SeenBox box = whileBoxIsUp([strVs] { QTest::keyClick(strVs, Qt::Key_F1); },
                                     [](QMessageBox* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Обратная связь"));
    QCOMPARE(box.parent, m_window.get());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(m_window->data(), before);
    QCOMPARE(strVs->text(), QStringLiteral("100"));
    QCOMPARE(field(*m_window, "strS")->text(), QStringLiteral("3183.098"));
}

void IconAndFeedbackTest::creditLabelIsAnAccessibleLink()
{
    QAccessibleInterface* logo = QAccessible::queryAccessibleInterface(label(*m_window, "Logo"));
    QVERIFY(logo != nullptr);
    QCOMPARE(logo->role(), QAccessible::Link);
    QCOMPARE(logo->text(QAccessible::Name), ui::creditText().trimmed());
    QAccessibleActionInterface* actions = logo->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList {QStringLiteral("F1")});
    const SeenBox box = whileBoxIsUp([actions] { actions->doAction(QAccessibleActionInterface::pressAction()); });
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Обратная связь"));
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<IconAndFeedbackTest>(argc, argv);
}

#include "icon_and_feedback_test.moc"
