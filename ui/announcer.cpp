// SPDX-License-Identifier: MIT
#include "ui/announcer.h"

#include "ui/field_view.h"
#include "ui/platform/notification.h"
#include "ui/texts.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStringList>

namespace millcalc::ui {

namespace {

// A typist's pause between two keys is shorter; a value that stands this long has settled.
constexpr int kSettleMs = 700;

} // namespace

Announcer::Announcer(std::array<QLineEdit*, kFieldCount> fields, QWidget* parent)
    : QWidget(parent)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("Announcer"));
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &Announcer::announce);
}

void Announcer::edited(const EditRecord& edit)
{
    // The field edited holds what the user typed now, which is not the news to announce; the
    // screen reader follows the typing there itself.
    m_pending[indexOf(edit.field)] = false;
    for (const Field other : kFields) {
        if (other != edit.field && edit.rewritten[indexOf(other)]) {
            m_pending[indexOf(other)] = true;
            m_settle.start();
        }
    }
}

void Announcer::settleNow()
{
    if (m_settle.isActive()) {
        m_settle.stop();
        announce();
    }
}

void Announcer::announce()
{
    QStringList values;
    for (const Field field : kFields) {
        const std::size_t i = indexOf(field);
        const QString text = m_fields[i]->text();
        if (!m_pending[i] || text == m_announced[i]) {
            continue;
        }
        m_announced[i] = text;
        // An emptied result has no value to say, but is noted: the same value coming back is news.
        if (text.isEmpty()) {
            continue;
        }
        values.append(announcedValue(field, text));
    }
    m_pending = {};
    if (values.isEmpty()) {
        return;
    }
    const QString sentence = announcement(values);
    setAccessibleName(sentence);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent notice(this, sentence);
    QAccessible::updateAccessibility(&notice);
#else
    raiseNotification(this);
#endif
    emit announced(sentence);
}

} // namespace millcalc::ui
