// SPDX-License-Identifier: MIT
#include "ui/quantity_edit.h"

#include "ui/look.h"
#include "ui/window_font.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>

#include <optional>

namespace millcalc::ui {

namespace {

// As QLineEdit decides whether to scroll: the text and the caret's pixel within the room.
bool fitsField(const QFont& font, const QString& text, int room)
{
    return qRound(QFontMetricsF(font).horizontalAdvance(text)) + 1 <= room;
}

} // namespace

QuantityEdit::QuantityEdit(Field field, QWidget* parent)
    : QLineEdit(parent)
    , m_field(field)
{
    // A fresh line edit has never reported its caret (Qt holds the last reported position as -1),
    // so the first placing of it, the selection Tab makes as it lands in the empty field, is sent
    // to assistive technology as a caret move just before the focus. Orca then takes the field as
    // focused already and does not read it. Placed now, the caret's first report goes out before
    // anyone can see the field.
    setCursorPosition(0);
    // A user's edit emits textEdited and then textChanged; setText emits only textChanged.
    connect(this, &QLineEdit::textEdited, this, &QuantityEdit::userEdited);
    connect(this, &QLineEdit::textChanged, this, &QuantityEdit::fitText);
}

void QuantityEdit::writeText(const QString& text)
{
    // setText would repaint the field and wipe its undo history even when nothing changed.
    if (text == this->text()) {
        return;
    }
    if (!m_applying || !isUndoAvailable()) {
        setText(text);
        return;
    }
    undo();
    replaceDifference(*this, text);
}

void QuantityEdit::keyPressEvent(QKeyEvent* event)
{
    m_keyDown = true;
    // Enter ends a value and moves on as Tab does (Shift+Enter back), rather than leaving the next
    // digits to run on into the same number.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        focusNextPrevChild(!event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QuantityEdit::keyReleaseEvent(QKeyEvent* event)
{
    m_keyDown = false;
    apply();
    QLineEdit::keyReleaseEvent(event);
}

// The keyboard brings no mouse to rest on the field, so a tooltip (a small result's stored value)
// is shown as Tab, Shift+Tab or Enter lands here, where a mouse resting in the field would show it;
// the focus moving on hides it again. Only once the focus change is over: Qt's focus-in to the style,
// which follows this one, hides every tooltip.
void QuantityEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !toolTip().isEmpty()) {
                QToolTip::showText(mapToGlobal(rect().center()), toolTip(), this);
            }
        });
    }
}

void QuantityEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    focusLeft();
}

// A Tab pressed as the window becomes active reaches the field before Qt has given it the focus;
// the focus then moves on with no focus-out here. It has left all the same.
bool QuantityEdit::focusNextPrevChild(bool next)
{
    const bool moved = QLineEdit::focusNextPrevChild(next);
    if (moved) {
        focusLeft();
    }
    return moved;
}

void QuantityEdit::focusLeft()
{
    // The release of a key held now goes to whatever has the focus next; what the key did here is
    // applied now.
    m_keyDown = false;
    if (m_editPending) {
        apply();
    }
}

void QuantityEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click takes the whole number, not just the digits on one side of the point. The
    // field handles the click first, so that a third click still counts as a triple click.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        selectAll();
    }
}

// The menu is a window of its own, which inherits no colours from the field, and a platform theme's
// menu colours would put a dark menu over the light window: it is drawn in the window's.
void QuantityEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPalette(fixedPalette());
    menu->popup(event->globalPos());
}

void QuantityEdit::userEdited()
{
    if (m_applying) {
        return;
    }
    const bool queued = m_editPending;
    m_editPending = true;
    // A keyboard edit is left to the key's release. Any other is applied once the line edit has
    // finished making it (a drop still selects what it inserted).
    if (!m_keyDown && !queued) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_editPending) {
                    apply();
                }
            },
            Qt::QueuedConnection);
    }
}

void QuantityEdit::apply()
{
    m_editPending = false;
    m_applying = true;
    emit edited(m_field);
    m_applying = false;
}

// The width QLineEdit leaves its text: the contents, as it lays them out for its style, less the
// text margins and its own margin of two pixels on either side.
int QuantityEdit::textRoom() const
{
    constexpr int kLineEditMargin = 2;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(textMargins()).width() - 2 * kLineEditMargin;
}

// Shows the whole text: while the font the field inherits would clip it, the field draws it in the
// largest smaller size (a quarter point at a time) that fits, and back in the inherited font once
// the text fits again. A text that would not fit even at the smallest size, such as a long paste,
// stays in the inherited font and scrolls as usual.
void QuantityEdit::fitText()
{
    const QString shown = text();
    const QFont inherited = parentWidget()->font();
    const int room = textRoom();
    std::optional<qreal> fitted;
    // Every character takes at least a pixel: a longer text fits at no size, and is not measured.
    if (shown.size() <= room && !fitsField(inherited, shown, room)) {
        fitted = largestFittingSize(inherited, inherited.pointSizeF() - kFontStep,
                                    [&](const QFont& smaller) { return fitsField(smaller, shown, room); });
    }

    const bool shrunk = testAttribute(Qt::WA_SetFont);
    if (!fitted) {
        if (shrunk) {
            setFont(QFont());
        }
        return;
    }
    if (!shrunk || font().pointSizeF() != *fitted) {
        // Only the size: family and the rest still come from the window.
        QFont size;
        size.setPointSizeF(*fitted);
        setFont(size);
    }
}

} // namespace millcalc::ui
