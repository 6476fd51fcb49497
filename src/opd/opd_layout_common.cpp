// What the drawn OPD documents share.

#include "opd/opd_layout_common.h"

#include "billing/bill_checks.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace vitalora {

namespace {

// The one place where text, field and sum objects get their common look. It replaces the 0, 0
// position the objects are created with and leaves height and font size alone, so a caller that
// needs those sets them on the returned reference.
ReportObject& styled(ReportObject& o, int left, int top, int width, bool bold, int alignment)
{
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Font.name = QStringLiteral("arial");
    o.Font.bold = bold;
    o.HorAlignment = alignment;
    return o;
}

}  // namespace

ReportObject& placeText(Section& section, const QString& text, int left, int top, int width, bool bold,
                        int alignment)
{
    return styled(section.AddTextObject(text, 0, 0), left, top, width, bold, alignment);
}

ReportObject& placeField(Section& section, const QString& reference, int left, int top, int width, bool bold,
                         int alignment)
{
    return styled(section.AddFieldObject(reference, 0, 0), left, top, width, bold, alignment);
}

ReportObject& placeSum(Section& section, const QString& reference, int left, int top, int width, bool bold,
                       int alignment)
{
    return styled(section.AddSummaryFieldObject(reference, crystal::SummarySum, 0, 0), left, top, width, bold,
                  alignment);
}

// The slot is advanced before the text is placed, so the members describe the item being drawn.
// Only the values handed to placeText are rounded; the members keep their fractions for the next
// slot.
void LabelValueGrid::place(const QString& text, bool bold)
{
    nextFieldSlot(slot_, left_, top_, width_);
    ReportObject& o = placeText(section_, text, static_cast<int>(std::lround(left_)),
                                static_cast<int>(std::lround(top_)), static_cast<int>(std::lround(width_)), bold);
    o.Height = 300;
    ++items_;
}

// Takes two slots and raises items_ by two; the label must go first for the value to follow it.
void LabelValueGrid::add(const QString& label, const QString& value)
{
    place(label, false);
    place(value, true);
}

// With no row for the code, found stays false and the rest keeps its defaults, so callers test
// found first. Numbers are returned as stored, without unit conversion; the OPD card converts the
// page width and image measures from inches itself.
PageSetRow readPageSet(const QString& code)
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from pageset where code = ?"), {code}));
    PageSetRow row;
    if (rs.eof())
        return row;
    row.found = true;
    row.head = nullToText(rs.value(QStringLiteral("head")));
    row.foot = nullToText(rs.value(QStringLiteral("foot")));
    row.headerHT = toNumber(rs.value(QStringLiteral("headerHT")));
    row.footerHT = toNumber(rs.value(QStringLiteral("footerHT")));
    row.lmargin = toNumber(rs.value(QStringLiteral("lmargin")));
    row.tmargin = toNumber(rs.value(QStringLiteral("tmargin")));
    row.bottommargin = toNumber(rs.value(QStringLiteral("bottommargin")));
    row.pagewid = toNumber(rs.value(QStringLiteral("pagewid")));
    row.custwid = static_cast<int>(toNumber(rs.value(QStringLiteral("custwid"))));
    row.reqimg = static_cast<int>(toNumber(rs.value(QStringLiteral("reqimg"))));
    row.imgleft = toNumber(rs.value(QStringLiteral("imgleft")));
    row.imgtop = toNumber(rs.value(QStringLiteral("imgtop")));
    row.imgwid = toNumber(rs.value(QStringLiteral("imgwid")));
    row.imght = toNumber(rs.value(QStringLiteral("imght")));
    return row;
}

// Without logo.bmp in the program folder nothing changes, not even the section's height. With it,
// the section's height is replaced by the logo's, so a caller wanting another height sets it after
// this call.
void addLogo(Section& section, int left, int top, int width, int height)
{
    const QString file = QDir(programFolder()).filePath(QStringLiteral("logo.bmp"));
    if (!QFileInfo::exists(file))
        return;
    ReportObject& logo = section.AddPictureObject(file, left, top);
    logo.Height = height;
    logo.Width = width;
    section.Height = height;
}

// Case and surrounding spaces do not matter: " b " gives "Cheque". An unknown code comes back
// trimmed but in its own case, so it still shows on the document.
QString payModeWord(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == u"C")
        return QStringLiteral("Cash");
    if (c == u"B")
        return QStringLiteral("Cheque");
    if (c == u"D")
        return QStringLiteral("Demand Draft");
    if (c == u"R")
        return QStringLiteral("Credit Card");
    return code.trimmed();
}

}  // namespace vitalora
