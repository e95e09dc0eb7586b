// SPDX-License-Identifier: MIT
// A quantity field as assistive technology sees it: Qt's own line-edit interface, with the one
// thing that interface gets wrong put right.
//
// Qt's QAccessibleLineEdit::attributes answers every offset with an empty run (start and end at
// the offset, no attributes). Screen readers build what they speak from the runs (Orca joins them
// per language), so an empty run at the last character drops it: "100" is read as "10" and "4" as
// nothing. AccessibleField reports one run of the field's uniform format over its whole text and
// answers everything else as Qt's line edit does. accessible_field_test checks that Qt still has
// the fault; once a Qt release fixes it, this interface can go and Qt's own serve.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace millcalc::ui {

class AccessibleField : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleField(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int characterCount() const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int index, int* startOffset, int* endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int index) override;
    void setSelection(int index, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* edit() const;
    // IAccessible2's IA2_TEXT_OFFSET_CARET: Qt's text interfaces take offset -2 for the caret, as
    // its Windows bridge passes it.
    int caretIfAsked(int offset) const;
};

} // namespace millcalc::ui
