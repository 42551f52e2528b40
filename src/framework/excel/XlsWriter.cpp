/*
 * Builds the spreadsheet records in a preallocated byte buffer and writes the buffer to the device
 * whenever it passes 64 KiB, as well as on end, on flush and on destruction. Calls go begin, then
 * any number of writeText or writeNumber, then end. The first failed position check or device
 * write sets m_ok to false and keeps its message. Cell writes after that are skipped, while flush
 * still empties the buffer. Texts are converted to code page 949 one character at a time, through
 * a per-thread table of 65,536 entries that keeps each character's bytes once they are first
 * looked up.
 */
#include "framework/excel/XlsWriter.h"

#include "core/Cp949.h"

#include <QIODevice>
#include <QtEndian>

#include <QVarLengthArray>

#include <cstring>
#include <vector>

namespace {
// The buffer is written out once at least this many bytes are in use.
constexpr int kFlushAt = 1 << 16;
}

XlsWriter::XlsWriter(QIODevice *device)
    : m_device(device)
{
    // Sized so that, with fewer than kFlushAt bytes used, one more record of the largest size
    // still fits; append and the direct text path rely on this and check no bounds.
    m_buffer.resize(kFlushAt + 0x10000 + 64);   // room for the largest record past the mark
}

XlsWriter::~XlsWriter()
{
    flush();
}

void XlsWriter::append(const char *data, qsizetype size)
{
    memcpy(m_buffer.data() + m_used, data, size_t(size));
    m_used += size;
}

void XlsWriter::put16(quint16 value)
{
    char b[2];
    qToLittleEndian<quint16>(value, b);
    append(b, 2);
}

void XlsWriter::header(quint16 id, quint16 length)
{
    put16(id);
    put16(length);
}

void XlsWriter::begin()
{
    // The start and code-page records must come before any cell; the code page tells readers how
    // to decode the text cells.
    header(kBof, 8);
    put16(0x0000);
    put16(0x0010);
    put16(0x0000);
    put16(0x0000);
    header(kCodePage, 2);
    put16(949);
}

bool XlsWriter::checkCell(int row, int col)
{
    // Rows and columns must fit the 16-bit fields. The first bad position records its message;
    // later ones leave it unchanged and are skipped.
    if (row < 0 || row > kMaxRow || col < 0 || col > 0xFFFF) {
        if (m_ok)
            m_error = QStringLiteral("cell position out of range (%1, %2)").arg(row).arg(col);
        m_ok = false;
    }
    return m_ok;
}

void XlsWriter::putLabel(quint16 row, quint16 col, const char *text, qsizetype size)
{
    // The text is cut to 0xFFFF - 8 bytes, so that the record length 8 + n fits in 16 bits.
    const quint16 n = quint16(qMin<qsizetype>(size, 0xFFFF - 8));
    char head[12];
    qToLittleEndian<quint16>(kLabel, head);
    qToLittleEndian<quint16>(quint16(8 + n), head + 2);
    qToLittleEndian<quint16>(row, head + 4);
    qToLittleEndian<quint16>(col, head + 6);
    qToLittleEndian<quint16>(0, head + 8);
    qToLittleEndian<quint16>(n, head + 10);
    append(head, sizeof head);
    append(text, n);
}

void XlsWriter::putNumber(quint16 row, quint16 col, double value)
{
    char rec[18];
    qToLittleEndian<quint16>(kNumber, rec);
    qToLittleEndian<quint16>(14, rec + 2);
    qToLittleEndian<quint16>(row, rec + 4);
    qToLittleEndian<quint16>(col, rec + 6);
    qToLittleEndian<quint16>(0, rec + 8);
    qToLittleEndian<double>(value, rec + 10);
    append(rec, sizeof rec);
}

