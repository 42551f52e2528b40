#include "standins/reportviewer/TfrmReportViewer.h"

#include "standins/reportviewer/ViewerParams.h"
#include "standins/reportviewer/ViewerSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmReportViewer::TfrmReportViewer(QWidget *parent)
    : QWidget(parent)
    , Rdviewer401(new TRdviewer40(this))
{
    Rdviewer401->setObjectName(QStringLiteral("Rdviewer401"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Rdviewer401);

    QSize size(900, 1000);
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size());
    resize(size);

    // The program ends with its main window, whatever report windows are still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Closing only hides, so the windows are deleted when the program ends.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

TfrmReportViewer::~TfrmReportViewer() = default;

QString TfrmReportViewer::reportBase() const
{
    return ViewerSettings::base();
}

QString TfrmReportViewer::reportAddress() const
{
    return ::reportAddress(reportBase(), reportFile());
}

void TfrmReportViewer::FormShow()
{
    setWindowTitle(viewerReportTitle(reportFile()));
    Rdviewer401->setAutoAdjust(autoAdjust());
    Rdviewer401->setZoomRatio(90);
    Rdviewer401->FileOpen(reportAddress(), ParamText);
}

void TfrmReportViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window brought back from the task bar is shown by the window system: the report
    // stays as it was.
    if (!event->spontaneous())
        FormShow();
}

void TfrmReportViewer::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
