// SPDX-License-Identifier: MIT
// The toolkit's floor: a bare Qt window with the calculator's widgets at the same places, in the
// same fonts and colours, with no logic. `./dev bench` compares the calculator with it. The places,
// texts and fonts come from the window's own layout table and build settings, all header-only, so
// the bare window links none of the calculator's code. With --print-fields it only prints where the
// text fields and the credit label are, for xprobe and the window-manager test to click.
//
// Its one handler stands for a key release in strVs: it sets the text of three fields, strVs (its
// own text again, as the sanitiser writes it back), strS and strF (both a copy of strVs), so strS
// shows a new value after every key that changes strVs.
//
// With --print-icon it only prints the animated icon's frame count and interval, for the report.
//
// With --icon-timer it also changes its window icon as often as the calculator's animation does
// (icon_settings.h), the plain Qt way, converting a
// QImage frame to a QIcon each tick and flushing the X connection so the change really goes out:
// the cost the calculator's animated icon is measured against.
#include "ui/feedback_settings.h"
#include "ui/font_settings.h"
#include "ui/icon_settings.h"
#include "ui/layout.h"
#include "ui/look.h"
#include "ui/texts.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

using millcalc::ui::Control;
using millcalc::ui::ControlKind;
using millcalc::ui::kControls;
using millcalc::ui::kInWindow;
using millcalc::ui::toPixels;

// Where a control sits in the window's client area, through its group box.
QRect inWindow(const Control& control)
{
    QRect rect = toPixels(control.geometry);
    if (control.container != kInWindow) {
        rect.translate(toPixels(kControls.at(static_cast<std::size_t>(control.container)).geometry).topLeft());
    }
    return rect;
}

// The text fields' places, "name x y width height" a line, for the probe that clicks into them.
void printFields()
{
    for (const Control& control : kControls) {
        if (control.kind == ControlKind::TextField || control.kind == ControlKind::Credit) {
            const QRect rect = inWindow(control);
            std::printf("%s %d %d %d %d\n", control.name, rect.x(), rect.y(), rect.width(), rect.height());
        }
    }
}

QFont tahoma(qreal points)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

class KeyReleaseHandler : public QObject
{
public:
    KeyReleaseHandler(QLineEdit* vs, QLineEdit* s, QLineEdit* f)
        : QObject(vs)
        , m_vs(vs)
        , m_s(s)
        , m_f(f)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const QString text = m_vs->text();
            m_vs->setText(text);
            m_s->setText(text);
            m_f->setText(text);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_vs;
    QLineEdit* m_s;
    QLineEdit* m_f;
};

// As many 16 x 16 frames as the calculator's icon has, a dot walking across a grid six dots wide,
// drawn here so that the baseline needs no file.
std::vector<QImage> iconFrames()
{
    std::vector<QImage> frames;
    for (int i = 0; i < millcalc::ui::kIconFrameCount; ++i) {
        QImage frame(16, 16, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.fillRect(1, 1, 14, 14, QColor(20, 40, 20));
        painter.fillRect(2 + (i % 6) * 2, 2 + (i / 6) * 3, 2, 2, QColor(80, 255, 80));
        frames.push_back(frame);
    }
    return frames;
}

void startIconTimer(QWidget* window)
{
    auto* timer = new QTimer(window);
    timer->setInterval(millcalc::ui::kIconIntervalMs);
    QObject::connect(timer, &QTimer::timeout, window, [window, frames = iconFrames(), next = 0]() mutable {
        window->setWindowIcon(QIcon(QPixmap::fromImage(frames[next])));
        next = (next + 1) % millcalc::ui::kIconFrameCount;
#if QT_CONFIG(xcb)
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_flush(x11->connection());
        }
#endif
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--print-fields") == 0) {
        printFields();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--print-icon") == 0) {
        std::printf("%d %d\n", millcalc::ui::kIconFrameCount, millcalc::ui::kIconIntervalMs);
        return 0;
    }
    QApplication app(argc, argv);
    // The Tahoma the calculator registers when the font configuration does not list it, so the
    // letters are the calculator's.
    QFontDatabase::addApplicationFont(QString::fromUtf8(millcalc::ui::kTahomaFile));
    QApplication::setFont(tahoma(millcalc::ui::kWindowPointSize));

    QWidget window;
    window.setObjectName(QStringLiteral("FrmMain"));
    window.setWindowTitle(QString::fromUtf16(millcalc::ui::kWindowTitle));
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(millcalc::ui::kClientSize);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, millcalc::ui::kWindowColour);
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    std::vector<QWidget*> widgets;
    QLineEdit* strVs = nullptr;
    QLineEdit* strS = nullptr;
    QLineEdit* strF = nullptr;
    for (const Control& control : kControls) {
        QWidget* parent =
            control.container == kInWindow ? &window : widgets.at(static_cast<std::size_t>(control.container));
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::Group:
            widget = new QGroupBox(parent);
            break;
        case ControlKind::TextField: {
            auto* edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignCenter);
            widget = edit;
            if (std::strcmp(control.name, "strVs") == 0) {
                strVs = edit;
            } else if (std::strcmp(control.name, "strS") == 0) {
                strS = edit;
            } else if (std::strcmp(control.name, "strF") == 0) {
                strF = edit;
            }
            break;
        }
        case ControlKind::Caption:
        case ControlKind::Unit:
        case ControlKind::Indicator: {
            auto* label = new QLabel(parent);
            if (control.text != nullptr) {
                label->setText(QString::fromUtf16(control.text));
            }
            if (control.kind == ControlKind::Caption) {
                QPalette colours = label->palette();
                colours.setColor(QPalette::WindowText, millcalc::ui::kCaptionColour);
                label->setPalette(colours);
            }
            widget = label;
            break;
        }
        case ControlKind::Credit: {
            auto* logo = new QLabel(QString::fromUtf8(millcalc::ui::kCreditText), parent);
            QFont small = tahoma(millcalc::ui::kCreditPointSize);
            small.setUnderline(true);
            logo->setFont(small);
            logo->setAlignment(Qt::AlignCenter);
            QPalette colours = logo->palette();
            colours.setColor(QPalette::WindowText, millcalc::ui::kCreditColour);
            logo->setPalette(colours);
            logo->setCursor(Qt::WhatsThisCursor);
            widget = logo;
            break;
        }
        }
        widget->setObjectName(QString::fromLatin1(control.name));
        widget->setGeometry(toPixels(control.geometry));
        widgets.push_back(widget);
    }

    strVs->installEventFilter(new KeyReleaseHandler(strVs, strS, strF));
    if (QApplication::arguments().contains(QStringLiteral("--icon-timer"))) {
        startIconTimer(&window);
    }

    window.show();
    return app.exec();
}
