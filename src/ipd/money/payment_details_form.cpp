/*
 * Fills a read-only table with the rows of paymentDetailRows and opens the double-clicked one
 * through a procedure found by name. The caller sets ipdno, kinds and mecap before calling
 * loadEntryList, which reads all three; the constructor loads nothing. openEntry picks the window
 * from the same kinds and calls loadEntryList again afterwards.
 */
#include "ipd/money/payment_details_form.h"

#include "core/handler_guard.h"
#include "data/main_procedures.h"
#include "data/ui_ports.h"
#include "ipd/money/payment_details.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

Frmrfdcr::Frmrfdcr(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmrfdcr"));
    setWindowTitle(QStringLiteral("Showing details"));
    setFixedSize(640, 360);
    (new QLabel(QStringLiteral("Regn. No."), this))->setGeometry(12, 12, 70, 22);
    tipdno = named(new QLineEdit(this), "tipdno");
    tipdno->setGeometry(86, 12, 120, 22);
    MSHFlexGridPay = named(new QTableWidget(0, 7, this), "MSHFlexGridPay");
    MSHFlexGridPay->setGeometry(12, 44, 616, 260);
    MSHFlexGridPay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1 = button(QStringLiteral("&Back"), "Command1", this);
    Command1->setGeometry(270, 318, 100, 28);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(MSHFlexGridPay, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openEntry(row); });
    // The typed number is checked against the IPD bills only while ipdno is blank. With a
    // registration handed in, loadEntryList has already filled and disabled the field.
    connect(tipdno, &QLineEdit::editingFinished, this, [this] {
        if (!ipdno.trimmed().isEmpty())
            return;
        runHandler(this, QStringLiteral("Frmrfdcr tipdno"), [this] {
            CodeLookup lookup;
            lookup.code = tipdno->text();
            lookup.keyField = QStringLiteral("patno");
            lookup.table = QStringLiteral("bills");
            lookup.listQuery = SqlFragment(QStringLiteral("select patno,name,pcode from bills where typ='I' "));
            lookup.orderField = QStringLiteral("PATNO");
            lookup.listCaption = QStringLiteral("Search IPD number");
            tipdno->setText(validateCode(lookup));
        });
    });
    installFormKeys(this);
}

void Frmrfdcr::loadEntryList()
{
    MSHFlexGridPay->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("No"), QStringLiteral("Amt"),
                                               QStringLiteral("Paymode"), QStringLiteral("Chq No"),
                                               QStringLiteral("Chq Dt"), QStringLiteral("Bank")});
    if (!ipdno.trimmed().isEmpty()) {
        tipdno->setText(ipdno);
        tipdno->setEnabled(false);
    }
    setWindowTitle(mecap);
    const QList<QStringList> rows = paymentDetailRows(ipdno, kinds);
    // At least one row is kept, so an empty result shows as one blank line.
    MSHFlexGridPay->setRowCount(qMax(1, int(rows.size())));
    // Going from one entry to none leaves the row count at 1, so without this call the old entry
    // would stay on show.
    MSHFlexGridPay->clearContents();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            MSHFlexGridPay->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

void Frmrfdcr::openEntry(int row)
{
    // Cells of the blank line hold no item, so item() gives null there and a double-click on it
    // does nothing.
    const QTableWidgetItem* number = MSHFlexGridPay->item(row, 1);
    if (!number || number->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("Frmrfdcr MSHFlexGridPay"), [&] {
        // CR is tested before BK, and whatever is left goes to the refund window. The choice
        // depends on the whole list and not on the clicked row: kinds of BK and RF together open
        // the adjustment window for each entry.
        const QString procedure = kinds.contains(QStringLiteral("CR"))   ? QStringLiteral("showCreditNoteForm")
                                  : kinds.contains(QStringLiteral("BK")) ? QStringLiteral("showPrevAdjustmentForm")
                                                                         : QStringLiteral("showRefundForm");
        // The procedure is looked up by name at run time, so a window that is not registered ends
        // in a message instead of a call.
        if (!mainProcedures().has(procedure)) {
            const QString what = procedure == u"showCreditNoteForm"       ? QStringLiteral("The credit note window")
                                 : procedure == u"showPrevAdjustmentForm" ? QStringLiteral("The adjustment window")
                                                                          : QStringLiteral("The refund window");
            msgBox(what + QStringLiteral(" is not built yet."));
            return;
        }
        // The entry by its number: no amount, modal, no registration, patient code or refund kind.
        mainProcedures().call(procedure, {number->text(), QVariant(), true, QString(), QString(), QString()});
        loadEntryList();
    });
}

} // namespace vitalora
