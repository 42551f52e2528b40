#include "app/ProgramTable.h"

#include "framework/TfrmZZI000.h"

#include <QHash>

// Screens of the table (one include per screen that exists).
#include "staff/TfrmHDI010.h"
#include "staff/TfrmHDI020.h"
#include "staff/TfrmHDI030.h"
#include "course/TfrmHCI010.h"
#include "course/TfrmHCI020.h"
#include "course/TfrmHCI030.h"
#include "course/TfrmHCI040.h"
#include "course/TfrmHCI050.h"
#include "course/TfrmHCI060.h"
#include "course/TfrmHFI010.h"
#include "course/TfrmHGI010.h"
#include "frontdesk/TfrmHAI010.h"
#include "frontdesk/TfrmHAI040.h"
#include "frontdesk/TfrmHXS010.h"
#include "settlement/TfrmHAI020.h"
#include "settlement/TfrmHAI030.h"
#include "settlement/TfrmHAS030.h"
#include "closing/TfrmHBI010.h"

namespace ProgramTable {

namespace {

template <class Screen>
TfrmZZI000 *make()
{
    return new Screen;
}

using Create = TfrmZZI000 *(*)();

struct Entry
{
    const char *id;
    Create create;   // nullptr: the program has no screen yet
};

// Program id, screen (class TfrmXXXnnn, form caption in the comment).
const Entry kTable[] = {
    {"HAI010", make<TfrmHAI010>},  // 내장객 등록
    {"HAI020", make<TfrmHAI020>},  // 선불정산
    {"HAI030", make<TfrmHAI030>},  // 요금정산
    {"HAS030", make<TfrmHAS030>},  // 요금정산조회 및 에러수정
    {"HAI040", make<TfrmHAI040>},  // 락카후불 등록
    {"HAS050", nullptr},  // 내장현황 조회
    {"HAS060", nullptr},  // 단체내장객 현황 조회
    {"HAS070", nullptr},  // 선불정산현황
    {"HAS071", nullptr},  // 요금정산현황
    {"HAS072", nullptr},  // 요금정산현황 팀별조회
    {"HAS080", nullptr},  // 물품대여현황 조회
    {"HAS090", nullptr},  // 미정산 락카현황 조회
    {"HAS100", nullptr},  // 예약지 현황 조회
    {"HAS110", nullptr},  // 과거 내장 현황
    {"HAS120", nullptr},  // 회원별 CHECK_IN_OUT현황
    {"HAS130", nullptr},  // 골프 예약팀별 예상매출현황
    {"HBI010", make<TfrmHBI010>},  // 일일영업 마감작업
    {"HBS020", nullptr},  // 일일영업현황 조회
    {"HBS030", nullptr},  // 일일업무보고서 출력
    {"HBS040", nullptr},  // 일일 매출현황 조회
    {"HCI010", make<TfrmHCI010>},  // 경기진행 등록
    {"HCI020", make<TfrmHCI020>},  // 스코어카드 등록
    {"HCI030", make<TfrmHCI030>},  // 골프기록 등록
    {"HCI040", make<TfrmHCI040>},  // 대회기록 등록
    {"HCI050", make<TfrmHCI050>},  // 회원특기사항 등록
    {"HCI060", make<TfrmHCI060>},  // 골프사고기록 등록
    {"HCS070", nullptr},  // 스코어 카드현황 조회
    {"HCS080", nullptr},  // 골프 기록현황 조회
    {"HCS090", nullptr},  // 대회 기록현황 조회
    {"HCS100", nullptr},  // 회원 특기사항 조회
    {"HCS110", nullptr},  // 일자별 회원특기사항 조회
    {"HCS120", nullptr},  // 골프사고 기록현황 조회
    {"HDI010", make<TfrmHDI010>},  // 캐디신상 등록
    {"HDI020", make<TfrmHDI020>},  // 캐디근태 등록
    {"HDI030", make<TfrmHDI030>},  // 캐디PENALTY 등록
    {"HDS040", nullptr},  // 캐디 신상현황 조회
    {"HDS050", nullptr},  // 캐디 퇴사현황 조회
    {"HDS060", nullptr},  // 캐디 배치현황 조회
    {"HDS070", nullptr},  // 캐디 출역현황(월별) 조회
    {"HDS080", nullptr},  // 캐디 출역현황(년별) 조회
    {"HDS090", nullptr},  // 캐디 PENALTY현황 조회
    {"HES010", nullptr},  // 회원실적(전체)
    {"HES020", nullptr},  // 회원실적(개별)
    {"HES030", nullptr},  // 단체실적(전체)
    {"HES040", nullptr},  // 단체실적(개별)
    {"HFI010", make<TfrmHFI010>},  // 코스제원등록
    {"HGI010", make<TfrmHGI010>},  // 카트등록
    {"HGS020", nullptr},  // 카트 운행이력 조회
    {"HHS010", nullptr},  // 체육진흥기금별 현황
    {"HHS020", nullptr},  // 항목별 내장객 현황
    {"HHS030", nullptr},  // 요금구분별현황
    {"HHS040", nullptr},  // 요금구분별이용현황
    {"HHS050", nullptr},  // 요금구분별 매출현황
    {"HHS051", nullptr},  // 영업메뉴구분별 매출현황
    {"HHS060", nullptr},  // 이용객 현황
    {"HHS070", nullptr},  // 이용매출 현황
    {"HHS071", nullptr},  // 이용매출 현황
    {"HHS210", nullptr},  //
    {"HHS260", nullptr},  //
    {"HHS270", nullptr},  //
    {"HID010", nullptr},  //
    {"HID020", nullptr},  //
    {"HID030", nullptr},  //
    {"HXS010", make<TfrmHXS010>},  // 요금모듈테스트
};

struct Table
{
    QStringList ids;
    QHash<QString, Factory> factories;

    Table() { build(); }
    void build()
    {
        ids.clear();
        factories.clear();
        for (const Entry &entry : kTable) {
            const QString id = QString::fromLatin1(entry.id);
            ids.append(id);
            factories.insert(id, entry.create ? Factory(entry.create) : Factory());
        }
    }
};

Table &table()
{
    static Table t;
    return t;
}

} // namespace

QStringList programIds()
{
    return table().ids;
}

bool contains(const QString &programId)
{
    return table().factories.contains(programId);
}

Factory factory(const QString &programId)
{
    return table().factories.value(programId);
}

TfrmZZI000 *create(const QString &programId)
{
    const Factory f = factory(programId);
    return f ? f() : nullptr;
}

void setFactory(const QString &programId, Factory f)
{
    table().factories.insert(programId, std::move(f));
}

void reset()
{
    table().build();
}

} // namespace ProgramTable
