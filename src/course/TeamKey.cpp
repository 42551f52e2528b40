/*
 * Formats a team key as the course and tee time text shown to the starter.
 */
#include "course/TeamKey.h"

QString TeamKeyText(const TTeamKey &key)
{
    // Any course code other than "OC", an empty one included, is shown as IN.
    const QString course = key.PostCourse == QLatin1String("OC") ? QStringLiteral("OUT")
                                                                 : QStringLiteral("IN");
    // Only a four-character time gets a colon: "0710" becomes "07:10", while "710" stays "710".
    const QString time = key.PostTime.size() == 4
                             ? key.PostTime.left(2) + QLatin1Char(':') + key.PostTime.mid(2)
                             : key.PostTime;
    return course + QLatin1Char(' ') + time;
}
