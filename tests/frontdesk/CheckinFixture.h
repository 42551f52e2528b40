#pragma once
// What the check-in screen's tests share: the screen with its windows replaced (the locker
// board answers from a list and holds the locker for this desk as the board does; tags and
// coupons are recorded), and the desk's moves (search, choose a tee time, type a player).

#include "common/LockerServices.h"
#include "core/Db.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/TfrmHAI010.h"
#include "shell/MessageBoxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace checkintest {

class CheckinScreen : public TfrmHAI010
{
public:
    QStringList boardAnswers;
    QStringList boardSexTexts;
    QList<TLockerTag> printed;
    QStringList coupons;

    using TfrmHAI010::FormCloseQuery;

protected:
    bool ChooseLockerOnBoard(const QString &current, const QString &, const QString &sexText,
                             QString &chosen) override
    {
        boardSexTexts << sexText;
        if (boardAnswers.isEmpty())
            return false;
        chosen = boardAnswers.takeFirst();
        if (chosen.isEmpty())
            return false;
        const QString stat = GetLockerStat(chosen);
        if (stat == QLatin1String("V") || stat == QLatin1String("I"))
            ChangeLockerStat(chosen, stat, QStringLiteral("M"));
        if (!current.isEmpty() && current != chosen)
            ChangeLockerStat(current, QStringLiteral("M"), QStringLiteral("V"), true);
        return true;
    }
    bool PrintLockerTag(const TLockerTag &tag, QString &) override
    {
        printed << tag;
        return true;
    }
    void OpenCouponScreen(const QString &rsvNo, const QString &gubun) override
    {
        coupons << rsvNo + QLatin1Char('/') + gubun;
    }
};

inline const QString kRsvNo = QStringLiteral("202506110001");

// The front desk's menus: green fee, a cart at 90,000 won, golf clubs at 30,000 won.
inline void addFrontMenus(db::Database &db)
{
    const QString menu = QStringLiteral(
        "INSERT INTO JB010MS (UPJANG_CODE, MENU_CODE, MENU_GUBUN_CODE, MENU_NAME, UNIT_AMT) "
        "VALUES ('2001', :CODE, :KIND, :NAME, :AMT)");
    db.exec(menu, {{"CODE", "2001211001"}, {"KIND", "21"}, {"NAME", "그린피"}, {"AMT", "0"}});
    db.exec(menu, {{"CODE", "2001221001"}, {"KIND", "22"}, {"NAME", "카트피"}, {"AMT", "90000"}});
    db.exec(menu, {{"CODE", "2001230001"}, {"KIND", "23"}, {"NAME", "골프채 대여"},
                   {"AMT", "30000"}});
}

// A fresh day: no visits, slots, bills or lockers; tee times 08:00, 08:07 and 08:14 on both
// courses; the reservation kRsvNo on In 08:00 (guest "김예약", remarks "오전 라운드").
inline void resetDay(db::Database &db, const QString &day)
{
    for (const char *t : {"NUMBER_COUNTER", "HA010MS", "HA011MS", "HA012MS", "HA015HS",
                          "HA016MS", "HA020MS", "HA030MS", "HA070MS", "HA090MS", "HA200MS",
                          "HC010MS", "CA020MS", "CA022MS", "CX032MS", "CC060MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const char *t : {"0800", "0807", "0814"}) {
        for (const char *c : {"IC", "OC"})
            db.exec(QStringLiteral("INSERT INTO CX032MS (USE_DATE, COURSE_CODE, TEE_TIME, "
                                   "STATUS_CODE) VALUES (:D, :C, :T, 'OP')"),
                    {{"D", day}, {"C", QLatin1String(c)}, {"T", QLatin1String(t)}});
    }
    db.exec(QStringLiteral(
                "INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, STATUS_CODE, "
                "GUEST_NAME, MEMBER_NO, CHARGE_GUBUN, RATE_GUBUN, VIP_YN, GUEST_TYPE, "
                "PERSON_CNT, RSV_GUBUN, ACCEPT_NAME, REMARKS) VALUES (:N, :D, 'IC', '0800', "
                "'RS', '김예약', '', '99', '', 'N', '100', 4, '01', '김신청', '오전 라운드')"),
            {{"N", kRsvNo}, {"D", day}});
}

// A vacant locker of the board.
inline void addLocker(db::Database &db, int lockerNo, const QString &block)
{
    db.exec(QStringLiteral("INSERT INTO HA200MS (LOCKER_NO, DIVIDE_CODE, LOCKER_STAT) "
                           "VALUES (:L, :B, 'V')"),
            {{"L", QString::number(lockerNo)}, {"B", block}});
}

// The screen shown and active, as the desk has it.
inline CheckinScreen *showScreen()
{
    auto form = new CheckinScreen;
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return form;
    form->activateWindow();
    (void)QTest::qWaitForWindowActive(form);   // the caller checks isActiveWindow()
    return form;
}

// The texts of the message boxes shown so far.
inline QStringList messages()
{
    QStringList out;
    for (const MessageSeam::Shown &s : MessageSeam::shown())
        out << s.message;
    return out;
}

inline void search(CheckinScreen *form, const QString &date)
{
    form->mdtWorkDate->setText(date);
    form->bbtSearch->click();
}

// Enters the course list and moves it to the tee time; true when the screen took it.
inline bool chooseTeeTime(CheckinScreen *form, const QString &course, const QString &time)
{
    TRealGrid *list = course == QLatin1String("OC") ? form->rgrOutCourse : form->rgrInCourse;
    list->setFocus();
    form->rgrCourseEnter(list);
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->cell(r, QStringLiteral("TEE_TIME")) == time) {
            list->setCurrentRow(r);
            break;
        }
    }
    return form->context().ComeTime == time && form->context().ComeCourse == course;
}

// Types a player into the current row as the desk does: name (left), member number (left),
// sex (left: the board gives the locker), payer (left: its own locker).
inline void typePlayer(CheckinScreen *form, const QString &name, const QString &locker,
                       const QString &memberNo = {})
{
    form->edtComeName->setFocus();
    form->edtComeName->setText(name);
    form->edtExit(form->edtComeName);
    form->edtMemberNo->setFocus();
    if (!memberNo.isEmpty())
        form->edtMemberNo->setText(memberNo);
    form->edtExit(form->edtMemberNo);
    form->boardAnswers << locker;
    form->cboSex->setFocus();
    form->edtExit(form->cboSex);
    form->edtJibulLockerNo->setFocus();
    form->edtExit(form->edtJibulLockerNo);
    form->edtComeName->setFocus();
}

// Save, answering the save question and then `more` questions in order.
inline void save(CheckinScreen *form, bool yes = true, const QList<bool> &more = {})
{
    MessageSeam::queueAnswer(yes);
    for (bool answer : more)
        MessageSeam::queueAnswer(answer);
    form->bbtSave->click();
}

} // namespace checkintest
