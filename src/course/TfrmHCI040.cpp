/*
 * Records the scores of a tournament's players. A search by tournament name and date reads the two
 * courses from HD030MS into the nine panels and lists the players' hole strokes from HD030DT, one
 * grid row per player. The entry panel shows the current row's strokes, bound to grid columns by
 * title, beside the pars of the chosen course and the difference per hole. Stroke edits recompute
 * the panel through edtChange, and StoreFieldValue keeps the row's nine and grand totals in the
 * grid. Save stores the tournament and its courses through PR_HCI040_01 before the rows go through
 * PR_HCI040_02.
 */
#include "course/TfrmHCI040.h"

#include "common/LockerServices.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "shell/MessageBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCourseHead = QStringLiteral("C0101");
const QString kStored = QStringLiteral("TEMP");
const QString kMasterFailed = QStringLiteral(
    "코스, 핸디산정방법 정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요");

// The list heading of a hole of a nine ("1홀      IC") and of its total.
QString holeTitle(int hole, const QString &mark)
{
    // Grid headings and entry-field titles both come from these two helpers, so a grid heading and
    // the title of the field bound to it are the same string, spaces included.
    return QStringLiteral("%1홀      %2").arg(hole).arg(mark);
}
QString totalTitle(const QString &mark)
{
    return QStringLiteral("계              %1").arg(mark);
}
QString markOf(const QString &prefix)
{
    // Any prefix other than IN gets the OUT mark.
    return prefix == QLatin1String("IN") ? QStringLiteral("IC") : QStringLiteral("OC");
}

