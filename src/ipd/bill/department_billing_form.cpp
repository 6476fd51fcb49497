/*
 * Builds the two grid windows on one shared base, DepartmentLinesForm, which owns the grid, its
 * cell editors, the running total and the key handling. A cell edit passes through a check that
 * may replace the typed value by a chosen code and fill the neighbouring cells; afterEdit then
 * recomputes the amounts and moves the cursor on. "&Ok" tests the lines for consultants, gathers
 * them with gridLines, adds the columns whose meaning differs between the windows, and hands them
 * to the save functions, which do the writing. Rows reported as written are blanked and refused
 * rows stay for another try. The constructor has to run before load, because load fixes the column
 * widths and thereby closes the editors of hidden columns.
 */
#include "ipd/bill/department_billing_form.h"

#include "billing/bill_checks.h"
#include "billing/service_rate.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "ipd/bill/correction_widgets.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace department_billing_form {

// A code no master holds: the lists that are always shown open on it.
const QString kNeverACode = QStringLiteral("~~~~~~~~~~~~");
// The floor for the number of grid rows: with 3 loaded lines "&Go" makes max(12, 3 + 1) = 12 rows,
// with 20 lines it makes 21, so a free row is left below the last line.
constexpr int kStartRows = 12;

using correction_widgets::placedButton;

// Declared ahead because pickServicesFrom calls it before its definition.
QStringList pickedCodes(CodeLookup& lookup);

// The services list of a grid (several may be chosen), always shown: the codes chosen.
QStringList pickServicesFrom(QObject* form, const SqlFragment& list, const char* orderField, const char* orderChoices,
                             const char* caption, const QString& addFunction)
{
    CodeLookup services;
    services.code = kNeverACode;
    services.keyField = QStringLiteral("code");
    services.table = QStringLiteral("SERVICE");
    services.listQuery = list;
    services.orderField = QString::fromLatin1(orderField);
    services.orderChoices = QString::fromLatin1(orderChoices);
    services.listCaption = QString::fromLatin1(caption);
    services.addFunction = addFunction;
    services.callingForm = form;
    return pickedCodes(services);
}

// The codes chosen in a multiple-choice list: those it left in the collection, then the one it
// returned.
QStringList pickedCodes(CodeLookup& lookup)
{
    // Sets up the caller's lookup itself, so a caller fills in only the list and its order. An
    // empty result means nothing was chosen, and callers test for that.
    lookup.multiSelect = true;
    // A fresh collection for this call, so codes picked in an earlier list cannot turn up again.
    lookup.selectedCodes = std::make_shared<Collection<QString>>();
    const QString first = validateCode(lookup).trimmed();
    QStringList picked;
    for (const auto& entry : *lookup.selectedCodes)
        picked.append(entry.value);
    // The returned code goes last: a collection of A and B with C returned gives A, B, C. An empty
    // return adds nothing.
    if (!first.isEmpty())
        picked.append(first);
    return picked;
}

// Returns a plain text editor without rules; each column adds its own check and mayOpen to the
// copy it gets.
GridColumnEditor textEditor()
{
    GridColumnEditor e;
    e.kind = CellEditorKind::FreeText;
    e.create = [](QWidget* p) { return named(new QLineEdit(p), "txtedit"); };
    return e;
}

// As textEditor, but for figures: two decimals, aligned right. Rate, quantity and serial number
// share it.
GridColumnEditor numberEditor()
{
    GridColumnEditor e;
    e.kind = CellEditorKind::Plain;
    e.create = [](QWidget* p) {
        auto* box = named(new ZevNum(p), "kvtxtedit");
        box->setDecimals(2);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    return e;
}

// Looks up the rate offered for a service to this registration on the bill date. The date is
// copied into a local first, so the caller's value stays as it is whatever GetServrate does with
// its argument.
double serviceRate(const QString& code, const QString& patno, const QDateTime& billDate)
{
    QDateTime date = billDate;
    bool opd = false;
    return GetServrate(code, QString(), patno, date, nullptr, nullptr, QString(), opd, QString());
}

}  // namespace department_billing_form

// ---------------------------------------------------------------- shared grid

