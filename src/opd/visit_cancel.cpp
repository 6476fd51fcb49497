/*
 * Builds the queries that find a visit's charge lines and wraps the cancellation itself in one
 * transaction. The form first gets the charge codes of the visit type, then lists and checks the
 * lines with them, and finally calls cancelOpdVisit(), which leaves the writing to the money door.
 */
#include "opd/visit_cancel.h"

#include "core/money_acts.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

#include <algorithm>

namespace vitalora {

namespace {

// The null test is needed: in SQL a null STATUS compared with 'C' is neither true nor false, so
// such a line would drop out.
const QString kLiveVisitLine = QStringLiteral("(STATUS is null or STATUS <> 'C')");

} // namespace

SqlFragment opdRegistrationsOfType(const QString& opdType)
{
    return SqlFragment(QStringLiteral("select BILLS.PATNO, PATIENT.name, BILLS.bdate, BILLS.cons, BILLS.TYPEOPD, "
                                      "BILLS.PCODE from BILLS join PATIENT on BILLS.pcode = PATIENT.code "
                                      "where BILLS.typ = 'O' and BILLS.TYPEOPD = ?"),
                       {opdType.trimmed()});
}

QStringList visitChargeCodes(const QString& opdType)
{
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select FCHCODE, REFCODE, RECHCODE from OPDTYPE where CODE = ?"), {opdType.trimmed()}));
    // Three entries in either case, so callers can rely on the positions.
    if (rs.eof())
        return {QString(), QString(), QString()};
    return {nullToText(rs.value(QStringLiteral("FCHCODE"))).trimmed(),
            nullToText(rs.value(QStringLiteral("REFCODE"))).trimmed(),
            nullToText(rs.value(QStringLiteral("RECHCODE"))).trimmed()};
}

SqlFragment visitChargeLinesCondition(const QString& patno, const QStringList& chargeCodes)
{
    // The text stops after "in" because sqlInList() supplies the list of codes.
    return SqlFragment(QStringLiteral("patno = ? and ") + kLiveVisitLine + QStringLiteral(" and ICODE in "),
                       {patno.trimmed()}) +
           sqlInList(chargeCodes, false, false, QString(), true);
}

SqlFragment visitChargeLinesQuery(const QString& patno, const QStringList& chargeCodes)
{
    return SqlFragment(QStringLiteral("select visitno, bdate, icode, amt from BILLTR where ")) +
           visitChargeLinesCondition(patno, chargeCodes);
}

VisitCancellation cancelOpdVisit(const QString& patno, const QString& pcode, const QString& chargeCode, int visitNo)
{
    VisitCancellation result;
    Transaction transaction;
    // A return before commit() leaves the transaction uncommitted.
    if (const QString refusal = moneyActRefusal(MoneyAct::CancelVisit); !refusal.isEmpty()) {
        result.refusal = refusal;
        return result;
    }
    try {
        result = MoneyDoor::cancelVisit(patno, pcode, chargeCode, visitNo);
    } catch (const Error& e) {
        // A refusal becomes text for the user; any other error goes on to the caller.
        if (!isRefusal(e))
            throw;
        result = {};
        result.refusal = e.description();
        return result;
    }
    // Also reached when no live line was found: cancelled is then false and refusal empty.
    transaction.commit();
    return result;
}

} // namespace vitalora
