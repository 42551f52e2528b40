/*
 * Lists the unfinished card transactions that UnfinishedCardTransactions returns for the folder,
 * database and bill, one grid row per entry, and lets the cashier settle the selected one. Grid
 * rows and m_entries are built together in reload, so a row index is also an index into the list.
 * Each button acts on current() through a gateway call, then afterAction reloads from the journal
 * and accepts the dialog once no entry is left. Button states follow the current row through
 * updateButtons, which runs on every cell change and after every reload.
 */
#include "cardgateway/TfrmCardRecovery.h"

#include "cardgateway/CardGateway.h"
#include "core/Db.h"
#include "shell/MessageBoxes.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The Korean locale groups thousands with commas, so 1500000 is shown as "1,500,000".
QString won(qint64 amount)
{
    return QLocale(QLocale::Korean).toString(amount);
}

// An outcome of "approved" or "unknown" gets its own wording; any other outcome, empty included,
// is shown as no response.
QString state(const CardJournal::Entry &e)
{
    if (e.outcome == QLatin1String("approved"))
        return QStringLiteral("승인됨, 자료 없음");
    if (e.outcome == QLatin1String("unknown"))
        return QStringLiteral("응답 불완전, 승인 여부 모름");
    return QStringLiteral("응답 없음");
}

// Text in yyyyMMdd form becomes yyyy-MM-dd; text that does not parse, such as an empty approval
// date, is shown as it stands.
QString dateText(const QString &yyyymmdd)
{
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : yyyymmdd;
}

} // namespace

TfrmCardRecovery::TfrmCardRecovery(const QString &programFolder, db::Database *db,
                                   const QString &billNo, QWidget *parent)
    : QDialog(parent), m_folder(programFolder), m_db(db), m_billNo(billNo)
{
    setObjectName(QStringLiteral("frmCardRecovery"));
    setWindowTitle(QStringLiteral("마치지 못한 카드 거래"));
    setModal(true);

    m_guide = new QLabel(
        QStringLiteral("카드사 승인 내역을 확인한 뒤 거래마다 처리하십시오.\n"
                       "기록: 승인된 거래를 자료에 등록합니다.  승인취소: 카드사에 승인취소를 "
                       "요청합니다.\n확인완료: 따로 확인하여 처리할 것이 없는 거래입니다."),
        this);
    m_guide->setObjectName(QStringLiteral("lblGuide"));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdEntries"));
    const QStringList headers{
        QStringLiteral("요청일시"), QStringLiteral("구분"),     QStringLiteral("금액"),
        QStringLiteral("락카"),     QStringLiteral("전표"),     QStringLiteral("카드번호"),
        QStringLiteral("승인번호"), QStringLiteral("승인일자"), QStringLiteral("상태")};
    m_grid->setColumnCount(int(headers.size()));
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    // autoDefault is off so that pressing Enter in the modal dialog does not fire an action button
    // by accident.
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_record = button("bbtRecord", QStringLiteral("기록"));
    m_cancel = button("bbtCancelApproval", QStringLiteral("승인취소"));
    m_checked = button("bbtChecked", QStringLiteral("확인완료"));
    m_close = button("bbtClose", QStringLiteral("닫기"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_record);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_checked);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_guide);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(900, 360);

    connect(m_record, &QPushButton::clicked, this, &TfrmCardRecovery::bbtRecordClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmCardRecovery::bbtCancelApprovalClick);
    connect(m_checked, &QPushButton::clicked, this, &TfrmCardRecovery::bbtCheckedClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps the enabled buttons in step with the row the cashier moves to.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int, int, int, int) { updateButtons(); });
    // Fills the grid at once, so the first entry is selected and the buttons already match it when
    // the dialog opens.
    reload();
}

