#pragma once
// A list of records (of a date or of a tournament) edited in the fields beside it, where a row
// left empty is no record: leaving it removes it, Add does nothing on it, a save drops it
// (dropEmptyRows from SaveChanges); and a save that leaves the list empty offers one empty row
// for the next record.

#include "framework/TfrmHZI000.h"

class TRecordListScreen : public TfrmHZI000
{
    Q_OBJECT
public:
    TRecordListScreen(const QString &formName, QWidget *parent);

    void bbtAddClick() override;
    void bbtSaveClick() override;

protected:
    // Removes the rows left empty, from the last to the first.
    void dropEmptyRows();
    void removeRowQuietly(int row);

private:
    void removeEmptyRowLeft(int row);

    bool m_removing = false;
};
