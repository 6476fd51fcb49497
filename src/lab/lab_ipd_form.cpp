/*
 * Runs the window where lab tests for an in-patient are entered, priced, given a concession and
 * saved. The working data is held in entry_: the edit handlers change it, and scatter and
 * updateamt redraw the grid and the amounts from it. newentry has to be set before load, which
 * shows either the registration box for a new order or the lab number box for a stored one. On OK
 * the remaining box texts are copied into entry_ and passed to saveLabIpdEntry. A successful save
 * goes through reset back to load, while a failed one leaves everything on screen for another try.
 */
#include "lab/lab_ipd_form.h"

#include "billing/bill_checks.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/db_error.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "lab/lab_link.h"
#include "lab/lab_map_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace lab_ipd_form {
namespace {

// The order must match the headers in mshflexgridload and the cells array in scatter, which are
// filled by position.
enum Column { TestId, TestName, Rate, LabCode };

QString amountText(double value)
{
    return formatAmount(value);
}

}  // namespace
}  // namespace lab_ipd_form

// Only builds and connects the widgets; the date, the rights and the entry itself are set up in
// load, which also runs again after each save.
frmlabipd::frmlabipd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmlabipd"));
    setWindowTitle(QStringLiteral("Lab Entry For IPD"));
    setFixedSize(640, 470);
    Label1 = place(new QLabel(QStringLiteral("Test Booking"), this), "Label1", 16, 8, 300, 26);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    // The registration pair and the lab number pair below share the same place; load makes just
    // one of them visible.
    Label24 = place(new QLabel(QStringLiteral("Regn.No"), this), "Label24", 16, 44, 80);
    tregno = edit(this, "tregno", 100, 44, 120);
    Label4 = place(new QLabel(QStringLiteral("Lab. No."), this), "Label4", 16, 44, 80);
    Text2 = edit(this, "Text2", 100, 44, 120);
    caption("Date", this, 240, 44, 40);
    kvdate1 = place(new QDateEdit(this), "kvdate1", 284, 44, 120);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    kvdate1->setCalendarPopup(true);
    lpatname = place(new QLabel(this), "lpatname", 420, 44, 200);
    caption("Reffered By:", this, 16, 74, 80);
    Text4 = edit(this, "Text4", 100, 74, 120);
    LReff = place(new QLabel(this), "LReff", 230, 74, 240);
    LABCAP = place(new QLabel(QStringLiteral("LAB CAP"), this), "LABCAP", 480, 74, 140);

    fg1 = place(new QTableWidget(this), "fg1", 16, 106, 608, 250);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    editing_ = new GridCellEditor(fg1);

    caption("Total Amt.", this, 16, 366, 70);
    amtTot = edit(this, "amtTot", 90, 366, 100);
    caption("Concession", this, 200, 366, 70);
    Concamt = edit(this, "Concamt", 274, 366, 100);
    caption("Net Amt.", this, 384, 366, 60);
    netamt = edit(this, "netamt", 448, 366, 100);
    // These three only show results. updateamt fills them, and the concession is typed in Frame1.
    for (QLineEdit* box : {amtTot, Concamt, netamt})
        box->setEnabled(false);

    // Lies over the grid and stays hidden until F7 brings it up.
    Frame1 = place(new QGroupBox(QStringLiteral("Payments"), this), "Frame1", 120, 206, 300, 170);
    caption("Total Amt.", Frame1, 10, 22, 80);
    ttotamt = edit(Frame1, "ttotamt", 100, 22, 120);
    caption("Conc. Auth", Frame1, 10, 50, 80);
    tconcauth = edit(Frame1, "tconcauth", 100, 50, 120);
    caption("Conc.(%)", Frame1, 10, 78, 80);
    tconcp = edit(Frame1, "tconcp", 100, 78, 120);
    caption("Conc Amt.", Frame1, 10, 106, 80);
    tconcamt = edit(Frame1, "tconcamt", 100, 106, 120);
    caption("Net Amount", Frame1, 10, 134, 80);
    tnetamt = edit(Frame1, "tnetamt", 100, 134, 120);
    ttotamt->setEnabled(false);
    tnetamt->setEnabled(false);
    Frame1->hide();

    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(200, 420, 100, 30);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(320, 420, 100, 30);
    place(new QLabel(QStringLiteral("F6: Delete Entry "), this), "Label13", 16, 400, 120);
    place(new QLabel(QStringLiteral("F7:Concession"), this), "Label6", 16, 420, 120);

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // editingFinished comes on Enter and again when the box loses focus, so several of these
    // handlers return early when the text is the one already taken over.
    connect(tregno, &QLineEdit::editingFinished, this, [this] { regnoValidate(); });
    connect(Text2, &QLineEdit::editingFinished, this, [this] { labNoValidate(); });
    connect(Text4, &QLineEdit::editingFinished, this, [this] { consultantValidate(); });
    connect(tconcauth, &QLineEdit::editingFinished, this, [this] { concessionAuthorityValidate(); });
    connect(tconcp, &QLineEdit::editingFinished, this, [this] { concessionPercentValidate(); });
    connect(tconcamt, &QLineEdit::editingFinished, this, [this] { concessionAmountValidate(); });
    // Comes after a cell's check has changed entry_; GRIDFOCUS then redraws the grid and moves the
    // cursor on.
    connect(editing_, &GridCellEditor::cellEdited, this,
            [this](const QModelIndex& index) { GRIDFOCUS(index.row(), index.column()); });
    installFormKeys(this);
}

