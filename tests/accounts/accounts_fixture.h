/*
 * Gives the accounts tests a common base over DbTest, with static helpers that write ledgers and
 * items straight into their tables and read single values back. New ledgers and items start at
 * zero, so a balance read later is what the code under test moved. The voucher and stock line
 * builders only fill structs in memory; nothing is stored until a test passes them on. Settings go
 * into the application's cache, so a test sets them before the call that depends on them.
 */
#pragma once
// What the accounts tests share: settings set in the cache, ledgers and items made in one line,
// balances read back, and voucher lines built in one call.

#include "support/test_database.h"

#include "accounts/voucher_lines.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora::test {

class AccountsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("CLERK");
    }
    // An existing entry is changed in place, so a test can switch a setting from Y to N without
    // adding it twice.
    static void tune(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }
    // Without a name, CASH is called "CASH ledger"; a group G1 gives the subgroup SG1, and no
    // group leaves both empty.
    static void addLedger(const QString& code, const QString& name = {}, const QString& grp = {})
    {
        executeQuery(SqlFragment(QStringLiteral("insert into CLIENT (code, name, grp, sgrp, BALANCE) values (?, ?, ?, ?, 0)"),
                                 {code, name.isEmpty() ? code + QStringLiteral(" ledger") : name, grp,
                                  grp.isEmpty() ? QString() : QStringLiteral("S") + grp}));
    }
    static void addItem(const QString& code, const QString& grp = QStringLiteral("G1"))
    {
        executeQuery(SqlFragment(QStringLiteral("insert into ITEM (code, name, grp, unit, balance, balance2, balance3) "
                                                "values (?, ?, ?, 'NOS', 0, 0, 0)"),
                                 {code, code + QStringLiteral(" item"), grp}));
    }
    static double balanceOf(const QString& code)
    {
        return toNumber(lookupField(QStringLiteral("code"), code, QStringLiteral("CLIENT"), QStringLiteral("BALANCE")));
    }
    static double stockOf(const QString& code, const char* column = "balance")
    {
        return toNumber(lookupField(QStringLiteral("code"), code, QStringLiteral("ITEM"), QString::fromLatin1(column)));
    }
    static double countOf(const QString& table, const SqlFragment& condition = {})
    {
        return countRows(QStringLiteral("*"), table, condition);
    }
    // The amount is given unsigned, as the side carries the direction. The date is fixed at 10
    // March 2024, so tests about other days overwrite vdate.
    static voucher line(const QString& vcode, const QString& acode, const QString& drcr, double amt,
                        const QString& tc = QStringLiteral("JV"))
    {
        voucher v;
        v.VCODE = vcode;
        v.acode = acode;
        v.drcr = drcr;
        v.amt = amt;
        v.tc = tc;
        v.vdate = voucherDateText(QDate(2024, 3, 10));
        return v;
    }
    static itemtr stockLine(const QString& billno, const QString& icode, const QString& ri, double qty,
                            const QString& tc = QStringLiteral("SA"))
    {
        itemtr l;
        l.billno = billno;
        l.Icode = icode;
        l.RI = ri;
        l.qty = qty;
        l.tc = tc;
        l.idate = QDateTime(QDate(2024, 3, 10), QTime(10, 0));
        return l;
    }
};

}  // namespace vitalora::test
