#pragma once
// The department-wise discount of an OPD bill (DptDiscOPD, "Department Wise Discount In OPD"),
// without widgets: the work table through which the OPD billing form hands its lines over and
// takes one discount percent per line back, the department totals, the row arithmetic and the
// write of the percents. The window is in opd/dept_discount_form.h.

#include "data/amount.h"

#include <QList>
#include <QString>

namespace vitalora {

// One bill line handed over: its grid row, service, department, rate and discount percent.
struct DiscountLine {
    int rowNo = 0;
    QString icode;
    QString dcode;
    double rate = 0;
    double discp = 0;
};

// Creates the work table (ROWNO, ICODE, DCODE, RATE, DISCP; a temporary table of the shared
// connection) and fills it with the lines; each line's department is its service's group (SERVICE.grp).
void fillDiscountTable(const QString& tabname, const QList<DiscountLine>& lines);
// The lines as the work table holds them now, by ROWNO.
QList<DiscountLine> readDiscountTable(const QString& tabname);
// Drops the work table.
void dropDiscountTable(const QString& tabname);

// One department row of the window.
struct DepartmentDiscount {
    QString dcode;
    QString name;     // DMAST.name, the code itself when the department is unknown
    Amount amount;    // sum of RATE of its lines
    QString percent;  // as typed / computed; empty until entered
    QString discount; // the amount cell's text as typed (readDiscount takes it) or computed; empty until entered
};
QList<DepartmentDiscount> loadDepartmentTotals(const QString& tabname);

// A discount amount cell's text read by the money rule, its refusal told with the department's name
// ("The discount of Cardiology"). A blank cell is no discount.
TypedAmount readDiscount(const QString& typed, const DepartmentDiscount& row);

// Recomputes row `row` after column 3 (percent) or 4 (amount) was entered: an empty or zero entry
// repeats the value of the row above (not in the first row); a percent gives the amount, an
// amount the percent (two decimals). A department of amount 0 takes no discount: the refusal is
// returned and both cells are emptied.
QString recalcDiscountRow(QList<DepartmentDiscount>& rows, int row, int column);
// The total of the discount amounts.
Amount totalConcession(const QList<DepartmentDiscount>& rows);
// Writes each department's percent into DISCP of its lines (0 when none), in one transaction.
void saveDepartmentDiscounts(const QString& tabname, const QList<DepartmentDiscount>& rows);

}  // namespace vitalora
