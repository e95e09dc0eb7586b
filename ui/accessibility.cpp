// SPDX-License-Identifier: MIT
#include "ui/accessibility.h"

#include "ui/accessible_field.h"
#include "ui/announcer.h"
#include "ui/credit_label.h"
#include "ui/feedback_box.h"
#include "ui/quantity_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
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

    // The label takes no focus; the window's key for the box does what pressing it does.
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == pressAction() ? QStringList {feedbackKey().toString(QKeySequence::PortableText)}
                                       : QStringList {};
    }

private:
    CreditLabel* label() const { return static_cast<CreditLabel*>(widget()); }
};

// Qt asks for each class of the object in turn, from its own up to QObject, and asks this factory
// before its own for each.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    // Reaching QWidget, no class of the object's own has an interface: a top-level widget then
    // shows to assistive technology as a mere client area, where a screen reader looks for a window
    // with a title. Dialogs, menus and other windows of Qt's own classes keep Qt's interfaces.
    if (className == QLatin1String("QWidget")) {
        auto* widget = static_cast<QWidget*>(object);
        return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
    }
    // The others answer for the object's own class only, so the search never stops at a base class
    // by accident.
    if (className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* label = qobject_cast<CreditLabel*>(object)) {
        return new AccessibleCredit(label);
    }
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    }
    if (auto* field = qobject_cast<QuantityEdit*>(object)) {
        return new AccessibleField(field);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(accessibleFor);
}

} // namespace millcalc::ui
