#pragma once
// The usage-detail receipts and the reservation confirmation shown in the report viewer, and
// the local renderers that draw them from the database.
//
// Usage detail, parameter text "/rp [yyyymmdd] [locker number] [locker sequence]":
//   TfrmHAR035 "팀이용내역영수증.mrd"        the team (same course and tee time) of the visit
//   TfrmHAR036 "지불락카이용내역영수증.mrd"   the visits paid by the visit's paying locker
//   TfrmHAR037 "단체이용내역영수증.mrd"       the visits of the visit's group
// Reservation confirmation, "/rp [%name%] [from yyyymmdd] [to yyyymmdd]":
//   TfrmHZR040 "예약자확인.mrd"

#include "standins/reportviewer/TfrmReportViewer.h"

#include <memory>

class TfrmHAR035 : public TfrmReportViewer
{
    Q_OBJECT
public:
    using TfrmReportViewer::TfrmReportViewer;
    static QString file() { return QStringLiteral("팀이용내역영수증.mrd"); }
    QString reportFile() const override { return file(); }
};

class TfrmHAR036 : public TfrmReportViewer
{
    Q_OBJECT
public:
    using TfrmReportViewer::TfrmReportViewer;
    static QString file() { return QStringLiteral("지불락카이용내역영수증.mrd"); }
    QString reportFile() const override { return file(); }
};

class TfrmHAR037 : public TfrmReportViewer
{
    Q_OBJECT
public:
    using TfrmReportViewer::TfrmReportViewer;
    static QString file() { return QStringLiteral("단체이용내역영수증.mrd"); }
    QString reportFile() const override { return file(); }
};

class TfrmHZR040 : public TfrmReportViewer
{
    Q_OBJECT
public:
    using TfrmReportViewer::TfrmReportViewer;
    static QString file() { return QStringLiteral("예약자확인.mrd"); }
    QString reportFile() const override { return file(); }
};

// The settlement units of the usage detail.
enum class UsageUnit { Team, PayingLocker, Group };

// Builds the usage detail of the unit of a visit; nullptr with *error when the parameters are
// wrong, the visit does not exist or the query fails.
std::unique_ptr<Report> buildUsageDetail(UsageUnit unit, const QStringList &params,
                                         QString *error);
std::unique_ptr<Report> buildReservationConfirmation(const QStringList &params, QString *error);

// Registers the four reports above with the viewer (idempotent).
void registerReceiptViewerReports();
// The program-wide windows of these reports, created hidden at start-up.
void createReceiptViewerWindows();
