#include "consultants/referral_cut_lookup.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"

namespace vitalora {

namespace {

enum Level { ServiceLevel = 1, RoomTypeLevel = 2, DepartmentLevel = 3 };

// The percentages of a level, in the order of CutLevel.
const QString kLevelColumns =
    QStringLiteral("perc, CashOPDPerc, CreditOPDPerc, PackagePerc, IPDPerc, hosprefPerc, selfrefPerc, docrefPerc");

// The place in CutLevel of the column a question asks for; -1 for a cut type without one.
int askedColumn(int cutType, int referralKind)
{
    switch (cutType) {
    case kCutGeneral:
    case kCutCashOpd:
    case kCutCreditOpd:
    case kCutPackage:
    case kCutIpd:
        break;
    default:
        return -1;
    }
    if (cutType != kCutIpd)
        return cutType;
    switch (referralKind) {
    case kReferToHospital:
        return 5;
    case kSelfReference:
        return 6;
    case kReferToConsultant:
        return 7;
    default:
        return 4;
    }
}

clsRefBuCuts::CutLevel levelOf(const Recordset& rs)
{
    clsRefBuCuts::CutLevel level{};
    for (int c = 0; c < int(level.size()); ++c)
        level[size_t(c)] = toNumber(rs.value(1 + c));
    return level;
}

// The department of the service, inside the statement.
const QString kServiceDepartment = QStringLiteral("(select grp from service where code = ?)");

struct ReadLevels {
    std::optional<clsRefBuCuts::CutLevel> service;
    std::optional<double> roomType;
    std::optional<clsRefBuCuts::CutLevel> department;
};

// The first row of each level of the pair in one statement; the room-type level only with a room
// type.
ReadLevels readLevels(const QString& consultant, const QString& service, const QString& roomType)
{
    const QString c = rightTrimmed(consultant);
    const QString s = rightTrimmed(service);
    SqlFragment sql(QStringLiteral("select %1 as lvl, %2 from refbyCONSSERV where scode = ? and ccode = ?")
                        .arg(ServiceLevel)
                        .arg(kLevelColumns),
                    {s, c});
    sql += SqlFragment(QStringLiteral(" union all select %1, %2 from refbyDPTCONSCUT where ccode = ? and dcode = %3")
                           .arg(DepartmentLevel)
                           .arg(kLevelColumns, kServiceDepartment),
                       {c, s});
    if (!blank(roomType))
        sql += SqlFragment(QStringLiteral(" union all select %1, perc, 0, 0, 0, 0, 0, 0, 0 from refBycutroomwise "
                                          "where ccode = ? and dcode = %2 and rtype = ?")
                               .arg(RoomTypeLevel)
                               .arg(kServiceDepartment),
                           {c, s, rightTrimmed(roomType)});
    sql += QStringLiteral(" order by 1");
    ReadLevels levels;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        switch (int(toNumber(rs.value(0)))) {
        case ServiceLevel:
            if (!levels.service)
                levels.service = levelOf(rs);
            break;
        case RoomTypeLevel:
            if (!levels.roomType)
                levels.roomType = toNumber(rs.value(1));
            break;
        case DepartmentLevel:
            if (!levels.department)
                levels.department = levelOf(rs);
            break;
        }
    }
    return levels;
}

// Service level first; the room type's cut when that gives 0; the department's when still 0.
double answerFrom(const ReadLevels& levels, int cutType, int referralKind)
{
    double answer = levelCut(levels.service, cutType, referralKind);
    if (answer == 0 && levels.roomType && *levels.roomType > 0)
        answer = *levels.roomType;
    if (answer == 0)
        answer = levelCut(levels.department, cutType, referralKind);
    return answer;
}

}  // namespace

double levelCut(const std::optional<clsRefBuCuts::CutLevel>& level, int cutType, int referralKind)
{
    if (!level)
        return 0;
    const clsRefBuCuts::CutLevel& l = *level;
    const int asked = askedColumn(cutType, referralKind);
    if (asked >= 0 && l[size_t(asked)] > 0)
        return l[size_t(asked)];
    constexpr size_t perc = 0;
    constexpr size_t ipdPerc = 4;
    if (cutType == kCutIpd)
        return l[ipdPerc] != 0 ? l[ipdPerc] : l[perc];
    return l[perc];
}

double clsRefBuCuts::GetReferByConsCutXX(const QString& consultant, const QString& service, int cutType,
                                         const QString& department, int referralKind, const QString& roomType)
{
    if (!blank(department)) {
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select 0, %1 from refbyDPTCONSCUT where ccode = ? and dcode = ?").arg(kLevelColumns),
                        {rightTrimmed(consultant), rightTrimmed(department)}));
        return levelCut(rs.eof() ? std::nullopt : std::optional<CutLevel>(levelOf(rs)), cutType, referralKind);
    }
    if (!blank(roomType))
        return answerFrom(readLevels(consultant, service, roomType), cutType, referralKind);

    // Keyed as the tables compare the codes: trailing blanks dropped, letter case ignored.
    const QString key = rightTrimmed(consultant).toUpper() + QLatin1Char('\x1f') + rightTrimmed(service).toUpper();
    auto found = kept_.constFind(key);
    if (found != kept_.constEnd()) {
        ++cachedAnswers_;
    } else {
        const ReadLevels levels = readLevels(consultant, service, QString());
        found = kept_.insert(key, {levels.service, levels.department});
    }
    return answerFrom({found->service, std::nullopt, found->department}, cutType, referralKind);
}

}  // namespace vitalora