void XlsWriter::writeText(int row, int col, const QString &text)
{
    if (!checkCell(row, col))
        return;
    const qsizetype n = text.size();
    // Outside surrogates, n characters make at most 2n bytes, so when 2n fits the record limit the
    // bytes can go straight into the buffer. For example, 32,000 characters take the direct path
    // and 33,000 take the encoded path.
    if (n * 2 > 0xFFFF - 8) {
        // A text that may not fit one record: encoded apart and cut to the record's limit.
        QVarLengthArray<char, 512> bytes;
        encode(text, bytes);
        putLabel(quint16(row), quint16(col), bytes.constData(), bytes.size());
    } else {
        // The usual cell: its bytes go straight behind the record head (the buffer always has
        // room for the largest record past the flush mark); the lengths follow once known.
        char *const head = m_buffer.data() + m_used;
        char *out = head + 12;
        const QChar *chars = text.constData();
        quint16 *table = nullptr;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = chars[i].unicode();
            // ASCII characters are their own single byte in code page 949.
            if (c < 0x80) {
                *out++ = char(c);
                continue;
            }
            // A surrogate pair, or a lone surrogate, is converted as a unit by toCp949 instead of
            // through the table, which holds only single UTF-16 units.
            if (QChar::isSurrogate(c)) {
                const qsizetype len = QChar::isHighSurrogate(c) && i + 1 < n ? 2 : 1;
                const QByteArray b = toCp949(text.mid(i, len));
                memcpy(out, b.constData(), size_t(b.size()));
                out += b.size();
                i += len - 1;
                continue;
            }
            if (!table)
                table = codeTable();
            // A zero entry means the character has not been looked up yet; lookUp fills the entry
            // and returns it.
            const quint16 code = table[c] ? table[c] : lookUp(table, c);
            // Two-byte codes are written high byte first.
            if (code > 0xFF)
                *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        }
        // The record head is filled in once the byte count is known; only then does m_used move
        // past the finished record.
        const quint16 size = quint16(out - head - 12);
        qToLittleEndian<quint16>(kLabel, head);
        qToLittleEndian<quint16>(quint16(8 + size), head + 2);
        qToLittleEndian<quint16>(quint16(row), head + 4);
        qToLittleEndian<quint16>(quint16(col), head + 6);
        qToLittleEndian<quint16>(0, head + 8);
        qToLittleEndian<quint16>(size, head + 10);
        m_used += 12 + size;
    }
    if (m_used >= kFlushAt)
        flush();
}

// thread_local gives each thread its own table, so lookups need no locking; a table lasts as long
// as its thread.
quint16 *XlsWriter::codeTable()
{
    // Each character's bytes come from toCp949 once and are kept (0: not asked yet).
    thread_local std::vector<quint16> table(0x10000, 0);
    return table.data();
}

quint16 XlsWriter::lookUp(quint16 *table, char16_t c)
{
    // Two bytes b0 and b1 are packed as (b0 << 8) | b1, a single byte is kept as it is, and any
    // other result is stored as '?'.
    const QByteArray b = toCp949(QString(QChar(c)));
    quint16 code;
    if (b.size() == 2)
        code = quint16((uchar(b.at(0)) << 8) | uchar(b.at(1)));
    else
        code = b.size() == 1 ? uchar(b.at(0)) : uchar('?');
    table[c] = code;
    return code;
}

void XlsWriter::writeNumber(int row, int col, double value)
{
    if (!checkCell(row, col))
        return;
    putNumber(quint16(row), quint16(col), value);
    if (m_used >= kFlushAt)
        flush();
}

void XlsWriter::encode(const QString &text, QVarLengthArray<char, 512> &out)
{
    // Code page 949 is stateless: a text's bytes are its characters' bytes in turn.
    quint16 *table = codeTable();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // Outside the code page's reach: converted as it comes (a replacement character).
            const qsizetype len = QChar::isHighSurrogate(c) && i + 1 < n ? 2 : 1;
            const QByteArray b = toCp949(text.mid(i, len));
            out.append(b.constData(), b.size());
            i += len - 1;
            continue;
        }
        const quint16 code = table[c] ? table[c] : lookUp(table, c);
        if (code > 0xFF)
            out.append(char(code >> 8));
        out.append(char(code & 0xFF));
    }
}

void XlsWriter::end()
{
    // The end record goes into the buffer just before the final flush.
    header(kEof, 0);
    flush();
}

bool XlsWriter::flush()
{
    // With nothing buffered, the device is not touched and the current state is returned.
    if (m_used == 0)
        return m_ok;
    // A short write counts as a failure. Only the first error message is kept, and the buffered
    // bytes are dropped either way.
    if (!m_device || m_device->write(m_buffer.constData(), m_used) != m_used) {
        if (m_ok)
            m_error = m_device ? m_device->errorString() : QStringLiteral("no device");
        m_ok = false;
    }
    m_used = 0;
    return m_ok;
}

bool XlsWriter::isNumberText(const QString &text)
{
    // The same as text == DigitsOnly(text), without building the digits.
    const qsizetype n = text.size();
    // "" and a lone "-" are rejected, and '-' is allowed only at index 0: "-12" passes, while
    // "1-2" and "+5" fail.
    if (n == 0 || (n == 1 && text.at(0) == QLatin1Char('-')))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}
