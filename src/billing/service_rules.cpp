/*
 * Answers yes-or-no and look-up questions about services, codes and bills. The classes take a
 * bill's codes in their constructor, read the master rows at once and then answer from memory,
 * keyed by the code without its trailing blanks. BillServiceRules fills the private maps of the
 * other two classes from a single statement and keeps the master rows for the rate batch. The
 * remaining functions ask the database on each call, apart from the finalize mark test and the age
 * text, which work only on their arguments.
 */
#include "billing/service_rules.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"

namespace vitalora {

namespace {

// The codes trimmed, each once, without the blank ones.
QStringList distinctCodes(const QStringList& serviceCodes)
{
    // Codes differing only in case stay separate here, and the order of first appearance is kept.
    QSet<QString> seen;
    QStringList codes;
    for (const QString& code : serviceCodes)
        if (const QString trimmed = code.trimmed(); !trimmed.isEmpty() && !seen.contains(trimmed)) {
            seen.insert(trimmed);
            codes.append(trimmed);
        }
    return codes;
}

}  // namespace

QString requiresConsultant(const QString& serviceCode, int kind)
{
    // Builds a rule set for this one code, so each call costs a statement; for many codes build
    // one ConsultantRules and ask it repeatedly.
    return ConsultantRules({serviceCode}).flag(serviceCode, kind);
}

ConsultantRules::ConsultantRules(const QStringList& serviceCodes)
{
    QStringList codes;
    for (const QString& code : serviceCodes)
        if (!code.trimmed().isEmpty() && !codes.contains(code.trimmed()))
            codes.append(code.trimmed());
    // No statement is run without codes, and flag() then answers empty for everything.
    if (codes.isEmpty())
        return;
    // The department is the one the service's group names, as its code stands trimmed (in any
    // case, as the one-at-a-time look-up finds it).
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select SERVICE.code as zcode, SERVICE.ifcons as zifcons, DMAST.reqcons as zreqcons, "
                                   "DMAST.reqREFFBY as zreqreffby from SERVICE left join DMAST on DMAST.code = ") +
                    dbConnection().dialect().trimmedCode(QStringLiteral("coalesce(SERVICE.grp, '')")) +
                    QStringLiteral(" where ")) +
        sqlInList(codes, false, true, QStringLiteral("SERVICE.code")));
    // The left join also returns services whose department has no DMAST row, so such a service
    // still gets an entry, without department flags.
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rightTrimmed(nullToText(rs.value(QStringLiteral("zcode"))));
        if (byCode_.contains(code))
            continue;   // the first row of the code, as a look-up takes it
        // ifcons is compared in any case, but the department's flag only as a capital Y. With
        // ifcons "n", a flag "Y" turns into "N", while any other flag text passes through
        // unchanged.
        const bool noConsultant = nullToText(rs.value(QStringLiteral("zifcons"))).toUpper() == u"N";
        const auto flag = [&](const char* column) {
            const QString f = nullToText(rs.value(QString::fromLatin1(column)));
            return f == u"Y" && noConsultant ? QStringLiteral("N") : f;
        };
        byCode_.insert(code, Flags{flag("zreqcons"), flag("zreqreffby")});
    }
}

ServiceKinds::ServiceKinds(const QStringList& serviceCodes)
{
    const QStringList codes = distinctCodes(serviceCodes);
    if (codes.isEmpty())
        return;
    // One condition serves both statements because SERVICE and PACKMAST both name the column code.
    const SqlFragment in = sqlInList(codes, false, true, QStringLiteral("code"));
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, type from SERVICE where ")) + in);
         !rs.eof(); rs.moveNext())
        types_.insert(rightTrimmed(nullToText(rs.value(0))), nullToText(rs.value(1)));
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from PACKMAST where ")) + in);
         !rs.eof(); rs.moveNext())
        packages_.insert(rightTrimmed(nullToText(rs.value(0))));
}

