#include "billing/money_apply.h"

#include "billing/bill_amount.h"
#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/money_bounds.h"
#include "billing/money_guards.h"
#include "billing/money_table_rules.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/registration_money.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace vitalora {

namespace {

const QString kLive = QStringLiteral("(cancel is null or cancel <> 'Y')");

using R = MoneyRole;
using TableRules = MoneyTableRules;

const TableRules* rulesOf(const QString& table)
{
    return moneyTableRules(table);
}

QString text(const QVariant& value)
{
    return nullToText(value).trimmed();
}

bool sameText(const QVariant& a, const QVariant& b)
{
    return text(a).compare(text(b), Qt::CaseInsensitive) == 0;
}

const QVariant* valueOf(const RecordBuffer& row, const QString& column)
{
    const updateData* item = row.find(column);
    return item ? &item->colval : nullptr;
}

// Whether the row names a column the test holds for.
template <typename Test>
bool namesAny(const RecordBuffer& row, const Test& test)
{
    for (const auto& entry : row)
        if (test(entry.value.colname))
            return true;
    return false;
}

// What a value that should have been an amount holds, for the internal error that names it.
QString notAnAmount(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("nothing");
    if (value.isNull())
        return QStringLiteral("Null");
    return QString::fromLatin1(value.typeName()) + QLatin1Char(' ') + nullToText(value);
}

bool isLive(const QVariant& cancel)
{
    return text(cancel).toUpper() != u"Y";
}

// A stored or given date to the minute as stored, a placeholder and no date alike (none).
QDateTime minuteOrNone(const QVariant& value)
{
    const QDateTime when = toDateValue(value, QDateTime());
    return isPlaceholderDate(when) ? QDateTime() : toMinute(when);
}

// A stored row a change reaches, as the rules read it.
struct StoredRow {
    int change = -1;    // the row change that reaches it
    bool money = false; // deleted, or one of its dated columns changed
    const QHash<QString, int>* columns = nullptr; // where each column read stands in values
    QVariantList values;
    QVariant value(const QString& column) const
    {
        const int at = columns->value(column, -1);
        return at < 0 ? QVariant() : values.at(at);
    }
};

// The condition that picks the stored rows of the changes given (all of one table and one key).
SqlFragment keyCondition(const QStringList& columns, const QList<const RowChange*>& changes)
{
    if (columns.size() == 1) {
        QVariantList values;
        for (const RowChange* change : changes)
            values.append(change->keyValues.value(0));
        return sqlInList(values, true, true, columns.first());
    }
    // Changes that differ in their last key column only (a surgery's groups): that column in a
    // list, the others once.
    const qsizetype last = columns.size() - 1;
    const bool sharedHead = changes.size() > 1 && std::all_of(changes.cbegin(), changes.cend(), [&](const RowChange* c) {
        return c->keyValues.mid(0, last) == changes.first()->keyValues.mid(0, last);
    });
    if (sharedHead) {
        QStringList parts;
        for (qsizetype k = 0; k < last; ++k)
            parts.append(columns[k] + QStringLiteral(" = ?"));
        QVariantList values;
        for (const RowChange* change : changes)
            values.append(change->keyValues.value(last));
        return SqlFragment(QStringLiteral("(") + parts.join(QStringLiteral(" and ")) + QStringLiteral(" and"),
                           changes.first()->keyValues.mid(0, last)) +
               sqlInList(values, true, true, columns[last]) + QStringLiteral(")");
    }
    SqlFragment where(QStringLiteral("("));
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (i > 0)
            where = where + QStringLiteral(" or ");
        QStringList parts;
        for (const QString& column : columns)
            parts.append(column + QStringLiteral(" = ?"));
        where = where + SqlFragment(QStringLiteral("(") + parts.join(QStringLiteral(" and ")) + QStringLiteral(")"),
                                    changes[i]->keyValues);
    }
    return where + QStringLiteral(")");
}

QString keyOf(const QStringList& columns, const QVariantList& values)
{
    QStringList parts;
    for (qsizetype i = 0; i < columns.size(); ++i)
        parts.append(text(values.value(i)).toUpper());
    return parts.join(QChar(0x1f));
}

class Step {
public:
    Step(MoneyChange& change, Connection& c) : change_(change), c_(c) {}

    // The holds, in one order everywhere: a save that holds a receipt's PAYMENT row before it hands
    // its change over (a transfer, a previous adjustment: holdReceipt in ipd/bill/bill_adjustments)
    // holds it first; the step then holds the stored PAYMENT rows it changes as it reads them
    // (readStored), and the registrations' BILLS rows after (holdRegistrations), before its first
    // write. PAYMENT rows first, BILLS rows after, and those in the order of their numbers.
    QStringList run()
    {
        prepare();
        readStored();
        check();
        planRecounts();
        holdRegistrations();
        // The step's savepoint goes out with its first write and ends with the operation's release:
        // no statement of its own.
        Transaction savepoint(c_, Transaction::Opening::WithNext);
        write();
        // A day closed on another workstation while the change was made refuses it; a close
        // recorded now waits until the change is in.
        if (earliest_.isValid())
            checkStoredDate(earliest_, c_);
        checkClaims();
        // The registrations of the receipts the change's claims name are judged with the others.
        const QHash<QString, BoundBreach> after = boundBreachesOf(touched_, claimed_, c_);
        if (!after.isEmpty()) {
            // Outside a bound after the change: judged against the amounts before it, read once the
            // change is rolled back; what holds the money is named from the same state.
            savepoint.rollback();
            refuseGrownBreaches(after, touched_, documentsOfChange(), c_);
            Transaction again(c_, Transaction::Opening::WithNext);
            write();
            again.leaveToOuter();
            return touched_;
        }
        savepoint.leaveToOuter();
        return touched_;
    }

private:
    void touch(const QVariant& patno)
    {
        const QString p = text(patno);
        if (!p.isEmpty() && !touchedSet_.contains(p.toUpper())) {
            touchedSet_.insert(p.toUpper());
            touched_.append(p);
        }
    }
    void touchPaid(const QVariant& patno)
    {
        if (const QString p = text(patno); !p.isEmpty() && !paid_.contains(p, Qt::CaseInsensitive))
            paid_.append(p);
    }
    void touchTotals(const QVariant& patno)
    {
        if (const QString p = text(patno); !p.isEmpty() && !totals_.contains(p, Qt::CaseInsensitive))
            totals_.append(p);
    }
    // The numbers of the payment rows the change writes, stored or new: the documents a refusal of
    // it does not name as what to cancel.
    QStringList documentsOfChange() const
    {
        QStringList numbers;
        for (const RowChange& row : change_.rows) {
            const QString& number = rulesOf(row.table)->receiptNumber;
            if (number.isEmpty())
                continue;
            if (const QVariant* value = valueOf(row.values, number))
                numbers.append(text(*value));
            if (const qsizetype key = row.keyColumns.indexOf(number); key >= 0)
                numbers.append(text(row.keyValues.value(key)));
        }
        for (const StoredRow& stored : stored_)
            if (const QString& number = rulesOf(change_.rows[stored.change].table)->receiptNumber; !number.isEmpty())
                numbers.append(text(stored.value(number)));
        return numbers;
    }

