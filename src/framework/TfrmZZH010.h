#pragma once
// Modal search dialogs: adds `panSearch` with `bbtSearch` "조회(F3)" (F3) and `qryQuery`.

#include "framework/TfrmZZH000.h"

class TfrmZZH010 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmZZH010(const QString &name = QStringLiteral("frmZZH010"),
                        QWidget *parent = nullptr);

    QFrame *const panSearch;
    QPushButton *const bbtSearch;
    db::Query qryQuery;

    void addSearchField(QWidget *widget, int stretch = 0);

    // Base: clear and guard.
    virtual void bbtSearchClick();
    void runSearch();

protected:
    void closeEvent(QCloseEvent *event) override;
};
