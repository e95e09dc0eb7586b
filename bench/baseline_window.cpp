// SPDX-License-Identifier: MIT
// The toolkit's floor: a bare Qt window with the calculator's widgets at the same places, in the
// same fonts and colours, with no logic. `./dev bench` compares the calculator with it.
//
// Its one handler stands for a key release in strVs: it sets the text of three fields, strVs (its
// own text again, as the sanitiser writes it back), strS and strF (both a copy of strVs), so strS
// shows a new value after every key that changes strVs.
//
// With --icon-timer it also changes its window icon every 20 ms the plain Qt way, converting a
// QImage frame to a QIcon each tick and flushing the X connection so the change really goes out:
// the cost the calculator's animated icon is measured against.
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

#include <array>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

// 15 twips a pixel at 96 dpi.
QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

enum class Kind { Caption, Unit, Field, Image };

struct Control
{
    const char* name;
    Kind kind;
    int group;
    QRect geometry;
    const char* text;
};

const std::array<Control, 23> kControls {{
    {"Label54", Kind::Caption, 0, twips(840, 240, 1215, 255), "Диаметр фрезы"},
    {"strD", Kind::Field, 0, twips(2160, 240, 855, 285), nullptr},
    {"Label53", Kind::Unit, 0, twips(3120, 240, 255, 255), "мм"},
    {"Label57", Kind::Caption, 0, twips(960, 720, 1215, 255), "Кол-во зубьев"},
    {"strN", Kind::Field, 0, twips(2160, 720, 855, 285), nullptr},
    {"Label58", Kind::Unit, 0, twips(3120, 720, 255, 255), "шт"},
    {"Label64", Kind::Caption, 1, twips(330, 240, 1455, 255), "Скорость резания"},
    {"ImVs", Kind::Image, 1, twips(1800, 225, 360, 360), nullptr},
    {"strVs", Kind::Field, 1, twips(2145, 240, 855, 285), nullptr},
    {"Label65", Kind::Unit, 1, twips(3090, 240, 615, 255), "м/мин"},
    {"Label66", Kind::Caption, 1, twips(330, 720, 1215, 255), "Подача на зуб"},
    {"ImFz", Kind::Image, 1, twips(1800, 705, 360, 360), nullptr},
    {"strFz", Kind::Field, 1, twips(2145, 720, 855, 285), nullptr},
    {"Label67", Kind::Unit, 1, twips(3090, 720, 255, 255), "мм"},
    {"Label69", Kind::Caption, 2, twips(240, 360, 1695, 255), "Обороты шпинделя"},
    {"ImS", Kind::Image, 2, twips(1800, 345, 360, 360), nullptr},
    {"strS", Kind::Field, 2, twips(2160, 360, 855, 285), nullptr},
    {"Label70", Kind::Unit, 2, twips(3120, 360, 615, 255), "об/мин"},
    {"Label71", Kind::Caption, 2, twips(360, 840, 1575, 255), "Подача минутная"},
    {"ImF", Kind::Image, 2, twips(1800, 825, 360, 360), nullptr},
    {"strF", Kind::Field, 2, twips(2160, 840, 855, 285), nullptr},
    {"Label72", Kind::Unit, 2, twips(3120, 840, 735, 255), "мм/мин"},
    {"Logo", Kind::Caption, -1, twips(1920, 4440, 2055, 255), "  © Команда millcalc"},
}};

const std::array<QRect, 3> kGroups {twips(240, 120, 3735, 1215), twips(240, 1440, 3735, 1215),
                                    twips(240, 2760, 3735, 1335)};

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

// Twenty-four 16 x 16 frames of a dot that walks round the edge, drawn here so that the baseline
// needs no file.
std::vector<QImage> iconFrames()
{
    std::vector<QImage> frames;
    for (int i = 0; i < 24; ++i) {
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
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, window, [window, frames = iconFrames(), next = 0]() mutable {
        window->setWindowIcon(QIcon(QPixmap::fromImage(frames[next])));
        next = (next + 1) % 24;
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_flush(x11->connection());
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // fonts-wine's Tahoma, which fontconfig does not index, so the letters are the calculator's.
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QApplication::setFont(tahoma(8.25));

    QWidget window;
    window.setObjectName(QStringLiteral("FrmMain"));
    window.setWindowTitle(QStringLiteral("Расчет режимов резания"));
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(281, 316);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(204, 204, 204));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    std::array<QGroupBox*, 3> groups {};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        groups[i] = new QGroupBox(&window);
        groups[i]->setObjectName(QStringLiteral("Frm%1").arg(i));
        groups[i]->setGeometry(kGroups[i]);
    }

    QLineEdit* strVs = nullptr;
    QLineEdit* strS = nullptr;
    QLineEdit* strF = nullptr;
    for (const Control& control : kControls) {
        QWidget* parent = control.group < 0 ? &window : groups[static_cast<std::size_t>(control.group)];
        QWidget* widget = nullptr;
        if (control.kind == Kind::Field) {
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
        } else {
            auto* label = new QLabel(parent);
            if (control.text != nullptr) {
                label->setText(QString::fromUtf8(control.text));
            }
            QPalette colours = label->palette();
            if (control.kind == Kind::Caption) {
                colours.setColor(QPalette::WindowText, QColor(0, 0, 64));
            }
            label->setPalette(colours);
            widget = label;
        }
        widget->setObjectName(QString::fromLatin1(control.name));
        widget->setGeometry(control.geometry);
    }

    auto* logo = window.findChild<QLabel*>(QStringLiteral("Logo"));
    QFont small = tahoma(6.75);
    small.setUnderline(true);
    logo->setFont(small);
    logo->setAlignment(Qt::AlignCenter);
    QPalette logoColours = logo->palette();
    logoColours.setColor(QPalette::WindowText, QColor(128, 128, 255));
    logo->setPalette(logoColours);
    logo->setCursor(Qt::WhatsThisCursor);

    strVs->installEventFilter(new KeyReleaseHandler(strVs, strS, strF));
    if (QApplication::arguments().contains(QStringLiteral("--icon-timer"))) {
        startIconTimer(&window);
    }

    window.show();
    return app.exec();
}
