// A program killed at every file step of the outcome journal: a child program converts an earlier
// version's journal, writes, changes and drops entries, meets a damaged journal and sets it aside
// and tells it, and is killed (SIGKILL) before its step k, for every k. Each time a new program
// then connects and saves a payment within a second, the dead program's entries are settled and
// its liveness file is gone.

#include "../opd/opd_test_data.h"
#include "support/child_process.h"
#include "support/payment_registration.h"
#include "support/test_database.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/outcome_journal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace vitalora::test {
namespace {

const QString kKind = QStringLiteral("kill test");

void appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

// args: the step to be killed before (none: -1), the database and its name as the journal names them.
VITALORA_CHILD(journalWorkKilled)
{
    const int killAt = args.value(0).toInt();
    const auto entry = [&](const char* name) {
        JournalEntry e;
        e.kind = kKind;
        e.database = args.value(1);
        e.databaseName = args.value(2);
        e.values = {{QStringLiteral("name"), QString::fromLatin1(name)}};
        return e;
    };
    const QString folder = QFileInfo(journalPath()).absolutePath() + QLatin1Char('/');
    // What an earlier version left: its journal with an entry, and the empty lock file of a kill.
    appendBytes(folder + QStringLiteral("OutcomeJournal.json"),
                QStringLiteral(R"({"format": 1, "entries": [{"id": "old-1", "kind": "%1", "program": "4711-17",
                                   "database": "%2", "dbname": "%3", "values": {}}]})")
                    .arg(kKind, args.value(1), args.value(2))
                    .toUtf8());
    appendBytes(folder + QStringLiteral("OutcomeJournal.json.lock"), {});
    QTextStream out(stdout);
    setJournalStepHook([&](int step, const QString& what) {
        if (killAt == -1)
            out << "step " << step << ' ' << what << Qt::endl;
#ifdef Q_OS_UNIX
        if (step == killAt)
            ::kill(::getpid(), SIGKILL);
#endif
    });
    const QString a = addJournalEntry(entry("A"));
    const QString b = addJournalEntry(entry("B"));
    dropJournalEntry(a);
    appendBytes(journalPath(), "12 00000000 {\"spoilt\":1}\n");   // a line the disk spoiled
    JournalEntry c = entry("C");
    c.id = addJournalEntry(c);
    claimSetAsideJournals();
    c.outcome = journal_outcome::Kept;
    updateJournalEntry(c);
    dropJournalEntry(b);
    dropJournalEntry(c.id);
    dropJournalEntry(QStringLiteral("old-1"));   // the last: the journal is cut back
    return 0;
}

class JournalKillTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        writePaymentRegistration();
        addOpdSeries();
        setJournalSettler(kKind, [](const JournalEntry&) { return true; });
    }
    void TearDown() override
    {
        setJournalSettler(kKind, {});
        DbTest::TearDown();
    }
    // A new program's save: the connect, then a payment (through the journal on PostgreSQL) and
    // an entry of the journal's own written and dropped.
    bool save()
    {
        dbConnection().open(app().connectString, app().databaseType);
        PaymentEntry e = newPaymentOnIP1(QStringLiteral("100"));
        const PaymentSaveResult saved = savePayment(e);
        EXPECT_TRUE(saved.refusal.isEmpty()) << saved.refusal.toStdString();
        JournalEntry own;
        own.kind = QStringLiteral("own");
        dropJournalEntry(addJournalEntry(own));
        return saved.saved;
    }
};

#ifdef Q_OS_UNIX
TEST_F(JournalKillTest, AProgramKilledAtAnyStepOfTheJournalStopsNoSaveAndLeavesNoLivenessFileOnceSettled)
{
    const QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const QByteArray fixtureHome = qgetenv("VITALORA_HOME");
    const auto restored = qScopeGuard([&] { qputenv("VITALORA_HOME", fixtureHome); });
    const QString database = dbConnection().journalDatabase();
    const QString name = dbConnection().databaseName();
    QStringList steps;   // what each step does, from a run to its end
    for (int killAt = -1; killAt == -1 || killAt <= steps.size(); killAt = killAt == -1 ? 1 : killAt + 1) {
        SCOPED_TRACE(killAt == -1 ? std::string("run to its end")
                                  : "killed before step " + std::to_string(killAt) + ": " + steps.value(killAt - 1).toStdString());
        const QString home = folders.filePath(QString::number(killAt + 1));
        ASSERT_TRUE(QDir().mkpath(home));
        qputenv("VITALORA_HOME", home.toUtf8());
        Child child(QStringLiteral("journalWorkKilled"), {QString::number(killAt), database, name});
        const ChildResult ended = child.wait();
        if (killAt == -1) {
            ASSERT_EQ(ended.exitCode, 0) << ended.output.constData();
            for (const QString& line : QString::fromUtf8(ended.output).split(u'\n'))
                if (line.startsWith(QStringLiteral("step ")))
                    steps.append(line.section(u' ', 2));
            ASSERT_GT(steps.size(), 30) << ended.output.constData();
        } else {
            ASSERT_EQ(ended.exitCode, -1) << "killed: " << ended.output.constData();
        }

        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(save());
        // A lock the dead program left would hold the save for the journal's whole wait (10 s);
        // a loaded machine takes a second or two for the save itself.
        EXPECT_LT(clock.elapsed(), 5000) << "saved without waiting on the dead program's lock";
        for (const JournalEntry& e : readJournal())
            EXPECT_NE(e.kind, kKind) << "the dead program's entry " << e.id.toStdString() << " is settled";
        const QStringList live = QDir(home).entryList({QStringLiteral("OutcomeJournal.*.live")}, QDir::Files);
        EXPECT_EQ(live, QStringList{QStringLiteral("OutcomeJournal.%1.live").arg(journalProgram())})
            << "no liveness file of the dead program";
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/OutcomeJournal.json")));
    }
}
#endif

}  // namespace
}  // namespace vitalora::test
