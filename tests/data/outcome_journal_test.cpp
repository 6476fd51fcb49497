// The outcome journal: entries written whole and owner-only and read back as written, no file
// once it holds none, a program counted running while its own lock is held, the entries of a kind
// with a settler of its own handed to it at connect, and the manager's drop of an undecided save.

#include "support/test_database.h"

#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/error.h"
#include "data/outcome_journal.h"
#include "data/outcome_settlement.h"

#include <QFileInfo>
#include <QLockFile>

namespace vitalora::test {
namespace {

JournalEntry receiptEntry(const QString& program)
{
    JournalEntry e;
    e.program = program;
    e.outcome = journal_outcome::Kept;
    e.database = QStringLiteral("7301234567890123456");
    e.databaseName = QStringLiteral("hospital");
    e.server = QStringLiteral("db1:5432");
    e.xid = QStringLiteral("7411");
    e.document = {.table = QStringLiteral("PAYMENT"),
                  .column = QStringLiteral("rectno"),
                  .number = QStringLiteral("R000101"),
                  .what = QStringLiteral("receipt"),
                  .registration = QStringLiteral("IP1"),
                  .registrationColumn = QStringLiteral("patno"),
                  .amount = 1250,
                  .amountColumn = QStringLiteral("amt"),
                  .printedFrom = QStringLiteral("the payment register")};
    return e;
}

class OutcomeJournalTest : public VitaloraTest {};

TEST_F(OutcomeJournalTest, EntriesAreWrittenWholeOwnerOnlyReadBackAsWrittenAndNoFileStaysWhenNoneIsLeft)
{
    EXPECT_TRUE(journalIsEmpty());
    const QString save = addJournalEntry(receiptEntry(QStringLiteral("gone-1")));
    JournalEntry pair;
    pair.kind = QStringLiteral("two databases");
    pair.outcome = QStringLiteral("lab committed");
    pair.values = {{QStringLiteral("labno"), QStringLiteral("LB-0001059")}, {QStringLiteral("tests"), QStringLiteral("CBC,ESR")}};
    const QString other = addJournalEntry(pair);
    ASSERT_NE(save, other);
#ifdef Q_OS_UNIX
    EXPECT_EQ(int(QFileInfo(journalPath()).permissions() & 0x0077), 0) << "neither the group nor others";
#endif
    const QList<JournalEntry> read = readJournal();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].document.text(), u"receipt R000101 (registration IP1, 1,250.00)");
    EXPECT_EQ(read[0].program, u"gone-1");
    EXPECT_EQ(read[0].xid, u"7411");
    EXPECT_EQ(read[0].databaseName, u"hospital");
    EXPECT_EQ(read[1].kind, u"two databases");
    EXPECT_EQ(read[1].values.value(QStringLiteral("labno")).toString(), u"LB-0001059");
    EXPECT_EQ(read[1].program, journalProgram()) << "written by this program when it names none";
    EXPECT_TRUE(read[1].time.isValid());
    EXPECT_FALSE(read[1].document.amount.has_value()) << "a document without an amount keeps none";

    dropJournalEntry(save);
    dropJournalEntry(save);   // gone already: no error
    EXPECT_EQ(readJournal().size(), 1);
    dropJournalEntry(other);
    EXPECT_TRUE(journalIsEmpty());
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
}

TEST_F(OutcomeJournalTest, AProgramRunsWhileItsOwnLockIsHeldAndOnlyADeadOnesLockCanBeTaken)
{
    EXPECT_TRUE(journalProgramRunning(journalProgram()));
    EXPECT_FALSE(journalProgramRunning(QStringLiteral("gone-1"))) << "no lock at all";
    {
        QLockFile held(QFileInfo(journalPath()).absolutePath() + QStringLiteral("/OutcomeJournal.other-7.lock"));
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_TRUE(journalProgramRunning(QStringLiteral("other-7")));
    }
    EXPECT_FALSE(journalProgramRunning(QStringLiteral("other-7"))) << "let go when it ended";
}

TEST_F(OutcomeJournalTest, AJournalWrittenByAnotherVersionOrDamagedIsRefusedWithItsPath)
{
    addJournalEntry(receiptEntry(QStringLiteral("gone-1")));
    QFile file(journalPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": 9, \"entries\": []}");
    file.close();
    try {
        readJournal();
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("another version"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("OutcomeJournal.json")));
    }
    QFile::remove(journalPath());
}

class JournalSettlementTest : public DbTest {
protected:
    void TearDown() override
    {
        setJournalSettler(QStringLiteral("two databases"), {});
        DbTest::TearDown();
    }
};

TEST_F(JournalSettlementTest, AnEntryOfAKindWithASettlerIsHandedToItAtConnectUnlessItsProgramStillRuns)
{
    QStringList handed;
    setJournalSettler(QStringLiteral("two databases"), [&](const JournalEntry& e) {
        handed.append(e.values.value(QStringLiteral("labno")).toString());
        return e.values.value(QStringLiteral("done")).toString() == u"Y";
    });
    const auto entry = [](const char* program, const char* labno, const char* done, const QString& database) {
        JournalEntry e;
        e.kind = QStringLiteral("two databases");
        e.program = QString::fromLatin1(program);
        e.database = database;
        e.databaseName = dbConnection().databaseName();
        e.values = {{QStringLiteral("labno"), QString::fromLatin1(labno)}, {QStringLiteral("done"), QString::fromLatin1(done)}};
        return e;
    };
    const QString here = dbConnection().journalDatabase();
    ASSERT_FALSE(here.isEmpty());
    QLockFile running(QFileInfo(journalPath()).absolutePath() + QStringLiteral("/OutcomeJournal.other-7.lock"));
    ASSERT_TRUE(running.tryLock(0));
    addJournalEntry(entry("gone-1", "LB1", "Y", here));
    addJournalEntry(entry("gone-2", "LB2", "N", here));
    addJournalEntry(entry("other-7", "LB3", "Y", here));
    addJournalEntry(entry("gone-3", "LB4", "Y", QStringLiteral("another database")));

    dbConnection().open(app().connectString, app().databaseType);
    EXPECT_EQ(handed, (QStringList{QStringLiteral("LB1"), QStringLiteral("LB2")}));
    QStringList left;
    for (const JournalEntry& e : readJournal())
        left.append(e.values.value(QStringLiteral("labno")).toString());
    EXPECT_EQ(left, (QStringList{QStringLiteral("LB2"), QStringLiteral("LB3"), QStringLiteral("LB4")}));
}

TEST_F(JournalSettlementTest, OnlyAManagerDropsAnUndecidedSaveAndTheDropIsLogged)
{
    logErrors();
    const QString id = addJournalEntry(receiptEntry(QStringLiteral("gone-1")));
    app().currentUser = QStringLiteral("DESK1");
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("You need Manager password"));
    EXPECT_FALSE(dropUndecidedSave(id, undecidedSaveDropRefusal()));
    ASSERT_EQ(undecidedSaves().size(), 1);
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_TRUE(dropUndecidedSave(id, undecidedSaveDropRefusal()));
    EXPECT_TRUE(journalIsEmpty());
    EXPECT_TRUE(loggedText().contains("DESK1 dropped the undecided save of receipt R000101 (registration IP1, 1,250.00)"));
}

}  // namespace
}  // namespace vitalora::test
