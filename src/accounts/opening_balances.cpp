/*
 * Opening balances go in as ordinary vouchers and stock lines, so balances move through the same
 * routines as daily entries. The ledger and item routines hold the master row first, then have the
 * earlier opening taken back and the new one written in one transaction. Calling them again
 * therefore replaces an opening instead of adding to it. A barcode is drawn from a counter series
 * and tested against the items until a free one, or a blank, comes up.
 */
#include "accounts/opening_balances.h"

#include "accounts/ledger_posting.h"
#include "accounts/stock_posting.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "data/voucher_codes.h"

namespace vitalora {

namespace opening_balances {

QDateTime openingDay()
{
    return localDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

bool barcodeTaken(const QString& number)
{
    QString value = number;
    return !noRecordFound(QStringLiteral("S"), value, QStringLiteral("barcode"), QStringLiteral("ITEM"));
}

// Holds the master row until the transaction ends.
void holdRow(const QString& table, const QString& code)
{
    // Setting code to itself changes nothing in the row but takes its write lock, which a plain
    // select would not do.
    executeQuery(SqlFragment(QStringLiteral("update %1 set code = code where code = ?").arg(table), {code.trimmed()}));
}

}  // namespace opening_balances

void createopbalvoucherclient(const QString& acode, double curropbal, const QString& curropbaldc)
{
    using namespace opening_balances;
    // Two workstations saving one ledger's opening balance take turns: each replaces the other's.
    // The ledger and the contra ledger are held first, in the order of their codes, and the
    // voucher series after them: every posting takes its ledger rows in code order, so two
    // openings (each moving the contra) never hold one another's rows while waiting for the series.
    const QString contra = getTuning(QStringLiteral("sygnopbalac"), QStringLiteral("DIFFOPBA"));
    Transaction transaction;
    // Trimmed and upper-cased, so that one ledger spelled two ways is held once and each
    // workstation sorts alike: " cash1" and DIFFOPBA give CASH1, DIFFOPBA.
    QStringList held{acode.trimmed().toUpper(), contra.trimmed().toUpper()};
    held.removeDuplicates();
    held.sort();
    for (const QString& code : held)
        holdRow(QStringLiteral("CLIENT"), code);
    const Recordset earlier = openRecordset(
        SqlFragment(QStringLiteral("select vcode from accounts where acode = ? and tc = 'OP'"), {acode.trimmed()}));
    // Both lines of an opening voucher share one code, so deleting by that code also takes back
    // the contra ledger's side.
    if (!earlier.eof())
        deleteVoucher(nullToText(earlier.value(0)), QString(), QString(), QStringLiteral("CLIENT"),
                      QStringLiteral("code"), QStringLiteral("Balance"));
    // Zero or a negative figure stops here with the earlier voucher removed; without this commit
    // the removal would not be kept.
    if (!(curropbal > 0)) {
        transaction.commit();
        return;
    }
    QDateTime day = openingDay();
    const QString code = nextVoucherCode(QStringLiteral("OP"), day);
    QList<voucher> lines(2);
    lines[0].acode = acode;
    lines[0].drcr = curropbaldc;
    lines[0].refno = QStringLiteral("OPBAL");
    lines[1].acode = contra;
    // The contra line takes the other side so that debits equal credits: 500 on D adds 500 to the
    // ledger and takes 500 off the contra.
    lines[1].drcr = curropbaldc.trimmed().toUpper() == u"D" ? QStringLiteral("C") : QStringLiteral("D");
    for (voucher& v : lines) {
        v.VCODE = code;
        v.amt = std::abs(curropbal);
        v.desc = QStringLiteral("Opening Balance");
        v.tc = QStringLiteral("OP");
        v.active = QStringLiteral("Y");
        v.billno.clear();
        v.vdate = voucherDateText(QDate(1900, 1, 1));
    }
    saveVoucher(lines, {}, QString(), QString(), QStringLiteral("CLIENT"));
    transaction.commit();
}

// Class IO is selected by item, not by bill, so a new quantity of 25 over a stored 10 moves the
// balance by 15. A quantity of 0 still writes a line.
void createopbalitem(const QString& icode, const QString& acode, double curropbal)
{
    itemtr line;
    line.acode = acode;
    line.amt = 0;
    line.billno = QStringLiteral("OPBAL");
    line.desc = QStringLiteral("Opening Balance");
    line.Icode = icode;
    line.idate = opening_balances::openingDay();
    line.qty = curropbal;
    line.rate = 0;
    line.RI = QStringLiteral("R");
    line.tc = QStringLiteral("IO");
    QList<itemtr> lines{line};
    QString tc = QStringLiteral("IO");
    Transaction transaction;
    opening_balances::holdRow(QStringLiteral("ITEM"), icode);
    saveItemTransactions(lines, {}, tc, 0, QStringLiteral("Y"));
    transaction.commit();
}

void createItemhistory(const QString& icode, double irate, double prvrate, const QString& typ)
{
    RecordBuffer r;
    addUpdateField(r, QStringLiteral("icode"), icode);
    addUpdateField(r, QStringLiteral("rate"), irate);
    addUpdateField(r, QStringLiteral("hdate"), QDate::currentDate().startOfDay());
    // The group is copied as it stands now; moving the item to another group later does not change
    // this row.
    addUpdateField(r, QStringLiteral("igrp"),
                   lookupField(QStringLiteral("code"), icode.trimmed(), QStringLiteral("ITEM"), QStringLiteral("grp")));
    addUpdateField(r, QStringLiteral("oldrate"), prvrate);
    addUpdateField(r, QStringLiteral("type"), typ);
    updatedatatable(QStringLiteral("ITEMHISTORY"), QStringLiteral("I"), r);
}

QString drawBarcode()
{
    using namespace opening_balances;
    const QString series = QStringLiteral("BAR");
    QString current;
    QString number = nextCCounter(series, current);
    // A typed number goes through this same test, so one already on an item is not returned; a
    // blank one ends the loop.
    while (!blank(number) && barcodeTaken(number)) {
        const QString previous = number;
        number = nextCCounter(series, current);
        // Text order decides: 0099 followed by 0100 rises and is tested next, while 9999 followed
        // by 0000 counts as used up.
        if (number > previous)
            continue;
        msgBox(QStringLiteral("Sorry no new BArcode number can be generated in the current series, Please provide me a "
                              "new series"));
        number = dialogs().input(QStringLiteral("Please enter new barcode number "), QString(), QString()).value_or(QString());
        releaseCCounter(series, number, previous, false);
    }
    return blank(number) ? QString() : number;
}

QString openingStockAccount()
{
    return getTuning(QStringLiteral("syimopbalac"));
}

}  // namespace vitalora
