#pragma once
// The unfinished card transactions of the journal, one row each, for the cashier to settle:
// "기록" writes the card row of an approval the network gave (or of a cancellation), "승인취소"
// cancels an unrecorded approval at the network, "확인완료" closes one checked by hand. Shown
// at start-up and by the payment frame (for its bill).

#include "cardgateway/CardJournal.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace db {
class Database;
}

class TfrmCardRecovery : public QDialog
{
    Q_OBJECT

public:
    // db may be null: nothing can be recorded then. With billNo only that bill's entries are
    // listed, and entries that carry no bill are recorded under it.
    TfrmCardRecovery(const QString &programFolder, db::Database *db,
                     const QString &billNo = QString(), QWidget *parent = nullptr);

    // Entries listed now, in row order.
    QList<CardJournal::Entry> entries() const { return m_entries; }
    void selectRow(int row);
    void reload();

private Q_SLOTS:
    void bbtRecordClick();
    void bbtCancelApprovalClick();
    void bbtCheckedClick();

private:
    const CardJournal::Entry *current() const;
    void updateButtons();
    void afterAction();

    QString m_folder;
    db::Database *m_db = nullptr;
    QString m_billNo;
    QList<CardJournal::Entry> m_entries;
    QLabel *m_guide = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_checked = nullptr;
    QPushButton *m_close = nullptr;
};
