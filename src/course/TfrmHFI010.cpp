/*
 * Edits the holes of one course as rows of a list. holeColumns drives everything: the grid
 * columns, the query's select list, and one numeric entry field per column on the "제원" tab, kept
 * in m_fields and bound with bindField. A search stores the chosen course in m_course and binds it
 * to the query. BeforeSaveRow passes that same course to the save procedure for each row, so rows
 * are saved under the searched course, not under whatever the combo shows later. A row whose TEMP
 * cell is "Y" is a stored hole: its number cell is painted read-only and its key fields are
 * disabled.
 */
#include "course/TfrmHFI010.h"

#include "common/widgets/CodeFillers.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Code head whose details fill cboCourse.
const QString kCourseHead = QStringLiteral("C0101");
// Name of the row column whose value "Y" marks a stored hole. The style hook and ShowCurrentRow
// both test it.
const QString kStored = QStringLiteral("TEMP");

} // namespace

// Built once, as a function-local static. Its order sets the grid column order, the select list
// and the placement of fields on the tab. The third value is both the grid's maxLen and the entry
// field's maximum length.
const QList<TfrmHFI010::HoleColumn> &TfrmHFI010::holeColumns()
{
    static const QList<HoleColumn> columns{
        {"HOLE", u"홀번호", 1},
        {"PAR", u"PAR", 2},
        {"YDS", u"길이(YDA)", 4},
        {"AREA1", u"총면적(M)", 7},
        {"AREA2", u"총면적(평)", 7},
        {"GREEN_AREA", u"GREEN면적", 7},
        {"GREEN_COL_AREA", u"GREEN칼라면적", 7},
        {"TEE_AREA_TOT", u"TEE", 7},
        {"TEE_YDS1", u"TEE거리1", 4},
        {"TEE_YDS2", u"TEE거리2", 4},
        {"TEE_YDS3", u"TEE거리3", 4},
        {"TEE_YDS4", u"TEE거리4", 4},
        {"TEE_AREA1", u"TEE면적1", 4},
        {"TEE_AREA2", u"TEE면적2", 4},
        {"TEE_AREA3", u"TEE면적3", 4},
        {"TEE_AREA4", u"TEE면적4", 4},
        {"FW_AREA", u"FW", 7},
        {"ROUGH_AREA_TOT", u"ROUGH", 7},
        {"ROUGH_AREA1", u"ROUGH1", 7},
        {"ROUGH_AREA2", u"ROUGH2", 7},
        {"BUK_AREA_TOT", u"BUNKER", 7},
        {"BUK_GN_AREA1", u"BUNKER_GREEN1", 4},
        {"BUK_GN_AREA2", u"BUNKER_GREEN2", 4},
        {"BUK_GN_AREA3", u"BUNKER_GREEN3", 4},
        {"BUK_GN_AREA4", u"BUNKER_GREEN4", 4},
        {"BUK_GN_AREA5", u"BUNKER_GREEN5", 4},
        {"BUK_FW_AREA1", u"BUNKER_FW1", 4},
        {"BUK_FW_AREA2", u"BUNKER_FW2", 4},
        {"BUK_FW_AREA3", u"BUNKER_FW3", 4},
        {"BUK_FW_AREA4", u"BUNKER_FW4", 4},
        {"BUK_FW_AREA5", u"BUNKER_FW5", 4},
        {"POND_AREA", u"POND", 7},
        {"POND_TON", u"POND저수량", 7},
        {"POND_DEEP", u"POND깊이", 7},
        {"HAZARD", u"해저드", 7},
        {"CCTV_QTY", u"CCTV", 2},
        {"TOP_QTY", u"방뢰탑", 2},
        {"MAP_QTY", u"원두막", 2},
        {"WASH_QTY", u"볼세척기", 2},
        {"TONG_QTY", u"배토사통", 2},
    };
    return columns;
}

