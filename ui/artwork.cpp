// SPDX-License-Identifier: MIT
#include "ui/artwork.h"

#include <QString>

namespace millcalc::ui {

namespace {

// Loads a picture and its @2x twin; the twin carries a device pixel ratio of 2 from its name.
void addBothScales(QIcon& icon, const QString& path)
{
    icon.addPixmap(QPixmap(path + QStringLiteral(".png")));
    icon.addPixmap(QPixmap(path + QStringLiteral("@2x.png")));
}

} // namespace

// Read when the window is created; QIcon adds the @2x files itself on a high-density screen.
QIcon startupIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/panel-16.png"));
    icon.addFile(QStringLiteral(":/assets/panel-32.png"));
    return icon;
}

QPixmap loadPicture(Picture picture, qreal devicePixelRatio)
{
    const QString name = picture == Picture::Auto ? QStringLiteral("calculator") : QStringLiteral("hand");
    const QString suffix = devicePixelRatio > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
    return QPixmap(QStringLiteral(":/assets/") + name + suffix);
}

std::array<QIcon, kIconFrameCount> loadIconFrames()
{
    std::array<QIcon, kIconFrameCount> frames;
    for (int i = 0; i < kIconFrameCount; ++i) {
        addBothScales(frames[static_cast<std::size_t>(i)],
                      QStringLiteral(":/assets/frames/frame-%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    return frames;
}

} // namespace millcalc::ui
