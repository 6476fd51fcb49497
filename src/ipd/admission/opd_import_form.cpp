/*
 * Takes the user from connecting to importing. Opening the OPD database reveals Frame2, whose two
 * buttons list or import over the same connection, opd_; both empty the grids and refill them
 * through list(), accepted rows in the upper one and refused rows in the lower. Connection
 * settings are loaded when the form is built and saved when it closes, with the password cleared
 * at both points.
 */
#include "ipd/admission/opd_import_form.h"

#include "core/handler_guard.h"
#include "data/connection.h"
#include "data/data_sources.h"
#include "data/ui_ports.h"
#include "ipd/admission/opd_import.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vitalora {

namespace {

// Empties a grid and sets it up anew. The column count has to come before the labels, because Qt
// labels only columns that exist, and clear() has removed the old headings.
void layOut(QTableWidget* grid, const QStringList& headings, const QList<int>& widths)
{
    grid->clear();
    grid->setColumnCount(int(headings.size()));
    grid->setRowCount(0);
    grid->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
}

// Appends one row of read-only cells; the grids report a result and are not read back.
void addRow(QTableWidget* grid, const QStringList& cells)
{
    const int r = grid->rowCount();
    grid->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid->setItem(r, c, item);
    }
}

} // namespace

// The connection object is created closed and lives as long as the form; cmdopen_Click opens it.
frmgetdata::frmgetdata(QWidget* parent) : QWidget(parent), opd_(std::make_unique<Connection>())
{
    setObjectName(QStringLiteral("frmgetdata"));
    setWindowTitle(QStringLiteral("Get Data from OPD"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    kvDSNname = named(new QLineEdit(this), "kvDSNname");
    kvUser = named(new QLineEdit(this), "kvUser");
    kvPass = named(new QLineEdit(this), "kvPass");
    kvPass->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("DSN for OPD"), kvDSNname);
    fields->addRow(QStringLiteral("User"), kvUser);
    fields->addRow(QStringLiteral("Password"), kvPass);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    cmdopen = button(QStringLiteral("&Open OPD Database"), "cmdopen", this);
    cmdExit = button(QStringLiteral("&Exit"), "cmdExit", this);
    buttons->addWidget(cmdopen);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    Frame2 = named(new QGroupBox(QStringLiteral("Transfer Data"), this), "Frame2");
    auto* transfer = new QVBoxLayout(Frame2);
    auto* actions = new QHBoxLayout;
    cmdGetData = button(QStringLiteral("&Show New Data"), "cmdGetData", Frame2);
    cmdimport = button(QStringLiteral("&Import"), "cmdimport", Frame2);
    actions->addWidget(cmdGetData);
    actions->addWidget(cmdimport);
    transfer->addLayout(actions);
    transfer->addWidget(new QLabel(QStringLiteral("Successfull for.."), Frame2));
    MSHFlexGrid1 = named(new QTableWidget(Frame2), "MSHFlexGrid1");
    MSHFlexGrid1->verticalHeader()->hide();
    transfer->addWidget(MSHFlexGrid1);
    Frame1 = named(new QGroupBox(QStringLiteral("Problem While Adding these Regd. Nos"), Frame2), "Frame1");
    auto* problems = new QVBoxLayout(Frame1);
    MSHFlexGrid2 = named(new QTableWidget(Frame1), "MSHFlexGrid2");
    MSHFlexGrid2->verticalHeader()->hide();
    problems->addWidget(MSHFlexGrid2);
    transfer->addWidget(Frame1);
    layout->addWidget(Frame2);
    // Both frames start hidden. Frame1 lies inside Frame2, so the refused rows can appear only
    // once the database has been opened.
    Frame1->hide();
    Frame2->hide();

    setTabOrder(kvDSNname, kvUser);
    setTabOrder(kvUser, kvPass);
    setTabOrder(kvPass, cmdopen);
    setTabOrder(cmdopen, cmdExit);
    setTabOrder(cmdExit, cmdGetData);
    setTabOrder(cmdGetData, cmdimport);

    connect(cmdopen, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmgetdata cmdopen"), [this] { cmdopen_Click(); }); });
    connect(cmdGetData, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmgetdata cmdGetData"), [this] { cmdGetData_Click(); }); });
    connect(cmdimport, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmgetdata cmdimport"), [this] { cmdimport_Click(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // Comes after the fields have been created and named, so that there is something to load into.
    loadTagMemo(this, QStringLiteral("kv"));
    // Whatever the load may have put into the password field is dropped, so the password is typed
    // anew for each window.
    kvPass->clear();
    mshgridload();
}

// Defined here because the header only forward-declares Connection, and unique_ptr needs the
// complete type to delete it.
frmgetdata::~frmgetdata() = default;

// Clears both grids. The column order set here has to match the cells passed in list(), where a
// refused row gives its reason before its name.
void frmgetdata::mshgridload()
{
    layOut(MSHFlexGrid1, {QStringLiteral("Regd.No"), QStringLiteral("Patient Name")}, {93, 233});
    layOut(MSHFlexGrid2, {QStringLiteral("Regd.No"), QStringLiteral("Reason"), QStringLiteral("Patient")},
           {93, 167, 233});
}

void frmgetdata::cmdopen_Click()
{
    // An open connection is kept: a second click skips openDataSource even if the name or user has
    // been edited since.
    if (!opd_->isOpen() && !openDataSource(*opd_, kvDSNname->text(), kvUser->text(), kvPass->text()))
        msgBox(QStringLiteral("Unable to Open OPD Database"));
    // Follows the actual state, so after a failed attempt the transfer buttons stay out of reach.
    Frame2->setVisible(opd_->isOpen());
}

// Appends without clearing, which is why both callers run mshgridload first.
void frmgetdata::list(const OpdImportResult& result)
{
    for (const OpdImportRow& row : result.accepted)
        addRow(MSHFlexGrid1, {row.regno, row.name});
    for (const OpdImportRow& row : result.refused)
        addRow(MSHFlexGrid2, {row.regno, row.reason, row.name});
    // The problem frame is brought up only when there is a refusal to show.
    if (!result.refused.isEmpty())
        Frame1->show();
}

void frmgetdata::cmdGetData_Click()
{
    mshgridload();
    list(listOpdRegistrations(*opd_));
}

// Works without a previous listing: the import reads and tests the registrations afresh, so what
// it takes can differ from rows listed earlier.
void frmgetdata::cmdimport_Click()
{
    mshgridload();
    // A failure is raised before the message: "Data imported" is said only of an import that is in.
    list(importOpdRegistrations(*opd_));
    msgBox(QStringLiteral("Data imported"));
}

void frmgetdata::closeEvent(QCloseEvent* event)
{
    kvPass->clear();   // the password is never remembered
    // Must follow the clearing above, or the typed password would still be in its field when the
    // settings are saved.
    saveTagMemo(this);
    opd_->close();
    QWidget::closeEvent(event);
}

void registerOpdImportForm()
{
    // No load step is registered, as the constructor already restores the settings and lays out
    // the grids.
    registerForm(QStringLiteral("frmgetdata"), {[](const QVariantMap&) -> QWidget* { return new frmgetdata; }, {}});
}

} // namespace vitalora
