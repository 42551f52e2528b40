#pragma once
// "화상조회": the photos of the further members of a member's main membership. For each member
// (at most 21) the scroll box `scbMain` holds a picture (120 x 128 at left 8) and a borderless
// memo (180 x 128 at left 134) with number, name, charge kind, discount kind and
// identification number, one row every 136 pixels from the top 8.

#include "framework/TfrmZZH000.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;

class TfrmHZH020 : public TfrmZZH000
{
    Q_OBJECT
public:
    explicit TfrmHZH020(QWidget *parent = nullptr);

    static constexpr int kMaxMembers = 21;

    QScrollArea *const scbMain;
    QString MemberNo;

    // Reads the family and builds the rows (done once, on the first show).
    void FormShow();
    int memberCount() const { return int(m_photos.size()); }
    QLabel *photo(int row) const { return m_photos.value(row); }
    QPlainTextEdit *memo(int row) const { return m_memos.value(row); }

    // An identification number as shown: 6-7 digits when 13 long, 3-2-5 when 10 long.
    static QString FormatIdNo(const QString &idNo);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addMember(int row, const QStringList &lines, const QByteArray &photoBytes);

    QWidget *m_box = nullptr;
    QList<QLabel *> m_photos;
    QList<QPlainTextEdit *> m_memos;
    bool m_shown = false;
};
