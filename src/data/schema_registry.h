#pragma once
// The schema as data: every table with its columns (name as written, type, width, nullability)
// and its key, declared once. The dialects turn it into DDL; the schema upgrade compares it with
// the database; field types and widths that the code needs come from here, never from the driver.

#include <QFlags>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vitalora {

class MoneyDeclaration;

enum class ColType { Char, VarChar, Memo, SmallInt, Integer, BigInt, Double, Decimal, DateTime, Boolean, Blob };

struct ColumnDef {
    QString name;
    ColType type = ColType::VarChar;
    int width = 0;        // characters for Char/VarChar; precision for Decimal
    int scale = 0;        // Decimal only
    bool nullable = true;
    bool surrogate = false;   // the hidden integer key of a table without a natural key
    bool secret = false;      // holds a password (as typed or hashed): no record of a statement shows what it is given

    bool isText() const { return type == ColType::Char || type == ColType::VarChar || type == ColType::Memo; }
    bool isNumber() const;

    // A column from its definition text as the schema lists it: "name,name char(8) null",
    // "pgno,pgno decimal(20,3) null", "backup_date,backup_date Datetime null". Type words: char,
    // varchar, memo/text, int/integer/long, smallint, float/double/real/money, decimal/numeric,
    // date/datetime, bit/yesno, image/blob/long raw. Unknown words raise error 5.
    static ColumnDef parse(const QString& definition);
};

// The field type code of a column type (ado_types.h).
int adoTypeOf(ColType type);

// A named index over columns of a table: the schema upgrade creates it where it is missing.
struct IndexDef {
    QString name;
    QStringList columns;
};

// How a table's saves replace its rows (data/whole_tables.h): each save replaces the rows that share
// its values of the scope columns (none: the whole table), and the table holds one row for each value
// of the scope and oneRowPer columns (none: one row in all). Values compare as the engines compare
// text: without regard to case or trailing blanks.
struct Replacement {
    QStringList scope = {};
    QStringList oneRowPer = {};
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList key;          // natural key columns; empty: the surrogate column is the key
    bool workTable = false;   // created per run as a temporary table of the run's connection
    std::optional<Replacement> replaced;   // set: its saves replace its rows whole, as it says
    QList<IndexDef> indexes;  // beside the key, for the statements on the busy paths
    // Columns whose values go together (one decides the other), kept as joint statistics where
    // the engine plans from statistics: a test on both is then estimated as the rows it finds, not
    // as the product of each test's share. Named as indexes are, with "_stats" after them.
    QList<IndexDef> jointStatistics;
    // The roles of a money table's columns (null for every other table): registered with it.
    const MoneyDeclaration* money = nullptr;

    // The definition with its surrogate key column added when it has no natural key.
    static TableDef make(const QString& name, const QStringList& columnDefinitions, const QStringList& key = {},
                         bool workTable = false);

    // Declares the table's rows replaced by its saves, as the replacement says (each column named
    // must be one of the table's).
    TableDef& replacedAs(const Replacement& replacement);

    const ColumnDef* column(const QString& columnName) const;
    // The key columns, the surrogate one included.
    QStringList keyColumns() const;
    // A text that changes whenever the definition changes.
    QString signature() const;
};

inline constexpr const char* kSurrogateKey = "zrowid";

class SchemaRegistry {
public:
    void add(const TableDef& table);   // replaces a table of the same name
    // Adds an index to a registered table, named as createIndex names it: table_column1_column2...
    void addIndex(const QString& table, const QStringList& columns);
    // Adds joint statistics over columns of a registered table (TableDef::jointStatistics).
    void addJointStatistics(const QString& table, const QStringList& columns);
    // Marks a column of a registered table secret (ColumnDef::secret).
    void markSecret(const QString& table, const QString& column);
    // Whether a column of that name is secret in any table, and whether the table holds one (any case).
    bool isSecretColumn(const QString& column) const;
    bool holdsSecret(const QString& table) const;
    // The names, case-folded, of every secret column and of every table holding one: a statement
    // that holds none of them names no secret by its columns or tables.
    const QStringList& secretNames() const { return secretNames_; }
    const TableDef* table(const QString& name) const;
    QList<const TableDef*> tables() const;   // in the order added
    void clear();
    // A text that changes whenever any definition changes (names the test template databases).
    QString fingerprint() const;

private:
    void noteSecret(const QString& table, const QString& column);

    QList<TableDef> tables_;
    QHash<QString, qsizetype> index_;
    QSet<QString> secretColumns_;   // case-folded names
    QStringList secretNames_;
};

// The program's schema.
SchemaRegistry& schema();

