/*
 * A test screen that fills the seven input parameters of the fee procedure from the form, runs it
 * and shows its output parameters. bbtCallClick checks the inputs in order; at each failure it
 * shows a message, focuses the field and calls Abort. showOutputs reads the outputs by name and
 * passes the returned charge kind and green fee to showBreakdown, which asks the fee-tax module
 * for the six amounts. The two combos are filled from code table ZX010MS in the constructor and
 * stay empty when the screen database is closed.
 */
#include "frontdesk/TfrmHXS010.h"

#include "framework/FormHelpers.h"
#include "server/FeeTax.h"
#include "shell/MessageBoxes.h"
#include "core/Utils.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

} // namespace

// Members are initialised in the header's order, ending with the procedure object bound to the
// screen database; its procedure name is set only when a call is made.
TfrmHXS010::TfrmHXS010(QWidget *parent)
    : TfrmZZI000(QStringLiteral("frmHXS010"), parent)
    , mdtSaleDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panMain),
                        QStringLiteral("mdtSaleDate")))
    , edtMemberNo(MakeEdit(panMain, QStringLiteral("edtMemberNo"), 10))
    , edtChargeGubun(MakeEdit(panMain, QStringLiteral("edtChargeGubun"), 10))
    , edtRateGubun(MakeEdit(panMain, QStringLiteral("edtRateGubun"), 10))
    , cboRoundGubun(Named(new TCodeCombo(panMain), QStringLiteral("cboRoundGubun")))
    , cboCourseGubun(Named(new TCodeCombo(panMain), QStringLiteral("cboCourseGubun")))
    , mdtComeTime(Named(new TMaskEdit(QStringLiteral("99:99;0; "), panMain),
                        QStringLiteral("mdtComeTime")))
    , wlbChargeGubun(MakeValueLabel(panMain, QStringLiteral("wlbChargeGubun"), 60))
    , wlbChargeGubunName(MakeValueLabel(panMain, QStringLiteral("wlbChargeGubunName"), 160))
    , wlbRateGubun(MakeValueLabel(panMain, QStringLiteral("wlbRateGubun"), 60))
    , wlbRateGubunName(MakeValueLabel(panMain, QStringLiteral("wlbRateGubunName"), 160))
    , wlbGuestType(MakeValueLabel(panMain, QStringLiteral("wlbGuestType"), 60))
    , wlbGuestTypeName(MakeValueLabel(panMain, QStringLiteral("wlbGuestTypeName"), 160))
    , wlbBusinessGubun(MakeValueLabel(panMain, QStringLiteral("wlbBusinessGubun"), 60))
    , wlbBusinessGubunName(MakeValueLabel(panMain, QStringLiteral("wlbBusinessGubunName"), 160))
    , wlbDetailGubun(MakeValueLabel(panMain, QStringLiteral("wlbDetailGubun"), 60))
    , wlbDetailGubunName(MakeValueLabel(panMain, QStringLiteral("wlbDetailGubunName"), 160))
    , wlbGreenFee(MakeValueLabel(panMain, QStringLiteral("wlbGreenFee"), 100))
    , wlbNetAmt(MakeValueLabel(panMain, QStringLiteral("wlbNetAmt"), 100))
    , wlbVatAmt(MakeValueLabel(panMain, QStringLiteral("wlbVatAmt"), 100))
    , wlbExciseAmt(MakeValueLabel(panMain, QStringLiteral("wlbExciseAmt"), 100))
    , wlbEduAmt(MakeValueLabel(panMain, QStringLiteral("wlbEduAmt"), 100))
    , wlbVillageAmt(MakeValueLabel(panMain, QStringLiteral("wlbVillageAmt"), 100))
    , wlbSportsAmt(MakeValueLabel(panMain, QStringLiteral("wlbSportsAmt"), 100))
    , memMsg(Named(new QPlainTextEdit(panMain), QStringLiteral("memMsg")))
    , bbtCall(MakeButton(panButtons, QStringLiteral("bbtCall"), QStringLiteral("호출")))
    , prcGolfCharge(screenDb())
{
    setWindowTitle(QStringLiteral("요금모듈테스트"));
    buildForm();
    // The button goes on the base's button panel, and its click runs bbtCallClick.
    addButton(bbtCall);
    ConnectClick(bbtCall, [this] { bbtCallClick(); });

    // Round kinds come from code head H0002 and courses from C0101; each combo starts on its first
    // item.
    fillCodeCombo(cboRoundGubun, QStringLiteral("H0002"));
    fillCodeCombo(cboCourseGubun, QStringLiteral("C0101"));
    // The sale date defaults to today, while the come time has no default and must be typed before
    // a call.
    mdtSaleDate->setText(TodayYmd());
}