void frmlabipd::load()
{
    using namespace lab_ipd_form;
    LABCAP->clear();
    // A new entry drops the rows, the percent and any lab number of the last order, so nothing of
    // it can reach the next save.
    entry_ = LabIpdEntry();
    entry_.newentry = newentry;
    kvdate1->setDate(serverDate().date());
    // The date can be changed only where the LabEntryDate act is free to the user; otherwise the
    // date set above stands, unless a loaded lab number brings its own.
    kvdate1->setEnabled(moneyActFree(MoneyAct::LabEntryDate));
    Label24->setVisible(newentry);
    tregno->setVisible(newentry);
    Label4->setVisible(!newentry);
    Text2->setVisible(!newentry);
    // labNoValidate locks this box once a number is loaded, so it has to be opened again for the
    // next one.
    Text2->setEnabled(true);
    if (!newentry) {
        Label1->setText(QStringLiteral("UPDATE TESTS"));
        // When changing stored entries is not free to the user, single settings decide:
        // syipallwprv opens the OK button, and syipcauth closes both concession boxes.
        if (!moneyActFree(MoneyAct::LabStoredEntry)) {
            Command1->setEnabled(upperY("syipallwprv"));
            const bool authority = upperY("syipcauth");
            tconcp->setEnabled(!authority);
            tconcamt->setEnabled(!authority);
        }
    }
    // The columns and editors have to exist before scatter puts items into them.
    mshflexgridload();
    scatter();
}

void frmlabipd::mshflexgridload()
{
    using namespace lab_ipd_form;
    fg1->setColumnCount(4);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Test ID"), QStringLiteral("Test Name"), QStringLiteral("Rate"),
                                    QStringLiteral("labcode")});
    // Divided by 15 in whole numbers to give pixels: 1500 becomes 100 and 5000 becomes 333. The
    // lab code column is hidden as well.
    const int widths[] = {1500, 5000, 1500, 0};
    for (int c = 0; c < 4; ++c)
        fg1->setColumnWidth(c, widths[c] / 15);
    fg1->setColumnHidden(LabCode, true);

    GridColumnEditor code;
    code.kind = CellEditorKind::FreeText;
    code.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txt"); };
    code.check = [this](const QModelIndex& index, QVariant& value) { return testCodeCheck(index.row(), value); };
    // Only the test code and the rate get an editor; name and lab code come from fillLabTestRow.
    editing_->setColumn(TestId, code);
    GridColumnEditor rate;
    rate.kind = CellEditorKind::FreeText;
    rate.create = [](QWidget* parent) { return named(new QLineEdit(parent), "kvtxt"); };
    // Asked before the editor opens, with the rate now in the cell; a cell without an item counts
    // as blank.
    rate.mayOpen = [this](const QModelIndex& index) {
        const QString text = fg1->item(index.row(), Rate) ? fg1->item(index.row(), Rate)->text() : QString();
        return canChangeRate(toNumber(text));
    };
    // Stores the rate in entry_ and hands the same formatted text back to the cell, so grid and
    // entry agree: 250 becomes 250.00. The row is created first if the entry does not reach that
    // far.
    rate.check = [this](const QModelIndex& index, QVariant& value) {
        while (entry_.rows.size() <= index.row())
            entry_.rows.append(LabIpdRow());
        entry_.rows[index.row()].rate = formatAmount(toNumber(value.toString()));
        value = entry_.rows[index.row()].rate;
        return true;
    };
    editing_->setColumn(Rate, rate);
}

