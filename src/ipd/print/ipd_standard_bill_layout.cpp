// The drawn standard IPD bill on the layout engine.

#include "ipd/print/ipd_standard_bill_layout.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/settings_store.h"
#include "ipd/print/drawn_documents.h"
#include "opd/opd_layout_common.h"

#include <QLocale>
#include <algorithm>

namespace vitalora {

namespace standard_bill_layout {

// Turns a built bill into a positioned report in two stages. standardBillColumns works out from
// the layout switches where the body columns stand; Drawing then takes its own copy of these
// columns and uses them as a pen: bodyLine writes a line's texts into them, and cell draws the
// visible ones. The columns therefore carry state from one line to the next, and what a line
// changes lasts until it is cleared or reset. buildStandardBillReport joins the two and hands the
// report to the caller. Lengths are in twips, 1440 to the inch.
constexpr int kLineHeight = 225;
constexpr int kRightEdge = 10200;   // the right edge of colAmount's cell; the frame runs beside it
constexpr int kFrameGap = 120;      // between a right-aligned amount and the frame's line
const QColor kShade(200, 200, 200);

clscrysIPDbill column(const char* code, int left, int width, int align, bool visible)
{
    clscrysIPDbill c;
    c.m_code = QString::fromLatin1(code);
    c.m_left = left;
    c.m_width = width;
    c.m_align = align;
    c.m_visible = visible;
    return c;
}

struct HeadingCell {
    int left;
    int width;
};
// An item of type n takes entry n - 1. Types 1 to 4 share a row of the patient heading, types 5 to
// 8 a room row. bodyLine also places the words of a four-column row with the last four entries, so
// moving them moves both.
constexpr HeadingCell kHeadingCells[8] = {{50, 1400}, {1500, 5000}, {6700, 1000}, {7800, 1500},
                                          {50, 2000}, {2100, 2000}, {4200, 2500}, {7000, 2000}};

// The printer codes a text may carry, taken out before it is drawn.
QString withoutPrinterCodes(QString text)
{
    // These codes mean something to a text printer only; on the drawn bill they would stand among
    // the words. An empty code is skipped.
    const PrinterCodes& p = app().printerCodes;
    for (const QString& code : {p.prnBoldOn, p.prnBoldOff, p.prnWideOn, p.prnCondensedOn, p.prnWideOff,
                                QString::fromLatin1(app().billWideOn)})
        if (!code.isEmpty())
            text.remove(code);
    return text;
}

// Draws one bill into one report and is then done: draw appends sections, so a second call would
// add the whole bill again. It holds the bill and the report by reference, and both must outlive
// it.
class Drawing {
public:
    Drawing(const StandardBill& bill, Report& report)
        : bill_(bill), report_(report), c_(standardBillColumns(bill.billLayout))
    {
    }

    void draw()
    {
        // Page header sections are numbered in the order they are added, so the patient heading
        // has to be added before the captions to stand above them. The caption bar is drawn before
        // the body because a wide text line moves the description column for good, which would
        // shift its caption too.
        const PageSetRow page = readPageSet(QStringLiteral("IB"));
        Area& ph = report_.Areas(QStringLiteral("PH"));
        Section& heading = ph.AddSection();
        pageSetUp(page);
        patientHeading(heading);
        Section& captions = ph.AddSection();
        captionBar(captions);
        for (const depLine& line : bill_.coll_depline)
            bodyLine(line);
        frames(captions);
    }

private:
    void cell(Section& section, const clscrysIPDbill& c, int top)
    {
        // The shade does not depend on the text, so a shaded cell with nothing in it still gets
        // its grey box. An unshaded empty cell adds no object at all, which bodyLine relies on for
        // columns that share a place.
        if (c.m_markShade) {
            ReportObject& box = section.AddBoxObject(c.m_left, top, c.m_left + c.m_width, top + kLineHeight);
            box.LineColor = kShade;
            box.FillColor = kShade;
        }
        const QString text = withoutPrinterCodes(c.currval);
        if (text.isEmpty())
            return;
        ReportObject& o = section.AddTextObject(text, c.m_left, top);
        o.Height = kLineHeight - 20;
        o.Width = c.m_width;
        o.Font.name = QStringLiteral("Arial");
        o.Font.size = 8;
        o.Font.bold = c.m_fontbold;
        o.HorAlignment = c.m_align;
    }

