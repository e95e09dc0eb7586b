// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include "ui/announcer.h"
#include "ui/artwork.h"
#include "ui/credit_label.h"
#include "ui/feedback_box.h"
#include "ui/icon_animation.h"
#include "ui/layout.h"
#include "ui/look.h"
#include "ui/platform/window_session.h"
#include "ui/quantity_edit.h"
#include "ui/texts.h"
#include "ui/window_font.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QShortcut>

#include <algorithm>

namespace millcalc::ui {

namespace {

QString textOf(const Control& control)
{
    return QString::fromUtf16(control.text);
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

// The credit label's font, wherever it is set: the one given, underlined as a link is.
void setCreditFont(QLabel* logo, QFont font)
{
    font.setUnderline(true);
    if (font != logo->font()) {
        logo->setFont(font);
    }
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
    setWindowTitle(QString::fromUtf16(kWindowTitle));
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
    std::array<QLineEdit*, kFieldCount> lines {};
    std::copy(m_fields.begin(), m_fields.end(), lines.begin());
    m_announcer = new Announcer(lines, this);
    for (QuantityEdit* edit : m_fields) {
        connect(edit, &QuantityEdit::edited, this, &FrmMain::applyEdit);
    }
    connect(m_logo, &CreditLabel::clicked, this, [this] { showFeedbackBox(this); });
    // The label is no stop of the tab order, which belongs to the fields: a key opens the box from
    // the keyboard.
    auto* help = new QShortcut(feedbackKey(), this);
    connect(help, &QShortcut::activated, this, [this] { showFeedbackBox(this); });
}

// QWidget deletes the fields only after the model has gone, and a field that loses the focus then
// would still apply the edit it holds.
FrmMain::~FrmMain()
{
    for (QuantityEdit* edit : m_fields) {
        disconnect(edit, nullptr, this, nullptr);
    }
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (m_closing == Closing::Waiting) {
        event->ignore();
        return;
    }
    if (m_closing == Closing::No && hideAfterLastFrame(*this, [this] {
            m_closing = Closing::Answered;
            close();
        })) {
        m_closing = Closing::Waiting;
        event->ignore();
        return;
    }
    m_closing = Closing::No;
    QWidget::closeEvent(event);
}

void FrmMain::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Only now, with the window mapped and not yet drawn: neither the fitted fonts nor the
    // animation's frames are needed to bring it up. Not in showEvent: Qt sends that before it maps.
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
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
    setCreditFont(m_logo,
                  fittedFont(fitted.family(), kCreditPointSize * fitted.pointSizeF() / kWindowPointSize,
                             {{m_logo->text(), m_logo->size()}}));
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
            auto* edit = new QuantityEdit(quantityOf(control), container);
            edit->setAlignment(Qt::AlignCenter);
            edit->setAccessibleName(captionOf(quantityOf(control)));
            m_fields[indexOf(quantityOf(control))] = edit;
            widget = edit;
            break;
        }
        case ControlKind::Indicator: {
            auto* image = new QLabel(container);
            image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            image->setAccessibleName(captionOf(quantityOf(control)));
            m_indicators[indexOf(indicatorShownBy(control))] = image;
            widget = image;
            break;
        }
        case ControlKind::Credit: {
            auto* logo = new CreditLabel(creditText(), container);
            logo->setAlignment(Qt::AlignCenter);
            setColour(logo, QPalette::WindowText, kCreditColour);
            QFont font = this->font();
            font.setPointSizeF(kCreditPointSize);
            setCreditFont(logo, font);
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
    m_view->describeQuantities(m_model->data());
    m_announcer->edited(m_view->record());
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

} // namespace millcalc::ui
