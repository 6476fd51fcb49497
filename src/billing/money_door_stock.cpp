#include "billing/money_door.h"

#include "billing/money_guards.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

void MoneyDoor::replaceStockLines(const SqlFragment& stockLines, QList<RecordBuffer>& lines, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    QList<QDateTime> checked;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        RecordBuffer& line = lines[i];
        if (const updateData* owner = line.find(QStringLiteral("PATNO"));
            owner && !nullToText(owner->colval).trimmed().isEmpty())
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("A stock line belongs to no registration: ") +
                            nullToText(owner->colval).trimmed() + QStringLiteral(" was given"),
                        QStringLiteral("MoneyDoor::replaceStockLines"));
        if (const updateData* day = line.find(QStringLiteral("BDATE"))) {
            const QDateTime date = toDateValue(day->colval, QDateTime());
            if (!isPlaceholderDate(date) && !checked.contains(date)) {
                checkEntryDate(date, c, QStringLiteral("The date of line ") + QString::number(i + 1));
                checked.append(date);
            }
        }
        if (const updateData* amount = line.find(QStringLiteral("AMT")))
            if (const QString refusal = amountRefusal(
                    toNumber(amount->colval), QStringLiteral("The amount of line ") + QString::number(i + 1), true);
                !refusal.isEmpty())
                throw SaveRefused(refusal);
    }
    // Only the lines of no registration are reached, whatever the condition says.
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where coalesce(trim(patno), '') = '' and (")) +
                     stockLines + SqlFragment(QStringLiteral(")")),
                 &c);
    for (RecordBuffer& line : lines)
        updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("I"), line, {}, &c);
    op.finish();
}

} // namespace vitalora
