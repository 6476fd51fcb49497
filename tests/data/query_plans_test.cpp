// The plans of the statements on the busy paths, read from the database on a generated hospital:
// every statement that a draw of each kind of number runs (a running series, the daily OPD
// number, voucher codes in both forms), the day windows of bills and payments, a bill's lines, a
// registration's payments and the code lookups. Each must find its rows through the index it was
// made for, named here: another index that the planner prefers (the kind index that read every OPD
// bill for the daily number) fails as surely as a whole-table read. On PostgreSQL sequential scans
// are priced out for the reading (SET enable_seqscan = off), so that a small generated table cannot
// hide a missing index: a scan that is still chosen has no index to use.

#include "support/test_database.h"

#include "core/money_acts.h"
#include "hospital_data.h"

#include "admin/old_records.h"
#include "billing/registration_money.h"
#include "consultants/referral_cut_lookup.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/driver_handle.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/voucher_codes.h"
#include "reportkit/report_frame.h"
#include "reports/balance_report.h"
#include "reports/collection_reports.h"
#include "reports/doctor_cuts_report.h"
#include "reports/panel_reports.h"
#include "reports/revenue_reports.h"

#include <QRegularExpression>

#include <algorithm>
#include <QSqlDriver>
#include <QSqlField>

namespace vitalora::test {
namespace {

const QStringList kDocumentTables{QStringLiteral("BILLS"),   QStringLiteral("BILLTR"),        QStringLiteral("PAYMENT"),
                                  QStringLiteral("accounts"), QStringLiteral("COUNTERDETAIL"), QStringLiteral("PATIENT"),
                                  QStringLiteral("ZQ_Patient_Payment")};

class QueryPlansTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().connectString = createEmptyDatabase();
        dbConnection().open(app().connectString, app().databaseType);
        figures_ = bench::generateHospital(dbConnection(), 0.02);
        loadTuningCache();
    }

    void setTuningValue(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }

    // The statements that fn runs on the shared connection.
    QList<SqlFragment> statementsOf(const std::function<void()>& fn)
    {
        QList<SqlFragment> seen;
        dbConnection().setStatementWatcher([&](const SqlFragment& sql) { seen.append(sql); });
        fn();
        dbConnection().setStatementWatcher({});
        return seen;
    }

    // The statement with its values written in as literals (PostgreSQL cannot explain a statement
    // with parameters that it has not prepared).
    QString withLiterals(const SqlFragment& sql)
    {
        QString text;
        qsizetype next = 0;
        for (const QChar ch : sql.text) {
            if (ch != u'?') {
                text += ch;
                continue;
            }
            const QVariant value = sql.values.value(next++);
            QSqlField field(QStringLiteral("v"), value.metaType());
            field.setValue(value.typeId() == QMetaType::QDateTime ? QVariant(value.toDateTime().toString(Qt::ISODate))
                                                                  : value);
            text += driverDatabase(dbConnection()).driver()->formatValue(field);
        }
        return text;
    }

    // The lines of the statement's plan on the test's engine.
    QStringList planOf(const SqlFragment& sql)
    {
        const bool postgres = testingOnPostgres();
        if (postgres)
            dbConnection().executeUtility(QStringLiteral("SET enable_seqscan = off"));
        const Recordset plan = postgres ? dbConnection().select(SqlFragment(QStringLiteral("EXPLAIN ") + withLiterals(sql)))
                                        : dbConnection().select(SqlFragment(QStringLiteral("EXPLAIN QUERY PLAN ") + sql.text,
                                                                            sql.values));
        if (postgres)
            dbConnection().executeUtility(QStringLiteral("SET enable_seqscan = on"));
        QStringList lines;
        for (Recordset r = plan; !r.eof(); r.moveNext())
            lines.append(r.value(postgres ? 0 : 3).toString());
        return lines;
    }

