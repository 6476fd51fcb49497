/*
 * Publishes the OPD print routines under their names, so that a caller can start one with a list
 * of values and without its header. Each entry unpacks the list by position, converts the values
 * and calls the routine directly. Registration must run before the first call by name.
 */
#include "opd/opd_print_procedures.h"

#include "data/main_procedures.h"
#include "opd/opd_bill_print.h"
#include "opd/opd_range_print.h"
#include "opd/opd_receipt_print.h"
#include "opd/opd_visit_card_print.h"

namespace vitalora {

void registerOpdPrintProcedures()
{
    auto& p = mainProcedures();
    p.add(QStringLiteral("printOpdReceipt"), [](const QVariantList& a) {
        // A local copy: whatever the routine may write into it is dropped with the lambda and does
        // not reach the caller.
        QString rectNo = a.value(0).toString();
        printOpdReceipt(rectNo, a.value(1).toBool(), a.value(2).toBool());
    });
    p.add(QStringLiteral("printOpdBillText"), [](const QVariantList& a) {
        QString billNo = a.value(1).toString();
        printOpdBillText(a.value(0).toString(), billNo, a.value(2).toBool(), a.value(3).toBool(), a.value(4).toBool(),
                         a.value(5).toBool());
    });
    p.add(QStringLiteral("printOpdBillRange"), [](const QVariantList& a) {
        // The list is a copy too, so the registrations that an empty one is filled with serve this
        // run and do not go back to the caller.
        QStringList registrations = a.value(8).toStringList();
        printOpdBillRange(a.value(0).toString(), a.value(1).toString(), a.value(2).toBool(), a.value(3).toString(),
                          a.value(4).toString(), a.value(5).toBool(), a.value(6).toBool(), a.value(7).toBool(),
                          &registrations);
    });
    p.add(QStringLiteral("printReceiptRange"), [](const QVariantList& a) {
        printReceiptRange(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toBool());
    });
    p.add(QStringLiteral("printReceiptByNo"), [](const QVariantList& a) {
        // The routine takes title by non-const reference, which a temporary from toString() cannot
        // bind to.
        QString title = a.value(3).toString();
        printReceiptByNo(a.value(0).toString(), a.value(1).toString(), a.value(2).toBool(), title, a.value(4).toBool());
    });
    p.add(QStringLiteral("printOpdVisitCard"), [](const QVariantList& a) {
        printOpdVisitCard(a.value(0).toString(), static_cast<qint16>(a.value(1).toInt()), a.value(2).toBool());
    });
    p.add(QStringLiteral("printCancelOpdSlip"), [](const QVariantList& a) {
        printCancelOpdSlip(a.value(0).toString(), static_cast<qint16>(a.value(1).toInt()), a.value(2).toBool());
    });
}

}  // namespace vitalora
