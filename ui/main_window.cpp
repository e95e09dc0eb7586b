// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include "ui/announcer.h"
#include "ui/artwork.h"
#include "ui/credit_label.h"
#include "ui/feedback_box.h"
#include "ui/icon_animation.h"
#include "ui/layout.h"
#include "ui/look.h"
#include "ui/undo_limit.h"
#include "ui/window_font.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QShortcut>

#include <algorithm>

namespace millcalc::ui {

namespace {

// QLineEdit's own default, and the range of a 16-bit position.
constexpr int kMaxFieldLength = 32767;

QString textOf(const Control& control)
{
    return QString::fromUtf16(control.text);
}

QString captionOf(Field field)
{
    return textOf(labelOf(field, ControlKind::Caption));
}

QList<FittedText> captionsAndUnits()
{
    QList<FittedText> texts;
    for (const Control& control : kControls) {
        if (control.kind == ControlKind::Caption || control.kind == ControlKind::Unit) {
            texts.append({textOf(control), toPixels(control.geometry).size()});
        }
    }
    return texts;
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

FrmMain::FrmMain(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Расчет режимов резания"));
    setWindowIcon(startupIcon());
    setFixedSize(kClientSize);
    // Before the controls are made, so that every one of them inherits every colour.
    setPalette(fixedPalette());
    setAutoFillBackground(true);
    setFont(windowFont());

    buildControls();

    m_view = std::make_unique<FieldView>(m_fields, m_indicators);
    m_model = std::make_unique<CuttingDataModel>(*m_view);
    m_animation = new IconAnimation(this);
    m_announcer = new Announcer(m_fields, this);
    // textEdited comes only from the user (typing, pasting, dropping, undo), never from setText.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, i] { textEdited(kFields[i]); });
    }
}

FrmMain::~FrmMain() = default;

void FrmMain::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Only now, with the window mapped and not yet drawn: neither the fitted fonts nor the
    // animation's frames are needed to bring it up. Not in showEvent: Qt sends that before it maps.
    if (visible && !m_shown) {
        m_shown = true;
        fitFonts();
        m_animation->loadFrames();
    }
}

// Measuring the captions loads the font's shaping tables, which the first paint needs anyway. With
// the font the layout was drawn for nothing changes; a wider one gives up size here, before the
// window is first painted.
void FrmMain::fitFonts()
{
    const QFont fitted = fittedFont(font().family(), kWindowPointSize, captionsAndUnits());
    if (fitted != font()) {
        setFont(fitted);
    }
    QFont credit = fittedFont(fitted.family(), kCreditPointSize * fitted.pointSizeF() / kWindowPointSize,
                              {{m_logo->text(), m_logo->size()}});
    credit.setUnderline(true);
    if (credit != m_logo->font()) {
        m_logo->setFont(credit);
    }
}

void FrmMain::buildControls()
{
    std::array<QWidget*, 3> groups {};
    std::size_t groupCount = 0;
    for (const Control& control : kControls) {
        QWidget* container =
            control.container == kInWindow ? this : groups.at(static_cast<std::size_t>(control.container));
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::Group:
            widget = new QGroupBox(container);
            groups.at(groupCount++) = widget;
            break;
        case ControlKind::Caption:
        case ControlKind::Unit: {
            auto* label = new QLabel(textOf(control), container);
            if (control.kind == ControlKind::Caption) {
                setColour(label, QPalette::WindowText, kCaptionColour);
            }
            widget = label;
            break;
        }
        case ControlKind::TextField: {
            auto* edit = new QLineEdit(container);
            edit->setAlignment(Qt::AlignCenter);
            // No cutting value needs more than a few dozen characters; a longer line would cost the
            // toolkit's text layout more than a frame on every key.
            edit->setMaxLength(kMaxFieldLength);
            new UndoLimit(edit);
            edit->setAccessibleName(captionOf(*control.field));
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textChanged, edit, [edit] { fitFieldText(*edit); });
            m_fields[indexOf(*control.field)] = edit;
            widget = edit;
            break;
        }
        case ControlKind::Indicator: {
            auto* image = new QLabel(container);
            image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            image->setAccessibleName(captionOf(*control.field));
            m_indicators[indexOf(*indicatorOf(*control.field))] = image;
            widget = image;
            break;
        }
        case ControlKind::Credit: {
            auto* logo = new CreditLabel(creditText(), container);
            logo->setAlignment(Qt::AlignCenter);
            setColour(logo, QPalette::WindowText, kCreditColour);
            QFont font = this->font();
            font.setPointSizeF(kCreditPointSize);
            font.setUnderline(true);
            logo->setFont(font);
            connect(logo, &CreditLabel::clicked, this, [this] { showFeedbackBox(this); });
            // The label is no stop of the tab order, which belongs to the fields: a key opens the
            // box from the keyboard.
            auto* help = new QShortcut(feedbackKey(), this);
            connect(help, &QShortcut::activated, this, [this] { showFeedbackBox(this); });
            m_logo = logo;
            widget = logo;
            break;
        }
        }
        widget->setObjectName(QLatin1String(control.name));
        widget->setGeometry(toPixels(control.geometry));
    }

    for (std::size_t i = 1; i < kTabOrder.size(); ++i) {
        setTabOrder(m_fields[indexOf(kTabOrder[i - 1])], m_fields[indexOf(kTabOrder[i])]);
    }
}

void FrmMain::applyEdit(Field field)
{
    m_view->startEdit(field);
    m_model->ApplyEdit(field);
    m_announcer->edited(m_view->finishEdit());
}

// A mouse edit (middle-click paste, the context menu, a drop) is followed by no key release in its
// field, so it runs the edit itself, queued until the line edit has finished the change (a drop
// still selects what it inserted). A keyboard edit leaves it to the release that follows.
void FrmMain::textEdited(Field field)
{
    const std::size_t i = indexOf(field);
    if (m_keyDown[i] || m_editQueued[i]) {
        return;
    }
    m_editQueued[i] = true;
    QMetaObject::invokeMethod(
        this,
        [this, i] {
            if (m_editQueued[i]) {
                m_editQueued[i] = false;
                applyEdit(kFields[i]);
            }
        },
        Qt::QueuedConnection);
}

// The window has one size: when a window manager makes it full screen or maximised anyway (from its
// window menu, or at another program's request), the window asks for its normal state back.
void FrmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    constexpr Qt::WindowStates kRefused = Qt::WindowFullScreen | Qt::WindowMaximized;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kRefused)) {
        setWindowState(windowState() & ~kRefused);
    }
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(m_fields.begin(), m_fields.end(), watched);
    if (found == m_fields.end()) {
        return QWidget::eventFilter(watched, event);
    }
    const auto i = static_cast<std::size_t>(found - m_fields.begin());
    switch (event->type()) {
    case QEvent::KeyPress:
        m_keyDown[i] = true;
        break;
    case QEvent::KeyRelease:
        m_keyDown[i] = false;
        m_editQueued[i] = false;
        applyEdit(kFields[i]);
        break;
    case QEvent::FocusOut:
        // The release of a key held now goes to whatever has the focus next.
        m_keyDown[i] = false;
        break;
    case QEvent::MouseButtonDblClick:
        // A double click takes the whole number, not just the digits on one side of the point. The
        // field handles the click first, so that a third click still counts as a triple click.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            watched->event(event);
            (*found)->selectAll();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace millcalc::ui
