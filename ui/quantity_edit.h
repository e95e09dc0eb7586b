// SPDX-License-Identifier: MIT
// QuantityEdit, one of the window's six text fields: a line edit that knows its quantity and says,
// through edited(), when what the user did there is to be applied.
//
// Every key release in the field applies an edit, whatever the key did. An edit made without a key
// (a middle-click paste, the context menu, a drop) has no release to follow it, so the field
// applies it itself once the line edit has finished making it; an edit a key made whose release
// goes elsewhere (the Tab pressed before the key is let go) is applied as the focus leaves. The
// field also keeps its undo history bounded, shrinks its font while its text would not fit, and
// writes the calculator's texts so that the cleaning of an edit is undone with the edit, and shows
// its tooltip when the keyboard brings the focus.
#pragma once

#include "core/form.h"
#include "ui/undo_bound.h"

#include <QLineEdit>

namespace millcalc::ui {

// QLineEdit's own default length limit, the range of a 16-bit position; the README promises it.
inline constexpr int kMaxFieldLength = 32767;

class QuantityEdit : public QLineEdit
{
    Q_OBJECT

public:
    QuantityEdit(Field field, QWidget* parent);

    Field field() const { return m_field; }

    // Writes a text the calculator made. Inside edited(), the field's own edit being applied, it is
    // that edit's cleaned text: the edit is taken back and made again with it, one undo step, so a
    // single undo returns to the text before the edit (and never to the uncleaned text, which the
    // next key release would clean again). At any other time it is a derived value, set outright.
    void writeText(const QString& text);

signals:
    void edited(Field field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void focusLeft();
    void userEdited();
    void apply();
    void fitText();
    int textRoom() const;

    Field m_field;
    // A key was pressed in the field, and its release is still to come here.
    bool m_keyDown = false;
    // The user changed the text and no edit has applied it yet.
    bool m_editPending = false;
    // Inside edited(): texts written now are the calculator's, not the user's.
    bool m_applying = false;

    // Keeps the undo history within its budget.
    UndoBound m_undoBound {*this};
};

} // namespace millcalc::ui
