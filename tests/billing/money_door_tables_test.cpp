// The money door's operations over whole tables and registrations, registrations and panels, and
// stock lines: each opens its own write permit, makes its checks before it writes, and leaves the
// database as it was when it refuses.

#include "support/fixture.h"
#include "core/money_acts.h"
#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "billing/money_door.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/transaction.h"

namespace vitalora::test {
namespace {

// Seeds two paid-up registrations on either side of a day close, then drives the money door
// against them and reads the tables back. O1 (1 March, 640) falls in the closed days once
// closeTenthOfMarch has run, and O2 (20 March, 200) stays in the open ones. Each has one line and
// one receipt of its full amount, and the row counts and sums expected below rest on that. A test
// adds its own rows first, closes the days if it needs to, then calls the door and compares the
// tables and TransferLog as plain text.
class MoneyDoorTablesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The stamp helper gives 10:00 when no hour is passed, which is the time the refusal
        // messages below print. Only amt is set here; the import of bills reads O1's totalamt back
        // as 0, so a total that turns up later was counted by the door.
        registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).write();
        billLineRow(QStringLiteral("O1"), QStringLiteral("1"), QStringLiteral("CONS"), 640, stamp(2026, 3, 1)).write();
        paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1)).write();
        registrationRow(QStringLiteral("O2"), QStringLiteral("G"), stamp(2026, 3, 20)).set("amt", 200).write();
        billLineRow(QStringLiteral("O2"), QStringLiteral("1"), QStringLiteral("CONS"), 200, stamp(2026, 3, 20)).write();
        paymentRow(QStringLiteral("R2"), QStringLiteral("O2"), QStringLiteral("PA"), 200, stamp(2026, 3, 20)).write();
        // TransferLog rows carry this name: the emptied table's log line is expected to read
        // "RM|ASHA|2|...".
        app().currentUser = QStringLiteral("ASHA");
        setLoggedInRole(QStringLiteral("USER"));
    }
    // Days up to the 10th of March 2026 closed.
    static void closeTenthOfMarch()
    {
        // The close is stored at the last second of the day, so a row at any whole second of the
        // 10th lies within it. The refusal messages print this value as "10/03/2026 23:59".
        executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                                 {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59))}));
        cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    }
    // Without a condition the whole table is counted, the seeded rows included.
    static int rows(const char* table, const SqlFragment& condition = {})
    {
        return int(countRows(QStringLiteral("*"), QString::fromLatin1(table), condition));
    }
    // The rows a select gives, each as its cells joined by "|" (texts trimmed, numbers as numbers).
    static QStringList texts(const QString& select)
    {
        // The rows come in the order of the select, so a select that can give several rows needs
        // an order by for its expected list to hold.
        QStringList rows;
        for (Recordset rs = openRecordset(SqlFragment(select)); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                // Numbers pass through a double so that the column's scale does not show: 640.00
                // is compared as "640". QString::number keeps six significant digits, enough for
                // 112.35, but 1234567 would come out as "1.23457e+06"; keep expected amounts
                // short.
                const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                    v.typeId() == QMetaType::Int;
                cells.append(number ? QString::number(v.toDouble()) : nullToText(v).trimmed());
            }
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
    static SqlFragment of(const char* patno)
    {
        return SqlFragment(QStringLiteral("patno = ?"), {QString::fromLatin1(patno)});
    }
    // A table's rows as a file of the data export holds them: every column but the hidden key.
    static QList<RecordBuffer> exported(const char* table)
    {
        // The import tests pick rows out of this list by position: index 0 of PAYMENT is taken as
        // R1 and index 1 as R2, and the last row of BILLTR as O2's line. Rows added to the
        // fixture's tables before an export can shift those positions.
        QList<RecordBuffer> file;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ") + QString::fromLatin1(table)));
             !rs.eof(); rs.moveNext()) {
            RecordBuffer row;
            // The name is compared without regard to case, so the key is left out however the
            // database spells it. Had it been kept, the rows would hold a column that the export's
            // files do not.
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (rs.field(i).name.compare(QLatin1String("zrowid"), Qt::CaseInsensitive) != 0)
                    addUpdateField(row, rs.field(i).name, rs.value(i));
            file.append(row);
        }
        return file;
    }
};

// The set-up wizard's new start empties a money table whole, a closed day or not. The right is the
// wizard's to ask (the door tests no role).
TEST_F(MoneyDoorTablesTest, AWholeTableIsEmptiedAndLogged)
{
    closeTenthOfMarch();
    // The object is named so that it lives until the test ends; an unnamed temporary would be gone
    // at the semicolon. The test's own writes to the money tables come before it, and from here on
    // they change through the door.
    const SupportMoneyWrites::Suspended programOnly;
    // refusalOf gives an empty string when the call goes through. That this call logged nothing is
    // proved further down, where the whole of TransferLog is a single row, the one for PAYMENT.
    EXPECT_EQ(refusalOf([&] { MoneyDoor::emptyWholeTable(QStringLiteral("PAYADJUST"), QStringLiteral("x")); }), QString())
        << "an empty table logs nothing";
    // The name is given in lower case while the log line says PAYMENT, so the table is recognised
    // whatever the case. The 2 in the log's amt is the number of rows removed, R1 and R2, not
    // money.
    MoneyDoor::emptyWholeTable(QStringLiteral("payment"), QStringLiteral("set-up wizard"));
    EXPECT_EQ(rows("PAYMENT"), 0) << "a closed day's receipt goes too: a new start, not an import";
    EXPECT_EQ(texts(QStringLiteral("select Typ, UserName, amt, Remarks from TransferLog")),
              QStringList{QStringLiteral("RM|ASHA|2|PAYMENT emptied (set-up wizard): 2 rows removed")});
    // A table the door does not empty is a fault of the caller, reported by error number. Refusals
    // meant for the user are checked by their message through refusalOf instead.
    EXPECT_EQ(errorNumberOf([&] { MoneyDoor::emptyWholeTable(QStringLiteral("PATIENT"), QStringLiteral("x")); }),
              int(err::InvalidProcedureCall));
}

