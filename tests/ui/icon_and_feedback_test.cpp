// SPDX-License-Identifier: MIT
// The animated window icon and the feedback box behind the credit label.
#include "offscreen_main.h"
#include "ui/feedback_box.h"
#include "ui/feedback_settings.h"
#include "ui/icon_animation.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <set>
#include <vector>

#ifdef MILLCALC_HAVE_XCB
#include <xcb/xcb.h>
#endif

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;

namespace {

QImage frameImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16), 1.0).toImage();
}

#ifdef MILLCALC_HAVE_XCB
// A frame as _NET_WM_ICON holds it: width, height and ARGB pixels of each size, from the files.
std::vector<std::uint32_t> netWmIcon(int frame)
{
    std::vector<std::uint32_t> value;
    const QString path = QStringLiteral(":/assets/frames/frame-%1").arg(frame, 2, 10, QLatin1Char('0'));
    for (const QString& suffix : {QStringLiteral(".png"), QStringLiteral("@2x.png")}) {
        const QImage image = QImage(path + suffix).convertToFormat(QImage::Format_ARGB32);
        value.push_back(static_cast<std::uint32_t>(image.width()));
        value.push_back(static_cast<std::uint32_t>(image.height()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                value.push_back(image.pixel(x, y));
            }
        }
    }
    return value;
}

// The window's _NET_WM_ICON as the X server has it now.
std::vector<std::uint32_t> iconProperty(xcb_connection_t* connection, const QWidget& window)
{
    constexpr char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    std::vector<std::uint32_t> value;
    if (atom == nullptr) {
        return value;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 1 << 16), nullptr);
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        value.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    std::free(atom);
    return value;
}
#endif

// The frame the window system shows for the window, -1 if none of them: on X11 what the server
// holds, elsewhere the window's icon.
int shownFrame(const QWidget& window, const ui::IconAnimation& animation)
{
#ifdef MILLCALC_HAVE_XCB
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        const std::vector<std::uint32_t> shown = iconProperty(x11->connection(), window);
        for (int i = 0; i < ui::kIconFrameCount; ++i) {
            if (shown == netWmIcon(i)) {
                return i;
            }
        }
        return -1;
    }
#endif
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
};

// Runs an action that is expected to open a modal box, now or from the event loop, and inspects and
// closes the box from inside its own event loop, so that the test never blocks.
SeenBox whileBoxIsUp(const std::function<void()>& open)
{
    SeenBox seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        seen = {true,
                box->windowTitle(),
                box->text(),
                box->standardButtons(),
                static_cast<int>(box->buttons().size()),
                box->icon(),
                box->windowModality(),
                box->parentWidget()};
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    open();
    if (!QTest::qWaitFor([&] { return seen.seen; }, 2000)) {
        qWarning("no modal box opened");
    }
    return seen;
}

} // namespace

class IconAndFeedbackTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { m_window.reset(); }

    void timerRunsFromCreation();
    void framesAreDistinctAndPrebuilt();
    void ticksWrapAfterTwentyFour();
    void iconKeepsChangingOnItsOwn();
    void feedbackBoxOnClick();
    void feedbackBoxLeavesFieldsAlone();
    void creditLabelIsAnAccessibleLink();

private:
    ui::IconAnimation* animation() const { return m_window->findChild<ui::IconAnimation*>(); }

    std::unique_ptr<ui::FrmMain> m_window;
};

void IconAndFeedbackTest::timerRunsFromCreation()
{
    const ui::FrmMain fresh;
    const auto* started = fresh.findChild<ui::IconAnimation*>();
    QVERIFY(started != nullptr);
    QVERIFY(started->timer().isActive());
    QCOMPARE(started->timer().interval(), 20);
    QCOMPARE(started->iconFrame(), std::uint16_t {0});
    // Until the first tick the window shows the panel it starts with, at both sizes.
    QCOMPARE(fresh.windowIcon().availableSizes(), (QList<QSize> {{16, 16}, {32, 32}}));
    QVERIFY(fresh.windowIcon().cacheKey() != started->image1(0).cacheKey());
}

void IconAndFeedbackTest::framesAreDistinctAndPrebuilt()
{
    std::set<QByteArray> distinct;
    for (int i = 0; i < ui::kIconFrameCount; ++i) {
        const QIcon& frame = animation()->image1(i);
        QCOMPARE(frame.availableSizes(), (QList<QSize> {{16, 16}, {32, 32}}));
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
    const ui::IconAnimation& icon = *animation();
    QTRY_VERIFY_WITH_TIMEOUT(shownFrame(*m_window, icon) >= 0, 1000);
    const int before = shownFrame(*m_window, icon);
    QTRY_VERIFY_WITH_TIMEOUT(shownFrame(*m_window, icon) != before, 1000);
}

void IconAndFeedbackTest::feedbackBoxOnClick()
{
    const SeenBox box = whileBoxIsUp([this] { QTest::mouseClick(label(*m_window, "Logo"), Qt::LeftButton); });
    QVERIFY(box.seen);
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

void IconAndFeedbackTest::creditLabelIsAnAccessibleLink()
{
    QAccessibleInterface* logo = QAccessible::queryAccessibleInterface(label(*m_window, "Logo"));
    QVERIFY(logo != nullptr);
    QCOMPARE(logo->role(), QAccessible::Link);
    QCOMPARE(logo->text(QAccessible::Name), ui::creditText().trimmed());
    QAccessibleActionInterface* actions = logo->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    const SeenBox box = whileBoxIsUp([actions] { actions->doAction(QAccessibleActionInterface::pressAction()); });
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Обратная связь"));
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<IconAndFeedbackTest>(argc, argv);
}

#include "icon_and_feedback_test.moc"
