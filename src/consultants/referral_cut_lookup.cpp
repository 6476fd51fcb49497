#include "consultants/referral_cut_lookup.h"

#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/text_utils.h"

namespace vitalora {

namespace {

// The column a question asks for; empty for a cut type without one.
QString askedColumn(int cutType, int referralKind)
{
    switch (cutType) {
    case kCutGeneral:
        return QStringLiteral("perc");
    case kCutCashOpd:
        return QStringLiteral("CashOPDPerc");
    case kCutCreditOpd:
        return QStringLiteral("CreditOPDPerc");
    case kCutPackage:
        return QStringLiteral("PackagePerc");
    case kCutIpd:
        break;
    default:
        return {};
    }
    switch (referralKind) {
    case kReferToHospital:
        return QStringLiteral("hosprefPerc");
    case kReferToConsultant:
        return QStringLiteral("docrefPerc");
    case kSelfReference:
        return QStringLiteral("selfrefPerc");
    default:
        return QStringLiteral("IPDPerc");
    }
}

// The answer of one level's first row, 0 without a row: the asked-for column when above 0; else,
// for an IPD line, IPDPerc when it is not 0, and perc otherwise (a null value counts as 0).
QString levelAnswer(const QString& table, const QString& condition, int cutType, int referralKind)
{
    const QString asked = askedColumn(cutType, referralKind);
    QString pick;
    if (!asked.isEmpty())
        pick += QStringLiteral("when coalesce(%1, 0) > 0 then coalesce(%1, 0) ").arg(asked);
    if (cutType == kCutIpd)
        pick += QStringLiteral("when coalesce(IPDPerc, 0) <> 0 then coalesce(IPDPerc, 0) ");
    pick = pick.isEmpty() ? QStringLiteral("coalesce(perc, 0)")
                          : QStringLiteral("case ") + pick + QStringLiteral("else coalesce(perc, 0) end");
    return QStringLiteral("coalesce((select %1 from %2 where %3 limit 1), 0)").arg(pick, table, condition);
}

// The department of the service, inside the statement.
const QString kServiceDepartment = QStringLiteral("(select grp from service where code = ?)");

// Runs the answering statement on its kept prepared statement; a failure is logged and raised.
double answerOf(const SqlFragment& sql)
{
    try {
        return toNumber(dbConnection().runCached(sql));
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("referral cut lookup\r\nQuery ") + sql.text, true);
        throw;
    }
}

// Service level first; the room type's cut when that gives 0 and a room type is given; the
// department's when still 0.
double readAnswer(const QString& consultant, const QString& service, int cutType, int referralKind,
                  const QString& roomType)
{
    const QString c = rightTrimmed(consultant);
    const QString s = rightTrimmed(service);
    const QString serviceLevel =
        levelAnswer(QStringLiteral("refbyCONSSERV"), QStringLiteral("scode = ? and ccode = ?"), cutType, referralKind);
    const QString departmentLevel =
        levelAnswer(QStringLiteral("refbyDPTCONSCUT"), QStringLiteral("ccode = ? and dcode = ") + kServiceDepartment,
                    cutType, referralKind);
    const bool withRoom = !blank(roomType);
    const QString roomLevel = withRoom ? QStringLiteral("coalesce((select perc from refBycutroomwise where ccode = ? "
                                                        "and dcode = %1 and rtype = ? limit 1), 0)")
                                             .arg(kServiceDepartment)
                                       : QStringLiteral("0");
    QVariantList values{s, c};
    if (withRoom)
        values << c << s << rightTrimmed(roomType);
    values << c << s;
    return answerOf(SqlFragment(QStringLiteral("select case when s <> 0 then s when r > 0 then r else d end from "
                                               "(select %1 as s, %2 as r, %3 as d) levels")
                                    .arg(serviceLevel, roomLevel, departmentLevel),
                                values));
}

// The columns a row of a referred-by table is read with, in the order of ReferralCutRows::Row.
constexpr std::array<const char*, 8> kPercentColumns{"perc",    "CashOPDPerc", "CreditOPDPerc", "PackagePerc",
                                                     "IPDPerc", "hosprefPerc", "docrefPerc",    "selfrefPerc"};

QString codeKey(const QVariant& code)
{
    return rightTrimmed(nullToText(code)).toUpper();
}

QString pairKey(const QString& a, const QString& b)
{
    return a + QLatin1Char('\x1f') + b;
}

}  // namespace

ReferralCutRows::ReferralCutRows(const PairSeen& eachPair)
{
    read(eachPair);
}

