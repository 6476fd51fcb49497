#pragma once
// What the OPD tests start from: the number series a registration draws from, and a setting put
// into the settings cache.

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora::test {

inline void addOpdSeries()
{
    for (const auto& [series, value] : {std::pair{"OPD", "OP00001"},
                                        {"PAT", "P00001"},
                                        {"RCP", "R000001"},
                                        {"OBL", "OB0000"},
                                        {"TRI", "TR00000000"},
                                        {"LNO", "L00000001"}})
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(value)}));
}

inline void setting(const QString& code, const QString& value)
{
    if (hasKey(app().tuningCache, code))
        app().tuningCache.remove(code);
    app().tuningCache.add(syprop{code, QString(), value}, code);
}

} // namespace vitalora::test
