// SPDX-License-Identifier: MIT
// Keeps a line edit's undo history bounded. QLineEdit records every character each edit inserts or
// removes and never drops a record, so pasting and clearing long texts again and again would grow
// memory without end. UndoLimit counts, from the field's own change signals, as many records as
// each edit can have added, and once that reaches its budget wipes the history, keeping the text,
// the caret and any selection. Undo then still reaches back over the field's longest text pasted
// and cleared, and over thousands of ordinary edits.
#pragma once

#include <QObject>

class QLineEdit;

namespace millcalc::ui {

class UndoLimit : public QObject
{
public:
    // Records a field may keep: the longest text inserted and removed again.
    static qsizetype budget(const QLineEdit& field);

    explicit UndoLimit(QLineEdit* field);

private:
    void edited(qsizetype length);
    void changed(qsizetype length);
    void wipe();

    QLineEdit* m_field;
    qsizetype m_length = 0; // the text's length after its last change
    qsizetype m_records = 0; // at least as many as the history holds
    bool m_editing = false;
    bool m_wipePending = false;
};

} // namespace millcalc::ui
