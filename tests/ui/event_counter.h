// SPDX-License-Identifier: MIT
// Counts the events of one type that the watched objects receive, as they receive them.
#pragma once

#include <QEvent>
#include <QObject>

#include <initializer_list>

namespace millcalc::support {

class EventCounter : public QObject
{
public:
    EventCounter(QEvent::Type type, std::initializer_list<QObject*> watched)
        : m_type(type)
    {
        for (QObject* object : watched) {
            object->installEventFilter(this);
        }
    }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
};

} // namespace millcalc::support
