/*
 * Opens the three TPA masters on the shared entry form and builds the menu window whose buttons
 * lead to them. The open functions differ only in the master description and the two switches they
 * pass to openTpaMaster, which assembles the fields, picks the grid and shows the form. The menu
 * buttons pass false for newEntry, and registration lets the form runner create the window by
 * name.
 */
#include "panels/tpa_masters.h"

#include "masters/billable_masters.h"
#include "masters/entry_form.h"
#include "masters/master_builders.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QLabel>
#include <QPushButton>

namespace vitalora {

namespace {

// The department grid of the treatment and expense masters.
GridColumns tpaDepartmentColumns()
{
    GridColumns grid;
    addGridColumn(grid, QStringLiteral("Dept"), true, {}, 0, 0, QStringLiteral("ChkDeptGridvalidate"), {});
    addGridColumn(grid, QStringLiteral("Description"), false, {}, 0, 0, {}, {});
    return grid;
}

// Code and Name are added first, in that order, and withDetails appends DETAILS after them.
// Without departments an empty GridColumns goes to buildMaster, so the disease master defines no
// grid columns.
void openTpaMaster(const MasterForm& m, bool withDetails, bool withDepartments, bool newEntry)
{
    FieldList f;
    addFieldDef(f, codeField("Code", "CHKUNIQUE"));
    addFieldDef(f, field("Name", "NAME"));
    if (withDetails)
        addFieldDef(f, field("Deatils", "DETAILS"));
    dbformgrid* form = buildMaster(m, f, withDepartments ? tpaDepartmentColumns() : GridColumns());
    // newEntry is captured by value, so the callback stays valid even if it runs after this
    // function has returned.
    showMaster(form, [newEntry](dbformgrid& loaded) { startNewEntry(&loaded, newEntry, nullptr); });
}

}  // namespace

void OpenDiseaseMaster(bool newEntry)
{
    openTpaMaster({"Disease Master", "DISEASE", "DISEASE", "Name", "CODE`NAME", true}, true, false, newEntry);
}

void OpenProposedTreatmentMaster(bool newEntry)
{
    openTpaMaster({"Propsed TreatMent Master", "PropTreatM", "TREAT", "Name", "CODE`NAME", true}, false, true, newEntry);
}

void OpenProposedExpenseMaster(bool newEntry)
{
    openTpaMaster({"Propsed Expense Master", "PropExpM", "EXPENSE", "Name", "CODE`NAME", true}, false, true, newEntry);
}

FRMTPAMASTERS::FRMTPAMASTERS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMTPAMASTERS"));
    setWindowTitle(QStringLiteral("TPA MASTERS"));
    resize(300, 230);
    Label1 = place(new QLabel(QStringLiteral("TPA MASTERS"), this), "Label1", 20, 10, 260, 24);
    Label1->setAlignment(Qt::AlignCenter);
    Command1 = place(button(QStringLiteral("&Proposed Treatment Master"), "Command1", this), "Command1", 40, 45, 220, 30);
    Command2 = place(button(QStringLiteral("&Expense Head Masters"), "Command2", this), "Command2", 40, 85, 220, 30);
    Command3 = place(button(QStringLiteral("&Disease Master"), "Command3", this), "Command3", 40, 125, 220, 30);
    xitbtn = place(button(QStringLiteral("E&xit"), "xitbtn", this), "xitbtn", 40, 170, 220, 30);
    connect(Command1, &QPushButton::clicked, this, [] { OpenProposedTreatmentMaster(false); });
    connect(Command2, &QPushButton::clicked, this, [] { OpenProposedExpenseMaster(false); });
    connect(Command3, &QPushButton::clicked, this, [] { OpenDiseaseMaster(false); });
    connect(xitbtn, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

void registerTpaMastersForm()
{
    // The factory ignores the parameter map and creates a new window without a parent on each
    // call.
    registerForm(QStringLiteral("FRMTPAMASTERS"), {[](const QVariantMap&) -> QWidget* { return new FRMTPAMASTERS; }, {}});
}

}  // namespace vitalora