    // The plan's lines that read a whole document table.
    QStringList fullScans(const SqlFragment& sql)
    {
        QStringList found;
        // SQLite: SCAN reads the whole table; SEARCH through an index without a condition on it
        // reads the whole index.
        static const QRegularExpression sqliteScan(QStringLiteral(R"(^(?:SCAN (\w+)|SEARCH (\w+) USING [\w ]*INDEX \w+$))"));
        static const QRegularExpression postgresScan(QStringLiteral(R"(Seq Scan on (\w+))"));
        const bool postgres = testingOnPostgres();
        for (const QString& line : planOf(sql)) {
            const auto m = (postgres ? postgresScan : sqliteScan).match(line);
            const QString table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            if (m.hasMatch() && kDocumentTables.contains(table, Qt::CaseInsensitive))
                found.append(line);
        }
        return found;
    }

    // The indexes through which the plan reads the table, as "table index" (lower case). SQLite
    // names a table's key index sqlite_autoindex_<table>_1, PostgreSQL <table>_pkey.
    QStringList indexesOf(const SqlFragment& sql, const QString& table)
    {
        static const QRegularExpression sqliteIndex(QStringLiteral(R"(^SEARCH (\w+) USING (?:COVERING )?INDEX (\w+))"));
        static const QRegularExpression postgresIndex(
            QStringLiteral(R"((?:Index (?:Only )?Scan (?:Backward )?using (\w+) on (\w+))|(?:Bitmap Index Scan on (\w+)))"));
        QStringList found;
        for (const QString& line : planOf(sql)) {
            if (testingOnPostgres()) {
                const auto m = postgresIndex.match(line);
                if (!m.hasMatch())
                    continue;
                const QString index = m.captured(1).isEmpty() ? m.captured(3) : m.captured(1);
                // A bitmap scan names its index alone: the index name starts with its table's.
                if (index.startsWith(table + u'_', Qt::CaseInsensitive))
                    found.append(index.toLower());
            } else if (const auto m = sqliteIndex.match(line);
                       m.hasMatch() && m.captured(1).compare(table, Qt::CaseInsensitive) == 0) {
                found.append(m.captured(2).toLower());
            }
        }
        return found;
    }

    // The name of the table's key index on the test's engine.
    static QString keyIndex(const QString& table)
    {
        return testingOnPostgres() ? table.toLower() + QStringLiteral("_pkey")
                                   : QStringLiteral("sqlite_autoindex_%1_1").arg(table).toLower();
    }

    void expectNoFullScan(const QString& what, const QList<SqlFragment>& statements)
    {
        ASSERT_FALSE(statements.isEmpty()) << what.toStdString();
        for (const SqlFragment& sql : statements) {
            if (!sql.text.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive) &&
                !sql.text.trimmed().startsWith(QStringLiteral("update"), Qt::CaseInsensitive) &&
                !sql.text.trimmed().startsWith(QStringLiteral("delete"), Qt::CaseInsensitive))
                continue;
            EXPECT_EQ(fullScans(sql), QStringList()) << what.toStdString() << ": " << sql.text.toStdString();
        }
    }

    // What a busy statement must read through: the statement (found among those run by the text it
    // holds), its table and the index made for it.
    struct Route {
        const char* statement;
        const char* table;
        QString index;
    };

    void expectRoutes(const QString& what, const QList<SqlFragment>& statements, const QList<Route>& routes)
    {
        for (const Route& route : routes) {
            bool seen = false;
            for (const SqlFragment& sql : statements) {
                if (!sql.text.contains(QLatin1String(route.statement), Qt::CaseInsensitive))
                    continue;
                seen = true;
                const QStringList used = indexesOf(sql, QString::fromLatin1(route.table));
                EXPECT_TRUE(!used.isEmpty() && std::all_of(used.begin(), used.end(), [&](const QString& index) {
                    return index == route.index.toLower();
                })) << what.toStdString() << ": " << sql.text.toStdString() << " reads " << route.table << " through "
                    << used.join(u',').toStdString() << ", not " << route.index.toStdString() << "\n"
                    << planOf(sql).join(u'\n').toStdString();
            }
            EXPECT_TRUE(seen) << what.toStdString() << ": no statement holds " << route.statement;
        }
    }

    QDateTime lastDay() const { return QDateTime(figures_.lastDay, QTime(11, 0)); }

    bench::HospitalFigures figures_;
};

