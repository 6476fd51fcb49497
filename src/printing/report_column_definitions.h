#pragma once
// Report column definitions: the printed columns of a column report (prnclass), the report column
// list that launchers fill and every report writer reads (keyed "0", "1", ... in print order), and
// the running-total records of the totalled columns (labelTot, keyed by the column's varname).
// The column objects are shared: a writer that changes a column changes the launcher's.

#include "data/collection.h"
#include "data/conversions.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace vitalora {

class prnclass {
public:
    QString varname;        // the recordset field shown; "(SNO)" marks the serial-number column
    QString CAPTION;
    qint16 Length = 0;      // width in characters of the text output
    QString subtotal;       // "Y": totalled per group
    QString gtotal;         // "Y": grand total
    QString grpfl;          // the field whose change of value closes a group
    QString masttabname;    // code lookup: table, key field, returned field
    QString mastfldname;
    QString masteretcoll;
    QString alignment;      // a number as text: 1 right, 2 centred, else left (read by the Crystal output)
    bool showdrcr = false;
    bool showzero = false;
    bool blanknull = false; // a number cell with no value at all prints empty, a zero prints by showzero
    bool showunit = false;
    bool sumonly = false;
    bool newpage = false;
    QString addhead;
    bool IsAdustable = false;
    qint16 DECIMALPLACES = 0;
    double perc = 0;
    qint32 amttype = 0;
    qint16 extendbeyondlimit = 0;
    QString repfontname;
    qint16 REPFONTSIZE = 0;
    qint16 gridcolno = 0;
    qint16 GRIDDBTYPE = 0;
    double leftofCaption = 0;
    double widthofCaption = 0;
    bool showdecimal = false;
    bool showtime = false;
};

// Keyed by the decimal text of the position, "0" to Count - 1, in print order.
using reportColumnList = Collection<std::shared_ptr<prnclass>>;

struct labelTot {
    qint32 lbleft = 0;
    qint32 lbwidth = 0;
    double subtot = 0;
    double gtot = 0;
    double SUBTOT1 = 0;
    double cntSUBTOT = 0;
    double cntGtot = 0;
    double cntsubtot1 = 0;
};

// Keyed by the column's varname.
using labelTotalList = Collection<labelTot>;

// The optional arguments of addReportColumn, with their defaults.
struct ReportColumnOptions {
    QString grpfl;                 // group field
    QString alignment;
    bool totalled = false;         // subtotal and gtotal "Y", else "N"
    bool showdrcr = false;
    bool showzero = true;
    bool blanknull = false;        // an empty (null) number prints blank, not as 0
    bool showunit = false;
    bool newpage = false;
    QString addhead;
    bool sumonly = false;
    bool showtime = false;
    QString masttabname;
    QString mastfldname = QStringLiteral("code");
    QString masteretcoll = QStringLiteral("name");
    bool showdecimal = true;
    bool IsAdustable = true;
    qint32 amttype = 0;
    qint16 extendbeyondlimit = 0;  // 0: the width
    qint16 DECIMALPLACES = -1;
    QString repfontname;
    qint16 REPFONTSIZE = -1;
    bool keepZeroWidth = false;    // add the column even when its width is 0
};

// A width as a column holds it: the number rounded half to even (7.5 gives 8, 6.5 gives 6); a
// number outside the 16-bit range raises error 6 (Overflow), never wraps.
qint16 reportColumnWidth(double width);

// Adds a column under the next key ("0" for the first). width: a number or a numeric text, rounded
// half to even; 0 (or no number) adds nothing unless keepZeroWidth. A width outside the 16-bit
// range raises error 6.
void addReportColumn(reportColumnList& list, const QString& caption, const QString& field, const QVariant& width,
                     const ReportColumnOptions& options = {});

// True for the serial-number column's field name: "(SNO)", in any case, with blanks around.
inline bool isSnoColumn(const QString& fieldName)
{
    return fieldName.trimmed().toUpper() == QStringLiteral("(SNO)");
}

// What every report writer (screen, text, HTML, workbook, PDF, printer) reads of a report's
// columns, so that its rows, its totals-only form and its empty cells are the same on every output.
// The report prints its captions and totals alone, no detail row, when any of its columns says so
// (runReport marks them all when totals only are asked for).
bool reportTotalsOnly(const reportColumnList& columns);

// The number style a column's cells print in (amount::...): its amount type's when it has one, a
// count's (a whole-number field) without decimals, else as showdecimal says.
int cellNumberStyle(const prnclass& c, int fieldType);

// Whether a number cell of a field of the type prints empty for want of a value: in a column that
// tells an empty value from a zero (blanknull) and in a count (a whole-number field), as the report
// window prints them; elsewhere an empty amount prints as each writer prints a zero.
bool printsEmpty(const prnclass& c, const QVariant& value, int fieldType);

}  // namespace vitalora
