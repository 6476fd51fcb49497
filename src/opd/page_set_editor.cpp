// The page-set editor's row.

#include "opd/page_set_editor.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "opd/opd_print_common.h"

namespace vitalora {

// Moves the settings of one page set between a PAGESET row and PageSetValues. Both directions are
// keyed by code: loading reads the row field by field into text and switches, and saving puts all
// the fields into one RecordBuffer before choosing between insert and update. Nothing is kept
// between calls, so a save writes just what the caller hands over.
PageSetValues loadPageSetValues(const QString& code, bool& found)
{
    PageSetValues v;
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from pageset where code = ?"), {code}));
    found = !rs.eof();
    if (!found)
        return v;
    // Used for the two heights and three margins: a stored -2 comes back as "0", while 0.5 goes on
    // to plainNumber.
    const auto positive = [&rs](const char* field) {
        const double n = fieldNumber(rs, field);
        return n > 0 ? plainNumber(n) : QStringLiteral("0");
    };
    // The width and logo box take this path instead, which has no lower limit, so a negative logo
    // offset keeps its sign.
    const auto number = [&rs](const char* field) { return plainNumber(fieldNumber(rs, field)); };
    v.headerHT = positive("headerHT");
    v.footerHT = positive("footerHT");
    v.tmargin = positive("tmargin");
    v.bottommargin = positive("bottommargin");
    v.lmargin = positive("lmargin");
    v.head = fieldText(rs, "head");
    v.foot = fieldText(rs, "foot");
    // Just a stored 1 turns the switch on; 0 or 2 loads as false.
    v.custwid = fieldNumber(rs, "custwid") == 1;
    v.reqimg = fieldNumber(rs, "reqimg") == 1;
    v.pagewid = number("pagewid");
    v.imgleft = number("imgleft");
    v.imgwid = number("imgwid");
    v.imgtop = number("imgtop");
    v.imght = number("imght");
    return v;
}

void savePageSetup(const QString& code, const PageSetValues& v)
{
    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("code"), code);
    addUpdateField(buffer, QStringLiteral("head"), v.head);
    addUpdateField(buffer, QStringLiteral("foot"), v.foot);
    addUpdateField(buffer, QStringLiteral("headerHT"), v.headerHT);
    addUpdateField(buffer, QStringLiteral("footerHT"), v.footerHT);
    addUpdateField(buffer, QStringLiteral("tmargin"), v.tmargin);
    addUpdateField(buffer, QStringLiteral("bottommargin"), v.bottommargin);
    addUpdateField(buffer, QStringLiteral("lmargin"), v.lmargin);
    addUpdateField(buffer, QStringLiteral("custwid"), v.custwid ? 1 : 0);
    // The width and the logo box pass through toNumber, unlike the heights and margins above,
    // which go into the buffer as the text typed.
    addUpdateField(buffer, QStringLiteral("pagewid"), toNumber(v.pagewid));
    addUpdateField(buffer, QStringLiteral("reqimg"), v.reqimg ? 1 : 0);
    addUpdateField(buffer, QStringLiteral("imgleft"), toNumber(v.imgleft));
    addUpdateField(buffer, QStringLiteral("imgwid"), toNumber(v.imgwid));
    addUpdateField(buffer, QStringLiteral("imgtop"), toNumber(v.imgtop));
    addUpdateField(buffer, QStringLiteral("imght"), toNumber(v.imght));
    // The lookup for code decides the statement: no row means insert, otherwise the update is
    // limited to that same code.
    QString key = code;
    if (noRecordFound(QStringLiteral("S"), key, QStringLiteral("code"), QStringLiteral("pageset")))
        updatedatatable(QStringLiteral("pageset"), QStringLiteral("I"), buffer);
    else
        updatedatatable(QStringLiteral("pageset"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("code = ?"), {code}));
}

}  // namespace vitalora