    // The registrations the change touches and works out again, held before its first write in one
    // statement in the order of their numbers, with the registrations of the receipts its claims
    // name (which the statement makes known), when it works out a paid amount or one
    // registration's totals: two desks' saves on one registration, or their claims on one receipt,
    // are judged one after the other, and a paid amount summed after the hold counts every payment.
    // A registration whose row the change inserts is seen by no other save before the commit: it
    // is not held.
    void holdRegistrations()
    {
        if (!holds_)
            return;
        QStringList held;
        for (const QString& patno : std::as_const(touched_))
            if (!newRegistrations_.contains(patno.toUpper()))
                held.append(patno);
        for (const QStringList* list : {&paidPlan_, &totals_})
            for (const QString& patno : *list)
                if (!touchedSet_.contains(patno.toUpper()) && !newRegistrations_.contains(patno.toUpper()) &&
                    !held.contains(patno, Qt::CaseInsensitive))
                    held.append(patno);
        for (const QString& patno : holdBillRows(held, claimed_, c_))
            touch(patno);
    }

    // Which changes are money changes; the amounts in paise; the new rows' own dates bounded.
    void prepare()
    {
        money_.resize(change_.rows.size());
        for (qsizetype i = 0; i < change_.rows.size(); ++i) {
            RowChange& row = change_.rows[i];
            const TableRules* rules = rulesOf(row.table);
            if (!rules)
                throw Error(err::InvalidProcedureCall, row.table + QStringLiteral(" is not a table of money"),
                            QStringLiteral("applyMoneyChange"));
            if (row.action != RowAction::Insert && row.keyColumns.size() != row.keyValues.size())
                throw Error(err::InvalidProcedureCall, QStringLiteral("A row change of ") + row.table +
                                                           QStringLiteral(" names no key"),
                            QStringLiteral("applyMoneyChange"));
            for (QString& column : row.keyColumns)
                column = column.trimmed().toUpper();
            const bool recounts = change_.billAmountsWorkedOut;
            money_[i] = row.action != RowAction::Update ||
                        namesAny(row.values, [&](const QString& c) { return rules->judged(c, recounts); });
            const bool counted =
                row.action == RowAction::Update
                    ? money_[i] || namesAny(row.values, [&](const QString& c) { return rules->bounding(c); })
                    : true;
            // A bill's recount by its registration needs no stored row: its key is the registration.
            const bool billByPatno = row.table == u"BILLS" && row.keyColumns == QStringList{rules->registration};
            if (row.action != RowAction::Insert && counted && !(billByPatno && !money_[i]))
                needsStored_.insert(i);
            else if (billByPatno && counted)
                touch(row.keyValues.value(0));
            checkNewValues(int(i), row, *rules);
        }
        for (const QString& patno : std::as_const(change_.recount)) {
            touch(patno);
            touchTotals(patno);
        }
    }

