// The tables whose saves replace their rows, saved by several desks at once (each a process of its
// own on one database, every desk's save of a table started together, round after round): after
// every round a one-row table holds one row, a list table one row per key and a user's menu rights
// one desk's set, the other users' rights untouched. The routine's refusals of what its table does
// not declare. And the schema upgrade's step that folds the rows such races left before: the row
// the program reads stays, the count dropped is logged.

#include "support/child_process.h"
#include "support/test_database.h"

#include "accounts/target_mapping.h"
#include "admin/admin_tools.h"
#include "clinical/discharge_summary.h"
#include "core/menu_rights.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/whole_tables.h"
#include "ipd/admission/admission.h"
#include "ipd/admission/consultant_mapping.h"
#include "opd/opd_settings.h"
#include "opd/registration.h"
#include "printing/mail_settings.h"
#include "printing/report_style.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>

namespace vitalora::test {
namespace {

struct WholeTable {
    const char* name;
    const char* key;     // a list table's key column; null for a one-row table
    int keys;            // the keys each save writes
    const char* scope;   // the rows one save replaces; null: the whole table
};
const WholeTable kTables[] = {
    {"MailSend", nullptr, 1, nullptr},         {"keslink", nullptr, 1, nullptr},
    {"testfrm", nullptr, 1, nullptr},          {"MANDATORYOPDFLDS", nullptr, 1, nullptr},
    {"mandatoryIPDflds", nullptr, 1, nullptr}, {"OPDCONSMAP", "ipdcode", 2, nullptr},
    {"maptarget", "dcode", 2, nullptr},        {"BILLSETVELA", "chkcode", 1, nullptr},
    {"tmpheadings", nullptr, 1, nullptr},      {"MENUITEM", "name", 2, "code = 'DESKS'"},
};
// The rights of users the desks do not save.
const QStringList kOtherRights{QStringLiteral("mnuroom"), QStringLiteral("mnupanel")};
constexpr int kRounds = 20;

// Desk d's save of table t, through the routine the program's form calls, with values of its own.
void saveAsDesk(int t, int desk)
{
    const QString d = QString::number(desk);
    switch (t) {
    case 0: {
        MailSettingsRow row;
        row.host = QStringLiteral("smtp") + d;
        saveMailSettings(row);
        break;
    }
    case 1: saveOtherHospitalSettings(QStringLiteral("dsn") + d, QStringLiteral("usr") + d, {}); break;
    case 2: {
        ReportStyle style;
        style.repstyl = QStringLiteral("style") + d;
        saveReportStyle(style);
        break;
    }
    case 3: {
        MandatoryFields m;
        m.age = desk;
        saveMandatoryFields(m);
        break;
    }
    case 4: {
        IpdMandatoryFields m;
        m.age = desk;
        saveIpdMandatoryFields(m);
        break;
    }
    case 5: saveConsultantMappings({{QStringLiteral("C1"), {}, d}, {QStringLiteral("C2"), {}, d}}); break;
    case 6: saveDepartmentLedgers({{QStringLiteral("D1"), {}, QStringLiteral("L") + d}, {QStringLiteral("D2"), {}, QStringLiteral("L") + d}}); break;
    case 7: {
        // One desk ticks the first option, the next the second.
        ReceiptHideOptions options;
        (desk % 2 ? options.hidePatientId : options.hideRegistrationNo) = true;
        saveOpdReceiptSettings({}, options);
        break;
    }
    case 8: {
        SummaryHeadings headings;
        headings.hd[0] = QStringLiteral("Desk ") + d;
        saveSummaryHeadings(headings);
        break;
    }
    default:
        setLoggedInRole(QStringLiteral("MANAGER"));   // the rights' own right
        saveMenuRights(QStringLiteral("DESKS"),
                       {{QStringLiteral("mnuall"), QStringLiteral("Y")}, {QStringLiteral("mnudesk") + d, QStringLiteral("Y")}});
    }
}

// "rows keys" of table t: the row count of the rows its saves replace and their distinct keys (1
// for a one-row table with rows).
QString rowsAndKeys(int t)
{
    const WholeTable& table = kTables[t];
    const QString name = QString::fromLatin1(table.name);
    const SqlFragment scope(QString::fromLatin1(table.scope ? table.scope : ""));
    const int rows = int(countRows(QStringLiteral("*"), name, scope));
    const int keys = table.key
                         ? int(countRows(QStringLiteral("distinct ") + QString::fromLatin1(table.key), name, scope))
                         : (rows > 0 ? 1 : 0);
    return QStringLiteral("%1 %2").arg(rows).arg(keys);
}

// args: the meeting folder, the number of desks, this desk's number. Desk 0 reports each table's
// rows after every round, before the next round starts.
VITALORA_CHILD(saveWholeTables)
{
    openParentTestDatabase();
    const QString folder = args.value(0);
    const int desks = args.value(1).toInt();
    const QString me = args.value(2);
    QTextStream out(stdout);
    for (int round = 0; round < kRounds; ++round)
        for (int t = 0; t < int(std::size(kTables)); ++t) {
            const QString stage = QStringLiteral("%1/%2-%3").arg(folder).arg(round).arg(t);
            QDir().mkpath(stage + QStringLiteral("/go"));
            QDir().mkpath(stage + QStringLiteral("/saved"));
            meetOtherChildren(stage + QStringLiteral("/go"), QStringLiteral("go"), me, desks);
            saveAsDesk(t, me.toInt());
            meetOtherChildren(stage + QStringLiteral("/saved"), QStringLiteral("saved"), me, desks);
            if (me == u"0")
                out << "after " << kTables[t].name << ' ' << round << ": " << rowsAndKeys(t) << '\n';
        }
    out.flush();
    return 0;
}

class WholeTablesTest : public DbTest {};

TEST_F(WholeTablesTest, DesksSavingAtOnceLeaveOneDesksRowsAfterEveryRound)
{
    for (int t = 0; t < int(std::size(kTables)); ++t)
        saveAsDesk(t, 99);
    for (const QString& name : kOtherRights)
        executeQuery(SqlFragment(QStringLiteral("insert into MENUITEM (code, name) values ('OTHER', ?)"), {name}));
    for (const int desks : {2, 8}) {
        QTemporaryDir folder;
        std::vector<std::unique_ptr<Child>> children;
        for (int i = 0; i < desks; ++i)
            children.push_back(std::make_unique<Child>(
                QStringLiteral("saveWholeTables"), QStringList{folder.path(), QString::number(desks), QString::number(i)}));
        QStringList reports;
        for (auto& child : children) {
            const ChildResult r = child->wait(240000);
            ASSERT_EQ(r.exitCode, 0) << desks << " desks: " << r.output.constData();
            for (const QByteArray& line : r.output.split('\n'))
                if (line.startsWith("after "))
                    reports.append(QString::fromLatin1(line));
        }
        ASSERT_EQ(reports.size(), kRounds * int(std::size(kTables))) << desks << " desks";
        for (const QString& report : reports) {
            const QString name = report.section(u' ', 1, 1);
            const auto* table = std::find_if(std::begin(kTables), std::end(kTables),
                                             [&](const WholeTable& w) { return name == QLatin1String(w.name); });
            ASSERT_NE(table, std::end(kTables)) << report.toStdString();
            EXPECT_TRUE(report.endsWith(QStringLiteral(": %1 %1").arg(table->keys)))
                << desks << " desks: " << report.toStdString();
        }
        EXPECT_EQ(hiddenMenuNames(QStringLiteral("OTHER")), kOtherRights) << desks << " desks";
    }
}

TEST_F(WholeTablesTest, ASaveOutsideItsTablesDeclarationIsRefusedBeforeAnythingIsWritten)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    saveMenuRights(QStringLiteral("ANITA"), {{QStringLiteral("mnuroom"), QStringLiteral("Y")}});
    const auto menuRow = [](const QString& code) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("code"), code);
        addUpdateField(row, QStringLiteral("name"), QStringLiteral("mnupanel"));
        return row;
    };
    const struct {
        const char* what;
        std::function<void()> save;
    } cases[] = {
        {"a table not declared replaced", [&] { replaceTableRows(QStringLiteral("zqmsg"), QList<RecordBuffer>{}); }},
        {"a user's rights as if the whole table", [&] { replaceTableRows(QStringLiteral("MENUITEM"), {menuRow("ANITA")}); }},
        {"a row of another user", [&] { replaceTableRows(QStringLiteral("MENUITEM"), {QStringLiteral("ANITA")}, {menuRow("RAVI")}); }},
    };
    for (const auto& c : cases) {
        try {
            c.save();
            ADD_FAILURE() << c.what << " was saved";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::InvalidProcedureCall) << c.what;
        }
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("MENUITEM")), 1) << c.what;
    }
    EXPECT_EQ(hiddenMenuNames(QStringLiteral("ANITA")), QStringList{QStringLiteral("mnuroom")});
}

