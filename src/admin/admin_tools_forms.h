#pragma once
// Three administration windows; their rules are in admin_tools.h.
// - runcmd "Run Command": the statement box Text1, "&Run" (Command1) and "&Close" (Command2); a
//   query's rows fill the grid grdResult, another statement says "Command executed". For
//   administrators only: anyone else is told "Only an administrator can run commands" and the
//   window does not open.
// - KestromData "Other Hospital Data": data source Text1, user Text2, password Text3 (masked, never
//   filled from the table: left blank it keeps the stored one), "&Save" (Command1) and "&Close"
//   (Command2).
// - frmImportSettings "Import Settings": the file box txtFile with "&Browse" (cmdBrowse), which
//   lists the file's tables in lstTables, each with a check box to mark it; "&Import" (cmdImport)
//   asks the warning and replaces the marked tables; "&Close" (cmdClose).
// - frmexport "Form Export": the tables of its member tabexp listed in lstTables, all marked;
//   "&Export" (cmdExport) writes the marked ones to the file chosen in the save dialog, in the
//   table XML export's form, and says "Data exported to " and the file; "&Close" (cmdClose).

#include <QWidget>

#include "admin/admin_tools.h"
#include "data/recordset.h"
#include "ui/widget_declarations.h"

namespace vitalora {

class RecordsetModel;

class runcmd : public QWidget {
    Q_OBJECT
public:
    explicit runcmd(QWidget* parent = nullptr);

    QPlainTextEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QTableView* grdResult;

    void run();

private:
    Recordset rows_;
    RecordsetModel* model_;
};

class KestromData : public QWidget {
    Q_OBJECT
public:
    explicit KestromData(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* Command1;
    QPushButton* Command2;

    void save();
};

class frmImportSettings : public QWidget {
    Q_OBJECT
public:
    explicit frmImportSettings(QWidget* parent = nullptr);

    QLineEdit* txtFile;
    QPushButton* cmdBrowse;
    QListWidget* lstTables;
    QPushButton* cmdImport;
    QPushButton* cmdClose;

    // Reads the file named in txtFile and lists its tables (none marked).
    void loadFile();
    void import();

private:
    QList<ImportedTable> tables_;
};

class frmexport : public QWidget {
    Q_OBJECT
public:
    explicit frmexport(const QStringList& tabexp = {}, QWidget* parent = nullptr);

    QListWidget* lstTables;
    QPushButton* cmdExport;
    QPushButton* cmdClose;

    void exportTables();
};

// Registers runcmd, KestromData, frmImportSettings and frmexport (member tabexp: a list of table
// names) for opening by name.
void registerAdminToolForms();

}  // namespace vitalora
