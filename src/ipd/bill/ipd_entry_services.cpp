// The service grid of the IPD entry window: in-place editing of its lines (services picked by
// code or from the lists, priced for the line's date, room and panel; numbers, names,
// consultants, ref numbers), and the window's function keys.

#include "ipd/bill/ipd_entry_form.h"

#include "billing/billing_pickers.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/collection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "ipd/bill/ipd_bill_grid_model.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/ipd_bill_services.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/zev_num.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTabBar>
#include <QTableView>

namespace vitalora {

namespace {

// The numeric cell editor of the service and room grids' quantities, days and percentages: two
// decimal places.
ZevNum* ipdNumberCellBox(QWidget* parent, const char* name)
{
    // Every box made here takes two decimals, so a quantity of 1.5 or a discount of 12.25 can be
    // typed.
    auto* box = named(new ZevNum(parent), name);
    box->setDecimals(2);
    return box;
}

// The editor of a rate or amount cell of the service and room grids: the clerk's text, read by the
// money rule when the edit ends, the one place such a cell is read. A text it refuses (more than
// two decimals, a comma that is no whole grouping, a sign, past the largest amount) is told with
// its reason; Enter then keeps the editor open, Escape or leaving drops the edit, and the cell
// keeps its amount. A taken text reaches the grid as its amount.
GridColumnEditor ipdAmountCellEditor(const char* name, const BillGrid& grid, int codeColumn)
{
    GridColumnEditor amount;
    amount.kind = CellEditorKind::Plain;
    // The editor stays a plain text box, so the clerk's text reaches check as it was typed and is
    // judged there, not while typing.
    amount.create = [name](QWidget* parent) { return rightAlignedEdit(parent, name); };
    // The grid is captured by reference, so it must outlive the editor; both callers pass a grid
    // of bill_. The edited cell and codeColumn go to typedAmountCaption, whose text Amount::read
    // is given along with the typed one.
    amount.check = [&grid, codeColumn](const QModelIndex& index, QVariant& value) {
        const TypedAmount typed =
            Amount::read(value.toString(), typedAmountCaption(grid, index.row(), index.column(), codeColumn));
        if (!typed.refusal.isEmpty()) {
            msgBox(typed.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        // From here on the value holds an Amount and no longer a text. The edit hooks rely on
        // this: they ask Amount::in for it, and a rate that arrived as plain text would not be
        // stored by MSHFlexGrid1_Edit.
        value = typed.value;
        return true;
    };
    return amount;
}

} // namespace

// The set is worked out at the moment of the call, so a change of canChangeServiceName reaches the
// model only when this runs again. service_col::Amount is written in full because the money type
// Amount is visible here too and the bare name would be ambiguous.
void ipdfrm::setServiceEditableColumns()
{
    using namespace service_col;
    QSet<int> columns{Date, Service, Rate, Qty, service_col::Amount, Discount, ConsCode, RefNo, DailySno};
    if (canChangeServiceName)
        columns.insert(Name);
    serviceModel_->setEditableColumns(columns);
}

// An edit passes several stations: mayOpen decides whether the cell opens, the column's check
// turns the typed value into what the grid takes, editHook hands it to MSHFlexGrid1_Edit, which
// changes the bill, and cellEdited moves the cursor on. A new editable column needs both an entry
// in setServiceEditableColumns and an editor set here.
void ipdfrm::connectServices()
{
    setServiceEditableColumns();
    serviceModel_->editHook = [this](int row, int column, const QVariant& value) {
        runHandler(this, QStringLiteral("ipdfrm MSHFlexGrid1"), [&] { MSHFlexGrid1_Edit(row, column, value); });
    };

    // Typing, Enter or a double-click on a cell opens its editor once the row's locks allow it.
    using namespace service_col;
    auto* editing = new GridCellEditor(MSHFlexGrid1);
    // The rights are collected anew for each opening, so unlocking the records or a changed right
    // counts at once, without connecting the grid again. A refusal that has no message just leaves
    // the cell shut.
    const auto mayOpen = [this](const QModelIndex& index) {
        ServiceCellRights rights;
        rights.recordsUnlocked = recordsUnlocked;
        rights.refNoEditable = moneyActFree(MoneyAct::IpdEditRefNoLine);
        rights.serviceNameChange = canChangeServiceName;
        rights.askConsultant = askServiceConsultant;
        const ServiceCellOpening opening = serviceCellOpening(bill_, index.row(), index.column(), rights);
        if (!opening.opens && !opening.message.isEmpty())
            msgBox(opening.message, MsgButtons::Ok, opening.exclamation ? MsgIcon::Exclamation : MsgIcon::Information);
        return opening.opens;
    };
    // Service and consultant codes are typed as free text because the text need not be a full
    // code: MSHFlexGrid1_Edit passes it to a picker, and what was picked is stored.
    GridColumnEditor text;
    text.kind = CellEditorKind::FreeText;
    text.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txtedit"); };
    text.mayOpen = mayOpen;
    for (int column : {Service, Name, ConsCode, RefNo})
        editing->setColumn(column, text);
    // These three columns hold plain numbers and reach MSHFlexGrid1_Edit as text; money columns
    // have their own editor below, since they must arrive as an Amount.
    GridColumnEditor number;
    number.kind = CellEditorKind::Plain;
    number.create = [](QWidget* parent) { return ipdNumberCellBox(parent, "kvtxtedit"); };
    number.mayOpen = mayOpen;
    for (int column : {Qty, Discount, DailySno})
        editing->setColumn(column, number);
    // mayOpen is added afterwards because ipdAmountCellEditor serves the room grid too, which has
    // other locks.
    GridColumnEditor amount = ipdAmountCellEditor("kvtxtedit", bill_.services, Service);
    amount.mayOpen = mayOpen;
    for (int column : {Rate, service_col::Amount})
        editing->setColumn(column, amount);
    GridColumnEditor date;
    date.kind = CellEditorKind::Date;
    date.create = [](QWidget* parent) {
        auto* box = named(new QDateTimeEdit(parent), "dateser");
        box->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        box->setCalendarPopup(true);
        return box;
    };
    date.check = [](const QModelIndex&, QVariant& value) {
        // The box shows the month as a number, but the value is handed on with the month's name in
        // the C locale, so it reads the same under any system language and day and month can't be
        // swapped: 5 March 2024, 14:30 becomes "05/Mar/2024 14:30".
        value = QLocale::c().toString(value.toDateTime(), QStringLiteral("dd/MMM/yyyy HH:mm"));
        return true;
    };
    date.mayOpen = mayOpen;
    editing->setColumn(Date, date);
    connect(editing, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        // After "Amount" on to the next line's service, else one column on; the grid always
        // ends with an empty line.
        int row = index.row();
        int column = index.column();
        // From the amount of row 3 the cursor goes to the service of row 4. From the last column
        // it stays where it is.
        if (column == service_col::Amount) {
            ++row;
            column = Service;
        } else if (column < bill_.services.columns() - 1) {
            ++column;
        }
        // Adds enough rows to leave one after the target row. With 5 rows, a target of row 4 adds
        // 4 - 5 + 2 = 1 row, and a target of row 5, reached from the amount of the last line, adds
        // 2.
        if (row >= bill_.services.rowCount() - 1)
            bill_.services.appendEmptyRows(row - int(bill_.services.rowCount()) + 2);
        // The model has to learn of the added rows before index() is asked for one of them, or the
        // new current cell would be no valid index.
        serviceModel_->refresh();
        // Hidden columns are passed over, as the cursor would vanish in them. The search ends at
        // the last column, whether hidden or not.
        while (column < bill_.services.columns() - 1 && MSHFlexGrid1->isColumnHidden(column))
            ++column;
        MSHFlexGrid1->setCurrentIndex(serviceModel_->index(row, column));
        MSHFlexGrid1->setFocus();
    });
}

// Wires the room grid as connectServices does the service grid, with one difference: the locks
// depend on the column alone, not on the row.
void ipdfrm::connectRoomGrid()
{
    using namespace room_col;
    roomModel_->setEditableColumns({Days, Rate, Charges, Package, PackStart, PackEnd, Consultant});
    roomModel_->editHook = [this](int row, int column, const QVariant& edited) {
        runHandler(this, QStringLiteral("ipdfrm MSHFlexGridRoom"), [&] {
            // The lock is asked here as well as in mayOpen below, so an edit that reaches the
            // model without the cell editor is refused too.
            const QString refusal =
                roomEditRefusal(column, canChangeAdmissionTime, canChangeRoomRate);
            if (!refusal.isEmpty()) {
                msgBox(refusal);
                return;
            }
            gather();
            // Rate and Charges arrive as an Amount from their editor and take this way; days,
            // dates and codes go on as text.
            if (const vitalora::Amount* amount = vitalora::Amount::in(edited)) {
                editRoomAmount(bill_, row, column, *amount);
                showTotals();
                return;
            }
            QString value = edited.toString();
            // A typed package is replaced by the code validateCode settles on. An emptied cell
            // skips the lookup and goes on as empty text, so a package can be taken off the row
            // without a list opening.
            if (column == Package && !value.trimmed().isEmpty()) {
                CodeLookup lookup;
                lookup.code = value;
                lookup.keyField = QStringLiteral("code");
                lookup.table = QStringLiteral("PACKMAST");
                lookup.listQuery = SqlFragment(QStringLiteral("select * from packmast"));
                lookup.orderField = QStringLiteral("Name");
                lookup.listCaption = QStringLiteral("Search PAckage ");
                value = validateCode(lookup);
            } else if (column == Consultant && !value.trimmed().isEmpty()) {
                // When no consultant is picked the cell is emptied; the typed text isn't kept as a
                // code.
                const std::optional<ZqServiceDetails> consultant = pickConsultantService(value);
                value = consultant ? consultant->code : QString();
            }
            editRoomCell(bill_, row, column, value);
            showTotals();
        });
    };
    // The room grid's cells open on typing, Enter or a double-click as the service grid's do.
    auto* editing = new GridCellEditor(MSHFlexGridRoom);
    // Only the column is looked at, so a refused column is refused in every row.
    const auto mayOpen = [this](const QModelIndex& index) {
        const QString refusal =
            roomEditRefusal(index.column(), canChangeAdmissionTime, canChangeRoomRate);
        if (!refusal.isEmpty())
            msgBox(refusal);
        return refusal.isEmpty();
    };
    GridColumnEditor text;
    text.kind = CellEditorKind::FreeText;
    text.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txtedit1"); };
    text.mayOpen = mayOpen;
    for (int column : {Package, Consultant})
        editing->setColumn(column, text);
    GridColumnEditor number;
    number.kind = CellEditorKind::Plain;
    number.create = [](QWidget* parent) { return ipdNumberCellBox(parent, "kvtxtedit1"); };
    number.mayOpen = mayOpen;
    editing->setColumn(Days, number);
    GridColumnEditor amount = ipdAmountCellEditor("kvtxtedit1", bill_.rooms, RoomNo);
    amount.mayOpen = mayOpen;
    for (int column : {Rate, Charges})
        editing->setColumn(column, amount);
    // Package dates carry no time of day, unlike the date of a service line: toDate() drops it,
    // and 5 March 2024 is handed on as "05/Mar/2024".
    GridColumnEditor date;
    date.kind = CellEditorKind::Date;
    date.check = [](const QModelIndex&, QVariant& value) {
        value = QLocale::c().toString(value.toDate(), QStringLiteral("dd/MMM/yyyy"));
        return true;
    };
    date.mayOpen = mayOpen;
    for (int column : {PackStart, PackEnd})
        editing->setColumn(column, date);
    connect(editing, &GridCellEditor::cellEdited, this, [this] { MSHFlexGridRoom->setFocus(); });
    // The insurance company and the room category are codes of their masters.
    for (QWidget* w : std::initializer_list<QWidget*>{txtInsCompCode, Txtroomcat})
        w->installEventFilter(this);
}

// Checks the code field that was just left and replaces its text with the validated code. Any
// other field passes through untouched.
void ipdfrm::lookupLeft(QObject* field)
{
    if (field == txtInsCompCode) {
        // An emptied company code must take the name with it, and no list should open for it.
        if (txtInsCompCode->text().trimmed().isEmpty()) {
            txtInsCompName->clear();
            return;
        }
        CodeLookup lookup;
        lookup.code = txtInsCompCode->text();
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("InsuranceMast");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from InsuranceMast"));
        lookup.orderField = QStringLiteral("code");
        // The code is written back before the name is read, because the name is looked up from the
        // field: it then belongs to the validated code and not to what was typed.
        txtInsCompCode->setText(validateCode(lookup));
        txtInsCompName->setText(lookupByCode(txtInsCompCode->text(), QStringLiteral("InsuranceMast"), nullptr, nullptr,
                                             QStringLiteral("Name")));
    } else if (field == Txtroomcat && !Txtroomcat->text().trimmed().isEmpty()) {
        // An emptied room category never gets here, so it stays empty and opens no list.
        CodeLookup lookup;
        lookup.code = Txtroomcat->text();
        lookup.keyField = QStringLiteral("Code");
        lookup.table = QStringLiteral("rtype");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from rtype "));
        lookup.orderField = QStringLiteral("Code");
        lookup.listCaption = QStringLiteral(" Select Room Type ");
        Txtroomcat->setText(validateCode(lookup));
    }
}

// Puts one edited service cell into the bill; the model's edit hook calls it, and F4 calls it with
// a code from the list. A refused row returns before anything is changed. The cases leave by
// break, not return, because the tab refresh at the end has to follow them all.
void ipdfrm::MSHFlexGrid1_Edit(int row, int column, const QVariant& value)
{
    const QString text = value.toString();
    const QString refusal = serviceEditRefusal(bill_, row, recordsUnlocked);
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    gather();
    BillGrid& grid = bill_.services;
    using namespace service_col;
    switch (column) {
    case Service: {
        QString code = text.trimmed();
        Collection<ZqServiceDetails> others;
        // The first service picked is returned, further ones land in others, so one typed text can
        // fill several lines.
        const ZqServiceDetails first =
            code.isEmpty() ? ZqServiceDetails{} : pickService(code, true, &others, {}, bill_.tpanel);
        // An emptied code or a pick that gave nothing clears the whole line. Blanking the code
        // alone would leave a price and a quantity without a service.
        if (first.code.trimmed().isEmpty() && others.count() == 0) {
            for (int c = 0; c < grid.columns(); ++c)
                grid.setCell(row, c, QString());
            break;
        }
        QList<ZqServiceDetails> services{first};
        for (qsizetype i = 0; i < others.count(); ++i)
            services.append(others.item(i));
        // The loop below pairs rows[i] with services[i], so it relies on enterServices giving back
        // the rows in the order of the services.
        const QList<int> rows = enterServices(bill_, row, services, serverDate());
        for (int i = 0; i < rows.size() && i < services.size(); ++i) {
            if (services[i].typ.trimmed() != u"3")
                continue;
            // A service whose typ is 3 also gets a visit type. None was typed, so the lookup
            // starts from a fixed text, and the caption carries the service code to tell the lines
            // apart when several were picked at once.
            CodeLookup lookup;
            lookup.code = QStringLiteral("XXXXXX");
            lookup.keyField = QStringLiteral("CODE");
            lookup.table = QStringLiteral("DOCTYP");
            lookup.listQuery = SqlFragment(QStringLiteral("SELECT * FROM DOCTYP"));
            lookup.orderField = QStringLiteral("CODE");
            lookup.orderChoices = QStringLiteral("NAME");
            lookup.listCaption = QStringLiteral("VISIT TYPE OF ") + services[i].code.trimmed();
            grid.setCell(rows[i], DocType, validateCode(lookup));
        }
        break;
    }
    case Name:
        grid.setCell(row, Name, text.trimmed());
        break;
    case ConsCode: {
        if (text.trimmed().isEmpty()) {
            grid.setCell(row, ConsCode, QString());
            grid.setCell(row, ConsName, QString());
            break;
        }
        // Code and name are written together from the same pick, and both are blanked without one,
        // so the name never belongs to another consultant than the code.
        const std::optional<ZqServiceDetails> consultant = pickConsultantService(text);
        grid.setCell(row, ConsCode, consultant ? consultant->code : QString());
        grid.setCell(row, ConsName, consultant ? consultant->name : QString());
        break;
    }
    case RefNo: {
        // The warning only informs: the number is stored even when there is one.
        const QString warning = refNumberWarning(bill_, row, text);
        if (!warning.isEmpty())
            msgBox(warning, MsgButtons::Ok, MsgIcon::Information);
        grid.setCell(row, RefNo, text);
        break;
    }
    case Date: {
        const QDateTime date = toDateValue(text);
        // Dates up to the year 1900 are not taken, nor is an invalid one, whose year is 0; the
        // cell then keeps its date and the line its price.
        if (date.date().year() > 1900) {
            // The date must be in the grid before the line is repriced, because repriceServiceLine
            // is given only the row and has to find the new date there.
            grid.setCell(row, Date, gridDateTime(date));
            repriceServiceLine(bill_, row);
        }
        break;
    }
    case DailySno:
        grid.setCell(row, DailySno, nullToText(QVariant(toNumber(text))));
        break;
    case Rate:
    case service_col::Amount:
        // A value without an Amount changes nothing, so text that did not pass the money check
        // can't end up as a rate.
        if (const vitalora::Amount* amount = vitalora::Amount::in(value))
            editServiceAmount(bill_, row, column, *amount);
        break;
    // Quantity and discount are the editable columns that come this way.
    default:
        editServiceNumber(bill_, row, column, text);
        break;
    }
    // TabStrip1_Click counts tabs from 1 while the tab bar counts from 0, hence the added one: the
    // first tab, index 0, is passed as 1.
    TabStrip1_Click(TabStrip1->currentIndex() + 1);
}

// Answers true when the key was used and false when it should go on to others. F3, F4, F6 and F7
// work only while the service grid has the focus; the sort keys, F2 and F8 work from any field.
bool ipdfrm::functionKey(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // An open cell editor has the focus in place of the grid but is a child of it, so the ancestor
    // test keeps the grid's keys working while a cell is being edited.
    const bool inServices = MSHFlexGrid1->hasFocus() || MSHFlexGrid1->isAncestorOf(focusWidget());
    // Without a current cell the row is 0, so the keys below act on the first line.
    const int row = MSHFlexGrid1->currentIndex().isValid() ? MSHFlexGrid1->currentIndex().row() : 0;
    switch (event->key()) {
    // Both keys sort and differ only in the flag passed on. They don't test plain, so they also
    // work with Shift, Ctrl or Alt held.
    case Qt::Key_F11:
    case Qt::Key_F12:
        runHandler(this, QStringLiteral("ipdfrm sort"), [&] {
            const auto wait = dialogs().showWait(QStringLiteral("Sorting,Please Wait........."), {});
            gather();
            sortServiceLines(bill_, event->key() == Qt::Key_F11);
            refreshFromBill();
        });
        return true;
    case Qt::Key_F2:
        if (!plain)
            return false;
        // Goes round: with 3 tabs, index 2 leads to (2 + 1) % 3 = 0.
        TabStrip1->setCurrentIndex((TabStrip1->currentIndex() + 1) % TabStrip1->count());
        return true;
    case Qt::Key_F3:
        if (!plain || !inServices)
            return false;
        // Keeps a row after the one the cursor moves to: from row 4 of 6 one row is added, so row
        // 5 becomes current and row 6 follows it.
        if (row >= bill_.services.rowCount() - 2)
            bill_.services.appendEmptyRows(1);
        serviceModel_->refresh();
        MSHFlexGrid1->setCurrentIndex(serviceModel_->index(row + 1, service_col::Service));
        return true;
    case Qt::Key_F4:
        if (!plain || !inServices || MSHFlexGrid1->currentIndex().column() != service_col::Service)
            return false;
        runHandler(this, QStringLiteral("ipdfrm F4"), [&] {
            CodeLookup lookup;
            lookup.code = bill_.services.cell(row, service_col::Service);
            lookup.keyField = QStringLiteral("code");
            lookup.table = QStringLiteral("Service");
            lookup.listQuery = SqlFragment(QStringLiteral("select code,name,grp,")) +
                               sqlFormatNumber(SqlFragment(QStringLiteral("rate")), 2, QStringLiteral("IPDRate"), 12) +
                               SqlFragment(QStringLiteral(" from service "));
            lookup.orderField = QStringLiteral("Name");
            lookup.orderChoices = QStringLiteral("Code`Name`grp");
            lookup.listCaption = QStringLiteral("Search form");
            lookup.callingForm = this;
            // The chosen code takes the same way as a typed one, so locks, pricing and visit types
            // apply alike. An empty result clears the line, as an emptied cell does.
            MSHFlexGrid1_Edit(row, service_col::Service, validateCode(lookup));
            // This edit did not come through the model, so the model has to be told to show it.
            serviceModel_->refresh();
        });
        MSHFlexGrid1->setFocus();
        return true;
    case Qt::Key_F6:
        if (!plain || !inServices)
            return false;
        runHandler(this, QStringLiteral("ipdfrm F6"), [&] {
            const QString refusal = serviceDeleteRefusal(bill_, row, recordsUnlocked);
            if (!refusal.isEmpty()) {
                msgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
                return;
            }
            if (msgBox(QStringLiteral("Are you sure you want to delete the entry ") +
                           bill_.services.cell(row, service_col::Service),
                       MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes)
                return;
            // The line is emptied and not taken out, so the lines below keep their row numbers.
            for (int c = 0; c < bill_.services.columns(); ++c)
                bill_.services.setCell(row, c, QString());
            gather();
            // Must follow the clearing, so that the bill's figures are worked out without the
            // deleted line.
            updtpaystat(bill_);
            refreshFromBill();
        });
        MSHFlexGrid1->setFocus();
        return true;
    case Qt::Key_F7:
        if (!plain || !inServices)
            return false;
        runHandler(this, QStringLiteral("ipdfrm F7"), [&] {
            const QModelIndex current = MSHFlexGrid1->currentIndex();
            const int column = current.isValid() ? current.column() : service_col::Service;
            // The search covers the column the cursor is in, and the prompt names it by its
            // heading.
            const std::optional<QString> answer =
                dialogs().input(QStringLiteral("Search for ") + bill_.services.headings.value(column) +
                                    QStringLiteral(" like "),
                                QStringLiteral("Searching...."), QString());
            const QString wanted = answer.value_or(QString()).trimmed().toUpper();
            // A row matches when the text occurs anywhere in the cell, in upper or lower case:
            // "ray" finds "X-RAY CHEST". A blank or cancelled answer marks nothing.
            if (!wanted.isEmpty())
                for (int r = 0; r < bill_.services.rowCount(); ++r)
                    if (bill_.services.cell(r, column).toUpper().contains(wanted))
                        serviceModel_->highlightedRows.insert(r);
            serviceModel_->refresh();
            MSHFlexGrid1->setCurrentIndex(current);
        });
        MSHFlexGrid1->setFocus();
        return true;
    case Qt::Key_F8:
        if (!plain)
            return false;
        runHandler(this, QStringLiteral("ipdfrm F8"), [&] {
            // Only a room this registration holds is set free.
            const QString room = troomno->text().trimmed();
            // An empty room number never counts as held, even though the grid has rows with an
            // empty room cell.
            bool ours = false;
            for (const BillRow& stay : bill_.rooms.rows())
                ours = ours || (!room.isEmpty() && stay.text(room_col::RoomNo).trimmed() == room);
            if (ours)
                executeQuery(
                    SqlFragment(QStringLiteral("update ROOMMAST set status = 'V' where code = ?"), {room}));
            // The room field is opened whether or not a room was set free. It gets the focus only
            // while its frame shows, as a hidden field can't take it.
            troomno->setEnabled(true);
            if (frmAdm->isVisible())
                troomno->setFocus();
        });
        return true;
    default:
        return false;
    }
}

} // namespace vitalora
