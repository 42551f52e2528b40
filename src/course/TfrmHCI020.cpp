/*
 * Edits one member's scorecard for a date. A search reads the stored HD010MS row into two
 * nine-hole panels, and Save or Delete passes the whole card to PR_HCI020_01 with a status code.
 * Each panel's course combo loads the pars of its course. Every change of a stroke value or a
 * course recomputes that nine's over-par values and totals, then the card totals. Course combos
 * are switched with their signals blocked while building or reading a card, so fillCard ends by
 * running the course handler for both nines itself.
 */
#include "course/TfrmHCI020.h"

#include "common/CodeTables.h"
#include "common/LockerServices.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "frontdesk/CheckinDialogs.h"
#include "shell/MessageBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Code head whose codes fill both course combos.
const QString kCourseHead = QStringLiteral("C0101");
// Status codes sent as AEDITSTATUS: kStore for Save, kDelete for Delete.
const QString kStore = QStringLiteral("1");
const QString kDelete = QStringLiteral("3");
const QString kReadFailed =
    QStringLiteral("스코어 정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요");
const QString kSaveFailed =
    QStringLiteral("스코어 정보를 저장하는중에 문제가 발생했습니다. 다시 조회하십시요");

// A sunken, fixed-height number label used for the par, over-par and total cells of both nines and
// of the card totals.
TNumLabel *makeNumLabel(QWidget *parent, const QString &name)
{
    auto label = Named(new TNumLabel(parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(36);
    label->setFixedHeight(21);
    return label;
}

} // namespace

// Builds the search bar, the card and the Delete button, wires the handlers, and starts in search
// mode on today's date.
TfrmHCI020::TfrmHCI020(QWidget *parent)
    : TfrmZZI010(QStringLiteral("frmHCI020"), parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("영업일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
    , lblMemberNo(MakeCaption(panSearch, QStringLiteral("회원번호"), QStringLiteral("lblMemberNo")))
    , edtMemberNo(MakeEdit(panSearch, QStringLiteral("edtMemberNo"), 10))
    , sbtMemberNo(MakeSpeedButton(panSearch, QStringLiteral("sbtMemberNo"), QStringLiteral("…"),
                                  QStringLiteral("내장객회원검색")))
    , wlbMemberName(MakeValueLabel(panSearch, QStringLiteral("wlbMemberName"), 100))
    , bbtDelete(MakeButton(panButtons, QStringLiteral("bbtDelete"), QStringLiteral("삭제(F9)")))
    , wnlStdTot(makeNumLabel(panMain, QStringLiteral("wnlStdTot")))
    , wnlParTot(makeNumLabel(panMain, QStringLiteral("wnlParTot")))
    , edtScoreRemark(MakeEdit(panMain, QStringLiteral("edtScoreRemark"), 40))
    , prcSaveData(screenDb())
{
    setWindowTitle(QStringLiteral("스코어카드 등록"));
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    wlbYoil->setAlignment(Qt::AlignCenter);
    edtMemberNo->setFixedWidth(90);
    sbtMemberNo->setFocusPolicy(Qt::NoFocus);
    const QList<QWidget *> searchFields{lblWorkDate, mdtWorkDate, wlbYoil, lblMemberNo,
                                        edtMemberNo, sbtMemberNo, wlbMemberName};
    for (QWidget *w : searchFields)
        addSearchField(w);
    buildLayout();
    addButton(bbtDelete, bbtSave);
    // The Delete button and F9 run the same handler.
    ConnectClick(bbtDelete, [this] { bbtDeleteClick(); });
    addHotkey(Qt::Key_F9, QStringLiteral("삭제"), [this] { bbtDeleteClick(); });
    ConnectClick(sbtMemberNo, [this] { sbtMemberNoClick(); });
    // Both typing and leaving the field look the member name up; an empty number leaves the
    // previous name shown.
    connect(edtMemberNo, &QLineEdit::textChanged, this,
            [this] { RunHandler([this] { edtMemberNoChange(); }); });
    connect(edtMemberNo, &QLineEdit::editingFinished, this,
            [this] { RunHandler([this] { edtMemberNoChange(); }); });
    connect(mdtWorkDate, &QLineEdit::textChanged, this, [this] {
        const QString day = mdtWorkDate->text();
        // An incomplete or invalid date clears the weekday instead of leaving a stale one.
        wlbYoil->setText(IsValidYmd(day) ? DayNameOf(day) : QString());
    });
    // Set after the textChanged connection above, so the weekday label is filled for the initial
    // date.
    mdtWorkDate->setText(TodayYmd());
    prcSaveData.setName(QStringLiteral("PR_HCI020_01"));
    SetSearchMode(true);
}

// Builds one nine's group box: row 1 holds the hole headings, row 2 the stroke edits (captioned
// PAR), row 3 the par labels (captioned 기준) and row 4 the over-par labels, with column 10 for the
// totals. The lists in nine end with nine entries each, index 0 being hole 1, which every later
// loop over h < 9 relies on.
QWidget *TfrmHCI020::buildNine(Nine &nine, const QString &prefix, const QString &title)
{
    auto box = new QGroupBox(panMain);
    box->setObjectName(QStringLiteral("pan%1Course").arg(prefix));
    auto grid = new QGridLayout(box);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    nine.course = Named(new TCodeCombo(box), QStringLiteral("cbo%1Course").arg(prefix));
    FillCodeCombo(nine.course, kCourseHead);
    grid->addWidget(MakeCaption(box, title), 0, 0);
    grid->addWidget(nine.course, 0, 1, 1, 3);
    grid->addWidget(MakeCaption(box, QStringLiteral("HOLE")), 1, 0);
    grid->addWidget(MakeCaption(box, QStringLiteral("PAR")), 2, 0);
    grid->addWidget(MakeCaption(box, QStringLiteral("기준")), 3, 0);
    grid->addWidget(MakeCaption(box, QStringLiteral("OVER타수")), 4, 0);
    for (int h = 1; h <= 10; ++h) {
        const bool total = h == 10;
        const QString suffix = total ? QStringLiteral("Tot") : QString::number(h);
        auto heading = new QLabel(total ? QStringLiteral("합계") : QStringLiteral("%1홀").arg(h), box);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 1, h);
        auto strokes = Named(new TNumEdit(box),
                             QStringLiteral("wne%1CoursePar%2").arg(prefix, suffix));
        // Nine holes of at most 999 each sum to at most 8991, which fits the total's four digits
        // and 0..9999 range.
        strokes->setMaxLength(total ? 4 : 3);
        strokes->setRange(0, total ? 9999 : 999);
        strokes->setAllowNegative(false);
        strokes->setFixedWidth(40);
        auto par = makeNumLabel(box, QStringLiteral("wnl%1CourseStd%2").arg(prefix, suffix));
        auto over = makeNumLabel(box, QStringLiteral("wnl%1CourseOver%2").arg(prefix, suffix));
        grid->addWidget(strokes, 2, h);
        grid->addWidget(par, 3, h);
        grid->addWidget(over, 4, h);
        if (total) {
            // The total edit is written only by wnlChange, so it takes no typing or focus and gets
            // no valueChanged connection.
            strokes->setReadOnly(true);
            strokes->setFocusPolicy(Qt::NoFocus);
            nine.strokesTot = strokes;
            nine.parTot = par;
            nine.overTot = over;
        } else {
            nine.strokes.append(strokes);
            nine.pars.append(par);
            nine.over.append(over);
            // The lambda keeps a reference to nine, which is the member inNine or outNine and so
            // lives as long as the form.
            connect(strokes, &TNumEdit::valueChanged, this,
                    [this, &nine] { RunHandler([&] { wnlChange(nine); }); });
        }
    }
    // A course change reloads that nine's pars and recomputes it.
    connect(nine.course, &QComboBox::currentIndexChanged, this,
            [this, &nine] { RunHandler([&] { cboCourseValueChange(nine); }); });
    return box;
}

void TfrmHCI020::buildLayout()
{
    auto outer = new QVBoxLayout(panMain);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(buildNine(inNine, QStringLiteral("In"), QStringLiteral("IN 코스")));
    outer->addWidget(buildNine(outNine, QStringLiteral("Out"), QStringLiteral("OUT 코스")));
    auto totals = new QGroupBox(QStringLiteral("합 계"), panMain);
    totals->setObjectName(QStringLiteral("panTotal"));
    auto grid = new QGridLayout(totals);
    grid->addWidget(MakeCaption(totals, QStringLiteral("기준")), 0, 0);
    grid->addWidget(wnlStdTot, 0, 1);
    grid->addWidget(MakeCaption(totals, QStringLiteral("PAR")), 0, 2);
    grid->addWidget(wnlParTot, 0, 3);
    grid->addWidget(MakeCaption(totals, QStringLiteral("특기사항")), 1, 0);
    grid->addWidget(edtScoreRemark, 1, 1, 1, 3);
    // These widgets were created under panMain; they are moved into the totals box that holds
    // their grid.
    wnlStdTot->setParent(totals);
    wnlParTot->setParent(totals);
    edtScoreRemark->setParent(totals);
    grid->setColumnStretch(4, 1);
    outer->addWidget(totals);
    outer->addStretch(1);
    // Until a card is read: the first course as IN, the second as OUT.
    const QSignalBlocker quietIn(inNine.course);
    const QSignalBlocker quietOut(outNine.course);
    // With signals blocked no par lookup runs here; pars first appear when a search fills the
    // card. With fewer than two courses the OUT combo selects nothing.
    inNine.course->setCurrentIndex(inNine.course->count() > 0 ? 0 : -1);
    outNine.course->setCurrentIndex(outNine.course->count() > 1 ? 1 : -1);
}

// Selects 21 columns whose positions fillCard reads: 0 is the IN course, 1 to 9 the IN holes, 10
// the OUT course, 11 to 19 the OUT holes and 20 the remark.
QString TfrmHCI020::querySql()
{
    QStringList fields{QStringLiteral("IN_COURSE_GUBUN")};
    for (int h = 1; h <= 9; ++h)
        fields << QStringLiteral("IN_HOLE_%1").arg(h);
    fields << QStringLiteral("OUT_COURSE_GUBUN");
    for (int h = 1; h <= 9; ++h)
        fields << QStringLiteral("OUT_HOLE_%1").arg(h);
    fields << QStringLiteral("SCORE_REMARK");
    return QStringLiteral("SELECT %1 FROM HD010MS WHERE GAME_DATE = :GAME_DATE "
                          "AND MEMBER_NO = :MEMBER_NO")
        .arg(fields.join(QStringLiteral(", ")));
}

// --- Member

void TfrmHCI020::edtMemberNoChange()
{
    const QString no = edtMemberNo->text().trimmed();
    if (!no.isEmpty())
        wlbMemberName->setText(GetMemberName(no));
}

void TfrmHCI020::sbtMemberNoClick()
{
    beginHandler(sbtMemberNo);
    QString no = edtMemberNo->text().trimmed();
    QString name = wlbMemberName->text();
    // The search gets the date and the current number and name, and hands a chosen member back
    // through no and name. On cancel the fields keep their values and focus returns to the number.
    if (SearchVisitorMember(mdtWorkDate->text(), no, name)) {
        edtMemberNo->setText(no);
        wlbMemberName->setText(name);
    } else {
        edtMemberNo->setFocus();
    }
}

bool TfrmHCI020::hasMemberNo()
{
    if (!edtMemberNo->text().trimmed().isEmpty())
        return true;
    // A card is kept per member: without a number there is nothing to keep it under.
    ShowMissingInput(lblMemberNo);
    return false;
}

// --- Card

void TfrmHCI020::cboCourseValueChange(Nine &nine)
{
    // pars holds the nine hole pars at indexes 0 to 8 and the nine's total at 9.
    const TCoursePars pars = LoadCoursePars(nine.course->value());
    for (int h = 0; h < 9; ++h)
        nine.pars.at(h)->setValue(pars[h]);
    nine.parTot->setValue(pars[9]);
    // Over-par values are recomputed against the new pars.
    wnlChange(nine);
}

// Each hole's over value is strokes minus par; for example, 5 strokes on a par 4 gives 1. The nine
// sums its strokes and over values into its totals. The card totals then add both nines, reading
// the other nine's totals as they were last computed.
void TfrmHCI020::wnlChange(Nine &nine)
{
    qint64 strokes = 0;
    qint64 over = 0;
    for (int h = 0; h < 9; ++h) {
        const qint64 s = nine.strokes.at(h)->value();
        const qint64 o = s - nine.pars.at(h)->value();
        nine.over.at(h)->setValue(o);
        strokes += s;
        over += o;
    }
    nine.strokesTot->setValue(strokes);
    nine.overTot->setValue(over);
    // wnlStdTot sums the two par totals (36 + 36 = 72); wnlParTot sums the two stroke totals.
    wnlStdTot->setValue(inNine.parTot->value() + outNine.parTot->value());
    wnlParTot->setValue(inNine.strokesTot->value() + outNine.strokesTot->value());
}

void TfrmHCI020::fillCard(db::Query &q)
{
    // Only the first row is read. With no row the card gets the default courses, empty strokes and
    // an empty remark.
    const bool found = q.next();
    auto pick = [](TCodeCombo *combo, const QString &code, int fallback) {
        const QSignalBlocker quiet(combo);
        // An empty code, or one not in the combo, falls back to the given index, or to no
        // selection when the combo is too short.
        const int index = code.isEmpty() ? -1 : combo->indexOfValue(code);
        combo->setCurrentIndex(index >= 0 ? index : (combo->count() > fallback ? fallback : -1));
    };
    pick(inNine.course, found ? q.value(0).trimmed() : QString(), 0);
    pick(outNine.course, found ? q.value(10).trimmed() : QString(), 1);
    for (int h = 0; h < 9; ++h) {
        inNine.strokes.at(h)->setValueText(found ? q.value(1 + h) : QString());
        outNine.strokes.at(h)->setValueText(found ? q.value(11 + h) : QString());
    }
    edtScoreRemark->setText(found ? q.value(20) : QString());
    // The combos were switched with signals blocked, so pars and over-par values are brought up to
    // date here for both nines.
    cboCourseValueChange(inNine);
    cboCourseValueChange(outNine);
}

// Zeros the whole card and empties the member. Stroke and member signals are blocked so that no
// recalculation or name lookup runs for each cleared field.
void TfrmHCI020::clearCard()
{
    for (Nine *nine : {&inNine, &outNine}) {
        for (int h = 0; h < 9; ++h) {
            const QSignalBlocker quiet(nine->strokes.at(h));
            nine->strokes.at(h)->setValue(0);
            nine->pars.at(h)->setValue(0);
            nine->over.at(h)->setValue(0);
        }
        nine->strokesTot->setValue(0);
        nine->parTot->setValue(0);
        nine->overTot->setValue(0);
    }
    wnlStdTot->setValue(0);
    wnlParTot->setValue(0);
    edtScoreRemark->clear();
    {
        const QSignalBlocker quiet(edtMemberNo);
        edtMemberNo->clear();
    }
    wlbMemberName->clear();
}

// --- Handlers

void TfrmHCI020::bbtSearchClick()
{
    // The base handling runs first; then the date must be present and valid before the query is
    // built.
    TfrmZZI010::bbtSearchClick();
    const QString day = mdtWorkDate->text();
    if (day.trimmed().isEmpty()) {
        ShowMissingInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    if (!IsValidYmd(day)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    try {
        qryQuery.setSql(querySql());
        qryQuery.bind(QStringLiteral("GAME_DATE"), day);
        // Bound trimmed, in the same form saveCard stores it.
        qryQuery.bind(QStringLiteral("MEMBER_NO"), edtMemberNo->text().trimmed());
        qryQuery.open();
        fillCard(qryQuery);
        qryQuery.close();
    } catch (const db::DbError &) {
        // The query is closed before the message, so the next search starts from a closed query.
        qryQuery.close();
        ShowError(kReadFailed);
        mdtWorkDate->setFocus();
        Abort();
    }
}

// Fills every parameter afresh and runs the procedure inside SaveInTransaction. Hole strokes go as
// their text values, and the user number and address come from the globals EmpNo and LocalIp.
bool TfrmHCI020::saveCard(const QString &status)
{
    prcSaveData.clearParams();
    const auto set = [this](const QString &name, const QString &value) {
        prcSaveData.setParam(name, value);
    };
    set(QStringLiteral("AGAME_DATE"), mdtWorkDate->text());
    set(QStringLiteral("AMEMBER_NO"), edtMemberNo->text().trimmed());
    set(QStringLiteral("AMEMBER_NAME"), wlbMemberName->text());
    set(QStringLiteral("AIN_COURSE_GUBUN"), inNine.course->value());
    set(QStringLiteral("AOUT_COURSE_GUBUN"), outNine.course->value());
    for (int h = 0; h < 9; ++h) {
        set(QStringLiteral("AIN_HOLE_%1").arg(h + 1), inNine.strokes.at(h)->valueText());
        set(QStringLiteral("AOUT_HOLE_%1").arg(h + 1), outNine.strokes.at(h)->valueText());
    }
    set(QStringLiteral("ASCORE_REMARK"), edtScoreRemark->text());
    set(QStringLiteral("AU_EMP_NO"), EmpNo);
    set(QStringLiteral("AU_IP"), LocalIp);
    set(QStringLiteral("AEDITSTATUS"), status);
    try {
        SaveInTransaction(screenDb(), [this] {
            prcSaveData.exec();
            // A failure that the procedure reports without throwing is thrown as a DbError, so the
            // transaction handles it like a thrown one.
            if (prcSaveData.failed())
                throw db::DbError(prcSaveData.errorText());
        });
    } catch (const HandlerAbort &) {
        // The save error box has been shown and the transaction rolled back.
        ShowError(kSaveFailed);
        return false;
    }
    return true;
}

void TfrmHCI020::bbtSaveClick()
{
    // Base handling runs first, then the member check and a confirmation; nothing is stored if
    // either one stops it.
    TfrmZZI010::bbtSaveClick();
    if (!hasMemberNo())
        return;
    if (!AskYesNo(QStringLiteral("저장 하시겠습니까?")))
        return;
    // A failed save has already shown its message, so only success reaches the status bar.
    if (saveCard(kStore))
        SetStatusMessage(QStringLiteral("자료를 저장했습니다."));
}

void TfrmHCI020::bbtDeleteClick()
{
    beginHandler(bbtDelete);
    if (!hasMemberNo())
        return;
    if (!AskYesNo(QStringLiteral("현재 자료를 삭제하시겠습니까?")))
        return;
    saveCard(kDelete);
    // Deleted or not, the card is put away: the next one starts with a search.
    clearCard();
    TfrmZZI010::bbtCancelClick();
}

void TfrmHCI020::bbtCancelClick()
{
    // The card is cleared before the base cancel returns the form to searching.
    beginHandler(bbtCancel);
    clearCard();
    TfrmZZI010::bbtCancelClick();
}
