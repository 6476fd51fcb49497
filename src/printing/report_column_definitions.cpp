/*
 * Builds report columns and answers the questions about them that the writers share.
 * addReportColumn turns a caption, field, width and options into one prnclass appended to the
 * list; the other functions only read such columns.
 */
#include "printing/report_column_definitions.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"

#include <limits>

namespace vitalora {

qint16 reportColumnWidth(double value)
{
    const double rounded = roundHalfEven(value);
    // Tested after rounding and before the cast, which is undefined outside the range: 32767.4
    // passes as 32767, 32767.5 becomes 32768 and throws.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw Error(err::Overflow, QStringLiteral("Overflow"), QStringLiteral("addReportColumn"));
    return static_cast<qint16>(rounded);
}

void addReportColumn(reportColumnList& list, const QString& caption, const QString& field, const QVariant& width,
                     const ReportColumnOptions& o)
{
    const double w = toNumber(width);
    // Compares the unrounded number, so a width of 0.4 still adds a column, with Length 0.
    if (w == 0 && !o.keepZeroWidth)
        return;
    auto c = std::make_shared<prnclass>();
    c->alignment = o.alignment;
    c->Length = reportColumnWidth(w);
    c->extendbeyondlimit = o.extendbeyondlimit != 0 ? o.extendbeyondlimit : c->Length;
    c->showdrcr = o.showdrcr;
    c->showzero = o.showzero;
    c->blanknull = o.blanknull;
    c->newpage = o.newpage;
    c->DECIMALPLACES = o.DECIMALPLACES;
    c->showunit = o.showunit;
    c->showdecimal = o.showdecimal;
    c->CAPTION = caption;
    c->varname = field;
    c->grpfl = o.grpfl;
    c->addhead = o.addhead;
    c->showtime = o.showtime;
    c->repfontname = o.repfontname;
    c->REPFONTSIZE = o.REPFONTSIZE;
    c->gtotal = c->subtotal = o.totalled ? QStringLiteral("Y") : QStringLiteral("N");
    c->sumonly = o.sumonly;
    c->masttabname = o.masttabname;
    c->mastfldname = o.mastfldname;
    c->masteretcoll = o.masteretcoll;
    c->IsAdustable = o.IsAdustable;
    c->amttype = o.amttype;
    // The count before adding is the next key: with "0" to "2" present it gives "3", as long as
    // nothing was removed.
    list.add(std::move(c), QString::number(list.count()));
}

int cellNumberStyle(const prnclass& c, int fieldType)
{
    // The amount type goes first, so it decides even for a whole-number field.
    if (c.amttype != 0)
        return numberStyleFromAmtType(c.amttype);
    if (!isDecimalType(fieldType))
        return amount::WholeNumber;
    return numberStyleFromShowDecimal(c.showdecimal);
}

bool printsEmpty(const prnclass& c, const QVariant& value, int fieldType)
{
    return isNull(value) && (c.blanknull || !isDecimalType(fieldType));
}

bool reportTotalsOnly(const reportColumnList& columns)
{
    for (const auto& entry : columns)
        if (entry.value->sumonly)
            return true;
    return false;
}

}  // namespace vitalora
