#pragma once
// The consultant's own cut of one bill line: the part of the line that belongs to the consultant
// who rendered it, as a percentage or as an amount. The cut tables are read from the most
// particular to the most general: the consultant's service row (CONSSERV), the room-type row of
// the service's department (dptcutroomwise), the department row (DPTCONSCUT) and, only when the
// consultant has none of these, the rows of the consultant's speciality (splwiseserv,
// splwisedptconscut). Fixed amounts (a consultant amount, or a hospital amount with the rest to the
// consultant) come from the service row; a split with an additional consultant from the rows read.
//
// consultantCutFromRows works the answer out from the rows alone. ConsultantCutCache reads the rows
// of a consultant once (all his service, department and room-type rows, and his speciality's) and
// keeps them for one run of a report; every question is worked out afresh from the rows, so an
// answer never depends on the questions asked before it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

// One row of a cut table: the ten percentages and, on a service row, the four fixed amounts (a
// null value reads as 0).
struct ConsultantCutRow {
    double perc = 0;
    double CashOPDPerc = 0;
    double CreditOPDPerc = 0;
    double PackagePerc = 0;
    double IPDPerc = 0;
    double hosprefPerc = 0;
    double selfrefPerc = 0;
    double docrefPerc = 0;
    double OthSelfrefPerc = 0;
    double additionalConsPerc = 0;
    double opdconsfix = 0;
    double ipdconsfix = 0;
    double opdhosfix = 0;
    double ipdhosfix = 0;
};

// The rows the tables hold for one question (a missing row is nullopt).
struct ConsultantCutRows {
    std::optional<ConsultantCutRow> service;      // CONSSERV of the consultant and service
    std::optional<double> room;                   // dptcutroomwise perc of the department and room type
    std::optional<ConsultantCutRow> department;   // DPTCONSCUT of the service's (or the given) department
    QString speciality;                           // CONSMAST.spl
    std::optional<ConsultantCutRow> specialityService;      // splwiseserv
    std::optional<ConsultantCutRow> specialityDepartment;   // splwisedptconscut
};

// Cut kinds (which percentage column) and bill kinds (which fixed amounts).
namespace cons_cut {
constexpr int General = 0;
constexpr int CashOpd = 1;
constexpr int CreditOpd = 2;
constexpr int Package = 3;
constexpr int Ipd = 4;
constexpr int IpdBill = 1;   // the IPD fixed amounts apply
constexpr int OpdBill = 2;   // the OPD fixed amounts apply
}  // namespace cons_cut

struct ConsultantCutQuestion {
    QString consultantCode;
    QString serviceCode;
    int cutKind = cons_cut::General;
    int billKind = 0;
    double amount = 0;               // the amount the share is worked out on
    QString departmentCode;          // blank, or the department whose DPTCONSCUT row alone decides
    int referralKind = 0;            // 1 hospital, 2 doctor, 3 self, 4 another doctor in a self-referral
    bool returnPercent = false;      // the percentage instead of the share
    QString additionalConsultant;    // blank, or a consultant who shares the consultant's share
    QString roomType;                // blank, or the admission's room category
};

struct ConsultantCutAnswer {
    double result = 0;               // the percentage, or the consultant's share
    bool split = false;              // the share was split with the additional consultant
    double additionalShare = 0;      // the additional consultant's part, when split
};

// The answer from the rows. With a department code only its row counts (no fixed amount, no split).
// Otherwise: the service row's kind column (falling back as the kind says), then the room-type row
// when its perc is above 0, then the department row; the speciality's rows only when the consultant
// has no service row, no room-type row above 0 and no department row. A split applies only on that
// route, with the larger additional percentage of the levels read.
ConsultantCutAnswer consultantCutFromRows(const ConsultantCutRows& rows, const ConsultantCutQuestion& q);

// The cut rows of the consultants asked about, read once per consultant (and speciality) and kept
// for the object's life: one run of a report.
class ConsultantCutCache {
public:
    ConsultantCutRows rows(const ConsultantCutQuestion& q);
    // Reads the rows of the consultants given (and of their specialities) in a fixed number of
    // statements, as rows() would read them one consultant at a time: for a run that will ask
    // about many of them.
    void readConsultants(const QStringList& codes);
    // The number of table reads made so far.
    int reads() const { return reads_; }

private:
    struct ConsultantRows {
        QHash<QString, ConsultantCutRow> services;      // by service code
        QHash<QString, ConsultantCutRow> departments;   // by department code
        QHash<QString, double> rooms;                   // by department, "\x1f", room type
        QString speciality;
    };
    struct SpecialityRows {
        QHash<QString, ConsultantCutRow> services;
        QHash<QString, ConsultantCutRow> departments;
    };
    const ConsultantRows& consultant(const QString& code);
    const SpecialityRows& speciality(const QString& code);
    QString serviceDepartment(const QString& service);

    QHash<QString, ConsultantRows> consultants_;
    QHash<QString, SpecialityRows> specialities_;
    QHash<QString, QString> serviceDepartments_;
    bool servicesRead_ = false;
    int reads_ = 0;
};

// The consultant's cut for the question: the percentage, or the share (split with the additional
// consultant when one applies; his part in additionalShare, which is otherwise left as it was).
double getConsultantCut(ConsultantCutCache& cache, const ConsultantCutQuestion& q, double* additionalShare = nullptr);

}  // namespace vitalora
