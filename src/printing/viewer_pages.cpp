// The pages of the paged report viewer.

#include "printing/viewer_pages.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/expression_functions.h"
#include "printing/report_runs.h"
#include "printing/template_expansion.h"

#include <QLocale>
#include <cmath>

namespace vitalora {

namespace {

// Height in twips of one unit of currentLine. Row labels use htmultfactor (230 by default) for
// their own height, so steps that depend on wrapped text are converted by htmultfactor /
// kLinePitch.
constexpr int kLinePitch = 250;
const QColor kRuleColour(200, 200, 200);
const QColor kBandColour(224, 224, 224);

// Rounds to the nearest whole twip; under the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int whole(double twips)
{
    return static_cast<int>(std::nearbyint(twips));
}

// Normalises a group value for comparison. The whole value is used, trimmed and in upper case, so
// a difference in case or outer spaces does not open a new group.
QString firstCharsUpper(const QVariant& value)
{
    return nullToText(value).trimmed().toUpper();
}

}  // namespace

// Working state of one page while it is laid out. layoutNext keeps just the finished PrintedPage,
// so whatever must survive a page break (current group values, serial number, running totals,
// footer position) is held by ViewerPages or the report instead.
struct ViewerPages::Page {
    PrintedPage page;
    int width = 0;
    int height = 0;
    bool first = false;
    PageFont font;
    QString G;                   // the main group field: grpfl of the last column
    // Vertical position in units of kLinePitch, fractions allowed. The y of a line is currentLine
    // * 250 + reptop_, so 4 means 1000 twips below the top margin.
    double currentLine = 0;
    // Distance from repleft_ to the left edge of the next column. It must be back at 0 before a
    // row starts.
    int columnOffset = 0;
    int totalWidth = 0;
    int headerLineCount = 0;
    bool summaryOnly = false;
    int ruleLeft = 0, ruleRight = 0;
    double left = 100000, right = 0, top = 100000, bottom = 0;   // the highlight box
    // Lines the tallest text cell of the row needed beyond its first. The next pass of rowLoop
    // moves down by this amount before it places anything.
    int rowExtraLines = 0;
    double extraLines = 0;
    double rowBottom = 0;
    double lastBottom = 0;
    int rowRight = 0, rowWidth = 0;
    int pageRowCount = 0;
    bool firstOnPage = true, mainHeaderPending = true, groupHeadersPending = true;
    // 1 means the main group heading is still to be printed. It starts at 1 on each page, so a
    // group that runs on gets its heading again at the top of the next page.
    int headerStage = 1;
    bool shadeRow = false;

