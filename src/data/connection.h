#pragma once
// A database connection: the main one (dbConnection) and second ones (logs, lab link). Opened from
// a connection string and a database type; runs statements with bound values; carries the
// transaction depth, the record writer's prepared statements and the run's work tables.

#include "data/connection_string.h"
#include "data/db_error.h"
#include "data/dialect.h"
#include "data/outcome_journal.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/sql_fragment.h"
#include "data/write_queue.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vitalora {

// How a PostgreSQL connection lives through a lost server. The defaults stand for every workstation;
// a test may shorten them before it opens a connection (sessionDefaults()).
struct SessionSettings {
    int reopenIntervalMs = 15000;     // after a failed reopen, at most one more per this
    int connectTimeoutSeconds = 5;    // per host of the string
    int lockTimeoutMs = 30000;        // a row or series lock held by another workstation
    int keepalivesIdleSeconds = 5;
    int keepalivesIntervalSeconds = 2;
    int keepalivesCount = 3;
    int tcpUserTimeoutMs = 10000;     // unacknowledged data: the link is dead (Linux)
};
SessionSettings& sessionDefaults();

// A save whose COMMIT went out and whose answer was lost, and whose outcome no server could tell
// yet: asked again before the form saves anything more.
struct PendingOutcome {
    QString xid;        // the save's transaction id (pg_current_xact_id_if_assigned)
    QString server;     // host:port it was taken on
    SavedDocument document;
    QString journalId;  // its entry in the outcome journal
};
enum class SaveOutcome { Saved, NotSaved, Unknown };

class KeptRows;

class Connection {
public:
    // The driver's query and error, complete in data/driver_handle.h alone: no header the rest of
    // the program includes names a type of the driver's.
    struct Query;
    struct DriverError;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database (closing what was open). databaseType: SQLITE or POSTGRES here; the
    // original kinds go through ODBC. Throws DbError when the database cannot be opened. A user
    // name given here goes to the driver as its login with the password, beside the string
    // rather than in it, and wins over one the string holds.
    void open(const QString& connectString, const QString& databaseType, const QString& user = {},
              const QString& password = {});
    void close();
    bool isOpen() const;

    DbKind kind() const { return kind_; }
    // The sessions this connection has had: each open and each reopen of a lost session counts one.
    quint64 session() const { return session_; }
    // The session was lost (a statement failed for want of the server); the next statement that
    // begins work reopens it.
    bool sessionLost() const { return lost_; }
    // The last reopen failed: the server does not answer. Statements fail at once until the next
    // attempt is due.
    bool inOutage() const { return outage_; }
    // The server the session is on, host:port (from the string until a session has told it).
    QString serverName() const;
    // Called when an outage begins (with the line the main window shows) and ends (empty).
    void setOutageWatcher(std::function<void(const QString&)> watcher) { outageWatcher_ = std::move(watcher); }
    const SessionSettings& sessionSettings() const { return settings_; }
    // The saves whose outcome is still unknown. settlePending asks again of the one whose document
    // row is table.column = value (reopening a lost session; the server's absence is raised) and
    // forgets it once a server has said; NotSaved when none is pending for it. toldElsewhere (when
    // given) answers whether another program of the account took the save's journal entry and told
    // it already (this program's liveness file deleted by hand): the window then says nothing of it.
    const QList<PendingOutcome>& pendingOutcomes() const { return pending_; }
    const PendingOutcome* pendingOutcome(const QString& table, const QString& value) const;
    SaveOutcome settlePending(const QString& table, const QString& value, bool* toldElsewhere = nullptr);
    // The window that made a pending save closed with its outcome still unknown: the save is kept
    // in the outcome journal for the next connect to settle, and leaves this list.
    void keepPending(const QString& table, const QString& value);
    // The number series note here each number they draw or confirm inside a caller's transaction
    // (series and number); the outermost COMMIT on PostgreSQL refuses a transaction that holds one
    // and names no document (Transaction::setDocument). Forgotten when the transaction ends.
    void noteDocumentNumber(const QString& series, const QString& number);
    const QStringList& documentNumbers() const { return documentNumbers_; }
    // The outcome journal's saves that no open window holds: those of this database asked after
    // (the document's row decides) and, once decided, taken under this program's name and marked
    // settled until a logged-in user is told (one a program that ended before telling had settled
    // is taken without a question), the others kept; the kinds with a settler of their own handed
    // to it. Runs at connect (start, login, a reopened session) on
    // the main connection; reads nothing from the server when the journal holds no entry of it.
    // What was found waits in settledSaves() (data/outcome_settlement.h) for the user to be told;
    // a save still undecided, and one of another database, only when tellUndecided (at a start or
    // a login, not at each reopen). Then the liveness files of ended programs the journal holds no
    // entry of are removed. A failure is logged, never raised: the connect goes on.
    void settleJournal(bool tellUndecided);
    // The database as the journal names it: the server's system identifier (PostgreSQL, read once
    // per session when first asked) or the file's canonical path (SQLite); and its name.
    QString journalDatabase();
    QString databaseName() const;
    // The error a statement raises while the server does not answer.
    DbError serverAwayError() const;
    // SQLite: refuses a write when the configured path no longer names the file that was opened
    // (moved or deleted while the program ran), with DbErrorKind::ConnectionLost.
    void refuseMovedFile() const;
    // SQLite: a backup this connection writes goes to the folder; a full disk is then looked for
    // there too (data/disk_space.h).
    void setBackupFolder(const QString& folder) { backupFolder_ = folder; }
    const Dialect& dialect() const { return dialectFor(kind_); }
    const QString& connectString() const { return connectString_; }
    // The database as the driver opened it: the file's path on SQLite, the database's name on a
    // server (the ODBC kinds: their connection string).
    QString driverDatabaseName() const;
    // The name the driver knows this connection by (data/driver_handle.h gives its handle).
    const QString& driverConnectionName() const { return name_; }

