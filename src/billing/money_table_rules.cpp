/*
 * Turns the declarations of the money tables into column names looked up by role, and rounds a
 * row's amounts with them. The constructor resolves one declaration, moneyTableRules builds the
 * whole set on first use and serves it from then on, and roundAmounts asks it which columns of a
 * row hold amounts.
 */
#include "billing/money_table_rules.h"

#include "data/amount.h"

#include <QHash>

namespace vitalora {

// Keeps the address of the declaration, not a copy, so the declaration must outlive these rules.
MoneyTableRules::MoneyTableRules(const MoneyDeclaration& d) : money(&d)
{
    using R = MoneyRole;
    entryDate = d.columnOf(R::EntryDate);
    registration = d.columnOf(R::Registration);
    kind = d.columnOf(R::Kind);
    cancel = d.columnOf(R::Cancel);
    receiptNumber = d.columnOf(R::ReceiptNumber);
    receiptClaim = d.columnOf(R::ReceiptClaim);
    discharge = d.columnOf(R::Discharge);
    dischargeDate = d.columnOf(R::DischargeDate);
    quantity = d.columnOf(R::Quantity);
    status = d.columnOf(R::Status);
    item = d.columnOf(R::Item);
    roomCode = d.columnOf(R::RoomCode);
    runningStay = d.columnOf(R::RunningStay);
    rate = d.columnOf(R::Rate);
    package = d.columnOf(R::Package);
    lineNumber = d.columnOf(R::LineNumber);
    key = d.columnOf(R::Key);
    amounts = d.columnsOf(R::Amount);
    // lineAmount is the first amount column without the Rate role: if the amounts are a rate
    // column and then amt, it is amt.
    for (const QString& amount : std::as_const(amounts)) {
        if (d.has(amount, R::Signed))
            signedColumns.append(amount);
        if (lineAmount.isEmpty() && !d.has(amount, R::Rate))
            lineAmount = amount;
    }
    // What the checks read of a stored row: its registration and day, its kind, marks and links, a
    // line's money, package and number, and the amounts that are not worked out from others.
    for (const QString& column :
         {registration, entryDate, kind, cancel, receiptNumber, receiptClaim, discharge, dischargeDate, quantity,
          status, item, roomCode, runningStay, rate, package, lineNumber})
        if (!column.isEmpty() && !stored.contains(column))
            stored.append(column);
    // Recounted amounts are not added here. The contains test keeps a column with two roles, such
    // as rate and amount, from being listed twice.
    for (const QString& amount : std::as_const(amounts))
        if (!d.has(amount, R::Recount) && !stored.contains(amount))
            stored.append(amount);
}

const MoneyTableRules* moneyTableRules(const QString& table)
{
    // A local static is initialised once, even when several threads call. Each name from
    // moneyTables() must have a declaration, as the pointer is dereferenced here.
    static const QHash<QString, MoneyTableRules> rules = [] {
        QHash<QString, MoneyTableRules> made;
        for (const QString& name : moneyTables())
            made.insert(name, MoneyTableRules(*moneyDeclaration(name)));
        return made;
    }();
    // The match is exact, so a name in small letters finds nothing. The pointer stays valid
    // because the hash does not change once made.
    const auto found = rules.constFind(table);
    return found == rules.constEnd() ? nullptr : &found.value();
}

void roundAmounts(const QString& table, RecordBuffer& row)
{
    // An amount column the row does not carry is passed over, and a row of any other table is left
    // untouched.
    if (const MoneyTableRules* rules = moneyTableRules(table))
        for (const QString& column : rules->amounts)
            if (updateData* item = row.find(column))
                item->colval = Amount::of(item->colval);
}

}  // namespace vitalora