    // The empty box is inside out, so the first widenBox sets all four sides. If nothing widens
    // it, its width is negative and band draws nothing.
    void resetBox()
    {
        left = top = 100000;
        right = bottom = 0;
    }
    // The label's extent widens the highlight box.
    void widenBox(const QRect& r)
    {
        // The far edges are computed as left plus width and top plus height because QRect::right()
        // and bottom() are one less than that.
        left = std::min<double>(left, r.left());
        right = std::max<double>(right, r.left() + r.width());
        top = std::min<double>(top, r.top());
        bottom = std::max<double>(bottom, r.top() + r.height());
    }
    // Returns the label's index in page.items. The index holds while items are appended, but band
    // prepends and shifts it by one, so use it before a band is drawn.
    int label(int x, int y, int w, int h, const QString& text, Qt::Alignment align, bool bold, bool underline = false)
    {
        PageItem item;
        item.rect = QRect(x, y, std::max(0, w), h);
        item.text = text;
        item.font = font;
        item.font.bold = bold;
        item.font.underline = underline;
        item.alignment = align | Qt::AlignTop;
        page.items.append(item);
        return static_cast<int>(page.items.size()) - 1;
    }
    QRect rectOf(int label) const { return page.items.at(label).rect; }
    // The parameters are both x values and then both y values, unlike QLine, which takes point by
    // point.
    void line(int x1, int x2, int y1, int y2)
    {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.line = QLine(x1, y1, x2, y2);
        item.colour = kRuleColour;
        page.items.append(item);
    }
    void band(int x, int y, int w, int h)
    {
        if (w <= 0 || h <= 0)
            return;
        PageItem item;
        item.kind = PageItem::Kind::Box;
        item.rect = QRect(x, y, w, h);
        item.colour = kBandColour;
        item.fill = kBandColour;
        // Bands go under the labels they cover.
        page.items.prepend(item);
    }
};

ViewerPages::ViewerPages(ViewerReport report, QSize paper) : report_(std::move(report)), paper_(paper)
{
    // Zero stands for the default here: 110 twips per character and 230 twips per label height.
    // This must come before the margin below, which is counted in characters: a pageLeft of 5
    // gives 550 twips.
    if (report_.wdthmul == 0)
        report_.wdthmul = 110;
    if (report_.htmultfactor == 0)
        report_.htmultfactor = 230;
    repleft_ = report_.wdthmul * app().pageLeft;
    reptop_ = kLinePitch * app().pageTop;
    // Without a font name the size given by the caller is dropped too, and name and size both come
    // from the settings. A size that reads as 0 becomes 9.
    if (report_.FNTNAME.trimmed().isEmpty()) {
        report_.FNTNAME = getTuning(QStringLiteral("sydefftrep"), QStringLiteral("arial"));
        report_.FNTSIZE = static_cast<int>(toNumber(getTuning(QStringLiteral("sydefftszrp"), QStringLiteral("9"))));
        if (report_.FNTSIZE == 0)
            report_.FNTSIZE = 9;
    }
    // -1 asks for the setting. The result is the number of spaces put after right-aligned text, so
    // a negative value is cut to 0 below.
    if (report_.rtalignchar == -1)
        report_.rtalignchar = static_cast<int>(toNumber(getTuning(QStringLiteral("syreprtchr"), QStringLiteral("0"))));
    report_.rtalignchar = std::max(0, report_.rtalignchar);
    for (const QString& f : report_.footers)
        collRepFooterCollection_.append(f);
    if (report_.Additionalfooter)
        for (qsizetype i = 1; i <= report_.Additionalfooter->count(); ++i)
            collRepFooterCollection_.append(report_.Additionalfooter->item(i));
    // Columns are keyed by their position as text, "0" to count - 1, and the last column names the
    // main group field.
    const auto& c = *report_.COLL;
    const QString last = c.count() > 0 ? c.item(QString::number(c.count() - 1))->grpfl : QString();
    // The group values start from the first record, so that sameGroup does not take it for a group
    // change and print totals before any row.
    if (!last.isEmpty() && report_.rs && !report_.rs->eof()) {
        dbfld_ = firstCharsUpper(report_.rs->value(last));
        if (!report_.group.trimmed().isEmpty())
            TMPGRP_ = firstCharsUpper(report_.rs->value(report_.group));
    }
}

// Builds the message with the needed width converted from twips to inches; 14400 twips is 10
// inches.
QString ViewerPages::widthWarning(int columnsWidth)
{
    return QStringLiteral("Some fields in this report will not be Printed in this paper size. ") +
           QStringLiteral(" Please increase the paper width by using Printer option in this report ") +
           QStringLiteral(" and then Page Setting. ") +
           QStringLiteral(" Please either change Page Orientation to  Landscape to increase width ") +
           QStringLiteral(" or set the new page with the following width ") +
           formatAmount(columnsWidth / double(kTwipsPerInch), amount::Decimals, false, true, 0, false, true, -1, false) +
           QStringLiteral(" inches.");
}

// Lays out one page and returns false once the report has been completed. The recordset's cursor
// carries the position from page to page, so pages can be made only in order.
bool ViewerPages::layoutNext()
{
    if (isReportCompleted_)
        return false;
    Page p;
    p.first = model_.pages.isEmpty();
    const auto wait = dialogs().showWait(QStringLiteral("Please Wait while Reporting in Progress......."), QString());
    setUp(p);
    // The result of reportEnd is not needed here: when it stops early isReportCompleted_ stays
    // false, and the next call makes another page to continue the ending.
    if (rowLoop(p))
        reportEnd(p);
    // Taken after setUp, which may have widened the first page to fit the columns.
    if (p.first)
        model_.paper = QSize(p.width, p.height);
    model_.pages.append(p.page);
    ViewerPageInfo pageInfo;
    // The same sum as in setUp, so it has to be taken before this page is added to info_. With a
    // start number of 5 and two pages done, this page is 7.
    pageInfo.pageno = report_.pageno + static_cast<int>(info_.size());
    pageInfo.rowsEnded = !report_.rs || report_.rs->eof();
    info_.append(pageInfo);
    return true;
}

void ViewerPages::layoutAll()
{
    while (layoutNext()) {
    }
}

// Gives 0 for a column that is not a field of the recordset.
int ViewerPages::fieldType(const QString& name) const
{
    const int index = report_.rs->fieldIndex(name);
    return index < 0 ? 0 : report_.rs->field(index).type;
}

// Places one heading or footer line and appends at least one label whichever way it goes; setUp
// relies on this when it adds to the last item.
void ViewerPages::headingLine(Page& p, const QString& caption, int top)
{
    const int width = p.totalWidth;
    // A caption of "@#" gives a blank line that still takes its height, whereas the callers skip
    // an empty caption from the second heading on.
    QString text = caption.trimmed() == u"@#" ? QString() : caption;
    if (!report_.SETDYNAMICPRINtest) {
        // A label shows a doubled ampersand as one.
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        // Such a line is left-aligned in a fixed-pitch font, so text lined up with spaces keeps
        // its columns; other captions are centred over the report's width.
        if (text.contains(kDosFont, Qt::CaseInsensitive)) {
            text.remove(kDosFont);
            const int n = p.label(repleft_, top, width, kLinePitch, text, Qt::AlignLeft, true);
            p.page.items[n].font.name = QStringLiteral("Courier New");
            return;
        }
        p.label(repleft_, top, width, kLinePitch, text, Qt::AlignHCenter, true);
        return;
    }
    // Printer-code mode: the expanded line becomes a row of labels, each as wide as its characters,
    // bold where the codes say so.
    DYNFUNC library;
    text = expandTemplate(stripCrLf(text), nullptr, library);
    const QString boldOn = QString::fromLatin1(app().billBoldOn);
    const QString boldOff = QString::fromLatin1(app().billBoldOff);
    const QString wideOn = app().printerCodes.prnWideOn;
    const QString wideCancel = app().printerCodes.prnWideCancel;
    int x = repleft_;
    QString run;
    bool bold = false;
    // Places the collected run and moves x on by the same width, so the runs join without a gap.
    // Twelve characters at 110 twips take 1320. The font size is 10 whatever the report's own
    // size.
    auto place = [&] {
        const int w = static_cast<int>(run.size()) * report_.wdthmul;
        const int n = p.label(x, top, w, kLinePitch, run, Qt::AlignLeft, bold);
        p.page.items[n].font.size = 10;
        x += w;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Boldness is decided by the code that ends a run, not the one that starts it. In "AB",
        // bold on, "CD", bold off, AB is placed plain when the first code is met and CD bold when
        // the second is. Wide text is shown bold in the same way.
        bold = false;
        const QString rest = text.mid(i);
        qsizetype skip = 0;
        bool isCode = true;
        // The isEmpty tests are essential: every text starts with an empty code, which would match
        // with a skip of 0 and leave i on the same character for ever.
        if (!boldOn.isEmpty() && rest.startsWith(boldOn))
            skip = boldOn.size();
        else if (!wideOn.isEmpty() && rest.startsWith(wideOn))
            skip = wideOn.size();
        else if (!wideCancel.isEmpty() && rest.startsWith(wideCancel))
            skip = wideCancel.size(), bold = true;
        else if (!boldOff.isEmpty() && rest.startsWith(boldOff))
            skip = boldOff.size(), bold = true;
        else
            isCode = false;
        if (!isCode) {
            run += text.at(i);
            continue;
        }
        if (!run.isEmpty())
            place();
        run.clear();
        // The loop's own increment supplies the last step, so a two-character code adds 1 here.
        i += skip - 1;
    }
    // The rest after the last code is placed even when it is empty, which guarantees the one label
    // that setUp expects.
    place();
}

// Draws the fixed upper part of a page: page number, header, headings, column captions and frame.
// It leaves currentLine one step above the first row, because rowLoop moves down before it places
// a row. The style settings are loaded again for each page.
void ViewerPages::setUp(Page& p)
{
    createtable();
    style_ = loadrepsetVars();
    // The fallback page is 8 by 11 inches, in twips.
    p.width = paper_.width() > 0 ? paper_.width() : 11520;
    p.height = paper_.height() > 0 ? paper_.height() : 15840;
    // Set when the first page had to be widened for its columns, so that the following pages get
    // the same size without asking again.
    if (reppgwd_ >= 1) {
        p.width = reppgwd_;
        p.height = reppght_;
    }
    p.font.name = report_.FNTNAME;
    p.font.size = report_.FNTSIZE;
    const reportColumnList& coll = *report_.COLL;
    const int count = static_cast<int>(coll.count());
    // Column widths plus a gap of 200 between neighbours, none after the last. Three columns of 10
    // characters at 110 twips give 3300 + 400 = 3700.
    for (int i = 0; i < count; ++i)
        p.totalWidth += report_.wdthmul * coll.item(QString::number(i))->Length + (i > 0 ? 200 : 0);
    p.G = count > 0 ? coll.item(QString::number(count - 1))->grpfl : QString();

    // Page number near the right end of the report.
    const int pageno = report_.pageno + static_cast<int>(info_.size());
    // Measured from the report's width, not the paper's. With a total width of 9000 the number's
    // box runs from 8200 to 8800, and the word before it starts at 7700.
    const int labLeft = p.totalWidth - 800;
    p.label(labLeft, 100, 600, 400, QString::number(pageno), Qt::AlignHCenter, true);
    p.label(labLeft - 500, 100, 500, 400, QStringLiteral("Page:"), Qt::AlignLeft, true);

    if (!report_.SETDYNAMICPRINtest && !report_.isHideStandardHeader) {
        const QStringList& head = app().headLines;
        for (int k = 0; k < 3; ++k) {
            const QString text = k < head.size() ? head.at(k) : QString();
            if (k == 0)
                p.label(repleft_, whole(reptop_ + 265), p.totalWidth, 300, text, Qt::AlignHCenter, true);
            else
                p.label(repleft_, whole(reptop_ + 250 + 250 * k), p.totalWidth, 250, text, Qt::AlignHCenter, true);
        }
    }
    // Four lines are 1000 twips, exactly where the third standard header line ends (750 + 250).
    // The space is kept even when that header is not printed.
    p.currentLine += 4;
    // One unit of extra margin is six lines, or 1500 twips; a value of 2 moves the headings down
    // by 3000. Values outside the range are ignored.
    if (report_.AdditionalTopMargin > 0 && report_.AdditionalTopMargin <= 4)
        p.currentLine += std::nearbyint(report_.AdditionalTopMargin * 6);

    // The first column naming an addhead field adds that field's value to the first heading line.
    QString addheadText;
    for (int i = 0; i < count; ++i) {
        const prnclass& c = *coll.item(QString::number(i));
        if (!c.addhead.trimmed().isEmpty()) {
            // A page that holds just totals or footers has no current record to read, so the
            // heading goes without the value.
            if (!report_.rs->eof())
                addheadText = nullToText(report_.rs->value(c.addhead));
            break;
        }
    }
    auto heading = [&](const QString& text) {
        headingLine(p, text, whole(p.currentLine * kLinePitch + reptop_));
        p.currentLine += 1;
    };
    // The heading's own text may call expression functions; the field value after it is data and
    // goes in as text.
    {
        // The first heading is placed even when it is empty and so takes up a line; the others are
        // skipped when blank.
        headingLine(p, report_.headings[0], whole(p.currentLine * kLinePitch + reptop_));
        if (!addheadText.isEmpty()) {
            PageItem& title = p.page.items.last();
            title.text += addheadText;
            // In printer-code mode a label is as wide as its characters, so it must grow with the
            // added text. In the other mode it already spans the report.
            if (report_.SETDYNAMICPRINtest)
                title.rect.setWidth(static_cast<int>(title.text.size()) * report_.wdthmul);
        }
        p.currentLine += 1;
    }
    for (int n = 1; n < 12; ++n)
        if (!report_.headings[n].trimmed().isEmpty())
            heading(report_.headings[n]);
    if (report_.AdditionalHeader)
        for (qsizetype i = 1; i <= report_.AdditionalHeader->count(); ++i)
            if (!report_.AdditionalHeader->item(i).trimmed().isEmpty())
                heading(report_.AdditionalHeader->item(i));

    // The column header row.
    p.currentLine += 0.25;
    // From here the box measures the caption row, for the highlight band and the frame below.
    p.resetBox();
    p.summaryOnly = reportTotalsOnly(coll);
    for (int i = 0; i < count; ++i) {
        const prnclass& c = *coll.item(QString::number(i));
        // A totals-only report shows captions for grand total columns alone, but the hidden ones
        // still advance columnOffset, so each total stays under its caption.
        const bool visible = !p.summaryOnly || c.gtotal.trimmed().toUpper() == u"Y";
        const QString caption = c.CAPTION.trimmed();
        const int n = wrapLineCount(static_cast<int>(caption.size()), c.Length, QString(), false);
        const QString firstLine = n != 1 ? wrapLine(caption, 1, c.Length, false) : caption;
        const int width = report_.wdthmul * c.Length;
        const int top = whole(p.currentLine * kLinePitch + reptop_);
        const bool right = isSnoColumn(c.varname) || isNumericType(fieldType(c.varname));
        const QString text = right ? padRight(firstLine, c.Length) + spaces(report_.rtalignchar) : padLeft(firstLine, c.Length);
        const Qt::Alignment align = right ? Qt::AlignRight : Qt::AlignLeft;
        const int left = repleft_ + p.columnOffset;
        // This leaves a gap after the last column as well, which the right edge computed below
        // takes off again.
        p.columnOffset = width + p.columnOffset + 200;
        QRect last(left, top, width, report_.htmultfactor);
        if (visible)
            p.label(left, top, width, report_.htmultfactor, text, align, true);
        for (int k = 2; k <= n; ++k) {
            last.translate(0, report_.htmultfactor);
            if (visible)
                p.label(last.left(), last.top(), width, report_.htmultfactor, wrapLine(caption, k, c.Length, false), align,
                        true);
        }
        // The tallest caption decides how far down the lower rule and the first row go.
        p.headerLineCount = std::max(p.headerLineCount, n);
        p.widenBox(last);
    }

    // Asked only when a column would really be cut: its right edge (the left margin, the columns
    // and the gaps between them, not the gap after the last) beyond the paper.
    const int rightEdge = repleft_ + p.columnOffset - (count > 0 ? 200 : 0);
    // With a left margin of 550 and an offset of 12200, the right edge is 12550, so a page of
    // 11520 is widened to 12550. Asking on the first page is enough, because the stored size
    // applies to the later ones.
    if (p.first && p.width < rightEdge) {
        msgBox(widthWarning(rightEdge));
        p.width = rightEdge;
        reppgwd_ = rightEdge;
        reppght_ = p.height;
    }
    if (style_.repsethighlight)
        p.band(whole(p.left), whole(p.top), whole(p.right - p.left), whole(p.bottom - p.top));
    // The left frame line stands 80 twips outside the captions unless that would go below zero.
    // The right one is the box's width plus 800, not its right edge plus 800: a box from 550 to
    // 9550 gives 470 and 9800.
    const int xL = p.left - 80 < 0 ? whole(p.left) : whole(p.left - 80);
    const int xR = whole(p.right - p.left) + 800;
    const int yT = whole(reptop_ + 270);
    const int yB = p.height - 1000;
    if (style_.repsettopline)
        p.line(xL, xR, yT, yT);
    if (style_.repsetleftline)
        p.line(xL, xL, yT, yB);
    if (style_.repsetrightline)
        p.line(xR, xR, yT, yB);
    if (style_.repsetbottomline)
        p.line(xL, xR, yB, yB);

    const int y1 = whole(p.currentLine * kLinePitch + reptop_ - 30);
    p.line(repleft_, repleft_ + p.columnOffset, y1, y1);
    p.ruleLeft = repleft_;
    p.ruleRight = repleft_ + p.columnOffset;
    p.currentLine += p.headerLineCount - 1;
    p.currentLine += 0.25;
    // The rule is 30 twips above the next full line. The first row starts 1.04 lines on, which
    // leaves 40 twips between the rule and the text.
    const int y2 = whole((p.currentLine + 1) * kLinePitch + reptop_ - 30);
    p.line(repleft_, repleft_ + p.columnOffset, y2, y2);
}

// Compares the current record with the group values held from earlier rows. The subgroup is
// checked when the main group is unchanged, and without a main group field no record counts as a
// change.
bool ViewerPages::sameGroup(Page& p) const
{
    Recordset& rs = *report_.rs;
    bool same = true;
    if (!p.G.trimmed().isEmpty()) {
        same = firstCharsUpper(rs.value(p.G)) == dbfld_.trimmed().toUpper();
        if (same && !report_.group.trimmed().isEmpty())
            same = firstCharsUpper(rs.value(report_.group)) == TMPGRP_.trimmed().toUpper();
    }
    // Arms the main heading again. groupHeaders still checks mainHeaderPending, so a change of
    // subgroup alone does not repeat it.
    if (!same)
        p.headerStage = 1;
    return same;
}

// The label takes the left edge and width that cells stored for the column, so at least one row
// must have been laid out before a total is placed. A nonzero amttype decides the number style
// before showdecimal does.
int ViewerPages::totalLabels(Page& p, const prnclass& c, const labelTot& t, double value, bool drCr, int top,
                             const QString& prefix)
{
    const int style = c.amttype != 0 ? numberStyleFromAmtType(c.amttype) : numberStyleFromShowDecimal(c.showdecimal);
    const QString text = prefix + formatAmount(value, style, drCr, true, c.Length, c.showunit, true, c.DECIMALPLACES, false) +
                         spaces(report_.rtalignchar);
    const int n = p.label(t.lbleft, top, t.lbwidth, report_.htmultfactor, text, Qt::AlignRight, true);
    return n;
}

// Prints the totals of the group that has just ended and takes over the new record's group values.
// The cursor does not move: rowLoop looks at the same record again, and it passes sameGroup only
// because TMPGRP_ and dbfld_ were updated here.
void ViewerPages::groupChange(Page& p)
{
    Recordset& rs = *report_.rs;
    const reportColumnList& coll = *report_.COLL;
    const int htm = report_.htmultfactor;
    p.mainHeaderPending = true;
    if (!p.G.isEmpty()) {
        if (p.summaryOnly)
            p.currentLine += 1;
        if (!report_.group.trimmed().isEmpty()) {
            // Cleared for a change of subgroup; the main group test further down sets it again
            // when the main group has changed as well.
            p.mainHeaderPending = false;
            TMPGRP_ = firstCharsUpper(rs.value(report_.group));
            for (qsizetype i = 0; i < coll.count(); ++i) {
                const prnclass& c = *coll.item(QString::number(i));
                if (c.subtotal != u"Y")
                    continue;
                labelTot& t = report_.labelcoll->item(c.varname);
                const double y = reptop_ + kLinePitch * p.currentLine;
                p.line(repleft_ - 100, p.rowRight, whole(y + 10), whole(y + 10));
                p.label(repleft_, whole(y), 2000, htm, QStringLiteral("Sub Total (%1)").arg(t.cntsubtot1), Qt::AlignLeft,
                        true);
                const QRect r = p.rectOf(totalLabels(p, c, t, t.SUBTOT1, c.showdrcr, whole(y)));
                // The sums start again for the next subgroup once printed; subtot and gtot keep
                // running.
                t.SUBTOT1 = 0;
                t.cntsubtot1 = 0;
                p.line(repleft_ - 100, p.rowRight, r.top() + r.height() + 10, r.top() + r.height() + 10);
            }
            if (style_.repsethighlight)
                p.band(repleft_, whole(reptop_ + kLinePitch * p.currentLine), p.rowWidth, htm);
            p.currentLine += 1;
        }
        if (p.summaryOnly)
            p.currentLine += 1;
        p.groupHeadersPending = true;
    }
    // dbfld_ still holds the old group here and is replaced at the end of the block. Updating it
    // sooner would make a change of main group look like one of subgroup, and its total would be
    // missed.
    if (report_.group.trimmed().isEmpty() || firstCharsUpper(rs.value(p.G)) != dbfld_.trimmed().toUpper()) {
        p.mainHeaderPending = true;
        bool firstTotal = true;
        for (qsizetype i = 0; i < coll.count(); ++i) {
            const prnclass& c = *coll.item(QString::number(i));
            if (c.subtotal != u"Y")
                continue;
            labelTot& t = report_.labelcoll->item(c.varname);
            // The first totalled column moves down and prints the caption with its count; the
            // other columns put their totals on the same line.
            if (firstTotal) {
                firstTotal = false;
                p.currentLine += 1;
                const double y = reptop_ + kLinePitch * p.currentLine;
                p.line(repleft_ - 100, p.rowRight, whole(y + 10), whole(y + 10));
                p.label(repleft_, whole(y), 2000, htm, QStringLiteral("Total (%1)").arg(t.cntSUBTOT), Qt::AlignLeft, true);
            }
            const QRect r = p.rectOf(totalLabels(p, c, t, t.subtot, c.showdrcr, whole(reptop_ + kLinePitch * p.currentLine)));
            t.subtot = 0;
            t.cntSUBTOT = 0;
            p.line(repleft_ - 100, p.rowRight, r.top() + r.height() + 10, r.top() + r.height() + 10);
        }
        if (p.summaryOnly)
            p.currentLine += 1;
        dbfld_ = p.G.isEmpty() ? QString() : firstCharsUpper(rs.value(p.G));
        if (report_.extraspaceingrp)
            p.currentLine += 4;
    }
    // Totals count as content of the page, so a group marked newpage that follows them goes to the
    // next page.
    p.firstOnPage = false;
}

void ViewerPages::printHeaderLines(Page& p, const QString& text)
{
    const int lines = lineCount(text);
    for (int k = 1; k <= lines; ++k) {
        const QString line = nthLine(text, k).trimmed();
        // Blank lines after the first are dropped without taking height, while a blank first line
        // still uses one.
        if (k > 1 && line.isEmpty())
            continue;
        const int left = repleft_ + p.columnOffset;
        p.label(left, whole(p.currentLine * kLinePitch + reptop_), p.width - left, report_.htmultfactor, line,
                Qt::AlignLeft, true, true);
        p.currentLine += 1;
    }
}

// False when a group marked newpage ends the page before its header.
bool ViewerPages::groupHeaders(Page& p)
{
    Recordset& rs = *report_.rs;
    const reportColumnList& coll = *report_.COLL;
    if (p.mainHeaderPending) {
        // Only a record that opens its group may start a new page; the rest of the group follows it.
        const bool opening = p.headerStage == 1;
        // headerStage rises with each column that names a group field, so just the first of them
        // prints a heading, and later rows of the group print none.
        for (qsizetype i = 0; i < coll.count(); ++i) {
            const prnclass& c = *coll.item(QString::number(i));
            if (c.grpfl.trimmed().isEmpty())
                continue;
            if (opening && firstCharsUpper(rs.value(c.grpfl)) == dbfld_.trimmed().toUpper() && p.headerStage <= 2 &&
                !p.firstOnPage && c.newpage)
                return false;
            QString text = groupHeadingText(rs, c.grpfl);
            // The report's own caption template replaces the heading made from the field, and is
            // expanded against the current record.
            if (!report_.GRPCAP.isEmpty()) {
                DYNFUNC library;
                text = expandTemplate(report_.GRPCAP, &rs, library);
            }
            if (p.headerStage == 1)
                printHeaderLines(p, text);
            p.headerStage += 1;
        }
    }
    // Without a subgroup groupHeadersPending stays true and this method runs for each row;
    // headerStage is then above 1, which keeps the main heading from being repeated.
    if (!report_.group.trimmed().isEmpty()) {
        TMPGRP_ = firstCharsUpper(rs.value(report_.group));
        p.groupHeadersPending = false;
        QString text = groupHeadingText(rs, report_.group);
        if (!report_.SUBGRPCAP.trimmed().isEmpty()) {
            DYNFUNC library;
            text = expandTemplate(report_.SUBGRPCAP, &rs, library);
        }
        printHeaderLines(p, text);
    }
    return true;
}

// True when the rows ran out (the report end follows); false when the page is full.
bool ViewerPages::rowLoop(Page& p)
{
    Recordset& rs = *report_.rs;
    const int htm = report_.htmultfactor;
    // setUp leaves the offset at the full width of the caption row.
    p.columnOffset = 0;
    if (p.summaryOnly)
        p.currentLine += 1;
    // Gives total lines a right end on a page where they come before any row.
    p.rowRight = p.ruleRight;
    // A page that has no room for even one row still takes one, so that the report always ends.
    bool placedOne = false;
    while (!rs.eof()) {
        // Counts passes of the loop, so one that prints group totals also shifts the alternate
        // shading.
        p.pageRowCount += 1;
        p.resetBox();
        if (p.rowExtraLines != 0)
            p.extraLines = p.rowExtraLines;
        // Moves below the previous row. If its tallest cell had three lines, extraLines is 2, and
        // with labels of 230 the step is 2 * 230 / 250 + 1.04 = 2.88 lines.
        if (!p.summaryOnly)
            p.currentLine += p.extraLines * htm / kLinePitch + 0.04 + 1;
        // Six lines and 700 twips are kept free. On a page of 15840 with no top margin, the page
        // is full once currentLine passes 54.56. The record has not been consumed yet, so it opens
        // the next page.
        if (static_cast<float>((p.currentLine + 6) * kLinePitch + reptop_ + 700) > p.height && placedOne)
            return false;
        p.extraLines = 0;
        p.rowExtraLines = 0;
        if (!sameGroup(p)) {
            groupChange(p);
            continue;
        }
        p.shadeRow = p.pageRowCount % 2 == 0 && style_.repsetdifference;
        // The serial number runs on across groups and pages.
        PSNO_ += 1;
        if (p.G.isEmpty()) {
            cells(p, false);
        } else {
            if (p.groupHeadersPending && !groupHeaders(p)) {
                // The record opens the next page and is counted there.
                PSNO_ -= 1;
                return false;
            }
            cells(p, true);
        }
        p.rowRight = repleft_ + p.columnOffset;
        p.columnOffset = 0;
        // Moves on after the cells have been read; the returns above leave the cursor on a record
        // that still has to be printed.
        rs.moveNext();
        p.firstOnPage = false;
        placedOne = true;
    }
    return true;
}

QString ViewerPages::masterName(const prnclass& c, const QString& code)
{
    // The separator keeps the parts apart, so table "A" with field "BC" and table "AB" with field
    // "C" get different keys. The code itself is not trimmed or changed in case.
    const QString key = c.masttabname.trimmed().toUpper() + u'\x1f' + c.mastfldname.trimmed().toUpper() + u'\x1f' +
                        c.masteretcoll.trimmed().toUpper() + u'\x1f' + code;
    const auto found = masterNames_.constFind(key);
    if (found != masterNames_.constEnd())
        return *found;
    const QString name = lookupField(c.mastfldname.trimmed(), code, c.masttabname, c.masteretcoll);
    // Whatever the lookup returned is kept for the life of this object, so a repeated code costs
    // one lookup and later changes to the master table do not show.
    masterNames_.insert(key, name);
    return name;
}

// Fills a label already placed by cells and appends one more label beneath it for each further
// line. The label is passed by index because appending can move the items. On return rowExtraLines
// covers this cell's height.
void ViewerPages::textCell(Page& p, const prnclass& c, const QVariant& value, int label, bool grouped)
{
    const int htm = report_.htmultfactor;
    const int extended = c.extendbeyondlimit > c.Length ? c.extendbeyondlimit * report_.wdthmul : 0;
    p.page.items[label].text.clear();
    const QString text = c.masttabname.trimmed().isEmpty() ? nullToText(value) : masterName(c, nullToText(value));
    const QString font = c.repfontname.trimmed();
    const int lines = report_.WRAPREPORT ? lineCount(text) : 1;
    const QString boldOn = app().printerCodes.prnBoldOn;
    const QString boldOff = app().printerCodes.prnBoldOff;
    p.extraLines = 0;
    int current = label;
    bool captioned = false;
    auto dress = [&](int n, bool bold) {
        if (!font.isEmpty())
            p.page.items[n].font.name = font;
        if (bold)
            p.page.items[n].font.bold = true;
    };
    // Adds a line directly under the current label and makes the new one current, so repeated
    // calls stack downwards. Outside grouped reports these lines may be wider than the column, up
    // to extendbeyondlimit characters.
    auto below = [&](const QString& caption, bool bold) {
        const QRect above = p.rectOf(current);
        const int width = !grouped && extended > 0 ? extended : above.width();
        current = p.label(above.left(), above.top() + htm, width, htm, caption, Qt::AlignLeft, false);
        dress(current, bold);
        p.rowBottom = std::max<double>(p.rowBottom, above.top() + htm + htm);
        if (style_.repsetVerticalline) {
            const QRect r = p.rectOf(current);
            p.line(r.left() + r.width() + 100, r.left() + r.width() + 100, r.top(), r.top() + r.height());
        }
    };
    for (int k = 1; k <= lines; ++k) {
        bool bold = false;
        QString line = nthLine(text, k);
        line = grouped ? line.trimmed() : rightTrimmed(line);
        // The number of characters at which this line wraps. With Length 20 and extendbeyondlimit
        // 50, the first line wraps at 20 and later ones at 50 in an ungrouped report; a grouped
        // report stays at 20.
        const int piece = !grouped && k >= 2 && c.extendbeyondlimit > c.Length ? c.extendbeyondlimit : c.Length;
        if (!report_.WRAPREPORT && !grouped)
            line = padLeft(line, piece);
        // Either bold code makes the whole line bold, wherever it stands in it, and is taken out
        // so that it does not show.
        for (const QString* code : {&boldOn, &boldOff})
            if (!code->isEmpty() && line.contains(*code)) {
                line.remove(*code);
                bold = true;
            }
        if (!report_.WRAPREPORT && grouped)
            line = padLeft(line, c.Length);
        // Blank lines take no height, and the first line with text goes into the label that is
        // already there.
        if (line.trimmed().isEmpty())
            continue;
        const int length = static_cast<int>(line.size());
        if (captioned) {
            if (length > piece) {
                const int n = wrapLineCount(length, piece, QString(), false);
                p.extraLines += n;
                for (int j = 1; j <= n; ++j)
                    below(wrapLine(line, j, piece, false), bold);
            } else {
                below(line, bold);
                p.extraLines += 1;
            }
        } else {
            captioned = true;
            if (length > piece) {
                const int n = wrapLineCount(length, piece, QString(), false);
                p.extraLines = n;
                p.page.items[label].text = wrapLine(line, 1, piece, false);
                dress(label, bold);
                for (int j = 2; j <= n; ++j)
                    below(wrapLine(line, j, piece, false), bold);
            } else {
                p.page.items[label].text = line;
                dress(label, bold);
                p.extraLines = 1;
            }
        }
    }
    const QRect last = p.rectOf(current);
    p.lastBottom = last.top() + last.height() + htm;
    // Turns the count of lines into lines beyond the first: two short lines count 2 and leave 1. A
    // cell without text stays at 0 unless extralinespace adds one.
    if (p.extraLines > 0)
        p.extraLines -= 1;
    if (report_.extralinespace)
        p.extraLines += 1;
    // Keeps the largest value of the row, so a short cell after a tall one does not pull the next
    // row up into the text.
    if (p.rowExtraLines <= p.extraLines)
        p.rowExtraLines = static_cast<int>(std::nearbyint(p.extraLines));
    p.widenBox(last);
}

// Places one record's cells and adds its values to the running totals. In a totals-only report
// nothing is drawn, but the positions and sums are still worked out.
void ViewerPages::cells(Page& p, bool grouped)
{
    Recordset& rs = *report_.rs;
    const reportColumnList& coll = *report_.COLL;
    const int htm = report_.htmultfactor;
    p.rowBottom = 0;
    if (grouped)
        p.resetBox();
    bool anyLabel = false;
    // A row may be left out of the count while its amounts are still added to the sums.
    const double counted = rowCountsInTotals(coll, rs) ? 1 : 0;
    for (qsizetype i = 0; i < coll.count(); ++i) {
        const prnclass& c = *coll.item(QString::number(i));
        const int cellLeft = repleft_ + p.columnOffset;
        const int cellWidth = c.Length * report_.wdthmul;
        // In a grouped report this column gets no cell and does not advance the offset, so the
        // columns after it move left.
        const bool groupColumn = grouped && c.varname == u"grpfld";
        const bool serial = isSnoColumn(c.varname);
        // The serial column is not read from the record; its number comes from PSNO_.
        const QVariant value = serial ? QVariant() : rs.value(c.varname);
        if (p.summaryOnly || groupColumn) {
            if (p.summaryOnly)
                p.columnOffset += cellWidth + 200;
        } else {
            anyLabel = true;
            const int top = whole(reptop_ + kLinePitch * p.currentLine);
            const int n = p.label(cellLeft, top, cellWidth, htm, QString(), Qt::AlignLeft, false);
            p.rowBottom = std::max<double>(p.rowBottom, top + htm);
            if (style_.repsetVerticalline)
                p.line(cellLeft + cellWidth + 100, cellLeft + cellWidth + 100, top, top + htm);
            const int type = serial ? 0 : fieldType(c.varname);
            // Taken after the vertical rule was appended, since appending can move the items. For
            // the same reason it must not be used once textCell has run.
            PageItem& item = p.page.items[n];
            if (serial) {
                item.text = formatAmount(PSNO_, amount::WholeNumber, false, true, c.Length, false, true, c.DECIMALPLACES,
                                         false) +
                            spaces(report_.rtalignchar);
            } else if (isNumericType(type)) {
                item.alignment = Qt::AlignRight | Qt::AlignTop;
                const bool decimal = isDecimalType(type);
                // A null number leaves the cell blank in a grouped report; in an ungrouped one
                // printsEmpty decides.
                if (!isNull(value) || (!grouped && !printsEmpty(c, value, type))) {
                    int style = c.amttype != 0 ? numberStyleFromAmtType(c.amttype) : numberStyleFromShowDecimal(c.showdecimal);
                    if (!decimal && c.amttype == 0)   // a count, grouped or not: "0.00" would not fit a narrow column
                        style = amount::WholeNumber;
                    item.text = formatAmount(toNumber(value), style, decimal && c.showdrcr, c.showzero, c.Length, c.showunit,
                                             true, c.DECIMALPLACES, false) +
                                spaces(report_.rtalignchar);
                }
            } else if (isDateType(type)) {
                const QDateTime d = toDateValue(value, zeroDate());
                // A date whose number is below 3 is treated as no date and leaves the cell blank.
                if (!isNull(value) && toNumber(d) >= 3) {
                    const QString format = c.showtime        ? dateFormatForWidth(true, 11)
                                           : c.Length >= 11 ? dateFormatForWidth(false, 11)
                                                            : dateFormatForWidth(false, 8);
                    item.text = QLocale::c().toString(d, format);
                }
            } else if (!isNull(value)) {
                textCell(p, c, value, n, grouped);   // widens the box by the cell's last label
            }
            p.columnOffset += cellWidth + 200;
            p.widenBox(p.rectOf(n));
        }
        if (c.subtotal == u"Y" || c.gtotal == u"Y") {
            const double v = toNumber(value);
            labelTot& t = report_.labelcoll->item(c.varname);
            t.cntGtot += counted;
            t.cntSUBTOT += counted;
            t.subtot += v;
            t.gtot += v;
            // Total rows have no layout of their own: they use the position of the column's latest
            // cell.
            t.lbleft = cellLeft;
            t.lbwidth = cellWidth;
            if (grouped) {
                t.cntsubtot1 += counted;
                t.SUBTOT1 += v;
            }
        }
    }
    if (anyLabel) {
        // Drawn once the row is complete, because the box has to include the wrapped lines. The
        // band goes beneath the text although it is added last.
        if (p.shadeRow)
            p.band(whole(p.left), whole(p.top), whole(p.right - p.left), whole(p.bottom - p.top));
        if (style_.repsethorizontalline) {
            const int y = whole(p.rowBottom + 5);
            p.line(p.ruleLeft, p.ruleRight, y, y);
        }
    }
    if (grouped)
        p.rowWidth = whole(p.right - p.left);
}

// Whether the closing totals, placed as closingTotals places them, end above the page's bottom
// margin of 700 twips.
bool ViewerPages::closingFits(const Page& p) const
{
    const double extra = p.rowExtraLines;
    const double step = report_.htmultfactor / double(kLinePitch) * extra;
    double line = p.currentLine + 1;
    double lowest = line + extra;
    if (!report_.group.trimmed().isEmpty())
        line += step + 1.04;
    lowest = std::max(lowest, line + extra);
    line += step + 2.04;
    if (report_.showgt)
        lowest = std::max(lowest, line);
    return lowest * kLinePitch + reptop_ + report_.htmultfactor + 50 <= p.height - 700;
}

void ViewerPages::closingTotals(Page& p)
{
    const reportColumnList& coll = *report_.COLL;
    const int htm = report_.htmultfactor;
    // The last row has not been stepped over yet, so its wrapped lines are added to each position
    // until the grand total line.
    p.extraLines = p.rowExtraLines;
    p.currentLine += 1;
    const int y = whole((p.currentLine + p.extraLines) * kLinePitch + reptop_ - 10);
    p.line(repleft_ - 100, p.rowRight, y, y);
    auto rowTop = [&] { return whole((p.currentLine + p.extraLines) * kLinePitch + reptop_); };
    if (!report_.group.trimmed().isEmpty()) {
        for (qsizetype i = 0; i < coll.count(); ++i) {
            const prnclass& c = *coll.item(QString::number(i));
            if (c.subtotal != u"Y")
                continue;
            labelTot& t = report_.labelcoll->item(c.varname);
            const int top = rowTop();
            p.line(repleft_ - 100, p.rowRight, top + 10, top + 10);
            p.label(repleft_, top, 3000, htm, QStringLiteral("Sub Total (%1)").arg(t.cntsubtot1), Qt::AlignLeft, true);
            totalLabels(p, c, t, t.SUBTOT1, false, top);
            p.lastBottom = top + htm;
            p.line(repleft_ - 100, p.rowRight, whole(p.lastBottom + 10), whole(p.lastBottom + 10));
        }
        p.currentLine += htm / double(kLinePitch) * p.extraLines + 1.04;
    }
    // The last group has no following record to trigger groupChange, so its total is printed here.
    // A report without groups has just the grand total.
    if (!p.G.isEmpty()) {
        for (qsizetype i = 0; i < coll.count(); ++i) {
            const prnclass& c = *coll.item(QString::number(i));
            if (c.subtotal != u"Y")
                continue;
            labelTot& t = report_.labelcoll->item(c.varname);
            const int top = rowTop();
            p.label(repleft_, top, 3000, htm, QStringLiteral("Total (%1)").arg(t.cntSUBTOT), Qt::AlignLeft, true);
            totalLabels(p, c, t, t.subtot, c.showdrcr, top);
            p.lastBottom = top + htm;
        }
    }
    p.currentLine += htm / double(kLinePitch) * p.extraLines + 2.04;
    if (report_.showgt) {
        const int top = whole(p.currentLine * kLinePitch + reptop_);
        for (qsizetype i = 0; i < coll.count(); ++i) {
            const prnclass& c = *coll.item(QString::number(i));
            // Columns marked for a subtotal get a grand total as well, even without their own
            // mark.
            if (c.subtotal != u"Y" && c.gtotal != u"Y")
                continue;
            labelTot& t = report_.labelcoll->item(c.varname);
            const QString count =
                formatAmount(t.cntGtot, amount::WholeNumber, false, true, 0, false, true, -1, false);
            p.label(repleft_, top, 3000, htm, QStringLiteral("Grand Total (") + count + QStringLiteral("): ->"),
                    Qt::AlignLeft, true);
            totalLabels(p, c, t, t.gtot, c.showdrcr, top, QStringLiteral(" "));
            p.lastBottom = top + htm;
        }
        if (style_.repsethighlight)
            p.band(repleft_, top, whole(p.right - p.left), htm);
    }
    // lastBottom comes from the last total placed, or from the last text cell when no total was
    // printed.
    p.line(repleft_ - 100, p.rowRight, whole(p.lastBottom + 50), whole(p.lastBottom + 50));
}

// Returns false when the page is full after this line. The line itself has been printed by then,
// so the caller must go on with the next one. A blank line is skipped and takes no space.
bool ViewerPages::printReportFooter(Page& p, const QString& line)
{
    if (line.trimmed().isEmpty())
        return true;
    p.currentLine += 1;
    headingLine(p, line, whole(p.currentLine * kLinePitch + reptop_));
    return !(static_cast<float>((p.currentLine + 6) * kLinePitch + reptop_ + 700) > p.height);
}

// Prints the closing totals, the footer lines and the patient count. It can stop at a full page
// and be resumed by the next layoutNext, where rowLoop finds no rows and leads straight back here.
bool ViewerPages::reportEnd(Page& p)
{
    if (!isPAgeBreakfromFooter_) {
        // The totals go on the next page when they would run off this one.
        if (p.pageRowCount > 0 && !closingFits(p))
            return false;
        closingTotals(p);
    }
    // From now on the totals are done, and a further page carries on with the footers alone.
    isPAgeBreakfromFooter_ = true;
    p.currentLine += 1.25;
    const int last = static_cast<int>(collRepFooterCollection_.size());
    for (int n = intLastFooterPrinted_ + 1; n <= last; ++n) {
        // Stored before printing because the line is out even when it fills the page. If the third
        // of five footers fills it, the next page starts with the fourth.
        intLastFooterPrinted_ = n;
        if (!printReportFooter(p, collRepFooterCollection_.at(n - 1)))
            return false;
    }
    // The report ID and run date depend on the count as well: without countnum none of these lines
    // appears.
    if (!report_.countnum.trimmed().isEmpty()) {
        QString id = report_.reportID.trimmed().isEmpty() ? QString()
                                                          : QStringLiteral("Report ID ") + report_.reportID + QStringLiteral("     ");
        if (isYes(getTuning(QStringLiteral("syreprundat"), QStringLiteral("N"))) && !report_.hideRunDate)
            id += QStringLiteral("Run Date : ") + QLocale::c().toString(serverDate(), dateFormatForWidth(true, 11));
        // The result is ignored for these closing lines, so they stay on the current page and do
        // not start another.
        printReportFooter(p, QStringLiteral("Total No. Of Patient ") + report_.countnum);
        p.currentLine += 1.25;
        if (!id.isEmpty())
            printReportFooter(p, id);
    }
    isReportCompleted_ = true;
    return true;
}

}  // namespace vitalora