// A data import is the difference between its file and the table, judged as any save: a file that
// holds a closed day's rows as they are is taken with its new rows, and BILLS.paid follows; a row
// changed or removed in a closed day, a row dated beyond the bound, and a registration left below
// nothing collected are refused, nothing imported, the first three registrations named.
TEST_F(MoneyDoorTablesTest, AnImportIsTheDifferenceOfItsFileJudgedAsAnySaveIs)
{
    // These three have no receipts, so any refund puts them below nothing collected. They serve
    // the check on how many registrations a refusal names.
    registrationRow(QStringLiteral("O3"), QStringLiteral("G"), stamp(2026, 3, 21)).write();
    registrationRow(QStringLiteral("O4"), QStringLiteral("G"), stamp(2026, 3, 21)).write();
    registrationRow(QStringLiteral("O5"), QStringLiteral("G"), stamp(2026, 3, 21)).write();
    closeTenthOfMarch();
    const auto payment = [](const char* rectno, const char* patno, const char* ptype, double amt,
                            const QDateTime& when) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("rectno"), QString::fromLatin1(rectno));
        addUpdateField(row, QStringLiteral("patno"), QString::fromLatin1(patno));
        addUpdateField(row, QStringLiteral("sno"), 9);
        addUpdateField(row, QStringLiteral("paymode"), QStringLiteral("C"));
        addUpdateField(row, QStringLiteral("ptype"), QString::fromLatin1(ptype));
        addUpdateField(row, QStringLiteral("drcr"), QStringLiteral("C"));
        addUpdateField(row, QStringLiteral("amt"), amt);
        addUpdateField(row, QStringLiteral("bdate"), when);
        return row;
    };
    // Taken before any import, so that each file below is the table as it stands plus or minus one
    // fault.
    const QList<RecordBuffer> stored = exported("PAYMENT");
    const QString before = texts(QStringLiteral("select rectno, patno, amt from PAYMENT order by rectno")).join(u' ');
    // The list is taken by value and moved into the call, so each import works on its own copy and
    // the same case can be imported again for the failure text.
    const auto import = [](QList<RecordBuffer> rows) {
        return refusalOf([&] {
            MoneyDoor::importTables({{QStringLiteral("PAYMENT"), std::move(rows)}}, QStringLiteral("data import"));
        });
    };
    const SupportMoneyWrites::Suspended programOnly;

    const QDateTime closedDay = stamp(2026, 3, 5);
    const QDateTime open = stamp(2026, 3, 21);
    QList<RecordBuffer> changed = stored;
    changed[0].find(QStringLiteral("AMT"))->colval = 999;   // R1 of the closed 1st of March
    // Each file has one thing wrong. The removal is made by leaving a row out: a file of stored[1]
    // alone lacks R1, whose day is closed. The refund asks 5000 of O2, which has collected 200.
    struct Case {
        const char* what;
        QList<RecordBuffer> file;
        const char* refusal; // a part of the refusal
    } const cases[] = {
        {"a closed day's receipt changed", changed, "registration O1: "},
        {"a closed day's receipt removed", {stored[1]}, "registration O1: "},
        {"a receipt into a closed day", stored + QList<RecordBuffer>{payment("R7", "O2", "PA", 1000, closedDay)},
         "registration O2: The Date (05/03/2026 10:00) is Less Than or Equals to The Last Day Close Date"},
        {"a payment beyond the bound",
         stored + QList<RecordBuffer>{payment("R8", "O2", "PA", 100, QDateTime(QDate(2150, 1, 1), QTime(0, 0)))},
         "registration O2: "},
        {"a refund above what was collected", stored + QList<RecordBuffer>{payment("F1", "O2", "RF", 5000, open)},
         "registration O2: "},
        {"an amount beyond the largest", stored + QList<RecordBuffer>{payment("R6", "O2", "PA", 10000000000.0, open)},
         "registration O2: "},
    };
    // The refusal must begin with the expected text, so the registration at fault is the first one
    // named. The second import sits in the streamed message and runs only when the check fails.
    for (const Case& c : cases) {
        EXPECT_TRUE(import(c.file).startsWith(QStringLiteral("Nothing has been imported: ") + QString::fromLatin1(c.refusal)))
            << c.what << ": " << import(c.file).toStdString();
        // The whole table is compared with the snapshot after every case, so a partial write is
        // pinned to the case that made it and cannot pass into the next one.
        EXPECT_EQ(texts(QStringLiteral("select rectno, patno, amt from PAYMENT order by rectno")).join(u' '), before)
            << c.what;
    }
    // Four registrations at fault: the first three are named.
    const QString many = import(stored + QList<RecordBuffer>{payment("F2", "O2", "RF", 5000, open),
                                                            payment("F3", "O3", "RF", 5000, open),
                                                            payment("F4", "O4", "RF", 5000, open),
                                                            payment("F5", "O5", "RF", 5000, open)});
    // O5 is looked for without the colon, so any mention of it fails the check, not just a message
    // of its own.
    EXPECT_TRUE(many.contains(u"registration O2: ") && many.contains(u"registration O3: ") &&
                many.contains(u"registration O4: ") && !many.contains(u"registration O5"))
        << many.toStdString();

    // The closed days' rows as they are, a new receipt beside them: taken, BILLS.paid counted.
    EXPECT_EQ(import(stored + QList<RecordBuffer>{payment("R9", "O2", "PA", 100, open)}), QString());
    EXPECT_EQ(texts(QStringLiteral("select rectno, patno, amt from PAYMENT order by rectno")),
              (QStringList{QStringLiteral("R1|O1|640"), QStringLiteral("R2|O2|200"), QStringLiteral("R9|O2|100")}));
    // The file held PAYMENT alone, yet the bill follows: 200 from R2 and 100 from R9 make 300.
    EXPECT_EQ(texts(QStringLiteral("select paid from BILLS where patno = 'O2'")), QStringList{QStringLiteral("300")});
    // There is one log row after all the attempts, so the refused imports left none. As with an
    // emptied table, amt counts the rows removed, here 0 although one was written.
    EXPECT_EQ(texts(QStringLiteral("select Typ, amt, Remarks from TransferLog")),
              QStringList{QStringLiteral("RM|0|PAYMENT imported (data import): 0 rows removed, 1 written, 2 unchanged")});
    // The row number in the message counts from 1: the third entry repeats R2.
    EXPECT_EQ(import({stored[0], stored[1], stored[1]}),
              QStringLiteral("PAYMENT row 3 repeats the rectno of an earlier row: nothing has been imported."));

    // A file's unrounded amounts, changed or new, are stored in paise by the shared rounding (not
    // refused as a typed amount of more than two decimals would be).
    QList<RecordBuffer> unrounded = exported("PAYMENT");
    for (RecordBuffer& row : unrounded)
        if (nullToText(row.find(QStringLiteral("RECTNO"))->colval).trimmed() == u"R9")
            row.find(QStringLiteral("AMT"))->colval = 12.49875;
    // 0.125 is exact in binary, so it is a true tie between 0.12 and 0.13, and the shared rounding
    // gives 0.12. The changed R9 goes from 12.49875 to 12.5.
    unrounded.append(payment("R10", "O2", "PA", 0.125, open));
    EXPECT_EQ(import(unrounded), QString());
    // The receipt numbers sort as text, which puts R10 before R2.
    EXPECT_EQ(texts(QStringLiteral("select rectno, amt from PAYMENT where patno = 'O2' order by rectno")),
              (QStringList{QStringLiteral("R10|0.12"), QStringLiteral("R2|200"), QStringLiteral("R9|12.5")}));
}