DepartmentLinesForm::DepartmentLinesForm(const char* name, const char* title, int tridColumn, QWidget* parent)
    : QWidget(parent), tridColumn_(tridColumn)
{
    // tridColumn_ is a constructor argument because the transaction number sits at column 12 in
    // dptbillform and at 13 in frmeditexistingbill, where Labno comes before it.
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(title));
    setFixedSize(980, 560);
    MSHFlexGrid1 = place(new QTableWidget(this), "MSHFlexGrid1", 12, 80, 956, 380);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    tbdate = place(new QDateTimeEdit(this), "tbdate", 110, 44, 170);
    tbdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    tbdate->setCalendarPopup(true);
    caption("Total", this, 640, 470, 60);
    Label2 = place(new QLabel(this), "Label2", 700, 470, 160);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(new QLabel(QStringLiteral("F2: Move to Next IPD No."), this), "Label6", 12, 470, 220);
    okbt = department_billing_form::placedButton(this, "okbt", "&Ok", 740, 510, 100);
    cancbt = department_billing_form::placedButton(this, "cancbt", "&Cancel", 860, 510, 100);

    editing_ = new GridCellEditor(MSHFlexGrid1);
    using namespace department_billing_form;
    // While a row has no IPD no., only the IPD no. opens.
    const auto withRegistration = [this](GridColumnEditor e) {
        // Sets mayOpen on a copy and would replace one set earlier. That is why Rate, which has a
        // second condition, gets its own mayOpen below instead of passing through here.
        e.mayOpen = [this](const QModelIndex& i) { return !cell(i.row(), Patno).trimmed().isEmpty(); };
        return e;
    };
    GridColumnEditor patno = textEditor();
    // The check runs when a cell is edited, after construction is complete, so the derived
    // window's checkRegistration is the one called.
    patno.check = [this](const QModelIndex& i, QVariant& v) { return checkRegistration(i.row(), v); };
    editing_->setColumn(Patno, patno);
    GridColumnEditor service = textEditor();
    service.check = [this](const QModelIndex& i, QVariant& v) { return checkService(i.row(), v); };
    editing_->setColumn(Service, withRegistration(service));
    GridColumnEditor text = textEditor();
    // Shared by Descr and Billno; dptbillform later puts its own editor on Billno. dptbill_ is
    // read when the check runs, not here, so it does not matter that the derived constructor sets
    // it after this one has finished.
    text.check = [this](const QModelIndex& i, QVariant& v) {
        // A blank cell below the first line takes the one above.
        if (dptbill_ && i.row() > 0 && v.toString().trimmed().isEmpty())
            v = cell(i.row() - 1, i.column());
        return true;
    };
    editing_->setColumn(Descr, withRegistration(text));
    editing_->setColumn(Billno, withRegistration(text));
    editing_->setColumn(Qty, withRegistration(numberEditor()));
    editing_->setColumn(Sno, withRegistration(numberEditor()));
    GridColumnEditor rate = numberEditor();
    // The right to change a rate is asked for the rate now in the cell, so it can differ from row
    // to row.
    rate.mayOpen = [this](const QModelIndex& i) {
        return !cell(i.row(), Patno).trimmed().isEmpty() && canChangeRate(rateOf(i.row()).toDouble());
    };
    editing_->setColumn(Rate, rate);
    GridColumnEditor cons = textEditor();
    cons.check = [this](const QModelIndex& i, QVariant& v) { return checkConsultant(i.row(), v); };
    editing_->setColumn(Cons, withRegistration(cons));
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& i) { afterEdit(i); });
    // Drops the last choice of services before closing, so none is left behind in the form.
    connect(cancbt, &QPushButton::clicked, this, [this] {
        pickedServices.clear();
        closeFormWindow(this);
    });
    MSHFlexGrid1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// Captions and widths run in parallel by column number, and a width of 0 hides the column. Call it
// after the editors are set: the closing of hidden columns below works on those already
// registered.
void DepartmentLinesForm::mshflexgridload(const QStringList& captions, const QList<int>& widthsTwips)
{
    MSHFlexGrid1->setColumnCount(int(captions.size()));
    MSHFlexGrid1->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < captions.size(); ++c) {
        MSHFlexGrid1->setColumnHidden(c, widthsTwips[c] == 0);
        if (widthsTwips[c] > 0)
            MSHFlexGrid1->setColumnWidth(c, px(widthsTwips[c]));
    }
    // Rows are added only to an empty grid, so a grid that already has rows keeps its count.
    if (MSHFlexGrid1->rowCount() == 0)
        MSHFlexGrid1->setRowCount(department_billing_form::kStartRows);
    // Every column but the editable ones is read-only; a hidden column never opens an editor.
    for (int c = 0; c < captions.size(); ++c)
        if (MSHFlexGrid1->isColumnHidden(c) && editing_->isEditable(c)) {
            // Replaces the whole editor, its check included. It is done here and not in the
            // constructor because the widths decide what is hidden: without askBillNo, dptbillform
            // gives Billno and Sno a width of 0 and both are closed.
            GridColumnEditor closed;
            closed.mayOpen = [](const QModelIndex&) { return false; };
            editing_->setColumn(c, closed);
        }
    MSHFlexGrid1->setCurrentCell(0, 0);
}

// A cell never written, or removed by clearContents, has no item; it reads as empty text, so
// callers need no null test.
QString DepartmentLinesForm::cell(int row, int column) const
{
    const QTableWidgetItem* item = MSHFlexGrid1->item(row, column);
    return item ? item->text() : QString();
}

// The one way text gets into the grid from this code. It adds rows up to the one asked for and
// creates a missing item, so afterwards the item is sure to exist; callers rely on that when they
// attach data to it.
void DepartmentLinesForm::setCell(int row, int column, const QString& text)
{
    if (row >= MSHFlexGrid1->rowCount())
        MSHFlexGrid1->setRowCount(row + 1);
    QTableWidgetItem* item = MSHFlexGrid1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        MSHFlexGrid1->setItem(row, column, item);
    }
    // Only the text changes here. The rate offered, kept under Qt::UserRole of the Rate cell,
    // therefore survives a typed rate and the rewriting in updtamtall.
    item->setText(text);
    // An amount written as text holds none: only setLineAmount gives the line its amount.
    if (column == Amount)
        item->setData(Qt::UserRole, QVariant());
}

// Blanks a row from firstColumn to the last column, hidden ones included. The row itself stays,
// because the save's outcome and stored_ refer to lines by row number and removing one would shift
// those below.
void DepartmentLinesForm::emptyprevrow(int row, int firstColumn)
{
    for (int c = firstColumn; c < MSHFlexGrid1->columnCount(); ++c)
        setCell(row, c, QString());
}

void DepartmentLinesForm::appendRow()
{
    MSHFlexGrid1->setRowCount(MSHFlexGrid1->rowCount() + 1);
}

// Reads the cell by the money rule, so the right to change a rate and the line amounts rest on the
// same reading. Within this class Amount names the column, hence vitalora::Amount for the type.
vitalora::Amount DepartmentLinesForm::rateOf(int row) const
{
    return vitalora::Amount::read(cell(row, Rate), QStringLiteral("The rate")).value;
}

