#include "opd/bill_print_dialog.h"

#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "opd/opd_print_common.h"
#include "opd/opd_range_print.h"

namespace vitalora {

namespace {

bool isOpd(const QString& btype) { return btype == u"O"; }

// The IPD registrations whose bill or registration number lies in the range, in the range's order.
QStringList ipdRegistrations(const QString& fromReg, const QString& toReg, const QString& fromBill,
                             const QString& toBill)
{
    const bool byBill = !fromBill.trimmed().isEmpty();
    const QString key = byBill ? QStringLiteral("billno") : QStringLiteral("patno");
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno, billno from BILLS where typ = 'I' and ") +
                                             key + QStringLiteral(" is not null")));
    QStringList keys;
    QMultiHash<QString, QString> regsOf;
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = fieldText(rs, byBill ? "billno" : "patno");
        keys << k;
        regsOf.insert(k, fieldText(rs, "patno"));
    }
    keys.removeDuplicates();
    QStringList regs;
    for (const QString& k : numbersInRange(keys, byBill ? fromBill : fromReg, byBill ? toBill : toReg))
        regs << regsOf.values(k);
    return regs;
}

}  // namespace

int copiesToPrint(QString& copiesBox)
{
    if (toNumber(copiesBox) == 0)
        copiesBox = QStringLiteral("1");
    return static_cast<int>(toNumber(copiesBox));
}

void printChosenBills(const BillPrintChoice& c, bool preview)
{
    if (isOpd(c.btype)) {
        if (c.byBillNo)
            printOpdBillRange(QString(), QString(), preview, c.from, c.to, false, c.summarised, c.panelBill);
        else
            printOpdBillRange(c.from, c.to, preview, QString(), QString(), false, c.summarised, c.panelBill);
        return;
    }
    if (c.byBillNo)
        showipdbills(QString(), QString(), preview, c.from, c.to, c.summarised, !c.dontShowReceipts);
    else
        showipdbills(c.from, c.to, preview, QString(), QString(), c.summarised, !c.dontShowReceipts);
}

void showipdbills(const QString& fromRegNo, const QString& toRegNo, bool preview, const QString& fromBillNo,
                  const QString& toBillNo, bool summarised, bool showReceiptDetails)
{
    const QString routine = QStringLiteral("PrintIpdBill");
    if (!mainProcedures().has(routine)) {
        msgBox(QStringLiteral("The IPD bill printer (PrintIpdBill) is not built yet: nothing was printed."));
        return;
    }
    const QStringList regs = ipdRegistrations(fromRegNo, toRegNo, fromBillNo, toBillNo);
    if (regs.isEmpty()) {
        msgBox(QStringLiteral("Sorry No bills to print"));
        return;
    }
    QVariantList billList;
    for (const QString& reg : regs)
        billList << reg;
    mainProcedures().call(routine, {regs.first(), preview, summarised, false, QVariant(), 0, false,
                                    serverDate().date(), showReceiptDetails, billList});
}

void openBillPrintSettings(const QString& btype)
{
    if (!isManager(true))
        return;
    const QString form = isOpd(btype) ? QStringLiteral("frmOPDBillSettings") : QStringLiteral("frmBillprintSetting");
    if (!forms().isBuilt(form)) {
        msgBox(QStringLiteral("The bill print settings (") + form + QStringLiteral(") are not built yet."));
        return;
    }
    forms().open(form, {}, true);
}

}  // namespace vitalora
