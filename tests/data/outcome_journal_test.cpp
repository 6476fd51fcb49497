// The outcome journal: entries appended a checked line each and read back as written, one sync a
// save and none for its drop, the file cut back when nothing is pending; a program counted running
// while its liveness file is locked, the file made again when its path names another; the earlier
// versions' journal read once and written again; a journal that cannot be read whole set aside
// with what could be read kept (other databases' entries too) and told once, a changed line break
// spoiling one record; a journal that cannot be opened for writing (read-only, a folder in its
// place) set aside and told while the save goes on; a failed append cut back to the last whole
// record; a folder that cannot be written, or a journal that cannot even be set aside, refusing the
// save with what stops it and the system's reason; the entries of a kind with a settler of their
// own handed to it at connect; and the drop of an undecided save, offered only on its own database
// and only with the caller's right.

#include "../opd/opd_test_data.h"
#include "support/payment_registration.h"
#include "support/test_database.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/error.h"
#include "data/held_files.h"
#include "data/outcome_journal.h"
#include "data/outcome_journal_format.h"
#include "data/outcome_settlement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vitalora::test {
namespace {

// The id is joined from both arguments, so lines made straight with journal_file::entryLine() stay
// apart: "gone-1" and "R000004" give "gone-1-R000004". An empty program stands for this running
// program, since the journal fills in its own name when an entry carries none.
JournalEntry receiptEntry(const QString& program, const QString& number = QStringLiteral("R000101"))
{
    JournalEntry e;
    e.id = program + QLatin1Char('-') + number;
    e.program = program;
    e.outcome = journal_outcome::Kept;
    e.database = QStringLiteral("7301234567890123456");
    e.databaseName = QStringLiteral("hospital");
    e.server = QStringLiteral("db1:5432");
    e.xid = QStringLiteral("7411");
    // What document.text() turns into the words the cases compare: receipt R000101 (registration
    // IP1, 1,250.00). Changing a value here changes the messages expected further down.
    e.document = {.table = QStringLiteral("PAYMENT"),
                  .column = QStringLiteral("rectno"),
                  .number = number,
                  .what = QStringLiteral("receipt"),
                  .registration = QStringLiteral("IP1"),
                  .registrationColumn = QStringLiteral("patno"),
                  .amount = 1250,
                  .amountColumn = QStringLiteral("amt"),
                  .printedFrom = QStringLiteral("the payment register")};
    return e;
}

// The folder is taken from journalPath() at each call, so a name follows the journal wherever the
// fixture has put it.
QString inFolder(const QString& name)
{
    return QFileInfo(journalPath()).absolutePath() + QLatin1Char('/') + name;
}

// A file that cannot be opened gives the same empty bytes as an empty one, so a caller who must
// tell them apart checks that the file exists as well.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the file when it is missing and replaces what it held. The ASSERT leaves only this helper:
// on a failed open the failure is recorded and the calling case runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Lists regular files only, so a folder under a journal name is not found here. The names come in
// QDir's default order, by name, which the comparisons with whole lists rely on.
QStringList journalFiles(const QString& pattern)
{
    return QDir(QFileInfo(journalPath()).absolutePath()).entryList({pattern}, QDir::Files);
}

// What the journal's file steps were while work ran.
QStringList stepsOf(const std::function<void()>& work)
{
    // Gathers the words of each step in the order they ran; the step's number is not used. The
    // hook holds a reference to this local list, so the guard must take it off before the list
    // goes, also when work throws.
    QStringList seen;
    setJournalStepHook([&](int, const QString& what) { seen.append(what); });
    const auto unhook = qScopeGuard([] { setJournalStepHook({}); });
    work();
    return seen;
}

// These cases call the journal's functions and handle its files directly, with no use of
// dbConnection(); the fixtures built on DbTest serve those that save or connect.
class OutcomeJournalTest : public VitaloraTest {};

// Follows two entries from the first append to the last drop: one names its program and a document
// with an amount, the other names neither, so that what the journal fills in and what it leaves
// empty are both seen on reading back.
TEST_F(OutcomeJournalTest, EntriesAreAppendedAsCheckedLinesOwnerOnlyReadBackAsWrittenAndCutBackWhenNoneIsLeft)
{
    EXPECT_TRUE(journalIsEmpty());
    const QString save = addJournalEntry(receiptEntry(QStringLiteral("gone-1")));
    JournalEntry pair;
    pair.kind = QStringLiteral("two databases");
    pair.outcome = QStringLiteral("lab committed");
    pair.values = {{QStringLiteral("labno"), QStringLiteral("LB-0001059")}, {QStringLiteral("tests"), QStringLiteral("CBC,ESR")}};
    const QString other = addJournalEntry(pair);
    ASSERT_NE(save, other);
    EXPECT_EQ(QFileInfo(journalPath()).fileName(), u"OutcomeJournal");
#ifdef Q_OS_UNIX
    // In QFile's permission bits 0x0070 is the group and 0x0007 the others; the mask leaves out
    // the owner's bits, which may be set.
    EXPECT_EQ(int(QFileInfo(journalPath()).permissions() & 0x0077), 0) << "neither the group nor others";
#endif
    // Three lines, each ended by a line break, split into four pieces, the last one empty. A
    // missing final break would give three.
    const QList<QByteArray> lines = bytesOf(journalPath()).split('\n');
    ASSERT_EQ(lines.size(), 4) << "a first line, a line an entry, and the last line's end";
    // split() takes the line breaks away, so one is put back before comparing with the whole
    // header line.
    EXPECT_EQ(lines[0] + '\n', journal_file::headerLine());
    EXPECT_TRUE(lines[1].contains("\"number\":\"R000101\""));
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

    // The copy read back carries its id, and it is by the id that updateJournalEntry() finds what
    // to replace; the program and time the journal filled in travel with it.
    JournalEntry changed = read[1];
    changed.outcome = journal_outcome::Kept;
    updateJournalEntry(changed);
    dropJournalEntry(save);
    dropJournalEntry(save);   // gone already: no error
    ASSERT_EQ(readJournal().size(), 1);
    EXPECT_EQ(readJournal().first().outcome, journal_outcome::Kept) << "a later line replaces the entry";
    dropJournalEntry(other);
    EXPECT_TRUE(journalIsEmpty());
    // Comparing the bytes shows that the update and drop lines are gone too, not merely passed
    // over when reading.
    EXPECT_EQ(bytesOf(journalPath()), journal_file::headerLine()) << "cut back to its first line, not removed";
}

// Compares the file steps of four calls in a row. The order matters: the first entry makes the
// journal and stays pending, so the second save finds a journal already made and the second drop
// still has something left to keep.
TEST_F(OutcomeJournalTest, ASaveSyncsOnceItsDropNeverAndTheFolderOnlyWhenTheJournalIsMade)
{
    // The first save of all makes both the journal and this program's liveness file, so its steps
    // are looked up singly; the exact list is compared only from the second save on.
    const QStringList first = stepsOf([] { addJournalEntry(receiptEntry(QString())); });
    EXPECT_EQ(first.count(QStringLiteral("sync the journal's folder")), 1) << first.join(u'|').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("make this program's liveness file")));

    QString id;
    // The whole list is compared, so an added step, such as a second sync, fails here even when
    // the entry is written correctly.
    const QStringList save = stepsOf([&] { id = addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000102"))); });
    EXPECT_EQ(save, (QStringList{QStringLiteral("take the journal's lock"), QStringLiteral("append to the journal"),
                                 QStringLiteral("sync the journal"), QStringLiteral("let go of the journal's lock")}));
    const QStringList drop = stepsOf([&] { dropJournalEntry(id); });
    EXPECT_EQ(drop, (QStringList{QStringLiteral("take the journal's lock"), QStringLiteral("append to the journal"),
                                 QStringLiteral("let go of the journal's lock")}))
        << "a drop line while an entry stays pending, with no sync";
    // The first entry is the only one left, so its drop cuts the file back instead of leaving a
    // drop line. No sync follows either. The list also takes in whatever steps readJournal() has,
    // hence the look for single steps.
    const QStringList last = stepsOf([] { dropJournalEntry(readJournal().first().id); });
    EXPECT_TRUE(last.contains(QStringLiteral("cut the journal back"))) << last.join(u'|').toStdString();
    EXPECT_FALSE(last.join(u'|').contains(QStringLiteral("sync")));
}

// What counts is the lock on the liveness file, not its name alone: it is tried first with a file
// held by hand for "other-7", then with this program's own file taken from under it.
TEST_F(OutcomeJournalTest, AProgramRunsWhileItsLivenessFileIsLockedWhichIsMadeAgainWhenItsPathNamesAnotherFile)
{
    const QString own = journalProgram();
    EXPECT_TRUE(journalProgramRunning(own));
    EXPECT_FALSE(journalProgramRunning(QStringLiteral("gone-1"))) << "no liveness file at all";
    {
        // The block's end closes the held file and with it the lock, which stands for the other
        // program's end.
        HeldFile held;   // another program's liveness file, locked as that program holds it
        ASSERT_TRUE(held.open(inFolder(QStringLiteral("OutcomeJournal.other-7.live")), HeldFile::Open::Create));
        ASSERT_TRUE(held.tryLock());
        EXPECT_TRUE(journalProgramRunning(QStringLiteral("other-7")));
    }
    EXPECT_FALSE(journalProgramRunning(QStringLiteral("other-7"))) << "let go when it ended";

    const QString mine = inFolder(QStringLiteral("OutcomeJournal.%1.live").arg(own));
    // In both rounds the handle this program still holds belongs to a file its path no longer
    // names: first the path names nothing, then it names a new, empty and unlocked file. Other
    // programs look by path, so without a new lock they would take this one for ended.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "another file under its name" : "its file removed");
        ASSERT_TRUE(QFile::remove(mine));
        if (replaced)
            writeBytes(mine, {});
        // The call itself puts the file right; the name it returns must stay the same, or entries
        // already written under it would seem to be another program's.
        EXPECT_EQ(journalProgram(), own);
        // Open::Existing makes nothing, so a successful open shows that journalProgram() made the
        // file. The refused tryLock() through this second handle shows that the file now under the
        // path is the one held.
        HeldFile other;
        ASSERT_TRUE(other.open(mine, HeldFile::Open::Existing)) << "made again";
        EXPECT_FALSE(other.tryLock()) << "and locked again";
    }
}