// Gives a line the amount that gridLines hands to the save, beside the text shown for it.
void DepartmentLinesForm::setLineAmount(int row, vitalora::Amount amount, const QString& shown)
{
    // The text has to come first: setCell clears the amount held in this column, so the other
    // order would lose it. It also makes sure the item used on the next line exists.
    setCell(row, Amount, shown);
    MSHFlexGrid1->item(row, Amount)->setData(Qt::UserRole, QVariant(amount));
}

void DepartmentLinesForm::updtamtall()
{
    // Each line's rate × quantity, shown as the product and held to the paisa; the total of the
    // products.
    double total = 0;
    // Rows without an IPD no. are neither reformatted nor counted. Since the other rows are all
    // recomputed after an edit, amounts loaded as stored become rate × quantity at the first edit
    // in the grid.
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r) {
        if (cell(r, Patno).trimmed().isEmpty())
            continue;
        const double rate = rateOf(r).toDouble();
        const double qty = toNumber(cell(r, Qty));
        setCell(r, Rate, numberText(rate));
        setCell(r, Qty, numberText(qty));
        // The amount held is rounded line by line while the total adds the unrounded products:
        // three lines of 10.10 × 0.33 hold 3.33 each, but their total is 9.999 and shows as 10.
        setLineAmount(r, vitalora::Amount::rounded(rate * qty), numberText(rate * qty));
        total += rate * qty;
    }
    Label2->setText(vitalora::Amount::rounded(total).text());
}

// Takes every row, blank ones too, and leaves it to the receiver to pick out the lines that count.
// doctype, consp, labno and stored stay empty here; each window's savebill fills those it has,
// finding the cells through l.row.
QList<DeptBillLine> DepartmentLinesForm::gridLines() const
{
    QList<DeptBillLine> lines;
    for (int r = 0; r < MSHFlexGrid1->rowCount(); ++r) {
        DeptBillLine l;
        l.row = r;
        l.patno = cell(r, Patno);
        l.icode = cell(r, Service);
        l.descr = cell(r, Descr);
        l.rate = cell(r, Rate);
        // Present only where checkService placed the service. A line loaded by "&Go" has text
        // alone in its Rate cell and goes out without an offered rate.
        if (const QTableWidgetItem* rate = MSHFlexGrid1->item(r, Rate); rate && rate->data(Qt::UserRole).isValid())
            l.offeredRate = rate->data(Qt::UserRole).toDouble();
        l.qty = cell(r, Qty);
        // Takes the amount held with the cell, not the text shown; without one, l.amt keeps its
        // default.
        if (const QTableWidgetItem* amount = MSHFlexGrid1->item(r, Amount))
            if (const vitalora::Amount* held = vitalora::Amount::in(amount->data(Qt::UserRole)))
                l.amt = *held;
        l.billno = cell(r, Billno);
        l.dailysno = cell(r, Sno);
        l.cons = cell(r, Cons);
        l.trid = cell(r, tridColumn_);
        lines.append(l);
    }
    return lines;
}

// Runs after an accepted edit: amounts and total first, then the cursor goes to the next cell to
// fill.
void DepartmentLinesForm::afterEdit(const QModelIndex& index)
{
    updtamtall();
    const int column = index.column();
    const int row = index.row();
    MSHFlexGrid1->setFocus();
    if (column == Amount) {
        if (row + 1 >= MSHFlexGrid1->rowCount())
            appendRow();
        MSHFlexGrid1->setCurrentCell(row + 1, 0);
    } else if (column < MSHFlexGrid1->columnCount() - 1) {
        // Skips hidden columns but stops at the last column at the latest, so the index stays
        // within the grid. An edit in the last column leaves the cursor where it is.
        int next = column + 1;
        while (next < MSHFlexGrid1->columnCount() - 1 && MSHFlexGrid1->isColumnHidden(next))
            ++next;
        MSHFlexGrid1->setCurrentCell(row, next);
    }
}

// Finds an admitted, undischarged registration from the typed number or from the list, and returns
// its number. pcode and locked are filled from the fields fetched with it. withLock only adds the
// locked column to the list; dptbillform asks for it, frmeditexistingbill does not.
QString DepartmentLinesForm::chooseRegistration(const QString& typed, bool withLock, QString& pcode, QString& locked)
{
    CodeLookup lookup;
    lookup.code = typed.trimmed();
    lookup.keyField = QStringLiteral("PATNO");
    lookup.table = QStringLiteral("BILLS");
    // The same rule as in the list query below, and the two must stay in step. A null discharge is
    // named separately because in SQL a null compared with <> does not count as true, which would
    // leave out patients whose mark was never set.
    lookup.condition = SqlFragment(QStringLiteral("typ = ? and (discharge is null or discharge <> ?)"),
                                   {QStringLiteral("I"), QStringLiteral("Y")});
    lookup.listQuery = SqlFragment(
        QStringLiteral("select bills.patno, bills.bdate, bills.pcode, patient.name as pname") +
            (withLock ? QStringLiteral(", bills.locked") : QString()) +
            QStringLiteral(" from BILLS, PATIENT where patient.code = bills.pcode and bills.typ = ? and "
                           "(bills.discharge is null or bills.discharge <> ?)"),
        {QStringLiteral("I"), QStringLiteral("Y")});
    lookup.orderField = QStringLiteral("Patno");
    lookup.orderChoices = QStringLiteral("Patno`name");
    lookup.listCaption = QStringLiteral("Search Regd no ");
    lookup.fetchFields = true;
    lookup.fields = std::make_shared<Collection<QVariant>>();
    // The three names take places 1 to 3 of the collection and the values come back as one text in
    // place 4. The tokens read below depend on this order.
    lookup.fields->add(QStringLiteral("PATNO"));
    lookup.fields->add(QStringLiteral("Pcode"));
    lookup.fields->add(QStringLiteral("Locked"));
    lookup.callingForm = this;
    const QString chosen = validateCode(lookup);
    // Cleared first, so that a lookup which brings no values back leaves both empty instead of
    // holding what the caller passed in.
    pcode.clear();
    locked.clear();
    if (lookup.fields->count() > 3) {
        const QString values = lookup.fields->item(4).toString();
        pcode = nthToken(3, values, QStringLiteral("`")).trimmed();
        locked = nthToken(4, values, QStringLiteral("`")).trimmed();
    }
    return chosen;
}