// A bill exported and imported back after more payments keeps the paid amount of its live payments,
// and its lines, which have no key of their own, are matched row by row: an unchanged line of a
// closed day stays, a line added beside it is taken and the bill's totals follow.
TEST_F(MoneyDoorTablesTest, BillsImportedBackKeepTheirCountedAmountsAndLinesAreMatchedRowByRow)
{
    // Fills the paid amounts before the export, so that the file carries 640 for O1 and 200 for
    // O2.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = amt")));
    const QList<RecordBuffer> bills = exported("BILLS");
    QList<RecordBuffer> lines = exported("BILLTR");
    // Comes after the export on purpose: the file still says 200 paid for O2 while its live
    // payments are now 200 + 50 = 250.
    paymentRow(QStringLiteral("R3"), QStringLiteral("O2"), QStringLiteral("PA"), 50, stamp(2026, 3, 21)).write();
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = 250 where patno = 'O2'")));
    closeTenthOfMarch();
    // The new line is a copy of O2's, so it keeps the open date of 20 March and would be the same
    // as the stored line but for its number and amount.
    RecordBuffer added = lines.last();
    added.find(QStringLiteral("SNO"))->colval = QStringLiteral("2");
    added.find(QStringLiteral("AMT"))->colval = 30;
    lines.append(added);
    const SupportMoneyWrites::Suspended programOnly;
    setLoggedInRole(QStringLiteral("MANAGER"));
    // Both tables go in one call, so the bills and their lines are taken as one import.
    MoneyDoor::importTables({{QStringLiteral("BILLS"), bills}, {QStringLiteral("BILLTR"), lines}},
                            QStringLiteral("data import"));
    // O2's total is counted from its lines, 200 + 30 = 230. O1 has no line changed, so its total
    // is not recounted and stays at the 0 it was seeded with.
    EXPECT_EQ(texts(QStringLiteral("select patno, paid, totalamt from BILLS order by patno")),
              (QStringList{QStringLiteral("O1|640|0"), QStringLiteral("O2|250|230")}))
        << "the file's paid 200 is not the live payments' 250; an unchanged bill is not written";
    EXPECT_EQ(rows("BILLTR"), 3);
    // Both bills count as unchanged although the file's paid for O2 differs from the table's: a
    // difference in the counted amount alone does not make a bill a changed row.
    EXPECT_EQ(texts(QStringLiteral("select Remarks from TransferLog order by Remarks")),
              (QStringList{QStringLiteral("BILLS imported (data import): 0 rows removed, 0 written, 2 unchanged"),
                           QStringLiteral("BILLTR imported (data import): 0 rows removed, 1 written, 2 unchanged")}));
}