TEST_F(QueryPlansTest, NumberDrawsFindTheirRowsThroughTheirIndexes)
{
    setTuningValue(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    QString previous;
    const QString handedOut = QStringLiteral("COUNTERDETAIL_CCODE_CURRVAL");
    struct Case {
        const char* what;
        std::function<void()> draw;
        QList<Route> routes;
    };
    const Case cases[] = {
        // The hand-out is refused by the reservations' key itself, in the insert that records it.
        {"running series",
         [&] { nextCounter(QStringLiteral("RCP"), previous); },
         {{"from PAYMENT", "PAYMENT", keyIndex(QStringLiteral("PAYMENT"))}}},
        {"bill-line ids",
         [&] { nextCounter(QStringLiteral("TRI"), previous); },
         {{"from BILLTR", "BILLTR", QStringLiteral("BILLTR_TRID")}}},
        {"link numbers",
         [&] { nextCounter(QStringLiteral("LNO"), previous); },
         {{"from PAYMENT", "PAYMENT", QStringLiteral("PAYMENT_Linkno")}}},
        {"bill numbers",
         [&] { nextCounter(QStringLiteral("OBL"), previous); },
         {{"from BILLS", "BILLS", QStringLiteral("BILLS_billno")}}},
        {"daily OPD number",
         [&] { nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, lastDay(), figures_.departments.first()); },
         {{"max(BILLTR.Patno)", "BILLS", QStringLiteral("BILLS_bdate_typ_Patno")},
          {"max(BILLTR.Patno)", "BILLTR", QStringLiteral("BILLTR_Patno_icode")},
          {"count(1) from BILLS", "BILLS", keyIndex(QStringLiteral("BILLS"))},
          {"COUNTERDETAIL where DAYKEY", "COUNTERDETAIL", QStringLiteral("COUNTERDETAIL_DAYKEY_CURRVAL")}}},
        {"running voucher code",
         [&] {
             QDateTime when = lastDay();
             nextVoucherCode(QStringLiteral("CR"), when);
         },
         {{"max(vcode)", "accounts", QStringLiteral("accounts_tc_vcode")}}},
        {"daily voucher code",
         [&] {
             setTuningValue(QStringLiteral("syvpreset"), QStringLiteral("Y"));
             QDateTime when = lastDay();
             nextVoucherCode(QStringLiteral("BR"), when);
             setTuningValue(QStringLiteral("syvpreset"), QStringLiteral("N"));
         },
         {{"vdate", "accounts", QStringLiteral("accounts_tc_vdate")}}},
        {"giving a number back",
         [&] {
             const QString number = nextCounter(QStringLiteral("RCP"), previous);
             releaseCounter(QStringLiteral("RCP"), previous, number);
         },
         {{"delete from COUNTERDETAIL", "COUNTERDETAIL", handedOut}}},
    };
    for (const Case& c : cases) {
        const QList<SqlFragment> statements = statementsOf(c.draw);
        expectNoFullScan(QString::fromLatin1(c.what), statements);
        expectRoutes(QString::fromLatin1(c.what), statements, c.routes);
    }
}

