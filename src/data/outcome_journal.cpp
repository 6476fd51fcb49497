#include "data/outcome_journal.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/disk_space.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/held_files.h"
#include "data/outcome_journal_format.h"
#include "data/private_files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>

#if defined(__GNUC__) && !defined(_WIN32)
// Defined by the benchmarks alone (bench/report_bench.cpp), which time the money saves with and
// without their journal: the program has no such symbol, so nothing in it turns the journal off.
extern "C" __attribute__((weak)) bool vitalora_bench_without_journal;
#endif

namespace vitalora {

namespace {

const QString kSource = QStringLiteral("OutcomeJournal");
const QString kStem = QStringLiteral("OutcomeJournal");
// The journal's lock is held for one read or one write: a program that waits longer than this
// for it finds a program hung while holding it.
constexpr int kLockWaitMs = 10000;

QString fileNamed(const QString& suffix)
{
    return programFilePath(kStem + suffix);
}

QString lockPath()
{
    return fileNamed(QStringLiteral(".lock"));
}

QString freshPath()
{
    return fileNamed(QStringLiteral(".new"));
}

QString earlierPath()
{
    return fileNamed(QStringLiteral(".json"));
}

QString livenessPath(const QString& program)
{
    return fileNamed(QLatin1Char('.') + program + QStringLiteral(".live"));
}

QString journalFolder()
{
    return QFileInfo(journalPath()).absolutePath();
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool journalSwitchedOff()
{
#if defined(__GNUC__) && !defined(_WIN32)
    return &vitalora_bench_without_journal != nullptr && vitalora_bench_without_journal;
#else
    return false;
#endif
}

struct StepCount {
    int done = 0;
    JournalStepHook hook;
};

StepCount& steps()
{
    static StepCount count;
    return count;
}

void step(const char* what)
{
    StepCount& count = steps();
    ++count.done;
    if (count.hook)
        count.hook(count.done, QString::fromLatin1(what));
}

void logJournalLine(const QString& text)
{
    setCurrentError(err::StatementFailed, text, kSource);
    writeLog(nullptr, 0, QStringLiteral("The outcome journal"), true);
}

// Who answers a save: the server on PostgreSQL, the database file on SQLite.
QString answerer()
{
    return isPostgres() ? QStringLiteral("the server") : QStringLiteral("the database");
}

// A step the system refused, in words that name what stops it: a full disk with the folder and its
// free space, a right the account lacks with the folder, anything else with the file; each with the
// system's own words.
[[noreturn]] void unwritable(const QString& file, const FileFailure& why)
{
    const QString folder = shownPath(journalFolder());
    QString text;
    switch (why.kind) {
    case FileFailure::DiskFull:
        text = QStringLiteral("The disk that holds the folder %1 is full (%2), and this workstation notes each save "
                              "there until %3 answers it (%4: %5): free some space there, then press Ok again.")
                   .arg(folder, freeText(freeBytesOf(journalFolder())), answerer(), QFileInfo(file).fileName(),
                        why.words);
        break;
    case FileFailure::NoRight:
        text = QStringLiteral("This user account may not write in the folder %1, where this workstation notes each "
                              "save until %2 answers it (%3: %4): let it write there, then press Ok again.")
                   .arg(folder, answerer(), QFileInfo(file).fileName(), why.words);
        break;
    case FileFailure::Other:
        text = QStringLiteral("The file %1 cannot be written (%2), and this workstation notes each save there until "
                              "%3 answers it: tell the system administrator, then press Ok again.")
                   .arg(shownPath(file), why.words, answerer());
        break;
    }
    throw Error(err::StatementFailed, text, kSource);
}

[[noreturn]] void unwritable(const QString& file, const QString& why)
{
    unwritable(file, FileFailure{why, FileFailure::Other});
}

// The journal's lock: the lock file is opened once per program folder and kept open; the lock is
// held for one read or write (nested uses share it).
struct LockHolder {
    QString path;
    HeldFile file;
    int depth = 0;
};

LockHolder& lockHolder()
{
    static LockHolder held;
    return held;
}

class JournalLock {
public:
    JournalLock()
    {
        LockHolder& held = lockHolder();
        if (held.depth == 0)
            take(held);
        ++held.depth;
    }
    ~JournalLock()
    {
        LockHolder& held = lockHolder();
        if (--held.depth > 0)
            return;
        step("let go of the journal's lock");
        held.file.unlock();
    }
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    static void take(LockHolder& held)
    {
        const QString path = lockPath();
        const QDeadlineTimer deadline(kLockWaitMs);
        int pauseMs = 1;
        for (;;) {
            if (held.path != path || !held.file.isOpen()) {
                held.file.close();
                held.path.clear();
                programFolder();   // the folder, made owner-only when missing
                step("open the journal's lock file");
                // Locking needs no write: a lock file made read-only, or a folder of its name, still locks.
                if (!held.file.open(path, HeldFile::Open::Create)) {
                    const FileFailure refused = held.file.failure();
                    if (held.file.missing() || !held.file.open(path, HeldFile::Open::ReadOnly))
                        unwritable(path, refused);
                }
                held.path = path;
            }
            step("take the journal's lock");
            if (held.file.tryLock()) {
                // The lock file is never removed; should a person have removed it, the lock taken
                // is of a file no other program finds, and the file its name names is locked.
                if (fileIdOf(path) == held.file.id())
                    return;
                held.file.close();
                continue;
            }
            if (!held.file.why().isEmpty())
                unwritable(path, held.file.failure());
            if (deadline.hasExpired())
                throw Error(err::StatementFailed,
                            QStringLiteral("Another program of this user account has held the record of saves in %1 "
                                           "for %2 seconds: press Ok again, and close a program that does not answer "
                                           "if it goes on.")
                                .arg(shownPath(journalFolder()))
                                .arg(kLockWaitMs / 1000),
                            kSource);
            QThread::msleep(ulong(pauseMs));
            pauseMs = std::min(pauseMs * 2, 20);
        }
    }
};

// This program's liveness file, locked for the program's life in the program folder it writes to
// (a test moves the folder between cases: the file follows it).
struct Liveness {
    QString name;
    QString path;
    HeldFile file;

    // Removed while its lock is held, when its path still names the file locked.
    void removeOwn()
    {
        if (file.isOpen() && fileIdOf(path) == file.id())
            removeFile(path);
        file.close();
    }
    ~Liveness() { removeOwn(); }
};

Liveness& liveness()
{
    static Liveness held;
    return held;
}

struct OpenJournal {
    HeldFile file;
    journal_file::Read read;
};

// A journal written whole beside its place: made, written and synced.
void writeFresh(const QList<JournalEntry>& entries)
{
    const QString path = freshPath();
    HeldFile fresh;
    step("make the new journal");
    if (!fresh.open(path, HeldFile::Open::Replace))
        unwritable(path, fresh.failure());
    QByteArray bytes = journal_file::headerLine();
    for (const JournalEntry& e : entries)
        bytes += journal_file::entryLine(e);
    step("write the new journal");
    if (!fresh.append(bytes))
        unwritable(path, fresh.failure());
    step("sync the new journal");
    if (!fresh.syncData())
        unwritable(path, fresh.failure());
}

void placeFresh()
{
    FileFailure why;
    step("put the new journal in place");
    if (!renameFile(freshPath(), journalPath(), &why))
        unwritable(journalPath(), why);
    step("sync the journal's folder");
    if (!syncFolder(journalFolder(), &why))
        unwritable(journalFolder(), why);
}

// The earlier versions' lock files (their journal's and each program's own) go with their journal.
void forgetEarlierLocks()
{
    const QDir folder(journalFolder());
    for (const QString& name : folder.entryList({kStem + QStringLiteral(".*.lock")}, QDir::Files | QDir::Hidden)) {
        step("remove an earlier version's lock file");
        removeFile(folder.filePath(name));
    }
}

QString setAsideName()
{
    const QString base =
        kStem + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(programFilePath(name)) || QFileInfo::exists(programFilePath(name + QStringLiteral(".told")));
         ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return programFilePath(name);
}

// Under the lock: a journal that cannot be read whole, or cannot be opened for writing, goes aside,
// and the journal begins again with every entry that could be read of it. Until the new one is in
// place it stands whole beside. A journal that cannot even be set aside (a read-only file system,
// a file marked unchangeable) refuses with the file and the reason it cannot be written (refused).
void setAside(const QString& damaged, const journal_file::Read& read, const std::optional<FileFailure>& refused = {})
{
    const QString kept = setAsideName();
    try {
        writeFresh(read.entries);
        FileFailure why;
        step("set the damaged journal aside");
        if (!renameFile(damaged, kept, &why))
            unwritable(damaged, why);
    } catch (const Error&) {
        step("remove the new journal that was not put in place");
        removeFile(freshPath());   // no new journal stands beside for a later start to take
        if (refused)
            unwritable(damaged, *refused);
        throw;
    }
    step("make the set-aside journal owner-only");
    keepOwnerOnly(kept);
    placeFresh();
    logJournalLine(QStringLiteral("The outcome journal %1 %2: it is kept as %3, and the journal begins again with the %4 "
                                  "entries that could be read")
                       .arg(shownPath(damaged),
                            refused ? QStringLiteral("cannot be opened for writing (%1)").arg(refused->words)
                                    : QStringLiteral("could not be read whole"),
                            shownPath(kept))
                       .arg(read.entries.size()));
}

// What can be read of a file this program cannot open for writing (nothing, from a folder).
QByteArray bytesThatCanBeRead(const QString& path)
{
    HeldFile file;
    QByteArray bytes;
    if (!file.open(path, HeldFile::Open::ReadOnly) || !file.readAll(bytes))
        return {};
    return bytes;
}

// Under the lock, the journal missing: a new one cut short before its rename is taken as it
// stands; else one is made, from the earlier versions' journal when there is one.
void makeJournal()
{
    HeldFile file;
    QByteArray bytes;
    if (file.open(freshPath(), HeldFile::Open::Existing) && file.readAll(bytes) &&
        journal_file::readJournalBytes(bytes).whole) {
        file.close();
        placeFresh();
        if (QFileInfo::exists(earlierPath())) {   // its entries were written into the new one
            step("remove the earlier version's journal");
            removeFile(earlierPath());
        }
        forgetEarlierLocks();
        return;
    }
    file.close();
    if (!file.open(earlierPath(), HeldFile::Open::Existing)) {
        if (!file.missing()) {
            const FileFailure refused = file.failure();
            setAside(earlierPath(), journal_file::readEarlierJournal(bytesThatCanBeRead(earlierPath())), refused);
        } else {
            writeFresh({});
            placeFresh();
        }
        forgetEarlierLocks();
        return;
    }
    if (!file.readAll(bytes))
        unwritable(earlierPath(), file.failure());
    file.close();
    const journal_file::Read earlier = journal_file::readEarlierJournal(bytes);
    if (!earlier.whole) {
        setAside(earlierPath(), earlier);
    } else {
        writeFresh(earlier.entries);
        step("remove the earlier version's journal");
        removeFile(earlierPath());
        placeFresh();
    }
    forgetEarlierLocks();
}

// The journal open under the lock, read whole: made when missing, set aside and begun again when
// it cannot be read whole.
OpenJournal openJournal()
{
    OpenJournal j;
    const QString path = journalPath();
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!j.file.open(path, HeldFile::Open::Existing)) {
            if (j.file.missing()) {
                makeJournal();
                continue;
            }
            // Made read-only, a folder of its name, another owner's file: set aside as a damaged
            // one is, with what can be read of it.
            const FileFailure refused = j.file.failure();
            setAside(path, journal_file::readJournalBytes(bytesThatCanBeRead(path)), refused);
            continue;
        }
        QByteArray bytes;
        if (!j.file.readAll(bytes))
            unwritable(path, j.file.failure());
        j.read = journal_file::readJournalBytes(bytes);
        if (j.read.whole)
            return j;
        j.file.close();
        setAside(path, j.read);
    }
    unwritable(path, QStringLiteral("it was made again and again"));
}

const JournalEntry* entryOf(const QList<JournalEntry>& entries, const QString& id)
{
    for (const JournalEntry& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

// The journal brought from what it holds to after: drop lines and the entries new or changed,
// appended in one write, synced when an entry is new (or sync asks it); the file cut back to its
// first line when nothing is left.
void writeChanges(OpenJournal& j, const QList<JournalEntry>& after, bool sync)
{
    const QString path = journalPath();
    if (after.isEmpty()) {
        if (j.read.size > j.read.headerSize) {
            step("cut the journal back");
            if (!j.file.truncate(j.read.headerSize))
                unwritable(path, j.file.failure());
        }
        return;
    }
    QByteArray lines;
    for (const JournalEntry& e : j.read.entries)
        if (!entryOf(after, e.id))
            lines += journal_file::dropLine(e.id);
    for (const JournalEntry& e : after) {
        const JournalEntry* was = entryOf(j.read.entries, e.id);
        const QByteArray line = journal_file::entryLine(e);
        if (!was || line != journal_file::entryLine(*was)) {
            lines += line;
            sync = sync || !was;
        }
    }
    if (lines.isEmpty())
        return;
    // A write that fails (a full disk, the file's size limit) leaves no part of a record: the file is
    // cut back to its last whole one.
    const auto failed = [&] {
        const FileFailure why = j.file.failure();
        step("cut the journal back after a failed write");
        j.file.truncate(j.read.size);
        unwritable(path, why);
    };
    step("append to the journal");
    if (!j.file.append(lines))
        failed();
    if (!sync)
        return;
    step("sync the journal");
    if (!j.file.syncData())
        failed();
}

QString setAsideText(const QString& file, const journal_file::Read& read)
{
    QStringList saves;
    for (const JournalEntry& e : read.entries)
        saves.append(journal_file::entryText(e));
    saves.append(read.spoiled);
    // One read whole was set aside because it could not be written.
    return QStringLiteral("The record of saves whose outcome was not known could not be %1; it is kept as %2. "
                          "Look up these saves by hand: %3.")
        .arg(read.whole ? QStringLiteral("written") : QStringLiteral("read whole"), shownPath(file),
             saves.isEmpty() ? QStringLiteral("nothing could be read") : saves.join(QStringLiteral("; ")));
}

QHash<QString, JournalSettler>& settlers()
{
    static QHash<QString, JournalSettler> all;
    return all;
}

}  // namespace

QString SavedDocument::text() const
{
    QStringList facts;
    if (!registration.isEmpty())
        facts.append(QStringLiteral("registration ") + registration);
    if (amount)
        facts.append(formatAmount(*amount));
    const QString named = what + QLatin1Char(' ') + number;
    return facts.isEmpty() ? named : named + QStringLiteral(" (") + facts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString journalPath()
{
    return programFilePath(kStem);
}

QString journalProgram()
{
    Liveness& held = liveness();
    if (held.name.isEmpty())
        held.name = QStringLiteral("%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QDateTime::currentMSecsSinceEpoch());
    const QString path = livenessPath(held.name);
    if (held.file.isOpen() && held.path == path && fileIdOf(path) == held.file.id())
        return held.name;
    // Made at the first entry, again when the program folder moved, and again when its path no
    // longer names the file this program locked.
    if (held.path != path && held.file.isOpen()) {
        step("remove this program's liveness file of another folder");
        held.removeOwn();
    }
    held.file.close();
    held.path.clear();
    programFolder();
    step("make this program's liveness file");
    if (!held.file.open(path, HeldFile::Open::Create))
        unwritable(path, held.file.failure());
    step("lock this program's liveness file");
    if (!held.file.tryLock()) {
        const FileFailure why = held.file.failure();
        held.file.close();
        if (why.words.isEmpty())
            unwritable(path, QStringLiteral("another program holds it"));
        unwritable(path, why);
    }
    held.path = path;
    return held.name;
}

bool journalProgramRunning(const QString& program)
{
    const Liveness& held = liveness();
    if (program == held.name && held.file.isOpen())
        return true;
    if (program.isEmpty() || program.contains(u'/') || program.contains(u'\\'))
        return false;
    HeldFile other;
    if (!other.open(livenessPath(program), HeldFile::Open::Existing))
        return !other.missing();   // a file that cannot be opened is taken for a running program's
    return !other.tryLock();       // a lock taken here goes with the file's close
}

QList<JournalEntry> readJournal()
{
    if (journalIsEmpty())
        return {};
    JournalLock lock;
    return openJournal().read.entries;
}

bool journalIsEmpty()
{
    const QFileInfo journal(journalPath());
    if (journal.exists())
        return journal.size() == journal_file::headerLine().size();
    return !QFileInfo::exists(earlierPath()) && !QFileInfo::exists(freshPath());
}

void changeJournal(const std::function<void(QList<JournalEntry>&)>& change)
{
    JournalLock lock;
    OpenJournal j = openJournal();
    QList<JournalEntry> entries = j.read.entries;
    change(entries);
    writeChanges(j, entries, false);
}

QString addJournalEntry(JournalEntry entry)
{
    if (journalSwitchedOff())
        return {};
    static int sequence = 0;
    try {
        entry.program = entry.program.isEmpty() ? journalProgram() : entry.program;
        if (entry.id.isEmpty())
            entry.id = QStringLiteral("%1-%2").arg(entry.program).arg(++sequence);
        if (entry.user.isEmpty())
            entry.user = app().currentUser;
        if (!entry.time.isValid())
            entry.time = QDateTime::currentDateTimeUtc();
        JournalLock lock;
        OpenJournal j = openJournal();
        QList<JournalEntry> entries = j.read.entries;
        entries.removeIf([&](const JournalEntry& e) { return e.id == entry.id; });
        entries.append(entry);
        writeChanges(j, entries, true);
    } catch (const Error& e) {
        // Shown as the save's own message (its folder may hold Error.txt too: nothing is logged).
        if (isRefusal(e))
            throw;
        throw SaveRefused(QStringLiteral("Nothing was saved. ") + e.description());
    }
    return entry.id;
}

void updateJournalEntry(const JournalEntry& entry)
{
    if (entry.id.isEmpty())
        return;
    changeJournal([&](QList<JournalEntry>& entries) {
        for (JournalEntry& e : entries)
            if (e.id == entry.id)
                e = entry;
    });
}

void dropJournalEntry(const QString& id)
{
    if (id.isEmpty() || journalIsEmpty())
        return;
    changeJournal([&](QList<JournalEntry>& entries) { entries.removeIf([&](const JournalEntry& e) { return e.id == id; }); });
}

void forgetEndedPrograms()
{
    try {
        const QDir folder(journalFolder());
        const QString suffix = QStringLiteral(".live");
        std::optional<QSet<QString>> withEntries;
        for (const QString& name : folder.entryList({kStem + QStringLiteral(".*") + suffix}, QDir::Files | QDir::Hidden)) {
            const QString program = name.mid(kStem.size() + 1, name.size() - kStem.size() - 1 - suffix.size());
            if (program == liveness().name && liveness().file.isOpen())
                continue;
            const QString path = folder.filePath(name);
            HeldFile other;
            if (!other.open(path, HeldFile::Open::Existing) || !other.tryLock())
                continue;   // its program runs (or another program removed the file meanwhile)
            if (!withEntries) {
                withEntries.emplace();
                for (const JournalEntry& e : readJournal())
                    withEntries->insert(e.program);
            }
            // Removed only while its lock is held here, and only when its name still names the file locked.
            if (withEntries->contains(program) || fileIdOf(path) != other.id())
                continue;
            step("remove an ended program's liveness file");
            FileFailure why;
            if (!removeFile(path, &why))
                logJournalLine(QStringLiteral("The liveness file %1 of an ended program cannot be removed: %2")
                                   .arg(shownPath(path), why.words));
        }
    } catch (const Error& e) {
        logJournalLine(e.description());
    }
}

QString claimSetAsideJournals()
{
    const QDir folder(journalFolder());
    // A folder that stood in the journal's place is set aside as the file would be.
    QStringList untold = folder.entryList({kStem + QStringLiteral(".damaged-*")},
                                          QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    untold.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".told")); });
    if (untold.isEmpty())
        return {};
    QStringList texts;
    JournalLock lock;   // two programs logging in at once tell each set-aside journal once
    for (const QString& name : untold) {
        const QString path = folder.filePath(name);
        if (!fileIdOf(path).valid)
            continue;   // taken to be told by another program meanwhile
        const QByteArray bytes = bytesThatCanBeRead(path);
        const QString told = path + QStringLiteral(".told");
        FileFailure why;
        step("mark the set-aside journal told");
        if (!renameFile(path, told, &why)) {
            logJournalLine(
                QStringLiteral("The set-aside outcome journal %1 cannot be renamed: %2").arg(shownPath(path), why.words));
            continue;
        }
        texts.append(setAsideText(told, journal_file::readAnyJournal(bytes)));
    }
    return texts.join(QStringLiteral("\n\n"));
}

void setJournalStepHook(JournalStepHook hook)
{
    steps() = StepCount{0, std::move(hook)};
}

void setJournalSettler(const QString& kind, JournalSettler settler)
{
    settlers().insert(kind, std::move(settler));
}

const JournalSettler* journalSettler(const QString& kind)
{
    const auto it = settlers().constFind(kind);
    return it == settlers().cend() ? nullptr : &it.value();
}

}  // namespace vitalora
