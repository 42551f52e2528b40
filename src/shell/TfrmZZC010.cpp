/*
 * Builds the start-up splash window: a fixed 537 by 284 frameless window showing a picture, the
 * title with a shadow, and the version, centred on the primary screen. loadImages reads the
 * picture and its mask from a resource library that is registered only for the two loads.
 * regionFromMask turns the mask into the window's visible shape. versionText normalises the
 * application version to four numbers.
 */
#include "shell/TfrmZZC010.h"

#include <QApplication>
#include <QFile>
#include <QResource>
#include <QScreen>
#include <QVersionNumber>

TfrmZZC010::TfrmZZC010(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmZZC010"));
    setFixedSize(537, 284);
    imgImage = new QLabel(this);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setGeometry(0, 0, 537, 284);
    imgImage->setScaledContents(true);

    QFont font(QStringLiteral("NanumMyeongjo"));
    font.setPixelSize(24);
    const QString title = QStringLiteral("골프 관리");
    // The shadow label is created first and sits one pixel right and below, so the yellow title is
    // painted over it.
    lblProjectNameShadow = new QLabel(title, this);
    lblProjectNameShadow->setObjectName(QStringLiteral("lblProjectNameShadow"));
    lblProjectNameShadow->setFont(font);
    lblProjectNameShadow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblProjectNameShadow->setStyleSheet(QStringLiteral("color: olive; background: transparent;"));
    lblProjectNameShadow->setGeometry(301, 201, 213, 32);
    lblProjectName = new QLabel(title, this);
    lblProjectName->setObjectName(QStringLiteral("lblProjectName"));
    lblProjectName->setFont(font);
    lblProjectName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblProjectName->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    lblProjectName->setGeometry(300, 200, 213, 32);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: transparent;"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setGeometry(300, 240, 213, 20);
    lblVersion->setText(versionText(QCoreApplication::applicationVersion()));

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmZZC010::loadImages(const QString &libraryPath)
{
    QImage picture;
    QImage mask;
    // The library is registered only while its two pictures are read.
    if (QFile::exists(libraryPath)
        && QResource::registerResource(libraryPath, QStringLiteral("/mainimg"))) {
        // Missing images leave both QImages null, giving an empty pixmap and an empty region.
        picture.load(QStringLiteral(":/mainimg/SPLASH"));
        mask.load(QStringLiteral(":/mainimg/SMASK"));
        QResource::unregisterResource(libraryPath, QStringLiteral("/mainimg"));
    }
    imgImage->setPixmap(QPixmap::fromImage(picture));
    // Without a mask the shape is empty, as the window has nothing to show.
    setMask(regionFromMask(mask, height()));
}

QRegion TfrmZZC010::regionFromMask(const QImage &source, int height)
{
    QRegion region;
    if (source.isNull())
        return region;
    // Pixels with index 0 are kept as visible runs; index 1 pixels are cut out.
    const QImage mask = source.convertToFormat(QImage::Format_Mono);
    // Rows are scanned to a multiple of 16 pixels: a 537-pixel width is scanned to 544, so the
    // last seven columns count as 0 and join any run ending at the edge.
    const int paddedWidth = (mask.width() + 15) / 16 * 16;
    const int rows = std::min(mask.height(), height);
    for (int y = 0; y < rows; ++y) {
        int x = 0;
        while (x < paddedWidth) {
            // Padding bits beyond the picture are 0, as in the stored bitmap rows.
            auto bit = [&](int px) { return px < mask.width() ? mask.pixelIndex(px, y) : 0; };
            if (bit(x) != 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < paddedWidth && bit(x) == 0)
                ++x;
            // Each run of index-0 pixels becomes a one-pixel-high rectangle; for example, bits
            // 1,1,0,0,0,1 give QRect(2, y, 3, 1).
            region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

QString TfrmZZC010::versionText(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return {};
    QList<int> n;
    for (int i = 0; i < 4; ++i) {
        bool ok = true;
        const int v = i < parts.size() ? parts.at(i).toInt(&ok) : 0;
        if (!ok)
            return {};
        n.append(v);
    }
    return QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
}
