/*
 * Gives the benchmarks a database of their own, on SQLite or PostgreSQL, and the tools to fill,
 * watch and measure it. A generated hospital is built once per process under its name, copied from
 * a file kept between runs when there is one, and made the current connection again whenever its
 * name is asked for. All of this works through the program's shared app() state and
 * dbConnection(), so one database is current at a time. Dialogs and forms can be given fixed
 * answers so that no run waits for a user. Windows can be recorded as a flat list of controls and
 * rebuilt from it.
 */
#include "bench_database.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <map>
#include <optional>

namespace vitalora::bench {

namespace {
// Keeps the server, login and other settings of VITALORA_TEST_PG and changes the database name
// alone, so the same login reaches both the benchmark's databases and the server's own "postgres"
// one.
QString pgWith(const QString& database)
{
    ConnectionString cs = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
    cs.set(QStringLiteral("Database"), database);
    return cs.toString();
}
// The texts are dropped, but the object is real: code that shows progress still has a window to
// write to.
class QuietWait : public WaitWindow {
public:
    void setText(const QString&) override {}
    void setFooter(const QString&) override {}
};

// Answers each question at once, as a user would who takes the default, so that a timed run never
// stops at a window.
class QuietDialogs : public Dialogs {
public:
    MsgResult message(const QString&, MsgButtons buttons, MsgIcon, const QString&, int defaultButton) override
    {
        // Both tables are indexed by the numeric value of MsgButtons, so their order must follow
        // that enum, and a new button set needs an entry in each or the index runs past the end.
        static const MsgResult first[] = {MsgResult::Ok,  MsgResult::Ok,  MsgResult::Abort,
                                          MsgResult::Yes, MsgResult::Yes, MsgResult::Retry};
        static const MsgResult second[] = {MsgResult::Ok, MsgResult::Cancel, MsgResult::Retry,
                                           MsgResult::No, MsgResult::No,     MsgResult::Cancel};
        const int kind = int(buttons);
        // Only a default of 2 takes the second table; a first or third default button answers with
        // the first. For index 3 that is No with default 2 and Yes otherwise.
        return defaultButton == 2 ? second[kind] : first[kind];
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        // The offered text comes back unchanged, as if it had been accepted without typing.
        return defaultText;
    }
    // The pickers from here on come back with nothing chosen, so a path that needs a file,
    // printer, font or colour gets an empty answer.
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::unique_ptr<WaitWindow> showWait(const QString&, const QString&) override
    {
        return std::make_unique<QuietWait>();
    }
};
// Stands in for the program's forms when a report is to be written to a file: whichever form is
// asked for, it counts as built and answers with the same path under "filname".
class PrinterFileAnswer : public FormOpener {
public:
    explicit PrinterFileAnswer(QString path) : path_(std::move(path)) {}
    bool isBuilt(const QString&) const override { return true; }
    QVariantMap open(const QString&, const QVariantMap&, bool) override { return {{QStringLiteral("filname"), path_}}; }

private:
    QString path_;
};
} // namespace

// Replaces the form opener as a whole, so while it is installed other forms cannot be opened for
// real: they get the path as their answer too.
void installPrinterFile(const QString& path)
{
    installFormOpener(std::make_unique<PrinterFileAnswer>(path));
}

void installQuietDialogs()
{
    installDialogs(std::make_unique<QuietDialogs>());
}

// VITALORA_TEST_PG decides the engine: when it holds a value the database is made on that
// PostgreSQL server, otherwise it is a SQLite file in this object's own directory. The type and
// connection string go into app() before the open, which reads them from there.
BenchDatabase::BenchDatabase() : postgres_(!qEnvironmentVariableIsEmpty("VITALORA_TEST_PG"))
{
    qputenv("VITALORA_HOME", dir_.path().toUtf8());
    resetApp();
    app().databaseType = postgres_ ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE");
    app().connectString = newDatabase();
    // Kept apart from app(), which the next BenchDatabase overwrites; makeCurrent compares the two
    // to tell whose database is open.
    connectString_ = app().connectString;
    dbConnection().open(app().connectString, app().databaseType);
}

// Returns true only when the connection had to be switched. The caller must then set up again what
// goes with the connection, as generatedHospital does with registerAll and loadTuningCache.
bool BenchDatabase::makeCurrent()
{
    // The string alone is not enough: it may still name this database after the connection was
    // closed, and then it has to be opened again.
    if (dbConnection().isOpen() && app().connectString == connectString_)
        return false;
    qputenv("VITALORA_HOME", dir_.path().toUtf8());
    if (dbConnection().isOpen())
        dbConnection().close();
    // The connection string is the stored one, not a new one from newDatabase, so the rows already
    // filled are found again.
    app().databaseType = postgres_ ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE");
    app().connectString = connectString_;
    dbConnection().open(app().connectString, app().databaseType);
    return true;
}

// PostgreSQL databases outlive the process unless dropped, so they are removed here one by one.
BenchDatabase::~BenchDatabase()
{
    resetApp();
    if (postgres_) {
        Connection server;
        // The drop goes through a separate connection to the "postgres" database, because
        // PostgreSQL refuses to drop a database from a session that is connected to it.
        server.open(pgWith(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
        // The program's login is no superuser: it ends its own sessions there, and a plain drop ends
        // the server's autovacuum workers, which WITH (FORCE) would be refused.
        for (const QString& name : pgDatabases_) {
            // Each session ended is waited for up to 5000 ms, since the drop below fails while one
            // is still connected. The session doing the work leaves itself out by its pid.
            server.select(SqlFragment(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity "
                                                     "WHERE datname = ? AND usename = current_user AND pid <> "
                                                     "pg_backend_pid()"),
                                      {name}));
            // A database name cannot be bound as a value, so it is put into the text; the names
            // come from newDatabase and hold only letters, digits and underscores.
            server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        }
    }
}

// Returns the connection string of a new, still empty database. The process id keeps two benchmark
// processes on one server apart: process 4120 names its first database vt_bench4120_0 and its next
// vt_bench4120_1.
QString BenchDatabase::newDatabase()
{
    // Numbered across the process: every benchmark family's database has a name of its own.
    static int made = 0;
    const QString name = QStringLiteral("vt_bench%1_%2").arg(QCoreApplication::applicationPid()).arg(made++);
    if (!postgres_) {
        pgDatabases_.append(name);
        return QStringLiteral("Database=%1/%2.db;").arg(dir_.path(), name);
    }
    createPostgresDatabase(qEnvironmentVariable("VITALORA_TEST_PG"), name);
    pgDatabases_.append(name);
    return pgWith(name);
}

// Gives the rows names whose order differs from the order of their codes, so sorting or searching
// by name has real work to do. With 1000 rows, row 1 gets 00919 and row 2 gets 00838. As 7919 is
// prime, no name repeats unless the row count is a multiple of it. The count must not be zero.
QString listRowName(const QString& namePrefix, int i, int rows)
{
    // Widened before multiplying: in 32 bits the product would overflow from about 271,000 rows
    // on.
    return namePrefix + QStringLiteral(" %1").arg((static_cast<qint64>(i) * 7919) % rows, 5, 10, QLatin1Char('0'));
}

// Makes the table if needed and adds rows numbered from 0. The codes are the primary key, so
// filling the same table twice with one prefix would collide.
void fillListTable(const QString& table, int rows, const QString& codePrefix, const QString& namePrefix)
{
    ensureTable(TableDef::make(table,
                               {QStringLiteral("code,code varchar(10) not null"),
                                QStringLiteral("name,name varchar(50) null"), QStringLiteral("rate,rate float null")},
                               {QStringLiteral("code")}));
    // One transaction around all the inserts spares a commit, and on SQLite a sync to disk, for
    // each row.
    Transaction t;
    QSqlQuery insert(driverDatabase(dbConnection()));
    insert.prepare(QStringLiteral("INSERT INTO %1 (code, name, rate) VALUES (?, ?, ?)").arg(table));
    for (int i = 0; i < rows; ++i) {
        // Six padded digits follow the prefix, so 42 becomes 000042. The column holds ten
        // characters, which leaves four for the prefix.
        insert.addBindValue(codePrefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        insert.addBindValue(listRowName(namePrefix, i, rows));
        // Rates run from 100 to 999 and then start again, so row 900 has the same rate as row 0.
        insert.addBindValue(100 + i % 900);
        insert.exec();
    }
    t.commit();
}

namespace {
// Held inside a function so that the map is made on first use, whatever order the benchmark files
// are initialised in. References to its entries stay valid as others are added, which callers rely
// on when they keep a GeneratedHospital&.
std::map<QString, std::optional<GeneratedHospital>>& generatedHospitals()
{
    static std::map<QString, std::optional<GeneratedHospital>> hospitals;
    return hospitals;
}
} // namespace

namespace {

// Where a SQLite hospital of the name and scale is kept between runs, as made by this schema and
// generator; its figures beside it (".figures").
QString cachedHospitalFile(const QString& name, double scale)
{
    // A change of schema or of kHospitalDataVersion gives another file name, so the old file is no
    // longer found. The adjustment given to fillHospital is not part of the name: when one
    // changes, the version or the hospital's name has to change too, or the old rows are used
    // again.
    return QStringLiteral("%1/hospital-%2-%3-%4.db")
        .arg(QStringLiteral(VITALORA_BENCH_CACHE_DIR), QString(name).replace(u' ', u'-'))
        .arg(scale)
        .arg(schema().fingerprint() + QStringLiteral("-d%1").arg(kHospitalDataVersion));
}

// One figure a line, in an order that readFigures takes by position. A new figure must be added in
// both, along with the line count checked there.
void writeFigures(const HospitalFigures& f, const QString& file)
{
    QFile out(file);
    // Without this file the kept database is not used, so a failure here costs only a new
    // generation next time.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QStringList lines{QString::number(f.patients),       QString::number(f.opdRegistrations),
                            QString::number(f.ipdAdmissions),  QString::number(f.billLines),
                            QString::number(f.payments),       QString::number(f.accountLines),
                            QString::number(f.handedOut),      QString::number(f.cancelledBills),
                            f.firstDay.toString(Qt::ISODate),  f.lastDay.toString(Qt::ISODate),
                            f.departments.join(u',')};
    out.write(lines.join(u'\n').toUtf8());
}

// Returns nothing when the file is absent or has another number of lines, which makes fillHospital
// generate the hospital afresh.
std::optional<HospitalFigures> readFigures(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList l = QString::fromUtf8(in.readAll()).split(u'\n');
    if (l.size() != 11)
        return std::nullopt;
    HospitalFigures f;
    f.patients = l[0].toLongLong();
    f.opdRegistrations = l[1].toLongLong();
    f.ipdAdmissions = l[2].toLongLong();
    f.billLines = l[3].toLongLong();
    f.payments = l[4].toLongLong();
    f.accountLines = l[5].toLongLong();
    f.handedOut = l[6].toLongLong();
    f.cancelledBills = l[7].toLongLong();
    f.firstDay = QDate::fromString(l[8], Qt::ISODate);
    f.lastDay = QDate::fromString(l[9], Qt::ISODate);
    // Skipping empty parts turns an empty last line back into an empty list instead of a list with
    // one empty name.
    f.departments = l[10].split(u',', Qt::SkipEmptyParts);
    return f;
}

} // namespace

// Fills the current database, which must be open and new. On SQLite a kept copy is used when both
// it and its figures can be read; the adjustment is not run then, because the copy was made after
// it.
HospitalFigures fillHospital(const QString& name, double scale, const std::function<void()>& adjust)
{
    const bool sqlite = dbConnection().kind() == DbKind::Sqlite;
    const QString cache = cachedHospitalFile(name, scale);
    // Takes the path out of the connection string: "Database=/tmp/a/b.db;" gives "/tmp/a/b.db".
    // Used on SQLite only.
    const QString file = app().connectString.section(u'=', 1).section(u';', 0, 0);
    const std::optional<HospitalFigures> cached =
        sqlite && QFile::exists(cache) ? readFigures(cache + QStringLiteral(".figures")) : std::nullopt;
    if (cached) {
        // The file must be closed before it is replaced, and the empty one removed so that the
        // copy can take its place.
        dbConnection().close();
        QFile::remove(file);
        if (!copyDatabaseFile(cache, file))
            qFatal("the hospital kept in %s could not be copied", qPrintable(cache));
        dbConnection().open(app().connectString, app().databaseType);
        return *cached;
    }
    const HospitalFigures figures = generateHospital(dbConnection(), scale);
    if (adjust) {
        adjust();
        // The rows the adjustment changed are analysed again, as a server's own vacuum would
        // have done long since: stale statistics (a column the generator left empty, then
        // filled) steer its plans to loops over tens of thousands of rows.
        if (dbConnection().kind() == DbKind::Postgres)
            dbConnection().executeUtility(QStringLiteral("VACUUM ANALYZE"));
    }
    if (sqlite) {
        // Moves everything still in the write-ahead log into the main file and empties the log;
        // otherwise the copy of that one file could lack the latest rows.
        dbConnection().executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QDir().mkpath(QStringLiteral(VITALORA_BENCH_CACHE_DIR));
        // Copied under a temporary name, renamed when complete, and given its figures last. As a
        // reader needs the figures file, a run broken off midway leaves nothing that would be
        // taken for a finished hospital.
        if (copyDatabaseFile(file, cache + QStringLiteral(".part")) &&
            QFile::rename(cache + QStringLiteral(".part"), cache))
            writeFigures(figures, cache + QStringLiteral(".figures"));
    }
    return figures;
}

// The name alone is the key: a second call with the same name returns the first hospital, and its
// scale and adjustment are ignored. Two benchmarks that need different data must therefore use
// different names.
GeneratedHospital& generatedHospital(const QString& name, double scale, const std::function<void()>& adjust)
{
    std::map<QString, std::optional<GeneratedHospital>>& hospitals = generatedHospitals();
    // The hospitals are destroyed with the application object rather than after main, so their
    // destructors can still use the database drivers. The map is empty at the first request, which
    // is when this is registered.
    if (hospitals.empty())
        qAddPostRoutine([] { generatedHospitals().clear(); });
    std::optional<GeneratedHospital>& h = hospitals[name];
    if (!h) {
        // Comes before the fill, whose kept file is named by the schema's fingerprint. The emplace
        // then opens the new database, and fillHospital works on that connection.
        registerAll();
        h.emplace();
        h->figures = fillHospital(name, scale, adjust);
        loadTuningCache();
    } else if (h->db.makeCurrent()) {
        // Another hospital was current in between, so the registrations, the tuning cache and the
        // quiet dialogs are set up again for this one.
        registerAll();
        loadTuningCache();
        installQuietDialogs();
    }
    return *h;
}

// Gives each admission its bill's date as its discharge date, so that reports which select by
// discharge find the admissions.
GeneratedHospital& dischargedYearHospital()
{
    return generatedHospital(QStringLiteral("detail revenue year"), 1.0, [] {
        executeQuery(SqlFragment(QStringLiteral("update BILLS set disdate = billdate where typ = 'I'")));
    });
}

// Adds to the generated year what collection and balance reports read: mixed payment kinds,
// receipt numbers on the bill lines, panels, discharge dates, consultants, PRO links and room-type
// rates.
GeneratedHospital& collectionYearHospital()
{
    GeneratedHospital& h = generatedHospital(QStringLiteral("collection year"), 1.0, [] {
        // The first matching case wins, so sno 35 is a refund and not a credit. Of 35 consecutive
        // numbers 5 become RF, 6 CR and 24 PA.
        executeQuery(SqlFragment(QStringLiteral(
            "update PAYMENT set ptype = case when sno % 7 = 0 then 'RF' when sno % 5 = 0 then 'CR' else 'PA' end")));
        executeQuery(SqlFragment(QStringLiteral("update BILLTR set rectno = (select min(payment.rectno) from payment "
                                                "where payment.patno = BILLTR.patno)")));
        // The fourth character of patno picks the panel, so bills of type G are spread over PN010,
        // PN011 and PN012 and those with another digit there keep what they had.
        executeQuery(
            SqlFragment(QStringLiteral("update BILLS set panel = 'PN01' || substr(patno, 4, 1) where typ = 'G' "
                                       "and substr(patno, 4, 1) in ('0', '1', '2')")));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set disdate = billdate where typ = 'I'")));
        // The generated registrations name no consultant: each takes its lines' first.
        executeQuery(SqlFragment(
            QStringLiteral("update BILLS set cons = (select min(t.cons) from BILLTR t where t.patno = BILLS.patno)")));
        executeQuery(SqlFragment(QStringLiteral("insert into PROMAST (code, name) values ('PR1', 'First PRO'), "
                                                "('PR2', 'Second PRO')")));
        // Every consultant under the first PRO, every second one also under the second.
        executeQuery(SqlFragment(QStringLiteral("insert into PROTR (code, cons) select 'PR1', code from CONSMAST")));
        // Counts the codes below each consultant's own and keeps the even counts: the first,
        // third, fifth and so on in code order.
        executeQuery(SqlFragment(QStringLiteral(
            "insert into PROTR (code, cons) select 'PR2', code from CONSMAST where code in "
            "(select code from CONSMAST c where (select count(*) from CONSMAST d where d.code < c.code) % 2 = 0)")));
        // A row for every pair of service and room type, the rate raised by a tenth of the bed
        // rent: a service at 100 in a room at 500 costs 150.
        executeQuery(SqlFragment(QStringLiteral("insert into SRTWISE (ICODE, RCODE, RATE) select s.code, r.code, "
                                                "s.rate + r.bedrent / 10 from SERVICE s, RTYPE r")));
    });
    installQuietDialogs();
    return h;
}

// Counts the statements sent through dbConnection() while the object lives, and times those that
// fill a table from a select. The watcher holds this object's address, so the object must stay
// where it was made.
StatementCount::StatementCount()
{
    clock_.start();
    dbConnection().setStatementWatcher([this](const SqlFragment& sql) {
        ++statements;
        const qint64 now = clock_.nsecsElapsed();
        // A fill is timed from its own notice to that of the next statement, so the time includes
        // what the program did in between. A fill with no statement after it is not recorded.
        if (fillStarted_ >= 0)
            fillMs.append(double(now - fillStarted_) / 1e6);
        // Only an insert whose text also holds " select " counts as a fill; inserts of single rows
        // are left out.
        const bool fill = sql.text.startsWith(QLatin1String("insert into"), Qt::CaseInsensitive) &&
                          sql.text.contains(QLatin1String(" select "), Qt::CaseInsensitive);
        fillStarted_ = fill ? now : -1;
        // Any value of the variable prints the first 200 characters of each statement; the value
        // "whole" prints the full text and the bound values, separated by a control character that
        // ordinary text does not contain.
        if (qEnvironmentVariableIsSet("BENCH_SHOW_STATEMENTS")) {
            if (qgetenv("BENCH_SHOW_STATEMENTS") != "whole") {
                fprintf(stderr, "SQL: %s\n", qPrintable(sql.text.left(200)));
            } else {
                QStringList values;
                for (const QVariant& v : sql.values)
                    values.append(v.toString());
                fprintf(stderr, "SQL: %s\nVALUES: %s\n", qPrintable(sql.text), qPrintable(values.join(u'\x1f')));
            }
        }
    });
}

StatementCount::~StatementCount()
{
    // The watcher must go before the object does, or the next statement would write into freed
    // memory.
    dbConnection().setStatementWatcher({});
}

namespace {

// The Qt classes a window's controls are made of, the most derived first.
const char* const kControlKinds[] = {"QDateTimeEdit", "QDoubleSpinBox", "QSpinBox", "QTableWidget", "QTableView",
                                     "QListWidget", "QTreeWidget", "QComboBox", "QPlainTextEdit", "QTextEdit",
                                     "QLineEdit", "QPushButton", "QCheckBox", "QRadioButton", "QGroupBox",
                                     "QTabWidget", "QProgressBar", "QLabel", "QFrame"};

// The Qt class a widget is, or empty for a widget of none of them.
QString controlKind(const QWidget& w)
{
    // The first match in the list is taken, so a subclass must stand before its base: QLabel and
    // QTableView are QFrames too, and QFrame therefore comes last. QDateEdit is told apart here
    // because it inherits QDateTimeEdit.
    for (const char* kind : kControlKinds)
        if (w.inherits(kind))
            return QString::fromLatin1(kind) == u"QDateTimeEdit" && w.inherits("QDateEdit")
                       ? QStringLiteral("QDateEdit")
                       : QString::fromLatin1(kind);
    return {};
}

// A control Qt builds parts inside of (whose children are its own, not the window's).
bool makesItsOwnParts(const QWidget& w)
{
    // Walking into these would record inner parts, such as a combo box's line edit, as controls of
    // the window, and make() would then create them twice.
    return w.inherits("QComboBox") || w.inherits("QAbstractSpinBox") || w.inherits("QAbstractScrollArea") ||
           w.inherits("QTabBar");
}

} // namespace

// Walks the widget tree depth first and appends each control before its children, so a parent's
// index is always smaller than its child's. make() depends on this order.
ControlInventory ControlInventory::of(const QWidget& window)
{
    ControlInventory inventory;
    inventory.size_ = window.size();
    // holder: the widget of the control (or window) that holds the children; index its control's.
    const std::function<void(const QWidget&, const QWidget&, int)> walk = [&](const QWidget& parent,
                                                                              const QWidget& holder, int index) {
        for (QObject* child : parent.children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Dialogs and other top-level windows may be children of the window as objects but are
            // not shown inside it.
            if (!w || w->isWindow())
                continue;
            const QString kind = controlKind(*w);
            // A widget of no listed kind adds no entry; its children are passed on to the control
            // around it.
            int held = index;
            const QWidget* heldBy = &holder;
            if (!kind.isEmpty()) {
                // The position is taken relative to the recorded holder, not the direct parent. A
                // plain container at (10, 20) with a label at (5, 5) inside gives the label (15,
                // 25).
                Control c{kind, index, QRect(w->mapTo(&holder, QPoint(0, 0)), w->size())};
                if (auto* label = qobject_cast<QLabel*>(w))
                    c.text = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                    c.text = button->text();
                    c.checked = button->isChecked();
                } else if (auto* box = qobject_cast<QGroupBox*>(w))
                    c.text = box->title();
                else if (auto* edit = qobject_cast<QLineEdit*>(w))
                    c.text = edit->text();
                else if (auto* text = qobject_cast<QTextEdit*>(w))
                    c.text = text->toPlainText();
                else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
                    c.text = plain->toPlainText();
                // Cells are stored row after row in one list, with an empty text where there is no
                // item, so that the position can be computed from row and column.
                if (auto* grid = qobject_cast<QTableWidget*>(w)) {
                    c.rows = grid->rowCount();
                    c.columns = grid->columnCount();
                    for (int col = 0; col < c.columns; ++col)
                        c.headers.append(grid->horizontalHeaderItem(col) ? grid->horizontalHeaderItem(col)->text()
                                                                         : QString());
                    for (int r = 0; r < c.rows; ++r)
                        for (int col = 0; col < c.columns; ++col)
                            c.cells.append(grid->item(r, col) ? grid->item(r, col)->text() : QString());
                }
                if (auto* combo = qobject_cast<QComboBox*>(w)) {
                    c.editable = combo->isEditable();
                    for (int k = 0; k < combo->count(); ++k)
                        c.items.append(combo->itemText(k));
                    c.current = combo->currentIndex();
                    c.text = combo->currentText();
                }
                if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
                    c.format = date->displayFormat();
                    c.value = date->dateTime();
                }
                held = int(inventory.controls_.size());
                heldBy = w;
                inventory.controls_.append(c);
            }
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                // Each page becomes an entry of its own, and its controls are placed relative to
                // it. The tab widget's direct children are its bar and page stack, so they are not
                // walked.
                for (int k = 0; k < tabs->count(); ++k) {
                    const int page = int(inventory.controls_.size());
                    inventory.controls_.append(Control{QStringLiteral("page"), held, QRect(), tabs->tabText(k)});
                    walk(*tabs->widget(k), *tabs->widget(k), page);
                }
            } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
                // The scrolled widget is reached directly, which leaves out the viewport and
                // scroll bars; its controls belong to the area, itself recorded as a QFrame.
                if (area->widget())
                    walk(*area->widget(), *heldBy, held);
            } else if (!makesItsOwnParts(*w)) {
                walk(*w, *heldBy, held);
            }
        }
    };
    walk(window, window, -1);
    return inventory;
}