// The JSON journal keeps the document's fields flat beside the id, while the journal of lines has
// them in a document of their own; the words of document.text() show that they reach their places.
TEST_F(OutcomeJournalTest, TheEarlierVersionsJournalIsReadOnceAndWrittenAgainAndTheirLockFilesGoWithIt)
{
    writeBytes(inFolder(QStringLiteral("OutcomeJournal.json")),
               R"({"format": 1, "entries": [{"id": "old-1", "kind": "save", "outcome": "kept", "program": "4711-17",
                   "table": "PAYMENT", "column": "rectno", "number": "R000003", "what": "receipt",
                   "registration": "IP1", "registrationColumn": "patno", "amount": 1250, "amountColumn": "amt",
                   "values": {"pid": "812"}}]})");
    writeBytes(inFolder(QStringLiteral("OutcomeJournal.json.lock")), {});   // a kill's empty lock file
    writeBytes(inFolder(QStringLiteral("OutcomeJournal.4711-17.lock")), "4711\nvitalora\n");
    // Asked before any read: the JSON journal's entry must count as pending already, or a caller
    // that stops at an empty journal would never take it over.
    EXPECT_FALSE(journalIsEmpty());
    const QList<JournalEntry> read = readJournal();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().document.text(), u"receipt R000003 (registration IP1, 1,250.00)");
    EXPECT_EQ(read.first().values.value(QStringLiteral("pid")).toString(), u"812");
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("OutcomeJournal.json"))));
    // The pattern matches the present journal's own lock file as well, which stays; the two lock
    // files written above must be gone.
    EXPECT_TRUE(journalFiles(QStringLiteral("OutcomeJournal*.lock")) == QStringList{QStringLiteral("OutcomeJournal.lock")})
        << journalFiles(QStringLiteral("OutcomeJournal*.lock")).join(u' ').toStdString();
    EXPECT_TRUE(journalFiles(QStringLiteral("*damaged*")).isEmpty()) << "not taken for a damaged journal";
    EXPECT_TRUE(claimSetAsideJournals().isEmpty());
    // A second read must still give one entry: taking the JSON journal over again would double it.
    EXPECT_EQ(readJournal().size(), 1) << "read once";
}

