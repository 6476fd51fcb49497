/*
 * Helpers that put fixed rows into the test database and read back what a refund or correction
 * changed. writeRefundData sets the logged-in user and role and then sends its inserts through
 * refundRun. After the act under test, counterValue tells whether a series moved on and
 * paymentCount how many PAYMENT rows match a condition. The patients and bills are inserted
 * without a check for existing rows, so writeRefundData is meant to run once per database.
 */
#pragma once
// What the refund and correction tests start from: the series they draw from, a payment mode, an
// overpaid IPD admission (bill 1000, paid 1500) and an OPD bill paid by one receipt of three lines.

#include "support/test_database.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <QDateTime>

namespace vitalora::test {

// Values are bound to the ? marks in order, so a date goes in as a QDateTime and needs no
// formatting into the SQL.
inline void refundRun(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

inline QString counterValue(const QString& series)
{
    return lookupField(QStringLiteral("NAME"), series, QStringLiteral("COUNTER"), QStringLiteral("VALUE")).trimmed();
}

inline double paymentCount(const char* condition, QVariantList values = {})
{
    return countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                     SqlFragment(QString::fromLatin1(condition), std::move(values)));
}

inline void writeRefundData()
{
    app().currentUser = QStringLiteral("CASH1");
    setLoggedInRole(QStringLiteral("USER"));
    // A series that already has a row keeps its value, so compare counterValue before and after an
    // act instead of assuming RF00001.
    for (const auto& [series, value] : {std::pair{"RFD", "RF00001"}, {"CRN", "CR0001"}, {"LNO", "L00000001"}})
        if (countRows(QStringLiteral("*"), QStringLiteral("COUNTER"),
                      SqlFragment(QStringLiteral("NAME = ?"), {QString::fromLatin1(series)})) == 0)
            refundRun("insert into COUNTER (NAME, VALUE) values (?, ?)",
                      {QString::fromLatin1(series), QString::fromLatin1(value)});
    if (countRows(QStringLiteral("*"), QStringLiteral("PAYTYPE"), SqlFragment(QStringLiteral("CODE = 'C'"))) == 0)
        refundRun("insert into PAYTYPE (CODE, NAME) values ('C', 'CASH'), ('B', 'BANK')");
    refundRun("insert into PATIENT (code, name) values ('P1', 'Asha Rao'), ('P2', 'Meena Iyer')");
    const QDateTime admitted(QDate(2026, 3, 2), QTime(9, 0));
    refundRun("insert into BILLS (patno, typ, pcode, bdate, discharge) values ('I1', 'I', 'P1', ?, 'N')", {admitted});
    refundRun("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, fromdate, bdate) "
              "values ('I1', '1', 'XRAY', 'X-ray', 1, 1000, 1000, 0, ?, ?)",
              {admitted, admitted});
    // 1500 received against the single 1000 charge line leaves 500 over.
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
              "values ('A0001', 'I1', 'P1', 1, 1500, 'AD', 'C', ?, 'C', 'N', 'I')",
              {admitted});
    // The OPD bill OP1 paid by receipt R1 (500) for three lines.
    const QDateTime billed(QDate(2026, 3, 5), QTime(10, 0));
    refundRun("insert into BILLS (patno, typ, pcode, bdate, amt, totalamt) values ('OP1', 'G', 'P2', ?, 500, 500)",
              {billed});
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, chqno, bankname, "
              "cancel, type) values ('R1', 'OP1', 'P2', 1, 500, 'PA', 'C', ?, 'B', '778899', 'SBI', 'N', 'G')",
              {billed});
    // The amounts 200 + 200 + 100 add up to the 500 of receipt R1, and rectno ties each line to
    // it. ECG is the line with a quantity above one: 2 at 100 makes 200.
    refundRun("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, rectno, visitno, bdate) values "
              "('OP1', '1', 'CONS', 'Consultation', 1, 200, 200, 0, 'R1', 1, ?), "
              "('OP1', '2', 'ECG', 'ECG', 2, 100, 200, 0, 'R1', 1, ?), "
              "('OP1', '3', 'DRESS', 'Dressing', 1, 100, 100, 0, 'R1', 1, ?)",
              {billed, billed, billed});
}

}  // namespace vitalora::test