// The result is true in every case. A refused code is turned away by emptying value, after its
// message has been shown.
bool frmlabipd::testCodeCheck(int row, QVariant& value)
{
    bool accepted = true;
    runHandler(this, QStringLiteral("frmlabipd txt"), [&] {
        const QString typed = value.toString().trimmed();
        if (typed.isEmpty())
            return;
        CodeLookup lookup;
        lookup.code = typed;
        lookup.keyField = QStringLiteral("acode");
        lookup.table = QStringLiteral("maplab");
        // The inner join lists only services that have a row in maplab, as a test without a lab
        // code could not be saved.
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select maplab.acode, service.name, service.Rate, service.grp from service inner join maplab on "
            "service.code = maplab.acode"));
        lookup.orderField = QStringLiteral("maplab.acode");
        lookup.multiSelect = true;
        // Receives the codes when the user picks several from the list; it is read back after
        // validateCode returns.
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        lookup.callingForm = this;
        // fillLabTestRow prices with the registration and date held in entry_, so both are brought
        // up to date from the boxes first.
        entry_.regno = tregno->text().trimmed();
        entry_.date = kvdate1->date().startOfDay();
        const QString code = validateCode(lookup);
        value = code;
        if (code.isEmpty())
            return;
        const QString refusal = fillLabTestRow(entry_, row, code);
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            value = QString();
            return;
        }
        // The further picks fill the rows after this one, until one of another department.
        int next = row + 1;
        // The collection counts from 1. With A, B and C picked for row 2 and A returned as the
        // code, A is already in row 2, is skipped here, and B and C go into rows 3 and 4.
        for (qsizetype i = 1; i <= lookup.selectedCodes->count(); ++i) {
            const QString more = lookup.selectedCodes->item(i).trimmed();
            if (more.compare(code, Qt::CaseInsensitive) == 0)
                continue;
            const QString other = fillLabTestRow(entry_, next, more);
            // The first pick from another department ends the loop; the rows filled before it
            // stay.
            if (!other.isEmpty()) {
                msgBox(other);
                break;
            }
            ++next;
        }
    });
    return accepted;
}

void frmlabipd::scatter()
{
    using namespace lab_ipd_form;
    // One empty row always follows the tests.
    while (entry_.rows.isEmpty() || entry_.rows.last().isTest())
        entry_.rows.append(LabIpdRow());
    // The row count follows entry_, with the trailing empty row included, so there is a line for
    // the next test.
    fg1->setRowCount(int(entry_.rows.size()));
    for (int r = 0; r < entry_.rows.size(); ++r) {
        const LabIpdRow& row = entry_.rows[r];
        const QString cells[] = {row.code, row.name, row.rate, row.labcode};
        for (int c = 0; c < 4; ++c) {
            // New items are made on each call; setItem passes them to the table, which deletes the
            // ones they replace.
            auto* item = new QTableWidgetItem(cells[c]);
            // Without the editable flag the name and lab code can be selected but not typed over.
            if (c == TestName || c == LabCode)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            fg1->setItem(r, c, item);
        }
    }
    LABCAP->setText(entry_.dataSource);
    // Each redraw also renews the amounts, so a changed, added or deleted row cannot leave old
    // totals on screen.
    updateamt();
}

