/*
 * Takes the entry of one surgery for an in-patient bill and shows, saves or deletes it: charge
 * lines in four grids, OT and gas charges on a tab of their own, and a grand total. A code typed
 * in a grid is looked up by the cell editor's check, which fills the cells beside it, and
 * gridCommitted then moves the cursor on and refreshes that grid's total. gather() copies the
 * widgets into the SurgerySheet that totals and saving work from, and showSheet() goes the other
 * way. formLoad() sets the blank state at the start and after a save, delete or cancel.
 */
#include "ipd/bill/surgery_form.h"

#include "billing/bill_checks.h"
#include "billing/billing_pickers.h"
#include "billing/service_rate.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace vitalora {

namespace {

// These names fill Combo1 and are the keys under which addGroups stores the codes. The constructor
// and otAmounts repeat them as literals when they look a group up, so a spelling changed here
// alone would store a group under one name and look for it under another.
const QStringList kSurgeryGroups{QStringLiteral("Surgery"), QStringLiteral("Anesthisia"), QStringLiteral("Medicines"),
                                 QStringLiteral("OT Charges"), QStringLiteral("GAS")};

// The amount and total boxes show grouped amounts with two decimals, as the grids do.
QLineEdit* surgeryAmountBox(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* box = place(new QLineEdit(parent), name, x, y, w);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLineEdit* surgeryBox(QWidget* parent, const char* name, int x, int y, int w)
{
    return place(new QLineEdit(parent), name, x, y, w);
}

}  // namespace

// Builds the widgets and connections but loads nothing; formLoad() fills in the date and the
// proposed number later. Controls must be created before the event filter loop at the end, because
// findChildren sees only those that exist by then.
frmsurgery::frmsurgery(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmsurgery"));
    setWindowTitle(QStringLiteral("Surgery Details"));
    setFixedSize(760, 560);

    caption("Surgery No.", this, 12, 10, 104);
    TEXT3 = surgeryBox(this, "TEXT3", 118, 10, 95);
    caption("Ref. No.", this, 225, 10, 60);
    Text1 = surgeryBox(this, "Text1", 285, 10, 110);
    caption("Date", this, 410, 10, 40);
    kvdate1 = place(new QDateEdit(this), "kvdate1", 450, 10, 120);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    kvdate1->setCalendarPopup(true);
    patinfo = place(new QLabel(this), "patinfo", 585, 6, 165, 88);
    patinfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    caption("Op. Time", this, 12, 40, 104);
    Text2 = surgeryBox(this, "Text2", 118, 40, 90);
    caption("OUT Time", this, 215, 40, 100);
    Text4 = surgeryBox(this, "Text4", 315, 40, 90);
    caption("Anesthesia Start", this, 12, 70, 104);
    Text8 = surgeryBox(this, "Text8", 118, 70, 90);
    caption("Anesthesia End", this, 215, 70, 100);
    Text9 = surgeryBox(this, "Text9", 315, 70, 90);
    caption("Surgery Type", this, 415, 40, 85);
    Text10 = surgeryBox(this, "Text10", 500, 40, 80);
    Label14 = place(new QLabel(this), "Label14", 415, 70, 165);

    SSTab1 = place(new QTabWidget(this), "SSTab1", 12, 100, 736, 380);
    const auto page = [this](const char* title) {
        auto* w = new QWidget(SSTab1);
        SSTab1->addTab(w, QString::fromLatin1(title));
        return w;
    };
    // The order of these calls fixes the tab indexes: 0 surgery, 1 anaesthesia, 2 medicines, 3 OT
    // charges, 4 other. SSTab1_Click switches on these numbers and focusControl selects tabs 0 and
    // 1 by them, so a page put in between means changing both.
    QWidget* surgeryPage = page("S&urgery");
    QWidget* anaesthesiaPage = page("&Anesthesia");
    QWidget* medicinePage = page("&Medicines");
    QWidget* otPage = page("&OT Charges");
    QWidget* otherPage = page("&Other &Informations");

    fg1 = place(new QTableWidget(surgeryPage), "fg1", 6, 6, 718, 300);
    FG3 = place(new QTableWidget(anaesthesiaPage), "FG3", 6, 6, 718, 300);
    fg2 = place(new QTableWidget(medicinePage), "fg2", 6, 6, 718, 300);
    FG4 = place(new QTableWidget(otherPage), "FG4", 6, 6, 718, 300);
    caption("Total", surgeryPage, 480, 316, 50);
    stot = surgeryAmountBox(surgeryPage, "stot", 540, 316, 120);
    caption("Total", anaesthesiaPage, 480, 316, 50);
    atot = surgeryAmountBox(anaesthesiaPage, "atot", 540, 316, 120);
    caption("Total", medicinePage, 480, 316, 50);
    mtot = surgeryAmountBox(medicinePage, "mtot", 540, 316, 120);
    caption("Total", otherPage, 480, 316, 50);
    othtot = surgeryAmountBox(otherPage, "othtot", 540, 316, 120);

    caption("OT Charge", otPage, 20, 30, 90);
    TOTCHARGE = surgeryBox(otPage, "TOTCHARGE", 110, 30, 100);
    Label8 = place(new QLabel(otPage), "Label8", 220, 30, 260);
    caption("OT Amount", otPage, 490, 30, 80);
    totamt = surgeryAmountBox(otPage, "totamt", 570, 30, 120);
    caption("OT Gas", otPage, 20, 70, 90);
    TGASCHARGE = surgeryBox(otPage, "TGASCHARGE", 110, 70, 100);
    Label9 = place(new QLabel(otPage), "Label9", 220, 70, 260);
    caption("Gas Charges", otPage, 490, 70, 80);
    tgasamt = surgeryAmountBox(otPage, "tgasamt", 570, 70, 120);
    caption("Total", otPage, 490, 120, 80);
    ottot = surgeryAmountBox(otPage, "ottot", 570, 120, 120);

    caption("Grand Total", this, 460, 490, 80);
    txtTotal = surgeryAmountBox(this, "txtTotal", 540, 490, 150);
    // The boxes filled by the total methods cannot be typed into. totamt and tgasamt are left out
    // on purpose of the list: they are entries, and otAmounts keeps a figure already standing
    // there.
    for (QLineEdit* shown : {stot, atot, mtot, othtot, ottot, txtTotal})
        shown->setReadOnly(true);

    Command1 = button(QStringLiteral("&Save"), "Command1", this);
    Command1->setGeometry(12, 522, 90, 28);
    Command2 = button(QStringLiteral("&Cancel"), "Command2", this);
    Command2->setGeometry(110, 522, 90, 28);
    Command3 = button(QStringLiteral("&Delete"), "Command3", this);
    Command3->setGeometry(208, 522, 90, 28);
    Command5 = button(QStringLiteral("E&xit"), "Command5", this);
    Command5->setGeometry(306, 522, 90, 28);

    // The panel shares its area with the tabs. Being created after them it is stacked on top, so
    // it covers them when F5 shows it.
    Frame1 = place(new QGroupBox(QStringLiteral("Define groups"), this), "Frame1", 200, 150, 360, 200);
    Combo1 = place(new QComboBox(Frame1), "Combo1", 12, 26, 200);
    Combo1->addItems(kSurgeryGroups);
    Combo2 = place(new QComboBox(Frame1), "Combo2", 12, 60, 200);
    Command6 = button(QStringLiteral("Add &Groups"), "Command6", Frame1);
    Command6->setGeometry(230, 26, 110, 28);
    Command7 = button(QStringLiteral("C&lear Groups"), "Command7", Frame1);
    Command7->setGeometry(230, 62, 110, 28);
    Command4 = button(QStringLiteral("&Quit"), "Command4", Frame1);
    Command4->setGeometry(230, 98, 110, 28);
    Frame1->hide();

    // The grids' columns and widths (twips), their editors and their groups.
    buildGrid(fg1, {{"Surgery Code", 1200}, {"Surgery Type", 2500}, {"Doc. Type", 800}, {"Surgeon Code", 1200},
                    {"Surgeon", 3000}, {"Charges", 1200}});
    buildGrid(FG3, {{"Anesthesia Code", 1200}, {"Anesthesia Type", 2500}, {"Doc. Type", 800},
                    {"Anesthesist Code", 1200}, {"Anesthesist", 3000}, {"Charges", 1200}});
    buildGrid(fg2, {{"Medicine Code", 1500}, {"Medicines Used", 2500}, {"Quantity", 1500}, {"Rate", 2000},
                    {"Amount", 2500}});
    buildGrid(FG4, {{"Code", 1500}, {"Name", 2500}, {"Quantity", 1500}, {"Rate", 2000}, {"Amount", 2500}});
    setupDoctorGrid(fg1, "txt", "kvtxt", QStringLiteral("Surgery"));
    setupDoctorGrid(FG3, "TXT3", "KVTXT3", QStringLiteral("Anesthisia"));
    setupItemGrid(fg2, "txt2", "KVTXT2", QStringLiteral("Medicines"));
    // With no group name, itemCodeEntered skips the group filter, so this grid takes codes from
    // outside the defined groups.
    setupItemGrid(FG4, "txt4", "kvtxt4", QString());

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { cancel(); });
    connect(Command3, &QPushButton::clicked, this, [this] { deleteSurgery(); });
    connect(Command5, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(Command6, &QPushButton::clicked, this, [this] { addGroups(); });
    connect(Command7, &QPushButton::clicked, this, [this] { clearGroups(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Frame1->hide(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });

    // Every control passes its keys by the form first (F2, F3, F5, Esc; F6 on the grids), and the
    // boxes with a check on leaving are watched.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installFormKeys(this);
}

// The columns must come in the order of doctor_col or item_col, since the other methods reach
// cells by those indexes. The single row set at the end is the blank line to type into;
// gridCommitted and fillRows keep one below the entries.
void frmsurgery::buildGrid(QTableWidget* grid, const QList<std::pair<const char*, int>>& columns)
{
    grid->setColumnCount(int(columns.size()));
    QStringList headings;
    for (int c = 0; c < columns.size(); ++c) {
        headings << QString::fromLatin1(columns[c].first);
        grid->setColumnWidth(c, px(columns[c].second));
    }
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setRowCount(1);
}

namespace {

// The code editor and the amount editor of a grid, by their given names.
GridColumnEditor surgeryCodeEditor(const char* name)
{
    GridColumnEditor code;
    code.kind = CellEditorKind::Plain;
    // The lambda keeps the bare pointer and runs each time an editor is made, so name must outlive
    // the grid. The callers pass string literals, which do.
    code.create = [name](QWidget* p) { return named(new QLineEdit(p), name); };
    return code;
}

GridColumnEditor surgeryAmountEditor(const char* name)
{
    GridColumnEditor amount;
    amount.kind = CellEditorKind::Plain;
    amount.create = [name](QWidget* p) {
        auto* box = named(new ZevNum(p), name);
        box->setDecimals(2);
        return box;
    };
    amount.check = [](const QModelIndex& index, QVariant& value) {
        // A quantity stays a plain number; charges and rates are amounts, read by the money rule
        // and shown in the amount style.
        const bool quantity = index.column() == item_col::Qty && index.model()->columnCount() == item_col::Count;
        // Both kinds of grid use this check and a column number alone does not tell them apart, so
        // the width is tested too: the item grids have five columns, the doctor grids six.
        if (quantity) {
            value = numberText(toNumber(value));
            return true;
        }
        // On a refusal the user is told why and false goes back to the cell editor, with value
        // left as typed. An accepted amount is replaced by its own text, so the cell shows the
        // amount style whatever way it was keyed in.
        const TypedAmount typed = Amount::read(value.toString(), QStringLiteral("The charge"));
        if (!typed.refusal.isEmpty()) {
            msgBox(typed.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        value = typed.value.text();
        return true;
    };
    return amount;
}

}  // namespace

// One code editor serves three columns, and doctorCodeEntered tells them apart by the column it is
// given. The two name columns get no editor here because the lookups fill them.
void frmsurgery::setupDoctorGrid(QTableWidget* grid, const char* codeEditor, const char* amountEditor,
                                 const QString& group)
{
    auto* editing = new GridCellEditor(grid);
    GridColumnEditor code = surgeryCodeEditor(codeEditor);
    // The check answers true whatever the lookup finds. A lookup that ends without a code is not
    // refused; it turns value into an empty string, which then goes into the cell.
    code.check = [this, grid, group](const QModelIndex& index, QVariant& value) {
        runHandler(this, QStringLiteral("frmsurgery code"),
                   [&] { doctorCodeEntered(grid, index.row(), index.column(), value, group); });
        return true;
    };
    for (int column : {doctor_col::Code, doctor_col::DocType, doctor_col::Doctor})
        editing->setColumn(column, code);
    GridColumnEditor amount = surgeryAmountEditor(amountEditor);
    // The permission is asked with the charge standing in the cell before the edit, so the answer
    // can depend on the present amount, not on the one about to be typed.
    amount.mayOpen = [this, grid](const QModelIndex& index) {
        return canChangeRate(surgeryCellAmount(rowOf(grid, index.row()), index.column()).toDouble());
    };
    editing->setColumn(doctor_col::Charges, amount);
    connect(editing, &GridCellEditor::cellEdited, this,
            [this, grid](const QModelIndex& index) { gridCommitted(grid, index); });
}

// Code, quantity and rate get editors. The name comes from the lookup and the amount from
// gridCommitted, which works it out from the row.
void frmsurgery::setupItemGrid(QTableWidget* grid, const char* codeEditor, const char* amountEditor,
                               const QString& group)
{
    auto* editing = new GridCellEditor(grid);
    GridColumnEditor code = surgeryCodeEditor(codeEditor);
    code.check = [this, grid, group](const QModelIndex& index, QVariant& value) {
        runHandler(this, QStringLiteral("frmsurgery code"), [&] { itemCodeEntered(grid, index.row(), value, group); });
        return true;
    };
    editing->setColumn(item_col::Code, code);
    GridColumnEditor amount = surgeryAmountEditor(amountEditor);
    // A quantity may be opened freely; only the rate column asks canChangeRate, with the rate now
    // in the cell.
    amount.mayOpen = [this, grid](const QModelIndex& index) {
        return index.column() != item_col::Rate ||
               canChangeRate(surgeryCellAmount(rowOf(grid, index.row()), index.column()).toDouble());
    };
    editing->setColumn(item_col::Qty, amount);
    editing->setColumn(item_col::Rate, amount);
    connect(editing, &GridCellEditor::cellEdited, this,
            [this, grid](const QModelIndex& index) { gridCommitted(grid, index); });
}

// QTableWidget has no item for a cell that was never written and returns null for it, so such a
// cell reads as empty text.
QString frmsurgery::cell(const QTableWidget* grid, int row, int column) const
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses the cell's item when there is one. A new item passed to setItem belongs to the table,
// which deletes it.
void frmsurgery::setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// Gives one entry per column, empty cells included, so the result can be indexed by doctor_col or
// item_col without a length check.
QStringList frmsurgery::rowOf(const QTableWidget* grid, int row) const
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << cell(grid, row, c);
    return cells;
}

// The blank row at the bottom is included, as are rows blanked with F6, so code that receives
// these rows has to expect empty ones.
QList<QStringList> frmsurgery::rowsOf(const QTableWidget* grid) const
{
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << rowOf(grid, r);
    return rows;
}

void frmsurgery::fillRows(QTableWidget* grid, const QList<QStringList>& rows)
{
    // Each loaded line, then one empty row to type the next into.
    grid->clearContents();
    // Two loaded lines give three rows, the last one blank. With no lines the grid still has one
    // row to start in.
    grid->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            setCell(grid, r, c, rows[r][c]);
}

// Looks the patient up from the bill number in Text1 at each call, so it follows the box without a
// copy to keep in step. Callers that need it for several services fetch it once.
QString frmsurgery::patientCode() const
{
    return lookupField(QStringLiteral("patno"), Text1->text().trimmed(), QStringLiteral("bills"),
                       QStringLiteral("pcode"));
}

// An empty optional means the group has not been defined, and the user has already been told so;
// callers blank the code and stop without a second message.
std::optional<QString> frmsurgery::groupFilter(const QString& group)
{
    const std::optional<QStringList> codes = surgeryGroupCodes(group);
    if (!codes) {
        msgBox(missingGroupMessage(), MsgButtons::Ok, MsgIcon::Critical);
        return std::nullopt;
    }
    return quotedCodeList(*codes);
}

// value is both input and result: it arrives as typed and leaves as the code to store in the
// edited cell. Cells beside it are written directly with setCell. The column decides which lookup
// runs.
bool frmsurgery::doctorCodeEntered(QTableWidget* grid, int row, int column, QVariant& value, const QString& group)
{
    const bool surgeryGrid = grid == fg1;
    if (column == doctor_col::Code) {
        const std::optional<QString> filter = groupFilter(group);
        if (!filter) {
            value = QString();
            return true;
        }
        QString code = value.toString();
        const ZqServiceDetails service = pickService(code, false, nullptr, *filter);
        value = service.code;
        // Written before the test for an empty code, so that a lookup that finds nothing also
        // removes the name of the service that stood there.
        setCell(grid, row, doctor_col::Name, service.name);
        if (service.code.isEmpty())
            return true;
        // On the surgery grid a service of this type also stands as its own surgeon: its code and
        // name are copied into the surgeon cells, where they can still be changed. The anaesthesia
        // grid does not do this.
        if (surgeryGrid && service.typ.trimmed() == u"3") {
            setCell(grid, row, doctor_col::Doctor, service.code);
            setCell(grid, row, doctor_col::DoctorName, service.name);
        }
        // The rate is asked for the date on the form, at midnight, so a surgery entered late does
        // not depend on the hour or the day of typing.
        QDateTime day = localDateTime(kvdate1->date(), QTime(0, 0));
        bool opd = false;
        const double rate = GetServrate(service.code, surgeryGrid ? patientCode() : QString(),
                                        Text1->text().trimmed(), day, nullptr, nullptr, QString(), opd, QString());
        setCell(grid, row, doctor_col::Charges, formatAmount(rate));
    } else if (column == doctor_col::DocType) {
        value = validateMasterCode(this, value.toString(), QStringLiteral("code"), QStringLiteral("doctyp"),
                                   QStringLiteral("select * from doctyp"), QStringLiteral("code"),
                                   QStringLiteral("code`name"));
    } else if (column == doctor_col::Doctor) {
        // Without a chosen consultant both the code and the name are blanked, so that a name is
        // not left beside an empty code.
        const std::optional<ZqServiceDetails> doctor = pickConsultantService(value.toString());
        value = doctor ? doctor->code : QString();
        setCell(grid, row, doctor_col::DoctorName, doctor ? doctor->name : QString());
    }
    return true;
}

// One entry can bring several services. The first belongs to the edited row and its code goes back
// through value; the others are spread over free rows further down. A group that is not defined
// blanks the code and ends the entry before any lookup.
bool frmsurgery::itemCodeEntered(QTableWidget* grid, int row, QVariant& value, const QString& group)
{
    QString filter;
    if (!group.isEmpty()) {
        const std::optional<QString> groupCodes = groupFilter(group);
        if (!groupCodes) {
            value = QString();
            return true;
        }
        filter = *groupCodes;
    }
    QString code = value.toString();
    Collection<ZqServiceDetails> further;
    const ZqServiceDetails first = pickService(code, true, &further, filter);
    value = first.code;
    if (first.code.isEmpty()) {
        setCell(grid, row, item_col::Name, QString());
        return true;
    }
    // The collection counts from 1, so the loop runs up to and including count(). The list then
    // has the edited row's service first, which the i > 0 tests below rely on.
    QList<ZqServiceDetails> services{first};
    for (qsizetype i = 1; i <= further.count(); ++i)
        services << further.item(i);
    const QString patient = patientCode();
    int target = row;
    for (int i = 0; i < services.size(); ++i) {
        // For example, with three services entered in row 0 of a three-row grid where row 1 has a
        // name and row 2 is blank, the second goes to row 2. The search for the third starts at
        // row 3, finds the end of the grid, and one row is added.
        if (i > 0) {
            // The next row whose name is blank below the last one filled; a new row when none.
            int free = target + 1;
            while (free < grid->rowCount() && !cell(grid, free, item_col::Name).trimmed().isEmpty())
                ++free;
            if (free >= grid->rowCount())
                grid->setRowCount(free + 1);
            target = free;
        }
        const ZqServiceDetails& s = services[i];
        QDateTime day = localDateTime(kvdate1->date(), QTime(0, 0));
        bool opd = false;
        const double rate =
            GetServrate(s.code, patient, Text1->text().trimmed(), day, nullptr, nullptr, QString(), opd, QString());
        // The edited row is skipped because its code is handed back through value. The added rows
        // have no editor behind them and need theirs written here.
        if (i > 0)
            setCell(grid, target, item_col::Code, s.code);
        setCell(grid, target, item_col::Name, s.name);
        // With a quantity of one the amount equals the rate. The amount has to be set here for the
        // added rows, because gridCommitted recalculates only the row that was edited.
        setCell(grid, target, item_col::Qty, QStringLiteral("1"));
        setCell(grid, target, item_col::Rate, formatAmount(rate));
        setCell(grid, target, item_col::Amount, formatAmount(rate));
    }
    return true;
}

// Runs after the editor has stored its value, so the row read here already holds the new text. It
// finishes the line, puts the cursor on the next cell to fill and brings the grid's total up to
// date.
void frmsurgery::gridCommitted(QTableWidget* grid, const QModelIndex& index)
{
    const int row = index.row();
    const int column = index.column();
    // An entry in the last row adds a blank one: row 4 of a five-row grid makes it six rows. This
    // must come before the cursor moves, since stepping to the next row relies on that row being
    // there.
    if (row == grid->rowCount() - 1)
        grid->setRowCount(grid->rowCount() + 1);
    const bool doctors = grid == fg1 || grid == FG3;
    if (!doctors)
        setCell(grid, row, item_col::Amount, surgeryRowAmount(rowOf(grid, row)).text());
    int nextRow = row;
    int nextColumn = 0;
    // The cursor skips the columns that are filled by lookup. A doctor line goes code, doctor
    // type, doctor, charges; after the charges in row 2 it stands in column 0 of row 3. An item
    // line goes code, quantity, rate, then the next row.
    if (doctors) {
        if (column == doctor_col::Code)
            nextColumn = doctor_col::DocType;
        else if (column == doctor_col::DocType)
            nextColumn = doctor_col::Doctor;
        else if (column == doctor_col::Doctor)
            nextColumn = doctor_col::Charges;
        else
            ++nextRow;
    } else {
        if (column == item_col::Code || column == item_col::Name)
            nextColumn = item_col::Qty;
        else if (column == item_col::Qty)
            nextColumn = item_col::Rate;
        else
            ++nextRow;
    }
    grid->setFocus();
    grid->setCurrentCell(nextRow, nextColumn);
    // Only the total on the grid's own page changes here. The grand total follows when a tab is
    // chosen, when the focus leaves the tab bar, or at the save.
    gridTotal(grid);
}

void frmsurgery::gridTotal(QTableWidget* grid)
{
    if (grid == fg1)
        SURGERYTOTAL();
    else if (grid == FG3)
        anesthesiatotal();
    else if (grid == fg2)
        medicinetotal();
    else
        othertotal();
}

// Returns the sum as well as showing it, because otAmounts needs it as the base for its
// percentages and so need not read it back from the box.
Amount frmsurgery::SURGERYTOTAL()
{
    const Amount sum = surgeryGridSum(rowsOf(fg1), doctor_col::Charges);
    stot->setText(sum.text());
    return sum;
}

void frmsurgery::anesthesiatotal()
{
    atot->setText(surgeryGridSum(rowsOf(FG3), doctor_col::Charges).text());
}

void frmsurgery::medicinetotal()
{
    mtot->setText(surgeryGridSum(rowsOf(fg2), item_col::Amount).text());
}

void frmsurgery::othertotal()
{
    othtot->setText(surgeryGridSum(rowsOf(FG4), item_col::Amount).text());
}

// Adds the two amount boxes as they stand: 250.00 and 100.50 show as 350.50. An exact half in the
// third decimal goes to the even digit, so 0.125 becomes 0.12.
void frmsurgery::OTtotal()
{
    ottot->setText(formatAmount(roundHalfEven(toNumber(tgasamt->text()) + toNumber(totamt->text()), 2)));
}

// Worked out from the gathered lines and the two OT amounts, not from the page totals, so a page
// total that has not been refreshed yet cannot distort it.
void frmsurgery::totalamt()
{
    txtTotal->setText(surgeryGrandTotal(gather()).text());
}

// Proposes the service and amount for OT charges and gas from their groups. The surgery total is
// recalculated first so that the percentage is applied to the lines as they are now, even if the
// surgery page has not been opened since.
void frmsurgery::otAmounts()
{
    const Amount surgeryTotal = SURGERYTOTAL();
    const auto fill = [&](const QString& group, QLineEdit* code, QLabel* name, QLineEdit* amount) {
        // An amount other than zero is kept, whether typed, loaded or filled in earlier, and does
        // not follow later changes to the surgery charges. Setting the box to zero makes the
        // proposal come again on the next visit to the tab.
        if (toNumber(amount->text()) != 0)
            return;
        if (!surgeryGroupCodes(group)) {
            msgBox(missingGroupMessage(), MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
        double percent = 0;
        // When the group yields no service, the code and name stay as they are and the amount is
        // worked out with a percentage of zero. Leaving this lambda early ends only the one
        // charge; the other is still tried.
        if (const std::optional<GroupService> service = groupService(group)) {
            code->setText(service->code);
            name->setText(service->name);
            percent = service->perc;
        }
        amount->setText(otAmountOf(percent, surgeryTotal).text());
    };
    fill(QStringLiteral("OT Charges"), TOTCHARGE, Label8, totamt);
    fill(QStringLiteral("GAS"), TGASCHARGE, Label9, tgasamt);
}

// Refreshes the figures of the page being opened and then the grand total. The grid pages also
// give their grid the focus so that typing can begin at once.
void frmsurgery::SSTab1_Click(int tab)
{
    // A failure here is logged, not shown: the tab is still chosen.
    const auto logged = [this](const Error& e) {
        setCurrentError(e);
        writeLog(this, 1, QStringLiteral("While Clicking Tabs"), false);
    };
    runGuarded([&] {
        switch (tab) {
        case 0:
            trySetFocus(fg1);
            SURGERYTOTAL();
            break;
        case 1:
            trySetFocus(FG3);
            anesthesiatotal();
            break;
        case 2:
            trySetFocus(fg2);
            medicinetotal();
            break;
        // otAmounts has to run before OTtotal, which adds up the very boxes it fills.
        case 3:
            otAmounts();
            OTtotal();
            break;
        case 4:
            trySetFocus(FG4);
            othertotal();
            break;
        default:
            break;
        }
        // Last, because gather() reads the OT amounts that the case above may just have filled in.
        totalamt();
    }, logged);
}

// Copies texts as they stand, without trimming or checking; judging the sheet is left to
// surgerySaveRefusal and the functions after it. A new input control reaches the save only if it
// is added here, and comes back only if showSheet sets it.
SurgerySheet frmsurgery::gather() const
{
    SurgerySheet s;
    s.TEXT3 = TEXT3->text();
    s.Text1 = Text1->text();
    s.kvdate1 = kvdate1->date();
    s.Text2 = Text2->text();
    s.Text4 = Text4->text();
    s.Text8 = Text8->text();
    s.Text9 = Text9->text();
    s.Text10 = Text10->text();
    s.fg1 = rowsOf(fg1);
    s.FG3 = rowsOf(FG3);
    s.fg2 = rowsOf(fg2);
    s.FG4 = rowsOf(FG4);
    s.TOTCHARGE = TOTCHARGE->text();
    s.Label8 = Label8->text();
    s.totamt = totamt->text();
    s.TGASCHARGE = TGASCHARGE->text();
    s.Label9 = Label9->text();
    s.tgasamt = tgasamt->text();
    s.stored = stored_;
    return s;
}

// Leaves every field empty, one blank row in each grid, and the date at the server's. It does not
// touch the chosen tab or the group panel.
void frmsurgery::clearForm()
{
    for (QLineEdit* box : {TEXT3, Text1, Text2, Text4, Text8, Text9, Text10, TOTCHARGE, TGASCHARGE})
        box->clear();
    for (QLineEdit* box : {txtTotal, stot, atot, mtot, othtot, ottot, totamt, tgasamt})
        box->clear();
    for (QLabel* label : {patinfo, Label14, Label8, Label9})
        label->clear();
    for (QTableWidget* grid : {fg1, FG3, fg2, FG4}) {
        grid->clearContents();
        grid->setRowCount(1);
        grid->setCurrentCell(0, 0);
    }
    kvdate1->setDate(serverDate().date());
    // TEXT3_LostFocus and Text1_Validate lock these boxes once a number is accepted. They have to
    // be opened again here, or the next surgery could not be keyed in.
    TEXT3->setEnabled(true);
    Text1->setEnabled(true);
    stored_ = false;
}

// Has no handler of its own; save, delete and cancel call it inside runHandler so that a failure
// in its queries is reported there.
void frmsurgery::formLoad()
{
    clearForm();
    {
        // Going back to the first tab would otherwise fire SSTab1_Click, which moves the focus and
        // runs the totals on a form that is still being set up.
        const QSignalBlocker quiet(SSTab1);
        SSTab1->setCurrentIndex(0);
    }
    Combo1->setCurrentIndex(0);
    // showGroups makes Combo2 visible, so hiding it has to come after.
    showGroups();
    Combo2->hide();
    // Follows clearForm, which would wipe the number again.
    TEXT3->setText(proposeSurgeryNumber());
    trySetFocus(TEXT3);
}

// Expects a form that was just cleared: an absent patient block, for one, is skipped and not
// blanked. The number box is left to the caller, which puts it back before calling.
void frmsurgery::showSheet(const LoadedSurgery& loaded)
{
    const SurgerySheet& s = loaded.sheet;
    // Disabling a box that has the focus can send it a focus-out. While the flag is set
    // Text1_Validate returns at once, so the stored bill number is not looked up again as if it
    // had been typed.
    settingRef_ = true;
    Text1->setText(s.Text1);
    Text1->setEnabled(false);
    settingRef_ = false;
    if (!loaded.patientBlock.isEmpty())
        patinfo->setText(loaded.patientBlock);
    kvdate1->setDate(s.kvdate1);
    Text2->setText(s.Text2);
    Text4->setText(s.Text4);
    Text8->setText(s.Text8);
    Text9->setText(s.Text9);
    Text10->setText(s.Text10);
    Label14->setText(loaded.surgeryTypeName.isEmpty() ? s.Text10 : loaded.surgeryTypeName);
    // The total is first shown as it was loaded. The next call of totalamt replaces it with one
    // worked out from the lines.
    txtTotal->setText(loaded.total);
    // A surgery without lines or OT codes keeps its page totals empty, as clearForm left them,
    // instead of having them calculated.
    const bool anyLine = !s.fg1.isEmpty() || !s.FG3.isEmpty() || !s.fg2.isEmpty() || !s.FG4.isEmpty() ||
                         !s.TOTCHARGE.isEmpty() || !s.TGASCHARGE.isEmpty();
    fillRows(fg1, s.fg1);
    fillRows(FG3, s.FG3);
    fillRows(fg2, s.fg2);
    fillRows(FG4, s.FG4);
    TOTCHARGE->setText(s.TOTCHARGE);
    Label8->setText(s.Label8);
    totamt->setText(s.totamt);
    TGASCHARGE->setText(s.TGASCHARGE);
    Label9->setText(s.Label9);
    tgasamt->setText(s.tgasamt);
    if (anyLine) {
        SURGERYTOTAL();
        medicinetotal();
        OTtotal();
        anesthesiatotal();
        othertotal();
    }
    // Set last, so a failure while the sheet is being shown does not leave the form marked as a
    // stored surgery. clearForm takes the mark away.
    stored_ = true;
}

// Leaving the number box decides between an old and a new surgery. If the number is stored, its
// sheet replaces what is on the form; if not, the form stays as it is for a new entry.
// searchSurgery also calls this directly to load its choice.
void frmsurgery::TEXT3_LostFocus()
{
    // loading_ is set while the F3 list is open, when the focus leaves the box without a number
    // having been entered. A locked box has already been dealt with.
    if (loading_ || !TEXT3->isEnabled())
        return;
    runHandler(this, QStringLiteral("frmsurgery TEXT3"), [this] {
        if (const std::optional<LoadedSurgery> loaded = loadSurgery(TEXT3->text())) {
            // Nothing typed before stays under a stored surgery.
            const QString number = TEXT3->text();
            // This empties TEXT3 as well, which is why the number was put aside and is written
            // back before the sheet is shown.
            clearForm();
            TEXT3->setText(number);
            showSheet(*loaded);
        }
    });
    // A number left in the box stays the surgery's; an empty box is not locked, so that the number
    // the save asks for can still be typed.
    if (!TEXT3->text().trimmed().isEmpty())
        TEXT3->setEnabled(false);
}

// Accepts a bill number for an in-patient not yet discharged, shows the patient beside it and
// locks the box, so that the lines priced for this patient cannot end up under another bill.
void frmsurgery::Text1_Validate()
{
    if (settingRef_ || !Text1->isEnabled())
        return;
    runHandler(this, QStringLiteral("frmsurgery Text1"), [this] {
        // The same condition goes into the list and into the check of a typed number, so both
        // follow one rule. The null test is needed because in SQL a null compared with <> is not
        // true, and bills with no discharge mark would drop out.
        const QString open = QStringLiteral(" bills.typ='I' and (bills.discharge is null or bills.discharge<>'Y') ");
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("BILLS");
        lookup.listQuery = SqlFragment(QStringLiteral(" select patno,bdate,pcode,patient.name as name from bills,patient "
                                                      "where patient.code=bills.pcode and") +
                                       open);
        lookup.orderField = QStringLiteral("Patno");
        lookup.orderChoices = QStringLiteral("Patno`name");
        lookup.condition = SqlFragment(open);
        lookup.listCaption = QStringLiteral("Search Regd no ");
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
        // Without a patient block the box stays open, so another number can be tried.
        const QString block = Text1->text().trimmed().isEmpty() ? QString() : surgeryPatientBlock(Text1->text());
        if (!block.isEmpty()) {
            patinfo->setText(block);
            Text1->setEnabled(false);
        }
    });
}

// An accepted surgery type shows its name and sends the cursor to the surgery grid, the next thing
// to fill. With an empty code the focus goes where the user was heading.
void frmsurgery::Text10_Validate()
{
    runHandler(this, QStringLiteral("frmsurgery Text10"), [this] {
        const QString code = validateMasterCode(this, Text10->text(), QStringLiteral("code"),
                                                QStringLiteral("surgerytyp"), QStringLiteral("select * from surgerytyp"),
                                                QStringLiteral("code"), QStringLiteral("code`name"));
        Text10->setText(code);
        if (!code.isEmpty()) {
            Label14->setText(lookupByCode(code, QStringLiteral("surgerytyp"), nullptr, nullptr, QStringLiteral("name")));
            trySetFocus(fg1);
        }
    });
}

// Serves both OT code boxes, and the box given decides which label takes the name. The amount is
// not touched; otAmounts proposes it when the tab is chosen.
void frmsurgery::otCode_Validate(QLineEdit* box)
{
    runHandler(this, QStringLiteral("frmsurgery OT code"), [&] {
        QString code = box->text();
        const ZqServiceDetails service = pickService(code, false, nullptr, QString());
        box->setText(service.code);
        (box == TOTCHARGE ? Label8 : Label9)->setText(service.name);
    });
}

void frmsurgery::focusControl(const QString& name)
{
    if (name.isEmpty())
        return;
    // These two grids sit on their own tabs, and a widget on a hidden tab is not visible, so the
    // tab is brought up before the focus is set. Other controls are looked for by object name
    // without changing the tab.
    if (name == u"fg1" || name == u"FG3")
        SSTab1->setCurrentIndex(name == u"fg1" ? 0 : 1);
    if (auto* control = findChild<QWidget*>(name))
        setFocusIfVisible(control);
}

// Checks the sheet, shows the notices, saves, and either clears the form or puts the user on the
// control to be corrected. After a refusal the entries stay on the form.
void frmsurgery::save()
{
    bool saved = false;
    runHandler(this, QStringLiteral("frmsurgery save"), [&] {
        // Changes only the total on screen, so the user sees the current figure behind the
        // messages. The sheet does not carry that box.
        totalamt();
        const SurgerySheet sheet = gather();
        // The first check that returns a message ends the attempt: the registration is tested only
        // when the sheet itself passes, and saveSurgery runs only when both are silent.
        SurgeryOutcome outcome = surgerySaveRefusal(sheet);
        if (outcome.message.isEmpty())
            outcome.message = surgeryRegistrationRefusal(sheet.Text1, "SAVE");
        if (outcome.message.isEmpty()) {
            // The notices come before the save takes the bill row.
            for (const QString& notice : surgeryNotices(sheet))
                msgBox(notice);
            outcome = saveSurgery(sheet);
        }
        if (outcome.done) {
            saved = true;
            return;
        }
        msgBox(outcome.message);
        // When the outcome brings another number, the box is opened to show it and the stored mark
        // is dropped, so that the next save does not pass the form off as the surgery that was
        // loaded.
        if (!outcome.nextNumber.isEmpty()) {
            TEXT3->setEnabled(true);
            TEXT3->setText(outcome.nextNumber);
            stored_ = false;
        }
        // Asked for a number: the box takes one.
        if (outcome.focus == u"TEXT3" && TEXT3->text().trimmed().isEmpty())
            TEXT3->setEnabled(true);
        // Comes after the number box may have been enabled, since a disabled box cannot take the
        // focus.
        focusControl(outcome.focus);
    });
    // Clearing runs in a second handler, outside the first, so that an error while preparing the
    // blank form is not reported as a failed save.
    if (saved)
        runHandler(this, QStringLiteral("frmsurgery load"), [this] { formLoad(); });
}

// The refusals are tested before the question, so the user is not asked to confirm a deletion that
// cannot go ahead. Answering no leaves the form as it was.
void frmsurgery::deleteSurgery()
{
    bool deleted = false;
    runHandler(this, QStringLiteral("frmsurgery delete"), [&] {
        SurgeryOutcome outcome = surgeryDeleteRefusal(TEXT3->text(), Text1->text());
        if (outcome.message.isEmpty()) {
            if (!askYesNo(QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THE RECORD"), {}, 2))
                return;
            // The namespace is needed: inside the class the plain name would find this method,
            // which takes no arguments, and not the free function.
            outcome = vitalora::deleteSurgery(TEXT3->text(), Text1->text());
        }
        if (outcome.done) {
            deleted = true;
            return;
        }
        msgBox(outcome.message);
        focusControl(outcome.focus);
    });
    if (deleted)
        runHandler(this, QStringLiteral("frmsurgery load"), [this] { formLoad(); });
}

void frmsurgery::cancel()
{
    runHandler(this, QStringLiteral("frmsurgery cancel"), [this] { formLoad(); });
}

void frmsurgery::closeForm()
{
    closeFormWindow(this);
}

// F3 picks a stored surgery from a list and loads it by the same path as a typed number. If
// nothing is chosen only the number is emptied; the rest of the form stays.
void frmsurgery::searchSurgery()
{
    loading_ = true;
    QString chosen;
    runHandler(this, QStringLiteral("frmsurgery F3"), [&] {
        CodeLookup lookup;
        lookup.keyField = QStringLiteral("surgerycode");
        lookup.table = QStringLiteral("SURGERY");
        lookup.listQuery = SqlFragment(QStringLiteral("select surgerycode, bdate from SURGERY"));
        lookup.orderField = QStringLiteral("surgerycode");
        lookup.callingForm = this;
        chosen = validateCode(lookup);
    });
    // Has to be reset before TEXT3_LostFocus is called below, which does nothing while the flag is
    // set.
    loading_ = false;
    if (!chosen.isEmpty()) {
        clearForm();
        TEXT3->setText(chosen);
    } else {
        TEXT3->clear();
    }
    // The box may have been locked by an earlier number, and TEXT3_LostFocus ignores a locked box.
    TEXT3->setEnabled(true);
    TEXT3_LostFocus();
}

void frmsurgery::Combo1_Click()
{
    runHandler(this, QStringLiteral("frmsurgery groups"), [this] { showGroups(); });
}

// Replaces the shown list with the codes stored for the group chosen in Combo1. Called from
// formLoad and whenever another group is picked.
void frmsurgery::showGroups()
{
    Combo2->show();
    Combo2->clear();
    Combo2->addItems(storeGroupCodes(kSurgeryFormName, Combo1->currentText()));
    if (Combo2->count() > 0)
        Combo2->setCurrentIndex(0);
}

// Lets the user pick the codes for the group chosen in Combo1 and stores them under that name.
// groupFilter later limits the grid lookups to these codes, and otAmounts takes its service from
// the two OT groups.
void frmsurgery::addGroups()
{
    runHandler(this, QStringLiteral("frmsurgery add groups"), [this] {
        const QString group = Combo1->currentText();
        QStringList codes;
        // These two groups take a single service, because otAmounts fills one code and one amount
        // for each. The other groups allow several codes.
        if (group == u"OT Charges" || group == u"GAS") {
            QString code;
            codes << pickService(code, false, nullptr, QString()).code;
        } else {
            CodeLookup lookup;
            lookup.keyField = QStringLiteral("code");
            lookup.table = QStringLiteral("DMAST");
            lookup.listQuery =
                SqlFragment(QStringLiteral("select code, name from DMAST where notinuse is null or notinuse = 0"));
            lookup.orderField = QStringLiteral("code");
            lookup.orderChoices = QStringLiteral("code`name");
            lookup.multiSelect = true;
            // The collection is held by a shared pointer, so codes that the lookup adds to it can
            // be read here after the call.
            lookup.selectedCodes = std::make_shared<Collection<QString>>();
            lookup.callingForm = this;
            // The first code chosen comes back as the answer, the others in the collection.
            const QString first = validateCode(lookup);
            if (!first.isEmpty())
                codes << first;
            // Counts from 1, and skips codes already taken without regard to case: a first code A1
            // with A1, a1 and B2 in the collection gives A1 and B2.
            for (qsizetype i = 1; i <= lookup.selectedCodes->count(); ++i)
                if (!codes.contains(lookup.selectedCodes->item(i), Qt::CaseInsensitive))
                    codes << lookup.selectedCodes->item(i);
        }
        replaceStoreGroup(kSurgeryFormName, group, codes);
        Combo2->addItems(codes);
        if (Combo2->count() > 0)
            Combo2->setCurrentIndex(0);
    });
}

// Empties the list on the screen; the stored group is not written here.
void frmsurgery::clearGroups()
{
    Combo2->clear();
}

// Returns true when the key was used up. Called from the event filter for keys pressed in a
// control and from keyPressEvent for those that reach the form itself.
bool frmsurgery::formKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeForm();
        return true;
    case Qt::Key_F3:
        searchSurgery();
        return true;
    case Qt::Key_F5:
        // The group panel opens and closes only for a manager, but the key counts as used either
        // way and does not travel on.
        if (isManager(true))
            Frame1->setVisible(!Frame1->isVisible());
        return true;
    case Qt::Key_F2:
        // Steps to the next tab and wraps round: from index 4 of five tabs, 5 % 5 gives 0.
        SSTab1->setCurrentIndex((SSTab1->currentIndex() + 1) % SSTab1->count());
        return true;
    default:
        return false;
    }
}

// F6 blanks the current line. The row itself stays, so the rows below keep their positions and the
// blank one at the bottom is still there.
bool frmsurgery::gridKey(QTableWidget* grid, QKeyEvent* event)
{
    if (event->key() != Qt::Key_F6)
        return false;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row < 0)
        return true;
    // The question box takes the focus, so the grid gets it back whatever the answer. The grid of
    // other items is blanked without asking.
    if (grid != FG4) {
        const bool yes = askYesNo(QStringLiteral("Want to delete this Row"), {}, 2);
        grid->setFocus();
        if (!yes)
            return true;
    }
    // Cells are written directly, without the editor, so gridCommitted does not run and the total
    // has to be refreshed below.
    for (int c = 0; c < grid->columnCount(); ++c)
        setCell(grid, row, c, QString());
    grid->setCurrentCell(row, column);
    gridTotal(grid);
    return true;
}

// Watches the child controls for three things: shortcut keys, entry into the time boxes, and
// leaving a box that has a check. Keys that are used up stop here; focus events are passed on
// after the check.
bool frmsurgery::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The grid sees the key first, as F6 has a meaning only there. Any other key falls through
        // to the form's own keys.
        if (auto* grid = qobject_cast<QTableWidget*>(watched); grid && gridKey(grid, key))
            return true;
        if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F3 || key->key() == Qt::Key_F5 ||
            key->key() == Qt::Key_Escape)
            return formKey(key);
    } else if (event->type() == QEvent::FocusIn) {
        // The old time is selected on entry, so typing replaces it.
        if (watched == Text2 || watched == Text4 || watched == Text8 || watched == Text9)
            static_cast<QLineEdit*>(watched)->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        const auto* leave = static_cast<QFocusEvent*>(event);
        // Cancel is handed over as the button to leave for, since a lookup that opens on the way
        // to it would only get in the way. When the leave is not to be checked the box still gets
        // its event.
        if (!isCheckedLeave(leave, Command2))
            return false;
        if (watched == TEXT3)
            TEXT3_LostFocus();
        else if (watched == Text1)
            Text1_Validate();
        else if (watched == Text2 || watched == Text4 || watched == Text8 || watched == Text9) {
            auto* box = static_cast<QLineEdit*>(watched);
            box->setText(surgeryTimeText(box->text()));
        } else if (watched == Text10)
            Text10_Validate();
        else if (watched == TOTCHARGE || watched == TGASCHARGE)
            otCode_Validate(static_cast<QLineEdit*>(watched));
        else if (watched == totamt)
            totamt->setText(Amount::asShown(toNumber(totamt->text())).text());
        else if (watched == SSTab1)
            totalamt();
    }
    // The control has to receive its own focus event even after a check has run, to finish its
    // normal handling of it.
    return QWidget::eventFilter(watched, event);
}

// Catches keys that no child control used, so the shortcuts also work when none of them has the
// focus.
void frmsurgery::keyPressEvent(QKeyEvent* event)
{
    if (!formKey(event))
        QWidget::keyPressEvent(event);
}

// The first function makes the window and ignores its arguments; formLoad is handed over
// separately as the load step, because the constructor leaves the form without a date or number.
void registerSurgeryForm()
{
    registerForm(QStringLiteral("frmsurgery"),
                 {[](const QVariantMap&) -> QWidget* { return new frmsurgery; }, {}, loadOf(&frmsurgery::formLoad)});
}

}  // namespace vitalora
