/*
 * Fills a read-only grid with the unfinished lab orders and settles the selected one. loaddata()
 * keeps orders_ in the order of the grid's rows, so current() turns the grid's row number straight
 * into a journal entry. Both buttons hand that entry to the settlement functions and then call
 * loaddata() again. That call replaces orders_, so a pointer from current() must not be used after
 * it.
 */
#include "opd/unfinished_lab_orders_form.h"

#include "billing/second_database_step.h"
#include "core/handler_guard.h"
#include "opd/second_database_settlement.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QHeaderView>
#include <QTableWidget>

namespace vitalora {

frmlaborders::frmlaborders(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmlaborders"));
    setWindowTitle(QStringLiteral("Lab orders without bill lines"));
    resize(960, 360);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(10, 10, 940, 290);
    fg1->setColumnCount(7);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Lab No."), QStringLiteral("Regn.No"), QStringLiteral("Patient"),
                                    QStringLiteral("Entry"), QStringLiteral("Date"), QStringLiteral("Tests"),
                                    QStringLiteral("Numbers")});
    fg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since each button settles exactly one order.
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are for display only: the handlers work from orders_ and read no cell back.
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->horizontalHeader()->setStretchLastSection(true);
    cmdWrite = button(QStringLiteral("Write its bill lines"), "cmdWrite", this);
    cmdWrite->setGeometry(10, 315, 180, 30);
    cmdCancel = button(QStringLiteral("Cancel the order"), "cmdCancel", this);
    cmdCancel->setGeometry(200, 315, 180, 30);
    cmdClose = button(QStringLiteral("Close"), "cmdClose", this);
    cmdClose->setGeometry(850, 315, 100, 30);
    connect(cmdWrite, &QPushButton::clicked, this, [this] { writeLines(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelOrder(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this, [this] { closeFormWindow(this); });
}

// Rebuilds orders_ and the grid together, so that row r shows orders_[r]; current() depends on
// this. The result tells whether there is anything to show, which decides at registration whether
// the form opens.
bool frmlaborders::loaddata()
{
    orders_ = unfinishedLabOrders();
    fg1->setRowCount(int(orders_.size()));
    for (int r = 0; r < orders_.size(); ++r) {
        const SecondDatabaseSave s = secondDatabaseSave(orders_[r].values);
        QStringList tests;
        // Only lines with a DESCR field give a name, so this column can list fewer tests than the
        // order has lines.
        for (const RecordBuffer& line : s.lines)
            if (const updateData* name = line.find(QStringLiteral("DESCR")))
                tests.append(name->colval.toString().trimmed());
        // The patient as the laboratory's order names it; a new bill never saved leaves its numbers
        // unused, never to be drawn again.
        const LabOrderPatient patient = labOrderPatient(orders_[r]);
        // The three values go in through one arg() call, which replaces all the places in a single
        // pass: a percent sign followed by a digit inside a value is left as it is. An order whose
        // numbers are not void gets an empty cell.
        const QString numbers = labOrderNumbersVoid(orders_[r])
                                    ? QStringLiteral("void: regn. %1, patient code %2, receipt %3 (never saved)")
                                          .arg(s.registration, patient.patientCode, patient.receipt)
                                    : QString();
        // Same order as the header labels set in the constructor. When the patient could not be
        // read, the text of unread stands in brackets in place of the name.
        const QStringList cells = {s.labNo,
                                   s.registration,
                                   patient.unread.isEmpty() ? patient.name : QStringLiteral("(%1)").arg(patient.unread),
                                   s.what,
                                   s.date.toString(QStringLiteral("dd/MM/yyyy")),
                                   tests.join(QStringLiteral(", ")),
                                   numbers};
        for (int c = 0; c < cells.size(); ++c)
            fg1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Makes the first order current after every reload, so the buttons have an entry to work on
    // without a click. The earlier selection is not kept.
    if (!orders_.isEmpty())
        fg1->selectRow(0);
    return !orders_.isEmpty();
}

const JournalEntry* frmlaborders::current() const
{
    // currentRow() is -1 when no cell is current, and the grid may be empty; both give nullptr, on
    // which the handlers return without doing anything.
    const int row = fg1->currentRow();
    return row >= 0 && row < orders_.size() ? &orders_[row] : nullptr;
}

void frmlaborders::writeLines()
{
    runHandler(this, QStringLiteral("frmlaborders cmdWrite"), [this] {
        const JournalEntry* e = current();
        if (!e)
            return;
        // An empty text means that the lines were accepted; otherwise it is the reason to show.
        if (const QString refused = writeLabOrderLines(*e); !refused.isEmpty())
            msgBox(refused, MsgButtons::Ok, MsgIcon::Exclamation);
        // Runs after a refusal too, so the grid shows what is unfinished now. From here on e
        // points into a list that has been replaced.
        loaddata();
    });
}

void frmlaborders::cancelOrder()
{
    runHandler(this, QStringLiteral("frmlaborders cmdCancel"), [this] {
        const JournalEntry* e = current();
        if (!e)
            return;
        const QString labNo = e->values.value(QStringLiteral("labNo")).toString();
        // Any answer other than Yes leaves the order untouched and still listed.
        if (msgBox(QStringLiteral("Cancel lab order %1 in the laboratory?").arg(labNo), MsgButtons::YesNo,
                   MsgIcon::Question) != MsgResult::Yes)
            return;
        cancelLabOrder(*e);
        loaddata();
    });
}

void registerUnfinishedLabOrdersForm()
{
    // Opened only while it has rows to show.
    registerForm(QStringLiteral("frmlaborders"), {[](const QVariantMap&) -> QWidget* { return new frmlaborders; },
                                                  {},
                                                  [](QWidget* form, const QVariantMap&) {
                                                      // The cast holds because the factory above creates a
                                                      // frmlaborders under this name.
                                                      if (!static_cast<frmlaborders*>(form)->loaddata())
                                                          showNothing(form);
                                                  }});
}

}  // namespace vitalora
