// SPDX-License-Identifier: MIT
// UndoBound, the bound on one field's undo history. QLineEdit records every character an edit
// inserts or removes and never drops a record, so pasting and clearing long texts again and again
// would grow memory without end. The bound counts, from the field's own signals, at least as many
// records as each edit added, and once the count passes the budget it forgets the history older
// than the undo step of the edit that passed it: that step is made again as the only one, as the
// part of the text it changed, and text, caret and selection stay as they were. The budget is twice
// the longest text the field holds: that text inserted and removed again.
//
// An edit removes the selection it found, or without one only what the text's length lost, and
// inserts what replaces it: it records at most twice the selection plus the change of length, and
// one record for the selection and one separating it from the next edit. A key that types or
// removes one character counts 3 whatever the text's length, so it stays undoable in a full field.
// The step kept is counted as the records it holds, at most the longest text removed and another
// inserted and one for the selection; so the history never holds more than the budget or that
// step, and one edit: with the 32,767 characters of a field, 65,535 + 65,536 records of 20 bytes.
#pragma once

#include <QObject>

class QLineEdit;
class QString;

namespace millcalc::ui {

// Replaces the field's text by text as one edit of only the part that differs, so that undoing it
// selects what it replaced; returns the records it added to an empty history.
qsizetype replaceDifference(QLineEdit& edit, const QString& text);

class UndoBound : public QObject
{
public:
    explicit UndoBound(QLineEdit& edit);

private:
    void userEdited(qsizetype length);
    void textChanged(qsizetype length);
    void forgetOlderSteps();

    QLineEdit& m_edit;
    qsizetype m_length = 0; // the text's length after its last change
    qsizetype m_selection = 0; // the selection's length after its last change
    qsizetype m_records = 0; // at least as many as the history holds
    bool m_userChange = false; // the change under way is the user's (textEdited came first)
    bool m_wipePending = false;
};

} // namespace millcalc::ui