void frmlabipd::GRIDFOCUS(int row, int column)
{
    using namespace lab_ipd_form;
    // The check has changed only entry_, so the grid is redrawn first. This also adds the empty
    // row that the cursor may move to.
    scatter();
    fg1->setFocus();
    if (column == TestId) {
        // A code that brought a rate sends the cursor to the next row's code: from row 0 to row 1.
        // If the rate is blank, as after a refused code in an empty row, it goes to the rate of
        // the same row.
        const bool rated = row < entry_.rows.size() && !entry_.rows[row].rate.trimmed().isEmpty();
        fg1->setCurrentCell(rated ? row + 1 : row, rated ? TestId : Rate);
    } else if (column == Rate) {
        fg1->setCurrentCell(row + 1, TestId);
    }
}

// Fills the boxes on the form and those in Frame1 from the same two figures. setText does not
// raise editingFinished, so the concession handlers that call this are not started again by it.
void frmlabipd::updateamt()
{
    using namespace lab_ipd_form;
    const double total = labEntryTotal(entry_);
    const double concession = labConcessionAmount(entry_);
    amtTot->setText(amountText(total));
    ttotamt->setText(amountText(total));
    tconcp->setText(numberText(entry_.concp));
    // Shows the amount the stored percent makes and not the one typed: 100 on a total of 300 reads
    // 99.99.
    tconcamt->setText(amountText(concession));
    Concamt->setText(amountText(concession));
    netamt->setText(amountText(total - concession));
    tnetamt->setText(amountText(total - concession));
}

void frmlabipd::regnoValidate()
{
    // Leaving the box without a change would otherwise repeat the lookup and the question about a
    // discharged patient.
    if (!newentry || tregno->text().trimmed() == entry_.regno)
        return;
    runHandler(this, QStringLiteral("frmlabipd tregno"), [this] {
        CodeLookup lookup;
        lookup.code = tregno->text().trimmed();
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("BILLS");
        // Limits a typed number to in-patient registrations, as the list query below does for
        // picked ones.
        lookup.condition = SqlFragment(QStringLiteral("Typ = 'I'"));
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select BILLS.PATNO, PATIENT.NAME, BILLS.ADMISSION, PATIENT.ADDR1, PATIENT.ADDR2 from BILLS inner join "
            "PATIENT on BILLS.PCODE = PATIENT.CODE where BILLS.TYP = 'I' and BILLS.DISCHARGE <> 'Y'"));
        lookup.orderField = QStringLiteral("PATNO");
        lookup.orderChoices = QStringLiteral("PATNO`ADMISSION`NAME");
        lookup.callingForm = this;
        const QString regno = lookup.code.isEmpty() ? QString() : validateCode(lookup);
        // Clears the box and the stored number together, so that the same number typed again is
        // checked again and not taken for unchanged.
        const auto refuse = [this] {
            tregno->clear();
            entry_.regno.clear();
            tregno->setFocus();
        };
        if (regno.isEmpty())
            return refuse();
        // The list leaves discharged patients out, but a number can also be typed, so the
        // discharge is tested here. The user must first be allowed the act and then confirm it.
        if (isDischarged(regno)) {
            if (!askMoneyAct(MoneyAct::LabDischargedChange))
                return refuse();
            if (!askYesNo(QStringLiteral("The Patient Is already discharge,Do You want to Make changes"), {}, 2))
                return refuse();
        }
        tregno->setText(regno);
        // Has to be set before loadLabRegistration, which finds the BILLS row by it.
        entry_.regno = regno;
        loadLabRegistration(entry_);
        lpatname->setText(entry_.patname);
        Text4->setText(entry_.refcode);
        LReff->setText(entry_.refname);
    });
}