    // Statements, unlogged: the logged routines (openRecordset, executeQuery) stand above these.
    // Failures throw DbError.
    Recordset select(const SqlFragment& sql, bool updatable = false);
    // A read-only select whose rows are held packed (data/packed_rows.h): for the large results of
    // reports, a fraction of the memory of select's cells; the fields are typed as select types them.
    Recordset selectPacked(const SqlFragment& sql);
    // Reads a select row by row, holding one row at a time: each is called with a recordset on the
    // row (valid only during the call). A column the registry knows has its type, one named in
    // types (by name, any case) that type, any other the driver's. The rows read, answered. Runs
    // no other statement on this connection from inside each: PostgreSQL reads the rows as they
    // come, and a second statement would cut the first one's rows off. One asked for meanwhile
    // (from a timer, or a click while the wait window lets events through) is refused with a
    // DbError and runs nothing; the read goes on. heldWhole: the rows are small and many, and the
    // driver may hold them all while they are read where it takes them faster so
    // (Dialect::readsFasterWhole).
    qsizetype selectEach(const SqlFragment& sql, const std::function<void(const Recordset&)>& each,
                         const QHash<QString, ColType>& types = {}, bool heldWhole = false);
    // True while selectEach reads a select's rows.
    bool readingRows() const { return rowsBeingRead_ > 0; }
    int execute(const SqlFragment& sql);   // rows affected
    // DDL, SAVEPOINT and other utility statements: run unprepared, no values.
    void executeUtility(const QString& sql);
    // The same, answering the first column of the first row (an invalid value when none).
    QVariant utilityValue(const QString& sql);
    // A prepared statement kept per connection, keyed by its text (the record writer's cache).
    Query& cachedStatement(const QString& sql);
    // Runs a statement through its kept prepared statement (one round trip on PostgreSQL):
    // answers the first column of the first row of a select, else an invalid value.
    QVariant runCached(const SqlFragment& sql);
    // The same for a write, answering the rows it changed.
    int runCachedWrite(const SqlFragment& sql);
    // The same with its rows still to read, for a read of a few plain columns: the caller reads
    // them through the cursor (KeptRows) and finishes it before the connection runs anything else.
    KeptRows runKept(const SqlFragment& sql);
    void clearStatementCache();

    // Called with every statement this connection prepares or runs with values (for the tests
    // that read the plans of the statements a routine runs); empty: none.
    void setStatementWatcher(std::function<void(const SqlFragment&)> watcher) { watcher_ = std::move(watcher); }

    // PostgreSQL: a statement typed by an administrator, sent through libpq's one-statement call
    // (the extended protocol, whose server refuses a text of several statements: a DbError of kind
    // SeveralStatements, nothing run) as the only statement of a transaction of its own: read-only
    // and rolled back, so that it writes nothing (readOnly), else committed. Its rows, when it gives
    // any, as texts; run on a connection of the window's own, outside any transaction.
    std::optional<Recordset> runTyped(const QString& statement, bool readOnly);
    // SQLite: a statement typed by an administrator as the engine reads it, prepared and not run:
    // its one statement, the blanks, comments and empty statements after it left off (a literal,
    // a trigger's body and a comment holding ";" are the statement's); a text of more than one
    // raises a DbError of kind SeveralStatements. A text whose first statement the engine cannot
    // prepare comes back as it is, for its run to say why; on another engine the text as it is.
    QString oneTypedStatement(const QString& statement);

