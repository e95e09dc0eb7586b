// SPDX-License-Identifier: MIT
#include "ui/feedback_box.h"

#include "ui/feedback_settings.h"
#include "ui/look.h"
#include "ui/platform/window_session.h"
#include "ui/texts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

namespace millcalc::ui {

namespace {

// Window managers draw a title in bold, often larger than the box's own text, beside an icon and up
// to three buttons; a box only as wide as its message gets its title cut short (openbox showed
// "Обратн… связь"). A row of nothing across the box keeps it wide enough for all of that.
void makeRoomForTitle(QMessageBox& box)
{
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleWidth = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4;
    const int iconAndButtons = 4 * 2 * metrics.height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid != nullptr) {
        grid->addItem(new QSpacerItem(titleWidth + iconAndButtons, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

// The box hides only once the window system has answered its last frame (see window_session.h).
class FeedbackBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    void done(int result) override
    {
        // A second answer (Escape as the OK click is settling) finds the box closing already.
        if (m_closing) {
            return;
        }
        m_closing = true;
        if (!hideAfterLastFrame(*this, [this, result] { QMessageBox::done(result); })) {
            QMessageBox::done(result);
        }
    }

private:
    bool m_closing = false;
};

} // namespace

QString creditText()
{
    return QString::fromUtf8(kCreditText);
}

QString feedbackMessage()
{
    const QString lineBreak = QString::fromUtf16(kLineBreak);
    return QString::fromUtf16(kMessengerLabel) + QString::fromUtf8(kMessengerNumber) + lineBreak +
        QString::fromUtf16(kEmailLabel) + QString::fromUtf8(kEmailAddress) + lineBreak + QString::fromUtf16(kWebLabel) +
        QString::fromUtf8(kWebAddress);
}

QKeySequence feedbackKey()
{
    return QKeySequence(Qt::Key_F1);
}

void showFeedbackBox(QWidget* parent)
{
    FeedbackBox box(QMessageBox::NoIcon, QString::fromUtf16(kFeedbackTitle), feedbackMessage(), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // The addresses are there to be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A screen reader reads an alert as its title and its description, or failing that the labels in
    // it that belong to nothing else; which of those it finds differs between its versions. The box
    // describes itself with its lines (without the spaces that align them), and the label showing
    // them names the box as what it labels, so that they are read once, as the description.
    QStringList lines = feedbackMessage().split(QString::fromUtf16(kLineBreak));
    for (QString& line : lines) {
        line = line.simplified();
    }
    box.setAccessibleDescription(lines.join(u'\n'));
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == box.text()) {
            label->setBuddy(&box);
        }
    }
    // A window of its own inherits no colours from the main window.
    box.setPalette(fixedPalette());
    makeRoomForTitle(box);
    box.exec();
}

} // namespace millcalc::ui
