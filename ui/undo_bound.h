// SPDX-License-Identifier: MIT
// UndoBound, the bound on one field's undo history. QLineEdit records every character an edit
// inserts or removes and never drops a record, so pasting and clearing long texts again and again
// would grow memory without end. The bound counts, from the field's own signals, at least as many
// records as each edit added, and once the count passes the budget it wipes the history after the
// edit, keeping text, caret and selection. The budget is twice the longest text the field holds:
// that text inserted and removed again.
//
// An edit removes the selection it found, or without one only what the text's length lost, and
// inserts what replaces it: it records at most twice the selection plus the change of length, and
// one record for the selection and one separating it from the next edit. A key that types or
// removes one character counts 3 whatever the text's length, so it stays undoable in a full field;
// the history never holds more than the budget and one edit: with the 32,767 characters of a field,
// 65,534 + 65,536 records of 20 bytes.
#pragma once

#include <QObject>

class QLineEdit;

namespace millcalc::ui {

class UndoBound : public QObject
{
public:
    explicit UndoBound(QLineEdit& edit);

private:
    void userEdited(qsizetype length);
    void textChanged(qsizetype length);
    void wipe();

    QLineEdit& m_edit;
    qsizetype m_length = 0; // the text's length after its last change
    qsizetype m_selection = 0; // the selection's length after its last change
    qsizetype m_records = 0; // at least as many as the history holds
    bool m_userChange = false; // the change under way is the user's (textEdited came first)
    bool m_wipePending = false;
};

} // namespace millcalc::ui
