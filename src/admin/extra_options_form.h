#pragma once
// frmxtraoptions, "Extra Options": the administrator's utilities, one button each, the numbered
// commands down the left column in the order of their numbers, the others down the right:
// - "3).Unlock All Records" (cmdUnlockAll): for the role MANAGER only ("You need Manager Access to
//   run this option"): lists the bills' edit marks that stand and, asked (No the default), clears
//   them and says how many (billing/bill_edit_mark.h, clearEditMarks);
// - "6). Reset Counters" (cmdResetCounters): the counter reset window, for the role MANAGER only
//   ("YOU CAN'T ACCESS THIS FORM"); closed again when its own question was declined;
// - "7) Mapping Lab Codes" (cmdLabMap): the lab code mapping, one window, for the role MANAGER
//   only ("You need Manager Access to run this option");
// - "9) OPD Rct. Setting", "10) OPD Bill Setting", "16) OPD Card Settings" (cmdOpdReceiptSettings,
//   cmdOpdBillSettings, cmdOpdCardSettings): the page settings window frmOPDCARDSET for the codes
//   OR, OB and OPC, modal, for the role MANAGER only ("You need Manager Access to use this option");
// - "17) IPD Window Bill settings" (cmdIpdBillSettings): the page settings of the Windows IPD bill
//   (frmIPDBillSttings, code IB), modal, for every user;
// - "18) Gaurdian Prefix Name" (cmdGuardianPrefix): the guardian prefix master, for every user;
// - "Delete Tmp. Tables" (cmdDeleteTmp): the work-table clean-up (procedure dropTempTables), for
//   every user;
// - "Compact Database" (cmdCompact): after its question, the wait window shows each step while the
//   leftover work tables go, a backup is taken and the database is compacted; then the main window
//   closes (admin_tools.h, compactDatabase). No backup, no compaction;
// - "Back Up" (cmdBackup): a backup of the database (data/backup.h, backupDatabase);
// - "Index" (cmdIndex): the schema upgrade, then the schema's indexes built (rebuildIndexes);
// - "Import Settings" (cmdImportSettings): the settings import window;
// - "Export Settings" (cmdExportSettings): the settings tables written to ExpSetting.xml in the
//   program folder (settingsExportTables), which the import reads back;
// - "Data Transfer" (cmdTransfer): for the role MANAGER only, after the administrator challenge
//   (FRMCHKRUN, date mode), the table export of the bills and their lines (frmexport);
// - "E&xit" (cmdExit).
// Compact Database, Back Up, Index, Import Settings and Export Settings change or carry what every
// workstation uses: for the role MANAGER only ("You need Manager Access to run this option"). On
// PostgreSQL, Compact Database and Index first say that other workstations' saves wait or are
// refused while they run, and ask (No the default).

#include "ui/widget_declarations.h"

#include <QPointer>
#include <QWidget>

namespace vitalora {

class frmxtraoptions : public QWidget {
    Q_OBJECT
public:
    explicit frmxtraoptions(QWidget* parent = nullptr);

    QPushButton* cmdUnlockAll;
    QPushButton* cmdResetCounters;
    QPushButton* cmdLabMap;
    QPushButton* cmdOpdReceiptSettings;
    QPushButton* cmdOpdBillSettings;
    QPushButton* cmdOpdCardSettings;
    QPushButton* cmdIpdBillSettings;
    QPushButton* cmdGuardianPrefix;
    QPushButton* cmdDeleteTmp;
    QPushButton* cmdCompact;
    QPushButton* cmdBackup;
    QPushButton* cmdIndex;
    QPushButton* cmdImportSettings;
    QPushButton* cmdExportSettings;
    QPushButton* cmdTransfer;
    QPushButton* cmdExit;

    void unlockAllRecords();
    void compact();
    void resetCounters();
    void mapLabCodes();
    void transferData();

private:
    // The page settings window for a print code, with its caption, for a manager.
    void pageSettings(const QString& code, const QString& caption);
    void backUp();
    void buildIndexes();
    void exportSettings();

    QPointer<QWidget> labMap_;
};

// Registers frmxtraoptions for opening by name.
void registerExtraOptionsForm();

}  // namespace vitalora