TEST_F(QueryPlansTest, DayWindowsLinesPaymentsCodeLookupsAndNumberRangesUseTheirIndexes)
{
    const QDateTime from = lastDay().date().startOfDay();
    const QDateTime to = from.addDays(1);
    const QString ipd =
        lookupField(QStringLiteral("typ"), QStringLiteral("I"), QStringLiteral("BILLS"), QStringLiteral("Patno"));
    const QString service = lookupField(QStringLiteral("grp"), figures_.departments.first(), QStringLiteral("SERVICE"),
                                        QStringLiteral("code"));
    const QString receipt = lookupField(QStringLiteral("Patno"), ipd, QStringLiteral("PAYMENT"), QStringLiteral("rectno"));
    struct Case {
        SqlFragment sql;
        Route route;
    };
    const Case cases[] = {
        {SqlFragment(QStringLiteral("select Patno, amt from BILLS where bdate >= ? and bdate < ?"), {from, to}),
         {"BILLS", "BILLS", QStringLiteral("BILLS_bdate_typ_Patno")}},
        {SqlFragment(QStringLiteral("select rectno, amt from PAYMENT where Bdate >= ? and Bdate < ?"), {from, to}),
         {"PAYMENT", "PAYMENT", QStringLiteral("PAYMENT_Bdate")}},
        {SqlFragment(QStringLiteral("select sno, icode, amt from BILLTR where Patno = ?"), {ipd}),
         {"BILLTR", "BILLTR", QStringLiteral("BILLTR_Patno_icode")}},
        // the lines a receipt paid for, as the collection reports join them
        {SqlFragment(QStringLiteral("select sno, icode from BILLTR where rectno = ?"), {receipt}),
         {"BILLTR", "BILLTR", QStringLiteral("BILLTR_rectno")}},
        // the charge lines of a surgery, replaced by its number and group
        {SqlFragment(QStringLiteral("select sno, amt from BILLTR where surgerycode = ? and tabval between 1 and 6"),
                     {QStringLiteral("S0001")}),
         {"BILLTR", "BILLTR", QStringLiteral("BILLTR_surgerycode_tabval")}},
        // a service's panel rates, room-type rate and panel discount, read as billing prices a line
        {SqlFragment(QStringLiteral("select RTYPE, Rate from PANELSERVRATE where panel = ? and icode = ?"),
                     {QStringLiteral("PN001"), service}),
         {"PANELSERVRATE", "PANELSERVRATE", QStringLiteral("PANELSERVRATE_panel_icode")}},
        {SqlFragment(QStringLiteral("select RATE from SRTWISE where ICODE = ? and RCODE = ?"),
                     {service, QStringLiteral("RT1")}),
         {"SRTWISE", "SRTWISE", QStringLiteral("SRTWISE_icode_rcode")}},
        {SqlFragment(QStringLiteral("select perc from PANELTR where pcode = ? and icode = ?"),
                     {QStringLiteral("PN001"), service}),
         {"PANELTR", "PANELTR", QStringLiteral("PANELTR_icode_pcode")}},
        {SqlFragment(QStringLiteral("select ptype, amt from PAYMENT where patno = ? and (cancel is null or cancel <> 'Y')"),
                     {ipd}),
         {"PAYMENT", "PAYMENT", QStringLiteral("PAYMENT_Patno")}},
        // the refunds and adjustments that name a receipt: what it can still give back, and what
        // other registrations' claims took of a registration's receipts in every balance
        {SqlFragment(QStringLiteral("select sum(amt) from PAYMENT where agnstrect = ? and (cancel is null or "
                                    "cancel <> 'Y')"),
                     {receipt}),
         {"PAYMENT", "PAYMENT", QStringLiteral("PAYMENT_AGNSTRECT")}},
        {SqlFragment(QStringLiteral("select vcode, amt from accounts where tc = ? and vdate >= ? and vdate < ?"),
                     {QStringLiteral("CR"), from, to}),
         {"accounts", "accounts", QStringLiteral("accounts_tc_vdate")}},
        // the highest IPD number, read by every admission
        {SqlFragment(QStringLiteral("select patno from BILLS where typ = ? order by patno desc limit 1"),
                     {QStringLiteral("I")}),
         {"BILLS", "BILLS", QStringLiteral("BILLS_typ_Patno")}},
        // the admitted patients, and a registration's room lines, as the deposit and balance lists read them
        {SqlFragment(QStringLiteral("select patno from BILLS where typ = ? and (discharge is null or discharge <> ?)"),
                     {QStringLiteral("I"), QStringLiteral("Y")}),
         {"BILLS", "BILLS", QStringLiteral("BILLS_typ_discharge")}},
        // the IPD registers' admissions and discharges of a month, the kind only filtering
        {SqlFragment(QStringLiteral("select patno from BILLS where ") + dbConnection().dialect().filterOnly(QStringLiteral("typ")) +
                         QStringLiteral(" = ? and admission >= ? and admission < ?"),
                     {QStringLiteral("I"), from.addDays(-30), to}),
         {"BILLS", "BILLS", QStringLiteral("BILLS_admission_typ")}},
        {SqlFragment(QStringLiteral("select patno from BILLS where ") + dbConnection().dialect().filterOnly(QStringLiteral("typ")) +
                         QStringLiteral(" = ? and discharge = ? and disdate >= ? and disdate < ?"),
                     {QStringLiteral("I"), QStringLiteral("Y"), from.addDays(-30), to}),
         {"BILLS", "BILLS", QStringLiteral("BILLS_disdate_typ")}},
        {SqlFragment(QStringLiteral("select icode, fromdate from BILLTR where Patno = ? and power is not null and "
                                    "icode = power"),
                     {ipd}),
         {"BILLTR", "BILLTR", QStringLiteral("BILLTR_Patno_power")}},
        {SqlFragment(QStringLiteral("select typ, bdate from BILLS where Patno = ?"), {ipd}),
         {"BILLS", "BILLS", keyIndex(QStringLiteral("BILLS"))}},
        {SqlFragment(QStringLiteral("select name, grp from SERVICE where code = ?"), {service}),
         {"SERVICE", "SERVICE", keyIndex(QStringLiteral("SERVICE"))}},
        // the ranges that the bill and receipt prints read
        {SqlFragment(QStringLiteral("select Patno from BILLS where ")) +=
         numberRangeCondition(QStringLiteral("BILLS"), QStringLiteral("Patno"), ipd, ipd),
         {"BILLS", "BILLS", keyIndex(QStringLiteral("BILLS"))}},
        {SqlFragment(QStringLiteral("select patno, billno from BILLS where billno is not null and ")) +=
         numberRangeCondition(QStringLiteral("BILLS"), QStringLiteral("billno"), QStringLiteral("IB000001"),
                              QStringLiteral("IB000003")),
         {"BILLS", "BILLS", QStringLiteral("BILLS_billno")}},
        {SqlFragment(QStringLiteral("select rectno from PAYMENT where ")) +=
         numberRangeCondition(QStringLiteral("PAYMENT"), QStringLiteral("rectno"), QStringLiteral("R1"), QStringLiteral("R3")),
         {"PAYMENT", "PAYMENT", keyIndex(QStringLiteral("PAYMENT"))}},
    };
    for (const Case& c : cases) {
        expectNoFullScan(QStringLiteral("hot query"), {c.sql});
        expectRoutes(QStringLiteral("hot query"), {c.sql}, {c.route});
    }
}

