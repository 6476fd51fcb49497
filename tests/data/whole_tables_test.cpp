// The settings tables a save replaces whole, saved by several desks at once (each a process of its
// own on one database, every desk's save of a table started together, round after round): after
// every round a one-row table holds one row and a list table one row per key, one desk's. And the
// schema upgrade's step that folds the rows such races left before: the row the program reads
// stays, the count dropped is logged.

#include "support/child_process.h"
#include "support/test_database.h"

#include "accounts/target_mapping.h"
#include "admin/admin_tools.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "data/whole_tables.h"
#include "ipd/admission/admission.h"
#include "ipd/admission/consultant_mapping.h"
#include "opd/registration.h"
#include "printing/mail_settings.h"
#include "printing/report_style.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace vitalora::test {
namespace {

struct WholeTable {
    const char* name;
    const char* key;   // a list table's key column; null for a one-row table
    int keys;          // the keys each save writes
};
const WholeTable kTables[] = {
    {"MailSend", nullptr, 1},         {"keslink", nullptr, 1},    {"testfrm", nullptr, 1},
    {"MANDATORYOPDFLDS", nullptr, 1}, {"mandatoryIPDflds", nullptr, 1}, {"OPDCONSMAP", "ipdcode", 2},
    {"maptarget", "dcode", 2},
};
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
    default: saveDepartmentLedgers({{QStringLiteral("D1"), {}, QStringLiteral("L") + d}, {QStringLiteral("D2"), {}, QStringLiteral("L") + d}});
    }
}

// "rows keys" of table t: its row count and its distinct keys (1 for a one-row table with rows).
QString rowsAndKeys(int t)
{
    const WholeTable& table = kTables[t];
    const QString name = QString::fromLatin1(table.name);
    const int rows = int(countRows(QStringLiteral("*"), name));
    const int keys = table.key ? int(countRows(QStringLiteral("distinct ") + QString::fromLatin1(table.key), name))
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

TEST_F(WholeTablesTest, DesksSavingAtOnceLeaveOneRowOrOneRowPerKeyAfterEveryRound)
{
    // The report style's table is made by its first save; the desks then find it.
    for (int t = 0; t < int(std::size(kTables)); ++t)
        saveAsDesk(t, 99);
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
    }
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
    } after[] = {{"MailSend", 1}, {"keslink", 1}, {"testfrm", 1}, {"MANDATORYOPDFLDS", 1},
                 {"mandatoryIPDflds", 1}, {"OPDCONSMAP", 2}, {"maptarget", 1}};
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

    QFile log(programFile(app().errorLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    for (const char* line : {"MailSend: 2 rows dropped, keeping the row the program reads",
                             "mandatoryIPDflds: 2 rows dropped", "OPDCONSMAP: 1 rows dropped, keeping one row per ipdcode",
                             "maptarget: 1 rows dropped"})
        EXPECT_TRUE(logged.contains(QLatin1String(line))) << line;

    // Run again, nothing is left to drop.
    foldReplacedTables(dbConnection());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("OPDCONSMAP")), 2);
}

}  // namespace
}  // namespace vitalora::test