// "GREEN_COL_AREA" splits into GREEN, COL, AREA and yields "wneGreenColArea". Because of
// SkipEmptyParts, "A__B" yields "wneAB".
QString TfrmHFI010::fieldNameOf(const QString &column)
{
    QString name = QStringLiteral("wne");
    for (const QString &part : column.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        name += part.left(1).toUpper() + part.mid(1).toLower();
    return name;
}

TfrmHFI010::TfrmHFI010(QWidget *parent)
    : TRecordListScreen(QStringLiteral("frmHFI010"), parent)
    , cboCourse(Named(new TCodeCombo(panSearch), QStringLiteral("cboCourse")))
    , pgcHole(Named(new QTabWidget(panBody), QStringLiteral("pgcHole")))
    , rgrPhoto(Named(new TRealGrid, QStringLiteral("rgrPhoto")))
    , imgPhoto(Named(new QLabel, QStringLiteral("imgPhoto")))
{
    setWindowTitle(QStringLiteral("코스제원등록"));
    buildSearchPanel();
    buildGrid();
    buildBody();
    prcSaveData.setName(QStringLiteral("PR_HFI010_01"));
    SetSearchMode(true);
}

// The column name is upper-cased first, so "par" finds the PAR field. An unknown column gives a
// null pointer.
TNumEdit *TfrmHFI010::field(const QString &column) const
{
    return m_fields.value(column.toUpper());
}

void TfrmHFI010::buildSearchPanel()
{
    // The first course is preselected so a search has a course even before the user picks one.
    FillCodeCombo(cboCourse, kCourseHead);
    if (cboCourse->count() > 0)
        cboCourse->setCurrentIndex(0);
    cboCourse->setFixedWidth(120);
    addSearchField(MakeCaption(panSearch, QStringLiteral("코스")));
    addSearchField(cboCourse);
}

void TfrmHFI010::buildGrid()
{
    QList<TRealColumn> columns;
    for (const HoleColumn &c : holeColumns()) {
        const QString field = QLatin1String(c.field);
        // HOLE is 50 wide and centred. Every other column is 70 wide and right-aligned, as suits
        // numbers.
        TRealColumn column(field, QString::fromUtf16(c.title), field == QLatin1String("HOLE") ? 50
                                                                                            : 70);
        columns.append(field == QLatin1String("HOLE") ? column.center().maxLen(c.length)
                                                      : column.right().maxLen(c.length));
    }
    rgrGrid->setColumns(columns);
    setKeyColumn(QStringLiteral("HOLE"));
    // The number of a stored hole is drawn read-only.
    rgrGrid->setCellStyleHook([this](int row, int col, QColor &bg, QColor &) {
        // Paints the key cell grey only on rows already stored. New rows keep the normal
        // background, because their number is still to be typed.
        if (isKeyColumn(col) && rgrGrid->cell(row, kStored) == QLatin1String("Y"))
            bg = rgrGrid->colors().readOnlyCell;
    });
}

void TfrmHFI010::buildBody()
{
    auto outer = new QVBoxLayout(panBody);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(pgcHole);

    // "제원": every column of the hole, in two columns of caption and field.
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("tabHole"));
    auto grid = new QGridLayout(sheet);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Rows per column pair. For 40 columns, (40 + 1) / 2 = 20: indexes 0..19 go to caption/field
    // columns 0 and 1, and 20..39 to columns 2 and 3. An odd count of 41 would give 21 rows, with
    // the second pair one shorter.
    const int half = int((holeColumns().size() + 1) / 2);
    int index = 0;
    for (const HoleColumn &c : holeColumns()) {
        const QString column = QLatin1String(c.field);
        const QString title = QString::fromUtf16(c.title);
        auto edit = Named(new TNumEdit(sheet), fieldNameOf(column));
        edit->setMaxLength(c.length);
        // The range caps the value. setMaxLength above also caps the characters typed, for example
        // 2 for PAR.
        edit->setRange(0, 9999999);
        bindField(edit, title);
        m_fields.insert(column, edit);
        QString caption = title;
        // The four tees are known by their marks.
        static const QHash<QString, QString> tees{
            {QStringLiteral("TEE_YDS1"), QStringLiteral("B/T")},
            {QStringLiteral("TEE_YDS2"), QStringLiteral("R/T")},
            {QStringLiteral("TEE_YDS3"), QStringLiteral("동계/T")},
            {QStringLiteral("TEE_YDS4"), QStringLiteral("L/T")},
            {QStringLiteral("ROUGH_AREA1"), QStringLiteral("ROUGH A")},
            {QStringLiteral("ROUGH_AREA2"), QStringLiteral("ROUGH B")},
        };
        if (tees.contains(column))
            caption = QStringLiteral("%1 (%2)").arg(title, tees.value(column));
        // Fills down the first pair of columns before starting the second. index 23 goes to row 3
        // of columns 2 and 3.
        const int r = index % half;
        const int c0 = (index / half) * 2;
        grid->addWidget(MakeCaption(sheet, caption), r, c0);
        grid->addWidget(edit, r, c0 + 1);
        ++index;
    }
    // The stretch on the row below the last field keeps the fields packed at the top of the tab.
    grid->setRowStretch(half, 1);
    pgcHole->addTab(sheet, QStringLiteral("제원"));

    // "사진": a list and a picture that nothing is bound to.
    auto photo = new QWidget;
    photo->setObjectName(QStringLiteral("tabPhoto"));
    auto photoLayout = new QVBoxLayout(photo);
    // The photo grid and picture are only laid out here. Neither search nor save touches them.
    rgrPhoto->setParent(photo);
    rgrPhoto->setColumns({TRealColumn(QStringLiteral("CODE"), QStringLiteral("코드"), 60),
                          TRealColumn(QStringLiteral("AREA_NAME"), QStringLiteral("지역명"), 160)});
    rgrPhoto->setReadOnly(true);
    photoLayout->addWidget(rgrPhoto, 1);
    photoLayout->addWidget(MakeCaption(photo, QStringLiteral("건수:")));
    imgPhoto->setParent(photo);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setMinimumHeight(200);
    photoLayout->addWidget(imgPhoto, 2);
    pgcHole->addTab(photo, QStringLiteral("사진"));
}