    // Catalogue probes (they never fail a PostgreSQL transaction).
    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);

    // Tables created by this connection for one run, then the program's schema.
    const TableDef* findTable(const QString& name) const;
    void registerWorkTable(const TableDef& table);

    // True while a write permit for the money tables is open on this connection (data/money_writes.h).
    bool moneyWritesOpen() const { return moneyPermits_ > 0; }
    // SQLite: the money table the engine's authorizer refused last, for the message (money_writes.h).
    void noteMoneyRefusal(const QString& table) { moneyRefused_ = table; }
    // SQLite: the authorizer let a statement being prepared write this money table (a permit is open).
    void noteMoneyWritePrepared(const QString& table) { moneyPrepared_ = table; }

    // Transactions (see Transaction): depth 0 means none is open.
    int transactionDepth() const { return depth_; }
    // Runs fn once the outermost transaction commits (at once when none is open); dropped on
    // rollback.
    void afterCommit(std::function<void()> fn);
    // Runs fn once the outermost transaction ends, committed or not (at once when none is open).
    void afterTransaction(std::function<void()> fn);

private:
    friend class Transaction;
    friend class ReadTransaction;
    friend class ReadOnlyScope;
    friend class MoneyWritePermit;
    Query run(const SqlFragment& sql, bool forwardOnly);
    Query runOnce(const SqlFragment& sql, bool forwardOnly);
    Query runKeptSelectOnce(const SqlFragment& sql);
    // A kept statement run with its values, its rows still to read (runKept, runCached).
    Query& runKeptQuery(const SqlFragment& sql);
    QVariant utilityValueOnce(const QString& sql, const QString& carried = {});
    // PostgreSQL: a statement sent in front of this connection's next one, in the same text (the
    // door's opening and the permit's setting: no round trip of their own). A COMMIT or ROLLBACK
    // goes alone, the permit's end carried before it dropped; any other statement sends it first.
    void carry(const QString& statement);
    void sendCarried();
    // Before a statement: a lost session is reopened when the statement begins work (outside any
    // transaction, and not one that ends or marks one); inside one it fails. True when the
    // statement may be sent again on a new session should it fail for want of the server.
    bool prepareSession(const QString& sql);
    // After a failure: a failure of the link marks the session lost and is raised as the server's
    // absence, never in the driver's words.
    [[noreturn]] void raise(const DriverError& error);
    void openSession();
    void noteSqliteFile(const QString& path);
    void setUpPostgresSession();
    void reopenLost();
    void endOldSession();
    SaveOutcome askOutcome(const PendingOutcome& pending);
    void settleJournalEntries(bool tellUndecided);
    // The transaction object's inquiry after a lost COMMIT reply (see Transaction::commit).
    SaveOutcome inquire(const PendingOutcome& pending);
    // Throws when the statement would cut off the rows selectEach is reading.
    void refuseWhileReadingRows() const;
    // The steps every select takes: the statement run and its fields named and typed by the
    // registry (openSelect), then, once its rows are read, the types the values decide and the
    // base tables (finishSelect).
    struct OpenSelect;
    OpenSelect openSelect(const SqlFragment& sql, bool updatable, Recordset::Data& data,
                          const QHash<QString, ColType>& types = {}, bool forwardOnly = true);
    void finishSelect(const SqlFragment& sql, OpenSelect& open, Recordset::Data& data, bool valuesSeen);
    static void releaseSelect(Query& query);
    // Runs a select with values through a kept prepared statement (one round trip on PostgreSQL
    // rather than prepare, execute and release). The caller finishes the query once its rows are
    // read: until then it holds the statement.
    Query runKeptSelect(const SqlFragment& sql);
    void endOutermost(bool committed);
    // SQLite: the write transactions of all programs take turns in the order they asked.
    void enterWriteQueue()
    {
        if (writeQueue_)
            writeQueue_->enter();
    }
    void leaveWriteQueue()
    {
        if (writeQueue_)
            writeQueue_->leave();
    }

    QString name_;
    DbKind kind_ = DbKind::Other;
    QString connectString_;
    QString databaseType_;
    QString user_;
    QString password_;
    SessionSettings settings_;
    quint64 session_ = 0;
    bool lost_ = false;
    bool outage_ = false;
    bool bound_ = false;          // statements must run on the session they began on (commit)
    bool opened_ = false;         // open() succeeded and close() has not been called since
    qint64 lastAttemptMs_ = -1;   // when the last failed reopen was made (steady clock)
    qint64 outageSinceMs_ = 0;
    qint64 backendPid_ = 0;       // the session's own, read at set-up
    QString backendStart_;
    qint64 oldPid_ = 0;           // the lost session's, ended at the next reopen
    QString oldStart_;
    QString server_;
    QList<PendingOutcome> pending_;
    QStringList documentNumbers_;
    SavedDocument document_;     // the document the open transaction writes (Transaction::setDocument)
    QString systemIdentifier_;   // PostgreSQL: the server's, read with the first journal entry of a session
    std::function<void(const QString&)> outageWatcher_;
    // SQLite: what the file was when it was opened, so that a save never writes into a file
    // moved or deleted since.
    QString sqlitePath_;
    QString backupFolder_;
    quint64 sqliteDevice_ = 0;
    quint64 sqliteInode_ = 0;
    int depth_ = 0;
    int moneyPermits_ = 0;   // money write permits open (data/money_writes.h)
    QString moneyRefused_;
    QString moneyPrepared_;
    // SQLite: the kept statements (by text) that write money, and the table: each later run outside
    // a permit is refused (data/money_writes.h).
    QHash<QString, QString> keptMoneyWrites_;
    void refuseKeptMoneyWrite(const QString& sql) const;
    // Prepares a statement to keep, noting whether it writes money.
    bool prepareKept(Query& query, const QString& sql);
    QString carried_;
    int carriedFrom_ = -1;   // the depth the carried text begins at (its BEGIN may reopen a session)
    int rowsBeingRead_ = 0;   // selectEach reads nested in its own calls (none may run)
    std::vector<std::function<void()>> onCommit_;
    std::vector<std::function<void()>> onEnd_;
    QHash<QString, std::shared_ptr<Query>> statements_;
    // The selects with values that ran most recently, kept prepared (newest last).
    QList<QPair<QString, std::shared_ptr<Query>>> selects_;
    // What the catalogue said of a select's text and result columns (their base tables), kept until
    // the schema this connection sees may have changed.
    QHash<QString, QStringList> baseTablesSeen_;
    SchemaRegistry workTables_;
    std::function<void(const SqlFragment&)> watcher_;
    std::unique_ptr<WriteQueue> writeQueue_;
};

