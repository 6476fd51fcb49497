#pragma once
// The scoped transaction of every save that spans statements. The outermost one begins a write
// transaction (BEGIN IMMEDIATE on SQLite, so that two writers queue rather than fail), inner ones
// are savepoints. commit() ends it; leaving the scope without commit() rolls back. A failed commit
// raises an error. Notifications registered with Connection::afterCommit go out after the
// outermost commit only.
//
// On PostgreSQL a transaction lives on the session it began on: when that session is lost, its
// statements, COMMIT and ROLLBACK fail and never reopen one. When COMMIT went out and its answer
// was lost, commit() asks the server whether it was made: made (and the document's row there, when
// one is named) is a commit; not made raises the server's absence; no server able to say raises
// DbErrorKind::OutcomeUnknown and the connection keeps the outcome pending (Connection::
// pendingOutcome). A save that names its document stands in the outcome journal
// (data/outcome_journal.h) from just before its COMMIT is sent until the answer comes, and for as
// long after as its outcome stays unknown. A PostgreSQL COMMIT of a transaction that drew or
// confirmed a series number and names no document is refused: every numbered save names one, but
// a transaction that only hands numbers out for a save to come (handOutNumbersOnly).
// On SQLite the outermost begin refuses a file moved or deleted since it was opened.

#include "data/connection.h"

namespace vitalora {

class Transaction {
public:
    // WithNext: on PostgreSQL the BEGIN or SAVEPOINT goes out in front of the connection's next
    // statement, in one text with it (the money door opens a transaction, the write permit's setting
    // and its step's savepoint in one round trip).
    enum class Opening { Now, WithNext };
    explicit Transaction(Connection& connection = dbConnection(), Opening opening = Opening::Now);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    // A savepoint ended without a statement of its own: the enclosing transaction's commit or
    // release, which must follow, takes its work with it (a rollback of that one undoes it). Where
    // the dialect releases savepoints at once (SQLite) it is released now, alike in effect.
    void leaveToOuter();
    bool isActive() const { return active_; }
    // The document the save writes: the row that shows the save was made (its table, key column
    // and number, with its registration and amount where it has them; identifiers from code) and
    // the words the clerk reads, for the journal and the question after a lost COMMIT answer.
    // Named on any level, it stands for the outermost transaction.
    void setDocument(const SavedDocument& document);
    // The outermost transaction only hands out document numbers for a save still to come, which
    // uses them in a transaction of its own: it names no document, and a COMMIT whose answer is
    // lost counts as not made, without asking the server. The caller draws again; what the lost
    // COMMIT may have made stays as holes, which every later draw passes over.
    void handOutNumbersOnly() { handOutOnly_ = true; }
    // The writer of a document's row names it on the connection's open transaction unless the
    // save named one already (a save that writes a receipt and a bill names the one the clerk
    // made; the writer names the others' rows).
    static void nameDocumentOf(Connection& connection, const SavedDocument& document);

private:
    void commitOutermost();

    Connection& connection_;
    int level_;
    quint64 session_ = 0;
    size_t commitMark_;
    bool active_ = true;
    bool handOutOnly_ = false;
};

// A read transaction: every statement run on the connection inside it reads one snapshot of the
// database, so that rows read one after the other belong to the same save (REPEATABLE READ on
// PostgreSQL, a deferred transaction in WAL mode on SQLite). Inside another transaction it does
// nothing: that one's reads are consistent already. Ends when it leaves its scope.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection = dbConnection());
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
    bool open_ = false;
};

// Statements run inside it may only read: the database itself refuses any write (a read-only
// transaction on PostgreSQL, query_only on SQLite), whatever the statement's text. Used where a
// statement typed into a template or report is run. Ends when it leaves its scope; inside a write
// transaction that transaction's own work stays as it was.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(Connection& connection = dbConnection());
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    Connection& connection_;
    bool nested_ = false;
};

}  // namespace vitalora
