/*
 * A member lookup dialog. A search over the member view, by name fragment or member-number prefix,
 * fills the grid. Entering a row copies its hidden columns (representative, contacts, addresses)
 * and the member's photo into a side panel. OK requires a real name for an anonymous corporate
 * member, then sets MemberNo, MemberName and PersonalName before the base OK runs. Enter in the
 * real-name field triggers OK.
 */
#include "frontdesk/TfrmHZH010.h"

#include "framework/FormHelpers.h"
#include "framework/TfrmZZI000.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The side panel's values wrap (addresses run long).
QLabel *makeValueLabel(QWidget *parent, const QString &name)
{
    // Each value label is 200 wide and wraps instead of widening the panel.
    QLabel *label = MakeValueLabel(parent, name, 200);
    label->setWordWrap(true);
    return label;
}

QLabel *makePhoto(QWidget *parent)
{
    auto label = new QLabel(parent);
    label->setObjectName(QStringLiteral("imgPhoto"));
    // The box has a fixed size and the photo is scaled to fill it, so any picture fits the frame
    // without keeping its proportions.
    label->setFixedSize(120, 128);
    label->setFrameShape(QFrame::Box);
    label->setScaledContents(true);
    return label;
}

// Post code and the two address lines on one line.
QString addressText(const QString &zip, const QString &line1, const QString &line2)
{
    // Empty parts collapse away: ("", "A", "") joins to " A " and simplifies to "A".
    return QStringList{zip, line1, line2}.join(QLatin1Char(' ')).simplified();
}

} // namespace

TfrmHZH010::TfrmHZH010(QWidget *parent)
    : TCheckinLookup(QStringLiteral("frmHZH010"), parent)
    , edtMemberName(MakeEdit(panSearch, QStringLiteral("edtMemberName"), 30))
    , edtBuyingRealName(MakeEdit(panMain, QStringLiteral("edtBuyingRealName"), 30))
    , wlbMainMemberName(makeValueLabel(panMain, QStringLiteral("wlbMainMemberName")))
    , wlbMemberInfo(makeValueLabel(panMain, QStringLiteral("wlbMemberInfo")))
    , wlbHomeTelNo(makeValueLabel(panMain, QStringLiteral("wlbHomeTelNo")))
    , wlbHomeAddr(makeValueLabel(panMain, QStringLiteral("wlbHomeAddr")))
    , wlbOfficeAddr(makeValueLabel(panMain, QStringLiteral("wlbOfficeAddr")))
    , wlbOfficeTelNo(makeValueLabel(panMain, QStringLiteral("wlbOfficeTelNo")))
    , wlbMobileNo(makeValueLabel(panMain, QStringLiteral("wlbMobileNo")))
    , imgPhoto(makePhoto(panMain))
{
    setWindowTitle(QStringLiteral("회원검색"));
    resize(980, 520);
    addCaptionedField(QStringLiteral("회원명/회원번호"), QStringLiteral("labMemberName"),
                      edtMemberName);
    edtMemberName->setMinimumWidth(160);

    // Hidden columns are still loaded from the query; showMember and bbtOKClick read them from the
    // current row.
    const auto hidden = [](const char *field) {
        return TRealColumn(QString::fromLatin1(field)).hide();
    };
    rgrGrid->setColumns({
        TRealColumn(QStringLiteral("MEMBER_NO"), QStringLiteral("회원번호"), 80).center(),
        TRealColumn(QStringLiteral("MEMBER_NAME"), QStringLiteral("회원명"), 80),
        hidden("BUYING_CODE"),
        hidden("HAVE_NAME_CHECK"),
        TRealColumn(QStringLiteral("ID_NO"), QStringLiteral("주민/사업번호"), 105).center(),
        TRealColumn(QStringLiteral("MEMBER_GROUP_NAME"), QStringLiteral("회원구분"), 70),
        TRealColumn(QStringLiteral("SEX_NAME"), QStringLiteral("성별"), 40).center(),
        TRealColumn(QStringLiteral("CANCEL_DATE"), QStringLiteral("해약일자"), 75)
            .center()
            .mask(QStringLiteral("9999-99-99;0; ")),
        hidden("MAIN_MEMBER_NAME"),
        hidden("MEMBER_INFO"),
        hidden("HOME_TEL_NO"),
        hidden("HOME_ZIP_CODE"),
        hidden("HOME_ADDR1"),
        hidden("HOME_ADDR2"),
        hidden("OFFICE_TEL_NO"),
        hidden("OFFICE_ZIP_CODE"),
        hidden("OFFICE_ADDR1"),
        hidden("OFFICE_ADDR2"),
        hidden("MOBILE_NO"),
        TRealColumn(QStringLiteral("RESERVE_YN"), QStringLiteral("예약제한 만료일자"), 110)
            .center()
            .mask(QStringLiteral("9999-99-99;0; ")),
    });
    buildForm();
    setSearchFields({edtMemberName}, {edtMemberName});
    // Tab moves from the grid straight to the real-name field.
    setTabOrder(rgrGrid, edtBuyingRealName);
    // Each row entered refreshes the side panel, and row -1 at the start shows it empty.
    connect(rgrGrid, &TRealGrid::rowEnter, this, [this](int row) { showMember(row); });
    showMember(-1);
}

