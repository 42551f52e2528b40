#pragma once
// "팀배정표": the team sheet the starter hands out with a team, printed on pre-printed
// stationery 105 x 100 mm (portrait, no margins, one copy) that carries every caption itself;
// the sheet prints only the values, in "굴림" 10 pt (NanumGothic here).
//
// Labels: `qrlComeDate` (yyyy-mm-dd), `qrlComeCourse` (course name), `qrlComeTime` (hh:mm), and
// four lines n = 0..3 of `qrlComeName`n, `qrlMemberNo`n, `qrlLockerNo`n (the n-th player),
// `qrlCadyNo`n, `qrlCadyName`n (the n-th assigned caddy) and `qrlCartNo`n (the n-th assigned
// cart). The stationery has four lines: a fifth player, caddy or cart is not printed.
//
// Printed at once, without preview: to the printer of [TeamSheet] in the program's ini file,
// or, when Output there (or in [Report]) is "pdf", to a new PDF file in PdfFolder.

#include "framework/report/Report.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TfrmHCP010 : public QObject
{
    Q_OBJECT
public:
    explicit TfrmHCP010(QObject *parent = nullptr);
    ~TfrmHCP010() override;

    static QString settingsSection() { return QStringLiteral("TeamSheet"); }
    // Paper, mm.
    static constexpr qreal kPaperWidth = 105.0;
    static constexpr qreal kPaperHeight = 100.0;
    static constexpr int kLines = 4;

    Report *const qrpReport;

    // yyyymmdd (or already yyyy-mm-dd).
    void setComeDate(const QString &date);
    void setComeCourse(const QString &courseName);
    // hhmm (or hh:mm).
    void setComeTime(const QString &time);
    // Empties the 24 line labels.
    void clearLines();
    // Line `line` (0..3); other lines are ignored.
    void setPlayer(int line, const QString &name, const QString &memberNo, const QString &lockerNo);
    void setCady(int line, const QString &cadyNo, const QString &cadyName);
    void setCart(int line, const QString &cartNo);

    ReportLabel *label(const QString &name) const;
    QString labelText(const QString &name) const;
    // The names of the 24 line labels, line by line.
    static QStringList lineLabelNames();

    // Prints at once: printer or a new PDF file, by the settings. False: lastError() says why.
    bool print();
    bool exportPdf(const QString &path);
    QString lastError() const { return qrpReport->lastError(); }
    QString lastOutputFile() const { return qrpReport->lastOutputFile(); }

private:
    void buildLayout();
    void setLineText(const QString &prefix, int line, const QString &text);
};