// ---- Money declared once ----
//
// The money tables (PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS) are the tables whose rows a
// balance or a collection adds. Each is written through the money door only (data/money_writes.h),
// and each declares beside its definition (schema/tables_billing.cpp) what its columns are to the
// rules that guard money. Every column not declared a label is money: the engines' wall (SQLite's
// authorizer, PostgreSQL's triggers) refuses its write without the door's permit, and a change of
// it, stamps aside, judges the stored row's day against the close. The wall, the apply step
// (billing/money_apply.cpp), the data import's difference and the build's check
// (tools/check_money_door.cmake) read the declaration; no other list of a money table's columns
// decides a rule.
enum class MoneyRole : quint32 {
    Key = 1u << 0,            // the row's key
    EntryDate = 1u << 1,      // the row's own entry date: bounded, and its day judged against the close
    Amount = 1u << 2,         // an amount: in paise, at most the largest, never negative unless signed
    Signed = 1u << 3,         // an amount that may be negative whatever the row
    Rate = 1u << 4,           // a line's rate (an amount too)
    Quantity = 1u << 5,       // a line's quantity: negative, it marks a reversal, whose amounts keep their sign
    Registration = 1u << 6,   // the registration the row belongs to
    Kind = 1u << 7,           // the row's kind (a payment's, a bill's, a stock line's)
    Mode = 1u << 8,           // the mode of payment
    Cancel = 1u << 9,         // the cancel mark ("Y": cancelled)
    ReceiptNumber = 1u << 10, // the receipt's own number
    ReceiptClaim = 1u << 11,  // the receipt a refund or a previous adjustment names
    Discharge = 1u << 12,     // the discharge mark ("Y": discharged)
    DischargeDate = 1u << 13, // the discharge's date, judged by its own day
    Status = 1u << 14,        // a line's status ("C": a cancelled visit's line)
    Item = 1u << 15,          // a line's item code
    RoomCode = 1u << 16,      // a line's room: a line whose item is its room is a room stay
    RunningStay = 1u << 17,   // a room stay's running mark ("N": still running)
    Placeholder = 1u << 18,   // a date that holds a placeholder by definition (PlaceholderDates)
    Recount = 1u << 19,       // worked out by the program: a recount told by its operation moves only the bounds
    Total = 1u << 20,         // worked out again from the lines and payments by every change that touches them
    BoundsOnly = 1u << 21,    // money whose change moves no day's collection: the bounds read, no day judged
    Stamp = 1u << 22,         // written by every save (who, when, serials), never judged
    Label = 1u << 23,         // read by no balance, collection, bound, share or money report: no money
    NotYetSet = 1u << 24,     // a date that holds a placeholder in the rows PlaceholderRows names
    Package = 1u << 25,       // a line's package: set, the line is a package line
    LineNumber = 1u << 26,    // a line's number on its bill, by which a refusal names the line
};
Q_DECLARE_FLAGS(MoneyRoles, MoneyRole)
Q_DECLARE_OPERATORS_FOR_FLAGS(MoneyRoles)

// One declared column of a money table: its name as the table defines it, its roles, for a
// label, a stamp or a column let through for the bounds only the one line that says why, and for
// a dated column how a refusal names it ("from date").
struct MoneyColumn {
    const char* name;
    MoneyRoles roles;
    const char* reason = nullptr;
    const char* caption = nullptr;
};

// Where a placeholder date (1 January 1900 00:00, the zero date, no date: one value) stands by
// definition and is taken: in a column of the Placeholder role, in an entry date only in the rows
// named here, and in a date of the NotYetSet role in the rows named here (a date not yet
// set). Any other date of a money column so dated is refused as out of bounds.
struct PlaceholderRows {
    // A row of no registration of this kind holds one in its entry date (BILLTR: the opening
    // stock, "IO").
    QString kindOfNoRegistration = {};
    // The discharge date holds one while the row is not discharged.
    bool dischargeNotSet = false;
    // A row of these kinds holds one in its NotYetSet dates (BILLS: a registration that is no
    // admission, O and G).
    QStringList kindsNotDated = {};
    // A row of no registration holds one there (BILLTR: a stock line).
    bool noRegistrationNotDated = false;
    // A row whose package (the Package role) is set holds one there (BILLTR: a package line).
    bool packageNotDated = false;
};

// A money table's columns and their roles.
class MoneyDeclaration {
public:
    MoneyDeclaration(const char* table, std::initializer_list<MoneyColumn> columns, PlaceholderRows placeholders = {});

    const QString& table() const { return table_; }
    const QList<MoneyColumn>& declared() const { return columns_; }
    const PlaceholderRows& placeholders() const { return placeholders_; }
    // The declared roles of a column (any case); none for a column of plain money.
    MoneyRoles rolesOf(const QString& column) const;
    bool has(const QString& column, MoneyRole role) const { return rolesOf(column).testFlag(role); }
    // The first column of the role, in capitals; empty when the table has none.
    QString columnOf(MoneyRole role) const;
    // Every column of the role, in capitals, in the order declared.
    QStringList columnsOf(MoneyRole role) const;
    // Money: every column not declared a label (the wall's).
    bool isMoney(const QString& column) const { return !has(column, MoneyRole::Label); }
    // A change of the column judges the stored row's day: money that is no stamp, nor read for the
    // bounds only.
    bool isJudged(const QString& column) const
    {
        return !(rolesOf(column) & (MoneyRole::Label | MoneyRole::Stamp | MoneyRole::BoundsOnly));
    }
    // A text that changes whenever the declaration changes.
    QString signature() const;

private:
    QString table_;
    QList<MoneyColumn> columns_;
    PlaceholderRows placeholders_;
    QHash<QString, MoneyRoles> roles_; // by the name in capitals
};

// The money tables, in the order declared.
const QStringList& moneyTables();
bool isMoneyTable(const QString& table);
// The declaration of a money table (any case); null for any other table.
const MoneyDeclaration* moneyDeclaration(const QString& table);
// The columns of a money table's definition that are money (all but its labels), lower case, in the
// order defined: the columns the engines' wall covers.
QStringList moneyColumnsOf(const TableDef& table);

}  // namespace vitalora