// Every consultant's rows, of which those are kept that a statement on a code compares equal
// (letter case ignored, trailing blanks not).
void ReferralCutRows::read(const PairSeen& eachPair)
{
    const auto found = [](const QVariant& code) {
        const QString text = nullToText(code);
        return !code.isNull() && rightTrimmed(text).size() == text.size();
    };
    QStringList percentColumns;
    for (const char* column : kPercentColumns)
        percentColumns.append(QString::fromLatin1(column));
    const auto readLevel = [&](const char* table, const char* byColumn, QHash<QString, Row>& into) {
        const SqlFragment sql = SqlFragment(QStringLiteral("select ccode, %1, %2 from %3")
                                                .arg(QString::fromLatin1(byColumn), percentColumns.join(u','),
                                                     QString::fromLatin1(table)));
        // Row by row: eachPair runs no statement.
        forEachRow(sql, [&](const Recordset& rs) {
            const QVariant consultant = rs.value(0);
            const QVariant code = rs.value(1);
            if (eachPair)
                eachPair(consultant, code);
            if (!found(consultant))
                return;
            const QString key = pairKey(codeKey(consultant), codeKey(code));
            if (into.contains(key))
                return;   // the first row of a key answers, as the table's first row does
            Row row{};
            for (int i = 0; i < percentColumns.size(); ++i)
                row[size_t(i)] = toNumber(rs.value(2 + i));
            into.insert(key, row);
        });
    };
    readLevel("refbyCONSSERV", "scode", services_);
    readLevel("refbyDPTCONSCUT", "dcode", departments_);
    forEachRow(SqlFragment(QStringLiteral("select ccode, dcode, rtype, perc from refBycutroomwise")),
               [&](const Recordset& rs) {
                   if (!found(rs.value(0)))
                       return;
                   const QString key =
                       pairKey(pairKey(codeKey(rs.value(0)), codeKey(rs.value(1))), codeKey(rs.value(2)));
                   if (!rooms_.contains(key))
                       rooms_.insert(key, toNumber(rs.value(3)));
               });
    forEachRow(SqlFragment(QStringLiteral("select code, grp from SERVICE")), [&](const Recordset& rs) {
        const QString code = codeKey(rs.value(0));
        if (!serviceDepartments_.contains(code))
            serviceDepartments_.insert(code, rs.value(1).isNull() ? std::nullopt
                                                                  : std::optional<QString>(codeKey(rs.value(1))));
    });
}

// As levelAnswer picks: the asked-for column when above 0; else, for an IPD line, IPDPerc when it is
// not 0; else perc.
double ReferralCutRows::pick(const Row& row, int cutType, int referralKind)
{
    const QString asked = askedColumn(cutType, referralKind);
    for (size_t i = 0; i < row.size(); ++i)
        if (!asked.isEmpty() && asked == QLatin1String(kPercentColumns[i]) && row[i] > 0)
            return row[i];
    if (cutType == kCutIpd && row[4] != 0)
        return row[4];
    return row[0];
}

double ReferralCutRows::answer(const QString& consultant, const QString& service, int cutType, int referralKind,
                               const QString& roomType) const
{
    const QString c = rightTrimmed(consultant).toUpper();
    const QString s = rightTrimmed(service).toUpper();
    const auto level = [&](const QHash<QString, Row>& rows, const QString& key) {
        const auto found = rows.constFind(pairKey(c, key));
        return found == rows.constEnd() ? 0.0 : pick(*found, cutType, referralKind);
    };
    const double serviceLevel = level(services_, s);
    if (serviceLevel != 0)
        return serviceLevel;
    // A service without a department has none of the department's cuts.
    const auto found = serviceDepartments_.constFind(s);
    if (found == serviceDepartments_.constEnd() || !found->has_value())
        return 0;
    const QString& department = **found;
    if (!blank(roomType)) {
        const double room = rooms_.value(pairKey(pairKey(c, department), rightTrimmed(roomType).toUpper()), 0);
        if (room > 0)
            return room;
    }
    return level(departments_, department);
}

void clsRefBuCuts::readAllTables(const ReferralCutRows::PairSeen& eachPair)
{
    tables_.emplace(eachPair);
}

double clsRefBuCuts::GetReferByConsCutXX(const QString& consultant, const QString& service, int cutType,
                                         const QString& department, int referralKind, const QString& roomType)
{
    if (!blank(department))
        return answerOf(SqlFragment(QStringLiteral("select ") +
                                        levelAnswer(QStringLiteral("refbyDPTCONSCUT"),
                                                    QStringLiteral("ccode = ? and dcode = ?"), cutType, referralKind),
                                    {rightTrimmed(consultant), rightTrimmed(department)}));
    if (tables_)
        return tables_->answer(consultant, service, cutType, referralKind, roomType);
    if (!blank(roomType))
        return readAnswer(consultant, service, cutType, referralKind, roomType);

    // Keyed as the tables compare the codes (trailing blanks dropped, letter case ignored) and by
    // what decides the column: the referral kind counts for IPD lines only.
    const int kind = cutType == kCutIpd ? referralKind : 0;
    const QString key = rightTrimmed(consultant).toUpper() + QLatin1Char('\x1f') + rightTrimmed(service).toUpper() +
                        QLatin1Char('\x1f') + QString::number(cutType) + QLatin1Char('\x1f') + QString::number(kind);
    if (const auto found = kept_.constFind(key); found != kept_.constEnd()) {
        ++cachedAnswers_;
        return *found;
    }
    const double answer = readAnswer(consultant, service, cutType, referralKind, QString());
    kept_.insert(key, answer);
    return answer;
}

}  // namespace vitalora