// Every field is created with panMain as its parent and is moved into its group box here. Each
// input row has three columns: its caption, the parameter name it feeds, and the field.
void TfrmHXS010::buildForm()
{
    auto outer = new QHBoxLayout(panMain);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(12);

    auto inputs = new QGroupBox(QStringLiteral("입력"), panMain);
    inputs->setObjectName(QStringLiteral("grpInput"));
    auto in = new QGridLayout(inputs);
    const struct
    {
        const char16_t *caption;
        const char *param;
        QWidget *field;
    } rows[] = {
        {u"일자", "(Sale_Date)", mdtSaleDate},
        {u"회원번호", "(Member_No)", edtMemberNo},
        {u"요금구분", "(Charge_Gubun)", edtChargeGubun},
        {u"할인구분", "(Rate_Gubun)", edtRateGubun},
        {u"라운드구분", "(Round_Gubun)", cboRoundGubun},
        {u"내장코스", "(Come_Course)", cboCourseGubun},
        {u"내장시간", "(Come_Time)", mdtComeTime},
    };
    int r = 0;
    for (const auto &row : rows) {
        row.field->setParent(inputs);
        in->addWidget(MakeCaption(inputs, QString::fromUtf16(row.caption)), r, 0);
        in->addWidget(MakeCaption(inputs, QString::fromLatin1(row.param)), r, 1);
        in->addWidget(row.field, r, 2);
        ++r;
    }
    in->setRowStretch(r, 1);
    in->setColumnStretch(2, 1);

    auto outputs = new QGroupBox(QStringLiteral("결과"), panMain);
    outputs->setObjectName(QStringLiteral("grpOutput"));
    auto out = new QGridLayout(outputs);
    const struct
    {
        const char16_t *caption;
        QLabel *code;
        QLabel *name;
    } results[] = {
        {u"요금구분", wlbChargeGubun, wlbChargeGubunName},
        {u"골프제약할인구분", wlbRateGubun, wlbRateGubunName},
        {u"우대구분", wlbGuestType, wlbGuestTypeName},
        {u"영업구분", wlbBusinessGubun, wlbBusinessGubunName},
        {u"세부구분", wlbDetailGubun, wlbDetailGubunName},
    };
    // The five result rows take grid rows 0 to 4, so the seven amounts that follow take rows 5 to
    // 11, each spanning columns 1 and 2, and the memo takes row 12.
    r = 0;
    for (const auto &row : results) {
        row.code->setParent(outputs);
        row.name->setParent(outputs);
        out->addWidget(MakeCaption(outputs, QString::fromUtf16(row.caption)), r, 0);
        out->addWidget(row.code, r, 1);
        out->addWidget(row.name, r, 2);
        ++r;
    }
    const struct
    {
        const char16_t *caption;
        QLabel *amount;
    } amounts[] = {
        {u"입장료", wlbGreenFee},
        {u"공급가액", wlbNetAmt},
        {u"부가세", wlbVatAmt},
        {u"개별소비세", wlbExciseAmt},
        {u"교육세", wlbEduAmt},
        {u"농어촌특별세", wlbVillageAmt},
        {u"체육진흥기금", wlbSportsAmt},
    };
    for (const auto &row : amounts) {
        row.amount->setParent(outputs);
        // Amounts are right-aligned so the digits line up in one column.
        row.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        out->addWidget(MakeCaption(outputs, QString::fromUtf16(row.caption)), r, 0);
        out->addWidget(row.amount, r, 1, 1, 2);
        ++r;
    }
    memMsg->setParent(outputs);
    memMsg->setReadOnly(true);
    out->addWidget(MakeCaption(outputs, QStringLiteral("메세지")), r, 0, Qt::AlignTop);
    out->addWidget(memMsg, r, 1, 1, 2);
    // Only the memo row stretches, so the extra height goes to the messages.
    out->setRowStretch(r, 1);
    out->setColumnStretch(2, 1);

    // The outputs box gets twice the spare width of the inputs box.
    outer->addWidget(inputs, 1);
    outer->addWidget(outputs, 2);
}