// Old registrations go whole, and only when every row of theirs lies before the cut-off: a
// registration with a receipt, a line or a refund of one of its receipts on or after it is kept
// whole and counted, and the collection of the days after the cut-off stays as it was.
TEST_F(MoneyDoorTablesTest, OldRegistrationsGoWholeOnlyWhenEveryRowOfThemLiesBeforeTheCutOff)
{
    // The cut-off is exclusive at midnight. O4's line at exactly this moment counts as after it
    // and keeps O4, while O6's rows one second earlier do not keep O6.
    const QDateTime end = stamp(2026, 3, 10, 0);   // the 9th of March is the last day removed
    // O3: its receipt taken after the cut-off. O4: a line on the cut-off's first moment. O5: its
    // receipt refunded, on O2, after the cut-off. O6: every row before, the last at 23:59:59 of the
    // last day, a payment with no date and one on a placeholder date.
    registrationRow(QStringLiteral("O3"), QStringLiteral("G"), stamp(2026, 3, 2)).write();
    paymentRow(QStringLiteral("R3"), QStringLiteral("O3"), QStringLiteral("PA"), 700, stamp(2026, 3, 15)).write();
    registrationRow(QStringLiteral("O4"), QStringLiteral("O"), stamp(2026, 3, 3)).write();
    billLineRow(QStringLiteral("O4"), QStringLiteral("1"), QStringLiteral("CONS"), 50, end).write();
    registrationRow(QStringLiteral("O5"), QStringLiteral("G"), stamp(2026, 3, 4)).write();
    paymentRow(QStringLiteral("R5"), QStringLiteral("O5"), QStringLiteral("PA"), 300, stamp(2026, 3, 4)).write();
    // The refund is booked on O2 and reaches O5 only through agnstrect, which names O5's receipt
    // R5. Removing O5 would leave this refund pointing at a receipt that is gone.
    paymentRow(QStringLiteral("RF5"), QStringLiteral("O2"), QStringLiteral("RF"), 100, stamp(2026, 3, 21))
        .set("agnstrect", "R5")
        .write();
    registrationRow(QStringLiteral("O6"), QStringLiteral("G"), stamp(2026, 3, 5)).write();
    billLineRow(QStringLiteral("O6"), QStringLiteral("1"), QStringLiteral("CONS"), 90, stamp(2026, 3, 9, 23, 59, 59))
        .write();
    paymentRow(QStringLiteral("R6"), QStringLiteral("O6"), QStringLiteral("PA"), 90, stamp(2026, 3, 9, 23, 59, 59))
        .write();
    // Neither a missing date nor the placeholder of 30 December 1899 counts as money after the
    // cut-off, so these two do not keep O6 and are removed with it.
    paymentRow(QStringLiteral("R6B"), QStringLiteral("O6"), QStringLiteral("PA"), 10, QDateTime()).write();
    paymentRow(QStringLiteral("R6C"), QStringLiteral("O6"), QStringLiteral("PA"), 5, stamp(1899, 12, 30, 0)).write();
    // A detail row with no date of its own in the insert, there to show that the removal reaches
    // CONSDETL as well as the bill, its lines and its payments.
    executeQuery(SqlFragment(QStringLiteral("insert into CONSDETL (patno, sno, descr, amt) values ('O6', 1, 'x', 5)")));
    // An admission is chosen by its admission, and only when discharged.
    registrationRow(QStringLiteral("I1"), QStringLiteral("I"), stamp(2026, 3, 1)).set("discharge", "Y").write();
    // Refunds count as negative. From 10 March on this gives 200 (R2) + 700 (R3) - 100 (RF5) =
    // 800, and the undated payment is left out by the comparison.
    const auto collectedFrom = [](const QDateTime& from) {
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select sum(case when ptype = 'RF' then -amt else amt end) from PAYMENT where bdate >= ?"),
            {from}));
        return toNumber(rs.value(0));
    };
    // Measured before the removal, so that the later check compares the door's result with the
    // state it started from.
    const double laterBefore = collectedFrom(end);
    const SupportMoneyWrites::Suspended programOnly;

    EXPECT_EQ(rows("BILLS"), 7);
    // O1 and O6 go, and O3, O4 and O5 are kept. O2, registered on 20 March, is in neither count:
    // kept covers only registrations old enough to be chosen but held by later money.
    const MoneyDoor::OldRegistrationsRemoved done =
        MoneyDoor::removeWholeRegistrations(MoneyDoor::OldRegistrations::Opd, end, QStringLiteral("old records"));
    EXPECT_EQ(done.removed, 2);
    EXPECT_EQ(done.kept, 3);
    for (const char* gone : {"O1", "O6"})
        for (const char* table : {"BILLS", "BILLTR", "PAYMENT", "CONSDETL"})
            EXPECT_EQ(rows(table, of(gone)), 0) << gone << ' ' << table;
    EXPECT_EQ(texts(QStringLiteral("select patno from BILLS order by patno")),
              (QStringList{QStringLiteral("I1"), QStringLiteral("O2"), QStringLiteral("O3"), QStringLiteral("O4"),
                           QStringLiteral("O5")}));
    EXPECT_EQ(texts(QStringLiteral("select rectno from PAYMENT order by rectno")),
              (QStringList{QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R5"), QStringLiteral("RF5")}));
    EXPECT_EQ(rows("BILLTR", of("O4")), 1);
    EXPECT_EQ(collectedFrom(end), laterBefore) << "the days after the cut-off keep their collection";
    EXPECT_EQ(texts(QStringLiteral("select Typ, Remarks from TransferLog")),
              QStringList{QStringLiteral("RM|2 registrations removed whole (old records), 3 kept for their money after "
                                         "the cut-off")});

    // The same cut-off with the other choice now finds I1, the only discharged admission.
    EXPECT_EQ(MoneyDoor::removeWholeRegistrations(MoneyDoor::OldRegistrations::DischargedIpd, end,
                                                  QStringLiteral("old records"))
                  .removed,
              1);
    EXPECT_EQ(rows("BILLS", of("I1")), 0);
}

// The line to change is picked by registration and current code together, since both registrations
// have a line coded CONS and only O1's may change.
TEST_F(MoneyDoorTablesTest, LinesAreRelabelledOnlyInColumnsWithoutMoneyAndTotalsRecounted)
{
    const SupportMoneyWrites::Suspended programOnly;
    // The match column stays icode for every call, while the column to be written varies.
    const auto relabel = [](const QString& column, const QVariant& value) {
        LineLabels labels;
        labels.column = column;
        labels.value = value;
        labels.matchColumn = QStringLiteral("icode");
        labels.matchValue = QStringLiteral("CONS");
        labels.patno = QStringLiteral("O1");
        return labels;
    };
    // The column written is also the one matched on. The door takes its name in capitals here and
    // in lower case as the match.
    MoneyDoor::relabelLines(relabel(QStringLiteral("ICODE"), QStringLiteral("CONS2")));
    EXPECT_EQ(texts(QStringLiteral("select patno, icode from BILLTR order by patno")),
              (QStringList{QStringLiteral("O1|CONS2"), QStringLiteral("O2|CONS")}));
    // O1's line is now CONS2 and no longer matches CONS, so the error comes from the column asked
    // for and not from a line found. These columns hold the money, the day, the owner or the state
    // of a line.
    for (const char* column : {"amt", "rate", "bdate", "patno", "cancel"})
        EXPECT_EQ(errorNumberOf(
                      [&] { MoneyDoor::relabelLines(relabel(QString::fromLatin1(column), 0)); }),
                  int(err::InvalidProcedureCall))
            << column;
    EXPECT_EQ(texts(QStringLiteral("select amt from BILLTR where patno = 'O1'")), QStringList{QStringLiteral("640")});

    // The seeded bill had no total. The recount takes it from O2's single line of 200.
    MoneyDoor::recountBillTotals({QStringLiteral("O2")});
    EXPECT_EQ(texts(QStringLiteral("select totalamt from BILLS where patno = 'O2'")),
              QStringList{QStringLiteral("200")});
}

// Two rules meet here: a registration may neither enter nor leave a closed day, and its amounts
// and state cannot be written through this call on any day.
TEST_F(MoneyDoorTablesTest, ARegistrationKeepsItsAmountsAndItsEntryDateOutOfAClosedDay)
{
    closeTenthOfMarch();
    const SupportMoneyWrites::Suspended programOnly;
    const auto header = [](const QDateTime& when) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), QStringLiteral("I1"));
        addUpdateField(row, QStringLiteral("typ"), QStringLiteral("I"));
        addUpdateField(row, QStringLiteral("bdate"), when);
        addUpdateField(row, QStringLiteral("admission"), when);
        return row;
    };
    RecordBuffer closed = header(stamp(2026, 3, 9));
    // The last argument is true for a registration not yet stored and false for a change to a
    // stored one. The 9th at 10:00 lies before the close of the 10th at 23:59, which the message
    // quotes.
    EXPECT_EQ(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("I1"), closed, true); }),
              QStringLiteral("The Date (09/03/2026 10:00) is Less Than or Equals to The Last Day Close Date "
                             "(10/03/2026 23:59)"));
    // The first moment of 2100 is outside the permitted range of dates, a rule apart from the day
    // close.
    RecordBuffer late = header(QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    EXPECT_NE(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("I1"), late, true); }), QString());
    RecordBuffer open = header(stamp(2026, 3, 12));
    MoneyDoor::writeRegistrationRow(QStringLiteral("I1"), open, true);
    EXPECT_EQ(rows("BILLS", of("I1")), 1);

    // A stored registration of a closed day changes its panel, but not its date, kind or amounts.
    RecordBuffer panel;
    addUpdateField(panel, QStringLiteral("panel"), QStringLiteral("P1"));
    // The same date and hour as the stored row. A date sent along unchanged is not a move, so the
    // panel can still be changed in a closed day.
    addUpdateField(panel, QStringLiteral("bdate"), stamp(2026, 3, 1));
    MoneyDoor::writeRegistrationRow(QStringLiteral("O1"), panel, false);
    RecordBuffer moved;
    // The new day is open; it is the stored 1 March that refuses the change. Checking only the new
    // date would let a registration slip out of a closed day.
    addUpdateField(moved, QStringLiteral("bdate"), stamp(2026, 3, 12));
    EXPECT_NE(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("O1"), moved, false); }), QString())
        << "the stored date leaves a closed day";
    // O2 lies in an open day, so the close plays no part: the column itself is refused, as a fault
    // of the caller.
    for (const auto& [column, value] :
         {std::pair{"amt", QVariant(Amount())}, std::pair{"paid", QVariant(Amount())},
          std::pair{"typ", QVariant(QStringLiteral("0"))}, std::pair{"discharge", QVariant(QStringLiteral("0"))}}) {
        RecordBuffer money;
        addUpdateField(money, QString::fromLatin1(column), value);
        EXPECT_EQ(errorNumberOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("O2"), money, false); }),
                  int(err::InvalidProcedureCall))
            << column;
    }
    // The panel was written and the amount is still the seeded 640, so the refused move left
    // nothing behind.
    EXPECT_EQ(texts(QStringLiteral("select panel, amt from BILLS where patno = 'O1'")),
              QStringList{QStringLiteral("P1|640")});
}

