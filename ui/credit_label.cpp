// SPDX-License-Identifier: MIT
#include "ui/credit_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QTimer>

namespace millcalc::ui {

namespace {

class AccessibleCredit : public QAccessibleWidget
{
public:
    explicit AccessibleCredit(CreditLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? label()->text().trimmed() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        // Queued: the box is modal, and the caller (a screen reader over D-Bus) waits for this to return.
        if (action == pressAction()) {
            QTimer::singleShot(0, label(), [target = label()] { emit target->clicked(); });
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CreditLabel* label() const { return static_cast<CreditLabel*>(widget()); }
};

QAccessibleInterface* accessibleCredit(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<CreditLabel*>(object)) {
        return new AccessibleCredit(label);
    }
    return nullptr;
}

} // namespace

CreditLabel::CreditLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Installing twice is harmless: Qt keeps one copy of each factory.
    QAccessible::installFactory(accessibleCredit);
    setCursor(Qt::WhatsThisCursor);
}

void CreditLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a press and a release of the left button over the label, as for a button.
void CreditLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

} // namespace millcalc::ui