// The combo is emptied first, so a refill replaces its items. Codes whose DETAIL is blank are left
// out. Each item shows DETAIL_NAME and carries DETAIL as its value.
void TfrmHXS010::fillCodeCombo(TCodeCombo *combo, const QString &head)
{
    combo->clearItems();
    if (!screenDb().isOpen())
        return;
    try {
        db::Query q(screenDb());
        q.setSql(QStringLiteral("SELECT DETAIL, DETAIL_NAME FROM ZX010MS WHERE HEAD = :HEAD "
                                "AND TRIM(DETAIL) <> '' ORDER BY SORT_SEQ, DETAIL"));
        q.bind(QStringLiteral("HEAD"), head);
        q.open();
        while (q.next())
            combo->addItem(q.value(1), q.value(0));
        q.close();
    } catch (const db::DbError &) {
        // A screen opens without its codes rather than not at all.
    }
    // Items read before a database error stay in the combo, and the first one is selected whenever
    // there is any.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// Checks run in this order: sale date present, sale date valid, member number, charge kind, come
// time. A member number may be empty or exactly 10 characters, so "12345" fails. A charge kind may
// be empty or exactly 2 characters. The rate kind is not checked, and the come time is checked
// only for blank.
void TfrmHXS010::bbtCallClick()
{
    beginHandler(bbtCall);
    const QString saleDate = mdtSaleDate->text();
    if (saleDate.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("영업일자를 입력하십시요"));
        mdtSaleDate->setFocus();
        Abort();
    }
    if (!IsValidYmd(saleDate)) {
        ShowInfo(QStringLiteral("영업일자를 정확히 입력하십시요"));
        mdtSaleDate->setFocus();
        Abort();
    }
    const QString memberNo = edtMemberNo->text();
    if (!memberNo.isEmpty() && memberNo.size() != 10) {
        ShowInfo(QStringLiteral("회원번호를 정확히 입력하십시요"));
        edtMemberNo->setFocus();
        Abort();
    }
    const QString chargeGubun = edtChargeGubun->text();
    if (!chargeGubun.isEmpty() && chargeGubun.size() != 2) {
        ShowInfo(QStringLiteral("요금구분을 정확히 입력하십시요"));
        edtChargeGubun->setFocus();
        Abort();
    }
    const QString comeTime = mdtComeTime->text();
    if (comeTime.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("내장시간을 입력하십시요"));
        mdtComeTime->setFocus();
        Abort();
    }

    // The name and all seven inputs are set on every call, so no value from an earlier call
    // carries over.
    prcGolfCharge.setName(QStringLiteral("PR_HZI010_01"));
    prcGolfCharge.setParam(QStringLiteral("ASALE_DATE"), saleDate);
    prcGolfCharge.setParam(QStringLiteral("AMEMBER_NO"), memberNo);
    prcGolfCharge.setParam(QStringLiteral("ACHARGE_GUBUN"), chargeGubun);
    prcGolfCharge.setParam(QStringLiteral("ARATE_GUBUN"), edtRateGubun->text());
    prcGolfCharge.setParam(QStringLiteral("AROUND_GUBUN"), cboRoundGubun->value());
    prcGolfCharge.setParam(QStringLiteral("ACOME_COURSE"), cboCourseGubun->value());
    prcGolfCharge.setParam(QStringLiteral("ACOME_TIME"), comeTime);
    // The memo is cleared before the call, so it holds only this call's message.
    memMsg->clear();
    try {
        prcGolfCharge.exec();
    } catch (const db::DbError &) {
        // What the outputs hold is shown, then the error box reports the failure.
        showOutputs();
        throw;
    }
    showOutputs();
}

void TfrmHXS010::showOutputs()
{
    // Every output is read by its parameter name from the procedure after the call.
    const auto param = [this](const char *name) {
        return prcGolfCharge.param(QString::fromLatin1(name));
    };
    wlbChargeGubun->setText(param("ARETURN_CHARGE_GUBUN"));
    wlbChargeGubunName->setText(param("ARETURN_CHARGE_GUBUN_NAME"));
    wlbRateGubun->setText(param("ARETURN_RATE_GUBUN"));
    wlbRateGubunName->setText(param("ARETURN_RATE_GUBUN_NAME"));
    wlbGuestType->setText(param("AGUEST_TYPE"));
    wlbGuestTypeName->setText(param("AGUEST_TYPE_NAME"));
    wlbBusinessGubun->setText(param("ABUSINESS_GUBUN"));
    wlbBusinessGubunName->setText(param("ABUSINESS_GUBUN_NAME"));
    wlbDetailGubun->setText(param("ADETAIL_GUBUN"));
    wlbDetailGubunName->setText(param("ADETAIL_GUBUN_NAME"));
    wlbGreenFee->setText(param("AGREEN_FEE"));
    // The message is appended to a memo that bbtCallClick has just cleared.
    memMsg->appendPlainText(param("AMSG"));
    // The breakdown is computed from the same returned charge kind and fee that the labels above
    // show.
    showBreakdown(param("ARETURN_CHARGE_GUBUN"), param("AGREEN_FEE"));
}

void TfrmHXS010::showBreakdown(const QString &chargeGubun, const QString &greenFee)
{
    // All six tax labels are cleared first, so a result without a fee leaves no amounts from a
    // previous call.
    QLabel *const labels[] = {wlbNetAmt, wlbVatAmt, wlbExciseAmt,
                              wlbEduAmt, wlbVillageAmt, wlbSportsAmt};
    for (QLabel *l : labels)
        l->clear();
    // No fee determined (the call failed): no breakdown either.
    if (greenFee.trimmed().isEmpty())
        return;
    // The fee text is turned into a whole number before the module splits it under the returned
    // charge kind.
    const server::TaxBreakdown t =
        server::greenFeeBreakdown(screenDb(), chargeGubun, TextToInt64(greenFee));
    const qint64 parts[] = {t.netAmt, t.vatAmt, t.exciseAmt, t.eduAmt, t.villageAmt, t.sportsAmt};
    // parts and labels list the six amounts in the same order, net first and sports fund last.
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(QString::number(parts[i]));
}
