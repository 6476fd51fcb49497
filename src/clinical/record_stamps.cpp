/*
 * Hashes a registration's stored rows into a SHA-1 stamp and refuses a save when a second reading
 * gives another stamp. The caller keeps the first stamp and passes it back with the same tables in
 * the same order, because table names and rows enter the hash as they come. The row lock has to be
 * taken before the comparison, inside one transaction, or another save could slip in between
 * comparison and write.
 */
#include "clinical/record_stamps.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"

#include <QCryptographicHash>

namespace vitalora {

QString storedRowsStamp(const QStringList& tables, const QString& patno)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& table : tables) {
        hash.addData(table.toUtf8());
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select * from ") + table + QStringLiteral(" where patno = ?"), {patno.trimmed()}));
        // Rows in a fixed order whatever order the engine returns them in.
        QStringList rows;
        for (Recordset r = rs; !r.eof(); r.moveNext()) {
            QStringList values;
            for (int i = 0; i < r.fieldCount(); ++i)
                values.append(nullToText(r.value(i)));
            // The separator keeps column borders in the hash: without it "ab", "c" and "a", "bc"
            // would give one row text.
            rows.append(values.join(QChar(0x1f)));
        }
        rows.sort();
        for (const QString& row : rows) {
            hash.addData(row.toUtf8());
            hash.addData(QByteArrayView("\x1e", 1));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

void lockRegistrationRows(const QString& subject, const QString& patno)
{
    // Trimmed and upper-cased, so that " ab1" and "AB1" queue for one lock.
    lockSeriesName(dbConnection(), subject + u':' + patno.trimmed().toUpper());
}

QString changedMeanwhileText(const QString& patno)
{
    return QStringLiteral("The records of ") + patno.trimmed() +
           QStringLiteral(" were changed on another workstation after they were opened here. Nothing has been "
                          "saved: press Cancel, open them again and enter the changes anew.");
}

void refuseWhenChanged(const QStringList& tables, const QString& patno, const QString& loadedStamp)
{
    if (storedRowsStamp(tables, patno) != loadedStamp)
        throw Error(err::StatementFailed, changedMeanwhileText(patno));
}

}  // namespace vitalora
