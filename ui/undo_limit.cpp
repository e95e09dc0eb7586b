// SPDX-License-Identifier: MIT
#include "ui/undo_limit.h"

#include <QLineEdit>
#include <QTimer>

namespace millcalc::ui {

qsizetype UndoLimit::budget(const QLineEdit& field)
{
    return 2 * qsizetype {field.maxLength()};
}

UndoLimit::UndoLimit(QLineEdit* field)
    : QObject(field)
    , m_field(field)
    , m_length(field->text().size())
{
    // A user's edit emits textEdited and then textChanged; setText, which clears the history
    // itself, emits only textChanged.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text.size()); });
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { changed(text.size()); });
}

void UndoLimit::edited(qsizetype length)
{
    m_editing = true;
    // An edit removes at most the old text and inserts at most the new one, one record per
    // character, with a record for the selection and one separating it from the next edit.
    m_records += m_length + length + 2;
    // Not from inside the field's own change: wiped once the edit is complete.
    if (m_records > budget(*m_field) && !m_wipePending) {
        m_wipePending = true;
        QTimer::singleShot(0, this, &UndoLimit::wipe);
    }
}

void UndoLimit::changed(qsizetype length)
{
    if (!m_editing) {
        m_records = 0;
    }
    m_editing = false;
    m_length = length;
}

void UndoLimit::wipe()
{
    m_wipePending = false;
    const int caret = m_field->cursorPosition();
    const int start = m_field->selectionStart();
    const int length = m_field->selectionLength();
    // setText clears the history even when the text stays the same, and then emits nothing.
    m_field->setText(m_field->text());
    if (length > 0) {
        // A negative length leaves the caret at the selection's start, where it was.
        m_field->setSelection(caret == start ? start + length : start, caret == start ? -length : length);
    } else {
        m_field->setCursorPosition(caret);
    }
    m_records = 0;
}

} // namespace millcalc::ui
