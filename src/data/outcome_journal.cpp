#include "data/outcome_journal.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <memory>

namespace vitalora {

namespace {

const QString kSource = QStringLiteral("OutcomeJournal");
constexpr int kFormat = 1;
// The journal's own lock is held for one read or one write: a program that waits longer than this
// for it finds a program hung while holding it.
constexpr int kLockWaitMs = 10000;

QString lockPathOf(const QString& program)
{
    return programFilePath(QStringLiteral("OutcomeJournal.%1.lock").arg(program));
}

[[noreturn]] void refuse(const QString& what, const QString& why)
{
    throw Error(err::StatementFailed, QStringLiteral("The outcome journal %1 cannot be %2: %3")
                                          .arg(QDir::toNativeSeparators(journalPath()), what, why),
                kSource);
}

// The journal's lock for one read or write.
class JournalLock {
public:
    JournalLock() : lock_(journalPath() + QStringLiteral(".lock"))
    {
        programFolder();   // the folder, made owner-only when missing
        lock_.setStaleLockTime(0);
        if (!lock_.tryLock(kLockWaitMs))
            refuse(QStringLiteral("opened"), lock_.error() == QLockFile::LockFailedError
                                                 ? QStringLiteral("another program holds it")
                                                 : QStringLiteral("its lock file cannot be made"));
    }

private:
    QLockFile lock_;
};

QJsonObject toJson(const JournalEntry& e)
{
    QJsonObject o;
    o[QStringLiteral("id")] = e.id;
    o[QStringLiteral("kind")] = e.kind;
    o[QStringLiteral("outcome")] = e.outcome;
    o[QStringLiteral("database")] = e.database;
    o[QStringLiteral("dbname")] = e.databaseName;
    o[QStringLiteral("server")] = e.server;
    o[QStringLiteral("xid")] = e.xid;
    o[QStringLiteral("table")] = e.document.table;
    o[QStringLiteral("column")] = e.document.column;
    o[QStringLiteral("number")] = e.document.number;
    o[QStringLiteral("what")] = e.document.what;
    o[QStringLiteral("registration")] = e.document.registration;
    o[QStringLiteral("registrationColumn")] = e.document.registrationColumn;
    if (e.document.amount)
        o[QStringLiteral("amount")] = *e.document.amount;
    o[QStringLiteral("amountColumn")] = e.document.amountColumn;
    o[QStringLiteral("printedFrom")] = e.document.printedFrom;
    o[QStringLiteral("user")] = e.user;
    o[QStringLiteral("time")] = e.time.toUTC().toString(Qt::ISODate);
    o[QStringLiteral("program")] = e.program;
    QJsonObject values;
    for (auto it = e.values.cbegin(); it != e.values.cend(); ++it)
        values[it.key()] = it.value().toString();
    o[QStringLiteral("values")] = values;
    return o;
}

JournalEntry fromJson(const QJsonObject& o)
{
    const auto text = [&](const char* key) { return o.value(QLatin1String(key)).toString(); };
    JournalEntry e;
    e.id = text("id");
    e.kind = text("kind");
    e.outcome = text("outcome");
    e.database = text("database");
    e.databaseName = text("dbname");
    e.server = text("server");
    e.xid = text("xid");
    e.document.table = text("table");
    e.document.column = text("column");
    e.document.number = text("number");
    e.document.what = text("what");
    e.document.registration = text("registration");
    e.document.registrationColumn = text("registrationColumn");
    if (o.contains(QStringLiteral("amount")))
        e.document.amount = o.value(QStringLiteral("amount")).toDouble();
    e.document.amountColumn = text("amountColumn");
    e.document.printedFrom = text("printedFrom");
    e.user = text("user");
    e.time = QDateTime::fromString(text("time"), Qt::ISODate);
    e.program = text("program");
    const QJsonObject values = o.value(QStringLiteral("values")).toObject();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        e.values.insert(it.key(), it.value().toString());
    return e;
}

QList<JournalEntry> readUnlocked()
{
    QFile file(journalPath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("read"), file.errorString());
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        refuse(QStringLiteral("read"), parsed.errorString());
    if (doc.object().value(QStringLiteral("format")).toInt() != kFormat)
        refuse(QStringLiteral("read"), QStringLiteral("it was written by another version of the program"));
    QList<JournalEntry> entries;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("entries")).toArray())
        entries.append(fromJson(v.toObject()));
    return entries;
}

void writeUnlocked(const QList<JournalEntry>& entries)
{
    if (entries.isEmpty()) {
        if (QFile::exists(journalPath()) && !QFile::remove(journalPath()))
            refuse(QStringLiteral("written"), QStringLiteral("it cannot be emptied"));
        return;
    }
    QJsonArray list;
    for (const JournalEntry& e : entries)
        list.append(toJson(e));
    QJsonObject top;
    top[QStringLiteral("format")] = kFormat;
    top[QStringLiteral("entries")] = list;
    QSaveFile file(journalPath());
    if (!openOwnerOnly(file, QIODevice::WriteOnly) || file.write(QJsonDocument(top).toJson()) < 0 || !file.commit())
        refuse(QStringLiteral("written"), file.errorString());
}

// The lock this program holds for its life, in the program folder it writes to (a test moves the
// folder between cases: the lock follows it).
struct ProgramLock {
    QString name;
    QString path;
    std::unique_ptr<QLockFile> lock;
};

ProgramLock& programLock()
{
    static ProgramLock held;
    return held;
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
    return programFilePath(QStringLiteral("OutcomeJournal.json"));
}

QString journalProgram()
{
    ProgramLock& held = programLock();
    if (held.name.isEmpty())
        held.name = QStringLiteral("%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QDateTime::currentMSecsSinceEpoch());
    const QString path = lockPathOf(held.name);
    if (held.path != path || !held.lock) {
        programFolder();
        auto lock = std::make_unique<QLockFile>(path);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            refuse(QStringLiteral("used"), QStringLiteral("this program's lock file %1 cannot be made")
                                               .arg(QDir::toNativeSeparators(path)));
        held.lock = std::move(lock);
        held.path = path;
    }
    return held.name;
}

bool journalProgramRunning(const QString& program)
{
    if (program == programLock().name && programLock().lock)
        return true;
    const QString path = lockPathOf(program);
    if (!QFile::exists(path))
        return false;
    QLockFile other(path);
    other.setStaleLockTime(0);
    if (!other.tryLock(0))
        return true;
    other.unlock();   // the dead program's lock goes with it
    return false;
}

QList<JournalEntry> readJournal()
{
    if (journalIsEmpty())
        return {};
    JournalLock lock;
    return readUnlocked();
}

bool journalIsEmpty()
{
    return !QFileInfo::exists(journalPath());
}

void changeJournal(const std::function<void(QList<JournalEntry>&)>& change)
{
    JournalLock lock;
    QList<JournalEntry> entries = readUnlocked();
    change(entries);
    writeUnlocked(entries);
}

QString addJournalEntry(JournalEntry entry)
{
    static int sequence = 0;
    entry.program = entry.program.isEmpty() ? journalProgram() : entry.program;
    if (entry.id.isEmpty())
        entry.id = QStringLiteral("%1-%2").arg(entry.program).arg(++sequence);
    if (entry.user.isEmpty())
        entry.user = app().currentUser;
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTimeUtc();
    changeJournal([&](QList<JournalEntry>& entries) {
        entries.removeIf([&](const JournalEntry& e) { return e.id == entry.id; });
        entries.append(entry);
    });
    return entry.id;
}

void updateJournalEntry(const JournalEntry& entry)
{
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