// The payments of a month's admissions as every balance of many registrations sums them, what other
// registrations' claims took of their receipts included: the receipts that claims name come
// through the claims' index, never from a read of every payment.
TEST_F(QueryPlansTest, TheBalancesOfManyRegistrationsReadTheReceiptsClaimsNameThroughTheirIndex)
{
    const QDateTime to = lastDay();
    const SqlFragment month(QStringLiteral("typ = 'I' and admission >= ? and admission < ?"), {to.addDays(-30), to});
    const QList<SqlFragment> statements{selectionPaymentSums(month)};
    ASSERT_TRUE(statements.first().text.contains(QLatin1String("select c.agnstrect from PAYMENT c")));
    expectNoFullScan(QStringLiteral("balances of a month's admissions"), statements);
    // SQLite's plan names the claims' read by its alias; the server's by the table.
    EXPECT_TRUE(indexesOf(statements.first(), testingOnPostgres() ? QStringLiteral("PAYMENT") : QStringLiteral("c"))
                    .contains(QLatin1String("payment_agnstrect")))
        << planOf(statements.first()).join(u'\n').toStdString();
}

TEST_F(QueryPlansTest, ATableWithoutItsIndexIsCaughtReadingTheWholeTable)
{
    dbConnection().executeUtility(QStringLiteral("DROP INDEX BILLS_bdate_typ_Patno"));
    EXPECT_FALSE(fullScans(SqlFragment(QStringLiteral("select Patno from BILLS where bdate >= ? and bdate < ?"),
                                       {lastDay(), lastDay().addDays(1)}))
                     .isEmpty());
}