    void checkNewValues(int i, RowChange& row, const TableRules& rules)
    {
        if (row.action == RowAction::Delete)
            return;
        const updateData* qty = rules.quantity.isEmpty() ? nullptr : row.values.find(rules.quantity);
        const bool signedRow = change_.stockOnly || (qty && toNumber(qty->colval) < 0);
        // Every amount comes as one (its caller made it, by its rounding or by the typed text's
        // rule): a number, a text or a Null there is the caller's fault. The captions are made only
        // for a refusal.
        for (const QString& column : rules.amounts)
            if (const updateData* item = row.values.find(column)) {
                const Amount* amount = Amount::in(item->colval);
                if (!amount)
                    throw Error(err::InvalidProcedureCall,
                                row.table + QLatin1Char('.') + column + QStringLiteral(" is given ") +
                                    notAnAmount(item->colval) + QStringLiteral(", not an amount"),
                                QStringLiteral("applyMoneyChange"));
                const bool signedAmount = signedRow || rules.signedColumns.contains(column);
                if (!amount->refusal(QString(), signedAmount).isEmpty()) {
                    const QString caption = captionOf(row);
                    throw SaveRefused(amount->refusal(
                        caption.contains(QLatin1String("%1")) ? caption.arg(column.toLower()) : caption, signedAmount));
                }
            }
        if (const QVariant* date = valueOf(row.values, rules.entryDate)) {
            const QDateTime when = toDateValue(*date, QDateTime());
            // A placeholder only where the declaration puts one (the opening stock's lines): any
            // other entry date so dated is out of bounds.
            const auto given = [&row](const QString& column) {
                const QVariant* v = valueOf(row.values, column);
                return v ? *v : QVariant();
            };
            if (row.action == RowAction::Insert && placeholderEntry(rules, given, when)) {
                placeholderRows_.insert(i);
            } else {
                if (!entryDateRefusal(when, QString()).isEmpty())
                    throw SaveRefused(entryDateRefusal(when, captionOf(row, true)));
                // A stored row's new date is judged against the close only when it moves, a new
                // line's only when no stored line of the same money stands for it (check()).
                if (row.action == RowAction::Insert && row.table != u"BILLTR")
                    earliest(when);
            }
        } else if (row.action == RowAction::Insert && !rules.receiptNumber.isEmpty()) {
            throw SaveRefused(captionOf(row, true) + QStringLiteral(" is not a date"));
        }
        // A new row's other dates, each a moment of its own unless the row's role leaves it not
        // yet set; a date the row does not give is none.
        // A new bill line that holds none is judged once the lines it replaces are read: it keeps
        // what a stored line of its item holds there (matchLines).
        if (row.action == RowAction::Insert) {
            const auto given = [&row](const QString& column) {
                const QVariant* v = valueOf(row.values, column);
                return v ? *v : QVariant();
            };
            for (const QString& column : momentColumnsOf(row.table)) {
                if (row.table != u"BILLTR")
                    judgeMoment(row, rules, column, given(column), given);
                else if (!notYetDated(rules, column, given) &&
                         !entryDateRefusal(toDateValue(given(column), QDateTime()), QString()).isEmpty())
                    undatedLines_.append({i, column});
            }
        }
        // A discharge's date: within the bound, and a new bill's day open. Not discharged, the
        // date holds a placeholder.
        if (const QVariant* discharge = rules.discharge.isEmpty() ? nullptr : valueOf(row.values, rules.discharge);
            discharge && text(*discharge).toUpper() == u"Y") {
            const QVariant* date = valueOf(row.values, rules.dischargeDate);
            const QDateTime when = toMinute(toDateValue(date ? *date : QVariant(), QDateTime()));
            if (date || row.action == RowAction::Insert)
                if (const QString refusal = entryDateRefusal(when, QStringLiteral("The discharge date"));
                    !refusal.isEmpty())
                    throw SaveRefused(refusal);
            if (row.action == RowAction::Insert)
                earliest(when);
        }
        if (!rules.receiptNumber.isEmpty()) {
            const QVariant* number = valueOf(row.values, rules.receiptNumber);
            if ((row.action == RowAction::Insert && (!number || text(*number).isEmpty())) ||
                (row.action == RowAction::Update && number && text(*number).isEmpty()))
                throw SaveRefused(QStringLiteral("A payment row cannot be saved without a receipt number: nothing was "
                                                 "saved"));
            if (row.action == RowAction::Insert) {
                const QVariant* patno = valueOf(row.values, rules.registration);
                touchPaid(patno ? *patno : QVariant());
            }
        }
        if (row.action == RowAction::Insert) {
            const updateData* patno = rules.registration.isEmpty() ? nullptr : row.values.find(rules.registration);
            // A save's lines come registration by registration: the last one settles most.
            if (patno && !(row.table == lastTable_ && patno->colval == lastPatno_)) {
                lastTable_ = row.table;
                lastPatno_ = patno->colval;
                touch(patno->colval);
                if (row.table == u"BILLS")
                    newRegistrations_.insert(text(patno->colval).toUpper());
                if (row.table == u"BILLTR") {
                    touchTotals(patno->colval);
                    insertedLinesOf_.insert(text(patno->colval).toUpper());
                }
            }
        }
    }

    // Whether a row's entry date holds a placeholder by its declaration: a placeholder date in a
    // row of no registration of the declared kind (the opening stock's lines). value(column) gives
    // the row's value of a column.
    template <typename Value>
    static bool placeholderEntry(const TableRules& rules, const Value& value, const QDateTime& date)
    {
        const QString& kind = rules.money->placeholders().kindOfNoRegistration;
        return !kind.isEmpty() && isPlaceholderDate(date) && text(value(rules.registration)).isEmpty() &&
               text(value(rules.kind)).compare(kind, Qt::CaseInsensitive) == 0;
    }
    static bool placeholderEntry(const TableRules& rules, const StoredRow& stored)
    {
        return placeholderEntry(
            rules, [&stored](const QString& column) { return stored.value(column); },
            toDateValue(stored.value(rules.entryDate), QDateTime()));
    }

    // How a refusal names a table's rows: its amount, its entry date, and a row known by its own
    // number (document: the word before it).
    struct Captions {
        const char* table;
        const char* amount;
        const char* date;
        const char* document;
    };
    static const Captions* captionsOf(const QString& table)
    {
        static const Captions kCaptions[] = {
            {"BILLTR", "The line's %1", "The date of a line", ""},
            {"CONSDETL", "A concession", "The time of a concession", ""},
            {"PAYADJUST", "The adjustment's amount", "The adjustment date", "adjustment "},
            {"BILLS", "The bill's amount", "The registration date", ""},
        };
        for (const Captions& c : kCaptions)
            if (table == QLatin1String(c.table))
                return &c;
        return nullptr;
    }

    // How a refusal names the row's amount (date false) or its entry date (date true).
    static QString captionOf(const RowChange& row, bool date = false)
    {
        if (const QString& receipt = rulesOf(row.table)->receiptNumber; !receipt.isEmpty()) {
            const QVariant* number = valueOf(row.values, receipt);
            return (date ? QStringLiteral("The date of ") : QStringLiteral("The amount of ")) +
                   (number ? text(*number) : text(row.keyValues.value(0)));
        }
        if (const Captions* c = captionsOf(row.table))
            return QString::fromLatin1(date ? c->date : c->amount);
        return {};
    }

    // The dated columns of the table whose every value is a moment of its own
    // (MoneyTableRules::datesAMoment), from its definition, in capitals.
    const QStringList& momentColumnsOf(const QString& table)
    {
        if (const auto found = momentColumns_.constFind(table); found != momentColumns_.cend())
            return *found;
        QStringList columns;
        const TableRules& rules = *rulesOf(table);
        if (const TableDef* definition = c_.findTable(table))
            for (const ColumnDef& column : definition->columns)
                if (column.type == ColType::DateTime && rules.datesAMoment(column.name))
                    columns.append(column.name.toUpper());
        return *momentColumns_.insert(table, columns);
    }

    // Whether the row's role makes the column's date one not yet set (PlaceholderRows): a
    // registration of a kind that has no such date, a row of no registration, a package line.
    // value(column) gives the row's value of a column.
    template <typename Value>
    static bool notYetDated(const TableRules& rules, const QString& column, const Value& value)
    {
        if (!rules.money->has(column, R::NotYetSet))
            return false;
        const PlaceholderRows& rows = rules.money->placeholders();
        return (!rules.kind.isEmpty() && rows.kindsNotDated.contains(text(value(rules.kind)), Qt::CaseInsensitive)) ||
               (rows.noRegistrationNotDated && !rules.registration.isEmpty() &&
                text(value(rules.registration)).isEmpty()) ||
               (rows.packageNotDated && !rules.package.isEmpty() && !text(value(rules.package)).isEmpty());
    }