// Turns the typed text into one or more services and writes a full line for each, the first in
// this row and the others below it. The cell is never refused: when nothing is chosen it is
// emptied instead.
bool DepartmentLinesForm::checkService(int row, QVariant& value)
{
    bool accepted = true;
    runHandler(this, QStringLiteral("service cell"), [&] {
        QString typed = value.toString().trimmed();
        if (dptbill_ && row > 0 && typed.isEmpty())
            typed = cell(row - 1, Service).trimmed();
        // Cleared before any exit, so pickedServices holds the choice made for this cell or
        // nothing.
        pickedServices.clear();
        if (typed.isEmpty()) {
            // Clearing from Service onwards keeps the IPD no. but takes the patient name, the
            // consultant and the transaction number with it.
            emptyprevrow(row, Service);
            value = QString();
            return;
        }
        pickedServices = pickServices(typed);
        // Nothing chosen for a typed code: only Service to Amount are blanked, so patient name,
        // bill number and consultant stay for another try.
        if (pickedServices.isEmpty()) {
            value = QString();
            for (int c = Service; c <= Amount; ++c)
                setCell(row, c, QString());
            return;
        }
        // last is the lowest row filled so far. With A, B and C chosen in row 4, row 5 free and
        // row 6 holding a service, dptbillform puts A in row 4 and B in row 5; C is dropped, and
        // so would be any code after it, since last no longer moves.
        int last = row;
        for (int k = 0; k < pickedServices.size(); ++k) {
            int target = row;
            if (k > 0) {
                if (last + 1 >= MSHFlexGrid1->rowCount())
                    appendRow();
                if (dptbill_ && !cell(last + 1, Service).trimmed().isEmpty())
                    continue;   // the row below holds a service already: this one is dropped
                target = last + 1;
                // The added rows belong to the same registration. The number has to be in place
                // because updtamtall passes over rows without one.
                setCell(target, Patno, cell(row, Patno));
                setCell(target, PatientName, cell(row, PatientName));
                last = target;
            }
            const QString code = pickedServices[k];
            const double rate =
                department_billing_form::serviceRate(code, cell(row, Patno).trimmed(), tbdate->dateTime());
            setCell(target, Service, code);
            setCell(target, Descr, lookupByCode(code, QStringLiteral("SERVICE")));
            setCell(target, Rate, numberText(rate));
            // The rate offered is kept with the cell: the save holds a typed rate to it.
            MSHFlexGrid1->item(target, Rate)->setData(Qt::UserRole, rate);
            setCell(target, Qty, QStringLiteral("1"));
            // The quantity is 1, so the amount is the rate itself.
            setLineAmount(target, vitalora::Amount::rounded(rate), numberText(rate));
            // Comes after Descr is written: for a service of type 3 both windows copy the
            // description into ConsName.
            servicePlaced(target, code);
        }
        // Keeps a row free below the lines just placed.
        if (last + 1 >= MSHFlexGrid1->rowCount())
            appendRow();
        // The edited cell takes the first code chosen in place of the typed text, which may have
        // been only the start of a search.
        value = pickedServices.first();
    });
    return accepted;
}

// Puts a consultant's code in the cell and the matching name beside it; no code means no name, so
// the two cannot disagree. In dptbillform a blank takes the consultant above, and if there is none
// it ends without a list. In frmeditexistingbill a blank goes on to the lookup.
bool DepartmentLinesForm::checkConsultant(int row, QVariant& value)
{
    runHandler(this, QStringLiteral("consultant cell"), [&] {
        QString typed = value.toString().trimmed();
        if (dptbill_ && row > 0 && typed.isEmpty())
            typed = cell(row - 1, Cons).trimmed();
        if (typed.isEmpty() && dptbill_) {
            setCell(row, ConsName, QString());
            value = QString();
            return;
        }
        CodeLookup lookup;
        lookup.code = typed;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("CONSMAST");
        lookup.listQuery = SqlFragment(QStringLiteral("select code, name, grp from CONSMAST"));
        lookup.orderField = QStringLiteral("code");
        lookup.orderChoices = QStringLiteral("code`name");
        lookup.callingForm = this;
        const QString code = validateCode(lookup).trimmed();
        value = code;
        setCell(row, ConsName, code.isEmpty() ? QString() : lookupByCode(code, QStringLiteral("CONSMAST")));
    });
    return true;
}

// Blanks what was written and keeps the refused rows with their values. It says nothing when all
// went through; dptbillform does not use it because it confirms the save with a message of its
// own.
void DepartmentLinesForm::showOutcome(const DeptBillOutcome& out)
{
    for (int row : out.writtenRows)
        emptyprevrow(row, 0);
    if (!out.report.isEmpty())
        msgBox(kNotSavedHeading + out.report);
}

