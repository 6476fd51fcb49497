// The report style row.

#include "printing/report_style.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "data/whole_tables.h"

namespace vitalora {

namespace {

const QString kStyleTable = QStringLiteral("testfrm");

// Writes the flag in the form isSet reads back.
QString flag(bool set)
{
    return set ? QStringLiteral("Y") : QStringLiteral("N");
}

// The comparison is exact: null, "N" and a lower-case "y" all read as false.
bool isSet(const Recordset& rs, const char* column)
{
    return nullToText(rs.value(QString::fromLatin1(column))) == u"Y";
}

}  // namespace

void createtable()
{
    ensureTable(kStyleTable);
}

ReportStyle loadrepsetVars()
{
    ReportStyle style;
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from testfrm")));
    // The style returned here still has stored false, which lets the form tell defaults from a
    // saved row.
    if (rs.eof())
        return style;
    style.stored = true;
    style.repstyl = nullToText(rs.value(QStringLiteral("repstyl")));
    style.repsettopmargin = toNumber(rs.value(QStringLiteral("ttop")));
    style.repsetbottommargin = toNumber(rs.value(QStringLiteral("bbottom")));
    style.repsetleftmargin = toNumber(rs.value(QStringLiteral("lleft")));
    style.repsetrightmargin = toNumber(rs.value(QStringLiteral("rright")));
    style.repsetVerticalline = isSet(rs, "vchk");
    style.repsethorizontalline = isSet(rs, "hchk");
    style.repsethighlight = isSet(rs, "hghlight");
    style.repsetdifference = isSet(rs, "diffl");
    style.repsetleftline = isSet(rs, "lbline");
    style.repsetrightline = isSet(rs, "rbline");
    style.repsettopline = isSet(rs, "tbline");
    style.repsetbottomline = isSet(rs, "bbline");
    // A stored font replaces the default ARIAL even when it is blank; the default holds only when
    // there is no row.
    style.repsetfont = nullToText(rs.value(QStringLiteral("ffont")));
    return style;
}

void saveReportStyle(const ReportStyle& style)
{
    // Comes before the replace, so that the table and its columns exist when the row is written.
    createtable();
    // The delete and the insert stand or fall together: a failed insert keeps the old style.
    RecordBuffer row;
    // The column names must match those read in loadrepsetVars; a setting added to one has to be
    // added to the other, or it is lost between save and load.
    addUpdateField(row, QStringLiteral("repstyl"), style.repstyl);
    addUpdateField(row, QStringLiteral("lleft"), style.repsetleftmargin);
    addUpdateField(row, QStringLiteral("rright"), style.repsetrightmargin);
    addUpdateField(row, QStringLiteral("ttop"), style.repsettopmargin);
    addUpdateField(row, QStringLiteral("bbottom"), style.repsetbottommargin);
    addUpdateField(row, QStringLiteral("lbline"), flag(style.repsetleftline));
    addUpdateField(row, QStringLiteral("rbline"), flag(style.repsetrightline));
    addUpdateField(row, QStringLiteral("tbline"), flag(style.repsettopline));
    addUpdateField(row, QStringLiteral("bbline"), flag(style.repsetbottomline));
    addUpdateField(row, QStringLiteral("hghlight"), flag(style.repsethighlight));
    addUpdateField(row, QStringLiteral("ffont"), style.repsetfont);
    addUpdateField(row, QStringLiteral("diffl"), flag(style.repsetdifference));
    addUpdateField(row, QStringLiteral("hchk"), flag(style.repsethorizontalline));
    addUpdateField(row, QStringLiteral("vchk"), flag(style.repsetVerticalline));
    // One row replaces whatever the table held, which is why loadrepsetVars can select without a
    // condition or an order.
    replaceTableRows(kStyleTable, {row});
}

}  // namespace vitalora
