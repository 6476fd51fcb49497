// The standard IPD bill's line records as text, the heading items and the package amount.

#include "ipd/print/ipd_standard_bill_lines.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/text_utils.h"

#include <QLocale>

namespace vitalora {

namespace standard_bill_lines {

// Builds the bill's lines as fixed-width text, collects their records, and makes the heading items
// and the column captions. emitBillLine is the centre: it keeps the record and, for print type 0
// with a target, prints the text from billLineText and, where needed, a second line from
// billContinuationLine. These two and buildColumnHeader share descriptionWidth and the lengths of
// the layout record, so a column changed in one of them has to be changed in the others too.
// packageAmount stands apart and looks up an amount in the database.
QString amountIn(double value, double width)
{
    return formatAmount(value, amount::Decimals, false, true, static_cast<int>(width));
}

QString serialIn(qint16 sno)
{
    return formatAmount(static_cast<double>(sno), amount::WholeNumber, false, true, 2);
}

QString boldText(const QString& text)
{
    return app().printerCodes.prnBoldOn + text + app().printerCodes.prnBoldOff;
}

// Gross, concession and net (kinds 2 and 4).
QString amountsPart(const standBillPrint& l, double gross, double cons, double net)
{
    // When the bill's net concession is negative, the column is captioned "Add" and the sign is
    // turned: a concession of -50 is printed as 50.
    if (l.showBothAmtConsamt)
        return amountIn(gross, l.GrossAmtLen) + u' ' + amountIn(l.NetConcessionAmt < 0 ? -cons : cons, l.ConsAmtLen) +
               u' ' + amountIn(net, l.netAmtLen) + u' ';
    return QStringLiteral("  ") + amountIn(l.AmountafrConcessioninService ? net : gross, l.netAmtLen);
}

// The label amount (kinds 7, 8 and 20): under the gross column with three columns.
QString footerPart(const standBillPrint& l, double value)
{
    // The blanks fill the concession and net columns, so the line stays as long as one with three
    // amounts.
    if (l.showBothAmtConsamt)
        return amountIn(value, l.GrossAmtLen) + u' ' + spaces(l.ConsAmtLen) + u' ' + spaces(l.netAmtLen);
    return QStringLiteral("  ") + amountIn(value, l.netAmtLen);
}

// The description width of a service line and of the caption line.
int descriptionWidth(const standBillPrint& l)
{
    // A shown column takes its width from the description and a hidden one gives back one
    // character. With namelen 50, a date of 10 and a rate of 8 shown and no quantity, 44 - 10 - 8
    // + 1 = 27 remain.
    int w = l.namelen - 6;
    for (const auto& [shown, width] : {std::pair{l.reqdate, l.datelen}, std::pair{l.reqrate, l.rateLen},
                                       std::pair{l.reqqty, l.qtyLen}})
        w += shown ? -static_cast<int>(width) : 1;
    return w;
}

QString serviceDateText(const QDate& date)
{
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace standard_bill_lines

using namespace standard_bill_lines;

QString billLineText(const depLine& d, const standBillPrint& l)
{
    // Other print types have no text form; emitBillLine still collects their records.
    if (l.printType != 0)
        return {};
    switch (d.deplinetype) {
    case bill_line::deptHeading:
        return boldText(padLeft(d.dname, l.namelen) + u' ');
    case bill_line::deptTotal: {
        // The 3 covers the serial number and the blank after it. With namelen 50, datelen 10 and
        // panelcodelen 8 the name gets 50 - 11 - 3 - 9 = 27, and serial, blanks, date, code and
        // name add up to 50 again, which keeps the amounts in their columns.
        int w2 = l.namelen - (l.reqdate ? static_cast<int>(l.datelen) + 1 : 0) - 3;
        if (l.reqPanelCodeSeprately)
            w2 -= l.panelcodelen + 1;
        return boldText(serialIn(d.sno) + (l.reqdate ? spaces(static_cast<int>(l.datelen)) + u' ' : QString()) + u' ' +
                        (l.reqPanelCodeSeprately ? spaces(l.panelcodelen) + u' ' : QString()) + padLeft(d.dname, w2) +
                        u' ' + amountsPart(l, d.damtbfrconc, d.damtconc, d.damtafrconc));
    }
    case bill_line::serviceLine: {
        const int w = descriptionWidth(l);
        const int desc = l.reqPanelCodeSeprately ? w - l.panelcodelen - 4 : w;
        QString text = serialIn(d.sno);
        if (l.reqdate)
            text += u' ' + padLeft(serviceDateText(d.servDate), static_cast<int>(l.datelen));
        // The code gets 8 characters whatever panelcodelen is; billContinuationLine goes on from
        // the ninth, so the two must change together.
        if (l.reqPanelCodeSeprately)
            text += u' ' + padLeft(d.panelserviceCode, 8);
        text += u' ' + padLeft(d.servdesc, desc) + u' ';
        if (l.reqrate)
            text += u' ' + amountIn(d.servrate, l.rateLen);
        if (l.reqqty)
            text += u' ' + padRight(d.servqty, static_cast<int>(l.qtyLen));
        return text + amountsPart(l, d.servamt, d.serconc, d.seramtafterconc);
    }
    case bill_line::sectionHeading:
        return boldText(spaces(10) + d.dname.trimmed() + u' ');
    case bill_line::boldAmountLine:
    case bill_line::shadedTotalLine:
        return boldText(padRight(d.dname, l.namelen) + u' ' + footerPart(l, d.footeramt));
    // With three amounts, 66 characters and a blank leave 12 of the 79 to the amount, so a
    // netAmtLen above 12 would run past the line.
    case bill_line::shadedAmountLine:
        if (l.showBothAmtConsamt)   // under the net column, and no blanks past the line's 79 characters
            return boldText(padRight(d.dname, 66) + u' ' + amountIn(d.footeramt, l.netAmtLen));
        return boldText(padRight(d.dname, l.namelen) + u' ' + footerPart(l, d.footeramt));
    // A four-column row takes its text from dname here, while the drawn bill uses the four
    // separate words; a record meant for both needs both filled.
    case bill_line::textLine:
    case bill_line::wideTextLine:
    case bill_line::fourColumnRow:
        return d.dname.trimmed();
    case bill_line::longRule:
        return repeatText(QStringLiteral("-"), 79);
    case bill_line::shortRule:
        return repeatText(QStringLiteral("-"), 69);
    default:
        return {};
    }
}

QString billContinuationLine(const depLine& d, const standBillPrint& l)
{
    if (l.printType != 0 || d.deplinetype != bill_line::serviceLine || !l.reqWrapping)
        return {};
    const int w = descriptionWidth(l);
    // Must be the same width as in billLineText, as the rest of the description is taken from this
    // character on. With desc 30, a description of 42 characters leaves 12 for this line.
    const int desc = l.reqPanelCodeSeprately ? w - l.panelcodelen - 4 : w;
    QString text = QStringLiteral("  ");
    // Eight blanks stand in for a code that fitted on the first line, so the description keeps its
    // place.
    if (l.reqPanelCodeSeprately)
        text += u' ' + (d.panelserviceCode.trimmed().size() > 8 ? padLeft(d.panelserviceCode.mid(8), 8) : spaces(8));
    if (d.servdesc.trimmed().size() > desc) {
        const int width = l.reqPanelCodeSeprately ? l.namelen - l.panelcodelen - 4 : desc;
        text += u' ' + padLeft(d.servdesc.mid(desc), width) + u' ';
    }
    return text.trimmed().isEmpty() ? QString() : text;
}

void emitBillLine(printTarget* target, QList<depLine>& coll_depline, const depLine& line,
                  const standBillPrint& layout, bool printBoldHeadings)
{
    // The record is kept before the test for a target, so the list is complete even when no text
    // is printed.
    coll_depline.append(line);
    if (!target || layout.printType != 0)
        return;
    const QString on = printBoldHeadings ? app().printerCodes.prnBoldOn : QString();
    const QString off = printBoldHeadings ? app().printerCodes.prnBoldOff : QString();
    target->printline(on + billLineText(line, layout) + off);
    const QString more = billContinuationLine(line, layout);
    if (!more.isEmpty())
        target->printline(on + more + off);
}

QString buildColumnHeader(const standBillPrint& l, bool printBoldHeadings)
{
    if (l.printType != 0)
        return {};
    const int w = descriptionWidth(l);
    QString text = QStringLiteral("SNo");
    // "SNo" is one character longer than the two-digit serial of the lines, so the date caption is
    // one shorter; both then fill datelen + 3 characters.
    if (l.reqdate)
        text += u' ' + padLeft(QStringLiteral("Date"), static_cast<int>(l.datelen) - 1);
    if (l.reqPanelCodeSeprately)
        text += u' ' + padLeft(QStringLiteral("Code"), l.panelcodelen) + u' ' +
                padLeft(QStringLiteral("Description"), w - l.panelcodelen - 4);
    else
        text += u' ' + padLeft(QStringLiteral("Description"), w);
    if (l.reqrate)
        text += u' ' + padRight(QStringLiteral("Rate"), static_cast<int>(l.rateLen));
    if (l.reqqty)
        text += u' ' + padRight(QStringLiteral("QTY"), static_cast<int>(l.qtyLen));
    if (l.showBothAmtConsamt)
        text += padRight(QStringLiteral("Tot. Amt"), l.GrossAmtLen) + u' ' +
                padRight(l.NetConcessionAmt >= 0 ? QStringLiteral("Conc.") : QStringLiteral("Add"), l.ConsAmtLen) + u' ';
    else
        text += QStringLiteral("  ");
    text += padRight(QStringLiteral("Amount"), l.netAmtLen);
    return printBoldHeadings ? boldText(text) : text;
}

void addHeaderCell(QList<clsCrystalIPDBillHeader>& headerLines, qint32 itemType, const QString& text, qint16 lineNo,
                   bool bold, bool extendToRight, qint32 align, bool shade)
{
    clsCrystalIPDBillHeader item;
    item.m_align = align;
    item.m_fontbold = bold;
    item.m_lineno = lineNo;
    item.m_type = itemType;
    item.m_ValueforHEading = text;
    // Stored as text because the field is a string; the drawing turns it back into a bool.
    item.m_extendtoRight = extendToRight ? QStringLiteral("True") : QStringLiteral("False");
    item.m_shade = shade;
    headerLines.append(item);
}

void addHeaderLine(QList<clsCrystalIPDBillHeader>& headerLines, qint16& lineNo, const QString& caption1,
                   const QString& value1, const QString& caption2, const QString& value2, bool value1Bold,
                   bool caption2Bold, bool value2Bold, qint32 value1Align, bool caption1Shade, bool value1Shade,
                   bool caption2Shade, bool value2Shade)
{
    // Counted up before use, so a caller's counter starting at 0 numbers its first row 1. The
    // counter is the caller's and runs on through room rows, which keeps the rows apart.
    ++lineNo;
    // The first value may run to the right edge only if both the second caption and the second
    // value are blank; either one alone would be overprinted.
    const bool extend = caption2.trimmed().isEmpty() && value2.trimmed().isEmpty();
    addHeaderCell(headerLines, 1, caption1, lineNo, true, false, 1, caption1Shade);
    addHeaderCell(headerLines, 2, value1, lineNo, value1Bold, extend, value1Align, value1Shade);
    if (!caption2.trimmed().isEmpty())
        addHeaderCell(headerLines, 3, caption2, lineNo, caption2Bold, false, 1, caption2Shade);
    if (!value2.trimmed().isEmpty())
        addHeaderCell(headerLines, 4, value2, lineNo, value2Bold, false, 1, value2Shade);
}

void addRoomHeaderRow(QList<clsCrystalIPDBillHeader>& headerLines, qint16& lineNo, const QString& text5,
                      const QString& text6, const QString& text7, const QString& text8, bool bold5, bool bold6,
                      bool bold7, bool bold8)
{
    ++lineNo;
    // All four cells are added even when blank; the drawing leaves out empty ones.
    addHeaderCell(headerLines, 5, text5, lineNo, bold5, false, 1, false);
    addHeaderCell(headerLines, 6, text6, lineNo, bold6, false, 1, false);
    addHeaderCell(headerLines, 7, text7, lineNo, bold7, false, 1, false);
    addHeaderCell(headerLines, 8, text8, lineNo, bold8, false, 1, false);
}

double packageAmount(const QString& patno, const QDateTime& fromDate, const QString& packageCode)
{
    const QString wanted = packageCode.trimmed().toUpper();
    // Dates are compared to the minute, so differing seconds do not prevent a match. Codes are
    // compared without regard to case or outer blanks. The first matching row wins, and the query
    // sets no order among duplicates.
    const QDateTime minute = toMinute(fromDate);
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select packcode, packdate, packamt from packbilltr where patno = ?"), {patno.trimmed()}));
         !rs.eof(); rs.moveNext())
        if (fieldText(rs, "packcode").trimmed().toUpper() == wanted &&
            toMinute(toDateValue(rs.value(QStringLiteral("packdate")), zeroDate())) == minute)
            return fieldNumber(rs, "packamt");
    // No match gives 0, which the caller cannot tell from a package with an amount of 0.
    return 0;
}

}  // namespace vitalora
