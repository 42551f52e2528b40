#pragma once
// The splash window shown while the program starts.

#include <QImage>
#include <QLabel>
#include <QRegion>
#include <QWidget>

class TfrmZZC010 : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmZZC010(QWidget *parent = nullptr);

    // Loads the picture "SPLASH" and the one-bit mask "SMASK" from the resource library
    // MainImg.rcc in the program folder (missing means empty picture and empty shape).
    void loadImages(const QString &libraryPath);

    QLabel *imgImage = nullptr;
    QLabel *lblProjectName = nullptr;
    QLabel *lblProjectNameShadow = nullptr;
    QLabel *lblVersion = nullptr;

    // The window shape from a one-bit mask: runs of 0 bits become one-pixel-high rectangles;
    // rows at or beyond `height` count as 1. The row is padded up to a multiple of 16 pixels.
    static QRegion regionFromMask(const QImage &mask, int height);
    // "%d.%d.%d.%d" from a version text; empty when it does not hold four numbers.
    static QString versionText(const QString &version);
};
