/*
 * Finds out what became of saves whose COMMIT got no answer, and tells the user. While the window
 * is open, UndecidedSave holds the document's number and asks through the connection's pending
 * outcomes; closeWindowOfSave does the last asking as the window closes. Entries left in the
 * journal go another way: Connection::settleJournal asks after them and puts the results in the
 * list behind settledSaves(), and tellSettledSaves later shows that list and empties it. A decided
 * entry leaves the journal only after its message was shown, so a program that ends in between
 * causes a second telling rather than none.
 */
#include "data/outcome_settlement.h"

#include "data/app_state.h"
#include "data/db_error.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace vitalora {

namespace {

QString capitalised(QString text)
{
    // text[0] needs a first character, hence the test for empty.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString named(const SavedDocument& d)
{
    return d.what + QLatin1Char(' ') + d.number;
}

void logLine(const QString& text)
{
    // The text reaches the log as the current error, which is therefore set first; writeLog is
    // handed only the place.
    setCurrentError(err::StatementFailed, text, QStringLiteral("OutcomeJournal"));
    writeLog(nullptr, 0, QStringLiteral("The outcome journal"), true);
}

SaveOutcome settledOutcomeOf(const JournalEntry& e)
{
    // Call it only for an entry that isSettled accepts: any outcome other than "saved", "asked"
    // included, would read as not saved.
    return e.outcome == journal_outcome::Saved ? SaveOutcome::Saved : SaveOutcome::NotSaved;
}

// True means the entry is to be left alone. The open windows are looked at first, so that an entry
// with a window waiting on it is left even when it is marked kept. After that, a kept entry of
// this program is free to be settled, and one of another program only when that program has ended.
bool ofThisWindowOrProgram(const JournalEntry& e, const QList<PendingOutcome>& open)
{
    for (const PendingOutcome& p : open)
        if (p.journalId == e.id)
            return true;
    // An entry of this program not kept yet stands for a save still under way or its open window,
    // or one it settled and is to tell.
    if (e.program == journalProgram())
        return e.outcome != journal_outcome::Kept;
    return journalProgramRunning(e.program);
}

}  // namespace

QString savedOutcomeText(const SavedDocument& d)
{
    QString text = QStringLiteral("The save of %1 reached the server: it is saved.").arg(d.text());
    if (!d.printedFrom.isEmpty())
        text += QStringLiteral(" Print it from %1.").arg(d.printedFrom);
    return text;
}

QString notSavedOutcomeText(const SavedDocument& d)
{
    return QStringLiteral("%1 was not saved: make it again.").arg(capitalised(d.text()));
}

QString unknownOutcomeText(const SavedDocument& d)
{
    // A receipt stands for money taken, so its warning speaks of the payment; a bill gets "Do not
    // make this bill again".
    const QString again = d.what.compare(QStringLiteral("receipt"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("take this payment again")
                              : QStringLiteral("make this %1 again").arg(d.what);
    return QStringLiteral("It is not yet known whether %1 was saved: its number stays unused until the server "
                          "answers, and this workstation will ask again and say so. Do not %2 until this "
                          "workstation says.")
        .arg(named(d), again);
}

// Returns the text to show, or an empty one. The window's numbers are given back only when nothing
// was pending or the server said the save was not made; a saved or still unknown document may be
// using its number, and giving it back could let a second document take it.
QString closeWindowOfSave(const QString& table, const QString& number,
                          const std::function<QStringList()>& giveBack)
{
    const auto giveNumbersBack = [&] { return giveBack ? giveBack() : QStringList(); };
    Connection& c = dbConnection();
    // A blank number means that no save of this window is in doubt, so the connection is not
    // asked.
    const PendingOutcome* pending = number.trimmed().isEmpty() ? nullptr : c.pendingOutcome(table, number);
    if (!pending)
        return giveNumbersBack().join(QLatin1Char('\n'));
    // Copied now, because `pending` points to a record the connection holds, and settlePending may
    // do away with it.
    const SavedDocument document = pending->document;
    SaveOutcome outcome = SaveOutcome::Unknown;
    bool toldElsewhere = false;
    try {
        outcome = c.settlePending(table, number, &toldElsewhere);
    } catch (const Error& e) {
        // A server that is away leaves the outcome Unknown and the closing goes on; any other
        // error is raised to the caller, with no number given back.
        if (serverAwayLine(e).isEmpty())
            throw;
    }
    if (outcome == SaveOutcome::Saved)
        return toldElsewhere ? QString() : savedOutcomeText(document);
    if (outcome == SaveOutcome::Unknown) {
        // A failure to mark the entry is only logged, so the user still gets the warning not to
        // make the document again.
        try {
            c.keepPending(table, number);
        } catch (const Error& e) {
            logLine(e.description());   // the entry stays as it stood: the next start settles it
        }
        return unknownOutcomeText(document);
    }
    return giveNumbersBack().join(QLatin1Char('\n'));
}

void UndecidedSave::commit(Transaction& transaction, const QString& number)
{
    try {
        transaction.commit();
    } catch (const Error& e) {
        // The number is noted before the error goes on, and the bare throw passes on the same
        // error with its own type, so callers can still tell its kind.
        keepIf(e, number);
        throw;
    }
}

// For callers that may have no UndecidedSave: with null, the commit runs plainly and no number is
// kept when its outcome is unknown.
void UndecidedSave::commit(UndecidedSave* held, Transaction& transaction, const QString& number)
{
    if (held)
        held->commit(transaction, number);
    else
        transaction.commit();
}

void UndecidedSave::keepIf(const Error& e, const QString& number)
{
    // Errors that are not a DbError, or are one of another kind, leave number_ as it was: only an
    // unknown outcome is worth asking after.
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (db && db->kind() == DbErrorKind::OutcomeUnknown)
        number_ = number.trimmed();
}

// With no number held it answers NotSaved and leaves `told` empty, so a first save goes ahead
// without asking the server.
SaveOutcome UndecidedSave::settle(QString& told)
{
    told.clear();
    if (number_.isEmpty())
        return SaveOutcome::NotSaved;
    Connection& c = dbConnection();
    const PendingOutcome* pending = c.pendingOutcome(table_, number_);
    // Without a pending record the document stays unnamed: the question is still put, the number
    // stands in for the name, and a saved outcome brings no text.
    const SavedDocument document = pending ? pending->document : SavedDocument{};
    const QString what = pending ? named(document) : number_;
    SaveOutcome outcome = SaveOutcome::Unknown;
    bool toldElsewhere = false;
    try {
        outcome = c.settlePending(table_, number_, &toldElsewhere);
    } catch (const Error& e) {
        if (serverAwayLine(e).isEmpty())
            throw;
    }
    if (outcome == SaveOutcome::Unknown) {
        told = QStringLiteral("The database server %1 has not yet said whether %2 was saved. Press Ok again when it "
                              "is back: %2 is looked up before anything is saved.")
                   .arg(c.serverName(), what);
        return outcome;
    }
    // Reached only with a decided outcome. While it is unknown, or when settlePending raises an
    // error, the number stays and the next press of Ok asks again.
    number_.clear();
    if (outcome == SaveOutcome::Saved && document.isNamed() && !toldElsewhere)
        told = savedOutcomeText(document);
    return outcome;
}

// True says that the earlier save stands, so saving again would make a second document. False
// leaves the caller free to save, and an unknown outcome is thrown as a refusal so that nothing is
// saved on a guess.
bool UndecidedSave::askFirst()
{
    QString told;
    const SaveOutcome outcome = settle(told);
    if (outcome == SaveOutcome::Unknown)
        throw SaveRefused(told);
    if (!told.isEmpty())
        msgBox(told, MsgButtons::Ok, MsgIcon::Information);
    return outcome == SaveOutcome::Saved;
}

QString UndecidedSave::close(const std::function<QStringList()>& giveNumbersBack)
{
    // number_ is emptied before the call runs, so it is blank afterwards even when the call
    // throws.
    return closeWindowOfSave(table_, std::exchange(number_, QString()), giveNumbersBack);
}

void UndecidedSave::closeAndTell(const std::function<QStringList()>& giveNumbersBack)
{
    if (const QString told = close(giveNumbersBack); !told.isEmpty())
        msgBox(told, MsgButtons::Ok, MsgIcon::Exclamation);
}

QList<SettledSave>& settledSaves()
{
    // One list for the whole process. It carries results from a connect, which may come before any
    // user is logged in, to the moment they can be shown.
    static QList<SettledSave> found;
    return found;
}

QString settledSavesText(const QList<SettledSave>& saves)
{
    if (saves.isEmpty())
        return {};
    QStringList lines;
    for (const SettledSave& s : saves) {
        const SavedDocument& d = s.entry.document;
        // Tested first, because such an entry also carries the outcome Unknown and would otherwise
        // be given the text of a save this server could not decide.
        if (s.otherDatabase)
            lines.append(QStringLiteral("%1, saved on %2 (database %3): kept until this workstation connects to that "
                                        "database.")
                             .arg(capitalised(d.text()), s.entry.server, s.entry.databaseName));
        else if (s.outcome == SaveOutcome::Saved)
            lines.append(savedOutcomeText(d));
        else if (s.outcome == SaveOutcome::NotSaved)
            lines.append(notSavedOutcomeText(d));
        else
            lines.append(QStringLiteral("It is not yet known whether %1 was saved: it is kept, and this workstation "
                                        "asks again when the server answers and at the next start.")
                             .arg(d.text()));
    }
    return QStringLiteral("Saves whose outcome was not known when they were made:\n\n") + lines.join(QLatin1Char('\n'));
}

namespace {

// Of the decided saves found, those still this program's to tell: each stays in the journal,
// settled under this program's name, until it is shown. Another program may have taken one over
// meanwhile (this program's liveness file deleted by hand), or this program's own window told it.
QSet<QString> stillOursToTell(const QList<SettledSave>& saves)
{
    // Undecided saves and those of another database are left out: they were not taken under this
    // program's name, so there is no ownership to look up.
    QSet<QString> ids;
    for (const SettledSave& s : saves)
        if (s.outcome != SaveOutcome::Unknown && !s.otherDatabase)
            ids.insert(s.entry.id);
    if (ids.isEmpty())
        return ids;
    QSet<QString> ours;
    try {
        const QString me = journalProgram();   // its liveness file made again should it be gone
        // An id missing from the journal, or standing under another program's name, is not
        // collected, and the caller then leaves that save out of the message.
        for (const JournalEntry& e : readJournal())
            if (ids.contains(e.id) && e.program == me && journal_outcome::isSettled(e.outcome))
                ours.insert(e.id);
    } catch (const Error& e) {
        logLine(e.description());
        return ids;   // told, perhaps twice, rather than never
    }
    return ours;
}

}  // namespace

void tellSettledSaves(const UndecidedDropRight& mayDrop)
{
    if (settledSaves().isEmpty())
        return;
    // The list is emptied before any message opens, so a second call meanwhile finds nothing to
    // repeat.
    QList<SettledSave> saves = std::exchange(settledSaves(), {});
    const QSet<QString> ours = stillOursToTell(saves);
    // Only decided saves can be lost to another program; undecided ones are shown whatever
    // stillOursToTell answers.
    saves.removeIf([&](const SettledSave& s) {
        return s.outcome != SaveOutcome::Unknown && !s.otherDatabase && !ours.contains(s.entry.id);
    });
    if (saves.isEmpty())
        return;
    msgBox(settledSavesText(saves), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Saves asked after"));
    // Shown: the journal has nothing more to tell of them. Should the program end before this, the
    // next program tells them again.
    if (!ours.isEmpty()) {
        try {
            changeJournal([&](QList<JournalEntry>& all) { all.removeIf([&](const JournalEntry& e) { return ours.contains(e.id); }); });
        } catch (const Error& e) {
            logLine(e.description());
        }
    }
    // A save of this database that stays undecided may be let go (the server that took it gone
    // for good); one kept for another database waits for a connect to it.
    std::optional<bool> allowed;
    for (const SettledSave& s : saves) {
        if (s.outcome != SaveOutcome::Unknown || s.otherDatabase)
            continue;
        // The right is asked for once, at the first undecided save, and not at all when there is
        // none. An empty answer allows the drop, a text refuses it, and with no function installed
        // nobody is offered it.
        if (!allowed)
            allowed = mayDrop && mayDrop().isEmpty();
        if (!*allowed)
            return;
        if (msgBox(QStringLiteral("Drop %1 from the saves asked after? It is then never asked after again; whether it "
                                  "was saved must be looked up by hand.")
                       .arg(s.entry.document.text()),
                   MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Saves asked after")) == MsgResult::Yes) {
            try {
                // The refusal is empty because the right was settled above. An error is shown for
                // this save alone, and the loop goes on to the next.
                dropUndecidedSave(s.entry.id, {});
            } catch (const Error& e) {
                msgBox(e.description(), MsgButtons::Ok, MsgIcon::Critical);
            }
        }
    }
}

namespace {

UndecidedDropRight& installedDropRight()
{
    // Empty until installUndecidedDropRight is called; until then the saves are told but no drop
    // is offered.
    static UndecidedDropRight right;
    return right;
}

}  // namespace

void installUndecidedDropRight(UndecidedDropRight mayDrop)
{
    installedDropRight() = std::move(mayDrop);
}

void tellSettledSaves()
{
    tellSettledSaves(installedDropRight());
}

void tellSetAsideJournals()
{
    QString told;
    try {
        // The claim comes before the message, so a program that ends between the two leaves these
        // journals untold, unlike settled saves, which are told again.
        told = claimSetAsideJournals();
    } catch (const Error& e) {
        logLine(e.description());   // asked again at the next login
        return;
    }
    if (!told.isEmpty())
        msgBox(told, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Saves asked after"));
}

// An error raised while settling is logged and does not reach the caller. The clearing of liveness
// files runs even then, as it spares programs the journal still has entries of.
void Connection::settleJournal(bool tellUndecided)
{
    if (!isOpen() || (kind_ != DbKind::Postgres && kind_ != DbKind::Sqlite))
        return;
    try {
        settleJournalEntries(tellUndecided);
    } catch (const Error& e) {
        logLine(e.description());
    }
    // Once their entries are settled, ended programs' liveness files go.
    forgetEndedPrograms();
}

// The journal is read first, the server is asked without the journal's lock, and the results are
// written under the lock in one change at the end. Other programs can therefore use the journal
// while a slow server answers, and each entry must be compared again before it is taken.
void Connection::settleJournalEntries(bool tellUndecided)
{
    if (journalIsEmpty())
        return;
    QList<JournalEntry> entries = readJournal();
    entries.removeIf([&](const JournalEntry& e) { return ofThisWindowOrProgram(e, pending_); });
    if (entries.isEmpty())
        return;
    const QString database = journalDatabase();
    const QString name = databaseName();
    QStringList done;
    QList<SettledSave> found;   // in the journal's order; the decided ones are this program's to tell once taken
    for (const JournalEntry& e : entries) {
        // Both must match, since databases of one PostgreSQL server share its system identifier
        // and differ only by name.
        const bool ours = e.database == database && e.databaseName == name;
        if (e.kind != kSaveEntry) {
            // An entry with no settler, of another database, or whose settler fails or answers
            // false stays in the journal for a later connect.
            if (const JournalSettler* settler = journalSettler(e.kind); settler && ours) {
                try {
                    if ((*settler)(e))
                        done.append(e.id);
                } catch (const Error& error) {
                    logLine(error.description());
                }
            }
            continue;
        }
        // Saves are asked after only on PostgreSQL; a SQLite connection passes over them and they
        // stay as they are.
        if (kind_ != DbKind::Postgres)
            continue;
        if (!ours) {
            if (tellUndecided)
                found.append(SettledSave{e, SaveOutcome::Unknown, true});
            continue;
        }
        // Settled by a program that ended before its user was shown it: told here, not asked again.
        if (journal_outcome::isSettled(e.outcome)) {
            found.append(SettledSave{e, settledOutcomeOf(e), false});
            continue;
        }
        // The dead program's session may still hold the save open: it is ended before the question,
        // so that it cannot commit afterwards.
        oldPid_ = e.values.value(QStringLiteral("pid")).toLongLong();
        oldStart_ = e.values.value(QStringLiteral("start")).toString();
        endOldSession();
        PendingOutcome asked;
        asked.xid = e.xid;
        asked.server = e.server;
        asked.document = e.document;
        const SaveOutcome outcome = askOutcome(asked);
        // A save still undecided stays in the journal either way; tellUndecided decides only
        // whether the user hears of it this time.
        if (outcome != SaveOutcome::Unknown || tellUndecided)
            found.append(SettledSave{e, outcome, false});
    }
    const bool decided = std::any_of(found.cbegin(), found.cend(), [](const SettledSave& s) {
        return s.outcome != SaveOutcome::Unknown && !s.otherDatabase;
    });
    // When nothing was finished or decided, the journal is not written at all.
    if (!done.isEmpty() || decided) {
        // Taken under the lock, and only as it was read: of two programs that settled it at once,
        // the first takes it and the other finds it another's.
        const QString me = journalProgram();
        QSet<QString> taken;
        changeJournal([&](QList<JournalEntry>& all) {
            all.removeIf([&](const JournalEntry& e) { return done.contains(e.id); });
            for (const SettledSave& s : std::as_const(found)) {
                if (s.outcome == SaveOutcome::Unknown || s.otherDatabase)
                    continue;
                // Say programs A and B both read an entry of ended program P as "unknown". A
                // writes its own name and "saved"; B then finds A where it read P, takes nothing,
                // and the entry leaves its list below. An entry already marked "saved" changes
                // only its program's name.
                for (JournalEntry& e : all)
                    if (e.id == s.entry.id && e.program == s.entry.program && e.outcome == s.entry.outcome) {
                        e.program = me;
                        e.outcome = s.outcome == SaveOutcome::Saved ? journal_outcome::Saved : journal_outcome::NotSaved;
                        taken.insert(e.id);
                    }
            }
        });
        found.removeIf([&](const SettledSave& s) {
            return s.outcome != SaveOutcome::Unknown && !s.otherDatabase && !taken.contains(s.entry.id);
        });
        for (SettledSave& s : found)
            if (taken.contains(s.entry.id))
                s.entry.program = me;
    }
    // Added to the list rather than put in its place, so results of an earlier connect not shown
    // yet are kept.
    settledSaves().append(found);
}

// Entries of other databases are included, since no database is compared here. Left out are steps
// of other kinds, settled saves, and saves that an open window or a running program still holds.
QList<JournalEntry> undecidedSaves()
{
    QList<JournalEntry> entries = readJournal();
    entries.removeIf([](const JournalEntry& e) {
        return e.kind != kSaveEntry || journal_outcome::isSettled(e.outcome) ||
               ofThisWindowOrProgram(e, dbConnection().pendingOutcomes());
    });
    return entries;
}

// A refusal that is not empty is shown and nothing is touched. The answer is true only when an
// entry of that id was there and is gone.
bool dropUndecidedSave(const QString& id, const QString& refusal)
{
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        return false;
    }
    // Filled under the lock with the entry as it stood, for the log line below. Its id stays empty
    // when none matched, which is how a save already gone is noticed.
    JournalEntry dropped;
    changeJournal([&](QList<JournalEntry>& entries) {
        for (const JournalEntry& e : entries)
            if (e.id == id)
                dropped = e;
        entries.removeIf([&](const JournalEntry& e) { return e.id == id; });
    });
    if (dropped.id.isEmpty())
        return false;
    // Logged only after changeJournal has returned, so a failed change leaves no line claiming a
    // drop. The line keeps the transaction, server and database by which the save can still be
    // looked up by hand.
    logLine(QStringLiteral("%1 dropped the undecided save of %2 (transaction %3 on %4, database %5, made by %6 at %7) "
                           "from the outcome journal")
                .arg(app().currentUser, dropped.document.text(), dropped.xid, dropped.server, dropped.databaseName,
                     dropped.user, dropped.time.toString(Qt::ISODate)));
    return true;
}

}  // namespace vitalora
