// SPDX-License-Identifier: MIT
#include "ui/accessibility.h"

#include "ui/announcer.h"
#include "ui/credit_label.h"
#include "ui/feedback_box.h"
#include "ui/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace millcalc::ui {

namespace {

// IAccessible2 text attributes, which Qt's AT-SPI bridge translates: "name:value;" each.
QString rgb(const QColor& colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QString alignmentOf(Qt::Alignment alignment)
{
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

// Qt's own line-edit interface reports an empty attribute run at every offset. Screen readers
// build what they speak from the runs (Orca joins them per language), so an empty run at the last
// character drops it: "100" is read as "10" and "4" as nothing. This interface is Qt's line edit
// as assistive technology sees it, with one run of the field's uniform format over its whole text.
class AccessibleField : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleField(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return edit()->text();
        }
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value) {
            edit()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int length = characterCount();
        if (offset == -2) {
            offset = cursorPosition();
        }
        if (offset < 0 || offset > length) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = length;
        const QFont& font = edit()->font();
        const QPalette& palette = edit()->palette();
        QString family = font.family();
        for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'}) {
            family.replace(special, QStringLiteral("\\") + special);
        }
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;text-position:baseline;"
                              "color:%5;background-color:%6;text-align:%7;")
            .arg(family, QString::number(font.pointSizeF()),
                 font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
                 font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"),
                 rgb(palette.color(QPalette::Text)), rgb(palette.color(QPalette::Base)),
                 alignmentOf(edit()->alignment()));
    }

    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) {
            return {};
        }
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), type, start, end);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override
    {
        if (index == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0) {
            edit()->setSelection(startOffset, endOffset - startOffset);
        }
    }

    // The caret's rectangle is the one position the line edit tells in public; every other
    // character lies a measured advance from it, whatever the alignment and scrolling.
    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetricsF metrics(edit()->font());
        const QRectF caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        const qreal x = caret.center().x() + metrics.horizontalAdvance(text.left(offset)) -
            metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const QRectF glyph(x, caret.top(), metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
        return QRect(edit()->mapToGlobal(glyph.topLeft().toPoint()), glyph.size().toSize());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // AT-SPI asks for offset -2 when it means the caret.
    int caretIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

class AccessibleCredit : public QAccessibleWidget
{
public:
    explicit AccessibleCredit(CreditLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? label()->text().trimmed() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        // Queued: the box is modal, and the caller (a screen reader over D-Bus) waits for this to return.
        if (action == pressAction()) {
            QTimer::singleShot(0, label(), [target = label()] { emit target->clicked(); });
        }
    }

    // The label takes no focus; the window's key for the box does what pressing it does.
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == pressAction() ? QStringList {feedbackKey().toString(QKeySequence::PortableText)}
                                       : QStringList {};
    }

private:
    CreditLabel* label() const { return static_cast<CreditLabel*>(widget()); }
};

// Qt asks once per class, from the object's own up to QObject; each interface answers for the
// object's own class only, so the search never stops at a base class by accident.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    // A plain top-level widget shows to assistive technology as a mere client area; a screen
    // reader looks for a window with a title.
    if (auto* window = qobject_cast<FrmMain*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    if (auto* label = qobject_cast<CreditLabel*>(object)) {
        return new AccessibleCredit(label);
    }
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    }
    if (className == QLatin1String("QLineEdit")) {
        return new AccessibleField(static_cast<QLineEdit*>(object));
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibleFor);
}

} // namespace millcalc::ui
