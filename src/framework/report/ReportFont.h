#pragma once
#include <QFont>
#include <QString>

// The screens and printouts are laid out for the Korean Windows fonts; this machine has the
// Nanum family instead. One mapping for the whole program:
//   "굴림"    -> "NanumGothic"         "굴림체" -> "NanumGothicCoding"
//   "바탕"    -> "NanumMyeongjo"       "바탕체" -> "NanumMyeongjo"
//   "돋움"    -> "NanumGothic"         "돋움체" -> "NanumGothicCoding"
//   "HY견고딕" -> "NanumGothic" in its heaviest face
// Any other family is returned unchanged.
QString mapFontFamily(const QString &family);

// The font for a family of the layouts at a size in points, mapped as above.
// "HY견고딕" always comes out extra bold.
QFont mappedFont(const QString &family, qreal pointSize, bool bold = false);