// A new registration and its first lines are one change: what refused the row alone (its amounts,
// its date's bound and close) or the lines alone (their amounts, their registration, their days'
// close) refuses the whole, and nothing of it is written.
TEST_F(MoneyDoorTablesTest, ANewRegistrationIsWrittenWithItsFirstLinesOrNotAtAll)
{
    closeTenthOfMarch();
    const SupportMoneyWrites::Suspended programOnly;
    const auto header = [] {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), QStringLiteral("I1"));
        addUpdateField(row, QStringLiteral("typ"), QStringLiteral("I"));
        addUpdateField(row, QStringLiteral("bdate"), stamp(2026, 3, 12));
        addUpdateField(row, QStringLiteral("admission"), stamp(2026, 3, 12));
        return row;
    };
    // With a quantity of 1 the rate and the amount are the same. Both are rounded here to two
    // decimals, so 12.3456 reaches the door as 12.35.
    const auto line = [](const char* patno, double amt) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), QString::fromLatin1(patno));
        addUpdateField(row, QStringLiteral("sno"), 1);
        addUpdateField(row, QStringLiteral("icode"), QStringLiteral("ROOM"));
        addUpdateField(row, QStringLiteral("qty"), 1);
        addUpdateField(row, QStringLiteral("rate"), Amount::rounded(amt));
        addUpdateField(row, QStringLiteral("amt"), Amount::rounded(amt));
        for (const char* date : {"bdate", "fromdate", "todate"})
            addUpdateField(row, QString::fromLatin1(date), stamp(2026, 3, 12));
        return row;
    };
    // Overwrites the column if the row already has it and adds it otherwise, so a case does not
    // end up with one column twice. The header has a bdate to replace but no amt.
    const auto set = [](RecordBuffer& row, const char* column, const QVariant& value) {
        if (updateData* item = row.find(QString::fromLatin1(column)))
            item->colval = value;
        else
            addUpdateField(row, QString::fromLatin1(column), value);
    };
    // A case spoils a good registration in one place. With a message it is a refusal for the user;
    // with nullptr the error number is checked instead.
    struct Case {
        const char* what;
        std::function<void(RecordBuffer& row, QList<RecordBuffer>& lines)> change;
        const char* refusal; // the rule's message, or none for a fault of the caller
    };
    const Case cases[] = {
        {"the row in a closed day", [&](RecordBuffer& r, QList<RecordBuffer>&) { set(r, "bdate", stamp(2026, 3, 9)); },
         "The Date (09/03/2026 10:00) is Less Than or Equals to The Last Day Close Date (10/03/2026 23:59)"},
        {"the row out of bounds",
         [&](RecordBuffer& r, QList<RecordBuffer>&) { set(r, "bdate", QDateTime(QDate(2100, 1, 1), QTime(0, 0))); },
         "The registration date (01/01/2100 00:00) must lie between"},
        {"a line in a closed day",
         [&](RecordBuffer&, QList<RecordBuffer>& l) { set(l[0], "bdate", stamp(2026, 3, 9)); },
         "The Date (09/03/2026 10:00) is Less Than or Equals to The Last Day Close Date (10/03/2026 23:59)"},
        {"a line out of bounds",
         [&](RecordBuffer&, QList<RecordBuffer>& l) { set(l[0], "bdate", QDateTime(QDate(2100, 1, 1), QTime(0, 0))); },
         "The date of a line (01/01/2100 00:00) must lie between"},
        {"a negative rate", [&](RecordBuffer&, QList<RecordBuffer>& l) { l.append(line("I1", -5)); },
         "The line's rate cannot be negative"},
        {"the row's amount given", [&](RecordBuffer& r, QList<RecordBuffer>&) { set(r, "amt", Amount::rounded(100)); },
         nullptr},
        {"a line of another registration", [&](RecordBuffer&, QList<RecordBuffer>& l) { l.append(line("O1", 5)); },
         nullptr},
        {"the row of another registration", [&](RecordBuffer& r, QList<RecordBuffer>&) { set(r, "patno", "O9"); },
         nullptr},
    };
    // The row and lines are built anew for each case because change edits them in place, so no
    // fault carries over into the next case.
    for (const Case& c : cases) {
        RecordBuffer row = header();
        QList<RecordBuffer> lines{line("I1", 12.3456)};
        c.change(row, lines);
        const auto write = [&] { MoneyDoor::writeNewRegistration(QStringLiteral("I1"), row, lines); };
        if (c.refusal)
            EXPECT_TRUE(refusalOf(write).contains(QLatin1String(c.refusal))) << c.what;
        else
            EXPECT_EQ(errorNumberOf(write), int(err::InvalidProcedureCall)) << c.what;
        // O9 is counted as well, in case the row with the wrong number was stored under that
        // number.
        EXPECT_EQ(rows("BILLS", of("I1")) + rows("BILLS", of("O9")) + rows("BILLTR", of("I1")), 0) << c.what;
        // O1 keeps its one seeded line; a stray line accepted from the case that adds one for O1
        // would make it 2.
        EXPECT_EQ(rows("BILLTR", of("O1")), 1) << c.what;
    }

    RecordBuffer row = header();
    // Both lines carry sno 1, and both are expected to be stored.
    QList<RecordBuffer> lines{line("I1", 12.3456), line("I1", 100)};
    MoneyDoor::writeNewRegistration(QStringLiteral("I1"), row, lines);
    EXPECT_EQ(texts(QStringLiteral("select amt from BILLTR where patno = 'I1' order by amt")),
              (QStringList{QStringLiteral("12.35"), QStringLiteral("100")}));
    // The header named no amounts. The door fills totalamt and amt from the lines, 12.35 + 100 =
    // 112.35, and leaves paid at 0.
    EXPECT_EQ(texts(QStringLiteral("select typ, totalamt, amt, paid from BILLS where patno = 'I1'")),
              QStringList{QStringLiteral("I|112.35|112.35|0")});
}

