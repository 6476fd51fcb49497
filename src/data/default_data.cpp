/*
 * Fills a database with the rows the program needs to start, leaving rows that are already there
 * alone. insertDefaultData runs the steps in one transaction and passes the same connection to
 * every helper, so that their checks and inserts belong to it. Two tests decide what is missing:
 * isEmpty for tables filled as a whole, hasCode for tables whose rows are checked one by one.
 * defaultUsersMissing asks the same question as insertDefaultUsers, so a caller can learn
 * beforehand whether a first password is needed.
 */
#include "data/default_data.h"

#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/transaction.h"

#include <QVariantList>

namespace vitalora {

namespace {

// Keeps two workstations that start at once from inserting the same rows (PostgreSQL; on SQLite
// the write transaction does it).
constexpr qint64 kDefaultDataLock = 74657302;

// A pair of texts: code and name in the code tables, series and starting value in kCounterSeries.
struct Row {
    const char* code;
    const char* name;
};

// The number series and the values they start from; the first number handed out is the next one.
constexpr Row kCounterSeries[] = {
    {"OPD", "OP00001"}, {"IPD", "IP00001"}, {"GEN", "GE00001"}, {"APT", "AP0001"},   {"PAT", "P00001"},
    {"RCP", "R000001"}, {"RFD", "RF00001"}, {"CRN", "CR0001"},  {"BKR", "BK0001"},   {"ACR", "AR00001"},
    {"PPN", "PPN0001"}, {"BIL", "B000001"}, {"OBL", "OB0000"},  {"TRI", "TR00000000"}, {"LNO", "L00000001"},
    {"UNA", "U000001"}, {"PAD", "PD00001"},
    {"MSG", "M-0000000"}};

// Department types, as the masters and billing read DMAST.type and SERVICE.type.
constexpr Row kDepartmentTypes[] = {
    {"1", "General"}, {"2", "Medicines and Consumables"}, {"3", "Consultant"}, {"4", "Room"}};

constexpr Row kPaymentModes[] = {{"C", "CASH"}, {"B", "BANK"}, {"D", "DRAFT"}, {"R", "Credit Card"}};

// Consultant kinds of CONSMAST.constyp: an individual or a unit of consultants.
constexpr Row kConsultantTypes[] = {{"I", "Individual"}, {"U", "Unit"}};

constexpr Row kSexes[] = {{"M", "Male"}, {"F", "Female"}};

// The discharge statuses the bills print by name.
constexpr Row kPatientStatuses[] = {{"EXPIRED", "Expired"}, {"LAMA", "LAMA"}, {"ABSCOND", "Absconding"}};

constexpr Row kPatientSources[] = {
    {"WALKIN", "WALK IN"}, {"OPD", "OPD"}, {"CASUAL", "CASUALITY"}, {"REFERRED", "REFERRED"}};

constexpr const char* kNamePrefixes[] = {"Mr.", "Mrs.", "Ms.", "Master"};

QString text(const char* s)
{
    // The literals are read as Latin-1, one character a byte, so an accented letter saved as UTF-8
    // in this source would come out as two wrong characters.
    return QString::fromLatin1(s);
}

void insertRow(Connection& c, const QString& table, const QStringList& columns, const QVariantList& values)
{
    // One mark for each column, so values must hold as many entries in the same order: two columns
    // give "(code,name) VALUES (?,?)". Table and column names go into the SQL text itself and must
    // be fixed names, not input.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                             values),
                 &c);
}

bool isEmpty(Connection& c, const QString& table)
{
    return countRows(QStringLiteral("*"), table, {}, &c) == 0;
}

bool hasCode(Connection& c, const QString& table, const QString& column, const QString& code)
{
    return countRows(QStringLiteral("*"), table, SqlFragment(column + QStringLiteral(" = ?"), {code}), &c) > 0;
}

template <size_t N>
void fillCodeTable(Connection& c, const QString& table, const Row (&rows)[N])
{
    // A single row is enough to leave the table as it is, so a default code that was deleted does
    // not return at the next start, and a row added to the arrays above does not reach a table
    // already filled.
    if (!isEmpty(c, table))
        return;
    for (const Row& r : rows)
        insertRow(c, table, {QStringLiteral("code"), QStringLiteral("name")}, {text(r.code), text(r.name)});
}

void insertPageSetRows(Connection& c)
{
    const QString table = QStringLiteral("PAGESET");
    // Checked row by row, unlike the code tables: a database that lacks one of these codes gets
    // that one, and the margins set in the others stay.
    if (!hasCode(c, table, QStringLiteral("code"), QStringLiteral("IB")))
        insertRow(c, table,
                  {QStringLiteral("code"), QStringLiteral("headerHT"), QStringLiteral("footerHT"),
                   QStringLiteral("tmargin"), QStringLiteral("bottommargin"), QStringLiteral("lmargin")},
                  {QStringLiteral("IB"), 0.5, 0.3, 0.3, 0.3, 0.3});
    if (!hasCode(c, table, QStringLiteral("code"), QStringLiteral("OPC")))
        insertRow(c, table,
                  {QStringLiteral("code"), QStringLiteral("head"), QStringLiteral("foot"), QStringLiteral("headerHT"),
                   QStringLiteral("footerHT")},
                  {QStringLiteral("OPC"), QString(), QString(), 0.0, 0.0});
    for (const char* code : {"DS", "OB", "OR"}) {
        if (!hasCode(c, table, QStringLiteral("code"), text(code)))
            insertRow(c, table, {QStringLiteral("code")}, {text(code)});
    }
}

void insertCounterSeries(Connection& c)
{
    for (const Row& r : kCounterSeries) {
        // A series that has a row must not be written again: one that has moved on to P00120 would
        // fall back to P00001 and hand out the same numbers twice.
        if (!hasCode(c, QStringLiteral("COUNTER"), QStringLiteral("NAME"), text(r.code)))
            insertRow(c, QStringLiteral("COUNTER"), {QStringLiteral("NAME"), QStringLiteral("VALUE")},
                      {text(r.code), text(r.name)});
    }
}

// The ledger that balances every opening-balance voucher (setting sygnopbalac's default).
void insertOpeningBalanceLedger(Connection& c)
{
    if (!hasCode(c, QStringLiteral("CLIENT"), QStringLiteral("code"), QStringLiteral("DIFFOPBA")))
        insertRow(c, QStringLiteral("CLIENT"), {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("BALANCE")},
                  {QStringLiteral("DIFFOPBA"), QStringLiteral("Difference in Opening Balances"), 0.0});
}

void insertDefaultUsers(Connection& c, const QString& firstPassword)
{
    // Tested before the password is, so that a database that already has users accepts an empty
    // firstPassword.
    if (!isEmpty(c, QStringLiteral("USERROLE")))
        return;
    if (firstPassword.isEmpty())
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("No first password for the default users of a new database"));
    const QStringList columns{QStringLiteral("username"), QStringLiteral("role"), QStringLiteral("lpass"),
                              QStringLiteral("hideAdmission")};
    // One hash serves both: they share the first password until each is saved with its own.
    const QString stored = hashPassword(firstPassword);
    insertRow(c, QStringLiteral("USERROLE"), columns, {QStringLiteral("ZEV"), QStringLiteral("MANAGER"), stored, 0});
    insertRow(c, QStringLiteral("USERROLE"), columns, {QStringLiteral("USER"), QStringLiteral("USER"), stored, 0});
}

}  // namespace

