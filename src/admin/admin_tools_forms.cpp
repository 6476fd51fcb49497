/*
 * Builds the administration windows for typed statements, the other hospital's link, the settings
 * import and the table export, and leaves the rules to the functions they call. A button's handler
 * reads the boxes or check marks, then does its work inside runHandler. Where a message or a
 * closing window must follow only completed work, a local flag set last in the guarded block tells
 * the code after it. registerAdminToolForms gives the form runner a maker for each window, under
 * the window's name.
 */
#include "admin/admin_tools_forms.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/ui_ports.h"
#include "data/xml_export.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"
#include "ui/recordset_model.h"

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>

namespace vitalora {

runcmd::runcmd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("runcmd"));
    setWindowTitle(QStringLiteral("Run Command"));
    setFixedSize(640, 460);
    Text1 = place(new QPlainTextEdit(this), "Text1", 10, 10, 620, 110);
    Command1 = place(button(QStringLiteral("&Run"), "Command1", this), "Command1", 420, 128, 100, 28);
    Command2 = place(button(QStringLiteral("&Close"), "Command2", this), "Command2", 530, 128, 100, 28);
    grdResult = place(new QTableView(this), "grdResult", 10, 164, 620, 286);
    model_ = new RecordsetModel(this);
    grdResult->setModel(model_);
    connect(Command1, &QPushButton::clicked, this, [this] { run(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// The statement runs before the grid is touched, so one that is refused or fails leaves the
// earlier rows on screen.
void runcmd::run()
{
    runHandler(this, QStringLiteral("runcmd run"), [this] {
        AdminStatementResult result = runAdminStatement(Text1->toPlainText());
        // The model is given the address of rows_, so it is detached before rows_ is assigned and
        // attached again afterwards. Otherwise it would be reading a recordset replaced underneath
        // it.
        model_->setRecordset(nullptr);
        // The rows are kept in the window because result ends with this block; the address of
        // result.rows must not go to the model.
        rows_ = result.rows ? *result.rows : Recordset();
        model_->setRecordset(result.rows ? &rows_ : nullptr);
        // A blank text also comes back without rows, though nothing ran, so it gets no message:
        // three spaces trim to nothing and end here silently. The test is whether there is a
        // recordset, not whether it holds any rows.
        if (!result.rows && !Text1->toPlainText().trimmed().isEmpty())
            msgBox(QStringLiteral("Command executed"), MsgButtons::Ok, MsgIcon::Information);
    });
}

KestromData::KestromData(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KestromData"));
    setWindowTitle(QStringLiteral("Other Hospital Data"));
    setFixedSize(330, 170);
    caption("Data Source", this, 12, 14);
    Text1 = edit(this, "Text1", 110, 14, 200);
    caption("User Name", this, 12, 44);
    Text2 = edit(this, "Text2", 110, 44, 200);
    caption("Password", this, 12, 74);
    Text3 = edit(this, "Text3", 110, 74, 200);
    Text3->setEchoMode(QLineEdit::Password);
    // The same limit as kLinkWidth in otherHospitalLinkRefusal; the two must change together. The
    // box counts spaces at the ends, while the check trims them first.
    for (QLineEdit* box : {Text1, Text2, Text3})
        box->setMaxLength(10);
    Command1 = place(button(QStringLiteral("&Save"), "Command1", this), "Command1", 110, 120, 95, 28);
    Command2 = place(button(QStringLiteral("&Close"), "Command2", this), "Command2", 215, 120, 95, 28);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

void KestromData::load()
{
    const OtherHospitalSettings link = loadOtherHospitalSettings();
    Text1->setText(link.kesdsn);
    Text2->setText(link.kesusr);
    // The password box itself stays empty, as a placeholder is not part of text(). Saving without
    // typing therefore passes a blank password, which keeps the stored one.
    Text3->setPlaceholderText(link.hasPassword ? QStringLiteral("(kept)") : QString());
}

void KestromData::save()
{
    // Checked ahead of the guarded save so that a value that is too long gets a plain message and
    // the window stays open for correction. saveOtherHospitalSettings makes the same check again
    // for any other caller.
    const QString refusal = otherHospitalLinkRefusal(Text1->text(), Text2->text(), Text3->text());
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Stays false when the save raises, so the window closes only after a completed save and the
    // typed values are not lost.
    bool saved = false;
    runHandler(this, QStringLiteral("KestromData save"), [&] {
        saveOtherHospitalSettings(Text1->text(), Text2->text(), Text3->text());
        saved = true;
    });
    if (saved)
        closeFormWindow(this);
}

frmImportSettings::frmImportSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImportSettings"));
    setWindowTitle(QStringLiteral("Import Settings"));
    setFixedSize(420, 330);
    caption("File", this, 12, 14, 40);
    txtFile = edit(this, "txtFile", 52, 14, 260);
    cmdBrowse = place(button(QStringLiteral("&Browse"), "cmdBrowse", this), "cmdBrowse", 320, 12, 88, 26);
    lstTables = place(new QListWidget(this), "lstTables", 12, 50, 396, 220);
    cmdImport = place(button(QStringLiteral("&Import"), "cmdImport", this), "cmdImport", 220, 284, 90, 28);
    cmdClose = place(button(QStringLiteral("&Close"), "cmdClose", this), "cmdClose", 318, 284, 90, 28);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString path = dialogs().openFile(QStringLiteral("Import Settings"), txtFile->text(),
                                                QStringLiteral("XML files (*.xml)"));
        // A cancelled dialog gives an empty path; the former file and its list then stay as they
        // were.
        if (path.isEmpty())
            return;
        txtFile->setText(path);
        loadFile();
    });
    connect(cmdImport, &QPushButton::clicked, this, [this] { import(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

void frmImportSettings::loadFile()
{
    // Emptied before reading, so that a file that cannot be read leaves no tables of the previous
    // one to mark.
    lstTables->clear();
    tables_.clear();
    runHandler(this, QStringLiteral("frmImportSettings load"), [this] {
        // The import works from tables_ as read here and does not open the file again: a later
        // change to the file counts only after it is loaded anew.
        tables_ = readTablesXml(txtFile->text().trimmed());
        for (const ImportedTable& t : tables_) {
            auto* item = new QListWidgetItem(t.name, lstTables);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a check box only once a check state is set. Tables start unmarked, since
            // importing one replaces its rows.
            item->setCheckState(Qt::Unchecked);
        }
    });
}

void frmImportSettings::import()
{
    QStringList marked;
    for (int i = 0; i < lstTables->count(); ++i)
        if (lstTables->item(i)->checkState() == Qt::Checked)
            marked.append(lstTables->item(i)->text());
    if (marked.isEmpty()) {
        msgBox(QStringLiteral("Please select atleast one table to import"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (msgBox(importWarning(), MsgButtons::YesNo, MsgIcon::Exclamation, {}, 2) != MsgResult::Yes)
        return;
    // Set only after importTables has returned, so the closing message never follows an import
    // that raised.
    bool done = false;
    runHandler(this, QStringLiteral("frmImportSettings import"), [&] {
        importTables(tables_, marked);
        done = true;
    });
    if (done)
        msgBox(QStringLiteral("Data imported"), MsgButtons::Ok, MsgIcon::Information);
}

frmexport::frmexport(const QStringList& tabexp, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmexport"));
    setWindowTitle(QStringLiteral("Form Export"));
    setFixedSize(320, 300);
    lstTables = place(new QListWidget(this), "lstTables", 12, 12, 296, 230);
    for (const QString& table : tabexp) {
        auto* item = new QListWidgetItem(table, lstTables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Unlike the import list, everything starts marked: an export only reads the tables.
        item->setCheckState(Qt::Checked);
    }
    cmdExport = place(button(QStringLiteral("&Export"), "cmdExport", this), "cmdExport", 120, 256, 90, 28);
    cmdClose = place(button(QStringLiteral("&Close"), "cmdClose", this), "cmdClose", 218, 256, 90, 28);
    connect(cmdExport, &QPushButton::clicked, this, [this] { exportTables(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

void frmexport::exportTables()
{
    runHandler(this, QStringLiteral("frmexport export"), [this] {
        QStringList tables;
        for (int i = 0; i < lstTables->count(); ++i)
            if (lstTables->item(i)->checkState() == Qt::Checked) {
                // Only tables of the schema: a name never reaches a statement unchecked.
                const TableDef* def = dbConnection().findTable(lstTables->item(i)->text());
                if (!def)
                    throw Error(err::InvalidProcedureCall,
                                QStringLiteral("There is no table named \"%1\" in this database.")
                                    .arg(lstTables->item(i)->text()));
                // The schema's own spelling of the name goes to the export, not the text the
                // caller put in the list. Every marked name is looked up before a file is asked
                // for, so one unknown name ends the export with no file written.
                tables.append(def->name);
            }
        if (tables.isEmpty()) {
            msgBox(QStringLiteral("Please select atleast one table in export"));
            // Leaves the lambda, which holds the whole export, so no file dialog follows.
            return;
        }
        const QString path = dialogs().saveFile(QStringLiteral("Form Export"), programFile(QStringLiteral("Export.xml")),
                                                QStringLiteral("XML files (*.xml)"));
        if (path.isEmpty())
            return;
        writeTablesXml(path, tables);
        msgBox(QStringLiteral("Data exported to ") + QDir::toNativeSeparators(path));
    });
}

void registerAdminToolForms()
{
    registerForm(QStringLiteral("runcmd"), {[](const QVariantMap&) -> QWidget* {
                     // Asked before the window is built; a null pointer means no window.
                     // runAdminStatement checks the same act again at each run, so an open window
                     // does not by itself carry the right.
                     if (!mayRunStatements()) {
                         msgBox(QStringLiteral("Only an administrator can run commands"), MsgButtons::Ok,
                                MsgIcon::Exclamation);
                         return nullptr;
                     }
                     return new runcmd;
                 },
                                            {}});
    // The constructor leaves the boxes empty, so this form is registered with load as well, which
    // fills them from the stored link.
    registerForm(QStringLiteral("KestromData"),
                 {[](const QVariantMap&) -> QWidget* { return new KestromData; }, {}, loadOf(&KestromData::load)});
    // The caller passes the table names in the member "tabexp". Without it the list is empty, and
    // Export only asks for a table to be selected.
    registerForm(QStringLiteral("frmexport"), {[](const QVariantMap& members) -> QWidget* {
                     return new frmexport(members.value(QStringLiteral("tabexp")).toStringList());
                 },
                                               {}});
    registerForm(QStringLiteral("frmImportSettings"),
                 {[](const QVariantMap&) -> QWidget* { return new frmImportSettings; }, {}});
}

}  // namespace vitalora
