// The money tables' columns declared once with their roles, and every rule that reads the
// declaration: for each column of PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS, an update with no
// permit (the engines' wall: every column of the first four, the money columns of BILLS), the same
// change of a closed day's row handed to the apply step, and the same change in an imported file.
// A label's change is taken, a stamp's is not judged, every other change of a closed day's row is
// refused; on PostgreSQL the trigger's columns are read back from the catalogue. Each label of the
// closed day's registration changed leaves every money report of that day with its figures.

#include "../reports/standard_report_runs.h"
#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "billing/money_apply.h"
#include "billing/money_door.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/driver_handle.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/transaction.h"
#include "reports/balance_report.h"
#include "reports/consultant_share_report.h"
#include "reports/daily_collection_report.h"
#include "reports/register_reports.h"
#include "reports/revenue_reports.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace vitalora::test {
namespace {

const QString kClosedDay = QStringLiteral("Last Day Close Date");

class MoneyDeclarationTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // One row of each money table on 4 March, the day closed to 5 March.
        dischargedRow(QStringLiteral("O1"), QStringLiteral("I"), stamp(2026, 3, 4), stamp(2026, 3, 4, 14),
                      QStringLiteral("BL1"))
            .write();
        billLineRow(QStringLiteral("O1"), QStringLiteral("1"), QStringLiteral("CONS"), 640, stamp(2026, 3, 4))
            .set("cons", "DR1")
            .write();
        paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 4)).write();
        TableRow(QStringLiteral("CONSDETL"))
            .set("patno", "O1")
            .set("sno", 1)
            .set("amt", 40)
            .set("lastmod", stamp(2026, 3, 4, 11))
            .write();
        TableRow(QStringLiteral("PAYADJUST"))
            .set("Bno", "B1")
            .set("Bdate", stamp(2026, 3, 4))
            .set("Fdate", stamp(2026, 3, 1))
            .set("Tdate", stamp(2026, 3, 4))
            .set("TotAmt", 100)
            .write();
        executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                                 {stamp(2026, 3, 5, 23, 59, 59)}));
        cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
        app().currentUser = QStringLiteral("ASHA");
        setLoggedInRole(QStringLiteral("MANAGER"));
    }

    // The key of the table's one stored row.
    static std::pair<QStringList, QVariantList> keyOf(const TableDef& table)
    {
        const QStringList columns = table.keyColumns();
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" from ") + table.name));
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values.append(rs.value(i));
        return {columns, values};
    }
    // The stored rows of the table as a file gives them back (every column but the surrogate key).
    static QList<RecordBuffer> fileOf(const TableDef& table)
    {
        QList<RecordBuffer> rows;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ") + table.name)); !rs.eof();
             rs.moveNext()) {
            RecordBuffer row;
            for (const ColumnDef& column : table.columns)
                if (!column.surrogate)
                    addUpdateField(row, column.name, rs.value(column.name));
            rows.append(row);
        }
        return rows;
    }
    static QVariant storedValue(const TableDef& table, const ColumnDef& column)
    {
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + column.name + QStringLiteral(" from ") +
                                                 table.name));
        return rs.value(0);
    }
    // A value of the column's type that differs from the stored one.
    static QVariant otherValue(const TableDef& table, const ColumnDef& column)
    {
        const QVariant was = storedValue(table, column);
        if (column.type == ColType::DateTime) {
            const QDateTime when = toDateValue(was, QDateTime());
            return when.isValid() && when.date().year() > 1900 ? when.addDays(1) : stamp(2026, 3, 21);
        }
        if (column.isNumber())
            return toNumber(was) + 1;
        return nullToText(was).trimmed().toUpper() == u"Z" ? QStringLiteral("Y") : QStringLiteral("Z");
    }
};

