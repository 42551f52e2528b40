/*
 * Changes the fee codes of one visit after an employee and password check, and records the change.
 * The caller sets the visit fields and the current codes, then calls SetFeeCodes, which fills the
 * three code combos with their change signals blocked and, the first time, connects them to
 * cboChange. Each later change recomputes the fee with DetermineGolfCharge and keeps it in m_fee.
 * On OK the employee number and password are checked, and SaveChange sends PR_HAI010_06 the visit,
 * the before codes given by the caller and the after codes from m_fee and cboRound inside one
 * transaction.
 */
#include "frontdesk/TfrmHZH050.h"

#include "framework/FormHelpers.h"
#include "common/CodeTables.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "framework/TfrmZZI000.h"
#include "framework/controls/CodeCombo.h"
#include "shell/MessageBoxes.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// Upper bound of the change-reason text, applied by makeMemo.
constexpr int kRemarkLength = 200;

TCodeCombo *makeCombo(QWidget *parent, const QString &name)
{
    auto combo = new TCodeCombo(parent);
    combo->setObjectName(name);
    return combo;
}

QPlainTextEdit *makeMemo(QWidget *parent, const QString &name)
{
    auto memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(60);
    // At most kRemarkLength characters: typing or pasting beyond is cut off.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        if (text.size() <= kRemarkLength)
            return;
        // The blocker keeps setPlainText from firing textChanged again inside this handler;
        // pasting 250 characters keeps the first 200 with the cursor at the end.
        const QSignalBlocker block(memo);
        memo->setPlainText(text.left(kRemarkLength));
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

void fillCombo(TCodeCombo *combo, const QString &head, const QString &value)
{
    // Blocked so filling the list and setting the start value do not fire currentIndexChanged and
    // so do not run cboChange for the caller's own codes.
    const QSignalBlocker block(combo);
    combo->clearItems();
    FillCodeCombo(combo, head);
    combo->setValue(value);
}

} // namespace

TfrmHZH050::TfrmHZH050(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH050"), parent)
    , cboRound(makeCombo(panMain, QStringLiteral("cboRound")))
    , cboCharge(makeCombo(panMain, QStringLiteral("cboCharge")))
    , cboRate(makeCombo(panMain, QStringLiteral("cboRate")))
    , wlbComeName(MakeValueLabel(panMain, QStringLiteral("wlbComeName"), 100))
    , wlbMemberNo(MakeValueLabel(panMain, QStringLiteral("wlbMemberNo"), 100))
    , lblEmpNo(MakeCaption(panMain, QStringLiteral("변경자ID"), QStringLiteral("lblEmpNo")))
    , edtEmpNo(MakeEdit(panMain, QStringLiteral("edtEmpNo"), 8))
    , wlbEmpName(MakeValueLabel(panMain, QStringLiteral("wlbEmpName"), 100))
    , lblPassWork(MakeCaption(panMain, QStringLiteral("비밀번호"), QStringLiteral("lblPassWork")))
    , edtPassWork(MakeEdit(panMain, QStringLiteral("edtPassWork"), 40))
    , lblRemark(MakeCaption(panMain, QStringLiteral("변경사유"), QStringLiteral("lblRemark")))
    , memRemark(makeMemo(panMain, QStringLiteral("memRemark")))
    , prcGolfCharge(screenDb())
    , prcFeeChange(screenDb())
{
    setWindowTitle(QStringLiteral("요금변경"));
    resize(420, 330);
    // The password is masked and the input hints ask the platform not to store or predict it.
    edtPassWork->setEchoMode(QLineEdit::Password);
    edtPassWork->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData
                                     | Qt::ImhNoPredictiveText);
    buildForm();
    connect(edtEmpNo, &QLineEdit::textChanged, this, [this] { edtEmpNoChange(); });
}

void TfrmHZH050::buildForm()
{
    auto grid = new QGridLayout(panMain);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int r = 0;
    grid->addWidget(MakeCaption(panMain, QStringLiteral("성명")), r, 0);
    grid->addWidget(wlbComeName, r, 1);
    grid->addWidget(MakeCaption(panMain, QStringLiteral("회원번호")), r, 2);
    grid->addWidget(wlbMemberNo, r, 3);
    ++r;
    // One caption and combo per row, each combo spanning columns 1 to 3, in rows 1 to 3 of the
    // grid.
    const struct
    {
        const char16_t *caption;
        QWidget *field;
    } combos[] = {
        {u"라운드구분", cboRound},
        {u"요금구분", cboCharge},
        {u"제약할인구분", cboRate},
    };
    for (const auto &row : combos) {
        grid->addWidget(MakeCaption(panMain, QString::fromUtf16(row.caption)), r, 0);
        grid->addWidget(row.field, r, 1, 1, 3);
        ++r;
    }
    grid->addWidget(lblEmpNo, r, 0);
    grid->addWidget(edtEmpNo, r, 1);
    grid->addWidget(wlbEmpName, r, 2, 1, 2);
    ++r;
    grid->addWidget(lblPassWork, r, 0);
    grid->addWidget(edtPassWork, r, 1);
    ++r;
    grid->addWidget(lblRemark, r, 0, Qt::AlignTop);
    grid->addWidget(memRemark, r, 1, 1, 3);
    ++r;
    // The empty stretch row after the remark keeps the fields at the top when the dialog grows.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    setTabOrder(cboRound, cboCharge);
    setTabOrder(cboCharge, cboRate);
    setTabOrder(cboRate, edtEmpNo);
    setTabOrder(edtEmpNo, edtPassWork);
    setTabOrder(edtPassWork, memRemark);
}

