#pragma once
#include "standins/reportviewer/Rdviewer.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <type_traits>

// Base of the report windows: one viewer control `Rdviewer401` filling the window, the report
// file the subclass names and the parameter text the opener sets (`ParamText`) before showing.
// Each time the window is shown it opens the report again (FormShow), so an opener may change
// ParamText and show a hidden window once more. Closing only hides the window; the windows go
// away when the program ends.
class TfrmReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmReportViewer(QWidget *parent = nullptr);
    ~TfrmReportViewer() override;

    TRdviewer40 *const Rdviewer401;
    QString ParamText;

    // The report file, "팀이용내역영수증.mrd"; the window title is its name without ".mrd".
    virtual QString reportFile() const = 0;
    // The report host; ViewerSettings::base() unless the window's report lives elsewhere.
    virtual QString reportBase() const;
    // The viewer's AutoAdjust while the window shows.
    virtual int autoAdjust() const { return TRdviewer40::AdjustNone; }

    // reportAddress(reportBase(), reportFile()).
    QString reportAddress() const;

protected:
    // AutoAdjust, ZoomRatio 90, then opens the report with ParamText.
    virtual void FormShow();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The program-wide window of a report window class (nullptr when none). openViewer keeps it
// current and clears it when that window is destroyed.
template <class T>
T *&viewerInstance()
{
    static T *instance = nullptr;
    return instance;
}

// A new, hidden window of class T that becomes the program-wide instance (an earlier one stays
// open and usable). The window has no parent and is deleted when the program ends. Start-up
// creates the first instances so; openViewer the later ones.
template <class T>
T *createViewer()
{
    static_assert(std::is_base_of_v<TfrmReportViewer, T>, "a report window class");
    T *window = new T();
    viewerInstance<T>() = window;
    QObject::connect(window, &QObject::destroyed, [window] {
        if (viewerInstance<T>() == window)
            viewerInstance<T>() = nullptr;
    });
    return window;
}

// A new window of class T (createViewer) gets the parameter text and is shown non-modally.
template <class T>
T *openViewer(const QString &paramText)
{
    T *window = createViewer<T>();
    window->ParamText = paramText;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
