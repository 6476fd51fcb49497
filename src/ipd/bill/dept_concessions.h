#pragma once
// Department-wise concessions of the IPD bill: the departments its service and room lines belong
// to, with what was billed in each and the concession given, and the percentages written back onto
// the lines. Only a department whose percentage the user changed rewrites its lines: a department
// whose lines carry different percentages shows 0 % and keeps them when left alone.

#include "ipd/bill/ipd_bill.h"

#include <QList>
#include <QString>

namespace vitalora {

struct DeptConcession {
    QString code;
    QString name;
    double percent = 0;
    Amount billed;
    Amount concession;
    bool changed = false; // set when the user gave the department a percentage or an amount
};

// The departments of the bill's lines in the order first met (service lines, then room lines);
// lines whose code has no department are left out.
QList<DeptConcession> loadDeptConcessions(const IpdBill& bill);

// The concession of a department from its percentage.
void caldiscrowise(DeptConcession& row);
// A concession amount typed for the department: the percentage that gives it (0 when nothing
// was billed), then the concession from the percentage.
void setConcessionAmount(DeptConcession& row, Amount amount);
void setConcessionPercent(DeptConcession& row, double percent);
// The sum of the departments' concessions.
Amount netDiscount(const QList<DeptConcession>& rows);

// Writes the percentage of every changed department onto its service and room lines, then the
// department-wise totals of the bill.
void saveDeptConcessions(IpdBill& bill, const QList<DeptConcession>& rows);

} // namespace vitalora
