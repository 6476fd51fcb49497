#pragma once
// What the OPD tests start from: the number series a registration draws from, the billing
// counter's laboratory, and a setting put into the settings cache.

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

// The billing counter's own: the series of general registrations and a laboratory with a blood
// count (150) and a sed rate (80).
inline void addLabCounter()
{
    for (const char* sql :
         {"insert into COUNTER (NAME, VALUE) values ('GEN', 'G000000')",
          "insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')",
          "insert into SERVICE (code, name, grp, rate, type) values ('CBC', 'Blood Count', 'LAB', 150, '1'), "
          "('ESR', 'Sed Rate', 'LAB', 80, '1')"})
        executeQuery(SqlFragment(QString::fromLatin1(sql)));
}

inline void setting(const QString& code, const QString& value)
{
    if (hasKey(app().tuningCache, code))
        app().tuningCache.remove(code);
    app().tuningCache.add(syprop{code, QString(), value}, code);
}

} // namespace vitalora::test