TNumLabel *makeNumLabel(QWidget *parent, const QString &name)
{
    auto label = Named(new TNumLabel(parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(34);
    label->setFixedHeight(21);
    return label;
}

} // namespace

// Builds the search bar, the grid and the entry panel. qryMaster is registered here before
// bbtSearchClick uses it.
TfrmHCI040::TfrmHCI040(QWidget *parent)
    : TRecordListScreen(QStringLiteral("frmHCI040"), parent)
    , lblGameName(MakeCaption(panSearch, QStringLiteral("대회명"), QStringLiteral("lblGameName")))
    , edtGameName(MakeEdit(panSearch, QStringLiteral("edtGameName"), 30))
    , sbtGameName(MakeSpeedButton(panSearch, QStringLiteral("sbtGameName"), QStringLiteral("…"),
                                  QStringLiteral("대회검색")))
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("대회일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
    , wlbSeqNo(MakeValueLabel(panBody, QStringLiteral("wlbSeqNo")))
    , edtPlayName(MakeEdit(panBody, QStringLiteral("edtPlayName"), 30))
    , wnlHoleTot(makeNumLabel(panBody, QStringLiteral("wnlHoleTot")))
    , qryMaster(screenDb())
    , prcSaveMaster(screenDb())
{
    setWindowTitle(QStringLiteral("대회기록 등록"));
    edtGameName->setFixedWidth(180);
    sbtGameName->setFocusPolicy(Qt::NoFocus);
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    wlbYoil->setAlignment(Qt::AlignCenter);
    addSearchField(lblGameName);
    addSearchField(edtGameName);
    addSearchField(sbtGameName);
    addSearchField(lblWorkDate);
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);
    registerQuery(&qryMaster);
    buildGrid();
    buildBody();
    prcSaveData.setName(QStringLiteral("PR_HCI040_02"));
    prcSaveMaster.setName(QStringLiteral("PR_HCI040_01"));
    ConnectClick(sbtGameName, [this] { sbtGameNameClick(); });
    // A name typed anew belongs to another tournament: its date is typed again.
    connect(edtGameName, &QLineEdit::textChanged, this, [this] { mdtWorkDate->clear(); });
    prepareFields();
    SetSearchMode(true);
}

void TfrmHCI040::buildGrid()
{
    // Builds 23 columns in the order querySql selects them: sequence and player, IN holes 1 to 9
    // and the IN total, the same for OUT, then the grand total.
    QList<TRealColumn> columns{
        TRealColumn(QStringLiteral("SEQ_NO"), QStringLiteral("순번"), 40).right(),
        TRealColumn(QStringLiteral("PLAY_NAME"), QStringLiteral("참가자"), 90).maxLen(30)};
    for (const QString &prefix : {QStringLiteral("IN"), QStringLiteral("OUT")}) {
        const QString mark = markOf(prefix);
        for (int h = 1; h <= 9; ++h)
            columns.append(TRealColumn(QStringLiteral("%1_HOLE_%2").arg(prefix).arg(h),
                                       holeTitle(h, mark), 36)
                               .right()
                               .maxLen(3));
        columns.append(
            TRealColumn(prefix + QStringLiteral("_HOLE_TOT"), totalTitle(mark), 44).right());
    }
    columns.append(TRealColumn(QStringLiteral("HOLE_TOT"), QStringLiteral("TOT"), 44).right());
    rgrGrid->setColumns(columns);
}

// Builds one nine's panel: row 2 holds the pars (기준), row 3 the stroke edits (PAR) and their total
// label, and row 4 the difference, with column 10 for the totals. The stroke edits and the total
// label are bound under their grid titles; the pars and differences are shown on screen only.
QWidget *TfrmHCI040::buildNine(Nine &nine, const QString &prefix, const QString &title)
{
    const QString name = prefix == QLatin1String("IN") ? QStringLiteral("In")
                                                       : QStringLiteral("Out");
    const QString mark = markOf(prefix);
    nine.prefix = prefix;
    auto box = new QGroupBox(panBody);
    box->setObjectName(QStringLiteral("pan%1Course").arg(name));
    auto grid = new QGridLayout(box);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    nine.course = Named(new TCodeCombo(box), QStringLiteral("cbo%1Course").arg(name));
    FillCodeCombo(nine.course, kCourseHead);
    grid->addWidget(MakeCaption(box, title), 0, 0);
    grid->addWidget(nine.course, 0, 1, 1, 4);
    grid->addWidget(MakeCaption(box, QStringLiteral("HOLE")), 1, 0);
    grid->addWidget(MakeCaption(box, QStringLiteral("기준")), 2, 0);
    grid->addWidget(MakeCaption(box, QStringLiteral("PAR")), 3, 0);
    grid->addWidget(MakeCaption(box, QStringLiteral("OVER타")), 4, 0);
    for (int h = 1; h <= 10; ++h) {
        const bool total = h == 10;
        const QString suffix = total ? QStringLiteral("Tot") : QString::number(h);
        auto heading = new QLabel(total ? QStringLiteral("합계") : QString::number(h), box);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 1, h);
        auto par = makeNumLabel(box, QStringLiteral("wnl%1CourseStd%2").arg(name, suffix));
        auto over = makeNumLabel(box, QStringLiteral("wnl%1CourseOver%2").arg(name, suffix));
        grid->addWidget(par, 2, h);
        grid->addWidget(over, 4, h);
        if (total) {
            // The total is a label written by wneStrokeChange and bound under the nine's total
            // column title.
            auto strokesTot = makeNumLabel(box, QStringLiteral("wnl%1HoleTot").arg(name));
            bindField(strokesTot, totalTitle(mark));
            grid->addWidget(strokesTot, 3, h);
            nine.parTot = par;
            nine.strokesTot = strokesTot;
            nine.overTot = over;
        } else {
            auto strokes = Named(new TNumEdit(box),
                                 QStringLiteral("wne%1Hole%2").arg(name, suffix));
            strokes->setMaxLength(3);
            strokes->setRange(0, 999);
            strokes->setAllowNegative(false);
            strokes->setFixedWidth(34);
            bindField(strokes, holeTitle(h, mark));
            grid->addWidget(strokes, 3, h);
            nine.pars.append(par);
            nine.strokes.append(strokes);
            nine.over.append(over);
        }
    }
    // The course combo is the only per-nine signal connected; stroke changes reach wneStrokeChange
    // through edtChange.
    connect(nine.course, &QComboBox::currentIndexChanged, this,
            [this, &nine] { RunHandler([&] { cboCourseValueChange(nine); }); });
    return box;
}

void TfrmHCI040::buildBody()
{
    auto outer = new QVBoxLayout(panBody);
    outer->setContentsMargins(6, 6, 6, 6);
    auto head = new QGridLayout;
    // Sequence, player and grand total are bound under the headings of their grid columns.
    bindField(wlbSeqNo, QStringLiteral("순번"));
    bindField(edtPlayName, QStringLiteral("참가자"));
    bindField(wnlHoleTot, QStringLiteral("TOT"));
    head->addWidget(MakeCaption(panBody, QStringLiteral("순번")), 0, 0);
    head->addWidget(wlbSeqNo, 0, 1);
    head->addWidget(MakeCaption(panBody, QStringLiteral("참가자")), 1, 0);
    head->addWidget(edtPlayName, 1, 1);
    head->addWidget(MakeCaption(panBody, QStringLiteral("TOT")), 2, 0);
    head->addWidget(wnlHoleTot, 2, 1);
    head->setColumnStretch(2, 1);
    outer->addLayout(head);
    outer->addWidget(buildNine(inNine, QStringLiteral("IN"), QStringLiteral("IN COURSE")));
    outer->addWidget(buildNine(outNine, QStringLiteral("OUT"), QStringLiteral("OUT COURSE")));
    outer->addStretch(1);
    const QSignalBlocker quietIn(inNine.course);
    const QSignalBlocker quietOut(outNine.course);
    // Defaults are set with no par lookup; a search then selects the tournament's courses and
    // loads their pars.
    inNine.course->setCurrentIndex(inNine.course->count() > 0 ? 0 : -1);
    outNine.course->setCurrentIndex(outNine.course->count() > 1 ? 1 : -1);
}