// The check on the panel comes before any change, and a change may cover several registrations in
// one call.
TEST_F(MoneyDoorTablesTest, APanelChangesOnlyToAPanelThatExists)
{
    // P1 is the only panel this test adds, which makes P9 the unknown one.
    executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, name) values ('P1', 'Insurer')")));
    const SupportMoneyWrites::Suspended programOnly;
    EXPECT_EQ(refusalOf([&] { MoneyDoor::changeRegistrationPanel({QStringLiteral("O1")}, QStringLiteral("P9")); }),
              QStringLiteral("There is no panel P9: nothing has been changed."));
    MoneyDoor::changeRegistrationPanel({QStringLiteral("O1"), QStringLiteral("O2")}, QStringLiteral("P1"));
    EXPECT_EQ(texts(QStringLiteral("select panel from BILLS order by patno")),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P1")}));
}

// Adds what a panel adjustment is made of: a header row and one credit payment for each
// registration. The number 000001 holds them together, as bno in the header and as PANELPSNO in
// PAYMENT, and removal finds the credits by it.
class PanelAdjustmentDoorTest : public MoneyDoorTablesTest {
protected:
    void SetUp() override
    {
        MoneyDoorTablesTest::SetUp();
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')")));
    }
    static PaymentRow credit(const char* patno, double amt, const QDateTime& when)
    {
        PaymentRow row;
        row.patno = QString::fromLatin1(patno);
        // Built from patno, so it must follow that assignment: a credit for O2 becomes PADO2, the
        // number the test reads back from PAYMENT.
        row.rectno = QStringLiteral("PAD") + row.patno;
        row.date = when;
        row.billKind = QStringLiteral("O");
        row.amt = Amount::rounded(amt);
        row.drcr = QStringLiteral("C");
        row.ptype = QStringLiteral("CA");
        row.paymode = QStringLiteral("C");
        row.pcode = QStringLiteral("P1");
        row.sno = 1;
        row.panelAdjustment = QStringLiteral("000001");
        return row;
    }
    // Each call returns a new row, so an attempt that was refused does not share its header with
    // the next one.
    static RecordBuffer header()
    {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("bno"), QStringLiteral("000001"));
        addUpdateField(row, QStringLiteral("Totamt"), Amount::rounded(100));
        addUpdateField(row, QStringLiteral("Fdate"), stamp(2026, 3, 1));
        addUpdateField(row, QStringLiteral("Tdate"), stamp(2026, 3, 12));
        return row;
    }
};