void frmlabipd::labNoValidate()
{
    // Applies only to stored orders, and only until one is loaded; from then on the box is
    // disabled.
    if (newentry || !Text2->isEnabled())
        return;
    runHandler(this, QStringLiteral("frmlabipd Text2"), [this] {
        if (Text2->text().trimmed().isEmpty())
            return;
        CodeLookup lookup;
        lookup.code = Text2->text().trimmed();
        lookup.keyField = QStringLiteral("labno");
        lookup.table = QStringLiteral("billtr");
        lookup.condition = SqlFragment(QStringLiteral("(labno > ' ')"));
        // A lab number has one bill line per test; the grouping shows it once in the list.
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select BILLTR.labno, BILLTR.PATNO, PATIENT.NAME from BILLTR inner join BILLS on BILLS.PATNO = "
            "BILLTR.PATNO and BILLS.typ = 'I' inner join PATIENT on PATIENT.CODE = BILLS.PCODE where (BILLTR.labno > "
            "' ') group by BILLTR.labno, BILLTR.PATNO, PATIENT.NAME"));
        lookup.orderField = QStringLiteral("labno");
        lookup.orderChoices = QStringLiteral("PATNO`labno`NAME");
        lookup.listCaption = QStringLiteral("Select Lab-No");
        lookup.callingForm = this;
        const QString labNo = validateCode(lookup).trimmed();
        Text2->setText(labNo);
        if (labNo.isEmpty() || !loadLabNumber(entry_, labNo))
            return;
        // The box is hidden in this mode, but save takes the registration from it, so it must be
        // filled here.
        tregno->setText(entry_.regno);
        lpatname->setText(entry_.patname);
        LReff->setText(entry_.refname);
        Text4->setText(entry_.refcode);
        kvdate1->setDate(entry_.date.date());
        tconcauth->setText(entry_.concauth);
        // Shows the loaded rows and, through updateamt, the stored concession percent, which is
        // not copied above.
        scatter();
        // Keeps the loaded number fixed while its tests are edited, as loading another would
        // replace the rows.
        Text2->setEnabled(false);
    });
}

void frmlabipd::consultantValidate()
{
    runHandler(this, QStringLiteral("frmlabipd Text4"), [this] {
        const QString typed = Text4->text().trimmed();
        // A blank box or the code already stored needs no lookup.
        if (typed.isEmpty() || typed == entry_.refcode.trimmed())
            return;
        // The same notinuse condition is given for the list and for a typed code, so neither way
        // brings in a consultant marked as not in use.
        const QString code = validateMasterCode(this, typed, QStringLiteral("code"), QStringLiteral("consmast"),
                                                QStringLiteral("select code, name from consmast where (notinuse is "
                                                               "null or notinuse = 0)"),
                                                QStringLiteral("code"), QStringLiteral("code`name"),
                                                SqlFragment(QStringLiteral("(notinuse is null or notinuse = 0)")));
        Text4->setText(code);
        entry_.refcode = code;
        entry_.refname = lookupByCode(code, QStringLiteral("CONSMAST"));
        LReff->setText(entry_.refname);
    });
}

void frmlabipd::concessionAuthorityValidate()
{
    runHandler(this, QStringLiteral("frmlabipd tconcauth"), [this] {
        const QString typed = tconcauth->text().trimmed();
        if (!typed.isEmpty())
            tconcauth->setText(validateMasterCode(this, typed, QStringLiteral("code"), QStringLiteral("concauth"),
                                                  QStringLiteral("select code, name from concauth"),
                                                  QStringLiteral("code"), QStringLiteral("code`name")));
        // Outside the test for a blank box, so that clearing the authority also clears it in the
        // entry.
        entry_.concauth = tconcauth->text().trimmed();
        updateamt();
    });
}

void frmlabipd::concessionPercentValidate()
{
    // The percent is the value that is kept; the amounts are worked out from it by updateamt.
    entry_.concp = toNumber(tconcp->text());
    updateamt();
}

void frmlabipd::concessionAmountValidate()
{
    const QString refusal = setConcessionAmount(entry_, toNumber(tconcamt->text()));
    if (!refusal.isEmpty())
        msgBox(refusal);
    // Runs after a refusal too, which puts the box back to the amount of the stored percent: 50
    // typed on a total of 0 brings the message and then 0.00.
    updateamt();
}

