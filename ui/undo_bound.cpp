// SPDX-License-Identifier: MIT
#include "ui/undo_bound.h"

#include <QLineEdit>
#include <QTimer>

#include <cstdlib>

namespace millcalc::ui {

UndoBound::UndoBound(QLineEdit& edit)
    : m_edit(edit)
{
    // A user's edit emits textEdited and then textChanged; setText emits only textChanged. Both come
    // before the edit's own selectionChanged, so the selection seen then is the one it replaced.
    connect(&edit, &QLineEdit::textEdited, this, [this](const QString& text) { userEdited(text.size()); });
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { textChanged(text.size()); });
    connect(&edit, &QLineEdit::selectionChanged, this, [this] { m_selection = m_edit.selectionLength(); });
}

void UndoBound::userEdited(qsizetype length)
{
    m_userChange = true;
    m_records += 2 * m_selection + std::abs(length - m_length) + 2;
    // Not from inside the field's own change: wiped once the edit is complete.
    if (m_records > 2 * qsizetype {m_edit.maxLength()} && !m_wipePending) {
        m_wipePending = true;
        QTimer::singleShot(0, this, &UndoBound::wipe);
    }
}

void UndoBound::textChanged(qsizetype length)
{
    // setText clears the history itself.
    if (!m_userChange) {
        m_records = 0;
    }
    m_userChange = false;
    m_length = length;
}

void UndoBound::wipe()
{
    m_wipePending = false;
    const int caret = m_edit.cursorPosition();
    const int start = m_edit.selectionStart();
    const int length = m_edit.selectionLength();
    // setText clears the history even when the text stays the same, and then emits nothing.
    m_edit.setText(m_edit.text());
    if (length > 0) {
        // A negative length leaves the caret at the selection's start, where it was.
        m_edit.setSelection(caret == start ? start + length : start, caret == start ? -length : length);
    } else {
        m_edit.setCursorPosition(caret);
    }
    m_records = 0;
}

} // namespace millcalc::ui