// The two refusals come first and the accepted adjustment last, all under the number 000001, so a
// refused attempt must not use the number up.
TEST_F(PanelAdjustmentDoorTest, AnAdjustmentCreditsNoMoreThanTheBillChargesAndNotInAClosedDay)
{
    closeTenthOfMarch();
    const SupportMoneyWrites::Suspended programOnly;
    {
        RecordBuffer h = header();
        // 100 is well within the 640 that O1 charges, so the amount gives no ground for refusal;
        // the closed 9 March does.
        QList<PaymentRow> credits{credit("O1", 100, stamp(2026, 3, 9))};
        EXPECT_NE(refusalOf([&] {
                      MoneyDoor::writePanelAdjustment(QStringLiteral("000001"), stamp(2026, 3, 9), h, credits);
                  }),
                  QString());
    }
    {
        RecordBuffer h = header();
        // O2's receipt of 200 does not lower the limit: the message still says 200.00 is charged.
        // The limit is set against the bill's charge, so 250 is too much and the 150 below is
        // accepted.
        QList<PaymentRow> credits{credit("O2", 250, stamp(2026, 3, 12))};
        EXPECT_EQ(
            refusalOf(
                [&] { MoneyDoor::writePanelAdjustment(QStringLiteral("000001"), stamp(2026, 3, 12), h, credits); }),
            QStringLiteral("Registration No. O2 still charges 200.00: at most 200.00 can be credited"))
            << "no other credit holds the bill: what it still charges is said";
    }
    EXPECT_EQ(rows("PAYADJUST"), 0) << "a refused adjustment writes no header";
    RecordBuffer h = header();
    QList<PaymentRow> credits{credit("O2", 150, stamp(2026, 3, 12))};
    MoneyDoor::writePanelAdjustment(QStringLiteral("000001"), stamp(2026, 3, 12), h, credits);
    EXPECT_EQ(rows("PAYADJUST"), 1);
    EXPECT_EQ(texts(QStringLiteral("select rectno, amt from PAYMENT where PANELPSNO = '000001'")),
              QStringList{QStringLiteral("PADO2|150")});
    // The returned list has one entry, for the one credit removed.
    EXPECT_EQ(MoneyDoor::removePanelAdjustment(QStringLiteral("000001")).size(), 1);
    // The two counts are added so that a header left without its credit, or a credit without its
    // header, both fail.
    EXPECT_EQ(rows("PAYADJUST") + rows("PAYMENT", SqlFragment(QStringLiteral("PANELPSNO = '000001'"))), 0);
}