// PostgreSQL estimates the discharged admissions (kind I, flag Y) as the rows they are: only an
// admission is discharged, and the two tests estimated apart made a month's few hundred one or two
// rows, planned as such (the month's payments summed again for each). Without the joint
// statistics the estimate falls to the product of the two shares.
TEST_F(QueryPlansTest, TheDischargedAdmissionsAreEstimatedAsTheRowsTheyAre)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "SQLite plans from no statistics";
    const SqlFragment discharged(QStringLiteral("select Patno from BILLS where typ = ? and discharge = ?"),
                                 {QStringLiteral("I"), QStringLiteral("Y")});
    const double rows = toNumber(dbConnection()
                                     .select(SqlFragment(QStringLiteral("select count(*) from BILLS where typ = ? and "
                                                                        "discharge = ?"),
                                                         discharged.values))
                                     .value(0));
    ASSERT_GE(rows, 100);
    const auto estimate = [&] {
        dbConnection().executeUtility(QStringLiteral("ANALYZE BILLS"));
        static const QRegularExpression planned(QStringLiteral(R"(rows=(\d+))"));
        return planned.match(planOf(discharged).value(0)).captured(1).toDouble();
    };
    EXPECT_GE(estimate(), rows / 2);
    dbConnection().executeUtility(QStringLiteral("DROP STATISTICS BILLS_typ_discharge_stats"));
    EXPECT_LT(estimate(), rows / 4);
}

// The reports that choose OPD registrations (and discharges) of a period by their kind read the
// period's bills through the date indexes, the kind only filtering: through the kind's index they
// read every bill of the kind on file, which SQLite, planning from no statistics, preferred.
TEST_F(QueryPlansTest, PeriodReportsReadTheirBillsThroughTheDatesTheKindOnlyFiltering)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "the server plans from its statistics, and the kind is written as it is";
    const QDate to = lastDay().date();
    const QDate from = to.addDays(-30);
    const auto request = [&](const char* proc) {
        ReportRequest r;
        r.proc = QString::fromLatin1(proc);
        r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
        r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
        return r;
    };
    struct Case {
        const char* what;
        const char* statement; // text the statement checked holds
        std::function<void()> run;
        const char* index = "bills_bdate_typ_patno"; // the date index it must read BILLS through
        const char* table = "BILLS";                 // BILLS as the statement names it
    };
    const Case cases[] = {
        {"doctor cuts", "BILLS.bdate >= ?",
         [&] {
             DoctorCutChoices c;
             c.from = from;
             c.to = to;
             c.patients = CutPatients::Both;
             clsRefBuCuts cuts;
             buildDoctorCuts(c, cuts);
         }},
        {"balance report", "bills.bdate >= ",
         [&] {
             BalanceSelection s;
             s.from = from;
             s.to = to;
             s.asOn = to;
             balanceRows(s);
         }},
        {"concession report", "bdate >= ?", [&] { buildReport(concessionReport(), request("printConcesionReport")); }},
        {"total revenue's bill concessions", "sum(case when typ = 'I' then consa",
         [&] { buildReport(totalRevenueReport(), request("PrintTotalCollectionReport")); }},
        {"department revenue summary's OPD payments", "as payamt",
         [&] { buildReport(deptRevenueSummaryReport(), request("PrintDeptWiseOPdCollsReport")); }},
        {"IPD panel register of discharges", "b.disdate >= ?",
         [&] {
             ReportRequest r = request("IPDPanelRegister");
             r.inputs.insert(QStringLiteral("optAdmission"), false);
             r.inputs.insert(QStringLiteral("optbill"), false);
             r.collections.insert(QStringLiteral("collpanel"), QStringList{QStringLiteral("PN001")});
             buildReport(ipdPanelRegisterReport(), r);
         },
         "bills_disdate_typ", "b"},
        {"old OPD records", "bdate < ?",
         [&] {
             setLoggedInRole(QStringLiteral("MANAGER"));   // whole registrations go by a manager only
             cacheTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
             deleteOldRecords(OldRecords::Opd, from);
         },
         "bills_bdate_typ_patno", "b"},
    };
    const QStringList dateIndexes{QStringLiteral("bills_bdate_typ_patno"), QStringLiteral("bills_disdate_typ"),
                                  keyIndex(QStringLiteral("BILLS"))};
    for (const Case& c : cases) {
        bool seen = false;
        for (const SqlFragment& sql : statementsOf(c.run)) {
            if (!sql.text.contains(QLatin1String(c.statement)) || sql.text.startsWith(QStringLiteral("insert")))
                continue;
            seen = true;
            const QStringList used = indexesOf(sql, QString::fromLatin1(c.table));
            EXPECT_TRUE(
                used.contains(QLatin1String(c.index)) &&
                std::all_of(used.begin(), used.end(), [&](const QString& i) { return dateIndexes.contains(i); }))
                << c.what << ": " << sql.text.toStdString() << " reads BILLS through " << used.join(u',').toStdString()
                << "\n"
                << planOf(sql).join(u'\n').toStdString();
        }
        EXPECT_TRUE(seen) << c.what << ": no statement holds " << c.statement;
    }
}