QString TfrmHCI040::masterSql()
{
    // bbtSearchClick reads only the first row this returns.
    return QStringLiteral("SELECT IN_COURSE_GUBUN, OUT_COURSE_GUBUN FROM HD030MS "
                          "WHERE GAME_NAME = :GAME_NAME AND GAME_DATE = :GAME_DATE");
}

QString TfrmHCI040::querySql()
{
    QStringList fields{QStringLiteral("SEQ_NO"), QStringLiteral("PLAY_NAME")};
    for (const QString &prefix : {QStringLiteral("IN"), QStringLiteral("OUT")}) {
        for (int h = 1; h <= 9; ++h)
            fields << QStringLiteral("%1_HOLE_%2").arg(prefix).arg(h);
        fields << prefix + QStringLiteral("_HOLE_TOT");
    }
    fields << QStringLiteral("HOLE_TOT");
    return QStringLiteral("SELECT %1 FROM HD030DT WHERE GAME_NAME = :GAME_NAME "
                          "AND GAME_DATE = :GAME_DATE ORDER BY SEQ_NO")
        .arg(fields.join(QStringLiteral(", ")));
}

// --- Tournament

void TfrmHCI040::sbtGameNameClick()
{
    beginHandler(sbtGameName);
    QString name = edtGameName->text().trimmed();
    QString date;
    // On cancel the fields keep their values and focus returns to the name.
    if (!SearchTournament(name, date)) {
        edtGameName->setFocus();
        return;
    }
    // The name is set before the date because setting it clears the date through the textChanged
    // connection; the reverse order would leave the date empty.
    edtGameName->setText(name);
    mdtWorkDate->setText(date);
    // A chosen tournament is listed at once.
    runSearch();
}

// Picks a course with signals blocked, so callers run cboCourseValueChange afterwards. Without a
// master row, IN gets the first course and OUT the second when the combo has enough items.
void TfrmHCI040::selectCourse(TCodeCombo *combo, const QString &code, int fallback, bool found)
{
    const QSignalBlocker quiet(combo);
    if (found)
        combo->setValue(code);   // a code not in the list selects nothing
    else
        combo->setCurrentIndex(combo->count() > fallback ? fallback : -1);
}