// Handles nothing itself; it is the step that dptbillform's filter ends in.
bool DepartmentLinesForm::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void DepartmentLinesForm::keyPressEvent(QKeyEvent* event)
{
    const bool onGrid = MSHFlexGrid1->hasFocus();
    if (event->key() == Qt::Key_F2 && onGrid) {
        // With no current cell the row is -1, which is taken as row 0.
        const int row = std::max(0, MSHFlexGrid1->currentRow());
        // Adds a row early enough to leave a blank one under the new position: with 12 rows, F2 in
        // row 10 makes 13 and moves to row 11.
        if (row >= MSHFlexGrid1->rowCount() - 2)
            appendRow();
        MSHFlexGrid1->setCurrentCell(row + 1, 0);
        return;
    }
    extraKey(event);
    // The key is tested as well as the flag, because Qt delivers a key event already marked as
    // accepted; the flag alone would swallow keys that extraKey left untouched.
    if (event->isAccepted() && event->key() == Qt::Key_F6)
        return;
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- dptbillform

dptbillform::dptbillform(QWidget* parent) : DepartmentLinesForm("dptbillform", "Billing", 12, parent)
{
    // Switches on the copying of blank cells from the line above in the checks of the base class.
    dptbill_ = true;
    auto* frame = named(new QGroupBox(QStringLiteral("Select Department"), this), "Frame1");
    frame->setGeometry(300, 4, 668, 70);
    seldpt = department_billing_form::placedButton(frame, "seldpt", "&Select Department", 10, 26, 150);
    place(new QLabel(QStringLiteral("Department Code"), frame), "Label7", 180, 28, 120);
    txtdpt = edit(frame, "txtdpt", 300, 28, 350);
    // Display only: the departments in force are those in deptList_, and this text is made from
    // them.
    txtdpt->setEnabled(false);
    place(new QLabel(QStringLiteral("Billing Date"), this), "Date", 12, 44, 90);
    place(new QLabel(QStringLiteral("F6: Delete Particular Entry"), this), "Label3", 240, 470, 220);
    connect(seldpt, &QPushButton::clicked, this, [this] { seldpt_Click(); });
    connect(okbt, &QPushButton::clicked, this, [this] { okbt_Click(); });
    // Leaving the date field is what starts its check, see eventFilter.
    tbdate->installEventFilter(this);
    // Takes the place of the base class's editor for Billno, so the copying from the line above is
    // repeated in it. It must be set before load, which closes the column again when bill numbers
    // are not asked for.
    GridColumnEditor billno = department_billing_form::textEditor();
    billno.check = [this](const QModelIndex& i, QVariant& v) {
        if (i.row() > 0 && v.toString().trimmed().isEmpty())
            v = cell(i.row() - 1, Billno);
        QString number = v.toString().trimmed();
        if (number.isEmpty())
            return true;
        // Only numbers stored in BILLTR count as used. Several lines in the grid may share one new
        // number, and copying it from the line above does just that.
        bool used = false;
        runHandler(this, QStringLiteral("dptbillform billno"), [&] {
            used = !noRecordFound(QStringLiteral("S"), number, QStringLiteral("chemsno"), QStringLiteral("BILLTR"));
        });
        if (used)
            msgBox(QStringLiteral("This Bill No already alloted "));
        // Here the value is refused, not blanked, when the number exists already.
        return !used;
    };
    // Set by hand because the helper that adds this condition is local to the base constructor.
    billno.mayOpen = [this](const QModelIndex& i) { return !cell(i.row(), Patno).trimmed().isEmpty(); };
    editing_->setColumn(Billno, billno);
}

// The two settings are read before the columns are laid out, since they decide which widths are 0.
void dptbillform::load()
{
    tbdate->setDateTime(serverDate());
    askConsultant = getTuning(QStringLiteral("syipaskcon")).trimmed().toUpper() == u"Y";
    askBillNo = getTuning(QStringLiteral("syipaskbill")).trimmed().toUpper() == u"Y";
    // A user with billing departments is held to them and the button is disabled. Without any, the
    // list stays empty until departments are chosen.
    deptList_ = billingDepartments(app().userDeptBill);
    if (!deptList_.isEmpty())
        seldpt->setEnabled(false);
    txtdpt->setText(departmentListText(deptList_));
    // The order has to match the column constants and tridColumn_, which is 12 here. DOCTYPE is
    // hidden yet in use: servicePlaced fills it and savebill reads it. The consultant columns,
    // too, are filled for services of type 3 even while hidden.
    mshflexgridload({QStringLiteral("IPD no."), QStringLiteral("Service"), QStringLiteral("Description"),
                     QStringLiteral("Rate"), QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Billno"),
                     QStringLiteral("Sno"), QStringLiteral("Patient Name"), QStringLiteral("DOCTYPE"),
                     QStringLiteral("Conscode"), QStringLiteral("Consname"), QStringLiteral("Trans ID")},
                    {1200, 900, 2500, 1000, 900, 1400, askBillNo ? 1000 : 0, askBillNo ? 800 : 0, 3500, 0,
                     askConsultant ? 1000 : 0, askConsultant ? 2000 : 0, 2000});
}

// Open only to users without departments of their own, because load disables the button for the
// others.
void dptbillform::seldpt_Click()
{
    runHandler(this, QStringLiteral("dptbillform seldpt"), [this] {
        txtdpt->clear();
        CodeLookup lookup;
        lookup.code = department_billing_form::kNeverACode;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("DMAST");
        lookup.listQuery = SqlFragment(QStringLiteral("select code, Name from DMAST"));
        lookup.orderField = QStringLiteral("Code");
        lookup.orderChoices = QStringLiteral("Code`Name");
        lookup.listCaption = QStringLiteral("Select Departments");
        lookup.callingForm = this;
        const QStringList chosen = department_billing_form::pickedCodes(lookup);
        if (chosen.isEmpty()) {
            msgBox(QStringLiteral("NOTHING EXISTS"));
            return;
        }
        // Applies to services chosen from now on; lines already in the grid are not looked at
        // again.
        deptList_ = chosen;
        txtdpt->setText(departmentListText(deptList_));
        MSHFlexGrid1->setFocus();
    });
}

// Holds the bill date between the server's present time less the allowed days and that present
// time. Outside it, a user without the right is put back to now, and one with the right has to
// confirm.
void dptbillform::tbdate_LostFocus()
{
    runHandler(this, QStringLiteral("dptbillform tbdate"), [this] {
        const QDateTime now = serverDate();
        const int limit = int(toNumber(getTuning(QStringLiteral("symodiDATE"))));
        const QDateTime date = tbdate->dateTime();
        // Counted back from the present time, not from midnight: with 2 days allowed at 15:00 on
        // the 10th, 15:00 on the 8th passes and 14:00 on the 8th does not.
        const QDateTime earliest = now.addDays(-limit);
        if (date <= now && date >= earliest)
            return;
        if (!moneyActFree(MoneyAct::DepartmentBillDate)) {
            msgBox(QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") +
                       QLocale(QLocale::English).toString(earliest, QStringLiteral("dd/MMM/yyyy H:mm")),
                   MsgButtons::Ok, MsgIcon::Critical);
            tbdate->setDateTime(now);
        } else if (msgBox(QStringLiteral("You Are Chnging The Date Beyond Specified Limit,Are You Sure You Want To change"),
                          MsgButtons::YesNo, MsgIcon::Exclamation, {}, 2) != MsgResult::Yes) {
            tbdate->setDateTime(now);
        }
    });
}

// Returns true in all cases: a number that cannot be used is blanked, not refused. A blank below
// the first row stands for the number above it.
bool dptbillform::checkRegistration(int row, QVariant& value)
{
    runHandler(this, QStringLiteral("dptbillform IPD no."), [&] {
        QString typed = value.toString().trimmed();
        if (row > 0 && typed.isEmpty())
            typed = cell(row - 1, Patno).trimmed();
        // Asked before the lookup, which knows only undischarged patients and so could not tell
        // the user why the number is missing.
        if (!typed.isEmpty() &&
            lookupField(QStringLiteral("patno"), typed, QStringLiteral("BILLS"), QStringLiteral("discharge")).trimmed().toUpper() ==
                u"Y") {
            msgBox(QStringLiteral("Patient already discharged"), MsgButtons::Ok, MsgIcon::Critical);
            value = QString();
            return;
        }
        // Still blank means the first row, or no number above either: the whole row is emptied.
        if (typed.isEmpty()) {
            emptyprevrow(row, 0);
            value = QString();
            return;
        }
        QString pcode, locked;
        const QString chosen = chooseRegistration(typed, true, pcode, locked);
        // Only reads the mark, to warn early. The save takes the mark itself, so a bill opened
        // elsewhere after this point is still left alone and reported.
        if (!locked.isEmpty()) {
            msgBox(QStringLiteral("This Patient is currently edited by ") + locked, MsgButtons::Ok, MsgIcon::Critical);
            value = QString();
            return;
        }
        value = chosen;
        if (!pcode.isEmpty())
            setCell(row, PatientName, lookupField(QStringLiteral("code"), pcode, QStringLiteral("PATIENT"), QStringLiteral("name")));
    });
    return true;
}

// A code that exists in the departments in force is taken at once; anything else leads to the
// list, where several services may be chosen.
QStringList dptbillform::pickServices(const QString& typed)
{
    QString code = typed;
    if (!noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("SERVICE"),
                       departmentCondition(QStringLiteral("grp"), deptList_)))
        return {code};
    // A department chosen below serves this one choice: it goes into the local copy and deptList_
    // stays empty, so the next unknown code asks again.
    QStringList departments = deptList_;
    if (departments.isEmpty()) {
        CodeLookup dept;
        dept.code = department_billing_form::kNeverACode;
        dept.keyField = QStringLiteral("CODE");
        dept.table = QStringLiteral("DMAST");
        dept.listQuery = SqlFragment(QStringLiteral("select CODE, NAME from DMAST"));
        dept.orderField = QStringLiteral("NAME");
        dept.orderChoices = QStringLiteral("CODE`NAME");
        dept.listCaption = QStringLiteral("Chooose Dept");
        dept.callingForm = this;
        const QString chosen = validateCode(dept).trimmed();
        if (chosen.isEmpty())
            return {};
        departments = {chosen};
    }
    const SqlFragment inDepartments = departmentCondition(QStringLiteral("grp"), departments);
    // Counted first, so that a department without services gives a message instead of an empty
    // list.
    if (countRows(QStringLiteral("*"), QStringLiteral("SERVICE"), inDepartments) == 0) {
        msgBox(QStringLiteral("There is no service for this department, Please choose some other department"));
        return {};
    }
    return department_billing_form::pickServicesFrom(
        this, SqlFragment(QStringLiteral("select code, name, rate, grp, TYPE from SERVICE where")) + inDepartments, "Name",
        "Code`Name", "Select services", QStringLiteral("addervice"));
}

