#pragma once
// The referred-by cut of one bill line: the percentage that a referring consultant earns on a
// billed service, for the kind of line (cut type) and the registration's referral kind. It reads
// the referred-by tables from the most particular to the most general: per service
// (refbyCONSSERV), per department and room type (refBycutroomwise), per department
// (refbyDPTCONSCUT), the department being the service's (SERVICE.grp). The referring consultants'
// cut report makes one object per report window and asks it once per bill line.
//
// Each question is answered by one statement that reads the three levels and picks the answer
// (kept prepared on the connection). A question without a room type keeps its answer in the object,
// keyed by every argument that decides it (consultant, service, cut type and, for IPD lines, the
// referral kind), so that a repeated question reads nothing again and no question's answer
// depends on the questions asked before it. Questions with a room type, and questions about a
// given department, always read the tables.

#include "data/sql_fragment.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

namespace vitalora {

// One consultant's cuts for one service; the referring consultants' cut report keeps its own
// figures in it as well.
struct clsZqCuts {
    QString servicecode;
    QString ServiceName;
    QString ConsCode;
    QString Consname;
    double CutGeneralPrec = 0;
    double CutCreditPrec = 0;
    double CutCashPrec = 0;
    double CutPackagePrec = 0;
    double CutIPDPrec = 0;
    double cutHospitalRef = 0;
    double cutSelfref = 0;
    double cutDoctorref = 0;
    double opdconsfixcut = 0;
    double ipdconsfixcut = 0;
    double opdhospfixcut = 0;
    double ipdhospfixcut = 0;
    double OtherDocinSelfref = 0;
    double additionalDoctorPercentage = 0;
};

// Cut types: the kind of bill line.
enum CutType { kCutGeneral = 0, kCutCashOpd = 1, kCutCreditOpd = 2, kCutPackage = 3, kCutIpd = 4 };
// Referral kinds of a registration (any other value: none); they matter for IPD lines only.
enum ReferralKind { kReferToHospital = 1, kReferToConsultant = 2, kSelfReference = 3 };

// The referred-by cut tables read once (three statements and the services' departments, whatever
// the number of questions), answering as GetReferByConsCutXX answers a question without a given
// department. For a report that asks about many lines in one run; the tables are taken as they
// stood when read. Codes compare as the tables compare them: trailing blanks dropped, letter case
// ignored.
class ReferralCutRows {
public:
    // Every consultant's rows, each service and department row shown to eachPair (its consultant
    // and service or department code, as stored) as it is read. Only the rows a statement on a
    // consultant's code finds are kept: a code stored with trailing blanks is found by none.
    using PairSeen = std::function<void(const QVariant& consultant, const QVariant& code)>;
    explicit ReferralCutRows(const PairSeen& eachPair);
    double answer(const QString& consultant, const QString& service, int cutType, int referralKind,
                  const QString& roomType) const;

private:
    // The percentage columns of one row, in the order of kPercentColumns (a null value is 0).
    using Row = std::array<double, 8>;
    QHash<QString, Row> services_;      // consultant, service
    QHash<QString, Row> departments_;   // consultant, department
    QHash<QString, double> rooms_;      // consultant, department, room type
    QHash<QString, std::optional<QString>> serviceDepartments_;   // none: the service's grp is null
    static double pick(const Row& row, int cutType, int referralKind);
    void read(const PairSeen& eachPair);
};

class clsRefBuCuts {
public:
    // The referred-by cut in percent, 0 when none applies. department: empty for the service's
    // own department (all three levels); a code to read only that department's row. roomType:
    // the patient's room type, empty for none.
    double GetReferByConsCutXX(const QString& consultant, const QString& service, int cutType,
                               const QString& department, int referralKind, const QString& roomType);

    // The number of questions answered from what the object kept.
    int cachedAnswers() const { return cachedAnswers_; }

    // Reads every consultant's tables once, showing each service and department row to eachPair:
    // from then on every question without a given department is answered from the rows read,
    // alike whether its consultant has rows or not.
    void readAllTables(const ReferralCutRows::PairSeen& eachPair);

private:
    std::optional<ReferralCutRows> tables_;
    QHash<QString, double> kept_;   // key: consultant, service (right-trimmed, upper-cased), cut type, kind
    int cachedAnswers_ = 0;
};

}  // namespace vitalora
