/*
 * Moves the page set-up between PAGESET rows and a PageSetup value. Loading has the rows made
 * first, then sorts each one by its item name into a header, a footer or the specific list. Saving
 * only updates rows, matched by code and item name, and inserts none, so the rows must exist
 * before it runs.
 */
#include "printing/page_setup.h"

#include "core/page_headings.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

void updateItem(const QString& item, const QString& value)
{
    executeQuery(SqlFragment(QStringLiteral("update pageset set tval=? where code=? and fld1=?"),
                             {value, kPageSetupCode, item}));
}

} // namespace

PageSetup loadPageSetup()
{
    createPageSetItems(kPageSetupCode);
    PageSetup setup;
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select fld1, tval, descp from pageset where code = ? order by %1")
                                      .arg(QLatin1String(kSurrogateKey)),
                                  {kPageSetupCode}));
    for (; !rs.eof(); rs.moveNext()) {
        const QString item = nullToText(rs.value(QStringLiteral("fld1"))).trimmed();
        const QString value = nullToText(rs.value(QStringLiteral("tval")));
        const QString upper = item.toUpper();
        bool isNumber = false;
        // The number follows the four-letter prefix: "HEAD3" gives n = 3 and goes to headers[2].
        // "HEAD9" or "HEADER" fits neither array and is passed over.
        const int n = upper.mid(4).toInt(&isNumber);
        if (isNumber && n >= 1 && n <= 8 && upper.startsWith(QStringLiteral("HEAD")))
            setup.headers[size_t(n - 1)] = value;
        else if (isNumber && n >= 1 && n <= 8 && upper.startsWith(QStringLiteral("FOOT")))
            setup.footers[size_t(n - 1)] = value;
        else if (upper.startsWith(QStringLiteral("SY")))
            setup.specific.append({item, nullToText(rs.value(QStringLiteral("descp"))), value});
    }
    return setup;
}

void savePageSetup(const PageSetup& setup)
{
    // Every item of the form or none: a half-saved page would mix old and new lines.
    Transaction transaction;
    for (size_t i = 0; i < 8; ++i) {
        updateItem(QStringLiteral("HEAD%1").arg(i + 1), setup.headers[i]);
        updateItem(QStringLiteral("FOOT%1").arg(i + 1), setup.footers[i]);
    }
    for (const PageSetItem& item : setup.specific)
        executeQuery(SqlFragment(QStringLiteral("update pageset set tval=?, descp=? where code=? and fld1=?"),
                                 {item.tval, item.descp, kPageSetupCode, item.fld1}));
    // An update that throws leaves before this line, so nothing is committed.
    transaction.commit();
}

} // namespace vitalora
