#pragma once
// The common behaviour of the caddy record screens (caddy master, attendance, penalties), on
// top of the list-with-entry-fields base:
// - a list row left with every cell empty is removed, except while the focus is on Cancel,
//   Delete or Save (their own handlers decide what happens to the row);
// - a save that leaves the list empty clears the entry fields and appends one empty row ready
//   for entry.

#include "framework/TfrmHZI000.h"

class TCaddyInputScreen : public TfrmHZI000
{
    Q_OBJECT
public:
    explicit TCaddyInputScreen(const QString &name, QWidget *parent = nullptr);

    void bbtSaveClick() override;
    // Rows left empty are no records: they are dropped before the changed rows are saved.
    bool SaveChanges() override;

protected:
    void removeEmptyRowLeft(int row);
    void addEmptyRow();

private:
    bool m_removing = false;
};