// Each case spoils the journal in its own way, then goes the same road: the read sets the damaged
// file aside and begins a new journal, the first claim tells of it and renames it, a second claim
// finds nothing, and a new save is added to what was kept.
TEST_F(OutcomeJournalTest, AJournalNotReadWholeIsSetAsideAndBegunAgainWithEveryEntryThatCouldBeReadAndToldOnce)
{
    // The amount is changed after the line was made, so the text is still well formed but no
    // longer agrees with the line's check. Such an entry is not kept; it is only told, and without
    // its amount: receipt R000005 (registration IP1).
    const QByteArray spoiledLine = journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000005")))
                                       .replace("1250", "9250");
    // told is compared with the end of the message only, since its beginning, with the name of the
    // file set aside, is the same for the three cases and is checked in the loop.
    struct Case {
        const char* name;
        std::function<void()> damage;
        QStringList kept;   // the numbers read back into the new journal
        QString told;       // what the window names of what was read
    };
    const Case cases[] = {
        {"a spoiled line among entries of this and another database",
         [&] {
             // An entry of another database cannot be settled from here, yet it must go over into
             // the new journal, and the message must name its own server and database, db2:5432
             // and clinic.
             JournalEntry elsewhere = receiptEntry(QStringLiteral("gone-2"), QStringLiteral("R000006"));
             elsewhere.database = QStringLiteral("7309999999999999999");
             elsewhere.server = QStringLiteral("db2:5432");
             elsewhere.databaseName = QStringLiteral("clinic");
             writeBytes(journalPath(), journal_file::headerLine() +
                                           journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000004"))) +
                                           spoiledLine + journal_file::entryLine(elsewhere));
         },
         {QStringLiteral("R000004"), QStringLiteral("R000006")},
         QStringLiteral("Look up these saves by hand: receipt R000004 (registration IP1, 1,250.00), saved on db1:5432 "
                        "(database hospital); receipt R000006 (registration IP1, 1,250.00), saved on db2:5432 (database "
                        "clinic); receipt R000005 (registration IP1).")},
        {"one line break changed in a journal of three records",
         [&] {
             // With its line break turned into an x, the second record runs on into the third.
             // Only R000012 may be lost: a reader that went by line breaks alone would lose
             // R000013 with it.
             QByteArray second = journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000012")));
             second.back() = 'x';
             writeBytes(journalPath(), journal_file::headerLine() +
                                           journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000011"))) +
                                           second +
                                           journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000013"))));
         },
         {QStringLiteral("R000011"), QStringLiteral("R000013")},
         QStringLiteral("(database hospital); receipt R000012 (registration IP1).")},
        {"an earlier version's journal cut in half",
         [&] {
             // The text ends inside the value of "what", so the JSON cannot be parsed and nothing
             // is kept. The number and the registration stand whole before the cut and are still
             // told; the kind of paper is not, so the message says "document" instead of
             // "receipt".
             writeBytes(inFolder(QStringLiteral("OutcomeJournal.json")),
                        R"({"format": 1, "entries": [{"id": "old-1", "kind": "save", "number": "R000003", "outcome": "kept", "registration": "IP1", "what": "rec)");
         },
         {},
         QStringLiteral("Look up these saves by hand: document R000003 (registration IP1).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the earlier case's journal, lock, liveness and told files, so that the one
        // file set aside further down is this case's own.
        for (const QString& name : journalFiles(QStringLiteral("OutcomeJournal*")))
            QFile::remove(inFolder(name));
        c.damage();
        // Taken before the first read, because the read moves the file away. The case that writes
        // only the JSON journal leaves journalPath() missing, and that decides which of the two is
        // compared.
        const QByteArray damaged = bytesOf(QFileInfo::exists(journalPath()) ? journalPath()
                                                                            : inFolder(QStringLiteral("OutcomeJournal.json")));
        QStringList kept;
        for (const JournalEntry& e : readJournal())
            kept.append(e.document.number);
        EXPECT_EQ(kept, c.kept);
        const QStringList aside = journalFiles(QStringLiteral("OutcomeJournal.damaged-*"));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(bytesOf(inFolder(aside.first())), damaged) << "kept as it was";
#ifdef Q_OS_UNIX
        EXPECT_EQ(int(QFileInfo(inFolder(aside.first())).permissions() & 0x0077), 0);
#endif
        // The message already gives the name ending in ".told" although the listing was made
        // before the claim: the claim renames the file, and the user must be sent to the name it
        // has afterwards.
        const QString told = claimSetAsideJournals();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The record of saves whose outcome was not known could not be read "
                                                   "whole; it is kept as %1.told. ")
                                        .arg(QDir::toNativeSeparators(inFolder(aside.first())))))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(c.told)) << told.toStdString();
        EXPECT_TRUE(QFileInfo::exists(inFolder(aside.first() + QStringLiteral(".told"))));
        EXPECT_TRUE(claimSetAsideJournals().isEmpty()) << "told once";
        addJournalEntry(receiptEntry(QStringLiteral("gone-3"), QStringLiteral("R000007")));
        // One more than was kept: an empty journal after the half JSON gives 1, the two cases with
        // two entries kept give 3.
        EXPECT_EQ(readJournal().size(), c.kept.size() + 1) << "the journal goes on";
    }
}