TEST_F(WholeTablesTest, TheUpgradeKeepsTheRowTheProgramReadsAndOneRowPerKeyAndLogsTheDropped)
{
    createtable();
    const auto insert = [](const char* table, const char* columns, const QVariantList& values) {
        executeQuery(SqlFragment(QStringLiteral("insert into %1 (%2) values (?, ?)")
                                     .arg(QLatin1String(table), QLatin1String(columns)),
                                 values));
    };
    for (const char* host : {"first", "second", "third"})
        insert("MailSend", "SmtpHost, Port", {QString::fromLatin1(host), 25});
    for (const char* dsn : {"one", "two"})
        insert("keslink", "kesdsn, kesusr", {QString::fromLatin1(dsn), QStringLiteral("u")});
    for (const int age : {1, 0})
        insert("MANDATORYOPDFLDS", "age, phone1", {age, 0});
    for (const int age : {1, 0, 0})
        insert("mandatoryIPDflds", "age, phone1", {age, 0});
    for (const char* style : {"kept", "dropped"})
        insert("testfrm", "repstyl, lleft", {QString::fromLatin1(style), 0});
    // Keys compare as the program compares them: without regard to case or trailing blanks.
    insert("OPDCONSMAP", "ipdcode, opdcode", {QStringLiteral("C1"), 11});
    insert("OPDCONSMAP", "ipdcode, opdcode", {QStringLiteral("C2"), 21});
    insert("OPDCONSMAP", "ipdcode, opdcode", {QStringLiteral("c1 "), 12});
    insert("maptarget", "dcode, tcode", {QStringLiteral("D1"), QStringLiteral("L1")});
    insert("maptarget", "dcode, tcode", {QStringLiteral("D1"), QStringLiteral("L2")});
    // Two administrators' sets of one user's rights, each common item twice; another user's own.
    for (const char* name : {"mnuroom", "mnupanel", "MNUROOM ", "mnudoc"})
        insert("MENUITEM", "code, name", {QStringLiteral("ANITA"), QString::fromLatin1(name)});
    insert("MENUITEM", "code, name", {QStringLiteral("RAVI"), QStringLiteral("mnuroom")});
    // An older database's receipt options, whose key was left off by the rows that break it: no
    // column tells the rows apart, the table is written again with the first row of each option.
    dbConnection().executeUtility(QStringLiteral("drop table BILLSETVELA"));
    dbConnection().executeUtility(QStringLiteral("create table BILLSETVELA (chkcode int not null, chkYN char(1) null)"));
    dbConnection().clearStatementCache();
    insert("BILLSETVELA", "chkcode, chkYN", {2, QStringLiteral("Y")});
    insert("BILLSETVELA", "chkcode, chkYN", {1, QVariant(QMetaType(QMetaType::QString))});
    insert("BILLSETVELA", "chkcode, chkYN", {2, QStringLiteral("N")});
    insert("BILLSETVELA", "chkcode, chkYN", {1, QStringLiteral("Y")});
    const QString hostRead = loadMailSettings().host;
    const QString dsnRead = loadOtherHospitalSettings().kesdsn;
    const QString styleRead = loadrepsetVars().repstyl;
    const QString opdCodeRead = lookupField(QStringLiteral("ipdcode"), QStringLiteral("C1"), QStringLiteral("OPDCONSMAP"),
                                            QStringLiteral("opdcode"));
    const QString ledgerRead = lookupField(QStringLiteral("dcode"), QStringLiteral("D1"), QStringLiteral("maptarget"),
                                           QStringLiteral("tcode"));

    foldReplacedTables(dbConnection());

    const struct {
        const char* table;
        int rows;
    } after[] = {{"MailSend", 1},   {"keslink", 1},  {"testfrm", 1}, {"MANDATORYOPDFLDS", 1}, {"mandatoryIPDflds", 1},
                 {"OPDCONSMAP", 2}, {"maptarget", 1}, {"MENUITEM", 4}, {"BILLSETVELA", 2}};
    for (const auto& c : after)
        EXPECT_EQ(countRows(QStringLiteral("*"), QString::fromLatin1(c.table)), c.rows) << c.table;
    EXPECT_EQ(loadMailSettings().host, hostRead);
    EXPECT_EQ(loadOtherHospitalSettings().kesdsn, dsnRead);
    EXPECT_EQ(loadrepsetVars().repstyl, styleRead);
    EXPECT_EQ(loadMandatoryFields().age, 1);
    EXPECT_EQ(loadIpdMandatoryFields().age, 1);
    EXPECT_EQ(lookupField(QStringLiteral("ipdcode"), QStringLiteral("C1"), QStringLiteral("OPDCONSMAP"),
                          QStringLiteral("opdcode")),
              opdCodeRead);
    EXPECT_EQ(lookupField(QStringLiteral("dcode"), QStringLiteral("D1"), QStringLiteral("maptarget"), QStringLiteral("tcode")),
              ledgerRead);
    EXPECT_EQ(hiddenMenuNames(QStringLiteral("ANITA")),
              (QStringList{QStringLiteral("mnuroom"), QStringLiteral("mnupanel"), QStringLiteral("mnudoc")}));
    EXPECT_EQ(hiddenMenuNames(QStringLiteral("RAVI")), QStringList{QStringLiteral("mnuroom")});
    QStringList options;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select chkcode, chkYN from BILLSETVELA order by chkcode")));
         !rs.eof(); rs.moveNext())
        options << rs.text(0) + QLatin1Char('=') + (isNull(rs.value(1)) ? QStringLiteral("null") : rs.text(1));
    EXPECT_EQ(options, (QStringList{QStringLiteral("1=null"), QStringLiteral("2=Y")})) << "each value as it was read";

    QFile log(programFile(app().errorLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    for (const char* line : {"MailSend: 2 rows dropped, keeping the row the program reads",
                             "mandatoryIPDflds: 2 rows dropped", "OPDCONSMAP: 1 rows dropped, keeping one row per ipdcode",
                             "MapTarget: 1 rows dropped", "MENUITEM: 1 rows dropped, keeping one row per code, name",
                             "BILLSETVELA: 2 rows dropped, keeping one row per chkcode"})
        EXPECT_TRUE(logged.contains(QLatin1String(line))) << line;

    // Run again, nothing is left to drop.
    foldReplacedTables(dbConnection());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("OPDCONSMAP")), 2);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLSETVELA")), 2);
}

}  // namespace
}  // namespace vitalora::test