    // A date given to one of the row's dated columns: within the bound, 1 January 1900 00:00 and
    // the zero date (one value with no date) refused, unless the row's role leaves it not yet set.
    // The refusal names the column and the row's document ("the from date of line 3 of IP1").
    template <typename Value>
    static void judgeMoment(const RowChange& row, const TableRules& rules, const QString& column, const QVariant& given,
                            const Value& value)
    {
        if (notYetDated(rules, column, value))
            return;
        const QDateTime when = toDateValue(given, QDateTime());
        if (entryDateRefusal(when, QString()).isEmpty())
            return;
        QString caption = column.toLower();
        for (const MoneyColumn& declared : rules.money->declared())
            if (declared.caption && column.compare(QLatin1String(declared.name), Qt::CaseInsensitive) == 0)
                caption = QString::fromLatin1(declared.caption);
        throw SaveRefused(entryDateRefusal(when, QStringLiteral("The ") + caption + QStringLiteral(" of ") +
                                                     documentOf(row, rules, value)));
    }

    // How a refusal names the row's document: a line by its number and its registration, a
    // registration by its number, any other row (a panel's adjustment) by its table's word and key.
    template <typename Value>
    static QString documentOf(const RowChange& row, const TableRules& rules, const Value& value)
    {
        const QString patno = rules.registration.isEmpty() ? QString() : text(value(rules.registration));
        if (!rules.lineNumber.isEmpty()) {
            const QString line = text(value(rules.lineNumber));
            return (line.isEmpty() ? QStringLiteral("a line") : QStringLiteral("line ") + line) +
                   (patno.isEmpty() ? QString() : QStringLiteral(" of ") + patno);
        }
        if (!patno.isEmpty())
            return patno;
        const Captions* captions = captionsOf(row.table);
        return QString::fromLatin1(captions ? captions->document : "") + text(value(rules.key));
    }

    // The earliest day the change reaches, judged against the close once. A date a placeholder
    // stands in by definition is never given here.
    void earliest(const QDateTime& date)
    {
        if (date.isValid() && (!earliest_.isValid() || date < earliest_))
            earliest_ = date;
    }