    void pageSetUp(const PageSetRow& page)
    {
        report_.LeftMargin = inchesToTwips(page.lmargin);
        report_.TopMargin = inchesToTwips(page.tmargin);
        report_.BottomMargin = inchesToTwips(page.bottommargin);
        report_.setDataSource(pageSetSource(page), QStringLiteral("ADO"));
        const auto richField = [](Section& section, const QString& field, double heightInches) {
            ReportObject& o = section.AddFieldObject(field, 0, 0);
            // A page set without a height keeps the object's own default; CanGrow is set in both
            // cases, so that a longer text is not held to the height.
            if (heightInches > 0)
                o.Height = inchesToTwips(heightInches);
            o.CanGrow = true;
            o.Width = 10000;
            o.TextFormat = crystal::TextFormatRich;
        };
        Section& top = report_.Areas(QStringLiteral("PH")).Sections(1);
        richField(top, QStringLiteral("{ADO.HDR}"), page.headerHT);
        if (page.reqimg == 1)
            addLogo(top, inchesToTwips(page.imgleft), inchesToTwips(page.imgtop), inchesToTwips(page.imgwid),
                    inchesToTwips(page.imght));
        Area& pf = report_.Areas(QStringLiteral("PF"));
        // The rich-text footer takes section 1 unless the signature captions are wanted; then they
        // take section 1 and the footer moves to a new section below them.
        Section* footer = &pf.Sections(1);
        if (isYes(getTuning(QStringLiteral("sysignbttm"), QStringLiteral("N")))) {
            footer = &pf.AddSection();
            const auto sign = [&pf](const QString& text, int width, int align) {
                ReportObject& o = pf.Sections(1).AddTextObject(text, 0, 0);
                o.Height = 300;
                o.CanGrow = true;
                o.Width = width;
                o.Font.name = QStringLiteral("Arial");
                o.Font.size = 11;
                o.Font.bold = true;
                o.HorAlignment = align;
            };
            // Both captions start at the left margin on the same line. The first is left-aligned
            // in 3000 twips and the second right-aligned in 10000, which puts them at opposite
            // ends.
            sign(QStringLiteral("Patient/Attented Sign. "), 3000, crystal::LeftAlign);
            sign(QStringLiteral("Auth. Sign. (") + app().currentUser + u')', 10000, crystal::RightAlign);
        }
        pf.AddSection();
        richField(*footer, QStringLiteral("{ADO.FTR}"), page.footerHT);
    }

    void patientHeading(Section& section)
    {
        int top = 0;
        const QList<clsCrystalIPDBillHeader>& items = bill_.headerLines;
        // Starting from the first item's own number keeps the first row at the top, whatever that
        // number is. Items of one row must stand next to each other in the list, as a change of
        // number moves down by one line, however big the jump: numbers 1, 1, 2, 5 give the tops 0,
        // 0, 225, 450.
        qint16 previous = items.isEmpty() ? 0 : items.first().m_lineno;
        clscrysIPDbill c;
        for (const clsCrystalIPDBillHeader& item : items) {
            if (item.m_lineno != previous)
                top += kLineHeight;
            previous = item.m_lineno;
            // Because c lives outside the loop, an item whose type is not 1 to 8 is drawn at the
            // place of the item before it.
            if (item.m_type >= 1 && item.m_type <= 8) {
                c.m_left = kHeadingCells[item.m_type - 1].left;
                c.m_width = kHeadingCells[item.m_type - 1].width;
                // The flag is held as the text "True" or "False", which QVariant converts; an
                // empty text counts as false. An extended value is 10200 - 1500 = 8700 twips wide
                // instead of 5000.
                if (item.m_type == 2 && QVariant(item.m_extendtoRight).toBool())
                    c.m_width = kRightEdge - kHeadingCells[1].left;
            }
            c.currval = item.m_ValueforHEading.trimmed();
            c.m_align = item.m_align;
            c.m_fontbold = item.m_fontbold;
            c.m_markShade = item.m_shade;
            cell(section, c, top);
        }
    }