// The daily numbers of a generated hospital: each department's next number of a day follows its
// highest saved number of that day, and the next draw follows the one handed out.
TEST_F(QueryPlansTest, DailyNumbersGoOnFromEachDepartmentsDay)
{
    setTuningValue(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    for (int i = 0; i < 40; ++i) {
        const QString department = figures_.departments[(i / 4) % figures_.departments.size()];
        const QDateTime day = lastDay().addDays(-(i % 4));
        const QString highest = nullToText(
            openRecordset(SqlFragment(QStringLiteral("select max(BILLS.Patno) from BILLS where typ = 'G' and dept = ? "
                                                     "and bdate >= ? and bdate < ?"),
                                      {department, day.date().startOfDay(), day.date().addDays(1).startOfDay()}))
                .value(0));
        QString previous;
        const QString first = nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, day, department);
        const QString second = nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, day, department);
        ASSERT_EQ(first.size(), 9) << first.toStdString();
        EXPECT_EQ(first.mid(2, 2), highest.isEmpty() ? QStringLiteral("01") : incrementCode(highest.mid(2, 2)))
            << department.toStdString() << " " << highest.toStdString();
        EXPECT_EQ(second.mid(2, 2), incrementCode(first.mid(2, 2)));
    }
}

// The referral-cut lookup's one statement a question reads each level through its own index.
TEST_F(QueryPlansTest, TheReferralCutLookupReadsEachLevelThroughItsIndex)
{
    const QString service = lookupField(QStringLiteral("grp"), figures_.departments.first(), QStringLiteral("SERVICE"),
                                        QStringLiteral("code"));
    const QList<SqlFragment> statements = statementsOf([&] {
        clsRefBuCuts lookup;
        lookup.GetReferByConsCutXX(QStringLiteral("C1"), service, kCutIpd, {}, kReferToHospital, QStringLiteral("GEN"));
    });
    expectNoFullScan(QStringLiteral("referral cut"), statements);
    expectRoutes(QStringLiteral("referral cut"), statements,
                 {{"refbyCONSSERV", "refbyCONSSERV", QStringLiteral("refbyCONSSERV_scode_ccode")},
                  {"refBycutroomwise", "refBycutroomwise", QStringLiteral("refBycutroomwise_ccode_dcode_rtype")},
                  {"refbyDPTCONSCUT", "refbyDPTCONSCUT", QStringLiteral("refbyDPTCONSCUT_Ccode_dcode")}});
}

}  // namespace
}  // namespace vitalora::test