    // The stored rows of the updates and deletions, one statement per table and key.
    void readStored()
    {
        QHash<QString, QList<int>> groups;
        QStringList order;
        for (int i : std::as_const(needsStored_)) {
            const RowChange& row = change_.rows[i];
            const QString group = row.table + QLatin1Char('|') + row.keyColumns.join(QLatin1Char(','));
            if (!groups.contains(group))
                order.append(group);
            groups[group].append(i);
        }
        std::sort(order.begin(), order.end());
        for (const QString& group : std::as_const(order)) {
            const QList<int>& members = groups[group];
            const RowChange& first = change_.rows[members.first()];
            const TableRules& rules = *rulesOf(first.table);
            // A deletion is a money change whatever its row holds: the money columns an update
            // names are read only to see whether it changes them.
            QStringList columns = first.keyColumns;
            for (const QString& column : rules.stored)
                if (!columns.contains(column))
                    columns.append(column);
            const TableDef* definition = c_.findTable(first.table);
            // The dates of the lines that new lines holding none may keep (matchLines).
            if (first.table == u"BILLTR" && !undatedLines_.isEmpty())
                for (const QString& column : momentColumnsOf(first.table))
                    if (!columns.contains(column))
                        columns.append(column);
            for (int i : members)
                if (money_[i] && change_.rows[i].action == RowAction::Update)
                    for (const auto& entry : std::as_const(change_.rows[i].values)) {
                        const QString& column = entry.value.colname;
                        if (rules.judged(column, change_.billAmountsWorkedOut) && !columns.contains(column) &&
                            definition && definition->column(column))
                            columns.append(column);
                    }
            columnsRead_.push_back(std::make_unique<QHash<QString, int>>());
            QHash<QString, int>& at = *columnsRead_.back();
            for (qsizetype k = 0; k < columns.size(); ++k)
                at.insert(columns[k], int(k));
            QHash<QString, int> byKey;
            QList<const RowChange*> changes;
            for (int i : members) {
                byKey.insert(keyOf(change_.rows[i].keyColumns, change_.rows[i].keyValues), i);
                changes.append(&change_.rows[i]);
            }
            // With no day close in force a registration's lines that go are judged only by the
            // refunds' reversals and cancelled lines among them: only those are read.
            const bool onlyMarked = first.table == u"BILLTR" && first.keyColumns.contains(rules.registration) &&
                                    undatedLines_.isEmpty() && !isYes(getTuning(QStringLiteral("sydayclose"))) &&
                                    std::all_of(changes.cbegin(), changes.cend(),
                                                [](const RowChange* r) { return r->action == RowAction::Delete; });
            if (onlyMarked)
                for (const RowChange* r : std::as_const(changes)) {
                    const QVariant patno = r->keyValues.value(int(r->keyColumns.indexOf(rules.registration)));
                    touch(patno);
                    touchTotals(patno);
                }
            // The stored payment rows the change writes are held as they are read, before the
            // registrations (run() names the order of the holds).
            const QString held = first.table == u"PAYMENT" ? c_.dialect().lockRowsClause() : QString();
            for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                                          QStringLiteral(" from ") + first.table +
                                                          QStringLiteral(" where ")) +
                                                  keyCondition(first.keyColumns, changes) +
                                                  (onlyMarked ? QStringLiteral(" and (%1 < 0 or %2 = 'C')")
                                                                    .arg(rules.quantity, rules.status)
                                                              : QString()) +
                                                  held,
                                              adOpenStatic, adLockReadOnly, &c_);
                 !rs.eof(); rs.moveNext()) {
                StoredRow stored;
                stored.columns = &at;
                stored.values.reserve(columns.size());
                for (qsizetype k = 0; k < columns.size(); ++k)
                    stored.values.append(rs.value(int(k)));
                const QVariantList key = stored.values.mid(0, first.keyColumns.size());
                stored.change = byKey.value(keyOf(first.keyColumns, key), -1);
                if (stored.change < 0)
                    continue;
                const RowChange& row = change_.rows[stored.change];
                stored.money = row.action == RowAction::Delete ||
                               (money_[stored.change] && changesAny(stored, row.values, rules, [&](const QString& c) {
                                    return rules.judged(c, change_.billAmountsWorkedOut);
                                }));
                stored_.append(stored);
            }
        }
    }

    // Every stored row a money change reaches, and the links.
    void check()
    {
        QStringList receipts; // stored receipts a money change reaches
        for (const StoredRow& stored : std::as_const(stored_)) {
            const RowChange& row = change_.rows[stored.change];
            const TableRules& rules = *rulesOf(row.table);
            const QVariant patno = stored.value(rules.registration);
            if (change_.stockOnly && !text(patno).isEmpty())
                continue; // a registration's line: not reached
            touch(patno);
            if (!rules.receiptNumber.isEmpty())
                touchPaid(patno);
            if (row.table == u"BILLTR" &&
                (money_[stored.change] || namesAny(row.values, [&](const QString& c) { return rules.bounding(c); })))
                touchTotals(patno);
            if (row.table == u"BILLTR" && row.action == RowAction::Delete) {
                replaced_.append(&stored);
                continue;
            }
            if (!stored.money)
                continue;
            // A stored row's dated column given a new moment: as a new row's. One that keeps its
            // stored moment (a placeholder of older data among them) is no change.
            if (row.action == RowAction::Update) {
                const auto value = [&](const QString& column) {
                    const QVariant* v = valueOf(row.values, column);
                    return v ? *v : stored.value(column);
                };
                for (const QString& column : momentColumnsOf(row.table))
                    if (const QVariant* given = valueOf(row.values, column);
                        given && minuteOrNone(*given) != minuteOrNone(stored.value(column)))
                        judgeMoment(row, rules, column, *given, value);
            }
            // A bill's discharge alone moves its discharge day, not its registration's: any other
            // of its money changed moves its day.
            const bool entryMoves = rules.discharge.isEmpty() || row.action == RowAction::Delete ||
                                    changesAny(stored, row.values, rules, [&](const QString& c) {
                                        return rules.judged(c, change_.billAmountsWorkedOut) && c != rules.discharge &&
                                               c != rules.dischargeDate;
                                    });
            if (entryMoves && !placeholderEntry(rules, stored))
                earliest(toDateValue(stored.value(rules.entryDate), QDateTime()));
            // The day a stored row moves to.
            if (const QVariant* moved = valueOf(row.values, rules.entryDate); moved && entryMoves)
                earliest(toDateValue(*moved, QDateTime()));
            if (!rules.discharge.isEmpty())
                judgeDischarge(stored, row.values, rules);
            if (!rules.receiptNumber.isEmpty()) {
                if (const QString number = text(stored.value(rules.receiptNumber));
                    !number.isEmpty() && !receipts.contains(number, Qt::CaseInsensitive))
                    receipts.append(number);
                if (const QVariant* to = valueOf(row.values, rules.registration))
                    touchPaid(*to), touch(*to);
            }
            if (row.table == u"BILLTR")
                checkLine(stored, row);
        }
        // The receipts that a new or changed refund or previous adjustment names (its stored kind
        // and receipt where the change leaves them as they are).
        QHash<int, const StoredRow*> storedOf;
        for (const StoredRow& stored : std::as_const(stored_))
            if (change_.rows[stored.change].table == u"PAYMENT")
                storedOf.insert(stored.change, &stored);
        for (int i = 0; i < change_.rows.size(); ++i) {
            const RowChange& row = change_.rows[i];
            const TableRules& rules = *rulesOf(row.table);
            if (rules.receiptClaim.isEmpty() || row.action == RowAction::Delete || !money_[i])
                continue;
            const StoredRow* stored = storedOf.value(i);
            const auto columnOf = [&](const QString& column) {
                const QVariant* value = valueOf(row.values, column);
                return value ? text(*value) : stored ? text(stored->value(column)) : QString();
            };
            const QString named = columnOf(rules.receiptClaim);
            const QString kind = columnOf(rules.kind).toUpper();
            if (named.isEmpty() || !receiptClaimKinds().contains(kind))
                continue;
            if (!claimed_.contains(named, Qt::CaseInsensitive))
                claimed_.append(named);
            // A live previous adjustment the change writes or changes: judged against its receipt's
            // registration (checkClaims). One stored and saved again unchanged is not.
            const QVariant* cancel = valueOf(row.values, rules.cancel);
            const bool live = isLive(cancel ? *cancel : stored ? stored->value(rules.cancel) : QVariant());
            if (kind == u"BK" && live && (!stored || stored->money))
                adjustments_.append({named.toUpper(), columnOf(rules.registration).toUpper()});
        }
        for (const QString& patno : std::as_const(change_.registrations))
            touch(patno);
        matchLines();
        checkReceiptLinks(receipts);
    }

    // What a line's money is: a stored line replaced by a new one of the same money is kept as it
    // was (its day is not judged, nor the new one's). A running room stay grows with every day it
    // runs: its start and rate are its money.
    using LineMoney = std::tuple<QString, QString, qint64, qint64, qint64, qint64, bool, bool>;
    static LineMoney lineMoney(const QVariant& patno, const QVariant& icode, const QVariant& power,
                               const QVariant& date, const QVariant& qty, const QVariant& rate, const QVariant& amt,
                               const QVariant& adate, const QVariant& status)
    {
        const QString code = text(icode).toUpper();
        const bool runningStay = !code.isEmpty() && text(power).compare(code, Qt::CaseInsensitive) == 0 &&
                                 text(adate).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
        const double quantity = toNumber(qty);
        return {text(patno).toUpper(),
                code,
                minuteOf(date),
                amountInPaise(toNumber(rate)),
                runningStay ? 0 : qRound64(quantity * 1000),
                runningStay ? 0 : amountInPaise(toNumber(amt)),
                text(status).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0,
                quantity < 0};
    }
    // The minute of a line's day and time as the clock on the wall shows it (as it is stored): no
    // time zone is looked up for it. 0 when it is no date.
    static qint64 minuteOf(const QVariant& date)
    {
        QDateTime when = toDateValue(date, QDateTime());
        if (!when.isValid())
            return 0;
        if (when.timeSpec() != Qt::LocalTime)
            when = when.toLocalTime();
        const QTime time = when.time();
        return when.date().toJulianDay() * 1440 + time.hour() * 60 + time.minute();
    }
    // A line's money by its declaration's roles: its registration, item, room, day, quantity, rate,
    // amount, running mark and status.
    static const TableRules& lineRules()
    {
        static const TableRules& rules = *rulesOf(QStringLiteral("BILLTR"));
        return rules;
    }
    static LineMoney storedLineMoney(const StoredRow& s)
    {
        const TableRules& c = lineRules();
        return lineMoney(s.value(c.registration), s.value(c.item), s.value(c.roomCode), s.value(c.entryDate),
                         s.value(c.quantity), s.value(c.rate), s.value(c.lineAmount), s.value(c.runningStay),
                         s.value(c.status));
    }
    static LineMoney newLineMoney(const RecordBuffer& row)
    {
        const TableRules& c = lineRules();
        const auto value = [&row](const QString& column) {
            const QVariant* v = valueOf(row, column);
            return v ? *v : QVariant();
        };
        return lineMoney(value(c.registration), value(c.item), value(c.roomCode), value(c.entryDate),
                         value(c.quantity), value(c.rate), value(c.lineAmount), value(c.runningStay),
                         value(c.status));
    }

    // The lines the change removes against those it writes, matched by their money: what is
    // removed or added is judged (its day open; a removed reversal or cancelled line refused when
    // lines are written in its place); what stands for itself is not. Each line's money is worked
    // out once; both sides sorted by it are walked together, lines of the same money paired in the
    // order they come.
    void matchLines()
    {
        const TableRules& rules = lineRules();
        // A new line's date that holds no moment is taken where a stored line of its registration
        // and item that the change removes held the same: the line is written again as it was.
        for (const auto& [i, column] : std::as_const(undatedLines_)) {
            const RowChange& row = change_.rows[i];
            const auto given = [&row](const QString& c) {
                const QVariant* v = valueOf(row.values, c);
                return v ? *v : QVariant();
            };
            const bool kept = std::any_of(replaced_.cbegin(), replaced_.cend(), [&](const StoredRow* s) {
                return sameText(s->value(rules.registration), given(rules.registration)) &&
                       sameText(s->value(rules.item), given(rules.item)) &&
                       minuteOrNone(s->value(column)) == minuteOrNone(given(column));
            });
            if (!kept)
                judgeMoment(row, rules, column, given(column), given);
        }
        const QString& date = rules.entryDate;
        QList<int> added;
        for (int i = 0; i < change_.rows.size(); ++i) {
            const RowChange& row = change_.rows[i];
            if (row.table == u"BILLTR" && row.action == RowAction::Insert)
                added.append(i);
        }
        // A line whose date holds a placeholder (the opening stock's) has no day.
        const auto newDate = [&](int i) {
            const QVariant* v = placeholderRows_.contains(i) ? nullptr : valueOf(change_.rows[i].values, date);
            return toDateValue(v ? *v : QVariant(), QDateTime());
        };
        if (replaced_.isEmpty() || change_.judgesEveryLine) {
            // Nothing removed, or nothing standing for what is: every line written is new, judged
            // by its own day, and every line removed is judged by its stored day.
            for (const StoredRow* s : std::as_const(replaced_)) {
                if (!placeholderEntry(rules, *s))
                    earliest(toDateValue(s->value(date), QDateTime()));
                checkLine(*s, change_.rows[s->change]);
            }
            for (int i : std::as_const(added))
                earliest(newDate(i));
            return;
        }
        std::vector<std::pair<LineMoney, int>> removed;
        std::vector<std::pair<LineMoney, int>> written;
        std::vector<char> removedStays(size_t(replaced_.size()), 0);
        if (!added.isEmpty()) {
            removed.reserve(size_t(replaced_.size()));
            for (qsizetype k = 0; k < replaced_.size(); ++k)
                removed.emplace_back(storedLineMoney(*replaced_[k]), int(k));
            written.reserve(size_t(added.size()));
            for (int i : std::as_const(added))
                written.emplace_back(newLineMoney(change_.rows[i].values), i);
            std::sort(removed.begin(), removed.end());
            std::sort(written.begin(), written.end());
        }
        size_t r = 0;
        for (size_t w = 0; w < written.size();) {
            if (r < removed.size() && removed[r].first < written[w].first) {
                ++r;
            } else if (r < removed.size() && !(written[w].first < removed[r].first)) {
                removedStays[size_t(removed[r].second)] = 1;
                ++r;
                ++w;
            } else {
                earliest(newDate(written[w].second));
                ++w;
            }
        }
        for (qsizetype k = 0; k < replaced_.size(); ++k) {
            const StoredRow* s = replaced_[k];
            if (removedStays[size_t(k)]) {
                if (change_.keepsMarkedLines)
                    checkLine(*s, change_.rows[s->change]);
                continue;
            }
            if (!placeholderEntry(rules, *s))
                earliest(toDateValue(s->value(date), QDateTime()));
            checkLine(*s, change_.rows[s->change]);
        }
    }

    // A line a refund reversed or a cancelled visit's line is never replaced nor revived.
    void checkLine(const StoredRow& stored, const RowChange& row)
    {
        const TableRules& rules = lineRules();
        const bool reversed = toNumber(stored.value(rules.quantity)) < 0;
        const bool cancelled = text(stored.value(rules.status)).toUpper() == u"C";
        if (!reversed && !cancelled)
            return;
        if (row.action == RowAction::Delete) {
            if (change_.removesWhole ||
                !insertedLinesOf_.contains(text(stored.value(rules.registration)).toUpper()))
                return;
        } else {
            const QVariant* qty = valueOf(row.values, rules.quantity);
            const QVariant* status = valueOf(row.values, rules.status);
            const bool revived = (reversed && qty && toNumber(*qty) > 0) ||
                                 (cancelled && status && text(*status).toUpper() != u"C");
            if (!revived)
                return;
        }
        if (reversed)
            throw SaveRefused(QStringLiteral("These lines were given back by a refund: cancel that refund before they "
                                             "are saved again"));
        throw SaveRefused(QStringLiteral("A visit of these lines was cancelled: they cannot be saved again"));
    }

    // A stored receipt that a live refund or previous adjustment names keeps its amount, date,
    // registration, kind and cancel mark, and stays: one read for every receipt the change reaches.
    void checkReceiptLinks(const QStringList& receipts)
    {
        if (receipts.isEmpty())
            return;
        // The claims the change itself removes or cancels do not hold their receipt.
        const TableRules& rules = *rulesOf(QStringLiteral("PAYMENT"));
        QSet<QString> going;
        for (const StoredRow& stored : std::as_const(stored_)) {
            const RowChange& row = change_.rows[stored.change];
            if (row.table != rules.money->table())
                continue;
            const QVariant* cancel = valueOf(row.values, rules.cancel);
            if (row.action == RowAction::Delete || (cancel && !isLive(*cancel)))
                going.insert(text(stored.value(rules.receiptNumber)).toUpper());
        }
        QHash<QString, std::pair<QString, QString>> claims; // receipt -> claim number, kind
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select agnstrect, rectno, ptype from PAYMENT where ") + kLive +
                             QStringLiteral(" and ptype in ")) +
                     sqlInList(receiptClaimKinds(), false, false, QString(), true) + QStringLiteral(" and ") +
                     sqlInList(receipts, false, true, QStringLiteral("agnstrect")) +
                     SqlFragment(QStringLiteral(" order by rectno")),
                 adOpenStatic, adLockReadOnly, &c_);
             !rs.eof(); rs.moveNext()) {
            const QString receipt = text(rs.value(0)).toUpper();
            if (!going.contains(text(rs.value(1)).toUpper()) && !claims.contains(receipt))
                claims.insert(receipt, {text(rs.value(1)), text(rs.value(2)).toUpper()});
        }
        if (claims.isEmpty())
            return;
        for (const StoredRow& stored : std::as_const(stored_)) {
            const RowChange& row = change_.rows[stored.change];
            if (row.table != rules.money->table() || !stored.money)
                continue;
            const QString receipt = text(stored.value(rules.receiptNumber));
            const auto claim = claims.constFind(receipt.toUpper());
            if (claim == claims.constEnd())
                continue;
            if (row.action == RowAction::Delete || changesReceipt(stored, row.values, rules))
                throw SaveRefused(claimedReceiptRefusal(receipt, claim->first, claim->second));
        }
    }

    // A stored bill's discharge that the change makes, moves or undoes: the day it leaves and the
    // day it comes to are judged (a bill not discharged carries no discharge day: its date holds a
    // placeholder).
    void judgeDischarge(const StoredRow& stored, const RecordBuffer& values, const TableRules& rules)
    {
        const bool wasOut = text(stored.value(rules.discharge)).toUpper() == u"Y";
        const QVariant* discharge = valueOf(values, rules.discharge);
        const bool isOut = discharge ? text(*discharge).toUpper() == u"Y" : wasOut;
        const QDateTime was = toMinute(toDateValue(stored.value(rules.dischargeDate), QDateTime()));
        const QVariant* date = valueOf(values, rules.dischargeDate);
        const QDateTime now = date ? toMinute(toDateValue(*date, QDateTime())) : was;
        if (wasOut == isOut && (!isOut || was == now))
            return;
        if (wasOut)
            earliest(was);
        // A discharge that carries no date is judged by the bill's own day.
        if (isOut)
            earliest(now.isValid() ? now : toDateValue(stored.value(rules.entryDate), QDateTime()));
    }

    // Whether the values change one of the stored row's columns that the test names: by the
    // column's type, dates to the minute as stored (a placeholder and no date alike), numbers to
    // the paisa (a quantity to its thousandth), texts trimmed in any case (empty and null alike).
    template <typename Test>
    bool changesAny(const StoredRow& stored, const RecordBuffer& values, const TableRules& rules,
                    const Test& test) const
    {
        const TableDef* definition = c_.findTable(rules.money->table());
        for (const auto& entry : values) {
            const QString& column = entry.value.colname;
            if (!test(column))
                continue;
            const QVariant& value = entry.value.colval;
            const QVariant was = stored.value(column);
            const ColumnDef* def = definition ? definition->column(column) : nullptr;
            const bool date = def ? def->type == ColType::DateTime
                                  : value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
            const bool number = def ? def->isNumber()
                                    : value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                                          value.typeId() == QMetaType::LongLong;
            if (date) {
                if (minuteOrNone(value) != minuteOrNone(was))
                    return true;
            } else if (number) {
                if (column == rules.quantity ? qRound64(toNumber(value) * 1000) != qRound64(toNumber(was) * 1000)
                                             : amountInPaise(toNumber(value)) != amountInPaise(toNumber(was)))
                    return true;
            } else if (!sameText(value, was)) {
                return true;
            }
        }
        return false;
    }

    // A change that a receipt named by a live refund or adjustment cannot take: its amount, date,
    // registration, kind or number changed, or its cancellation.
    bool changesReceipt(const StoredRow& stored, const RecordBuffer& values, const TableRules& rules) const
    {
        if (changesAny(stored, values, rules, [&rules](const QString& c) {
                return bool(rules.money->rolesOf(c) &
                            (R::Amount | R::EntryDate | R::Registration | R::Kind | R::ReceiptNumber));
            }))
            return true;
        const QVariant* cancel = valueOf(values, rules.cancel);
        return cancel && isLive(stored.value(rules.cancel)) && !isLive(*cancel);
    }

    // What names a receipt spends no more than it can still give back, and a previous adjustment
    // takes the money of another registration's receipt: after the writes, one read for every
    // receipt a new or changed refund or previous adjustment names, with the receipt's
    // registration.
    void checkClaims()
    {
        if (claimed_.isEmpty())
            return;
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select r.rectno, sum(r.amt), (select sum(l.amt) from PAYMENT l where "
                                            "l.agnstrect = r.rectno and (l.cancel is null or l.cancel <> 'Y') and "
                                            "l.ptype in ")) +
                     sqlInList(receiptClaimKinds(), false, false, QString(), true) +
                     SqlFragment(QStringLiteral("), r.patno from PAYMENT r where ") + kLive +
                                 QStringLiteral(" and r.ptype in ")) +
                     sqlInList(paymentKindCodes(payment_kind::Payments), false, false, QString(), true) +
                     QStringLiteral(" and ") + sqlInList(claimed_, false, true, QStringLiteral("r.rectno")) +
                     SqlFragment(QStringLiteral(" group by r.rectno, r.patno")),
                 adOpenStatic, adLockReadOnly, &c_);
             !rs.eof(); rs.moveNext()) {
            const std::pair<QString, QString> own{text(rs.value(0)).toUpper(), text(rs.value(3)).toUpper()};
            if (adjustments_.contains(own))
                throw SaveRefused(ownReceiptAdjustmentRefusal(text(rs.value(0))));
            const qint64 amount = amountInPaise(toNumber(rs.value(1)));
            const qint64 spent = amountInPaise(toNumber(rs.value(2)));
            if (spent > amount)
                throw SaveRefused(overspentRefusal(text(rs.value(0)), amount, spent));
        }
    }

    void write()
    {
        for (qsizetype i = 0; i < change_.rows.size();) {
            RowChange& row = change_.rows[i];
            if (row.action == RowAction::Insert) {
                // Consecutive inserts of a table share their statements.
                // The rows are lent to the writer and taken back, not copied.
                QList<RecordBuffer> rows;
                qsizetype j = i;
                for (; j < change_.rows.size() && change_.rows[j].action == RowAction::Insert &&
                       change_.rows[j].table == row.table;
                     ++j)
                    rows.append(std::move(change_.rows[j].values));
                const auto giveBack = qScopeGuard([this, &rows, first = i] {
                    for (qsizetype k = 0; k < rows.size(); ++k)
                        change_.rows[first + k].values = std::move(rows[k]);
                });
                insertRecords(change_.rows[i].table, rows, &c_);
                i = j;
            } else if (row.action == RowAction::Delete) {
                // Consecutive deletions of a table by one key: one statement.
                QList<const RowChange*> rows;
                qsizetype j = i;
                for (; j < change_.rows.size() && change_.rows[j].action == RowAction::Delete &&
                       change_.rows[j].table == row.table && change_.rows[j].keyColumns == row.keyColumns;
                     ++j)
                    rows.append(&change_.rows[j]);
                // Stock lines only: a registration's line is never reached.
                executeQuery(SqlFragment(QStringLiteral("delete from ") + row.table + QStringLiteral(" where ")) +
                                 keyCondition(row.keyColumns, rows) +
                                 (change_.stockOnly ? QStringLiteral(" and coalesce(trim(patno), '') = ''") : QString()),
                             &c_);
                i = j;
            } else {
                QStringList parts;
                for (const QString& column : row.keyColumns)
                    parts.append(column + QStringLiteral(" = ?"));
                updatedatatable(row.table, QStringLiteral("U"), row.values,
                                SqlFragment(parts.join(QStringLiteral(" and ")), row.keyValues), &c_);
                ++i;
            }
        }
        // Many registrations' totals and paid amounts in a fixed number of statements.
        if (totals_.size() > 1) {
            updateBillTotalsOf(sqlInList(totals_, false, true, QStringLiteral("patno")), &c_);
            for (const QString& patno : std::as_const(paidPlan_))
                if (!totals_.contains(patno, Qt::CaseInsensitive))
                    updateBillPaid(patno, &c_);
            return;
        }
        // A registration whose totals and paid amount are both worked out: one read for both.
        for (const QString& patno : std::as_const(paidPlan_))
            if (!totals_.contains(patno, Qt::CaseInsensitive))
                updateBillPaid(patno, &c_);
        for (const QString& patno : std::as_const(totals_))
            updateBillTotalsAndPaid(patno, &c_);
    }

    // The registrations whose totals and paid amounts the change works out again, and whether the
    // registrations are held for them (holdRegistrations).
    void planRecounts()
    {
        if (!change_.recountTotals)
            totals_.clear();
        else
            for (const QString& patno : std::as_const(change_.registrations))
                touchTotals(patno);
        // The paid amount first, then the totals: a recount of the totals counts the paid amount too.
        paidPlan_ = change_.recountPaid ? paid_ : QStringList();
        for (const QString& patno : std::as_const(change_.paidOf))
            if (!paidPlan_.contains(patno.trimmed(), Qt::CaseInsensitive))
                paidPlan_.append(patno.trimmed());
        for (const QString& patno : std::as_const(totals_))
            if (!paidPlan_.contains(patno, Qt::CaseInsensitive))
                paidPlan_.append(patno);
        holds_ = totals_.size() == 1 || std::any_of(paidPlan_.cbegin(), paidPlan_.cend(), [this](const QString& p) {
                     return !totals_.contains(p, Qt::CaseInsensitive);
                 });
    }

    MoneyChange& change_;
    Connection& c_;
    QList<bool> money_;
    QSet<int> needsStored_;
    QString lastTable_;
    QVariant lastPatno_;
    std::vector<std::unique_ptr<QHash<QString, int>>> columnsRead_;
    QList<StoredRow> stored_;
    QList<const StoredRow*> replaced_; // the stored lines the change removes
    QSet<QString> insertedLinesOf_;
    QSet<QString> newRegistrations_; // the registrations whose BILLS row the change inserts
    QSet<int> placeholderRows_; // the inserts whose entry date holds a placeholder by definition
    QHash<QString, QStringList> momentColumns_;   // momentColumnsOf, by table
    QList<std::pair<int, QString>> undatedLines_; // new lines' dated columns holding no moment (matchLines)
    QStringList claimed_;
    QList<std::pair<QString, QString>> adjustments_; // the live BKs written: receipt, registration (capitals)
    QDateTime earliest_;
    QStringList touched_;
    QSet<QString> touchedSet_;
    QStringList paid_;
    QStringList totals_;
    QStringList paidPlan_; // the paid amounts worked out again (planRecounts)
    bool holds_ = false;
};

} // namespace

QStringList applyMoneyChange(MoneyChange& change, Connection& connection)
{
    if (change.rows.isEmpty() && change.registrations.isEmpty())
        return {};
    return Step(change, connection).run();
}

} // namespace vitalora
