#pragma once
// The records of the standard IPD bill and its line printer. Every body line of the bill is a
// depLine; the column switches and widths are one standBillPrint per bill; every item of the
// patient heading of the drawn bill is a clsCrystalIPDBillHeader. emitBillLine keeps each line in
// the bill's line list and, for the text bill, prints its fixed-width text (79 characters, plus a
// continuation line of a long service description when wrapping is on). The bill itself is built
// by ipd_standard_bill.h; the drawn bill (the bill screen) by ipd_standard_bill_layout.h.

#include "printing/print_target.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// The kinds of body line (depLine::deplinetype).
namespace bill_line {
constexpr qint32 deptHeading = 1;        // department name above its itemised services
constexpr qint32 deptTotal = 2;          // one line per department that is not itemised
constexpr qint32 serviceLine = 4;        // one itemised service
constexpr qint32 sectionHeading = 6;     // "Less Discount", "Refund" ...: bold, indented by 10
constexpr qint32 boldAmountLine = 7;     // bold label right-aligned and an amount
constexpr qint32 shadedAmountLine = 8;   // as 7, the amount always under the net column
constexpr qint32 textLine = 9;           // free text
constexpr qint32 wideTextLine = 10;      // free text across the page
constexpr qint32 longRule = 14;          // 79 hyphens
constexpr qint32 shortRule = 15;         // 69 hyphens
constexpr qint32 fourColumnRow = 16;     // a row of a receipt list (text form and four columns)
constexpr qint32 shadedTotalLine = 20;   // "Total", "Less Concession ", "Net Amount(rounded)"
}  // namespace bill_line

struct depLine {
    qint32 deplinetype = 0;
    QString dname;                 // department name, label or the whole text, by kind
    QString dcode;                 // not filled
    double damtbfrconc = 0;        // deptTotal: before concession
    double damtafrconc = 0;        // deptTotal: after concession
    double damtconc = 0;           // deptTotal: the concession
    QString servdesc;              // serviceLine: the composed description
    double servamt = 0;
    double serconc = 0;
    double seramtafterconc = 0;
    double footeramt = 0;          // kinds 7, 8 and 20
    qint16 sno = 0;                // kinds 2 and 4
    QString panelserviceCode;      // the panel's code of the service, in a column of its own
    QDate servDate;
    double servrate = 0;
    double servqty = 0;
    QString word1of4, word2of4, word3of4, word4of4;   // fourColumnRow, drawn bill
};

struct standBillPrint {
    bool AmountafrConcessioninService = false;   // the single amount column shows the net
    bool showBothAmtConsamt = false;             // gross, concession and net columns
    qint32 printType = 0;                        // 0: build the text lines
    qint32 namelen = 65;                         // serial number and description part
    qint32 panelcodelen = 0;
    qint32 GrossAmtstartpos = 0;
    qint32 GrossAmtLen = 0;
    qint32 ConsAmtstartpos = 0;
    qint32 ConsAmtLen = 0;
    qint32 netAmtstartpos = 67;
    qint32 netAmtLen = 11;
    double NetConcessionAmt = 0;                 // below 0: concessions print as "Add"
    bool reqPanelCodeSeprately = false;
    bool reqWrapping = false;
    bool reqdate = false;
    bool reqrate = false;
    bool reqqty = false;
    double datelen = 0;
    double rateLen = 0;
    double qtyLen = 0;
};

struct clsCrystalIPDBillHeader {
    qint32 m_type = 0;               // heading cell 1 to 8 of the drawn bill
    QString m_ValueforHEading;
    bool m_fontbold = false;
    bool m_shade = false;
    qint16 m_lineno = 0;             // items of one number share a heading line
    QString m_extendtoRight;         // "True": a cell-2 item reaches the right edge
    qint32 m_align = 0;              // 0 default, 1 left, 2 centred, 3 right
    bool m_isprinted = false;
};

// The text of a line as the text bill prints it, without the bold wrapping of emitBillLine; and
// the continuation line of a service line (empty when there is none to print).
QString billLineText(const depLine& line, const standBillPrint& layout);
QString billContinuationLine(const depLine& line, const standBillPrint& layout);

// Adds the line to coll_depline; with a target (the text bill) prints its text and continuation,
// each wrapped in the bold codes when printBoldHeadings.
void emitBillLine(printTarget* target, QList<depLine>& coll_depline, const depLine& line,
                  const standBillPrint& layout, bool printBoldHeadings);

// The caption line above the body lines of the text bill.
QString buildColumnHeader(const standBillPrint& layout, bool printBoldHeadings);

// Heading items of the drawn bill.
void addHeaderCell(QList<clsCrystalIPDBillHeader>& headerLines, qint32 itemType, const QString& text, qint16 lineNo,
                   bool bold, bool extendToRight, qint32 align, bool shade);
// One heading row of up to two caption-and-value pairs (lineNo moves on by one).
void addHeaderLine(QList<clsCrystalIPDBillHeader>& headerLines, qint16& lineNo, const QString& caption1,
                   const QString& value1, const QString& caption2, const QString& value2, bool value1Bold = false,
                   bool caption2Bold = false, bool value2Bold = false, qint32 value1Align = 1,
                   bool caption1Shade = false, bool value1Shade = false, bool caption2Shade = false,
                   bool value2Shade = false);
// One heading row of four items, cells 5 to 8.
void addRoomHeaderRow(QList<clsCrystalIPDBillHeader>& headerLines, qint16& lineNo, const QString& text5,
                      const QString& text6, const QString& text7, const QString& text8, bool bold5 = false,
                      bool bold6 = false, bool bold7 = false, bool bold8 = false);

// The amount recorded in packbilltr for the package of the registration at the minute of fromDate
// (codes compared trimmed, without regard to case); the first matching row's; 0 when none.
double packageAmount(const QString& patno, const QDateTime& fromDate, const QString& packageCode);

}  // namespace vitalora
