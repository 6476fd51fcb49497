// The OPD bill's service grid: the lines shown, a service or consultant typed into a row, rows
// added and deleted, and the amounts again after each change.

#include "opd/opd_billing_form.h"

#include "billing/billing_pickers.h"
#include "billing/service_rate.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "ui/grid_cell_editor.h"

#include <QSignalBlocker>
#include <QTableWidget>

namespace vitalora {

// Draws and edits the service grid, with bill_.rows as the store and the table as its picture. A
// typed service or consultant comes in through serviceEntered or consultantEntered, which change
// the bill's row, hand the cell's final text back in value and redraw. commitCellEdit then works
// out the amounts, keeps a spare row at the end and chooses the next cell. The two steps share
// rowToRevisit, a row number counted from 1, where 0 means no row is waiting for a rate.
void acctformopd::scatterGrid()
{
    // The cells open as the save's act takes their values.
    const bool mayGiveConcession = moneyActFree(MoneyAct::OpdConcession);
    // The current cell is remembered before the row count changes, as a smaller table can move it;
    // it is put back at the end.
    const int current = fg1->currentRow();
    const int currentColumn = fg1->currentColumn();
    // Done before the model is silenced further down, because the view must hear of added and
    // removed rows to lay itself out.
    fg1->setRowCount(int(bill_.rows.size()));
    const auto fillCells = [&] {
        for (int r = 0; r < bill_.rows.size(); ++r)
            for (int c = 0; c < opd_col::Count; ++c) {
                const OpdRow& row = bill_.rows[r];
                const QString text = row.value(c);
                bool editable = false;
                switch (c) {
                case opd_col::Service:
                case opd_col::Consultant:
                    editable = true;
                    break;
                case opd_col::Name:
                    editable = bill_.settings.canChangeServiceName;
                    break;
                case opd_col::Rate:
                    // Asked row by row, since the answer can depend on the row's own rate: a row
                    // without a rate is judged with 0.
                    editable = [&] {
                        MoneyActFacts known;
                        known.masterRate = row.rateOr0().toDouble();
                        return moneyActFree(MoneyAct::TypeCharge, known);
                    }();
                    break;
                case opd_col::Qty:
                    editable = bill_.settings.quantityEntry;
                    break;
                case opd_col::Concession:
                    editable = mayGiveConcession;
                    break;
                default:
                    break;
                }
                const Qt::ItemFlags flags = editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                                     : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                // The rate cell holds the line's amount beside the text it shows.
                const QVariant rate = c == opd_col::Rate && row.rate ? QVariant(*row.rate) : QVariant();
                // A new cell is made whole before the grid takes it, and a cell's flags are set
                // only when they change.
                QTableWidgetItem* item = fg1->item(r, c);
                if (!item) {
                    // A cell with no text is given none: its text reads as the same null text.
                    item = text.isNull() ? new QTableWidgetItem : new QTableWidgetItem(text);
                    item->setFlags(flags);
                    if (rate.isValid())
                        item->setData(kRateRole, rate);
                    fg1->setItem(r, c, item);
                    // A new cell already has its text, flags and rate, so the updates below are
                    // for existing cells.
                    continue;
                }
                item->setText(text);
                // An empty rate is written as well, so that a cleared row does not keep the amount
                // of the service that was there before.
                if (c == opd_col::Rate)
                    item->setData(kRateRole, rate);
                if (item->flags() != flags)
                    item->setFlags(flags);
            }
    };
    // With a cell being edited the signals have to flow, as the editor learns of its cell's new
    // text through them.
    if (editing_->editor()) {
        fillCells();   // the open cell editor follows its cell
    } else {
        // Each cell set is otherwise a signal through the grid's model and view: the model is
        // kept quiet while the cells are filled and the grid drawn once.
        const QSignalBlocker quiet(fg1->model());
        fillCells();
    }
    // Needed after the quiet fill: the view heard nothing of the changed cells and would go on
    // showing the old ones.
    fg1->viewport()->update();
    // A row that no longer exists is not selected. A column of -1, meaning no current cell,
    // becomes 0.
    if (current >= 0 && current < fg1->rowCount())
        fg1->setCurrentCell(current, std::max(currentColumn, 0));
}

// Turns what was typed into one or more filled rows. The picker may return several services: the
// first goes into the typed row and the rest into free rows below. The amounts are worked out here
// when the code was cleared; otherwise that is left to commitCellEdit.
bool acctformopd::serviceEntered(int row, QVariant& value)
{
    bool accepted = true;
    runHandler(this, QStringLiteral("acctformopd txtedit"), [&] {
        gather();
        const QString typed = value.toString();
        if (typed.trimmed().isEmpty()) {
            // Clearing the code empties the whole row.
            bill_.rows[row] = OpdRow();
            value = QString();
            // The namespace is spelled out because the form's own updtamt() hides the free
            // function of that name inside its methods.
            vitalora::updtamt(bill_);
            scatter();
            return;
        }
        QString code = typed;
        Collection<ZqServiceDetails> further;
        const ZqServiceDetails first = pickService(code, true, &further, QString(), bill_.tpanel);
        QList<ZqServiceDetails> chosen{first};
        // The collection counts from 1, and the first service is already in the list, so the
        // further ones follow it in the order picked.
        for (int i = 1; i <= further.count(); ++i)
            chosen.append(further.item(i));
        // teffpanel decides the price when filled, and txtpanel otherwise.
        const QString panel = bill_.teffpanel.trimmed().isEmpty() ? bill_.txtpanel : bill_.teffpanel;
        int target = row;
        for (int i = 0; i < chosen.size(); ++i) {
            const ZqServiceDetails& service = chosen[i];
            if (i > 0) {
                // The next row whose name is empty, the grid growing when there is none.
                int free = target + 1;
                while (free < bill_.rows.size() && !bill_.rows[free].value(opd_col::Name).trimmed().isEmpty())
                    ++free;
                if (free >= bill_.rows.size())
                    bill_.rows.append(OpdRow());
                target = free;
            }
            // Rebuilt for each service, so the pricing also sees the rows filled earlier in this
            // loop.
            QList<ServiceGridRow> gridRows;
            for (const OpdRow& r : bill_.rows)
                gridRows.append(serviceGridRow(r));
            // Local copies go to the pricing call, so the bill's own date stays as it is whatever
            // the call does with them.
            QDateTime when = bill_.tdate;
            bool opd = true;
            const double rate = service.code.isEmpty() ? 0
                                                       : GetServrate(service.code, panel, bill_.topdno, when, nullptr,
                                                                     &gridRows, panel, opd, bill_.opdType);
            const bool zero = fillServiceRow(bill_.rows[target], service.code, service.name, service.typ, rate);
            // Remembers where a rate is still to be typed. The first service replaces an older
            // mark; a later one sets it only if none is set, so the earliest zero row wins. A zero
            // in row 4 is stored as 5.
            if (zero && !service.code.isEmpty() && (i == 0 || rowToRevisit == 0))
                rowToRevisit = target + 1;
            // The title's bytes live in a temporary that lasts until the call returns, so the
            // pointer must not be kept for later use.
            if (service.typ.trimmed() == u"3" && bill_.settings.askVisitType)
                bill_.rows[target].cells[opd_col::DocType] =
                    validated(this, QStringLiteral("XXXXXX"), "CODE", "DOCTYP", "SELECT * FROM DOCTYP", "CODE", "NAME",
                              QString(QStringLiteral("VISIT TYPE OF ") + service.name).toLatin1().constData());
        }
        // The typed cell shows the first service's code even when several were chosen.
        value = first.code;
        scatter();
    });
    return accepted;
}

bool acctformopd::consultantEntered(int row, QVariant& value)
{
    runHandler(this, QStringLiteral("acctformopd txtedit2"), [&] {
        gather();
        // A reference into the row list: adding a row before the last use of line could leave it
        // dangling.
        QStringList& line = bill_.rows[row].cells;
        if (value.toString().trimmed().isEmpty()) {
            line[opd_col::Consultant].clear();
            line[opd_col::ConsultantName].clear();
            value = QString();
        } else {
            const auto consultant = pickConsultantService(value.toString());
            // Code and name change together. Without a choice both are emptied, and the cell
            // follows through value.
            line[opd_col::Consultant] = consultant ? consultant->code : QString();
            line[opd_col::ConsultantName] = consultant ? consultant->name : QString();
            value = line[opd_col::Consultant];
        }
        scatter();
    });
    return true;
}

void acctformopd::addGridRow()
{
    // What the boxes and cells hold is read first, so the redraw does not undo it.
    gather();
    bill_.rows.append(OpdRow());
    scatterGrid();
}

// Runs after a cell's edit is finished. The order counts: move down, work out the amounts, add the
// spare row, then let a row waiting for its rate override the position chosen so far.
void acctformopd::commitCellEdit()
{
    const int column = fg1->currentColumn();
    int row = fg1->currentRow();
    if (column == opd_col::Service) {
        // The row must exist before the cursor can step onto it. With three rows and the cursor on
        // row 2, row 3 is added first and then becomes current.
        if (row == fg1->rowCount() - 1)
            addGridRow();
        fg1->setCurrentCell(++row, column);
    }
    updtamt();
    if (fg1->currentRow() == fg1->rowCount() - 1)
        addGridRow();
    // After a rate the entry goes on at the next row's service.
    if (column == opd_col::Rate && row + 1 < fg1->rowCount())
        fg1->setCurrentCell(row + 1, opd_col::Service);
    if (rowToRevisit > 0) {
        // Back from the count that starts at 1 to the table's rows from 0; the mark is then
        // cleared so that it sends the cursor there once.
        fg1->setCurrentCell(rowToRevisit - 1, opd_col::Rate);
        rowToRevisit = 0;
    }
    fg1->setFocus();
}

// Empties the current row but keeps its place, so the rows below do not shift. The focus returns
// to the grid whatever the answer.
void acctformopd::deleteGridRow()
{
    if (askYesNo(QStringLiteral("Are you sure to delete this entry "), {}, 2)) {
        gather();
        const int row = fg1->currentRow();
        if (row >= 0 && row < bill_.rows.size())
            bill_.rows[row] = OpdRow();
        vitalora::updtamt(bill_);
        scatter();
    }
    fg1->setFocus();
}

// The form's wrapper around the free updtamt: reads the boxes, works out the amounts on the bill
// and shows them.
void acctformopd::updtamt()
{
    runHandler(this, QStringLiteral("acctformopd updtamt"), [this] {
        vitalora::updtamt(gather());
        scatter();
    });
}

}  // namespace vitalora
