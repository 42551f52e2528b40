#include "core/Cp949.h"

#include <iconv.h>
#include <cerrno>

namespace {

QByteArray convert(const char *to, const char *from, const QByteArray &in, char replacement,
                   int replacementWidth)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Skip one input unit and write a replacement character.
            const size_t skip = std::min<size_t>(srcLeft, size_t(replacementWidth));
            src += skip;
            srcLeft -= skip;
            if (dstLeft == 0)
                break;
            *dst++ = replacement;
            --dstLeft;
        } else {
            break; // E2BIG cannot happen with the reserve above
        }
    }
    iconv_close(cd);
    out.resize(int(dst - out.data()));
    return out;
}

} // namespace

QByteArray toCp949(const QString &text)
{
    // UTF-32 input makes every character one fixed-size unit, so a character the code page
    // lacks is skipped whole.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    return convert("CP949", "UTF-32LE", in, '?', 4);
}

QString fromCp949(const QByteArray &bytes)
{
    const QByteArray utf8 = convert("UTF-8", "CP949", bytes, '?', 1);
    return QString::fromUtf8(utf8);
}

int cp949Length(const QString &text)
{
    return int(toCp949(text).size());
}
