/*
 * Replaces a set of stock lines in BILLTR, those of no registration, by removing the old ones and
 * inserting the new ones in a single change.
 */
#include "billing/money_door.h"

#include "billing/money_apply.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"

namespace vitalora {

// An empty list of lines leaves just the removal.
void MoneyDoor::replaceStockLines(const StockLines& which, QList<RecordBuffer>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    MoneyChange change;
    change.stockOnly = true;
    QStringList key{QStringLiteral("TC")};
    QVariantList values{which.tc};
    const auto pick = [&](const char* column, const QString& value) {
        key.append(QString::fromLatin1(column));
        values.append(value.trimmed());
    };
    // A bill number decides alone: with billNo " 12 " the key is TC and BILLNO = "12", and the
    // item codes are ignored. Without one, ICODE is matched, and a blank ACODE widens the removal
    // to the item's lines of every ACODE under that TC.
    if (!which.billNo.trimmed().isEmpty()) {
        pick("BILLNO", which.billNo);
    } else {
        pick("ICODE", which.icode);
        if (!which.acode.trimmed().isEmpty())
            pick("ACODE", which.acode);
    }
    change.add(RowChange::remove(QStringLiteral("BILLTR"), key, values));
    for (RecordBuffer& line : lines) {
        // A missing or blank PATNO passes. The throw comes before the apply, so the old lines
        // stay.
        if (const updateData* owner = line.find(QStringLiteral("PATNO"));
            owner && !nullToText(owner->colval).trimmed().isEmpty())
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A stock line belongs to no registration: ") +
                            nullToText(owner->colval).trimmed() + QStringLiteral(" was given"),
                        QStringLiteral("MoneyDoor::replaceStockLines"));
        change.add(RowChange::insert(QStringLiteral("BILLTR"), line));
    }
    applyMoneyChange(change, op.connection());
    op.finish();
}

} // namespace vitalora
