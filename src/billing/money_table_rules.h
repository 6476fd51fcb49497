#pragma once
// What the apply step (billing/money_apply.cpp) reads of each money table's declaration
// (data/schema_registry.h), by role: the row's own entry date, its amounts, the columns each check
// reads by name, and what it reads of a stored row. Whether a column's change is a money change is
// the declaration's. Made once from the declarations, which are the program's own.

#include "data/record_writer.h"
#include "data/schema_registry.h"

#include <QString>
#include <QStringList>

namespace vitalora {

struct MoneyTableRules {
    const MoneyDeclaration* money = nullptr;
    QString entryDate, registration, kind, cancel, receiptNumber, receiptClaim, discharge, dischargeDate;
    QString quantity, status, item, roomCode, runningStay, rate, lineAmount, package, lineNumber, key;
    QStringList amounts;
    QStringList signedColumns; // amounts that may be negative whatever the row
    QStringList stored;        // read of every stored row a change reaches

    explicit MoneyTableRules(const MoneyDeclaration& declaration);
    // Whether a change of the column is judged against the close: money that is no stamp, no
    // label, not read for the bounds alone, and no recount its operation tells (recounts).
    bool judged(const QString& column, bool recounts) const
    {
        const MoneyRoles roles = money->rolesOf(column);
        return !(roles & (MoneyRole::Label | MoneyRole::Stamp | MoneyRole::BoundsOnly)) &&
               !(recounts && roles.testFlag(MoneyRole::Recount));
    }
    // Whether a dated column's every value is a moment of its own, bounded as an entry date is
    // (1 January 1900 00:00 and the zero date refused): money that is neither its entry date nor
    // its discharge date (judged apart), no stamp and no placeholder by definition. A date of the
    // NotYetSet role is one where the row's role does not make it a date not yet set.
    bool datesAMoment(const QString& column) const
    {
        return !(money->rolesOf(column) & (MoneyRole::Label | MoneyRole::Stamp | MoneyRole::Placeholder |
                                           MoneyRole::EntryDate | MoneyRole::DischargeDate));
    }
    // A column the bounds are read for when it changes.
    bool bounding(const QString& column) const
    {
        return bool(money->rolesOf(column) & (MoneyRole::Amount | MoneyRole::Recount | MoneyRole::BoundsOnly));
    }
};

// The rules of a money table (its name in capitals); null for any other table.
const MoneyTableRules* moneyTableRules(const QString& table);

// The row's values in the amount columns of the money table (its name in capitals) made amounts by
// the shared rounding (Amount::of): numbers that come without their type, a file's or a journal's.
// An amount stays as it is.
void roundAmounts(const QString& table, RecordBuffer& row);

}  // namespace vitalora