void TfrmCardRecovery::reload()
{
    m_entries = UnfinishedCardTransactions(m_folder, m_db, m_billNo);
    // Setting the count to zero first drops the previous rows' items before the grid is sized for
    // the new list.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const CardJournal::Entry &e = m_entries.at(row);
        const QDateTime at = QDateTime::fromString(e.startedAt, QStringLiteral("yyyyMMddhhmmss"));
        const QString what =
            (e.kind == 0 ? QStringLiteral("신용카드") : QStringLiteral("현금영수증"))
            + QLatin1Char(' ') + (e.approve ? QStringLiteral("승인") : QStringLiteral("취소"));
        // The card number column prefers the number from the reply and falls back to the masked
        // number when the reply had none.
        const QStringList cells{at.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                                what,
                                won(e.amount),
                                QStringLiteral("%1-%2").arg(e.lockerNo).arg(e.lockerSeq),
                                e.billNo,
                                e.replyCardNo.isEmpty() ? e.maskedNo : e.replyCardNo,
                                e.agreeNo,
                                dateText(e.agreeDate),
                                state(e)};
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells.at(col));
            // Column 2 holds the amount, so it alone is right-aligned.
            if (col == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, col, item);
        }
    }
    m_grid->resizeColumnsToContents();
    // With no entries there is no current row, so current() gives null and updateButtons disables
    // all three action buttons.
    if (!m_entries.isEmpty())
        selectRow(0);
    updateButtons();
}

void TfrmCardRecovery::selectRow(int row)
{
    m_grid->setCurrentCell(row, 0);
    m_grid->selectRow(row);
    updateButtons();
}

// Returns a pointer into m_entries, or null when no row is current (currentRow is -1). The pointer
// is only good until the next reload, which replaces the list.
const CardJournal::Entry *TfrmCardRecovery::current() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_entries.size() ? &m_entries.at(row) : nullptr;
}

void TfrmCardRecovery::updateButtons()
{
    const CardJournal::Entry *e = current();
    const bool card = e && e->kind == 0;
    const bool numbered = e && !e->agreeNo.trimmed().isEmpty();
    // Recording needs a credit-card entry with an approval number and a database; cancelling needs
    // the same entry to be an approval; closing by hand is allowed for any row.
    m_record->setEnabled(card && numbered && m_db);
    m_cancel->setEnabled(card && numbered && e->approve);
    m_checked->setEnabled(e != nullptr);
}

// Runs after every action, whether it succeeded or not, so the grid always shows the journal as it
// is now; once nothing is left the dialog closes as accepted.
void TfrmCardRecovery::afterAction()
{
    reload();
    if (m_entries.isEmpty())
        accept();
}

// e points into m_entries, so its approval number is read for the message before afterAction
// reloads the list.
void TfrmCardRecovery::bbtRecordClick()
{
    const CardJournal::Entry *e = current();
    if (!e || !m_db)
        return;
    // A database error shows its own text, any other std::exception its what() text; in both cases
    // the list is still reloaded afterwards.
    try {
        RecordUnfinishedCard(*m_db, m_folder, e->id, m_billNo);
        ShowInfo(QStringLiteral("승인번호 %1 거래를 자료에 등록하였습니다.").arg(e->agreeNo));
    } catch (const db::DbError &ex) {
        ShowError(QStringLiteral("카드 거래를 자료에 등록하지 못했습니다.\r") + ex.text());
    } catch (const std::exception &ex) {
        ShowError(QStringLiteral("카드 거래를 자료에 등록하지 못했습니다.\r")
                  + QString::fromUtf8(ex.what()));
    }
    afterAction();
}

void TfrmCardRecovery::bbtCancelApprovalClick()
{
    const CardJournal::Entry *e = current();
    if (!e)
        return;
    // Answering no returns without any change or reload.
    if (!AskYesNo(QStringLiteral("승인번호 %1 (%2원) 거래를 카드사에 승인취소 하시겠습니까?")
                      .arg(e->agreeNo, won(e->amount))))
        return;
    // Success is reported only when CancelUnfinishedCard returns true; otherwise nothing is shown
    // here and the list is reloaded all the same.
    if (CancelUnfinishedCard(m_folder, e->id))
        ShowInfo(QStringLiteral("승인번호 %1 거래를 승인취소 하였습니다.").arg(e->agreeNo));
    afterAction();
}

void TfrmCardRecovery::bbtCheckedClick()
{
    const CardJournal::Entry *e = current();
    if (!e)
        return;
    // Answering no leaves the entry listed; answering yes closes it and reloads.
    if (!AskYesNo(QStringLiteral("카드사 승인 내역을 확인하여 이 거래에 더 처리할 것이 없습니까?\r"
                                 "'예'를 누르면 다시 알리지 않습니다.")))
        return;
    CheckedUnfinishedCard(m_folder, e->id);
    afterAction();
}
