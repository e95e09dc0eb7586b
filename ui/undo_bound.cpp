// SPDX-License-Identifier: MIT
#include "ui/undo_bound.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace millcalc::ui {

qsizetype replaceDifference(QLineEdit& edit, const QString& text)
{
    const QString before = edit.text();
    const qsizetype shorter = std::min(before.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == text[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
    }
    const qsizetype removed = before.size() - head - tail;
    const qsizetype inserted = text.size() - head - tail;
    if (removed == 0 && inserted == 0) {
        return 0;
    }
    edit.setSelection(static_cast<int>(head), static_cast<int>(removed));
    edit.insert(text.mid(head, inserted));
    // A record a character, and one for the selection removed.
    return (removed > 0 ? removed + 1 : 0) + inserted;
}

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
    // Not from inside the field's own change: done once the edit is complete.
    if (m_records > 2 * qsizetype {m_edit.maxLength()} && !m_wipePending) {
        m_wipePending = true;
        QTimer::singleShot(0, this, &UndoBound::forgetOlderSteps);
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

void UndoBound::forgetOlderSteps()
{
    m_wipePending = false;
    if (!m_edit.isUndoAvailable()) {
        return;
    }
    const QString text = m_edit.text();
    const int caret = m_edit.cursorPosition();
    const int start = m_edit.selectionStart();
    const int length = m_edit.selectionLength();
    // The text goes back and forth here and ends as it was: nobody is told.
    const QSignalBlocker quiet(m_edit);
    // One undo takes back the last step whole, however many edits it grouped, as the user's would.
    m_edit.undo();
    // setText clears the history even when the text stays the same.
    m_edit.setText(m_edit.text());
    m_records = replaceDifference(m_edit, text);
    if (length > 0) {
        // A negative length leaves the caret at the selection's start, where it was.
        m_edit.setSelection(caret == start ? start + length : start, caret == start ? -length : length);
    } else {
        m_edit.setCursorPosition(caret);
    }
    m_selection = length;
}

} // namespace millcalc::ui
