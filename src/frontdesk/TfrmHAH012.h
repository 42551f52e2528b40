#pragma once
// The locker ticket handed to a player at check-in: name, date, course, tee-off time and the
// locker ("여"/"남", the block letter and the number), on custom paper 78.1 x 91.3 mm without
// margins. The check-in screen fills it and prints it at once, without preview: to the printer
// of [LockerTicket] in the program's ini file, or, when Output there (or in [Report]) is "pdf",
// to a new PDF file in PdfFolder (ReportSettings).
//
// Labels: `qrlComeName` (name + " 님"), `qrlComeDate` (yyyy-mm-dd), `qrlComeCourse`
// ("IN 코스"/"OUT 코스"), `qrlComeTime` ("hh:mm 티오프"), the caption "LOCKER No.",
// `qrlLockerNo`, the two dashed lines with the notes between and below them, and the logo
// area `qrImgLOGO` (never given a picture).

#include "framework/report/Report.h"

#include <QObject>
#include <QString>

class TfrmHAH012 : public QObject
{
    Q_OBJECT
public:
    explicit TfrmHAH012(QObject *parent = nullptr);
    ~TfrmHAH012() override;

    static QString settingsSection() { return QStringLiteral("LockerTicket"); }
    // Paper, mm.
    static constexpr qreal kPaperWidth = 78.1;
    static constexpr qreal kPaperHeight = 91.3;

    Report *const qrpReport;

    // --- What the caller fills
    void setComeName(const QString &name);
    // yyyymmdd (or already yyyy-mm-dd).
    void setComeDate(const QString &date);
    // "IN" or "OUT".
    void setComeCourse(const QString &inOut);
    // hhmm (or hh:mm).
    void setComeTime(const QString &time);
    // The locker number (three digits) and its block letter (HA200MS.DIVIDE_CODE).
    void setLocker(const QString &lockerNo, const QString &divideCode);

    // "여" for lockers up to "100", "남" for the others.
    static QString sexOfLocker(const QString &lockerNo);

    ReportLabel *label(const QString &name) const;
    QString labelText(const QString &name) const;

    // Lays out the page (one page).
    int prepare();
    // Prints at once: printer or a new PDF file, by the settings. False: lastError() says why.
    bool print();
    bool exportPdf(const QString &path);
    QString lastError() const { return qrpReport->lastError(); }
    QString lastOutputFile() const { return qrpReport->lastOutputFile(); }

private:
    void buildLayout();
    void setText(const QString &name, const QString &text);
};