// Each column by its declared roles: a label is written freely (BILLS' outside any permit, every
// table's through the step and the import); a stamp and a column read for the bounds alone are not
// judged; every other column is money of its row's day, and a closed day keeps it.
TEST_F(MoneyDeclarationTest, EveryColumnOfEveryMoneyTableIsJudgedAsItsRolesSay)
{
    for (const QString& name : moneyTables()) {
        const TableDef& table = *schema().table(name);
        const MoneyDeclaration& money = *moneyDeclaration(name);
        ASSERT_EQ(table.money, &money) << name.toStdString();
        const auto [keyColumns, keyValues] = keyOf(table);
        for (const ColumnDef& column : table.columns) {
            if (column.surrogate)
                continue;
            const std::string what = (name + u'.' + column.name).toStdString();
            const MoneyRoles roles = money.rolesOf(column.name);
            const bool label = roles.testFlag(MoneyRole::Label);
            const bool judged = !(roles & (MoneyRole::Label | MoneyRole::Stamp | MoneyRole::BoundsOnly));

            // The engines' wall, with no permit: a raw statement, below the data layer's own matcher.
            {
                const SupportMoneyWrites::Suspended programOnly;
                QSqlQuery raw(driverDatabase(dbConnection()));
                const bool taken =
                    raw.exec(QStringLiteral("update %1 set %2 = %2").arg(table.name, column.name));
                EXPECT_EQ(taken, label && name == u"BILLS") << what << ": the wall";
            }

            // The apply step, handed the change of the closed day's row (an amount as the type; the
            // import below hands the file's number).
            const QVariant changed = otherValue(table, column);
            RecordBuffer values;
            addUpdateField(values, column.name,
                           roles.testFlag(MoneyRole::Amount) ? QVariant(Amount::of(changed)) : changed);
            MoneyChange change;
            change.add(RowChange::update(name, keyColumns, keyValues, values));
            QString refusal;
            {
                Transaction attempt;
                refusal = refusalOf([&] { applyMoneyChange(change, dbConnection()); });
                attempt.rollback();
            }
            if (judged)
                EXPECT_TRUE(refusal.contains(kClosedDay)) << what << ": the step gave \"" << refusal.toStdString()
                                                          << "\"";
            else
                EXPECT_EQ(refusal, QString()) << what << ": the step";

            // The import of a file that holds the same change.
            QList<RecordBuffer> file = fileOf(table);
            ASSERT_EQ(file.size(), 1) << what;
            file[0].find(column.name.toUpper())->colval = changed;
            {
                Transaction attempt;
                refusal = refusalOf([&] {
                    MoneyDoor::importTables({{name, file}}, QStringLiteral("the declaration's cases"));
                });
                if (roles.testFlag(MoneyRole::Total) && refusal.isEmpty())
                    EXPECT_NE(storedValue(table, column), changed) << what << ": a total is worked out again";
                attempt.rollback();
            }
            if (judged && !roles.testFlag(MoneyRole::Total))
                EXPECT_TRUE(refusal.contains(kClosedDay)) << what << ": the import gave \"" << refusal.toStdString()
                                                          << "\"";
            else
                EXPECT_EQ(refusal, QString()) << what << ": the import";
        }
    }
}

// The figures of the money reports of 4 March, the closed day (amounts, counts and the groups they
// are counted in; no printed label): the daily collection and its sums, the department-wise
// collection, the bill register, the consultant share and the balance report.
QStringList closedDaysFigures()
{
    QStringList figures;
    const QDate day(2026, 3, 4);
    const auto add = [&figures](const char* report, const QStringList& rows) {
        for (const QString& row : rows)
            figures.append(QString::fromLatin1(report) + u' ' + row);
    };
    ReportRequest daily = periodRequest("dcrreport",
                                        {{"Option1", true},
                                         {"Option2", false},
                                         {"reqtime", "False"},
                                         {"Combo1", "BOTH"},
                                         {"trcp", true},
                                         {"trfd", true},
                                         {"tcrn", true},
                                         {"showbal", true}},
                                        day, day);
    DailyCollectionSums sums;
    add("daily", reportRowTexts(dailyCollectionReport({}, &sums), daily, {"rectno", "ptype", "amt", "balance"}));
    figures.append(QStringLiteral("daily sums %1 %2 %3 %4 %5 %6")
                       .arg(sums.cash)
                       .arg(sums.cheque)
                       .arg(sums.opdNet)
                       .arg(sums.ipdReceipts)
                       .arg(sums.ipdRefunds)
                       .arg(sums.ipdNet));
    add("department",
        reportRowTexts(deptCollectionSummaryReport(), periodRequest("printOPDRevenuSummaryNew", {}, day, day),
                       {"DCODE", "totpat", "totamt", "cons", "Net"}));
    add("register",
        reportRowTexts(billRegisterReport(), periodRequest("printBillRegister", {{"optbillReg", true}}, day, day),
                       {"patno", "amt", "conc", "namt", "pamt", "Ramt", "camt", "bal", "PANEL"}));
    ShareReportChoices share;
    share.from = share.to = day;
    share.consultants = {QStringLiteral("DR1")};
    share.showZeroShare = true;
    ConsultantCutCache cuts;
    const ShareBuild built = buildShareRows(share, cuts);
    for (qsizetype i = 0; i < built.rows.size(); ++i) {
        const ConsultantShareRow r = built.rows[i];
        figures.append(QStringLiteral("share %1 %2 %3 %4 %5 %6 %7")
                           .arg(r.ConsCode, r.TYP, r.patno)
                           .arg(r.billamt)
                           .arg(r.concamt)
                           .arg(r.netamt)
                           .arg(r.amt));
    }
    BalanceSelection balance;
    balance.from = QDate(2026, 3, 1);
    balance.to = QDate(2026, 3, 31);
    balance.asOn = QDate(2026, 3, 31);
    for (const BalanceRow& r : balanceRows(balance))
        figures.append(QStringLiteral("balance %1 %2 %3 %4 %5 %6 %7 %8")
                           .arg(r.patno, r.type, r.panel)
                           .arg(r.amount)
                           .arg(r.paid)
                           .arg(r.credit)
                           .arg(r.refund)
                           .arg(r.balance));
    return figures;
}

