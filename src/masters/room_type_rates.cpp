/*
 * Checks and carries out the replacement of one room type's rates by another's. The check is
 * separate and is not repeated by the copy, so a caller must run rateCopyRefusal first and go on
 * only when it is empty.
 */
#include "masters/room_type_rates.h"

#include "billing/rate_locks.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

QString rateCopyRefusal(const QString& target, const QString& source)
{
    if (source.trimmed().isEmpty() || target.trimmed().isEmpty())
        return QStringLiteral("room type cannot be blank ");
    // Trailing blanks and letter case do not tell types apart: "DLX " and "dlx" are the same.
    if (rightTrimmed(source).compare(rightTrimmed(target), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The rates of a room type cannot be copied onto the same room type");
    return {};
}

void copyRoomTypeRates(const QString& target, const QString& source)
{
    Transaction transaction;
    lockRates({false, {}, true});
    // The old rates go first, so that the copied rows do not stand beside them.
    executeQuery(SqlFragment(QStringLiteral("delete from srtwise where rcode=?"), {rightTrimmed(target)}));
    Recordset rates =
        openRecordset(SqlFragment(QStringLiteral("select * from srtwise where rcode=?"), {rightTrimmed(source)}));
    for (; !rates.eof(); rates.moveNext()) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("rcode"), target);
        addUpdateField(row, QStringLiteral("icode"), nullToText(rates.value(QStringLiteral("icode"))));
        addUpdateField(row, QStringLiteral("rate"), toNumber(rates.value(QStringLiteral("rate"))));
        updatedatatable(QStringLiteral("SRTWISE"), QStringLiteral("I"), row);
    }
    transaction.commit();
}

}  // namespace vitalora