    void captionBar(Section& section)
    {
        ReportObject& bar = section.AddBoxObject(c_.colSno.m_left, 0, kRightEdge + 20, kLineHeight + 20);
        bar.LineColor = Qt::black;
        bar.FillColor = kShade;
        const std::pair<clscrysIPDbill*, const char*> captions[] = {
            {&c_.colSno, "Sno"},       {&c_.colCode, "Code"},        {&c_.colDescription, "Description"},
            {&c_.colRate, "Rate"},     {&c_.colQty, "Qty"},          {&c_.colDate, "Date"},
            {&c_.colTotalAmt, "Total Amt"}, {&c_.colAmount, "Amount"}, {&c_.colDiscount, "Discount"}};
        for (const auto& [col, caption] : captions) {
            if (!col->m_visible)
                continue;
            // A copy, so that the caption's text and bold style do not stay in the column the body
            // lines use.
            clscrysIPDbill c = *col;
            c.currval = QString::fromLatin1(caption);
            c.m_fontbold = true;
            cell(section, c, 30);
        }
    }

    static QString amountText(double value) { return formatAmount(value, amount::Decimals, false, true); }

    void bodyLine(const depLine& d)
    {
        Section& section = report_.Areas(QStringLiteral("D")).AddSection();
        const standBillPrint& l = bill_.billLayout;
        for (clscrysIPDbill* col : allColumns())
            col->currval.clear();
        // True when the single amount column is to show the amount before concession. For gross
        // 500, concession 50 and net 450, a layout with both amounts shows 500, 50 and 450; with
        // one column it shows 450 if AmountafrConcessioninService is set, otherwise 500.
        const bool singleGross = !l.AmountafrConcessioninService && !l.showBothAmtConsamt;
        switch (d.deplinetype) {
        case bill_line::longRule:
        case bill_line::shortRule: {
            // The long rule runs to 10200, the short one to 9000 - 100 = 8900, so that it stops
            // before the amounts.
            const int right = d.deplinetype == bill_line::longRule ? kRightEdge : c_.colAmount.m_left - 100;
            section.AddLineObject(c_.colSno.m_left, 0, right, 0).LineColor = Qt::black;
            section.Height = 30;
            return;
        }
        case bill_line::fourColumnRow: {
            const QString words[4] = {d.word1of4, d.word2of4, d.word3of4, d.word4of4};
            for (int i = 0; i < 4; ++i) {
                clscrysIPDbill c;
                c.m_left = kHeadingCells[4 + i].left;
                c.m_width = kHeadingCells[4 + i].width;
                c.currval = words[i];
                cell(section, c, 0);
            }
            section.Height = kLineHeight;
            return;
        }
        case bill_line::deptHeading:
        case bill_line::sectionHeading:
            c_.colDescription.currval = d.dname;
            c_.colDescription.m_fontbold = true;
            break;
        case bill_line::deptTotal:
            c_.colSno.currval = formatAmount(static_cast<double>(d.sno), amount::WholeNumber, false, true, 2);
            c_.colDescription.currval = d.dname;
            c_.colDescription.m_fontbold = true;
            c_.colTotalAmt.currval = amountText(d.damtbfrconc);
            c_.colDiscount.currval = amountText(d.damtconc);
            c_.colAmount.currval = amountText(singleGross ? d.damtbfrconc : d.damtafrconc);
            break;
        case bill_line::serviceLine:
            c_.colSno.currval = formatAmount(static_cast<double>(d.sno), amount::WholeNumber, false, true, 2);
            if (l.reqPanelCodeSeprately)
                c_.colCode.currval = d.panelserviceCode;
            // Without a code column the panel code follows the description in brackets: "X-ray"
            // with code "P12" becomes "X-ray(P12)". A blank code leaves the description as it is.
            c_.colDescription.currval = !l.reqPanelCodeSeprately && !d.panelserviceCode.trimmed().isEmpty()
                                            ? d.servdesc.trimmed() + u'(' + d.panelserviceCode.trimmed() + u')'
                                            : d.servdesc;
            c_.colTotalAmt.currval = amountText(d.servamt);
            c_.colDiscount.currval = amountText(d.serconc);
            c_.colAmount.currval = amountText(singleGross ? d.servamt : d.seramtafterconc);
            // A rate or quantity of zero or less leaves its cell blank.
            if (l.reqrate && d.servrate > 0)
                c_.colRate.currval = amountText(d.servrate);
            if (l.reqqty && d.servqty > 0)
                c_.colQty.currval = numberText(d.servqty);
            if (l.reqdate && d.servDate.isValid())
                c_.colDate.currval = QLocale::c().toString(d.servDate, QStringLiteral("dd/MM/yyyy"));
            break;
        case bill_line::boldAmountLine:
            c_.colDescription.currval = d.dname;
            c_.colDescription.m_fontbold = true;
            c_.colDescription.m_align = crystal::RightAlign;
            c_.colAmount.currval = amountText(d.footeramt);
            c_.colAmount.m_fontbold = true;
            break;
        case bill_line::shadedAmountLine:
            c_.colDescription.currval = d.dname;
            c_.colDescription.m_fontbold = true;
            c_.colDescription.m_align = crystal::RightAlign;
            c_.colAmount.currval = amountText(d.footeramt);
            c_.colAmount.m_markShade = true;
            break;
        case bill_line::shadedTotalLine:
            c_.colDescription.currval = d.dname;
            c_.colDescription.m_fontbold = true;
            c_.colDescription.m_align = crystal::RightAlign;
            // colFooterAmount stands under the gross column when three amounts are shown and in
            // the place of the amount otherwise, while the shaded amount line stays in colAmount
            // in both layouts.
            c_.colFooterAmount.currval = amountText(d.footeramt);
            c_.colFooterAmount.m_markShade = true;
            break;
        case bill_line::textLine:
            c_.colDescription.currval = d.dname;
            break;
        case bill_line::wideTextLine:
            c_.colDescription.currval = d.dname;
            c_.colDescription.m_fontbold = true;
            c_.colDescription.m_left = 2000;   // and there it stays for the later lines
            c_.colDescription.m_width = 6000;
            break;
        default:
            break;
        }
        // colFooterAmount lies on colTotalAmt or on colAmount, depending on the layout. No kind of
        // line fills it together with either of them, so two figures are not drawn over each
        // other.
        for (clscrysIPDbill* col : {&c_.colSno, &c_.colCode, &c_.colDescription, &c_.colTotalAmt, &c_.colAmount,
                                    &c_.colFooterAmount, &c_.colDiscount, &c_.colRate, &c_.colDate, &c_.colQty})
            if (col->m_visible)
                cell(section, *col, 0);
        // Puts back the styles the kinds above may have set, so that the next line starts plain. A
        // further style set in the switch has to be undone here as well.
        c_.colDescription.m_fontbold = false;
        c_.colDescription.m_align = crystal::LeftAlign;
        c_.colAmount.m_fontbold = c_.colAmount.m_markShade = false;
        c_.colFooterAmount.m_fontbold = c_.colFooterAmount.m_markShade = false;
        section.Height = kLineHeight;
    }

