#pragma once
// The schema as data: every table with its columns (name as written, type, width, nullability)
// and its key, declared once. The dialects turn it into DDL; the schema upgrade compares it with
// the database; field types and widths that the code needs come from here, never from the driver.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vitalora {

enum class ColType { Char, VarChar, Memo, SmallInt, Integer, BigInt, Double, Decimal, DateTime, Boolean, Blob };

struct ColumnDef {
    QString name;
    ColType type = ColType::VarChar;
    int width = 0;        // characters for Char/VarChar; precision for Decimal
    int scale = 0;        // Decimal only
    bool nullable = true;
    bool surrogate = false;   // the hidden integer key of a table without a natural key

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
    QStringList scope;
    QStringList oneRowPer;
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
    const TableDef* table(const QString& name) const;
    QList<const TableDef*> tables() const;   // in the order added
    void clear();
    // A text that changes whenever any definition changes (names the test template databases).
    QString fingerprint() const;

private:
    QList<TableDef> tables_;
    QHash<QString, qsizetype> index_;
};

// The program's schema.
SchemaRegistry& schema();

// The money tables: PAYMENT, BILLTR, CONSDETL, PAYADJUST and BILLS, whose rows a balance or a
// collection adds. Each is written through the money door only (data/money_writes.h): the data
// layer's matcher, the engines' own wall (SQLite's authorizer, PostgreSQL's triggers) and the
// build's check take them from here. Of BILLS, rows inserted or deleted and the columns below
// changed are writes of money; its other columns (the edit and finalize marks) stay free.
const QStringList& moneyTables();
const QStringList& billsMoneyColumns();   // lower case
bool isMoneyTable(const QString& table);

}  // namespace vitalora
