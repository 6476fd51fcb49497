/*
 * Runs three windows that correct stored OPD receipts: one deletes a receipt, one reopens a
 * receipt or registration for billing, and one edits a receipt's service lines. In the first two,
 * a typed number is looked up when the cursor leaves its box, and the button then asks a rule
 * function for a refusal text, where empty means go ahead. The third keeps its lines in lines_,
 * parallel to the grid rows: an edit passes the column's check, rowtotal carries it into lines_,
 * and save writes lines_, not the cells. Its receipt number has to be set before the grid is
 * filled, which the registration at the end arranges.
 */
#include "opd/receipt_corrections_form.h"

#include "billing/bill_checks.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

// frmdelReciept ------------------------------------------------------------------------------

frmdelReciept::frmdelReciept(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdelReciept"));
    setWindowTitle(QStringLiteral("Reciept No."));
    resize(400, 170);
    place(new QLabel(QStringLiteral("Delete Reciept"), this), "lblHeading", 16, 10, 300);
    place(new QLabel(QStringLiteral("Reciept No."), this), "Label1", 16, 50, 100);
    Text1 = edit(this, "Text1", 120, 50, 150);
    Command1 = button(QStringLiteral("&Delete"), "Command1", this);
    Command1->setGeometry(120, 110, 100, 32);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(230, 110, 100, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    Text1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// Looks the typed number up in Payment with the deletable receipts as pick list, and writes back
// the number the lookup settled on. It also leaves the receipt's date in delreceiptdate, which
// Command1_Click uses for its day-close check.
void frmdelReciept::Text1_Validate()
{
    runHandler(this, QStringLiteral("frmdelReciept Text1_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = QStringLiteral("Rectno");
        lookup.table = QStringLiteral("Payment");
        lookup.listQuery = deletableReceiptsQuery();
        lookup.orderField = QStringLiteral("PAYMENT.rectno||rectno");
        lookup.orderChoices = QStringLiteral("rectno`patno`Bdate");
        lookup.fetchFields = true;
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("AMT"));
        lookup.fields->add(QStringLiteral("Bdate"));
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
        // Two field names go in, so a count above two means the lookup added to the list. Only
        // then is the date read, and by the number now in Text1, which may differ from the one
        // typed.
        if (lookup.fields->count() > 2)
            delreceiptdate = toDateValue(lookupField(QStringLiteral("rectno"), Text1->text().trimmed(),
                                                     QStringLiteral("PAYMENT"), QStringLiteral("bdate")));
    });
}

// Deletes in the order day check, empty number, question, deletion, so that nothing is touched
// before the user has agreed.
void frmdelReciept::Command1_Click()
{
    runHandler(this, QStringLiteral("frmdelReciept Command1_Click"), [this] {
        // The date is the one kept by the last Text1_Validate; while it is invalid this early
        // check is skipped. It spares the user a question about a receipt in a closed day, while
        // deleteReceipt has its own check inside the transaction.
        if (delreceiptdate.isValid() && isDayClosed(delreceiptdate, true))
            return;
        const QString number = Text1->text().trimmed();
        if (number.isEmpty()) {
            msgBox(QStringLiteral("Please enter a Reciept No."));
            return;
        }
        if (!askYesNo(QStringLiteral("Are You sure You want to delete Reciept No.") + number, {}, 2))
            return;
        // A refusal leaves the number in the box, so it can be read and corrected. The box is
        // cleared only after a deletion that went through.
        if (const QString refusal = deleteReceipt(number); !refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        Text1->clear();
        msgBox(QStringLiteral("Done"));
        trySetFocus(Command2);
    });
}

// Checks the number when Text1 loses the focus. A hidden window or a blank box is not checked, so
// the form can be left without entering a number. The event is passed on in either case, because
// the line edit needs its own focus handling.
bool frmdelReciept::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2) && !Text1->text().trimmed().isEmpty())
        Text1_Validate();
    return QWidget::eventFilter(watched, event);
}

// frmopdupdt ---------------------------------------------------------------------------------