// The rows of a kept statement (Connection::runKept), read in place from the statement's own query:
// no row is copied. next() moves to the next row (false past the last); value(i) gives column i of
// that row as the driver gives it (numbers and texts as they are, dates as the driver gives them);
// finish() lets the statement go, which must come before the connection runs anything else. A
// cursor not finished finishes at its end.
class KeptRows {
public:
    KeptRows(KeptRows&& other) noexcept : query_(std::exchange(other.query_, nullptr)) {}
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;
    KeptRows& operator=(KeptRows&&) = delete;
    ~KeptRows() { finish(); }

    bool next();
    QVariant value(int index) const;
    void finish();

private:
    friend class Connection;
    explicit KeptRows(Connection::Query& query) : query_(&query) {}
    Connection::Query* query_;
};

// The driver's connect options of a PostgreSQL string: the hosts (a list stays one text), one port
// or none (a port list goes among the options), the allowed keys of the string each quoted, and the
// keepalive, user-timeout, connect-timeout and application-name figures where the string names
// none. refusal: a key the program does not pass on, said in words.
struct PostgresOptions {
    QString hosts;
    int port = 0;
    QString text;
    QString refusal;
};
PostgresOptions postgresOptions(const ConnectionString& cs, const SessionSettings& settings);
// The libpq keys a connection string may carry beside the program's own.
const QStringList& passedPostgresKeys();

// The line a clerk reads under a save's own first line when the save failed for want of the server
// (its absence, or a save whose outcome is still unknown), or, on SQLite, for want of the file it
// opened; empty for any other failure.
QString serverAwayLine(const Error& e);

// The same for a save that waited for another workstation's lock until the lock timeout.
QString lockWaitLine(const Error& e);

// Columns the first select of every PostgreSQL session's set-up reads besides its own, each a text
// of code (empty: none). Filled by the tests' support library alone, whose process-wide money
// permit is a setting of the session, so that a session reopened keeps it without a statement.
std::function<QString()>& sessionSetUpColumns();

// The program's main connection (created empty on first reference).
Connection& dbConnection();

// Creates an empty PostgreSQL database with the C collation (so that ordering matches SQLite's
// NOCASE), through a connection to the server's maintenance database, where nothing else runs; then,
// in a session on the new database, its citext (createCaseBlindText). A copy of a template holds what
// the template holds. name must be an identifier that the program made, never a user's text.
void createPostgresDatabase(const QString& serverConnectString, const QString& name, const QString& templateName = {});

// PostgreSQL: the citext extension, which every text column's type is, made in the connection's
// database where it is missing, by the database's owner (a trusted extension since PostgreSQL 13):
// at the database's creation and by the schema upgrade, never at a session's set-up. Two
// workstations meeting here on a new database are serialised.
void createCaseBlindText(Connection& connection);

}  // namespace vitalora
