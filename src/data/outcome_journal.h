#pragma once
// The outcome journal: the saves whose outcome may outlive the program that made them, in a file of
// the program folder (so one journal per user account of the workstation), owner-only as the logs.
// The file (OutcomeJournal, its format in data/outcome_journal_format.h) is appended to, a line a
// record, under a lock beside it; when nothing in it is pending it is cut back to its first line,
// so that a start or a connect with nothing to settle reads nothing and asks the server nothing.
//
// Kinds of entry:
// - "save" (kSaveEntry): a PostgreSQL save that names its document (Transaction::setDocument). The
//   transaction object writes it after it reads the transaction id and before it sends COMMIT (one
//   append and one sync of the file's data), and drops it when COMMIT's answer comes (an append
//   with no sync, or the file cut back). When the answer is lost and no server can say, it stays:
//   outcome "unknown" while the window that made it is open (that window settles and tells it),
//   "kept" once that window closed with the outcome still unknown. An entry of a program no longer
//   running, whatever its outcome, and a kept one are settled at the next connect (the document's
//   row decides). A settled one is not dropped then: it stays marked with what it must tell
//   ("saved", "not saved"), under the name of the program that settled it, until a logged-in user
//   of that program has been shown it; an entry so marked whose program no longer runs (ended
//   before its login, or killed while the tell stood) is taken over and told by the next. A
//   program takes over, and tells, only under the journal's lock and only an entry still as it
//   read it, so that of two programs starting at once one tells; before it tells it looks again
//   that the entry is still its own (another may have taken it, its liveness file deleted by hand),
//   and it drops the entry once the tell was shown. These marks are appended with no sync.
// - any other kind: a step of a save that a later step finishes (a save over two databases). The
//   routine that writes it puts what its later step needs in `values` (text values by name), drops
//   the entry when the step is done, and registers a settler for its kind (setJournalSettler) that
//   the settlement of the journal calls for the kind's entries, on SQLite at start and on
//   PostgreSQL at connect.
//
// Nothing a program leaves when it is killed, at any step, stops another:
// - The journal's lock is a lock of the whole file OutcomeJournal.lock (data/held_files.h), which
//   the system lets go when its process ends; the file is never written, renamed or removed.
// - Each program that writes an entry holds its own liveness file, OutcomeJournal.<program>.live,
//   locked the same way for its life (made again should its path come to name another file). An
//   entry is of a program no longer running when that program's liveness lock can be taken; at a
//   connect, the liveness file of such a program is removed, by the program that took its lock,
//   once the journal holds no entry of it. An entry of a program still running is neither settled
//   nor told by another.
// - A journal is made whole beside (OutcomeJournal.new: written, synced, renamed into place, the
//   folder synced) so that the journal's name never names half a file; a made one cut short before
//   its rename is taken as it stands.
// - A journal that cannot be read whole is set aside (OutcomeJournal.damaged-<yyyyMMdd-HHmmss>,
//   owner-only) and begun again with every entry that could be read, those of other databases too;
//   the first program of the account to log in tells it once (claimSetAsideJournals), and the file
//   is then OutcomeJournal.damaged-<...>.told.
// - The earlier versions' journal (OutcomeJournal.json, one JSON document) is read once and
//   written again in this form; their lock files go with it.
//
// ENTRY (one line's JSON object):
//   "id"            unique among entries: the writing program's name and a sequence
//   "kind"          "save", or another step's kind
//   "outcome"       "asked" (COMMIT sent or about to be, no answer yet), "unknown", "kept"; once
//                   settled, "saved" or "not saved" until it is told; another kind may keep its
//                   own stages here
//   "database"      PostgreSQL: the server's system identifier (pg_control_system(), which a
//                   promoted standby keeps); SQLite: the database file's canonical path; both as
//                   Connection::journalDatabase() answers, and only entries of the database a
//                   connection has open are settled by it
//   "dbname"        PostgreSQL: the database's name; SQLite: empty
//   "server"        host:port the save was taken on, as the user knows it
//   "xid"           PostgreSQL: the save's transaction id (pg_current_xact_id_if_assigned)
//   "table", "column", "number"            the document's own row (identifiers from code)
//   "what"          the document as the clerk calls it: "receipt", "bill", "admission"
//   "registration", "registrationColumn"   empty where the document has none
//   "amount", "amountColumn"               the amount in rupees; absent where it has none
//   "printedFrom"   where a saved one is printed again: "the payment register"
//   "user", "time" (ISO 8601, UTC), "program" (the writing program's name; of a settled one, the
//                   name of the program that is to tell it)
//   "values"        an object of text values: for a "save", "pid" and "start" of the session that
//                   sent its COMMIT (ended before the question, should it still hold the save);
//                   for the other kinds, what their later step needs

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace vitalora {

inline const QString kSaveEntry = QStringLiteral("save");

namespace journal_outcome {
inline const QString Asked = QStringLiteral("asked");
inline const QString Unknown = QStringLiteral("unknown");
inline const QString Kept = QStringLiteral("kept");
// Settled, with what it must tell, until a logged-in user has been shown it.
inline const QString Saved = QStringLiteral("saved");
inline const QString NotSaved = QStringLiteral("not saved");
inline bool isSettled(const QString& outcome)
{
    return outcome == Saved || outcome == NotSaved;
}
}  // namespace journal_outcome

// The document a save writes, as its transaction names it (Transaction::setDocument).
struct SavedDocument {
    QString table;        // its own row: table, key column and number (identifiers from code)
    QString column;
    QString number;
    QString what;         // "receipt", "bill", "refund", "admission": as the clerk reads it
    QString registration = {};   // empty where the document has none
    QString registrationColumn = {};
    std::optional<double> amount = {};   // none where the document has none
    QString amountColumn = {};
    QString printedFrom = {};  // "the payment register": where a saved one is printed again

    bool isNamed() const { return !table.isEmpty(); }
    // "receipt R000101 (registration IP1, 1,250.00)"
    QString text() const;
};

struct JournalEntry {
    QString id;
    QString kind = kSaveEntry;
    QString outcome = journal_outcome::Asked;
    QString database;
    QString databaseName;
    QString server;
    QString xid;
    SavedDocument document;
    QString user;
    QDateTime time;
    QString program;
    QVariantMap values;
};

// The journal file's path (in the program folder).
QString journalPath();
// This program's name in the journal; the first call makes and locks the program's liveness file.
QString journalProgram();
// Whether the program that wrote entries under the name still runs (its liveness lock cannot be
// taken).
bool journalProgramRunning(const QString& program);

// The entries, read under the journal's lock.
QList<JournalEntry> readJournal();
// True when the journal holds no entry: nothing to read.
bool journalIsEmpty();
// Adds the entry (its id, program, user and time filled in when empty), on the disk when this
// returns, and returns its id. A save must not send COMMIT without it: when the journal's folder
// cannot be written the save is refused (SaveRefused) with the folder and the system's reason.
QString addJournalEntry(JournalEntry entry);
// Replaces the entry of the same id (nothing when there is none).
void updateJournalEntry(const JournalEntry& entry);
// Drops the entry; an entry already gone is no error.
void dropJournalEntry(const QString& id);
// Runs change on the entries under the journal's lock and writes what it changed.
void changeJournal(const std::function<void(QList<JournalEntry>&)>& change);

// At a connect: the liveness files of programs no longer running that the journal holds no entry
// of are removed. Failures are logged, never raised.
void forgetEndedPrograms();
// The journals set aside and not told yet, each renamed ....told as this program takes it to tell:
// the text of the one window that tells them ("The record of saves whose outcome was not known
// could not be read whole; ..."), empty when there is none. Called after the login.
QString claimSetAsideJournals();

// A test's view of the journal's file steps: the hook is called before each step that makes,
// writes, syncs, cuts, renames or removes a file, or takes or lets go of a lock, with the step's
// number in this process (from 1) and what it does.
using JournalStepHook = std::function<void(int step, const QString& what)>;
void setJournalStepHook(JournalStepHook hook);

// A kind's settler: called with an entry of its kind that no running program holds; answers
// whether the entry is done (it is then dropped). Registered once per kind.
using JournalSettler = std::function<bool(const JournalEntry&)>;
void setJournalSettler(const QString& kind, JournalSettler settler);
const JournalSettler* journalSettler(const QString& kind);

}  // namespace vitalora