    void frames(Section& captions)
    {
        Section& reportFooter = report_.Areas(QStringLiteral("RF")).Sections(1);
        // The box ends in the section given last, not at a fixed height, so it encloses however
        // many body lines lie between the captions and the report footer.
        ReportObject& body = captions.AddBoxObject(c_.colSno.m_left, 0, kRightEdge + 20, 0, &reportFooter);
        body.LineColor = Qt::black;
        Section& top = report_.Areas(QStringLiteral("PH")).Sections(1);
        ReportObject& heading = top.AddBoxObject(c_.colSno.m_left, 0, kRightEdge + 20, 0, &captions);
        heading.LineColor = Qt::black;
    }

    std::array<clscrysIPDbill*, 10> allColumns()
    {
        return {&c_.colSno,  &c_.colDate,     &c_.colCode,     &c_.colDescription, &c_.colRate,
                &c_.colQty,  &c_.colDiscount, &c_.colTotalAmt, &c_.colAmount,      &c_.colFooterAmount};
    }

    const StandardBill& bill_;
    Report& report_;
    StandardBillColumns c_;
};

}  // namespace standard_bill_layout

using namespace standard_bill_layout;

StandardBillColumns standardBillColumns(const standBillPrint& l)
{
    int descWidth = 4000, rateLeft = 0, rateWidth = 0, qtyLeft = 0, qtyWidth = 0;
    if (l.showBothAmtConsamt) {
        // Quantity comes before rate because the rate is placed by the description width already
        // cut for it. With both shown, the description is 2500 wide from 2400, the rate runs from
        // 4900 to 5900 and the quantity from 6000 to 6500, where the total begins.
        if (l.reqqty) {
            qtyWidth = 500;
            qtyLeft = 6000;
            descWidth = 3500;
        }
        if (l.reqrate) {
            rateWidth = 1000;
            rateLeft = descWidth + 1400;
            descWidth -= 1000;
        }
    } else {
        if (l.reqrate) {
            rateWidth = 1000;
            rateLeft = 6500;
            descWidth = 4000;
        }
        // With a single amount, descWidth serves to place the quantity: 4000 + 2400 + 1000 + 100 =
        // 7500 with a rate, 6500 without. The description's final width is worked out further
        // down.
        if (l.reqqty) {
            qtyWidth = 500;
            qtyLeft = descWidth + 2400 + rateWidth + 100;
            descWidth -= 500;
        }
    }
    StandardBillColumns c;
    c.colSno = column("Sno", 0, 400, crystal::RightAlign, true);
    c.colDate = column("Date", 500, 1200, crystal::LeftAlign, l.reqdate);
    c.colCode = column("Code", 1800, 500, crystal::LeftAlign, l.reqPanelCodeSeprately);
    c.colDescription = column("Description", 2400, descWidth, crystal::LeftAlign, true);
    c.colRate = column("Rate", rateLeft, rateWidth, crystal::RightAlign, l.reqrate);
    c.colQty = column("Qty", qtyLeft, qtyWidth, crystal::RightAlign, l.reqqty);
    c.colTotalAmt = column("Total Amt", 6500, 1200, crystal::RightAlign, l.showBothAmtConsamt);
    c.colDiscount = column("Discount", 7900, 1000, crystal::RightAlign, l.showBothAmtConsamt);
    // The amounts end short of the frame's right line, so that no figure stands on it.
    c.colAmount = column("Amount", 9000, kRightEdge - 9000 - kFrameGap, crystal::RightAlign, true);
    c.colFooterAmount = l.showBothAmtConsamt ? column("", 6500, 1200, crystal::RightAlign, true)
                                             : column("", 9000, c.colAmount.m_width, crystal::RightAlign, true);
    // With one amount the places of the total and the discount are free, so the description may
    // reach towards 8900, less the widths of rate, quantity and date. With rate and quantity shown
    // that is 8900 - 2400 - 1000 - 500 - 1200 = 3800.
    if (!l.showBothAmtConsamt)
        c.colDescription.m_width = c.colDiscount.m_left + c.colDiscount.m_width - c.colDescription.m_left - rateWidth -
                                   qtyWidth - c.colDate.m_width;
    if (!l.reqPanelCodeSeprately) {
        c.colDescription.m_left = c.colCode.m_left;
        c.colDescription.m_width += c.colCode.m_width;
    }
    // Without a date the description starts at 500 even if the code column is drawn; the next step
    // then moves it right of the code, to 1800 + 500 + 100 = 2400.
    if (!l.reqdate) {
        c.colDescription.m_left = c.colDate.m_left;
        c.colDescription.m_width += c.colDate.m_width;
    }
    // The description starts after a drawn code column and ends where the next drawn column begins.
    if (l.reqPanelCodeSeprately)
        c.colDescription.m_left = std::max(c.colDescription.m_left, c.colCode.m_left + c.colCode.m_width + 100);
    // Hidden columns do not count, as they may have a left edge of 0. Example with one amount,
    // code, rate and quantity but no date: the description is 5000 wide from 2400 and would end at
    // 7400; the rate at 6500 cuts it to 4100.
    int right = c.colDescription.m_left + c.colDescription.m_width;
    for (const clscrysIPDbill* next : {&c.colRate, &c.colQty, &c.colTotalAmt, &c.colAmount})
        if (next->m_visible && next->m_left > c.colDescription.m_left)
            right = std::min(right, next->m_left);
    c.colDescription.m_width = right - c.colDescription.m_left;
    return c;
}

std::unique_ptr<Report> buildStandardBillReport(const StandardBill& bill)
{
    auto report = std::make_unique<Report>();
    // Drawing lives for this statement only, so the references it holds cannot outlast the bill or
    // the report.
    Drawing(bill, *report).draw();
    return report;
}

}  // namespace vitalora
