// SPDX-License-Identifier: MIT
#include "ui/accessible_field.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPalette>

namespace millcalc::ui {

namespace {

// IAccessible2 text attributes, which Qt's AT-SPI bridge translates: "name:value;" each.
QString rgb(const QColor& colour)
{
    // Alpha is left out, so a translucent colour is reported as its plain red, green and blue;
    // opaque black gives "rgb(0,0,0)".
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QString alignmentOf(Qt::Alignment alignment)
{
    // The mask drops the vertical flags first: AlignRight | AlignVCenter would otherwise match no
    // case and be reported as left.
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        return QStringLiteral("right");
    case Qt::AlignHCenter:
        return QStringLiteral("center");
    case Qt::AlignJustify:
        return QStringLiteral("justify");
    default:
        return QStringLiteral("left");
    }
}

} // namespace

AccessibleField::AccessibleField(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
    // QAccessibleWidget derives its relations from these: objects connected to either signal are
    // reported as controlled by the field.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

// Each cast moves the pointer to the matching base subobject before the type is lost in void*.
// Returning plain this would hand the caller the wrong vtable.
void* AccessibleField::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleField::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        return edit()->text();
    }
    return QAccessibleWidget::text(t);
}

void AccessibleField::setText(QAccessible::Text t, const QString& text)
{
    // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for the user's own
    // edits. The editing methods below go the same way.
    if (t == QAccessible::Value) {
        edit()->setText(text);
    } else {
        QAccessibleWidget::setText(t, text);
    }
}

QAccessible::State AccessibleField::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The two flags stay opposites, while the text of a read-only field remains selectable.
    state.readOnly = edit()->isReadOnly();
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

QString AccessibleField::attributes(int offset, int* startOffset, int* endOffset) const
{
    const int length = characterCount();
    // The caret's -2 must be resolved before the range check, which would refuse it as negative.
    // An offset equal to the length passes, since the caret may stand there: for "100", 0 to 3 are
    // answered and 4 is not.
    offset = caretIfAsked(offset);
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = length;
    const QFont& font = edit()->font();
    const QPalette& palette = edit()->palette();
    QString family = font.family();
    // The backslash comes first; later, it would double the backslashes added for the other
    // characters. "A:B" becomes "A\:B".
    for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'}) {
        family.replace(special, QStringLiteral("\\") + special);
    }
    // One arg() call fills all seven places at once, so a percent sign and digit in the family
    // name are not taken for a place marker.
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;text-position:baseline;"
                          "color:%5;background-color:%6;text-align:%7;")
        .arg(family, QString::number(font.pointSizeF()),
             font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
             font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"), rgb(palette.color(QPalette::Text)),
             rgb(palette.color(QPalette::Base)), alignmentOf(edit()->alignment()));
}

int AccessibleField::characterCount() const
{
    return static_cast<int>(edit()->text().size());
}

QString AccessibleField::text(int startOffset, int endOffset) const
{
    // A reversed range would give mid() a negative length: text(3, 2) on "1250" would ask for
    // mid(3, -1), which is the whole rest, "0".
    if (startOffset > endOffset) {
        return {};
    }
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

QString AccessibleField::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    // Qt's base version finds the boundaries through this class's own text() and characterCount();
    // only the caret offset needs translating first.
    return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), type, start, end);
}

QString AccessibleField::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), type, start, end);
}

QString AccessibleField::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    offset = caretIfAsked(offset);
    // Qt's own answer never returns for a word or a sentence at the end of the text, where the caret
    // stands after typing: the last one is the one there.
    const bool wordOrSentence = type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
    // For "100" with the caret at 3, the search starts from 2 and finds "100". Empty text keeps
    // offset 0 rather than falling to -1.
    if (wordOrSentence && offset > 0 && offset == characterCount()) {
        --offset;
    }
    return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
}

int AccessibleField::cursorPosition() const
{
    return edit()->cursorPosition();
}

void AccessibleField::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

int AccessibleField::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void AccessibleField::selection(int index, int* startOffset, int* endOffset) const
{
    // As Qt's line edit answers: the one selection's ends, which are -1 both when nothing is
    // selected; 0 and 0 for any other index.
    *startOffset = *endOffset = 0;
    if (index == 0) {
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
}

void AccessibleField::addSelection(int startOffset, int endOffset)
{
    // A line edit holds one selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void AccessibleField::removeSelection(int index)
{
    if (index == 0) {
        edit()->deselect();
    }
}

void AccessibleField::setSelection(int index, int startOffset, int endOffset)
{
    if (index == 0) {
        // The end is exclusive and QLineEdit wants a length: 1 to 3 selects two characters. A
        // reversed range gives a negative length, which selects backwards from the start.
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
}

// The caret's rectangle is the one position the line edit tells in public; every other character
// lies a measured advance from it, whatever the alignment and scrolling.
QRect AccessibleField::characterRect(int offset) const
{
    const QString text = edit()->text();
    // The position after the last character is refused here, unlike in attributes(), because no
    // glyph stands there.
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetricsF metrics(edit()->font());
    const QRectF caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    // With digits 8 wide and the caret after "100" at x = 60, offset 1 lies at 60 + 8 - 24 = 44.
    const qreal x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
        metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
    const QRectF glyph(x, caret.top(), metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
    // The caret rectangle is in the widget's coordinates, while accessibility clients expect the
    // screen's.
    return QRect(edit()->mapToGlobal(glyph.topLeft().toPoint()), glyph.size().toSize());
}

int AccessibleField::offsetAtPoint(const QPoint& point) const
{
    // The result is a caret position, so it can equal the length, where characterRect() has no
    // rectangle to give.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void AccessibleField::scrollToSubstring(int startIndex, int endIndex)
{
    edit()->setCursorPosition(endIndex);
    // The last call decides where the caret stays, so the start of the range is the end kept in
    // view. Moving the caret also clears any selection.
    edit()->setCursorPosition(startIndex);
}

void AccessibleField::deleteText(int startOffset, int endOffset)
{
    // The end is exclusive: deleting 1 to 3 from "1250" leaves "10". As the whole text is set
    // anew, the caret goes to the end and the undo history is cleared.
    edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void AccessibleField::insertText(int offset, const QString& text)
{
    edit()->setText(edit()->text().insert(offset, text));
}

void AccessibleField::replaceText(int startOffset, int endOffset, const QString& text)
{
    // One setText() makes the exchange a single change; deleting and then inserting would emit
    // textChanged for the text in between.
    edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
}

QLineEdit* AccessibleField::edit() const
{
    // The constructor takes nothing but a QLineEdit, which is what makes the unchecked cast valid.
    return static_cast<QLineEdit*>(widget());
}

int AccessibleField::caretIfAsked(int offset) const
{
    // Other negative offsets pass through unchanged, so attributes() still refuses -1.
    return offset == -2 ? cursorPosition() : offset;
}

} // namespace millcalc::ui
