/*
 * Runs the entry form for receipts: builds its fields, numbers a new receipt, and saves or deletes
 * the stored one. The form reaches the save, delete and add functions through hooks, and the
 * one-letter answers of save and delete tell it how the act ended. A save gathers the entries into
 * a record buffer, checks them, asks moneyActRefusal for the right inside a transaction, and lets
 * MoneyDoor write. Refusals are shown as plain messages, while other errors are logged first.
 */
#include "masters/payment_master.h"

#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/money_door.h"
#include "billing/payment_documents.h"
#include "billing/payment_writer.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "masters/entry_form.h"
#include "masters/master_builders.h"
#include "masters/master_hooks.h"

#include <QDateTime>

namespace vitalora {

namespace {

const QString kReceipt = QStringLiteral("RECTNO");

// Ignores letter case and outer blanks, so a column given as " amt " still matches AMT.
bool isColumn(const EntryValue& v, const char* column)
{
    return v.column.trimmed().compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
}

void printReceipt(const QString& patno, const QString& receipt)
{
    if (!mainProcedures().has(QStringLiteral("printIpdReceipt"))) {
        msgBox(QStringLiteral("Printing of receipts is not built yet: the payment is saved, nothing was printed."));
        return;
    }
    // The arguments go by position, so their order has to match what the registered procedure
    // reads.
    mainProcedures().call(QStringLiteral("printIpdReceipt"),
                          QVariantList{patno, receipt, false, QStringLiteral("Advance Deposit"), false});
}

QString addReceiptNumber(dbformgrid& form)
{
    return incrementReceiptCounter(&form);
}

}  // namespace

// The column names given here are the ones savePaymentMaster looks for: with RECTNO renamed, for
// instance, its receipt would stay empty and the save would be refused as blank.
void openPaymentMaster()
{
    FieldList f;
    FldProps receipt = field("Receipt No.", "RECTNO");
    receipt.key = true;
    receipt.cvalid = QStringLiteral("chkRECTNOPAYMENT");
    addFieldDef(f, receipt);
    addFieldDef(f, withCheck(field("Registration No.", "PATNO"), "", "CHKPATNOPAYMENT"));
    addFieldDef(f, field("Date", "BDATE"));
    addFieldDef(f, field("Amount", "AMT"));
    addFieldDef(f, withCheck(field("Mode", "PAYMODE"), "", "chkPayMOdePAYMENT"));
    addFieldDef(f, field("Chqdt", "CHQDT"));
    addFieldDef(f, field("Chqno", "CHQNO"));
    addFieldDef(f, field("Bank", "BANKNAME"));
    showMaster(buildMaster({"PAYMENTS", "PAYMENT", "PAYMENT", "", "RECTNO`PATNO", false}, f, {},
                           [](dbformgrid& form) { form.RSETTYPE = QStringLiteral("U"); }));
}

QString savePaymentMaster(dbformgrid& form)
{
    QString receipt;
    QString patno;
    QString amount;
    QDateTime date;
    // A refusal found inside the save is told after its rollback.
    QString refusal;
    try {
        RecordBuffer buffer;
        for (const EntryValue& v : form.entryValues()) {
            if (isColumn(v, "RECTNO"))
                receipt = v.value.toString().trimmed();
            if (isColumn(v, "PATNO"))
                patno = v.value.toString();
            if (isColumn(v, "AMT"))
                amount = v.value.toString();
            if (isColumn(v, "BDATE"))
                date = toDateValue(v.value);
            addUpdateField(buffer, v.column, v.value);
        }
        if (receipt.isEmpty()) {
            msgBox(QStringLiteral("Cannot enter blank value here "));
            return QStringLiteral("R");
        }
        const TypedAmount typed = Amount::read(amount, QStringLiteral("The amount"));
        if (!typed.refusal.isEmpty()) {
            msgBox(typed.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return QStringLiteral("R");
        }
        // The value that passed the check replaces the typed text, so the amount handed on for
        // storing and the one judged below are the same.
        if (updateData* amt = buffer.find(QStringLiteral("AMT")))
            amt->colval = typed.value;
        addUpdateField(buffer, QStringLiteral("PTYPE"), QStringLiteral("PA"));
        addUpdateField(buffer, QStringLiteral("drcr"), QStringLiteral("C"));
        // A new payment takes pcode and typ from the registration's bill; without a bill neither
        // column enters the buffer here. An edit does not add them either.
        if (form.addnew) {
            const Recordset bill =
                openRecordset(SqlFragment(QStringLiteral("SELECT pcode, typ FROM BILLS WHERE PATNO = ?"), {patno}));
            if (!bill.eof()) {
                addUpdateField(buffer, QStringLiteral("pcode"), nullToText(bill.value(0)));
                addUpdateField(buffer, QStringLiteral("Type"), nullToText(bill.value(1)));
            }
        }
        addUpdateField(buffer, QStringLiteral("username"), app().currentUser);
        addUpdateField(buffer, QStringLiteral("lastmod"), QDateTime::currentDateTime());

        Connection& c = dbConnection();
        // From here on the serial, the right and the write share one transaction: leaving the
        // block before the commit undoes them together.
        Transaction transaction(c);
        addUpdateField(buffer, QStringLiteral("sno"), nextPaymentSerial(patno, c));
        // The act's right (a clerk's date window and MODIRCT on a stored receipt), then the door.
        MoneyActFacts facts;
        facts.rectno = receipt;
        facts.date = date;
        facts.amount = typed.value.toDouble();
        // Only a typ of I, after trimming and capitals, counts as I: " i " gives I, while an empty
        // or other typ gives O.
        facts.billKind = lookupField(QStringLiteral("PATNO"), patno.trimmed(), QStringLiteral("BILLS"),
                                     QStringLiteral("typ"))
                                 .trimmed()
                                 .toUpper() == u"I"
                             ? QStringLiteral("I")
                             : QStringLiteral("O");
        // The stored date and amount are judged as well as the typed ones, so that moving a
        // receipt from a closed day to an open one is refused too.
        if (!form.addnew) {
            const Recordset former = openRecordset(
                SqlFragment(QStringLiteral("SELECT BDATE, AMT FROM PAYMENT WHERE RECTNO = ?"), {receipt}));
            if (!former.eof()) {
                facts.storedDate = toDateValue(former.value(0));
                facts.storedAmount = toNumber(former.value(1));
            }
        }
        refusal = moneyActRefusal(form.addnew ? MoneyAct::NewPayment : MoneyAct::ChangeStoredPayment, facts);
        if (refusal.isEmpty()) {
            try {
                MoneyDoor::savePaymentRecord(buffer, form.addnew, receipt, &c);
                transaction.commit();
            } catch (const Error& e) {
                // A refusal raised by the door becomes text like the one above; another error goes
                // on to the outer catch, which logs it and appends kNotSaved.
                if (!isRefusal(e))
                    throw;
                refusal = e.description();
            }
        }
    } catch (const std::exception& e) {
        writeLog(&form, 0, QString());
        msgBox(errorText(e) + QStringLiteral("\n") + kNotSaved);
        return QStringLiteral("R");
    }
    // The transaction ended with the try block, so its locks are not held while the message waits
    // for the user.
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return QStringLiteral("R");
    }
    showNeighbour(form, receipt, kReceipt);
    // The payment is already committed, so neither answer changes the result.
    if (msgBox(QStringLiteral("Do you want To Print Receipt"), MsgButtons::YesNo) == MsgResult::Yes)
        printReceipt(patno, receipt);
    return QStringLiteral("X");
}

// Only a manager or an administrator deletes a payment; the bill's paid total is recomputed from
// the payments left, in the same transaction, so that the two never disagree.
QString deletePaymentMaster(dbformgrid& form)
{
    // The right is asked before the confirmation, so a user without it is not asked to confirm a
    // deletion that would be refused.
    if (const QString refusal = moneyActRefusal(MoneyAct::DeleteStoredPayment); !refusal.isEmpty()) {
        msgBox(refusal);
        return QStringLiteral("E");
    }
    if (!askYesNo(QStringLiteral("Are you sure you want to delete this record"), QStringLiteral("Delete Confirmation"),
                  2))
        return QStringLiteral("X");
    try {
        const QString receipt = currentCode(form, kReceipt);
        if (receipt.isEmpty())
            return QStringLiteral("X");
        // Found while the row still exists, because after the deletion its place among the
        // receipts is gone.
        const QString neighbour = neighbourCode(form, kReceipt);
        Connection& c = dbConnection();
        Transaction transaction(c);
        // A close recorded on another workstation waits for this deletion, or refuses it; so does
        // a refund that names the receipt.
        try {
            MoneyDoor::deletePayment(receipt, &c);
        } catch (const Error& e) {
            if (!isRefusal(e))
                throw;
            // The rollback comes before the message, as otherwise the transaction would stay open
            // until the user answers.
            transaction.rollback();
            msgBox(e.description(), MsgButtons::Ok, MsgIcon::Exclamation);
            return QStringLiteral("E");
        }
        transaction.commit();
        showNeighbour(form, neighbour, kReceipt);
    } catch (const std::exception& e) {
        writeLog(&form, 0, QString());
        msgBox(errorText(e));
        return QStringLiteral("E");
    }
    return QStringLiteral("X");
}

void installPaymentMasterHooks()
{
    // The tag has to equal the one openPaymentMaster gives the form, or the form would not find
    // these functions.
    installFormHook("PAYMENT", "OK", savePaymentMaster);
    installFormHook("PAYMENT", "DEL", deletePaymentMaster);
    installFormHook("PAYMENT", "ADD", addReceiptNumber);
}

void registerPaymentMaster()
{
    installPaymentMasterHooks();
    mainProcedures().add(QStringLiteral("openPaymentMaster"), [](const QVariantList&) { openPaymentMaster(); });
}

}  // namespace vitalora
