/*
 * Reads the PAYMENT rows of one registration whose ptype is among the given kinds and turns each
 * into seven display strings, so callers get text ready for a table and no database types.
 */
#include "ipd/money/payment_details.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_fragment.h"

#include <QLocale>

namespace vitalora {

QList<QStringList> paymentDetailRows(const QString& patno, const QStringList& kinds)
{
    QList<QStringList> rows;
    if (kinds.isEmpty())
        return rows;
    QStringList marks;
    QVariantList values{patno.trimmed()};
    // Each kind adds one placeholder and one value, and patno stays first: two kinds give "in
    // (?,?)" with three bound values.
    for (const QString& kind : kinds) {
        marks.append(QStringLiteral("?"));
        values.append(kind);
    }
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select bdate, rectno, amt, paymode, chqno, chqdt, bankname "
                                                            "from PAYMENT where patno = ? and ptype in (") +
                                                 marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                             values));
    for (; !rs.eof(); rs.moveNext()) {
        const QString paymode = nullToText(rs.value(3));
        QStringList row{QLocale::c().toString(toDateValue(rs.value(0)), QStringLiteral("dd/MMM/yyyy H:mm")),
                        nullToText(rs.value(1)), nullToText(rs.value(2)), paymode, QString(), QString(), QString()};
        // Cash rows leave cells 4 to 6 empty rather than out, so the row width stays at seven.
        if (paymode != u"C") {
            row[4] = nullToText(rs.value(4));
            row[5] = QLocale::c().toString(toDateValue(rs.value(5)).date(), QStringLiteral("dd/MMM/yyyy"));
            row[6] = nullToText(rs.value(6));
        }
        rows.append(row);
    }
    return rows;
}

} // namespace vitalora
