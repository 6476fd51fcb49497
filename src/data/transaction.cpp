#include "data/transaction.h"

#include "data/app_state.h"
#include "data/db_error.h"
#include "data/error.h"
#include "data/error_log.h"

namespace vitalora {

namespace {
QString savepointName(int level)
{
    return QStringLiteral("vt_sp%1").arg(level);
}
}  // namespace

Transaction::Transaction(Connection& connection, Opening opening)
    : connection_(connection), level_(connection.depth_ + 1), commitMark_(connection.onCommit_.size())
{
    const bool carried = opening == Opening::WithNext && connection_.kind() == DbKind::Postgres;
    const auto open = [&](const QString& sql) {
        if (carried)
            connection_.carry(sql);
        else
            connection_.executeUtility(sql);
    };
    if (level_ == 1) {
        connection_.refuseMovedFile();
        connection_.enterWriteQueue();
        try {
            open(connection_.dialect().beginTransaction());
        } catch (...) {
            connection_.leaveWriteQueue();
            throw;
        }
    } else
        open(QStringLiteral("SAVEPOINT ") + savepointName(level_));
    connection_.depth_ = level_;
    session_ = connection_.session();
}

void Transaction::setDocument(const SavedDocument& document)
{
    SavedDocument named = document;
    named.number = named.number.trimmed();
    named.registration = named.registration.trimmed();
    connection_.document_ = named;
}

void Transaction::nameDocumentOf(Connection& connection, const SavedDocument& document)
{
    if (connection.depth_ == 0 || connection.document_.isNamed())
        return;
    SavedDocument named = document;
    named.number = named.number.trimmed();
    named.registration = named.registration.trimmed();
    connection.document_ = named;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves nothing more to do: the connection reports it on next use.
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        return;
    active_ = false;
    connection_.depth_ = level_ - 1;
    if (level_ > 1) {
        connection_.executeUtility(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(level_));
        return;
    }
    commitOutermost();
}

void Transaction::leaveToOuter()
{
    if (!active_ || level_ == 1 || connection_.dialect().releasesSavepointsAtOnce()) {
        commit();
        return;
    }
    active_ = false;
    connection_.depth_ = level_ - 1;
}

void Transaction::commitOutermost()
{
    // Nothing of this transaction may run on another session than its own.
    struct Bound {
        Connection& c;
        explicit Bound(Connection& connection) : c(connection) { c.bound_ = true; }
        ~Bound() { c.bound_ = false; }
    };
    // A COMMIT that did not go through: what the session still holds is rolled back, as far as the
    // session answers, and the transaction ends.
    const auto rollBack = [this] {
        try {
            Bound bound(connection_);
            connection_.executeUtility(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        connection_.endOutermost(false);
    };
    const bool postgres = connection_.kind() == DbKind::Postgres;
    const SavedDocument document = connection_.document_;
    QString xid;
    QString journalId;
    try {
        Bound bound(connection_);
        if (postgres && !document.isNamed() && !connection_.documentNumbers_.isEmpty() && !handOutOnly_)
            throw Error(err::StatementFailed,
                        QStringLiteral("This save holds number %1 of its series but names no document, so that a "
                                       "lost answer to its COMMIT could not be asked after; nothing was saved. "
                                       "Report this to the program's makers.")
                            .arg(connection_.documentNumbers_.join(QStringLiteral(", "))),
                        QStringLiteral("Transaction"));
        if (postgres && (connection_.session() != session_ || connection_.sessionLost()))
            throw connection_.serverAwayError();
        // PostgreSQL answers COMMIT of a failed transaction with a quiet rollback: ask first. The
        // same statement gives the transaction's id (null: nothing was written), for the question
        // should COMMIT's answer be lost, and, for a save that names its document, the server's
        // system identifier for its journal entry.
        if (postgres && document.isNamed()) {
            const QStringList answer =
                connection_
                    .utilityValue(QStringLiteral(
                        "SELECT pg_current_xact_id_if_assigned() || ' ' || system_identifier FROM pg_control_system()"))
                    .toString()
                    .split(QLatin1Char(' '));
            if (answer.size() == 2) {
                xid = answer[0];
                connection_.systemIdentifier_ = answer[1];
            }
        } else if (postgres)
            xid = connection_.utilityValue(QStringLiteral("SELECT pg_current_xact_id_if_assigned()")).toString();
        if (!xid.isEmpty() && document.isNamed()) {
            // One local write, no round trip: should the program end before COMMIT's answer, the
            // next start finds the save and asks after it.
            JournalEntry entry;
            entry.database = connection_.systemIdentifier_;
            entry.databaseName = connection_.databaseName();
            entry.server = connection_.serverName();
            entry.xid = xid;
            entry.document = document;
            entry.values.insert(QStringLiteral("pid"), QString::number(connection_.backendPid_));
            entry.values.insert(QStringLiteral("start"), connection_.backendStart_);
            journalId = addJournalEntry(entry);
        }
    } catch (...) {
        // COMMIT never went out: nothing was committed.
        rollBack();
        throw;
    }
    // The answer came: the journal has nothing more to hold of this save.
    const auto answered = [&] {
        try {
            dropJournalEntry(journalId);
        } catch (const Error& e) {
            setCurrentError(e);
            writeLog(nullptr, 0, QStringLiteral("Dropping the outcome journal's entry of ") + document.text(), true);
        }
    };
    try {
        Bound bound(connection_);
        connection_.executeUtility(QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        if (postgres && e.kind() == DbErrorKind::ConnectionLost && !xid.isEmpty() && !handOutOnly_) {
            // The answer was lost: the server may have made it. The old session is ended before
            // the question, so that it cannot make it afterwards.
            PendingOutcome pending;
            pending.xid = xid;
            pending.server = connection_.serverName();
            pending.document = document;
            pending.journalId = journalId;
            const QString named = document.isNamed() ? document.text() : QStringLiteral("the save");
            const SaveOutcome outcome = connection_.inquire(pending);
            if (outcome == SaveOutcome::Saved) {
                connection_.endOutermost(true);
                answered();
                return;
            }
            connection_.endOutermost(false);
            if (outcome == SaveOutcome::NotSaved) {
                answered();
                throw;
            }
            if (!journalId.isEmpty()) {
                try {
                    changeJournal([&](QList<JournalEntry>& entries) {
                        for (JournalEntry& entry : entries)
                            if (entry.id == journalId)
                                entry.outcome = journal_outcome::Unknown;
                    });
                } catch (const Error&) {
                    // The entry stays "asked": the next connect settles it all the same.
                }
            }
            connection_.pending_.append(pending);
            throw DbError(DbErrorKind::OutcomeUnknown,
                          QStringLiteral("The database server %1 did not answer whether %2 was saved (transaction %3). "
                                         "Keep this window open: press Ok again when the server is back, and it "
                                         "looks that up before anything is saved again.")
                              .arg(pending.server, named, pending.xid),
                          QStringLiteral("08007"));
        }
        // COMMIT refused, or never sent: nothing was made (or, for a hand-out whose answer was
        // lost, counted as not made).
        rollBack();
        answered();
        throw;
    } catch (...) {
        rollBack();
        answered();
        throw;
    }
    connection_.endOutermost(true);
    answered();
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    connection_.depth_ = level_ - 1;
    if (level_ > 1) {
        connection_.onCommit_.resize(commitMark_);   // what the savepoint undid is not announced
        connection_.executeUtility(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(level_));
        connection_.executeUtility(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(level_));
        return;
    }
    try {
        connection_.executeUtility(QStringLiteral("ROLLBACK"));
    } catch (...) {
        connection_.endOutermost(false);
        throw;
    }
    connection_.endOutermost(false);
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection)
{
    if (connection_.depth_ > 0)
        return;
    connection_.executeUtility(connection_.dialect().beginReadTransaction());
    connection_.depth_ = 1;
    open_ = true;
}

ReadTransaction::~ReadTransaction()
{
    if (!open_)
        return;
    connection_.depth_ = 0;
    try {
        connection_.executeUtility(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            connection_.executeUtility(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
    connection_.endOutermost(true);
}

ReadOnlyScope::ReadOnlyScope(Connection& connection) : connection_(connection), nested_(connection.depth_ > 0)
{
    const QStringList begin = connection_.dialect().readOnlyBegin(nested_);
    for (qsizetype i = 0; i < begin.size(); ++i) {
        try {
            connection_.executeUtility(begin[i]);
        } catch (...) {
            // A begin that got half way is undone before the error goes on.
            if (i > 0)
                for (const QString& end : connection_.dialect().readOnlyEnd(nested_))
                    try {
                        connection_.executeUtility(end);
                    } catch (...) {
                    }
            throw;
        }
    }
    if (!nested_)
        connection_.depth_ = 1;
}

ReadOnlyScope::~ReadOnlyScope()
{
    if (!nested_)
        connection_.depth_ = 0;
    for (const QString& end : connection_.dialect().readOnlyEnd(nested_)) {
        try {
            connection_.executeUtility(end);
        } catch (...) {
            // The connection reports a failed end on its next use.
        }
    }
}

}  // namespace vitalora