void frmlabipd::clearRow()
{
    const int row = fg1->currentRow();
    if (row < 0)
        return;
    const bool yes = askYesNo(QStringLiteral("Are You Sure You want to delete This Entry"), {}, 2);
    // The question takes the focus, so it goes back to the grid whatever the answer; F6 works only
    // while the grid has it.
    fg1->setFocus();
    if (!yes || row >= entry_.rows.size())
        return;
    const int column = fg1->currentColumn();
    // The row is blanked and not removed, so the rows below keep their places. Blank rows are
    // skipped when the order is saved.
    entry_.rows[row] = LabIpdRow();
    scatter();
    // The redraw has replaced the items, so the cursor is set back to the cell where the user was.
    fg1->setCurrentCell(row, column);
}

void frmlabipd::toggleConcession()
{
    // The right is asked on each F7, for closing the frame as well as for opening it.
    if (!moneyActFree(MoneyAct::LabConcession))
        return;
    // In whole numbers this is 120 and 206, the place the constructor gave the frame.
    Frame1->move(1800 / 15, 3100 / 15);
    Frame1->setVisible(!Frame1->isVisible());
    if (Frame1->isVisible()) {
        Frame1->raise();
        ttotamt->setText(amtTot->text());
        tconcauth->setFocus();
    }
}

void frmlabipd::save()
{
    updateamt();
    bool saved = false;
    LabIpdSaveResult result;
    // Takes the texts as they stand now, including the names shown in the labels. Rows, percent
    // and lab number are already in entry_ and are not touched here.
    entry_.regno = tregno->text().trimmed();
    entry_.refcode = Text4->text().trimmed();
    entry_.refname = LReff->text();
    entry_.patname = lpatname->text();
    entry_.date = kvdate1->date().startOfDay();
    entry_.concauth = tconcauth->text().trimmed();
    entry_.newentry = newentry;
    // Refusals come back in result; errors go to the second function, which logs them and shows
    // its own message. result.message is then still empty, so the message box further down does
    // not appear as well.
    runGuarded(
        [&] {
            result = saveLabIpdEntry(entry_);
            saved = result.saved;
        },
        [&](const Error& e) {
            setCurrentError(e);
            writeLog(this, 1, QStringLiteral("WHILE SAVING LAB IPD"), false);
            const QString full = diskFullLine(e);
            msgBox(full.isEmpty() ? QStringLiteral("THERE IS AN ERROR, ") + e.description() : full, MsgButtons::Ok,
                   MsgIcon::Critical);
        });
    if (!result.message.isEmpty())
        msgBox(result.message, MsgButtons::Ok, saved ? MsgIcon::None : MsgIcon::Critical);
    // entry_ is left as it is, so the user can correct it and press OK again. If the lab had
    // already committed, the lab number it kept is used for that next save.
    if (!saved) {
        fg1->setFocus();
        return;
    }
    reset();
}

// Empties the texts that load does not touch, then lets load make the new entry and redraw the
// grid and amounts. newentry is unchanged, so the window comes back in the same mode.
void frmlabipd::reset()
{
    for (QLineEdit* box : {tregno, Text2, Text4, tconcauth})
        box->clear();
    for (QLabel* label : {lpatname, LReff})
        label->clear();
    Frame1->hide();
    load();
}

void frmlabipd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeFormWindow(this);
        return;
    case Qt::Key_F6:
        // F6 deletes only while the grid itself has the focus; elsewhere the key is taken and does
        // nothing.
        if (fg1->hasFocus())
            clearRow();
        return;
    case Qt::Key_F7:
        toggleConcession();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void registerLabForms()
{
    // newentry is set on the new form here, true when the caller gives no value, because load
    // reads it to choose the mode.
    registerForm(QStringLiteral("frmlabipd"), {[](const QVariantMap& members) -> QWidget* {
                                                   auto* form = new frmlabipd;
                                                   form->newentry =
                                                       members.value(QStringLiteral("newentry"), true).toBool();
                                                   return form;
                                               },
                                               {},
                                               loadOf(&frmlabipd::load)});
    registerForm(QStringLiteral("frmLabMap"), {[](const QVariantMap&) -> QWidget* { return new frmLabMap; }, {}});
}

}  // namespace vitalora
