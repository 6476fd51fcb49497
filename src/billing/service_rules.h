#pragma once
// Small answers about services and bills: whether a service needs a consultant or a referring
// consultant, whether a code is free in every item master, whether an IPD bill is finalised,
// whether an OPD bill option is switched on, and how an age is printed. Errors reach the caller.

#include "billing/service_rate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

// OPD bill options (BILLSETVELA.chkcode).
namespace bill_option {
constexpr int HideRegistrationNumber = 1;   // "Hide Registration Number in Bill"
constexpr int HidePatientId = 2;            // "Hide Patient ID"
}  // namespace bill_option

// The department's flag (DMAST.reqcons for kind 0, reqREFFBY for any other kind) of the service's
// department; an exact "Y" becomes "N" when the service's ifcons is "N" (any case). Empty when the
// service or its department is unknown. Callers test it with isYes.
QString requiresConsultant(const QString& serviceCode, int kind);

// requiresConsultant for every code of a bill, both kinds, read in one statement: a save checks
// its lines against it instead of asking the masters line by line.
class ConsultantRules {
public:
    explicit ConsultantRules(const QStringList& serviceCodes);
    QString flag(const QString& serviceCode, int kind) const;

private:
    ConsultantRules() = default;
    friend struct BillServiceRules;
    struct Flags {
        QString consultant;   // kind 0
        QString referrer;     // any other kind
    };
    QHash<QString, Flags> byCode_;   // by the trimmed code
};

// The type (SERVICE.type) of every code of a bill and whether it is a package (a PACKMAST row), read
// in one statement each: a save writes its lines from it instead of asking the masters line by
// line. A code is matched trimmed, as a look-up of it alone matches it.
class ServiceKinds {
public:
    explicit ServiceKinds(const QStringList& serviceCodes);
    QString type(const QString& serviceCode) const;   // empty for an unknown service
    bool isPackage(const QString& serviceCode) const;

private:
    ServiceKinds() = default;
    friend struct BillServiceRules;
    QHash<QString, QString> types_;   // by the trimmed code
    QSet<QString> packages_;
};

// Both of the above for the codes of one bill, read together in one statement: a save that checks
// its lines against the consultant rules and then writes them from the kinds reads its services once.
struct BillServiceRules {
    explicit BillServiceRules(const QStringList& serviceCodes);
    ConsultantRules consultants;
    ServiceKinds kinds;
    QList<ServiceMasterRow> masters;   // the services' rows as the rate rule reads them
};

// True when no item master (PACKMAST, ROOMMAST, SERVICE, MEDIMAST, GSMAST, CONSMAST) has the code;
// False for a blank code.
bool isCodeUnused(const QString& code);

// True when the registration's IPD bill row (typ I) has finalize "Y" (any case).
bool isBillFinalized(const QString& patno);
// The same read with a BILLS row that a caller reads anyway: the column expression to select (an
// OPD row gives Null), and its value's answer.
inline constexpr const char* kFinalizedMark = "case when typ = 'I' then finalize end as zfinalize";
bool isFinalizedMark(const QVariant& mark);

// True when BILLSETVELA holds the option with chkYN 'Y'.
bool isBillOptionOn(int option);

// An age as printed: "45 Yrs ", "2 Yrs 5 mon ", "8 mon ", "3 mon 10 days ", "10 days ", or an empty
// text. The years are printed as typed, the months and days as numbers.
QString formatAge(const QString& years, const QString& months, const QString& days);

}  // namespace vitalora
