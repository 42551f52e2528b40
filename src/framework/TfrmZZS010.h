#pragma once
// Inquiry screens with printing: the search panel `panSearch` with `bbtSearch` "조회(F3)", and
// `bbtPrint` "출력(F11)" and `bbtPreview` "미리보기" beside Close. Keys: F3 search, F11 print,
// Shift+F11 preview. The base handlers clear the status message and guard; the screen extends
// them (call the base first).

#include "framework/TfrmZZI000.h"

class TfrmZZS010 : public TfrmZZI000
{
    Q_OBJECT
public:
    explicit TfrmZZS010(const QString &name = QStringLiteral("frmZZS010"),
                        QWidget *parent = nullptr);

    QFrame *const panSearch;
    QPushButton *const bbtSearch;
    QPushButton *const bbtPrint;
    QPushButton *const bbtPreview;

    void addSearchField(QWidget *widget, int stretch = 0);

    virtual void bbtSearchClick();
    virtual void bbtPrintClick();
    virtual void bbtPreviewClick();

    void runSearch();
    void runPrint();
    void runPreview();

protected:
    // After a Search handler that ran to its end (the grid inquiry rebuilds its column chooser).
    virtual void afterSearchClick() {}
};