void TfrmHZH050::SetFeeCodes(const QString &round, const QString &charge, const QString &rate)
{
    fillCombo(cboRound, QStringLiteral("H0002"), round);
    fillCombo(cboCharge, QStringLiteral("B0003"), charge);
    fillCombo(cboRate, QStringLiteral("B0021"), rate);
    // Connections are made once, after the first fill; a later SetFeeCodes refills the combos
    // without adding a second connection that would run cboChange twice per change.
    if (m_attached)
        return;
    m_attached = true;
    for (TCodeCombo *combo : {cboRound, cboCharge, cboRate}) {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this] { RunHandler([this] { cboChange(); }); });
    }
}

QString TfrmHZH050::roundValue() const
{
    return cboRound->value();
}

void TfrmHZH050::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    wlbComeName->setText(comeName);
    wlbMemberNo->setText(memberNo);
    // Both branches leave wlbEmpName filled: setText reaches edtEmpNoChange through textChanged,
    // the else branch calls it directly.
    if (edtEmpNo->text().isEmpty())
        edtEmpNo->setText(EmpNo);
    else
        edtEmpNoChange();
}

void TfrmHZH050::edtEmpNoChange()
{
    const QString empNo = edtEmpNo->text().trimmed();
    // A blank number shows no name and skips the lookup.
    wlbEmpName->setText(empNo.isEmpty() ? QString() : GetEmpName(empNo));
}

void TfrmHZH050::cboChange()
{
    try {
        // m_fee is replaced only on success; after a DbError it keeps the previous result, which
        // SaveChange would send.
        m_fee = DetermineGolfCharge(prcGolfCharge, {saleDate, memberNo, cboCharge->value(),
                                                    cboRate->value(), cboRound->value(),
                                                    comeCourse, comeTime});
    } catch (const db::DbError &) {
        ShowError(GolfChargeFailedMessage());
        return;
    }
    // A non-empty Msg from the fee calculation is shown as information, not as an error.
    if (!m_fee.Msg.isEmpty())
        ShowInfo(m_fee.Msg);
}

bool TfrmHZH050::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Enter or Return moves to the next field; any other key returns false and keeps its default
    // handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    FocusNext(field);
    return true;
}

void TfrmHZH050::SaveChange()
{
    prcFeeChange.setName(QStringLiteral("PR_HAI010_06"));
    prcFeeChange.clearParams();
    // Before values come from the caller's fields, after values from m_fee except the round, which
    // is read from cboRound at save time.
    const struct
    {
        const char *param;
        QString value;
    } params[] = {
        {"ASALE_DATE", saleDate},
        {"ACOME_COURSE", comeCourse},
        {"ACOME_TIME", comeTime},
        {"ALOCKER_NO", lockerNo},
        {"ALOCKER_SEQ", lockerSeq},
        {"ACOME_NAME", comeName},
        {"AMEMBER_NO", memberNo},
        {"AGUEST_TYPE", guestType},
        {"ABEFORE_BUSINESS_GUBUN", businessGubun},
        {"ABEFORE_CHARGE_GUBUN", chargeGubun},
        {"ABEFORE_RATE_GUBUN", rateGubun},
        {"ABEFORE_ROUND_GUGUN", roundGubun},
        {"ABEFORE_DETAIL_GUBUN", detailGubun},
        {"AAFTER_BUSINESS_GUBUN", m_fee.BusinessGubun},
        {"AAFTER_CHARGE_GUBUN", m_fee.ChargeGubun},
        {"AAFTER_RATE_GUBUN", m_fee.RateGubun},
        {"AAFTER_ROUND_GUGUN", cboRound->value()},
        {"AAFTER_DETAIL_GUBUN", m_fee.DetailGubun},
        {"ACHANGE_EMP_NO", edtEmpNo->text().trimmed()},
        {"ACHANGE_EMP_NAME", wlbEmpName->text()},
        {"ACHANGE_PASSWORD", edtPassWork->text()},
        {"ACHANGE_REMARK", memRemark->toPlainText()},
        {"AU_EMP_NO", EmpNo},
        {"AU_IP", LocalIp},
    };
    // QString::fromLatin1 turns each plain parameter name into the QString setParam takes.
    for (const auto &p : params)
        prcFeeChange.setParam(QString::fromLatin1(p.param), p.value);
    try {
        prcFeeChange.exec();
    } catch (...) {
        // The password is not kept in the procedure object longer than the call.
        prcFeeChange.setParam(QStringLiteral("ACHANGE_PASSWORD"), QString());
        throw;
    }
    prcFeeChange.setParam(QStringLiteral("ACHANGE_PASSWORD"), QString());
}

void TfrmHZH050::bbtOKClick()
{
    beginHandler(bbtOK);
    // Checked in order: a missing number, then a number with no employee name, then an empty or
    // wrong password, each aborting with its own message.
    const QString empNo = edtEmpNo->text().trimmed();
    if (empNo.isEmpty()) {
        ShowMissingInput(lblEmpNo, edtEmpNo);
        Abort();
    }
    if (GetEmpName(empNo).isEmpty()) {
        ShowInvalidInput(lblEmpNo, edtEmpNo);
        Abort();
    }
    const QString password = edtPassWork->text();
    // An empty password is rejected without calling CheckEmpPassword.
    if (password.isEmpty() || !CheckEmpPassword(empNo, password)) {
        ShowInvalidInput(lblPassWork, edtPassWork);
        Abort();
    }
    // A failure rolls back, shows the save error box and stops here: the dialog stays open.
    SaveInTransaction(screenDb(), [this] { SaveChange(); });
    // The base OK runs only when SaveInTransaction returned.
    TfrmZZH000::bbtOKClick();
}
