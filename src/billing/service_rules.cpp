#include "billing/service_rules.h"

#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora {

QString requiresConsultant(const QString& serviceCode, int kind)
{
    const QString code = serviceCode.trimmed();
    const QString group = lookupField(QStringLiteral("code"), code, QStringLiteral("SERVICE"), QStringLiteral("grp"));
    QString flag = lookupField(QStringLiteral("code"), group.trimmed(), QStringLiteral("DMAST"),
                               kind == 0 ? QStringLiteral("reqcons") : QStringLiteral("reqREFFBY"));
    if (flag == u"Y" &&
        lookupField(QStringLiteral("code"), code, QStringLiteral("SERVICE"), QStringLiteral("ifcons")).toUpper() == u"N")
        flag = QStringLiteral("N");
    return flag;
}

bool isCodeUnused(const QString& code)
{
    QString key = code.trimmed();
    if (key.isEmpty())
        return false;
    for (const char* table : {"PACKMAST", "ROOMMAST", "SERVICE", "MEDIMAST", "GSMAST", "CONSMAST"})
        if (!noRecordFound(QStringLiteral("S"), key, QStringLiteral("Code"), QString::fromLatin1(table)))
            return false;
    return true;
}

bool isBillFinalized(const QString& patno)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select finalize from BILLS where patno = ? and typ = 'I'"), {patno.trimmed()}));
    return !rs.eof() && nullToText(rs.value(QStringLiteral("finalize"))).toUpper() == u"Y";
}

bool isBillOptionOn(int option)
{
    return countRows(QStringLiteral("*"), QStringLiteral("BILLSETVELA"),
                     SqlFragment(QStringLiteral("chkcode = ? and chkYN = 'Y'"), {option})) > 0;
}

QString formatAge(const QString& years, const QString& months, const QString& days)
{
    const double y = toNumber(years);
    const double m = toNumber(months);
    const double d = toNumber(days);
    const auto monthsText = [&] { return QString::number(m) + QStringLiteral(" mon "); };
    const auto daysText = [&] { return QString::number(d) + QStringLiteral(" days "); };
    QString age;
    if (y > 0) {
        age = years + QStringLiteral(" Yrs ");
        if (y < 3 && m > 0)
            age += monthsText();
    } else if (m > 6) {
        age = monthsText();
    } else if (m > 0) {
        age = monthsText();
        if (d > 0)
            age += daysText();
    } else if (d > 0) {
        age = daysText();
    }
    return age.trimmed().isEmpty() ? QString() : age;
}

}  // namespace vitalora
