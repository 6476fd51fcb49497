#pragma once
// The queries behind the two patient search windows (src/opd/patient_search_form.h): patients
// by parts of their code, name, address or telephones, sex, age band and their visits; OPD
// registrations by card and OPD number, the same particulars, date and panel. Typed texts are
// bound values; a visit window is whole days, [first day 00:00, the day after the last 00:00).

#include "data/sql_fragment.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vitalora {

// When the patient came: any time, the last 8, 31 or 367 days (today included), today only
// (card search), or the days of a range.
enum class VisitWindow { AnyTime, Today, Week, Month, Year, Range };

struct PatientFilter {
    QString code;    // begins with
    QString name;    // contains
    QString address; // in addr1, addr2 or city
    QString phone;   // in phone1, phone2 or mobile
    QString sex;     // M or F in either case; anything else no condition
    int ageBand = 0; // 0 any, 1 up to 14, 2 15-30, 3 31-50, 4 above 50
    VisitWindow when = VisitWindow::AnyTime;
    QDate from, to; // the range
};

// The existing-patient search: visitKind "O" (an OPD registration or bill), "I" (an admission) or
// empty (any); sortOn "Code" or "Name" (anything else orders by name).
SqlFragment patientSearchQuery(const PatientFilter& filter, const QString& visitKind, const QString& sortOn,
                               const QDate& today);

// The OPD card search: one row per OPD registration (typ O). cardNo begins the card number,
// filter.code begins the OPD number. panel: "R" regular (no panel), "P" with a panel, else any.
// sortOn: "OPD No", "OPD Card No" or "Date".
SqlFragment opdCardSearchQuery(const PatientFilter& filter, const QString& cardNo, const QString& panel,
                               const QString& sortOn, const QDate& today);

// The half-open bounds of a visit window ending with today; invalid for AnyTime. The week, month
// and year reach back 8, 31 and 367 days before today, plus extraDays (the patient search counts
// the first day whole, 1; the card search starts on the day after, 0).
struct DayRange {
    QDateTime from, until;
};
DayRange visitDays(VisitWindow when, const QDate& today, const QDate& from, const QDate& to, int extraDays);

// The lines of an address (addr1 trimmed, then addr2 and city when not blank) and of the
// telephones (phone1 as stored, then phone2 and mobile when not blank), joined by CR LF.
QString addressBlock(const QString& addr1, const QString& addr2, const QString& city);
QString phoneBlock(const QString& phone1, const QString& phone2, const QString& mobile);

} // namespace vitalora
