#include "core/page_headings.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"

#include <cmath>
#include <limits>

namespace vitalora {

namespace {

const QString& cachedValue(const char* code)
{
    // A code missing from the cache raises error 5.
    return app().tuningCache.item(QString::fromLatin1(code)).varval;
}

// A setting as a small integer, rounded half to even; error 6 outside the small-integer range.
int smallInteger(const char* code)
{
    const double rounded = std::nearbyint(toNumber(cachedValue(code)));
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<int>(rounded);
}

}  // namespace

void loadPageHeadSettings()
{
    AppState& state = app();
    state.headLines.resize(4);
    try {
        state.pageTop = smallInteger("sytop");
        state.headLines[0] = cachedValue("syhead1").trimmed();
        state.headLines[1] = cachedValue("syhead2").trimmed();
        state.headLines[2] = cachedValue("syhead3").trimmed();
        state.headLines[3] = cachedValue("syhead4").trimmed();
        state.pageLeft = smallInteger("syleft");
    } catch (const Error& e) {
        // The headings and margins fall back to their defaults; what failed is logged.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("loading the page headings"), false);
        state.pageTop = 2000;
        state.headLines = QStringList(4, QStringLiteral(" "));
        state.pageLeft = 1000;
    }
}

void createPageSetItems(const QString& code)
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select count(*) from pageset where code=?"), {code}));
    if (toNumber(rs.value(0)) != 0)
        return;
    static const char* const plainItems[] = {"HEAD1", "HEAD2", "HEAD3", "HEAD4", "HEAD5", "HEAD6", "HEAD7",
                                             "HEAD8", "FOOT1", "FOOT2", "FOOT3", "FOOT4", "FOOT5", "FOOT6",
                                             "FOOT7", "FOOT8", "PGLEN", "PGLEFT", "PGTOP"};
    for (const char* item : plainItems)
        insertPageSetItem(code, QString::fromLatin1(item), QString(), QString());
    insertPageSetItem(code, QStringLiteral("SYRECEIPT"), QString(), QStringLiteral("OPD RECEIPT"));
    insertPageSetItem(code, QStringLiteral("SYREFBY"), QString(), QStringLiteral("REFERRED BY"));
}

void insertPageSetItem(const QString& code, const QString& item, const QString& value, const QString& description)
{
    executeQuery(SqlFragment(QStringLiteral("insert into pageset(code,fld1,tval,descp,ttype) values(?,?,?,?,?)"),
                             {code, item, value, description, QString()}));
}

}  // namespace vitalora
