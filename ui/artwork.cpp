// SPDX-License-Identifier: MIT
#include "ui/artwork.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace millcalc::ui {

namespace {

// Every picture is a PNG, which Qt reads itself. Unless told not to guess, Qt loads every image
// format plugin it has to ask whether it can read the file, even with the format given.
QImage readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap readPngPixmap(const QString& path)
{
    return QPixmap::fromImage(readPng(path));
}

} // namespace

// Read when the window is created; the @2x files only serve a high-density screen.
QIcon startupIcon()
{
    const bool dense = qApp->devicePixelRatio() > 1;
    QIcon icon;
    for (const QString& size : {QStringLiteral("16"), QStringLiteral("32")}) {
        const QString path = QStringLiteral(":/assets/panel-") + size;
        icon.addPixmap(readPngPixmap(path + QStringLiteral(".png")));
        if (dense) {
            icon.addPixmap(readPngPixmap(path + QStringLiteral("@2x.png")));
        }
    }
    return icon;
}

QPixmap loadPicture(Picture picture, qreal devicePixelRatio)
{
    const QString name = picture == Picture::Auto ? QStringLiteral("calculator") : QStringLiteral("hand");
    const QString suffix = devicePixelRatio > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
    return readPngPixmap(QStringLiteral(":/assets/") + name + suffix);
}

std::array<QIcon, kIconFrameCount> loadIconFrames()
{
    std::array<QIcon, kIconFrameCount> frames;
    for (int i = 0; i < kIconFrameCount; ++i) {
        for (const int size : kIconFrameSizes) {
            frames[static_cast<std::size_t>(i)].addPixmap(readPngPixmap(
                QStringLiteral(":/assets/frames/%1/frame-%2.png").arg(size).arg(i, 2, 10, QLatin1Char('0'))));
        }
    }
    return frames;
}

} // namespace millcalc::ui