// Built from holeColumns, so the selected fields always match the grid columns. Rows come back in
// HOLE order.
QString TfrmHFI010::querySql()
{
    QStringList fields;
    for (const HoleColumn &c : holeColumns())
        fields << QLatin1String(c.field);
    return QStringLiteral("SELECT %1 FROM HF010MS WHERE COURSE_GUBUN = :COURSE_GUBUN "
                          "ORDER BY HOLE")
        .arg(fields.join(QStringLiteral(", ")));
}

// m_course is taken before the base search runs, so BeforeSaveRow later uses the course that
// filled the list.
void TfrmHFI010::bbtSearchClick()
{
    m_course = cboCourse->value();
    qryQuery.setSql(querySql());
    qryQuery.bind(QStringLiteral("COURSE_GUBUN"), m_course);
    TfrmHZI000::bbtSearchClick();
}

// Every saved row gets the searched course as ACOURSE_GUBUN. The entry itself is not used.
void TfrmHFI010::BeforeSaveRow(const TChangeEntry &)
{
    prcSaveData.setParam(QStringLiteral("ACOURSE_GUBUN"), m_course);
}

// Empty rows are dropped first so the base save never sends them.
bool TfrmHFI010::SaveChanges()
{
    dropEmptyRows();
    return TRecordListScreen::SaveChanges();
}

// The base class shows the row first. Only then are key fields enabled or disabled, from the row's
// TEMP cell; with no valid current row they are left as they were.
void TfrmHFI010::ShowCurrentRow()
{
    TfrmHZI000::ShowCurrentRow();
    const int row = rgrGrid->currentRow();
    if (row >= 0 && row < rgrGrid->rowCount())
        enableKeyFields(rgrGrid->cell(row, kStored) != QLatin1String("Y"));
}
