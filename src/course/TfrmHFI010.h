#pragma once
// "코스제원등록": the particulars of each hole of one course (HF010MS): par, length, the
// areas of greens, tees, fairway, rough, bunkers and pond, and the equipment on the hole. The
// course is chosen in the search panel (`cboCourse`, course codes "C0101"); the list holds its
// holes in order and the tab "제원" edits the current one. The hole number is the key of a
// stored hole: it is typed on new rows only. Rows are saved through PR_HFI010_01 under the
// course of the search (the search fields stay locked until Cancel). The tab "사진" has no
// data of its own.

#include "course/TRecordListScreen.h"

#include <QHash>

class QLabel;
class QTabWidget;
class TCodeCombo;
class TNumEdit;
class TRealGrid;

class TfrmHFI010 : public TRecordListScreen
{
    Q_OBJECT
public:
    explicit TfrmHFI010(QWidget *parent = nullptr);

    TCodeCombo *const cboCourse;
    QTabWidget *const pgcHole;
    TRealGrid *const rgrPhoto;
    QLabel *const imgPhoto;

    struct HoleColumn
    {
        const char *field;      // HF010MS column
        const char16_t *title;  // list heading and entry field hint
        int length;             // characters of the entry field
    };
    // The forty columns of a hole, in the order of the table (HOLE first).
    static const QList<HoleColumn> &holeColumns();
    // The entry field of a column ("wne" + the column name in camel case: wneGreenColArea).
    static QString fieldNameOf(const QString &column);
    TNumEdit *field(const QString &column) const;

    static QString querySql();
    QString savedCourse() const { return m_course; }

    void bbtSearchClick() override;
    bool SaveChanges() override;
    void ShowCurrentRow() override;
    void BeforeSaveRow(const TChangeEntry &entry) override;

private:
    void buildSearchPanel();
    void buildGrid();
    void buildBody();

    QHash<QString, TNumEdit *> m_fields;
    QString m_course;          // the course of the list shown
};