// Only OutcomeJournal.new exists, whole and with no journal beside it, as when a program ended
// between writing the new file and renaming it. Its entry must count at once, and the file must
// take the journal's name without being told as damaged.
TEST_F(OutcomeJournalTest, ANewJournalCutShortBeforeItsRenameIsTakenAsItStands)
{
    writeBytes(inFolder(QStringLiteral("OutcomeJournal.new")),
               journal_file::headerLine() + journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"))));
    EXPECT_FALSE(journalIsEmpty());
    ASSERT_EQ(readJournal().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("OutcomeJournal.new"))));
    EXPECT_TRUE(journalFiles(QStringLiteral("*damaged*")).isEmpty());
}

#ifdef Q_OS_LINUX
// A file or folder made unchangeable for this process: read-only to an ordinary user, immutable to
// root (whom modes do not stop).
class Unchangeable {
public:
    // The kind of path is noted now because the destructor needs it for the modes it gives back. A
    // folder keeps its execute bit, without which the files in it could not be reached at all and
    // the cases would meet another error than the one they want.
    explicit Unchangeable(const QString& path) : path_(QFile::encodeName(path)), folder_(QFileInfo(path).isDir())
    {
        if (::geteuid() != 0) {
            made_ = QFile::setPermissions(path, folder_ ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
            return;
        }
        made_ = setImmutable(true);
    }
    // Runs also when an ASSERT leaves the case early; otherwise the fixture could not clear its
    // folder away. It gives the owner's read and write rights back and none to others, whatever
    // the modes were before.
    ~Unchangeable()
    {
        if (::geteuid() != 0)
            QFile::setPermissions(QFile::decodeName(path_), folder_ ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                    : QFile::ReadOwner | QFile::WriteOwner);
        else
            setImmutable(false);
    }
    // False when the modes or the flag could not be set, as on a file system without the immutable
    // flag. Callers assert it, since a save that goes through would otherwise prove nothing.
    bool made() const { return made_; }

private:
    // Opening read-only is enough to change the flags and works for a folder as for a file. False
    // comes back when the open or either ioctl fails.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(path_.constData(), O_RDONLY);
        int flags = 0;
        bool set = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flags just read are written back with this one bit changed, so the others the
            // file system keeps on the file are left as they are.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        return set;
    }
    QByteArray path_;
    bool folder_;
    bool made_ = false;
};

