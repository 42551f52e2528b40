/*
 * Maps the layouts' font family names to installed families through a fixed table and builds a
 * QFont from the result. mapFontFamily trims the name and compares it exactly against the Korean
 * and romanized names, and mappedFont then sets the size, the weight and a style hint on top.
 */
#include "framework/report/ReportFont.h"

namespace {
bool isHeavyFamily(const QString &family)
{
    // A prefix match, so any family name that starts with it counts as heavy.
    return family.trimmed().startsWith(QStringLiteral("HY견고딕"));
}
} // namespace

QString mapFontFamily(const QString &family)
{
    const QString name = family.trimmed();
    // The comparisons are case-sensitive after trimming, so "gulim" passes through unchanged.
    if (name == QStringLiteral("굴림") || name == QStringLiteral("돋움")
        || name == QStringLiteral("Gulim") || name == QStringLiteral("Dotum"))
        return QStringLiteral("NanumGothic");
    if (name == QStringLiteral("굴림체") || name == QStringLiteral("돋움체")
        || name == QStringLiteral("GulimChe") || name == QStringLiteral("DotumChe"))
        return QStringLiteral("NanumGothicCoding");
    if (name == QStringLiteral("바탕") || name == QStringLiteral("바탕체")
        || name == QStringLiteral("Batang") || name == QStringLiteral("BatangChe"))
        return QStringLiteral("NanumMyeongjo");
    if (isHeavyFamily(name))
        return QStringLiteral("NanumGothic");
    return name;
}

QFont mappedFont(const QString &family, qreal pointSize, bool bold)
{
    QFont font(mapFontFamily(family));
    // A size of zero or less keeps QFont's default size.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    // This tests the family as given, since the mapped name no longer shows it was heavy; the bold
    // flag is ignored for it.
    if (isHeavyFamily(family)) {
        // NanumGothic ExtraBold when installed; otherwise the closest face (Bold) is chosen.
        font.setWeight(QFont::ExtraBold);
    } else if (bold) {
        font.setBold(true);
    }
    // The hint follows the mapped family, so a substitute font for the serif family is also serif.
    font.setStyleHint(font.family() == QStringLiteral("NanumMyeongjo") ? QFont::Serif
                                                                        : QFont::SansSerif);
    return font;
}
