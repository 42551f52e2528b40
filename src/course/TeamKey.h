#pragma once
// A team on the course: business date, course code ("IC" In, "OC" Out) and tee time (hhmm),
// the key of its caddy slots (HA011MS) and cart slots (HA012MS).

#include <QString>

struct TTeamKey
{
    QString PostDate;     // yyyymmdd
    QString PostCourse;   // "IC" / "OC"
    QString PostTime;     // hhmm
    bool isEmpty() const { return PostDate.isEmpty() || PostCourse.isEmpty() || PostTime.isEmpty(); }
    bool operator==(const TTeamKey &other) const = default;
};

// "IN 07:10" / "OUT 07:10": how a team is named to the starter.
QString TeamKeyText(const TTeamKey &key);
