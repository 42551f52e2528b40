#pragma once
#include "framework/report/Report.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The reports the viewer can draw on this machine. The report server's definition files are
// not available here, so each report file name (".mrd") is answered by a renderer that builds
// the report locally. The folders that own the reports register their renderers at start-up.

// Builds the report for the parameter values; returns nullptr and sets *error when it cannot
// (the error text is shown in the viewer).
// The viewer owns the report it gets: the report must have no QObject parent. A layout built on
// TfrmZZP010 can be handed over by detaching its report and making the layout the report's child:
//   layout->qrpReport->setParent(nullptr); layout->setParent(layout->qrpReport);
// The viewer prepares the report when the renderer did not.
using ViewerRenderer =
    std::function<std::unique_ptr<Report>(const QStringList &params, QString *error)>;

// Registers the renderer of a report file ("팀이용내역영수증.mrd"); replaces an earlier one of
// that name. An empty function takes the name out again.
void registerViewerReport(const QString &fileName, const ViewerRenderer &renderer);

// The renderer of a report file; an empty function when unknown. Names compare
// case-insensitively.
ViewerRenderer viewerRenderer(const QString &fileName);

// The registered file names as they were registered, sorted.
QStringList viewerReportNames();
