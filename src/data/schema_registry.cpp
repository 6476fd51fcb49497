/*
 * Turns one-line column definitions into table definitions and keeps them in a registry that is
 * looked up by name without regard to case. TableDef::make parses the columns and settles the key,
 * replacedAs can then add a saving rule, and SchemaRegistry::add stores the result. Indexes, joint
 * statistics and secret marks are attached to a stored table, so those calls have to follow its
 * add. Signatures of the tables, money declarations included, feed one fingerprint that changes
 * when a signed part of the schema does. Malformed definitions and unknown names throw an Error
 * when they are registered.
 */
#include "data/schema_registry.h"

#include "data/ado_types.h"
#include "data/error.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>

namespace vitalora {

// Boolean counts as a number here; dates, text, memo and blob columns do not.
bool ColumnDef::isNumber() const
{
    switch (type) {
    case ColType::SmallInt:
    case ColType::Integer:
    case ColType::BigInt:
    case ColType::Double:
    case ColType::Decimal:
    case ColType::Boolean:
        return true;
    default:
        return false;
    }
}

ColumnDef ColumnDef::parse(const QString& definition)
{
    // Expects a leading token and a comma, then name, type, optional (size) or (size,scale), and
    // the rest. The alternative for "long raw" stands before the general word, or "long" alone
    // would match and the column would become an Integer. A type that still starts with "$", such
    // as $patno, does not match and throws, so it has to be replaced before it gets here.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([^\s,]+)\s*,\s*(\S+)\s+(long\s+raw|[A-Za-z0-9_]+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(definition);
    if (!m.hasMatch())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Bad column definition: %1").arg(definition));
    ColumnDef c;
    c.name = m.captured(2);
    const QString word = m.captured(3).toLower().simplified();
    const int size = m.captured(4).toInt();
    const QString rest = m.captured(6).simplified().toLower();
    // A column is nullable unless "not null" is spelled out; simplified() has already reduced runs
    // of spaces, so extra blanks between the two words do no harm.
    c.nullable = !rest.contains(QStringLiteral("not null"));
    if (word == u"char" || word == u"nchar") {
        c.type = ColType::Char;
        // A missing size reads as 0, so a bare char is one character wide and a bare varchar,
        // below, 255.
        c.width = size > 0 ? size : 1;
    } else if (word == u"varchar" || word == u"nvarchar" || word == u"varchar2") {
        c.type = ColType::VarChar;
        c.width = size > 0 ? size : 255;
    } else if (word == u"memo" || word == u"text" || word == u"clob" || word == u"ntext" || word == u"longtext") {
        c.type = ColType::Memo;
    } else if (word == u"int" || word == u"integer" || word == u"long") {
        c.type = ColType::Integer;
    } else if (word == u"smallint" || word == u"tinyint" || word == u"byte") {
        c.type = ColType::SmallInt;
    } else if (word == u"bigint") {
        c.type = ColType::BigInt;
    } else if (word == u"float" || word == u"double" || word == u"real" || word == u"money" || word == u"currency" ||
               word == u"number" || ((word == u"numeric" || word == u"decimal") && size == 0)) {
        // Numeric and decimal come here only without a precision; decimal(12,2) goes on to the
        // next branch and keeps width 12 and scale 2, and decimal(12) gets scale 0.
        c.type = ColType::Double;
    } else if (word == u"decimal" || word == u"numeric") {
        c.type = ColType::Decimal;
        c.width = size;
        c.scale = m.captured(5).toInt();
    } else if (word == u"date" || word == u"datetime" || word == u"smalldatetime" || word == u"timestamp") {
        c.type = ColType::DateTime;
    } else if (word == u"bit" || word == u"yesno" || word == u"boolean") {
        c.type = ColType::Boolean;
    } else if (word == u"image" || word == u"blob" || word == u"long raw" || word == u"longblob" || word == u"varbinary") {
        c.type = ColType::Blob;
    } else {
        throw Error(err::InvalidProcedureCall, QStringLiteral("Unknown column type in: %1").arg(definition));
    }
    return c;
}

int adoTypeOf(ColType type)
{
    switch (type) {
    case ColType::Char: return ado::adChar;
    case ColType::VarChar: return ado::adVarChar;
    case ColType::Memo: return ado::adLongVarChar;
    case ColType::SmallInt: return ado::adSmallInt;
    case ColType::Integer: return ado::adInteger;
    case ColType::BigInt: return ado::adBigInt;
    case ColType::Double: return ado::adDouble;
    case ColType::Decimal: return ado::adNumeric;
    case ColType::DateTime: return ado::adDBTimeStamp;
    case ColType::Boolean: return ado::adBoolean;
    case ColType::Blob: return ado::adLongVarBinary;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new ColType is left out.
    return ado::adVarChar;
}

// The key is checked after all columns are parsed, ignoring case, so a misspelt key name throws
// here rather than later in the database. An empty key is allowed and brings in a surrogate
// column.
TableDef TableDef::make(const QString& name, const QStringList& columnDefinitions, const QStringList& key,
                        bool workTable)
{
    TableDef t;
    t.name = name;
    t.key = key;
    t.workTable = workTable;
    for (const QString& d : columnDefinitions)
        t.columns.append(ColumnDef::parse(d));
    for (const QString& k : key) {
        if (!t.column(k))
            throw Error(err::InvalidProcedureCall, QStringLiteral("Key column %1 is not a column of %2").arg(k, name));
    }
    // The surrogate goes last, so the declared columns keep their positions. The key member stays
    // empty; keyColumns() is what names the surrogate.
    if (key.isEmpty()) {
        ColumnDef s;
        s.name = QString::fromLatin1(kSurrogateKey);
        s.type = ColType::BigInt;
        s.nullable = false;
        s.surrogate = true;
        t.columns.append(s);
    }
    return t;
}

// Both lists are checked before the rule is set, so a failed call leaves the table as it was. Even
// an empty Replacement sets it, which is how one-row tables such as MailSend differ from tables
// with no rule. For MENUITEM the scope is code, with one row per code and name.
TableDef& TableDef::replacedAs(const Replacement& replacement)
{
    for (const QString& c : replacement.scope + replacement.oneRowPer)
        if (!column(c))
            throw Error(err::InvalidProcedureCall, QStringLiteral("Column %1 is not a column of %2").arg(c, name));
    replaced = replacement;
    return *this;
}

// The pointer leads into the table's own column list, so it must not be kept once columns are
// added or the table is gone; null means no such column.
const ColumnDef* TableDef::column(const QString& columnName) const
{
    // The length first: a name of another length is never the same name, whatever its case, and
    // every select asks this for each of its columns.
    for (const ColumnDef& c : columns)
        if (c.name.size() == columnName.size() && c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TableDef::keyColumns() const
{
    return key.isEmpty() ? QStringList{QString::fromLatin1(kSurrogateKey)} : key;
}

QString TableDef::signature() const
{
    // Column types are written as their enumeration numbers, so reordering ColType changes the
    // signature of tables that did not change. The secret mark is not written, and setting it
    // leaves the signature alone.
    QString s = name + (workTable ? QStringLiteral(" work") : QString()) + QStringLiteral(" key ") + key.join(',');
    for (const ColumnDef& c : columns)
        s += QStringLiteral("|%1 %2 %3 %4 %5").arg(c.name).arg(int(c.type)).arg(c.width).arg(c.scale).arg(c.nullable);
    for (const IndexDef& i : indexes)
        s += QStringLiteral("|index %1 (%2)").arg(i.name, i.columns.join(u','));
    for (const IndexDef& i : jointStatistics)
        s += QStringLiteral("|statistics %1 (%2)").arg(i.name, i.columns.join(u','));
    if (replaced)
        s += QStringLiteral("|replaced over (%1) one row per (%2)")
                 .arg(replaced->scope.join(u','), replaced->oneRowPer.join(u','));
    // The engines' wall is made from the money columns (PostgreSQL's triggers in a template).
    if (money)
        s += QStringLiteral("|money ") + money->signature();
    return s;
}

MoneyDeclaration::MoneyDeclaration(const char* table, std::initializer_list<MoneyColumn> columns,
                                   PlaceholderRows placeholders)
    : table_(QString::fromLatin1(table)), columns_(columns), placeholders_(std::move(placeholders))
{
    for (const MoneyColumn& c : columns_)
        roles_.insert(QString::fromLatin1(c.name).toUpper(), c.roles);
}

// Tries the name as given first, which succeeds without a conversion when it is already in upper
// case; otherwise " amt " is looked up as "AMT". An undeclared column has no roles.
MoneyRoles MoneyDeclaration::rolesOf(const QString& column) const
{
    if (roles_.isEmpty())
        return {};
    const auto it = roles_.constFind(column);
    if (it != roles_.cend())
        return *it;
    return roles_.value(column.trimmed().toUpper());
}

// When several columns carry the role, the first in declaration order is returned; when none does,
// an empty string.
QString MoneyDeclaration::columnOf(MoneyRole role) const
{
    for (const MoneyColumn& c : columns_)
        if (c.roles.testFlag(role))
            return QString::fromLatin1(c.name).toUpper();
    return {};
}

QStringList MoneyDeclaration::columnsOf(MoneyRole role) const
{
    QStringList out;
    for (const MoneyColumn& c : columns_)
        if (c.roles.testFlag(role))
            out.append(QString::fromLatin1(c.name).toUpper());
    return out;
}

QString MoneyDeclaration::signature() const
{
    QString s = table_ + u' ' + placeholders_.kindOfNoRegistration + (placeholders_.dischargeNotSet ? u'D' : u'-') +
                u' ' + placeholders_.kindsNotDated.join(u',') + (placeholders_.noRegistrationNotDated ? u'R' : u'-') +
                (placeholders_.packageNotDated ? u'P' : u'-');
    for (const MoneyColumn& c : columns_)
        s += QStringLiteral("|%1 %2").arg(QString::fromLatin1(c.name)).arg(c.roles.toInt());
    return s;
}

bool isMoneyTable(const QString& table)
{
    return moneyDeclaration(table) != nullptr;
}

// Without a money declaration every column of the table is returned, a surrogate key included.
// Names come back in lower case, whereas columnsOf() gives upper case.
QStringList moneyColumnsOf(const TableDef& table)
{
    QStringList out;
    for (const ColumnDef& c : table.columns)
        if (!table.money || table.money->isMoney(c.name))
            out.append(c.name.toLower());
    return out;
}

void SchemaRegistry::add(const TableDef& table)
{
    // A money table declares only columns it has.
    if (table.money)
        for (const MoneyColumn& c : table.money->declared())
            if (!table.column(QString::fromLatin1(c.name)))
                throw Error(err::InvalidProcedureCall, QStringLiteral("%1 declares a column %2 it does not have")
                                                           .arg(table.name, QString::fromLatin1(c.name)));
    for (const ColumnDef& c : table.columns)
        if (c.secret)
            noteSecret(table.name, c.name);
    const QString folded = table.name.toCaseFolded();
    if (auto it = index_.constFind(folded); it != index_.cend()) {
        // Replacing in place keeps the table's position, so the index stays right. The whole
        // definition is overwritten: indexes, statistics and secret marks attached to the earlier
        // one must be given again, while the names already noted as secret remain.
        tables_[*it] = table;
        return;
    }
    // The size before the append is the position the new table takes. The append may move the
    // list's storage, so pointers from table() or tables() must not be held across an add.
    index_.insert(folded, tables_.size());
    tables_.append(table);
}

namespace {

// The definition over the table's columns, named table_column1_column2... and the suffix, in
// place of one of the same name in the list.
void addColumnGroup(QList<TableDef>& tables, const QHash<QString, qsizetype>& index, const QString& table,
                    const QStringList& columns, QList<IndexDef> TableDef::*list, const QString& suffix)
{
    auto it = index.constFind(table.trimmed().toCaseFolded());
    if (it == index.cend() || columns.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("No table %1 to index").arg(table));
    TableDef& t = tables[*it];
    for (const QString& c : columns)
        if (!t.column(c))
            throw Error(err::InvalidProcedureCall, QStringLiteral("Index column %1 is not a column of %2").arg(c, table));
    // Indexing frmName and fldName of F5SETTINGS gives F5SETTINGS_frmName_fldName. Repeating the
    // call, in whatever case, replaces that entry; the same columns in another order make a second
    // one. The suffix keeps statistics from sharing a name with an index over the same columns.
    const QString name = t.name + QLatin1Char('_') + columns.join(QLatin1Char('_')) + suffix;
    (t.*list).removeIf([&](const IndexDef& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
    (t.*list).append(IndexDef{name, columns});
}

}  // namespace

void SchemaRegistry::addIndex(const QString& table, const QStringList& columns)
{
    addColumnGroup(tables_, index_, table, columns, &TableDef::indexes, QString());
}

void SchemaRegistry::addJointStatistics(const QString& table, const QStringList& columns)
{
    addColumnGroup(tables_, index_, table, columns, &TableDef::jointStatistics, QStringLiteral("_stats"));
}

void SchemaRegistry::markSecret(const QString& table, const QString& column)
{
    auto it = index_.constFind(table.trimmed().toCaseFolded());
    ColumnDef* found = nullptr;
    if (it != index_.cend())
        for (ColumnDef& c : tables_[*it].columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                found = &c;
    // An unknown table and an unknown column both end here, so a misspelt name stops registration
    // instead of leaving the column unmarked.
    if (!found)
        throw Error(err::InvalidProcedureCall, QStringLiteral("No column %1 in table %2 to mark secret").arg(column, table));
    found->secret = true;
    noteSecret(tables_[*it].name, found->name);
}

void SchemaRegistry::noteSecret(const QString& table, const QString& column)
{
    secretColumns_.insert(column.toCaseFolded());
    // Table and column names share one list without duplicates: marking USERROLE.lpass adds
    // "userrole" and "lpass".
    for (const QString& name : {table.toCaseFolded(), column.toCaseFolded()})
        if (!secretNames_.contains(name))
            secretNames_.append(name);
}

// Goes by the column name alone: once MailSend.Password is marked, a column called password in any
// other table is reported as secret too.
bool SchemaRegistry::isSecretColumn(const QString& column) const
{
    return secretColumns_.contains(column.toCaseFolded());
}

// Reads the marks on the table's current definition, not the noted names; an unknown table gives
// false.
bool SchemaRegistry::holdsSecret(const QString& table) const
{
    const TableDef* def = this->table(table);
    return def && std::any_of(def->columns.cbegin(), def->columns.cend(), [](const ColumnDef& c) { return c.secret; });
}

const TableDef* SchemaRegistry::table(const QString& name) const
{
    auto it = index_.constFind(name.trimmed().toCaseFolded());
    return it == index_.cend() ? nullptr : &tables_[*it];
}

QList<const TableDef*> SchemaRegistry::tables() const
{
    QList<const TableDef*> out;
    for (const TableDef& t : tables_)
        out.append(&t);
    return out;
}

// The four containers are emptied together, since index_ holds positions in tables_ and would
// otherwise point past its end.
void SchemaRegistry::clear()
{
    tables_.clear();
    index_.clear();
    secretColumns_.clear();
    secretNames_.clear();
}

QString SchemaRegistry::fingerprint() const
{
    // Tables are hashed in registration order, so registering the same tables in another order
    // gives another fingerprint. The result is the first 16 of SHA-1's 40 hex digits.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const TableDef& t : tables_)
        hash.addData(t.signature().toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(16));
}

SchemaRegistry& schema()
{
    // Built on the first call and shared by all callers; it starts empty, so the register
    // functions have to run before lookups find anything.
    static SchemaRegistry registry;
    return registry;
}

}  // namespace vitalora
