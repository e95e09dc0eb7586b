// SPDX-License-Identifier: MIT
// The window as a program on a desktop: the toolkit's own texts are Russian, a derived value in
// exponent form is drawn whole, the window refuses full screen and maximising, and the feedback
// box's text can be selected with the mouse.
#include "offscreen_main.h"
#include "window_fixture.h"
#include "window_poller.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace millcalc;
using millcalc::support::field;
using millcalc::support::label;
using millcalc::support::type;
using millcalc::support::whileUp;

namespace {

// Whether Qt scrolls a field's text, asked of Qt itself: a text that fits keeps its place whatever
// the caret, one that does not is moved to keep the caret in view. Painted with the caret at the
// end, the caret's rectangle at the start then moves as it is painted there.
bool scrolls(QLineEdit& edit)
{
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
    edit.grab();
    edit.setCursorPosition(0);
    const QRect before = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    edit.grab();
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect() != before;
}

// The columns of a field's text area where the text left ink, as left and right edge.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area, const QColor& background)
{
    int left = -1;
    int right = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 16) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_window = millcalc::support::shownWindow(); }
    void cleanup() { m_window.reset(); }

    void contextMenuIsRussian();
    void exponentFormIsDrawnWhole();
    void refusesFullScreenAndMaximised_data();
    void refusesFullScreenAndMaximised();
    void feedbackTextIsSelectable();

private:
    std::unique_ptr<ui::FrmMain> m_window;
};

void DesktopTest::contextMenuIsRussian()
{
    QLineEdit* strD = field(*m_window, "strD");
    type(strD, QStringLiteral("12"));
    QStringList texts;
    const bool seen = whileUp<QMenu>(
        [strD] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), strD->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(strD, &event);
        },
        [&texts](QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    texts.append(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
                }
            }
        });
    QVERIFY(seen);
    QCOMPARE(texts,
             (QStringList {QStringLiteral("Отменить действие"), QStringLiteral("Повторить действие"),
                           QStringLiteral("Вырезать"), QStringLiteral("Копировать"), QStringLiteral("Вставить"),
                           QStringLiteral("Удалить"), QStringLiteral("Выделить всё")}));
}

void DesktopTest::exponentFormIsDrawnWhole()
{
    QLineEdit* strS = field(*m_window, "strS");
    const qreal windowSize = m_window->font().pointSizeF();
    type(field(*m_window, "strD"), QStringLiteral("1"));
    type(field(*m_window, "strVs"), QStringLiteral("40000"));
    const QString text = strS->text();
    QVERIFY2(text.startsWith(QStringLiteral("1.273")) && text.endsWith(QStringLiteral("E+07")), qPrintable(text));

    QVERIFY(strS->font().pointSizeF() < windowSize);
    QCOMPARE(strS->font().family(), m_window->font().family());
    // Smaller, and only as much as needed: Qt scrolls the text a quarter point larger, not at the
    // fitted size. Over a range of widths the room meets every rounding of the text's advance.
    const QRect place = strS->geometry();
    int shrunk = 0;
    for (int width = place.width() - 10; width <= place.width() + 10; ++width) {
        strS->resize(width, place.height());
        strS->setText(QString());
        strS->setText(text);
        if (!strS->testAttribute(Qt::WA_SetFont)) {
            continue;
        }
        ++shrunk;
        const QFont font = strS->font();
        const QString where = QStringLiteral("%1 px at %2 pt").arg(width).arg(font.pointSizeF());
        QVERIFY2(!scrolls(*strS), qPrintable(where));
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() + 0.25);
        strS->setFont(larger);
        QVERIFY2(scrolls(*strS), qPrintable(where));
    }
    QVERIFY(shrunk > 10);
    strS->setGeometry(place);
    strS->setText(QString());
    strS->setText(text);
    const QFont font = strS->font();
    const QFontMetricsF fitted(font);

    // As drawn: the ink spans what the whole text needs and stays clear of the field's edges.
    m_window->setFocus();
    const QImage shot = strS->grab().toImage();
    // Inside the field's frame (two pixels in Fusion), where a clipped text would run into the edge.
    // The grab is in device pixels, the field's rectangle and the font's measures in logical ones.
    const qreal ratio = shot.devicePixelRatio();
    const QRect logical = strS->rect().adjusted(2, 3, -2, -3);
    const QRect area(qRound(logical.left() * ratio), qRound(logical.top() * ratio), qRound(logical.width() * ratio),
                     qRound(logical.height() * ratio));
    const auto [left, right] = inkColumns(shot, area, strS->palette().color(QPalette::Base));
    const int needed = qRound(fitted.tightBoundingRect(text).width() * ratio);
    qInfo("strS '%s' at %.2f pt: ink from %d to %d (the text needs %d) in a text area from %d to %d, device pixels at "
          "%.2f per logical one",
          qPrintable(text), strS->font().pointSizeF(), left, right, needed, area.left(), area.right(), ratio);
    QVERIFY(left > area.left() && right < area.right());
    QVERIFY(right - left + 1 >= needed - 2);
    QCOMPARE(strS->text(), text);

    // Back in the window's font once the value fits again.
    type(field(*m_window, "strD"), QStringLiteral("000"));
    QCOMPARE(field(*m_window, "strD")->text(), QStringLiteral("1000"));
    QVERIFY(!strS->testAttribute(Qt::WA_SetFont));
    QCOMPARE(strS->font(), m_window->font());

    // A paste far too long to fit at any size keeps the window's font and scrolls.
    QLineEdit* strF = field(*m_window, "strF");
    strF->setFocus();
    strF->setText(QString(500, QLatin1Char('7')));
    QTest::keyRelease(strF, Qt::Key_End);
    QCOMPARE(strF->font(), m_window->font());
}

void DesktopTest::refusesFullScreenAndMaximised_data()
{
    QTest::addColumn<Qt::WindowStates>("asked");
    QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen);
    QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized);
    QTest::newRow("both") << (Qt::WindowFullScreen | Qt::WindowMaximized);
}

void DesktopTest::refusesFullScreenAndMaximised()
{
    QFETCH(Qt::WindowStates, asked);
    m_window->setWindowState(asked);
    QTRY_COMPARE(m_window->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(m_window->size(), QSize(281, 316));
}

void DesktopTest::feedbackTextIsSelectable()
{
    QString selected;
    Qt::TextInteractionFlags flags;
    const bool seen = whileUp<QMessageBox>(
        [this] { QTest::mouseClick(label(*m_window, "Logo"), Qt::LeftButton); },
        [&](QMessageBox* box) {
            flags = box->textInteractionFlags();
            auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QTest::mouseDClick(message, Qt::LeftButton, {}, QPoint(message->width() / 2, message->height() / 2));
            selected = message->selectedText();
        });
    QVERIFY(seen);
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    // A double click selects the word under the pointer, as in any text.
    QVERIFY2(!selected.isEmpty(), "nothing selected");
}

int main(int argc, char* argv[])
{
    return millcalc::support::runWindowTests<DesktopTest>(argc, argv);
}

#include "desktop_test.moc"