// Rebuilds the recorded controls as plain Qt widgets without the window's own code. All of them
// are owned, directly or through their holders, by the returned widget.
std::unique_ptr<QWidget> ControlInventory::make() const
{
    auto parent = std::make_unique<QWidget>();
    parent->resize(size_);
    QList<QWidget*> made;
    made.reserve(controls_.size());
    for (const Control& c : controls_) {
        // Indexing works because each control has exactly one entry in made, in the order of
        // controls_, and parents come first; -1 stands for the window itself.
        QWidget* p = c.parent < 0 ? parent.get() : made[c.parent];
        QWidget* w = nullptr;
        if (c.kind == u"page") {
            w = new QWidget;
            // A page's parent index is always that of a tab widget. No geometry is set, because
            // the tab widget sizes its pages.
            static_cast<QTabWidget*>(p)->addTab(w, c.text);
            made.append(w);
            continue;
        }
        // Each kind that controlKind can return needs a branch here, or the controls inside one
        // without a branch would have no parent to go into.
        if (c.kind == u"QLineEdit") w = new QLineEdit(c.text, p);
        else if (c.kind == u"QLabel") w = new QLabel(c.text, p);
        else if (c.kind == u"QPushButton") w = new QPushButton(c.text, p);
        else if (c.kind == u"QCheckBox") {
            auto* box = new QCheckBox(c.text, p);
            box->setChecked(c.checked);
            w = box;
        } else if (c.kind == u"QRadioButton") {
            auto* box = new QRadioButton(c.text, p);
            box->setChecked(c.checked);
            w = box;
        } else if (c.kind == u"QGroupBox") w = new QGroupBox(c.text, p);
        else if (c.kind == u"QFrame") w = new QFrame(p);
        else if (c.kind == u"QProgressBar") w = new QProgressBar(p);
        else if (c.kind == u"QTextEdit") {
            auto* text = new QTextEdit(p);
            text->setPlainText(c.text);
            w = text;
        } else if (c.kind == u"QPlainTextEdit") w = new QPlainTextEdit(c.text, p);
        else if (c.kind == u"QTabWidget") w = new QTabWidget(p);
        else if (c.kind == u"QSpinBox") w = new QSpinBox(p);
        else if (c.kind == u"QDoubleSpinBox") w = new QDoubleSpinBox(p);
        else if (c.kind == u"QListWidget") w = new QListWidget(p);
        else if (c.kind == u"QTreeWidget") w = new QTreeWidget(p);
        else if (c.kind == u"QTableView") w = new QTableView(p);
        else if (c.kind == u"QTableWidget") {
            auto* grid = new QTableWidget(c.rows, c.columns, p);
            grid->setHorizontalHeaderLabels(c.headers);
            for (int r = 0; r < c.rows; ++r)
                for (int col = 0; col < c.columns; ++col)
                    if (const QString& cell = c.cells[r * c.columns + col]; !cell.isEmpty())
                        grid->setItem(r, col, new QTableWidgetItem(cell));
            w = grid;
        } else if (c.kind == u"QComboBox") {
            auto* combo = new QComboBox(p);
            combo->setEditable(c.editable);
            combo->addItems(c.items);
            // An editable box may hold typed text that matches no entry; its index is then -1 and
            // the text is put back instead.
            if (c.current >= 0)
                combo->setCurrentIndex(c.current);
            else if (c.editable)
                combo->setEditText(c.text);
            w = combo;
        } else if (c.kind == u"QDateEdit" || c.kind == u"QDateTimeEdit") {
            auto* date = c.kind == u"QDateEdit" ? new QDateEdit(p) : new QDateTimeEdit(p);
            date->setDisplayFormat(c.format);
            date->setDateTime(c.value);
            w = date;
        }
        if (w)
            w->setGeometry(c.geometry);
        // Appended even when no widget was made, so that the later indexes still fit.
        made.append(w);
    }
    return parent;
}

// Counts the controls by kind in alphabetical order, such as "5 QLabel, 2 QLineEdit". Tab pages
// are left out because they are not controls of their own.
QString ControlInventory::summary() const
{
    std::map<QString, int> counts;
    for (const Control& c : controls_)
        if (c.kind != u"page")
            ++counts[c.kind];
    QStringList parts;
    for (const auto& [kind, n] : counts)
        parts.append(QStringLiteral("%1 %2").arg(n).arg(kind));
    return parts.join(QStringLiteral(", "));
}

// Measures elapsed time, waits for the server and disk included, and not processor time alone.
double secondsOf(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace vitalora::bench