// Completes a line after its service is written: consultant and visit type for type 3, then the
// transaction number.
void dptbillform::servicePlaced(int row, const QString& code)
{
    if (lookupField(QStringLiteral("code"), code, QStringLiteral("SERVICE"), QStringLiteral("TYPE")).trimmed() == u"3") {
        // For type 3 the service's own code serves as the consultant code and its description as
        // the name.
        setCell(row, Cons, code);
        setCell(row, ConsName, cell(row, Descr));
        CodeLookup visit;
        visit.code = department_billing_form::kNeverACode;
        visit.keyField = QStringLiteral("CODE");
        visit.table = QStringLiteral("DOCTYP");
        visit.listQuery = SqlFragment(QStringLiteral("select * from DOCTYP"));
        visit.orderField = QStringLiteral("CODE");
        visit.orderChoices = QStringLiteral("NAME");
        visit.listCaption = QStringLiteral("VISIT TYPE OF ") + cell(row, Descr);
        visit.callingForm = this;
        // The visit type goes into the hidden column that savebill hands on as doctype.
        setCell(row, Col9, validateCode(visit).trimmed());
    }
    // Drawn only while the cell is blank, so choosing another service in the same line keeps its
    // number. Emptying the row drops it, and the next service placed there draws a new one.
    if (cell(row, tridColumn_).trimmed().isEmpty()) {
        QString previous;
        setCell(row, tridColumn_, nextCounter(QStringLiteral("TRI"), previous));
    }
}