bool defaultUsersMissing(Connection* connection)
{
    return isEmpty(connection ? *connection : dbConnection(), QStringLiteral("USERROLE"));
}

void insertDefaultData(const QString& firstPassword, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    Transaction transaction(c);
    // The lock belongs to the transaction, so it is taken after that has begun and is released
    // when it ends. It also comes before the first check: a second workstation waits here and, at
    // PostgreSQL's default isolation, then sees the first one's rows and adds none of its own.
    if (c.kind() == DbKind::Postgres)
        c.select(SqlFragment(QStringLiteral("select pg_advisory_xact_lock(?)"), {kDefaultDataLock}));

    insertPageSetRows(c);
    fillCodeTable(c, QStringLiteral("DTYPE"), kDepartmentTypes);
    fillCodeTable(c, QStringLiteral("PAYTYPE"), kPaymentModes);
    fillCodeTable(c, QStringLiteral("consutype"), kConsultantTypes);
    fillCodeTable(c, QStringLiteral("SXMAS"), kSexes);
    fillCodeTable(c, QStringLiteral("patstatus"), kPatientStatuses);
    fillCodeTable(c, QStringLiteral("sourcemast"), kPatientSources);
    // This table is given a code and no name, so fillCodeTable does not fit it.
    if (isEmpty(c, QStringLiteral("prefixmas"))) {
        for (const char* prefix : kNamePrefixes)
            insertRow(c, QStringLiteral("prefixmas"), {QStringLiteral("code")}, {text(prefix)});
    }
    insertCounterSeries(c);
    insertDefaultUsers(c, firstPassword);
    insertOpeningBalanceLedger(c);
    transaction.commit();
}

}  // namespace vitalora
