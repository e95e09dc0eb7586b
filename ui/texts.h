// SPDX-License-Identifier: MIT
// The window's fixed texts, each in one place: its title, the feedback box's title and the labels
// of its lines, what a picture beside a quantity says, and the sentences built for assistive
// technology. The captions and units stand in the layout table (layout.h), the contact details in
// the build's settings (feedback_settings.h). Header-only: the benchmarks' bare window takes its
// title from here.
#pragma once

#include "core/form.h"
#include "ui/layout.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace millcalc::ui {

inline constexpr char16_t kWindowTitle[] = u"Расчет режимов резания";
inline constexpr char16_t kFeedbackTitle[] = u"Обратная связь";

// The feedback box's lines, each a label before its setting, separated as the box has always
// shown them; the spaces line the labels up on their right in the box's font.
inline constexpr char16_t kMessengerLabel[] = u"           ICQ ";
inline constexpr char16_t kEmailLabel[] = u"     e-Mail ";
inline constexpr char16_t kWebLabel[] = u"Site  ";
inline constexpr char16_t kLineBreak[] = u"\r\n";

// What the picture beside a quantity tells: derived ("вычислено") or typed ("введено").
inline QString pictureMeaning(Picture picture)
{
    return QString::fromUtf16(picture == Picture::Auto ? u"вычислено" : u"введено");
}

// A field's tooltip giving the value it stores: "≈ number unit".
inline QString approximateValue(const QString& number, Field field)
{
    return QStringLiteral("≈ %1 %2").arg(number, unitOf(field));
}

// A field's description for assistive technology: its unit, where a picture stands beside its
// quantity what the picture tells, and the field's tooltip where it has one, so that the stored
// value a mouse finds there is heard too.
inline QString fieldDescription(Field field, std::optional<Picture> picture, const QString& toolTip)
{
    QStringList parts {unitOf(field)};
    if (picture) {
        parts.append(pictureMeaning(*picture));
    }
    if (!toolTip.isEmpty()) {
        parts.append(toolTip);
    }
    return parts.join(QStringLiteral(", "));
}

// One derived value as the announcement speaks it: caption, value and unit.
inline QString announcedValue(Field field, const QString& value)
{
    return captionOf(field) + u' ' + value + u' ' + unitOf(field);
}

// The announcement of the values an edit derived, in the order given.
inline QString announcement(const QStringList& values)
{
    return values.join(QStringLiteral(", "));
}

} // namespace millcalc::ui