// Handles F6 and marks every other key as ignored, so that keyPressEvent passes it on. F6 blanks
// the current line without removing the row, and the total is then worked out without it.
void dptbillform::extraKey(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F6) {
        event->ignore();
        return;
    }
    if (MSHFlexGrid1->hasFocus() && MSHFlexGrid1->currentRow() >= 0)
        emptyprevrow(MSHFlexGrid1->currentRow(), 0);
    updtamtall();
    MSHFlexGrid1->setFocus();
    event->accept();
}

bool dptbillform::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which is valid for focus events only. The event is
    // not consumed, so the date field still handles its own loss of focus.
    if (watched == tbdate && event->type() == QEvent::FocusOut &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cancbt))
        tbdate_LostFocus();
    return DepartmentLinesForm::eventFilter(watched, event);
}

// Returns true only when the save and its message have run through. A save that fails raises an
// error before any row is blanked, so the grid still shows what was not written.
bool dptbillform::savebill()
{
    bool saved = false;
    runHandler(this, QStringLiteral("dptbillform savebill"), [&] {
        QList<DeptBillLine> lines = gridLines();
        // Column 9 holds the visit type in this window but the consultant's percentage in the
        // other, which is why gridLines does not read it.
        for (DeptBillLine& l : lines)
            l.doctype = cell(l.row, Col9);
        const DeptBillOutcome out = saveDepartmentLines(lines, tbdate->dateTime(), app().currentUser);
        for (int row : out.writtenRows)
            emptyprevrow(row, 0);
        msgBox(out.report.isEmpty() ? QStringLiteral("Entries Saved") : kNotSavedHeading + out.report);
        saved = true;
    });
    return saved;
}

// The consultant test covers all lines before anything is written, so one incomplete line holds
// back the whole save. The refusal names the service by its description.
void dptbillform::okbt_Click()
{
    QString refusal;
    runHandler(this, QStringLiteral("dptbillform okbt"), [&] { refusal = consultantRefusal(gridLines(), false); });
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        MSHFlexGrid1->setFocus();
        return;
    }
    savebill();
    // Back to the date, the start of the next entry.
    trySetFocus(tbdate);
}

// ---------------------------------------------------------------- frmeditexistingbill

frmeditexistingbill::frmeditexistingbill(QWidget* parent)
    : DepartmentLinesForm("frmeditexistingbill", "Edit Existing entries", 13, parent)
{
    place(new QLabel(QStringLiteral("Date"), this), "Label4", 12, 44, 90);
    Command1 = department_billing_form::placedButton(this, "Command1", "&Go", 300, 42, 90);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(okbt, &QPushButton::clicked, this, [this] { okbt_Click(); });
}

// The date is set from the server and locked, so both "&Go" and the save work on the day the
// window was opened.
void frmeditexistingbill::load()
{
    tbdate->setDateTime(serverDate());
    tbdate->setEnabled(false);
    deptList_ = billingDepartments(app().userDeptBill);
    // The order must agree with the cells built in Command1_Click; the transaction number is at
    // 13. Cons(%) is hidden and travels through the grid so that savebill can hand it back.
    mshflexgridload({QStringLiteral("IPD no."), QStringLiteral("Service"), QStringLiteral("Description"),
                     QStringLiteral("Rate"), QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Billno"),
                     QStringLiteral("Sno"), QStringLiteral("Patient Name"), QStringLiteral("Cons(%)"),
                     QStringLiteral("Cons CODE"), QStringLiteral("Cons NAME"), QStringLiteral("Labno"),
                     QStringLiteral("TRANSAC ID")},
                    {1000, 900, 2500, 1000, 900, 1300, 1000, 800, 3500, 0, 1000, 2000, 1000, 1000});
}

// Loads the day's lines and keeps, by row number, the stored line each came from.
void frmeditexistingbill::Command1_Click()
{
    if (deptList_.isEmpty()) {
        msgBox(kNoDepartmentsMessage);
        return;
    }
    runHandler(this, QStringLiteral("frmeditexistingbill Go"), [this] {
        const QList<DeptBillLine> lines = loadDayLines(tbdate->date(), deptList_);
        // The grid holds the day's lines and nothing else: a second "&Go" leaves no stale rows.
        MSHFlexGrid1->clearContents();
        MSHFlexGrid1->setRowCount(std::max<int>(department_billing_form::kStartRows, int(lines.size()) + 1));
        // Emptied together with the grid, because its keys are row numbers and would otherwise
        // point at different lines.
        stored_.clear();
        // Patient names by code, so a patient with many lines is looked up in PATIENT once.
        QHash<QString, QString> patients;
        for (int r = 0; r < lines.size(); ++r) {
            const DeptBillLine& l = lines[r];
            // One entry per column in the order of the captions. Amount, patient name and
            // consultant name are left blank and filled in below.
            const QStringList cells{l.patno, l.icode, l.descr, l.rate, l.qty, QString(), l.billno, l.dailysno, QString(),
                                    l.consp, l.cons, QString(), l.labno, l.trid};
            for (int c = 0; c < cells.size(); ++c)
                setCell(r, c, cells[c]);
            // The stored amount shown as stored, held to the paisa.
            setLineAmount(r, l.amt, numberText(toNumber(l.stored.value(QStringLiteral("AMT")))));
            const QString pcode = lookupField(QStringLiteral("patno"), l.patno, QStringLiteral("BILLS"), QStringLiteral("pcode")).trimmed();
            if (!patients.contains(pcode))
                patients.insert(pcode, lookupByCode(pcode, QStringLiteral("PATIENT")));
            setCell(r, PatientName, patients.value(pcode));
            if (!l.cons.isEmpty())
                setCell(r, ConsName, lookupByCode(l.cons, QStringLiteral("CONSMAST")));
            stored_.insert(r, l.stored);
        }
        MSHFlexGrid1->setCurrentCell(0, 0);
    });
}