BillServiceRules::BillServiceRules(const QStringList& serviceCodes)
{
    const QStringList codes = distinctCodes(serviceCodes);
    if (codes.isEmpty())
        return;
    // The services with their departments' flags (as ConsultantRules reads them), then the codes
    // that are packages (as ServiceKinds reads them), told apart by the sixth column ("P").
    const SqlFragment in = sqlInList(codes, false, false, QString(), true);
    // Both halves must keep ten columns in the same places, as the loop reads them by number. A
    // code that is both a service and a package returns a row from each half and lands in both
    // maps.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select SERVICE.code, SERVICE.ifcons, DMAST.reqcons, DMAST.reqREFFBY, SERVICE.type, "
                                   "null, SERVICE.rate, SERVICE.grp, SERVICE.pdcode, SERVICE.perc from SERVICE left "
                                   "join DMAST on DMAST.code = ") +
                    dbConnection().dialect().trimmedCode(QStringLiteral("coalesce(SERVICE.grp, '')")) +
                    QStringLiteral(" where ")) +
        QStringLiteral("SERVICE.code in ") + in +
        QStringLiteral(" union all select code, null, null, null, null, 'P', null, null, null, null from PACKMAST "
                       "where code in ") +
        in);
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rightTrimmed(rs.text(0));
        // Package rows must be sorted out first: their other columns are null and would otherwise
        // be stored as a service without type or rate.
        if (rs.text(5) == u"P") {
            kinds.packages_.insert(code);
            continue;
        }
        kinds.types_.insert(code, rs.text(4));
        // Added before the duplicate check below, so that masters holds each SERVICE row in the
        // order read, as ServiceRateBatch expects; the batch itself keeps the first row of a code.
        // The values follow the field order of ServiceMasterRow, not the column order.
        masters.append({rs.text(0), rs.number(6), rs.text(7), rs.text(8), rs.number(9), rs.text(4)});
        if (consultants.byCode_.contains(code))
            continue;   // the first row of the code, as a look-up takes it
        const bool noConsultant = rs.text(1).toUpper() == u"N";
        const auto flag = [&](int column) {
            const QString f = rs.text(column);
            return f == u"Y" && noConsultant ? QStringLiteral("N") : f;
        };
        consultants.byCode_.insert(code, ConsultantRules::Flags{flag(2), flag(3)});
    }
}

QString ServiceKinds::type(const QString& serviceCode) const
{
    return types_.value(serviceCode.trimmed());
}

bool ServiceKinds::isPackage(const QString& serviceCode) const
{
    return packages_.contains(serviceCode.trimmed());
}

QString ConsultantRules::flag(const QString& serviceCode, int kind) const
{
    const auto found = byCode_.constFind(serviceCode.trimmed());
    // An unknown service gives an empty text, which differs from an explicit "N".
    if (found == byCode_.constEnd())
        return {};
    return kind == 0 ? found->consultant : found->referrer;
}

bool isCodeUnused(const QString& code)
{
    QString key = code.trimmed();
    // A blank code is reported as not free, so it cannot pass as a usable new code.
    if (key.isEmpty())
        return false;
    // Stops at the first table that holds the code; only a code missing from all six costs six
    // look-ups.
    for (const char* table : {"PACKMAST", "ROOMMAST", "SERVICE", "MEDIMAST", "GSMAST", "CONSMAST"})
        if (!noRecordFound(QStringLiteral("S"), key, QStringLiteral("Code"), QString::fromLatin1(table)))
            return false;
    return true;
}

bool isBillFinalized(const QString& patno)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + QString::fromLatin1(kFinalizedMark) +
                                                 QStringLiteral(" from BILLS where patno = ? and typ = 'I'"),
                                             {patno.trimmed()}));
    // A registration without an IPD row counts as not finalised. The end-of-rows test must come
    // first, as there is no value to read otherwise.
    return !rs.eof() && isFinalizedMark(rs.value(0));
}

bool isFinalizedMark(const QVariant& mark)
{
    return nullToText(mark).toUpper() == u"Y";
}

bool isBillOptionOn(int option)
{
    // An option with no row counts as off, and one matching row is enough to turn it on.
    return countRows(QStringLiteral("*"), QStringLiteral("BILLSETVELA"),
                     SqlFragment(QStringLiteral("chkcode = ? and chkYN = 'Y'"), {option})) > 0;
}

// Smaller units are dropped as the age grows: 4 years 5 months gives "4 Yrs ", and 8 months 10
// days gives "8 mon ". Months show beside years only below 3 years, and days beside months only up
// to 6 months.
QString formatAge(const QString& years, const QString& months, const QString& days)
{
    const double y = toNumber(years);
    const double m = toNumber(months);
    const double d = toNumber(days);
    const auto monthsText = [&] { return QString::number(m) + QStringLiteral(" mon "); };
    const auto daysText = [&] { return QString::number(d) + QStringLiteral(" days "); };
    QString age;
    // Each branch needs a value above zero, so zero or negative parts are passed over, and an age
    // with nothing above zero comes out empty.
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