// Each label of BILLS changed on the closed day's registration, through the door's registration
// write: taken, and every money report of the day gives the same figures as before.
TEST_F(MoneyDeclarationTest, ALabelOfAClosedDaysRegistrationIsTakenAndNoMoneyReportOfTheDayChanges)
{
    const QStringList before = closedDaysFigures();
    EXPECT_TRUE(std::any_of(before.cbegin(), before.cend(), [](const QString& f) { return f.startsWith(u"share "); }))
        << before.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(before.cbegin(), before.cend(), [](const QString& f) {
        return f.startsWith(u"register ");
    })) << before.join(u'\n').toStdString();
    const TableDef& bills = *schema().table(QStringLiteral("BILLS"));
    const SupportMoneyWrites::Suspended programOnly;
    for (const MoneyColumn& label : moneyDeclaration(QStringLiteral("BILLS"))->declared()) {
        if (!label.roles.testFlag(MoneyRole::Label))
            continue;
        const ColumnDef& column = *bills.column(QString::fromLatin1(label.name));
        RecordBuffer row;
        addUpdateField(row, column.name, otherValue(bills, column));
        EXPECT_EQ(refusalOf([&] { MoneyDoor::writeRegistrationRow(QStringLiteral("O1"), row, false); }), QString())
            << label.name;
        EXPECT_EQ(closedDaysFigures(), before) << label.name;
    }
}

// The declaration itself: what the sequences changed on a closed day is money, what no sum
// reads is a label (what windows and papers only show beside the money; a column that a share, a
// cut or a report groups or selects money by is money), and BILLS' trigger on PostgreSQL covers
// exactly its money columns.
TEST_F(MoneyDeclarationTest, TheColumnsNamedByTheirRulesHaveTheirRolesAndTheTriggerTheMoneyColumns)
{
    struct Case {
        const char* table;
        const char* column;
        bool money;
    } const cases[] = {
        {"PAYMENT", "paymode", true},     {"PAYMENT", "type", true},        {"PAYMENT", "chqno", true},
        {"PAYMENT", "pcode", true},       {"BILLS", "linktoPATNO", true},   {"BILLS", "Effpatno", true},
        {"BILLS", "Effpanel", true},      {"BILLS", "rectno", true},        {"BILLS", "summary", false},
        {"BILLS", "finalize", false},     {"BILLS", "locked", false},       {"BILLS", "billno", false},
        {"BILLTR", "descr", false},       {"BILLTR", "cons", false},        {"BILLTR", "efpubillno", false},
        {"BILLTR", "rectno", true},       {"CONSDETL", "descr", true},      {"PAYADJUST", "Pmode", true},
        {"BILLS", "surgeon", false},      {"BILLS", "InsCompCode", false},  {"BILLS", "policyno", false},
        {"BILLS", "refertype", false},    {"BILLS", "vcodebill", false},    {"BILLS", "ROOMNO", false},
        {"BILLS", "rmks", false},         {"BILLS", "COMMBILL", false},     {"BILLS", "VISITNO", false},
        {"BILLS", "consinch", true},      {"BILLS", "dept", true},          {"BILLS", "cons", true},
        {"BILLS", "CASHCREDIT", true},    {"BILLS", "source", true},        {"BILLS", "IPRoomCatg", true},
        {"BILLS", "admission", true},     {"BILLS", "CONSNAME", false},     {"BILLS", "cancreason", false},
    };
    for (const Case& c : cases) {
        const MoneyDeclaration& money = *moneyDeclaration(QString::fromLatin1(c.table));
        EXPECT_EQ(money.isMoney(QString::fromLatin1(c.column)), c.money) << c.table << "." << c.column;
    }
    // Only BILLS has labels among the tables whose wall is not whole-row, and every label says why.
    for (const QString& name : moneyTables())
        for (const MoneyColumn& column : moneyDeclaration(name)->declared()) {
            if (column.roles & (MoneyRole::Label | MoneyRole::Stamp | MoneyRole::BoundsOnly))
                EXPECT_TRUE(column.reason && *column.reason) << name.toStdString() << "." << column.name;
            if (column.roles.testFlag(MoneyRole::Label))
                EXPECT_TRUE(name == u"BILLS" || name == u"BILLTR") << name.toStdString() << "." << column.name;
        }

    if (!testingOnPostgres())
        return;
    QSet<QString> triggered;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
             "select lower(a.attname) from pg_trigger t join pg_class c on c.oid = t.tgrelid join pg_attribute a on "
             "a.attrelid = t.tgrelid and a.attnum = any(t.tgattr::int2[]) where lower(c.relname) = 'bills' and "
             "t.tgname like 'vitalora_money_cols_%' and pg_table_is_visible(c.oid)")));
         !rs.eof(); rs.moveNext())
        triggered.insert(rs.value(0).toString());
    const QStringList money = moneyColumnsOf(*schema().table(QStringLiteral("BILLS")));
    EXPECT_EQ(triggered, QSet<QString>(money.cbegin(), money.cend()));
    EXPECT_FALSE(triggered.contains(QStringLiteral("summary")));
    EXPECT_TRUE(triggered.contains(QStringLiteral("linktopatno")));
}

}  // namespace
}  // namespace vitalora::test
