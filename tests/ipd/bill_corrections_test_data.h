/*
 * Builds the starting rows for the bill-correction tests and offers small helpers to add to them
 * and read them back. The fixture's SetUp runs the base set-up, signs in a user and role, then
 * writes the masters, patients and bills. Receipts and closed days are not part of that, so a test
 * adds them itself through writeReceipt and closeDaysUpTo. After acting, it checks the tables with
 * cellOf and rowsOf. Dates in the seeded rows count back from correctionDay, so they keep their
 * distance from each other whatever the real date is.
 */
#pragma once
// What the bill-correction tests start from: three admitted patients (IP1 to IP3), one discharged
// (IP9), an OPD registration with a booking receipt, departments LAB and NUR with their services,
// a consultant's service, a package with its contents and the number series the corrections draw.

#include "ipd_bill_test_data.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "support/test_database.h"

#include <QDateTime>

namespace vitalora::test {

// A fixed day keeps results independent of the clock. With hour 8 and addDays(-2), for example,
// the admissions of IP1 to IP3 fall on 3 March 2026 at 08:00.
inline QDateTime correctionDay(int hour = 10)
{
    return QDateTime(QDate(2026, 3, 5), QTime(hour, 0));
}

inline void writeCorrectionMasters()
{
    // Only the first entry names std::pair. It fixes the element type of the whole list, so
    // removing it would stop the loop from compiling.
    for (const auto& [series, value] :
         {std::pair{"OBL", "OB0000"}, {"GEN", "GE00001"}, {"BKR", "BK0001"}, {"TRI", "TR00000000"}, {"LNO", "L00000001"}})
        billSql("insert into COUNTER (NAME, VALUE) values (?, ?)", {series, value});
    billSql("insert into DMAST (code, name, Main, type, reqcons) values ('LAB', 'Laboratory', 'Y', '1', 'N')");
    billSql("insert into DMAST (code, name, Main, type, reqcons) values ('NUR', 'Nursing', 'Y', '1', 'N')");
    billSql("insert into DMAST (code, name, Main, type, reqcons) values ('CON', 'Consultation', 'Y', '3', 'Y')");
    billSql("insert into DMAST (code, name, Main, type) values ('ADV', 'Advances', 'Y', '1')");
    struct Service {
        const char* code;
        const char* name;
        const char* grp;
        double rate;
        const char* type;
    };
    // Each grp must be a DMAST code inserted above. PK1 is listed here as a service and again in
    // PACKMAST, both at 10000, so change the two rates together.
    for (const Service& s : {Service{"CBC", "Blood Count", "LAB", 500, "1"}, Service{"XRAY", "X Ray", "LAB", 800, "1"},
                             Service{"DRS", "Dressing", "NUR", 150, "1"}, Service{"INJ", "Injection", "NUR", 60, "1"},
                             Service{"DRV", "Dr Visit", "CON", 700, "3"}, Service{"BOOK", "Booking Advance", "ADV", 0, "1"},
                             Service{"PK1", "Hernia Package", "NUR", 10000, "1"}})
        billSql("insert into SERVICE (code, name, grp, rate, type) values (?, ?, ?, ?, ?)",
                {s.code, s.name, s.grp, s.rate, s.type});
    billSql("insert into CONSMAST (code, Name) values ('C1', 'Dr Anil Mehta')");
    billSql("insert into PACKMAST (code, name, rate) values ('PK1', 'Hernia Package', 10000)");
    // The contents cover both ways of pricing a line: a perc with amount 0, or an amount with perc
    // 0. The typ 'D' line holds a department code in dcode, where the 'S' lines hold service
    // codes.
    billSql("insert into PACKTR (packcode, typ, dcode, perc, amount) values ('PK1', 'S', 'CBC', 40, 0)");
    billSql("insert into PACKTR (packcode, typ, dcode, perc, amount) values ('PK1', 'S', 'DRS', 0, 500)");
    billSql("insert into PACKTR (packcode, typ, dcode, perc, amount) values ('PK1', 'D', 'NUR', 10, 0)");
    for (const auto& [code, name] : {std::pair{"P1", "Asha Rao"}, {"P2", "Vijay Nair"}, {"P3", "Meena Iyer"},
                                     {"P9", "Old Patient"}, {"P5", "Kiran Das"}})
        billSql("insert into PATIENT (code, Name) values (?, ?)", {code, name});
    for (const auto& [patno, pcode] : {std::pair{"IP1", "P1"}, {"IP2", "P2"}, {"IP3", "P3"}})
        billSql("insert into BILLS (Patno, typ, Pcode, discharge, amt, totalamt, bdate, admission, consa) values "
                "(?, 'I', ?, 'N', 0, 0, ?, ?, 0)",
                {patno, pcode, correctionDay(8).addDays(-2), correctionDay(8).addDays(-2)});
    // IP9 is the one bill with a number and a discharge date: in on 1 March at 08:00, out on 4
    // March at 12:00.
    billSql("insert into BILLS (Patno, typ, Pcode, discharge, billno, amt, bdate, admission, disdate) values "
            "('IP9', 'I', 'P9', 'Y', 'B0009', 0, ?, ?, ?)",
            {correctionDay(8).addDays(-4), correctionDay(8).addDays(-4), correctionDay(12).addDays(-1)});
    billSql("insert into BILLS (Patno, typ, Pcode, amt, bdate) values ('OP5', 'G', 'P5', 2000, ?)",
            {correctionDay(9).addDays(-3)});
}

// A receipt row: kind, registration, amount, date.
inline void writeReceipt(const QString& rectno, const QString& patno, const char* ptype, double amt,
                         const QDateTime& date, const char* type = "I", const char* pcode = "P1")
{
    // The date is bound twice, as bdate and as chqdt. Pass pcode for any registration other than
    // IP1, or the receipt is tied to patient P1.
    billSql("insert into PAYMENT (patno, sno, rectno, ptype, amt, bdate, paymode, chqno, chqdt, bankname, type, pcode, "
            "drcr, cancel) values (?, 1, ?, ?, ?, ?, 'C', '', ?, '', ?, ?, 'C', 'N')",
            {patno, rectno, ptype, amt, date, date, type, pcode});
}

// Turns the day-close setting on and adds a single row for the given day; no rows are written for
// earlier days.
inline void closeDaysUpTo(const QDateTime& day)
{
    set(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    billSql("insert into DayCloseTab (Cdate, UserName) values (?, 'ZEV')", {day});
}

// Reads the first matching row only, so the condition should single one out. A missing row gives
// "(none)", which keeps it apart from a blank cell.
inline QString cellOf(const char* table, const char* column, const char* where, QVariantList values)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select %1 from %2 where %3")
                                                 .arg(QString::fromLatin1(column), QString::fromLatin1(table),
                                                      QString::fromLatin1(where)),
                                             std::move(values)));
    return rs.eof() ? QStringLiteral("(none)") : nullToText(rs.value(0)).trimmed();
}

// Without a condition, "1 = 1" counts the whole table.
inline int rowsOf(const char* table, const char* where = "1 = 1", QVariantList values = {})
{
    return int(countRows(QStringLiteral("*"), QString::fromLatin1(table),
                         SqlFragment(QString::fromLatin1(where), std::move(values))));
}

class BillCorrectionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        writeCorrectionMasters();
    }
};

}  // namespace vitalora::test