// Unlike dptbillform, a blank does not take the number above but empties the row, and a discharged
// patient's number is refused, not blanked. The edit mark is not asked for here; the save deals
// with it.
bool frmeditexistingbill::checkRegistration(int row, QVariant& value)
{
    bool accepted = true;
    runHandler(this, QStringLiteral("frmeditexistingbill IPD no."), [&] {
        const QString typed = value.toString().trimmed();
        if (!typed.isEmpty() &&
            lookupField(QStringLiteral("patno"), typed, QStringLiteral("BILLS"), QStringLiteral("discharge")).trimmed().toUpper() ==
                u"Y") {
            msgBox(QStringLiteral("Patient already discharged"));
            accepted = false;
            return;
        }
        if (typed.isEmpty()) {
            // Clears the cells only: stored_ still has the line loaded into this row, and savebill
            // passes it on.
            emptyprevrow(row, 0);
            value = QString();
            return;
        }
        QString pcode, locked;
        value = chooseRegistration(typed, false, pcode, locked);
        if (!pcode.isEmpty()) {
            const QString name = lookupField(QStringLiteral("code"), pcode, QStringLiteral("PATIENT"), QStringLiteral("name"));
            // An empty result leaves the name already shown.
            if (!name.isEmpty())
                setCell(row, PatientName, name);
        }
    });
    return accepted;
}

// Works within the user's departments only and offers no choice of another one, so without
// departments it ends with the message.
QStringList frmeditexistingbill::pickServices(const QString& typed)
{
    QString code = typed;
    if (!deptList_.isEmpty() &&
        !noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("SERVICE"),
                       departmentCondition(QStringLiteral("grp"), deptList_)))
        return {code};
    if (deptList_.isEmpty()) {
        msgBox(kNoDepartmentsMessage);
        return {};
    }
    return department_billing_form::pickServicesFrom(
        this, SqlFragment(QStringLiteral("select code, name, rate from SERVICE where")) +
                  departmentCondition(QStringLiteral("grp"), deptList_),
        "name", "code`name", "Please select service", QString());
}

// No visit type is asked and no transaction number drawn here: a loaded line keeps the number it
// came with.
void frmeditexistingbill::servicePlaced(int row, const QString& code)
{
    if (lookupField(QStringLiteral("code"), code, QStringLiteral("SERVICE"), QStringLiteral("type")).trimmed() == u"3") {
        setCell(row, Cons, code);
        setCell(row, ConsName, cell(row, Descr).trimmed());
    }
}

// Adds to each line the columns of this window and the stored line behind it, then has the day's
// lines rewritten.
bool frmeditexistingbill::savebill()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmeditexistingbill savebill"), [&] {
        QList<DeptBillLine> lines = gridLines();
        for (DeptBillLine& l : lines) {
            l.consp = cell(l.row, Col9);
            // Labno, the column that holds the transaction number in dptbillform.
            l.labno = cell(l.row, 12);
            // A row typed in has no entry and gets an empty map, which marks it as a new line.
            l.stored = stored_.value(l.row);
        }
        const DeptBillOutcome out = rewriteDayLines(lines, tbdate->date(), deptList_, app().currentUser);
        // Written rows are blanked next. If their stored lines stayed, a line typed into such a
        // row later would be taken for the old one. Refused rows keep theirs for the next "&Ok".
        for (int row : out.writtenRows)
            stored_.remove(row);
        showOutcome(out);
        saved = true;
    });
    return saved;
}

// Departments are tested first, as the rewriting is refused without them. The consultant refusal
// names the service by its code here.
void frmeditexistingbill::okbt_Click()
{
    if (deptList_.isEmpty()) {
        msgBox(kNoDepartmentsMessage);
        return;
    }
    QString refusal;
    runHandler(this, QStringLiteral("frmeditexistingbill okbt"), [&] { refusal = consultantRefusal(gridLines(), true); });
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        MSHFlexGrid1->setFocus();
        return;
    }
    savebill();
}

// ---------------------------------------------------------------- registration

void registerDepartmentBillingForms()
{
    // The form is created without a parent and with an empty grid; columns, date and departments
    // come from load, which is registered beside it as a separate step.
    registerForm(QStringLiteral("dptbillform"), {[](const QVariantMap&) -> QWidget* {
                                                     auto* form = new dptbillform;
                                                     return form;
                                                 },
                                                 {},
                                                 loadOf(&dptbillform::load)});
    // Registered in the same way. Its grid gets its columns in load, and the lines come only with
    // "&Go".
    registerForm(QStringLiteral("frmeditexistingbill"), {[](const QVariantMap&) -> QWidget* {
                                                             auto* form = new frmeditexistingbill;
                                                             return form;
                                                         },
                                                         {},
                                                         loadOf(&frmeditexistingbill::load)});
}

}  // namespace vitalora