// The day that matters is the credit's own: the payment is written for 5 March with no header row,
// and the removal is still refused.
TEST_F(PanelAdjustmentDoorTest, AnAdjustmentOfAClosedDayIsNotRemoved)
{
    // Written before the close and without the door, which would refuse a credit in a closed day.
    paymentRow(QStringLiteral("PAD1"), QStringLiteral("O1"), QStringLiteral("CA"), 100, stamp(2026, 3, 5))
        .set("PANELPSNO", "000001")
        .write();
    closeTenthOfMarch();
    const SupportMoneyWrites::Suspended programOnly;
    EXPECT_NE(refusalOf([&] { MoneyDoor::removePanelAdjustment(QStringLiteral("000001")); }), QString());
    EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("PANELPSNO = '000001'"))), 1);
}

// Stock lines share BILLTR with the registrations' lines, so replacing a bill's stock lines must
// pick out its own rows and leave the seeded two alone.
TEST_F(MoneyDoorTablesTest, StockLinesNeverReachARegistrationsLines)
{
    const SupportMoneyWrites::Suspended programOnly;
    const auto stockLine = [](const QVariant& patno, double amt, const QDateTime& when) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("Patno"), patno);
        addUpdateField(row, QStringLiteral("icode"), QStringLiteral("ITM"));
        addUpdateField(row, QStringLiteral("qty"), 1);
        addUpdateField(row, QStringLiteral("BILLNO"), QStringLiteral("S1"));
        addUpdateField(row, QStringLiteral("sno"), 1);
        addUpdateField(row, QStringLiteral("tc"), QStringLiteral("SA"));
        addUpdateField(row, QStringLiteral("amt"), Amount::rounded(amt));
        addUpdateField(row, QStringLiteral("Bdate"), when);
        return row;
    };
    // The sale is identified by its code SA and bill number S1, the same values that stockLine
    // puts into tc and BILLNO.
    const MoneyDoor::StockLines sale{QStringLiteral("SA"), QStringLiteral("S1"), {}, {}};
    // An ordinary amount on an open day: what is wrong is the registration number on the line, and
    // that is a fault of the caller.
    QList<RecordBuffer> ofRegistration{stockLine(QStringLiteral("O1"), 10, stamp(2026, 3, 12))};
    EXPECT_EQ(
        errorNumberOf([&] { MoneyDoor::replaceStockLines(sale, ofRegistration); }),
        int(err::InvalidProcedureCall));
    // A hundred thousand million is beyond the largest amount, which is refused with a message to
    // the user.
    QList<RecordBuffer> tooMuch{stockLine(QString(), 1e11, stamp(2026, 3, 12))};
    EXPECT_NE(refusalOf([&] { MoneyDoor::replaceStockLines(sale, tooMuch); }),
              QString());
    EXPECT_EQ(rows("BILLTR"), 2);

    // The bill's stock lines are replaced; a registration's line is never reached.
    QList<RecordBuffer> first{stockLine(QString(), 10, stamp(2026, 3, 12))};
    MoneyDoor::replaceStockLines(sale, first);
    QList<RecordBuffer> second{stockLine(QString(), 25, stamp(2026, 3, 12, 11))};
    // Closed only after the first line is stored. That line is dated 12 March, so the day of the
    // line being replaced is still open.
    closeTenthOfMarch();
    // 1 January 1900 is the opening stock's placeholder, no sale's day.
    QList<RecordBuffer> placeholder{stockLine(QString(), 25, localDateTime(QDate(1900, 1, 1), QTime(0, 0)))};
    // The lower bound is one minute after the placeholder, so midnight on 1 January 1900 falls
    // just outside it. The refusal leaves the stored line of 10 to be replaced by the next call.
    EXPECT_EQ(refusalOf([&] { MoneyDoor::replaceStockLines(sale, placeholder); }),
              u"The date of a line (01/01/1900 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59");
    MoneyDoor::replaceStockLines(sale, second);
    // The line of 10 is gone and 25 stands in its place, with both registrations' lines untouched.
    // The coalesce makes a null patno and a blank one read the same.
    EXPECT_EQ(texts(QStringLiteral("select coalesce(patno, ''), amt from BILLTR order by amt")),
              (QStringList{QStringLiteral("|25"), QStringLiteral("O2|200"), QStringLiteral("O1|640")}));
    // The stored line is on an open day, so the new line's date of 9 March is what is refused.
    QList<RecordBuffer> closed{stockLine(QString(), 5, stamp(2026, 3, 9))};
    EXPECT_NE(refusalOf([&] { MoneyDoor::replaceStockLines(sale, closed); }),
              QString());
}

} // namespace
} // namespace vitalora::test