void TfrmHZH010::buildForm()
{
    // This relies on panMain's layout being the horizontal layout that holds rgrGrid. The grid is
    // taken out of it and put back inside a left column together with the real-name row.
    auto outer = qobject_cast<QHBoxLayout *>(panMain->layout());
    outer->removeWidget(rgrGrid);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(8);

    auto left = new QVBoxLayout;
    left->addWidget(rgrGrid, 1);
    auto nameRow = new QHBoxLayout;
    auto nameLabel = new QLabel(QStringLiteral("무기명법인회원의 실명"), panMain);
    nameLabel->setObjectName(QStringLiteral("labBuyingRealName"));
    nameLabel->setBuddy(edtBuyingRealName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(edtBuyingRealName);
    nameRow->addStretch(1);
    left->addLayout(nameRow);
    outer->addLayout(left, 1);

    auto side = new QFrame(panMain);
    side->setObjectName(QStringLiteral("panMember"));
    side->setFrameShape(QFrame::StyledPanel);
    auto form = new QFormLayout(side);
    const struct
    {
        const char16_t *caption;
        QLabel *value;
    } rows[] = {
        {u"대표자명", wlbMainMemberName}, {u"분양정보", wlbMemberInfo},
        {u"자택전호", wlbHomeTelNo},      {u"자택주소", wlbHomeAddr},
        {u"회사주소", wlbOfficeAddr},     {u"회사전호", wlbOfficeTelNo},
        {u"핸드폰", wlbMobileNo},
    };
    for (const auto &r : rows) {
        r.value->setParent(side);
        form->addRow(QString::fromUtf16(r.caption), r.value);
    }
    imgPhoto->setParent(side);
    form->addRow(QStringLiteral("사진"), imgPhoto);
    outer->addWidget(side);
}

void TfrmHZH010::bbtSearchClick()
{
    // The base handler runs first, and then this form's SQL and bindings are set before openLookup
    // opens the query.
    TCheckinLookup::bbtSearchClick();
    const QString text = edtMemberName->text();
    const QString today = screenDb().dialect().todayYmd();
    qryQuery.setSql(
        QStringLiteral(
            "SELECT V.MEMBER_NO, V.MEMBER_NAME, V.BUYING_CODE, V.HAVE_NAME_CHECK, "
            "FN_ZA010MS_04(V.ID_NO) AS ID_NO, "
            "FN_GET_CODE_NAME(:GC_MEMBER_GROUP_CODE, V.MEMBER_GROUP_CODE) AS MEMBER_GROUP_NAME, "
            "FN_GET_CODE_NAME(:GC_SEX_CODE, V.SEX_CODE) AS SEX_NAME, V.CANCEL_DATE, "
            "V.MAIN_MEMBER_NAME, V.MEMBER_INFO, FN_ZA010MS_04(V.HOME_TEL_NO) AS HOME_TEL_NO, "
            "V.HOME_ZIP_CODE, FN_ZA010MS_04(V.HOME_ADDR1) AS HOME_ADDR1, "
            "FN_ZA010MS_04(V.HOME_ADDR2) AS HOME_ADDR2, "
            "FN_ZA010MS_04(V.OFFICE_TEL_NO) AS OFFICE_TEL_NO, V.OFFICE_ZIP_CODE, "
            "V.OFFICE_ADDR1, V.OFFICE_ADDR2, FN_ZA010MS_04(V.MOBILE_NO) AS MOBILE_NO, "
            "(SELECT MAX(C.LIMIT_END_DATE) FROM CC060MS C "
            "  WHERE SUBSTR(C.MEMBER_NO, 1, 8) = SUBSTR(V.MEMBER_NO, 1, 8) "
            "    AND C.LIMIT_END_DATE >= %1) AS RESERVE_YN "
            "FROM BB010VE V "
            "WHERE SUBSTR(V.MEMBER_NO, 1, 2) IN ('10', '00') "
            "  AND (V.MEMBER_NAME LIKE :MEMBER_NAME OR V.MEMBER_NO LIKE :MEMBER_NO) "
            "  AND V.USE_DATE_TO > %1 AND COALESCE(V.CANCEL_DATE, '') = '' "
            "ORDER BY CASE V.MEMBER_GROUP_CODE WHEN '03' THEN 1 WHEN '01' THEN 2 "
            "  WHEN '02' THEN 3 ELSE 4 END, V.ID_NO, V.OFFICE_FAX DESC")
            .arg(today));
    qryQuery.bind(QStringLiteral("MEMBER_NAME"), ContainsPattern(text));
    // The name matches anywhere in the text, while the number matches by its first 8 characters as
    // a prefix; for example, "1000123456" becomes "10001234%".
    qryQuery.bind(QStringLiteral("MEMBER_NO"), text.left(8) + QLatin1Char('%'));
    qryQuery.bind(QStringLiteral("GC_MEMBER_GROUP_CODE"), QStringLiteral("B0001"));
    qryQuery.bind(QStringLiteral("GC_SEX_CODE"), QStringLiteral("Z0008"));
    openLookup();
    // With no rows, no row is entered, so the panel is cleared here.
    if (!hasRows())
        showMember(-1);
}

// there is false for row -1, for an index past the grid, or when the lookup has no rows. In that
// case every label is blanked and no photo is read.
void TfrmHZH010::showMember(int row)
{
    const bool there = hasRows() && row >= 0 && row < rgrGrid->rowCount();
    const auto v = [&](const char *field) {
        return there ? rgrGrid->cell(row, QString::fromLatin1(field)) : QString();
    };
    wlbMainMemberName->setText(v("MAIN_MEMBER_NAME"));
    wlbMemberInfo->setText(v("MEMBER_INFO"));
    wlbHomeTelNo->setText(v("HOME_TEL_NO"));
    wlbHomeAddr->setText(addressText(v("HOME_ZIP_CODE"), v("HOME_ADDR1"), v("HOME_ADDR2")));
    wlbOfficeAddr->setText(
        addressText(v("OFFICE_ZIP_CODE"), v("OFFICE_ADDR1"), v("OFFICE_ADDR2")));
    wlbOfficeTelNo->setText(v("OFFICE_TEL_NO"));
    wlbMobileNo->setText(v("MOBILE_NO"));
    QByteArray photo;
    if (there) {
        try {
            photo = LoadMemberPhoto(screenDb(), v("MEMBER_NO"));
        } catch (const db::DbError &) {
            // A photo that cannot be read shows as none.
        }
    }
    imgPhoto->setPixmap(MemberPhotoPixmap(photo));
}

void TfrmHZH010::bbtOKClick()
{
    beginHandler(bbtOK);
    // OK does nothing when the list is empty.
    if (!hasRows())
        Abort();
    const QString realName = edtBuyingRealName->text().trimmed();
    // A member counts as anonymous when BUYING_CODE is "C" and HAVE_NAME_CHECK is "U"; only then
    // is the real name required and passed on.
    const bool anonymous = currentValue(QStringLiteral("BUYING_CODE")) == QLatin1String("C")
                           && currentValue(QStringLiteral("HAVE_NAME_CHECK"))
                                  == QLatin1String("U");
    if (anonymous && realName.isEmpty()) {
        ShowInfo(MissingInputMessage(QStringLiteral("무기명법인회원의 실명")));
        edtBuyingRealName->setFocus();
        Abort();
    }
    MemberNo = currentValue(QStringLiteral("MEMBER_NO"));
    MemberName = currentValue(QStringLiteral("MEMBER_NAME"));
    // Other members get an empty PersonalName, so a name typed for an earlier row is not passed
    // on.
    PersonalName = anonymous ? realName : QString();
    TCheckinLookup::bbtOKClick();
}

bool TfrmHZH010::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    // Return and Enter in the real-name field run OK and are consumed; every other key goes to the
    // base handler.
    if (field == edtBuyingRealName
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        RunHandler([this] { bbtOKClick(); });
        return true;
    }
    return TCheckinLookup::edtKeyDown(field, event);
}
