/*
 * Shows, for the member in MemberNo, the other live members of the same main membership, each as a
 * photo beside a read-only text block. Nothing is read until the first show: showEvent runs
 * FormShow once, which queries the family and calls addMember for each row. addMember places both
 * widgets by fixed pixel offsets inside m_box and grows m_box to fit, so the scroll area scrolls
 * once the rows pass its height. The photo and memo lists keep the widgets in row order for
 * photo() and memo().
 */
#include "frontdesk/TfrmHZH020.h"

#include "framework/TfrmZZI000.h"
#include "frontdesk/CheckinDialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kTop = 8;
// kRowStep is kHeight plus an 8-pixel gap, so rows never overlap: row 2 starts at 8 + 136 * 2 =
// 280.
constexpr int kRowStep = 136;
constexpr int kPhotoLeft = 8;
constexpr int kMemoLeft = 134;
constexpr int kPhotoWidth = 120;
constexpr int kMemoWidth = 180;
constexpr int kHeight = 128;

} // namespace

TfrmHZH020::TfrmHZH020(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH020"), parent)
    , scbMain(new QScrollArea(panMain))
{
    setWindowTitle(QStringLiteral("화상조회"));
    resize(360, 520);
    scbMain->setObjectName(QStringLiteral("scbMain"));
    // Not resizable, so the scroll area leaves m_box at the size addMember gives it and shows
    // scroll bars when that is larger than the view.
    scbMain->setWidgetResizable(false);
    m_box = new QWidget;
    m_box->setObjectName(QStringLiteral("scbMainContents"));
    // Width 134 + 180 + 8 = 322 covers the memo column plus a margin; the height starts at kTop,
    // an empty list.
    m_box->resize(kMemoLeft + kMemoWidth + 8, kTop);
    scbMain->setWidget(m_box);
    auto layout = new QVBoxLayout(panMain);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(scbMain);
}

QString TfrmHZH020::FormatIdNo(const QString &idNo)
{
    // For example "1234567890123" becomes "123456-7890123" and "1234567890" becomes
    // "123-45-67890"; any other length, empty included, comes back unchanged.
    if (idNo.size() == 13)
        return idNo.left(6) + QLatin1Char('-') + idNo.mid(6);
    if (idNo.size() == 10)
        return idNo.left(3) + QLatin1Char('-') + idNo.mid(3, 2) + QLatin1Char('-') + idNo.mid(5);
    return idNo;
}

void TfrmHZH020::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    // The flag keeps a second show from adding a second set of rows on top of the first.
    if (!m_shown) {
        m_shown = true;
        RunHandler([this] { FormShow(); });
    }
}

void TfrmHZH020::FormShow()
{
    db::Query q(screenDb());
    // The subquery finds MemberNo's main member number; the outer query drops the main member
    // itself and cancelled members, and the LEFT JOIN keeps a member who has no photo row.
    q.setSql(QStringLiteral(
        "SELECT B.MEMBER_NO, B.MEMBER_NAME, "
        "FN_GET_CODE_NAME('B0003', B.GOLF_CODE) AS CHARGE_NAME, "
        "FN_GET_CODE_NAME('B0021', B.GOLF_RATE_CODE) AS RATE_NAME, "
        "FN_ZA010MS_04(B.ID_NO) AS ID_NO, X.MEMBER_PHOTO "
        "FROM BB010MS B LEFT JOIN BX010MS X ON X.MEMBER_NO = B.MEMBER_NO "
        "WHERE B.MAIN_MEMBER_NO = (SELECT M.MAIN_MEMBER_NO FROM BB010MS M "
        "                          WHERE M.MEMBER_NO = :MEMBER_NO) "
        "  AND B.MEMBER_NO <> B.MAIN_MEMBER_NO AND COALESCE(B.CANCEL_DATE, '') = '' "
        "ORDER BY B.MEMBER_NO"));
    q.bind(QStringLiteral("MEMBER_NO"), MemberNo);
    q.open();
    int row = 0;
    try {
        // The limit is tested before q.next(), so at kMaxMembers the loop stops without fetching a
        // further row.
        while (row < kMaxMembers && q.next()) {
            const QStringList lines{
                QStringLiteral("회원번호: ") + q.value(QStringLiteral("MEMBER_NO")),
                QStringLiteral("회원명  : ") + q.value(QStringLiteral("MEMBER_NAME")),
                QStringLiteral("요금구분: ") + q.value(QStringLiteral("CHARGE_NAME")),
                QStringLiteral("제약할인: ") + q.value(QStringLiteral("RATE_NAME")),
                QStringLiteral("주민번호: ") + FormatIdNo(q.value(QStringLiteral("ID_NO"))),
            };
            addMember(row, lines, q.bytes(QStringLiteral("MEMBER_PHOTO")));
            ++row;
        }
    } catch (const std::exception &) {
        // A row that cannot be added ends the list there.
    }
    // Reached after a normal end and after a caught exception alike.
    q.close();
}

void TfrmHZH020::addMember(int row, const QStringList &lines, const QByteArray &photoBytes)
{
    const int top = kTop + kRowStep * row;
    auto picture = new QLabel(m_box);
    picture->setObjectName(QStringLiteral("imgMember%1").arg(row + 1));
    picture->setGeometry(kPhotoLeft, top, kPhotoWidth, kHeight);
    picture->setScaledContents(true);
    picture->setPixmap(MemberPhotoPixmap(photoBytes));

    auto memo = new QPlainTextEdit(m_box);
    memo->setObjectName(QStringLiteral("memMember%1").arg(row + 1));
    memo->setGeometry(kMemoLeft, top, kMemoWidth, kHeight);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(lines.join(QLatin1Char('\n')));

    // Grows the box to the bottom of this row plus kTop: after row 2 the height is 280 + 128 + 8 =
    // 416.
    m_box->resize(m_box->width(), top + kHeight + kTop);
    // m_box is already visible when FormShow runs, and Qt leaves children added to a visible
    // parent hidden until show() is called.
    picture->show();
    memo->show();
    m_photos.append(picture);
    m_memos.append(memo);
}