frmopdupdt::frmopdupdt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmopdupdt"));
    setWindowTitle(QStringLiteral("Update OPD"));
    resize(380, 170);
    Option1 = place(new QRadioButton(QStringLiteral("&Receipt"), this), "Option1", 16, 16, 120);
    Option2 = place(new QRadioButton(QStringLiteral("Re&gn. No."), this), "Option2", 150, 16, 120);
    Option1->setChecked(true);
    Label1 = place(new QLabel(QStringLiteral("RECEIPT NO."), this), "Label1", 16, 56, 100);
    Text1 = edit(this, "Text1", 120, 56, 150);
    Command1 = button(QStringLiteral("&Show"), "Command1", this);
    Command1->setGeometry(120, 110, 100, 32);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(230, 110, 100, 32);
    setTabOrder(Text1, Command1);
    // Shared by both options: a number typed for one kind has no meaning for the other, so the box
    // is emptied along with the change of caption.
    const auto choose = [this](const char* caption) {
        Label1->setText(QString::fromLatin1(caption));
        Text1->clear();
        trySetFocus(Text1);
    };
    // The clicked signal also comes when the option already chosen is clicked again, so that too
    // empties the box.
    connect(Option1, &QRadioButton::clicked, this, [choose] { choose("Receipt No."); });
    connect(Option2, &QRadioButton::clicked, this, [choose] { choose("Regn. No."); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    Text1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

// Looks the number up in PAYMENT or in BILLS, depending on the option chosen, and puts the result
// back into Text1. Both branches have to fill the same set of lookup fields, as the single
// validateCode call below serves them both.
void frmopdupdt::Text1_Validate()
{
    runHandler(this, QStringLiteral("frmopdupdt Text1_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.callingForm = this;
        if (Option1->isChecked()) {
            lookup.keyField = QStringLiteral("rectno");
            lookup.table = QStringLiteral("PAYMENT");
            lookup.listQuery = opdReceiptsQuery();
            lookup.orderField = QStringLiteral("Payment.rectno||rectno");
            lookup.orderChoices = QStringLiteral("Payment.rectno`Payment.patno`Payment.bdate`Name");
        } else {
            lookup.keyField = QStringLiteral("patno");
            lookup.table = QStringLiteral("BILLS");
            // BILLS is narrowed to the types O and G, the same two that receiptKindRefusal accepts
            // for an OPD receipt.
            lookup.condition = SqlFragment(QStringLiteral(" (typ='O' or typ='G' ) "));
            lookup.listQuery = opdBillsQuery();
            lookup.orderField = QStringLiteral("BILLS.patno||patno");
            lookup.orderChoices = QStringLiteral("CardNo`patno`bdate`Name");
        }
        Text1->setText(validateCode(lookup));
    });
}

// Opens the billing form on the number once the rule for the chosen kind has no refusal. The
// option is read once, so the check made and the member handed over agree.
void frmopdupdt::Command1_Click()
{
    runHandler(this, QStringLiteral("frmopdupdt Command1_Click"), [this] {
        const QString number = Text1->text().trimmed();
        const bool byReceipt = Option1->isChecked();
        const QString refusal = byReceipt ? receiptToModifyRefusal(number) : registrationToModifyRefusal(number);
        // A number refused leaves the form on screen for the clerk to mend (hidden, its window
        // would stay behind with no way back to it but the menu).
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        hide();
        QVariantMap members{{QStringLiteral("oldentry"), true}};
        // The key tells the billing form which kind of number it gets: "rectno" for a receipt,
        // "patno" for a registration. Just one of the two is set, beside oldentry.
        members.insert(byReceipt ? QStringLiteral("rectno") : QStringLiteral("patno"), number);
        forms().open(QStringLiteral("acctformopd"), members, false);
        closeFormWindow(this);
    });
}

// Works as in frmdelReciept: Text1 is checked on losing the focus, unless the window is hidden or
// the box blank. The isVisible test matters here because Command1_Click hides the window before it
// opens the next one.
bool frmopdupdt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2) && !Text1->text().trimmed().isEmpty())
        Text1_Validate();
    return QWidget::eventFilter(watched, event);
}

// frmopdservices -----------------------------------------------------------------------------