// A journal this program cannot open for writing stops no save: it is set aside as a damaged one
// is, with what could be read of it, told once, and the save goes on at once. Root opens a
// read-only file all the same: its save goes on in the journal itself.
TEST_F(OutcomeJournalTest, AJournalThatCannotBeOpenedForWritingIsSetAsideToldAndTheNextSaveGoesOnAtOnce)
{
    // setAside says whether this user's save has to move the journal away; kept holds the numbers
    // carried over from the old journal, and told the end of the message, with %1 for the path of
    // the file set aside.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool setAside;
        QStringList kept;
        QString told;
    };
    const Case cases[] = {
        {"a folder in its place", [] { ASSERT_TRUE(QDir().mkpath(journalPath() + QStringLiteral("/inside"))); }, true, {},
         QStringLiteral("could not be read whole; it is kept as %1.told. Look up these saves by hand: nothing could be "
                        "read.")},
        {"a read-only journal",
         [] {
             // The entry is written first and the file closed to writing afterwards. It can still
             // be read, so its entry is carried over, and the message says "written" where the
             // other case says "read".
             writeBytes(journalPath(), journal_file::headerLine() +
                                           journal_file::entryLine(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000301"))));
             ASSERT_TRUE(QFile::setPermissions(journalPath(), QFile::ReadOwner));
         },
         ::geteuid() != 0, {QStringLiteral("R000301")},
         QStringLiteral("could not be written; it is kept as %1.told. Look up these saves by hand: receipt R000301 "
                        "(registration IP1, 1,250.00), saved on db1:5432 (database hospital).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(QFileInfo(journalPath()).absolutePath()).entryList({QStringLiteral("OutcomeJournal*")}))
            QDir(inFolder(name)).removeRecursively() || QFile::remove(inFolder(name));
        c.make();
        // One call does everything: it finds the journal closed to writing, sets it aside, begins
        // a new one and appends R000302 behind the entries carried over.
        addJournalEntry(receiptEntry(QStringLiteral("gone-2"), QStringLiteral("R000302")));
        QStringList kept;
        for (const JournalEntry& e : readJournal())
            kept.append(e.document.number);
        EXPECT_EQ(kept, c.kept + QStringList{QStringLiteral("R000302")});
        // Asks for entries of every kind, because in the first case what is set aside is a folder,
        // which journalFiles() would pass over.
        const QStringList aside = QDir(QFileInfo(journalPath()).absolutePath())
                                      .entryList({QStringLiteral("OutcomeJournal.damaged-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!c.setAside) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(claimSetAsideJournals().isEmpty());
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        const QString told = claimSetAsideJournals();
        EXPECT_TRUE(told.endsWith(c.told.arg(QDir::toNativeSeparators(inFolder(aside.first()))))) << told.toStdString();
        EXPECT_TRUE(claimSetAsideJournals().isEmpty()) << "told once";
    }
}

// A write of the journal that fails half way (here the file's size limit, the signal it sends
// ignored, as a full disk fails a write) leaves no cut line: the file is cut back to its last
// whole record, the save is refused with the reason, and the next start finds nothing damaged.
TEST_F(OutcomeJournalTest, AnAppendThatFailsIsCutBackToTheLastWholeRecord)
{
    // Gives the journal a whole record to be cut back to, and makes the file before the limit is
    // set.
    addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000401")));
    const QByteArray before = bytesOf(journalPath());
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    // SIGXFSZ ends a process by default. Ignored, it lets the write fail with EFBIG, the "File too
    // large" in the refusal expected below.
    const auto signalWas = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = kept;
    // Room for 100 bytes more, less than an entry's line takes: the append can begin and cannot
    // end. With a journal of 600 bytes the limit would be 700. Only the soft limit is lowered, so
    // it can be raised again without special rights.
    small.rlim_cur = rlim_t(before.size() + 100);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString refusal;
    try {
        addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000402")));
    } catch (const Error& e) {
        // Stays empty when nothing is thrown, so the comparison below fails as well if the append
        // went through.
        refusal = e.description();
    }
    ::setrlimit(RLIMIT_FSIZE, &kept);
    // The limit and the signal hold for the whole process, so both are put back before anything is
    // checked or written again.
    std::signal(SIGXFSZ, signalWas);
    EXPECT_EQ(refusal, QStringLiteral("Nothing was saved. The file %1 cannot be written (File too large), and this "
                                      "workstation notes each save there until the database answers it: tell the "
                                      "system administrator, then press Ok again.")
                           .arg(QDir::toNativeSeparators(journalPath())));
    EXPECT_EQ(bytesOf(journalPath()), before) << "cut back to its last whole record";
    ASSERT_EQ(readJournal().size(), 1);
    EXPECT_TRUE(journalFiles(QStringLiteral("*damaged*")).isEmpty()) << "nothing damaged";
    // With the limit gone the next append follows the first record directly: R000401 and R000403
    // are read, and R000402 left nothing between them.
    addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000403")));
    EXPECT_EQ(readJournal().size(), 2);
}

class JournalSaveTest : public DbTest {
protected:
    // The refusal names who answers a save, and its words differ with the database the cases run
    // on.
    static QString answerer() { return testingOnPostgres() ? QStringLiteral("the server") : QStringLiteral("the database"); }
};

// The words name what stops the save, as the system gives it: a right the account lacks names the
// folder; a folder no one may change names the file; each with the system's words.
TEST_F(JournalSaveTest, AFolderThatCannotBeWrittenRefusesTheSaveNamingWhatStopsItAndTheReason)
{
    // Set up while the folder can still be written, for the payment tried at the end.
    app().currentUser = QStringLiteral("DESK1");
    setLoggedInRole(QStringLiteral("MANAGER"));
    writePaymentRegistration();
    addOpdSeries();
    const QString folder = QFileInfo(journalPath()).absolutePath();
    // The first file the save would make there (this program's liveness file) stops it.
    const QString shownFolder = QDir::toNativeSeparators(folder);
    // The message is checked in two parts, because the liveness file's name between them holds
    // this program's name, which changes from run to run. Root is stopped by the immutable flag,
    // "Operation not permitted", any other user by the modes, "Permission denied"; the first names
    // the file, the second the folder.
    const QString refused = ::geteuid() == 0 ? QStringLiteral("Nothing was saved. The file %1%2OutcomeJournal.")
                                                   .arg(shownFolder, QDir::separator())
                                             : QStringLiteral("Nothing was saved. This user account may not write in the "
                                                              "folder %1, where this workstation notes each save until %2 "
                                                              "answers it (OutcomeJournal.")
                                                   .arg(shownFolder, answerer());
    const QString reason =
        ::geteuid() == 0 ? QStringLiteral(".live cannot be written (Operation not permitted), and this workstation notes "
                                          "each save there until %1 answers it: tell the system administrator, then "
                                          "press Ok again.")
                               .arg(answerer())
                         : QStringLiteral(".live: Permission denied): let it write there, then press Ok again.");
    const auto refusedSo = [&](const QString& text) { return text.startsWith(refused) && text.endsWith(reason); };
    Unchangeable unwritable(folder);
    ASSERT_TRUE(unwritable.made());
    try {
        // No program is named, so the entry would be this program's own, whose liveness file is
        // the first thing to be made in the folder.
        addJournalEntry(receiptEntry(QString()));
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_TRUE(isRefusal(e)) << "the save's own message, as a refusal is shown";
        EXPECT_TRUE(refusedSo(e.description())) << e.description().toStdString();
    }
    if (!testingOnPostgres())
        return;   // a payment's save stands in the journal on PostgreSQL
    // The same refusal by way of a payment: savePayment() hands it back in its result instead of
    // throwing, and the empty table shows that the journal was tried before the payment was
    // stored.
    PaymentEntry payment = newPaymentOnIP1(QStringLiteral("100"));
    const PaymentSaveResult result = savePayment(payment);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(refusedSo(result.refusal)) << result.refusal.toStdString();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 0) << "nothing was saved";
}

// Where the journal cannot even be set aside (a journal no one may change in a folder no one may
// change), the save is refused naming the journal's file, or the folder when the account lacks the
// right, with the system's reason; once the cause is gone the journal and its entries go on.
TEST_F(JournalSaveTest, AJournalThatCannotEvenBeSetAsideRefusesTheSaveNamingItAndTheReason)
{
    // Written while all is still open, so the journal exists and the refusal names it, not a
    // liveness file as in the case before.
    addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000501")));
    const QString refused =
        ::geteuid() == 0
            ? QStringLiteral("Nothing was saved. The file %1 cannot be written (Operation not permitted), and this "
                             "workstation notes each save there until %2 answers it")
                  .arg(QDir::toNativeSeparators(journalPath()), answerer())
            : QStringLiteral("Nothing was saved. This user account may not write in the folder %1, where this "
                             "workstation notes each save until %2 answers it (OutcomeJournal: Permission denied)")
                  .arg(QDir::toNativeSeparators(QFileInfo(journalPath()).absolutePath()), answerer());
    {
        // Both are needed: with the folder open, the journal would be set aside by a rename and
        // the save would go on. The end of the block opens both again for the save that follows.
        Unchangeable journal(journalPath());
        Unchangeable folder(QFileInfo(journalPath()).absolutePath());
        ASSERT_TRUE(journal.made() && folder.made());
        try {
            addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000502")));
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().startsWith(refused)) << e.description().toStdString();
        }
    }
    EXPECT_TRUE(journalFiles(QStringLiteral("OutcomeJournal.*")).filter(QStringLiteral("damaged")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inFolder(QStringLiteral("OutcomeJournal.new")))) << "no new journal left beside";
    // The refused R000502 left nothing behind; R000501 from before and R000503 make the two.
    addJournalEntry(receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000503")));
    EXPECT_EQ(readJournal().size(), 2);
}
#endif

// The settler is kept outside the fixture and refers to a list local to the case, so it is taken
// off before DbTest::TearDown(), and no later connect can call it.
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
    // The returned value decides what becomes of the entry: true settles it and it leaves the
    // journal, false keeps it for a later connect.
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
    // Held to the end of the case, so that "other-7" counts as running while the connection is
    // opened.
    HeldFile running;
    ASSERT_TRUE(running.open(inFolder(QStringLiteral("OutcomeJournal.other-7.live")), HeldFile::Open::Create));
    ASSERT_TRUE(running.tryLock());
    // Empty files nobody has locked, as programs that ended leave them. gone-4 gets no entry, so
    // its file has nothing to wait for.
    for (const char* ended : {"gone-1", "gone-2", "gone-3", "gone-4"})
        writeBytes(inFolder(QStringLiteral("OutcomeJournal.%1.live").arg(QString::fromLatin1(ended))), {});
    // One entry for each way out: LB1 is settled, LB2 is handed over and declined, LB3 belongs to
    // a running program, and LB4 to another database, although its settler would have said yes.
    addJournalEntry(entry("gone-1", "LB1", "Y", here));
    addJournalEntry(entry("gone-2", "LB2", "N", here));
    addJournalEntry(entry("other-7", "LB3", "Y", here));
    addJournalEntry(entry("gone-3", "LB4", "Y", QStringLiteral("another database")));

    // Opening the connection is what starts the settling; nothing has been handed over before this
    // line.
    dbConnection().open(app().connectString, app().databaseType);
    EXPECT_EQ(handed, (QStringList{QStringLiteral("LB1"), QStringLiteral("LB2")}));
    QStringList left;
    for (const JournalEntry& e : readJournal())
        left.append(e.values.value(QStringLiteral("labno")).toString());
    EXPECT_EQ(left, (QStringList{QStringLiteral("LB2"), QStringLiteral("LB3"), QStringLiteral("LB4")}));
    QStringList live = journalFiles(QStringLiteral("OutcomeJournal.*.live"));
    live.removeAll(QStringLiteral("OutcomeJournal.%1.live").arg(journalProgram()));
    // gone-1 lost its file with its settled entry and gone-4 never had one pending. gone-2 and
    // gone-3 still have LB2 and LB4 in the journal, and other-7 is running.
    EXPECT_EQ(live, (QStringList{QStringLiteral("OutcomeJournal.gone-2.live"), QStringLiteral("OutcomeJournal.gone-3.live"),
                                 QStringLiteral("OutcomeJournal.other-7.live")}))
        << "an ended program's file goes once the journal holds nothing of it; a running one's stays";
}

TEST_F(JournalSettlementTest, AnUndecidedSaveIsDroppedOnlyWithTheCallersRightAndOfferedOnlyOnItsOwnDatabase)
{
    logErrors();
    const QString id = addJournalEntry(receiptEntry(QStringLiteral("gone-1")));
    app().currentUser = QStringLiteral("DESK1");
    ui().expectMessage(QStringLiteral("You need Manager password"));
    // The second argument is the reason the caller lacks the right: a text is shown and stops the
    // drop, and an empty one, as two lines below, lets it through.
    EXPECT_FALSE(dropUndecidedSave(id, QStringLiteral("You need Manager password to access this option")));
    ASSERT_EQ(undecidedSaves().size(), 1);
    EXPECT_TRUE(dropUndecidedSave(id, {}));
    EXPECT_TRUE(journalIsEmpty());
    EXPECT_TRUE(loggedText().contains("DESK1 dropped the undecided save of receipt R000101 (registration IP1, 1,250.00)"));

    JournalEntry here = receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000201"));
    JournalEntry elsewhere = receiptEntry(QStringLiteral("gone-1"), QStringLiteral("R000202"));
    here.id = addJournalEntry(here);
    elsewhere.id = addJournalEntry(elsewhere);
    for (const bool mayDrop : {false, true}) {
        SCOPED_TRACE(mayDrop ? "a user who may drop" : "a user who may not");
        // Filled by hand in place of a connect's result. The last field marks the save of another
        // database, for which the user is only told that it is kept.
        settledSaves() = {SettledSave{here, SaveOutcome::Unknown, false}, SettledSave{elsewhere, SaveOutcome::Unknown, true}};
        int asked = 0;
        ui().expectMessage(QStringLiteral("R000202 (registration IP1, 1,250.00), saved on db1:5432 (database hospital): "
                                          "kept until this workstation connects to that database."));
        // Only a user with the right is asked. The answer is No, so this round too leaves both
        // entries in the journal.
        if (mayDrop)
            ui().expectMessage(QStringLiteral("Drop receipt R000201 (registration IP1, 1,250.00) from the saves asked "
                                              "after?"),
                               MsgResult::No);
        // The callback follows the same rule as dropUndecidedSave(): an empty text grants the
        // right, any other says why not.
        tellSettledSaves([&] {
            ++asked;
            return mayDrop ? QString() : QStringLiteral("You need Manager password to access this option");
        });
        ui().verifyDone();
        // Two saves are listed but only R000201 can be offered, so the right is asked for once in
        // either round; asking for R000202 as well would make it 2.
        EXPECT_EQ(asked, 1) << "the right asked once, when a save is offered";
    }
    EXPECT_EQ(readJournal().size(), 2);
}

}  // namespace
}  // namespace vitalora::test