void TfrmHCI040::bbtSearchClick()
{
    if (!IsButtonUsable(bbtSearch))
        return;
    const QString name = edtGameName->text().trimmed();
    if (name.isEmpty()) {
        ShowMissingInput(lblGameName, edtGameName);
        Abort();
    }
    const QString day = mdtWorkDate->text();
    if (day.trimmed().isEmpty()) {
        ShowMissingInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    if (!IsValidYmd(day)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    // The master row only picks the courses; a tournament without one is still listed, with the
    // default courses.
    try {
        qryMaster.setSql(masterSql());
        qryMaster.bind(QStringLiteral("GAME_NAME"), name);
        qryMaster.bind(QStringLiteral("GAME_DATE"), day);
        qryMaster.open();
        const bool found = qryMaster.next();
        selectCourse(inNine.course, found ? qryMaster.value(0).trimmed() : QString(), 0, found);
        selectCourse(outNine.course, found ? qryMaster.value(1).trimmed() : QString(), 1, found);
        qryMaster.close();
    } catch (const db::DbError &) {
        // Closed before the message, so the next search reopens it from a closed state.
        qryMaster.close();
        ShowError(kMasterFailed);
        edtGameName->setFocus();
        Abort();
    }
    // Kept for BeforeSaveRow and the master save, so later edits of the search fields do not
    // change where rows are saved.
    m_gameName = name;
    m_gameDate = day;
    // Pars are loaded here because selectCourse blocked the combos' signals.
    cboCourseValueChange(inNine);
    cboCourseValueChange(outNine);
    qryQuery.setSql(querySql());
    qryQuery.bind(QStringLiteral("GAME_NAME"), m_gameName);
    qryQuery.bind(QStringLiteral("GAME_DATE"), m_gameDate);
    TfrmHZI000::bbtSearchClick();
}

// --- Pars, strokes and totals

void TfrmHCI040::cboCourseValueChange(Nine &nine)
{
    // pars holds the holes at indexes 0 to 8 and the nine's total at 9.
    const TCoursePars pars = LoadCoursePars(nine.course->value());
    for (int h = 0; h < 9; ++h)
        nine.pars.at(h)->setValue(pars[h]);
    nine.parTot->setValue(pars[9]);
    wneStrokeChange(nine);
}

// Each hole shows par minus strokes: par 4 in 5 strokes shows -1, and par 5 in 4 shows 1. The
// nine's strokes and differences are summed into its totals, and wnlHoleTot adds the two nines'
// stroke totals.
void TfrmHCI040::wneStrokeChange(Nine &nine)
{
    qint64 strokes = 0;
    qint64 over = 0;
    for (int h = 0; h < 9; ++h) {
        const qint64 s = nine.strokes.at(h)->value();
        const qint64 o = nine.pars.at(h)->value() - s;
        nine.over.at(h)->setValue(o);
        strokes += s;
        over += o;
    }
    nine.strokesTot->setValue(strokes);
    nine.overTot->setValue(over);
    wnlHoleTot->setValue(inNine.strokesTot->value() + outNine.strokesTot->value());
}

void TfrmHCI040::edtChange(QWidget *field)
{
    // Loading is read before the base call. While a row is being shown, recalculation is left to
    // ShowCurrentRow, which then does both nines once.
    const bool loading = isLoading();
    TfrmHZI000::edtChange(field);
    if (loading)
        return;
    for (Nine *nine : {&inNine, &outNine}) {
        // Only a stroke edit triggers a recalculation, and only for the nine it belongs to.
        if (nine->strokes.contains(field))
            wneStrokeChange(*nine);
    }
}

void TfrmHCI040::StoreFieldValue(QWidget *field)
{
    // After the base stores the field, the current row's totals are rebuilt from its hole cells,
    // but only when something changed and a valid row is current.
    TfrmHZI000::StoreFieldValue(field);
    const int row = rgrGrid->currentRow();
    if (!isChanged() || rgrGrid->rowCount() == 0 || row < 0 || row >= rgrGrid->rowCount())
        return;
    // The row's totals follow its holes.
    qint64 total = 0;
    // For example, IN holes summing to 40 and OUT holes to 38 give IN_HOLE_TOT 40, OUT_HOLE_TOT 38
    // and HOLE_TOT 78.
    for (const QString &prefix : {QStringLiteral("IN"), QStringLiteral("OUT")}) {
        qint64 nine = 0;
        for (int h = 1; h <= 9; ++h)
            nine += TextToInt64(
                rgrGrid->cell(row, QStringLiteral("%1_HOLE_%2").arg(prefix).arg(h)));
        rgrGrid->setCell(row, prefix + QStringLiteral("_HOLE_TOT"), Int64ToText(nine));
        total += nine;
    }
    rgrGrid->setCell(row, QStringLiteral("HOLE_TOT"), Int64ToText(total));
}

void TfrmHCI040::ShowCurrentRow()
{
    // Once the base has filled the fields for the row, both nines are recomputed against the pars
    // on screen.
    TfrmHZI000::ShowCurrentRow();
    wneStrokeChange(inNine);
    wneStrokeChange(outNine);
}

// --- Rows and save

bool TfrmHCI040::SaveChanges()
{
    // The tournament with the courses it is played on, on every confirmed save.
    prcSaveMaster.clearParams();
    prcSaveMaster.setParam(QStringLiteral("AGAME_NAME"), m_gameName);
    prcSaveMaster.setParam(QStringLiteral("AGAME_DATE"), m_gameDate);
    // The courses sent are those on screen at save time, which may differ from those read by the
    // search.
    prcSaveMaster.setParam(QStringLiteral("AIN_COURSE_GUBUN"), inNine.course->value());
    prcSaveMaster.setParam(QStringLiteral("AOUT_COURSE_GUBUN"), outNine.course->value());
    prcSaveMaster.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
    prcSaveMaster.setParam(QStringLiteral("AU_IP"), LocalIp);
    prcSaveMaster.exec();
    // A reported failure is thrown as a DbError, so the base save of the rows never runs.
    if (prcSaveMaster.failed())
        throw db::DbError(prcSaveMaster.errorText());
    // Empty rows are removed before the base saves the rest.
    dropEmptyRows();
    return TRecordListScreen::SaveChanges();
}

void TfrmHCI040::BeforeSaveRow(const TChangeEntry &)
{
    // Each row goes under the tournament last searched.
    prcSaveData.setParam(QStringLiteral("AGAME_NAME"), m_gameName);
    prcSaveData.setParam(QStringLiteral("AGAME_DATE"), m_gameDate);
}