namespace {

namespace service_col {
// Column numbers of fg1. The header labels, the widths and the cell list in fillfg follow this
// same order, so a column moved here has to be moved in those three as well.
constexpr int Date = 0;
constexpr int Code = 1;
constexpr int Service = 2;
constexpr int Quantity = 3;
constexpr int Rate = 4;
constexpr int Conc = 5;
constexpr int Amount = 6;
constexpr int Total = 7;
} // namespace service_col

// One format for the picker, the cell text and the parsing in rowtotal. If they differed, rowtotal
// would read an invalid date back from the cell.
const QString kServiceDateFormat = QStringLiteral("dd/MM/yyyy H:mm");

QString serviceNumber(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

frmopdservices::frmopdservices(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmopdservices"));
    setWindowTitle(QStringLiteral("OPD Services Taken"));
    resize(620, 380);
    place(new QLabel(QStringLiteral("Services Availed"), this), "lblHeading", 16, 8, 300);
    fg1 = place(new QTableWidget(this), "fg1", 16, 36, 588, 280);
    fg1->verticalHeader()->hide();
    fg1->setColumnCount(8);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Service code"), QStringLiteral("Service"),
                                    QStringLiteral("Quantity"), QStringLiteral("Rate"), QStringLiteral("Conc(%)"),
                                    QStringLiteral("Amount"), QStringLiteral("total")});
    // Each width is divided by 15 for the grid, so 2200 becomes 146 pixels. A width of 0 hides the
    // column: the service code and the gross total stay in the grid as data but are not shown.
    const int widths[] = {2200, 0, 2500, 800, 800, 800, 1000, 0};
    for (int c = 0; c < 8; ++c) {
        fg1->setColumnWidth(c, widths[c] / 15);
        fg1->setColumnHidden(c, widths[c] == 0);
    }
    auto* editing = new GridCellEditor(fg1);
    // KVDT: the line's date and time with a calendar to pick the day from.
    GridColumnEditor date;
    date.kind = CellEditorKind::Date;
    date.create = [](QWidget* parent) -> QWidget* {
        auto* picker = new QDateTimeEdit(parent);
        picker->setObjectName(QStringLiteral("KVDT"));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(kServiceDateFormat);
        return picker;
    };
    // A refused or unreadable date is replaced by the line's present one and the edit is then
    // accepted, so the cell goes back to a valid date instead of staying open. The index into
    // lines_ has no bounds test and relies on the extra last row being read-only.
    date.check = [this](const QModelIndex& index, QVariant& value) {
        const ServiceLine& line = lines_[index.row()];
        const QDateTime chosen = toDateValue(value, QDateTime());
        const QString refusal = chosen.isValid() ? serviceDateRefusal(line.date, chosen)
                                                 : QStringLiteral("Please enter a date as dd/mm/yyyy h:mm");
        if (!refusal.isEmpty())
            msgBox(refusal);
        value = QLocale::c().toString(refusal.isEmpty() ? chosen : line.date, kServiceDateFormat);
        return true;
    };
    editing->setColumn(service_col::Date, date);
    GridColumnEditor number;
    number.kind = CellEditorKind::Plain;
    // Rewrites what was typed in the form serviceNumber gives, so that "5.0" shows as "5" and the
    // cell matches those filled by fillfg.
    number.check = [](const QModelIndex&, QVariant& value) {
        value = serviceNumber(toNumber(value));
        return true;
    };
    for (int c : {service_col::Quantity, service_col::Conc})
        editing->setColumn(c, number);
    // The rate is read by the money rule (its sign is the save's to judge): a refusal is told and
    // the edit kept open to be put right; the line takes the amount, the cell shows it.
    GridColumnEditor rate = number;
    rate.check = [this](const QModelIndex& index, QVariant& value) {
        ServiceLine& line = lines_[index.row()];
        const TypedAmount typed =
            Amount::read(value.toString(), QStringLiteral("The rate of ") + line.descr.trimmed(), true);
        if (!typed.refusal.isEmpty()) {
            msgBox(typed.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        // The amount goes straight into the line, since rowtotal takes the rate from there and not
        // from the cell. This has to happen before cellEdited brings rowtotal to multiply by it.
        line.rate = typed.value;
        value = serviceNumber(line.rate.toDouble());
        return true;
    };
    editing->setColumn(service_col::Rate, rate);
    connect(editing, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) { rowtotal(index.row()); });
    // Installed after the editor's own filter, so that it sees a key or double-click first.
    fg1->installEventFilter(this);
    // Mouse events of a table arrive at its viewport and key presses at the table itself, so the
    // filter is needed on both.
    fg1->viewport()->installEventFilter(this);

    Command2 = button(QStringLiteral("&Save"), "Command2", this);
    Command2->setGeometry(380, 330, 100, 32);
    Command1 = button(QStringLiteral("E&xit"), "Command1", this);
    Command1->setGeometry(490, 330, 100, 32);
    connect(Command2, &QPushButton::clicked, this, [this] { save(); });
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

// Reads the lines and the user's limits afresh, then builds the cells from them. A second call
// therefore drops unsaved edits and any date lock that eventFilter has set; the table deletes the
// items that are replaced.
void frmopdservices::fillfg()
{
    lines_ = loadServiceLines(RCTNO);
    limits_ = serviceRestrictions();
    // One more row than there are lines. Row r of the grid is lines_[r], and the last row has no
    // line behind it.
    fg1->setRowCount(int(lines_.size()) + 1);
    for (int r = 0; r < lines_.size(); ++r) {
        const ServiceLine& l = lines_[r];
        const QStringList cells{QLocale::c().toString(l.date, kServiceDateFormat),
                                l.icode,
                                l.descr,
                                serviceNumber(l.qty),
                                serviceNumber(l.rate.toDouble()),
                                serviceNumber(l.consp),
                                serviceNumber(l.net()),
                                serviceNumber(l.amt)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Four columns can be edited, each unless its own restriction is set. The code, the
            // name and the two amounts are read-only for every user, as the amounts are computed
            // by rowtotal.
            const bool editable =
                (c == service_col::Date && !limits_.dateOff) || (c == service_col::Quantity && !limits_.qtyLocked) ||
                (c == service_col::Rate && !limits_.rateLocked) || (c == service_col::Conc && !limits_.discLocked);
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
            fg1->setItem(r, c, item);
        }
    }
    // The cells of the last row are made read-only, because the date and rate checks index lines_
    // by row and would run past its end here.
    for (int c = 0; c < 8; ++c) {
        auto* empty = new QTableWidgetItem;
        empty->setFlags(empty->flags() & ~Qt::ItemIsEditable);
        fg1->setItem(int(lines_.size()), c, empty);
    }
}

// Takes date, quantity and concession from the cells and the rate from the line, then refreshes
// both amounts. With rate 200, quantity 3 and concession 10, the hidden total becomes 600 and the
// amount shown 600 × 0.9 = 540. A row without a line is ignored.
void frmopdservices::rowtotal(int row)
{
    if (row < 0 || row >= lines_.size())
        return;
    ServiceLine& l = lines_[row];
    l.date = QLocale::c().toDateTime(fg1->item(row, service_col::Date)->text().trimmed(), kServiceDateFormat);
    l.qty = toNumber(fg1->item(row, service_col::Quantity)->text());
    l.consp = toNumber(fg1->item(row, service_col::Conc)->text());
    l.amt = l.rate.toDouble() * l.qty;
    fg1->item(row, service_col::Total)->setText(serviceNumber(l.amt));
    fg1->item(row, service_col::Amount)->setText(serviceNumber(l.net()));
}

// Commits the cell still being edited first, as its value reaches lines_ only through the column's
// check and rowtotal. Without that the last entry typed would be missing from what is written.
void frmopdservices::save()
{
    runHandler(this, QStringLiteral("frmopdservices save"), [this] {
        GridCellEditor::of(fg1)->commit();
        saveServiceLines(lines_);
    });
}

// Applies the limit date before the grid editor sees the double-click or key press, so a date cell
// locked here is already read-only when the editor gets the event. Nothing is swallowed, and
// quantity, rate and concession keep their flags.
bool frmopdservices::eventFilter(QObject* watched, QEvent* event)
{
    const bool touch =
        event->type() == QEvent::MouseButtonDblClick || (event->type() == QEvent::KeyPress && watched == fg1);
    if (touch && limits_.limitDate.isValid()) {
        // The row is the current one, and the extra last row is left out by the bounds test. Once
        // dateOff is set this block is not entered again until fillfg reloads the limits.
        const int row = fg1->currentRow();
        // Touching a line older than the limit ends date editing for every line.
        if (row >= 0 && row < lines_.size() && lines_[row].date < limits_.limitDate && !limits_.dateOff) {
            limits_.dateOff = true;
            for (int r = 0; r < lines_.size(); ++r)
                fg1->item(r, service_col::Date)
                    ->setFlags(fg1->item(r, service_col::Date)->flags() & ~Qt::ItemIsEditable);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the three windows known by name to the form runner. For frmopdservices the factory sets
// RCTNO from the caller's members, and fillfg is given as the load step because it needs that
// number; in the constructor RCTNO would still be empty.
void registerReceiptCorrectionForms()
{
    registerForm(QStringLiteral("frmdelReciept"),
                 {[](const QVariantMap&) -> QWidget* { return new frmdelReciept; }, {}});
    registerForm(QStringLiteral("frmopdupdt"), {[](const QVariantMap&) -> QWidget* { return new frmopdupdt; }, {}});
    registerForm(QStringLiteral("frmopdservices"), {[](const QVariantMap& m) -> QWidget* {
                                                        auto* form = new frmopdservices;
                                                        form->RCTNO = m.value(QStringLiteral("RCTNO")).toString();
                                                        return form;
                                                    },
                                                    {},
                                                    loadOf(&frmopdservices::fillfg)});
}

} // namespace vitalora
