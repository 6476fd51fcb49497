#pragma once
// frmxtraoptions, "Extra Options": the administrator's utilities, one button each:
// - "Delete Tmp. Tables" (cmdDeleteTmp): the work-table clean-up (procedure dropTempTables);
// - "Compact Database" (cmdCompact): after its question, the wait window shows each step while the
//   leftover work tables go, a backup is taken and the database is compacted; then the main window
//   closes (admin_tools.h, compactDatabase). No backup, no compaction;
// - "Import Settings" (cmdImportSettings): the settings import window;
// - "6). Reset Counters" (cmdResetCounters): the counter reset window, for the role MANAGER only
//   ("YOU CAN'T ACCESS THIS FORM"); closed again when its own question was declined;
// - "7) Mapping Lab Codes" (cmdLabMap): the lab code mapping, one window, for the role MANAGER
//   only ("You need Manager Access to run this option");
// - "Data Transfer" (cmdTransfer): for the role MANAGER only, after the administrator challenge
//   (FRMCHKRUN, date mode), the table export of the bills and their lines (frmexport);
// - "E&xit" (cmdExit).

#include "ui/widget_declarations.h"

#include <QPointer>
#include <QWidget>

namespace vitalora {

class frmxtraoptions : public QWidget {
    Q_OBJECT
public:
    explicit frmxtraoptions(QWidget* parent = nullptr);

    QPushButton* cmdDeleteTmp;
    QPushButton* cmdCompact;
    QPushButton* cmdImportSettings;
    QPushButton* cmdResetCounters;
    QPushButton* cmdLabMap;
    QPushButton* cmdTransfer;
    QPushButton* cmdExit;

    void compact();
    void resetCounters();
    void mapLabCodes();
    void transferData();

private:
    QPointer<QWidget> labMap_;
};

// Registers frmxtraoptions for opening by name.
void registerExtraOptionsForm();

}  // namespace vitalora
