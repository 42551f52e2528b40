#pragma once
// Writes the old binary spreadsheet records the Excel export uses: each record a 16-bit id,
// a 16-bit data length and the data, all little-endian; texts in code page 949.
//   start      0x0809, length 8: 0x0000, 0x0010, 0x0000, 0x0000
//   code page  0x0042, length 2: 949 (so that readers outside a Korean Windows read Hangul)
//   text cell  0x0204, length 8 + n: row, column, format 0, n, then the n text bytes
//   number     0x0203, length 14: row, column, format 0, then the value as an IEEE double
//   end        0x000A, length 0
// Needs no widgets. Records are gathered in memory and written to the device in large blocks.

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

class QIODevice;

class XlsWriter
{
public:
    static constexpr quint16 kBof = 0x0809;
    static constexpr quint16 kCodePage = 0x0042;
    static constexpr quint16 kLabel = 0x0204;
    static constexpr quint16 kNumber = 0x0203;
    static constexpr quint16 kEof = 0x000A;
    static constexpr int kMaxRow = 0xFFFF;

    explicit XlsWriter(QIODevice *device);
    ~XlsWriter();

    void begin();                                           // start and code-page records
    void writeText(int row, int col, const QString &text);
    void writeNumber(int row, int col, double value);
    void end();                                             // end record, then flush
    bool flush();
    // False once a write failed or a row/column did not fit 16 bits.
    bool ok() const { return m_ok; }
    QString errorString() const { return m_error; }

    // True when the text makes a number cell under the export rule: the text equals its digits
    // (an optional leading "-" and digits only) and is not empty.
    static bool isNumberText(const QString &text);

private:
    void append(const char *data, qsizetype size);
    void put16(quint16 value);
    void header(quint16 id, quint16 length);
    bool checkCell(int row, int col);
    void putLabel(quint16 row, quint16 col, const char *text, qsizetype size);
    void putNumber(quint16 row, quint16 col, double value);
    static void encode(const QString &text, QVarLengthArray<char, 512> &out);
    // The code-page bytes of each character (one or two), filled as characters are met.
    static quint16 *codeTable();
    static quint16 lookUp(quint16 *table, char16_t c);

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    QString m_error;
    bool m_ok = true;
};
