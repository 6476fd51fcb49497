#include "core/modify_restrictions.h"

#include "core/money_acts.h"
#include "core/user_roles.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <cmath>

namespace vitalora {

namespace {

const QString kRestrictionTable = QStringLiteral("MODIRCT");

}  // namespace

QString restrictionKind(const QString& frmtype)
{
    return frmtype == u"OPD" ? QStringLiteral("O") : QStringLiteral("I");
}

QString restrictionReportKind(const QString& frmtype)
{
    return frmtype == u"IPD" ? QStringLiteral("I") : QStringLiteral("O");
}

QStringList restrictableFields()
{
    return {QStringLiteral("Date"), QStringLiteral("Amount")};
}

QString hiddenFieldsText(const QStringList& chosen)
{
    return chosen.join(QLatin1Char(','));
}

QStringList restrictableUsers()
{
    QStringList users;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("SELECT USERNAME FROM USERROLE where role <> ?"), {QStringLiteral("manager")}));
    for (; !rs.eof(); rs.moveNext())
        users.append(nullToText(rs.value(0)).trimmed());
    return users;
}

int daysBackValue(const QString& typed)
{
    // Whole days, as the column keeps them.
    const auto days = static_cast<int>(std::llround(toNumber(typed)));
    return days == 0 ? 1 : days;
}

void saveRestrictions(const QStringList& users, const QString& kind, const QString& hiddenFields, int daysBack)
{
    Transaction transaction;
    // The menu item's guard and right, for every caller: a user never sets his own restrictions.
    MoneyActFacts facts;
    facts.billKind = kind;
    if (const QString refusal = moneyActRefusal(MoneyAct::SetModifyRights, facts); !refusal.isEmpty())
        throw SaveRefused(refusal);
    for (const QString& user : users) {
        RecordBuffer buffer;
        addUpdateField(buffer, QStringLiteral("username"), user);
        addUpdateField(buffer, QStringLiteral("tohide"), hiddenFields);
        addUpdateField(buffer, QStringLiteral("daysback"), daysBack);
        addUpdateField(buffer, QStringLiteral("typ"), kind);
        writeUserRow(kRestrictionTable, buffer, SqlFragment(QStringLiteral("USERNAME=? AND TYP=?"), {rightTrimmed(user), kind}));
    }
    transaction.commit();
}

}  // namespace vitalora
