// The Crystal report form's column report on the layout engine.

#include "printing/crystal_print.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QGuiApplication>

namespace vitalora {

namespace {

// Must equal the number of entries headingLines returns, since Header indexes that list up to it.
// Header also names section 16, the one after the fifteen lines, for its first rule, so a change
// here has to be carried there. kFooterLines is tied to footerLines in the same way.
constexpr int kHeadingLines = 15;
constexpr int kFooterLines = 12;
const QString kTooWide = QStringLiteral("SORRY REPORT EXCEEDS PAGE WIDTH");

// The ado prefix has to match the source name buildCrystalReport gives to setDataSource. A column
// " qty " becomes {ado.qty}.
QString fieldReference(const QString& column)
{
    return QStringLiteral("{ado.") + column.trimmed() + u'}';
}

QList<QVariant> headingLines(const CrystalPrintVariables& v)
{
    return {getTuning(QStringLiteral("syhead1"), QString()),
            getTuning(QStringLiteral("syhead2"), QString()),
            getTuning(QStringLiteral("syhead3"), QString()),
            v.repohd,
            v.REPOHD2,
            v.repohd3,
            v.repohd4,
            v.repohd5,
            v.repohd6,
            v.repohd7,
            v.repohd8,
            v.repohd9,
            v.repohd10,
            v.repohd11,
            v.repohd12};
}

QList<QVariant> footerLines(const CrystalPrintVariables& v)
{
    return {v.repfoot1, v.repfoot2, v.repfoot3, v.repfoot4,  v.repfoot5,  v.repfoot6,
            v.repfoot7, v.repfoot8, v.repfoot9, v.repfoot10, v.repfoot11, v.repfoot12};
}

}  // namespace

QString crystalAlignment(qint16 code)
{
    switch (code) {
    case 1:
        return QStringLiteral("3");
    case 2:
        return QStringLiteral("2");
    default:
        return QStringLiteral("1");
    }
}

bool iscRYSTALDatetype(qint16 typenum)
{
    return typenum == crystal::DateTimeType || isDateType(typenum);
}

CrystalPrintLayout::CrystalPrintLayout(const CrystalPrintVariables& vars, Report& report, double pageWidth)
    : v_(vars), report_(report), pageWidth_(pageWidth)
{
}

qint32 CrystalPrintLayout::columnWidth(const prnclass& column) const
{
    // The product is formed in 64 bits so that a too wide column raises Overflow instead of
    // wrapping to a wrong width. At the default MULTIPLYFACT a Length of 10 gives 1050 twips.
    const qint64 width = qint64(column.Length) * v_.MULTIPLYFACT;
    if (width > std::numeric_limits<qint32>::max() || width < std::numeric_limits<qint32>::min())
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint32>(width);
}

bool CrystalPrintLayout::isTotal(const prnclass& column) const
{
    return keyExists(v_.labelcoll, column.varname);
}

// A totalled column is right-aligned whatever its own code says, so that its figures line up with
// the group sum central puts under them. Other codes are rounded to a whole number and
// range-checked before the narrowing cast: 1 gives "3" and so the engine's 3.
int CrystalPrintLayout::alignmentOf(const prnclass& column) const
{
    if (isTotal(column))
        return crystal::RightAlign;
    const double code = std::nearbyint(toNumber(column.alignment));
    if (code > std::numeric_limits<qint16>::max() || code < std::numeric_limits<qint16>::min())
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return crystalAlignment(static_cast<qint16>(code)).toInt();
}

ReportObject& CrystalPrintLayout::rule(Section& section)
{
    return section.AddLineObject(v_.leftmargin, 0, static_cast<int>(pageWidth_), 0);
}

int CrystalPrintLayout::fittingColumns() const
{
    // With a left margin of 100, a factor of 105 and a page of 11906 twips, three columns of 40
    // characters are 4200 wide each. The first ends at 4300, the second runs from 4405 to 8605,
    // and the third would end at 12910, so the answer is 2. The test and the step must stay the
    // same as in central, or captions and detail fields would no longer agree.
    double x = v_.leftmargin;
    for (int n = 1; n <= v_.COLL.count(); ++n) {
        // COLL is asked for the text "0" for the first column, "1" for the second and so on, while
        // n counts from 1.
        const prnclass& c = *v_.COLL.item(QString::number(n - 1));
        const qint32 width = columnWidth(c);
        if (!isSnoColumn(c.varname) && width + x > pageWidth_)
            return n - 1;
        x += width + v_.MULTIPLYFACT;
    }
    return static_cast<int>(v_.COLL.count());
}

void CrystalPrintLayout::Header()
{
    Area& ph = report_.Areas("PH");
    const QList<QVariant> lines = headingLines(v_);
    const int width = static_cast<int>(pageWidth_);
    for (int k = 1; k <= kHeadingLines; ++k) {
        ReportObject& line = ph.Sections(k).AddTextObject(nullToText(lines[k - 1]), 0, 0);
        line.Width = width;
        line.HorAlignment = crystal::CentreAlign;
        line.Font.bold = true;
        line.Font.size = k == 1 ? v_.FONTSZ1 + 2 : v_.FONTSZ1;
        // Line 3 is in the program's own window font.
        line.Font.name = k == 3 ? QGuiApplication::font().family() : v_.FONTNM;
        if (k == 1 || k == 4 || k == 5)
            line.Height = v_.FONTSZ1HT;
        // The next section is added after the current one is filled, so the loop leaves an empty
        // section 16 behind the fifteen lines, and the rule below goes into it.
        ph.AddSection();
    }
    rule(ph.Sections(16));

    // The captions: only the columns the detail line holds, so that no caption stands over nothing.
    Section& captions = ph.AddSection();
    qint32 x = v_.leftmargin;
    const int fitting = fittingColumns();
    for (int n = 1; n <= fitting; ++n) {
        const prnclass& c = *v_.COLL.item(QString::number(n - 1));
        ReportObject& caption = captions.AddTextObject(c.CAPTION, 0, 0);
        caption.Width = columnWidth(c);
        caption.Top = 100;
        caption.Left = x;
        caption.CanGrow = true;
        // The same step from field to field as in central: column width plus one MULTIPLYFACT as
        // the gap. It keeps each caption over its own column.
        x += caption.Width + v_.MULTIPLYFACT;
        caption.HorAlignment = alignmentOf(c);
        caption.Font.bold = true;
        caption.Font.size = v_.FONTSZ;
        caption.Font.name = v_.FONTNM;
    }
    rule(ph.AddSection());
    // Done last so that it covers every section added above. A heading line whose text is empty
    // then takes no room on the page.
    for (int n = 1; n <= ph.count(); ++n)
        ph.Sections(n).SuppressBlank = true;
}

void CrystalPrintLayout::central()
{
    const bool grouped = !v_.grpfld.trimmed().isEmpty();
    if (grouped) {
        // The position counts from 1 and 0 means the rows lack the column, which is why the field
        // is read at position - 1 below.
        const int position = fieldPosition(v_.rs, v_.grpfld);
        if (position == 0)
            throw Error(3265, QStringLiteral("The report has no field ") + v_.grpfld);
        // A date column is grouped by day, so rows of the same day at 10:00 and 15:00 fall into
        // one group; any other column starts a group at each new value.
        const bool daily = iscRYSTALDatetype(static_cast<qint16>(report_.fieldValueType(position)));
        report_.AddGroup(0, v_.rs.field(position - 1).name, daily ? crystal::GroupDaily : crystal::GroupEachValue,
                         crystal::SortAscending);
        ReportObject& head = report_.Areas("GH").Sections(1).AddFieldObject(fieldReference(v_.grpfld), 0, 100);
        head.Width = static_cast<int>(pageWidth_);
        head.HorAlignment = crystal::LeftAlign;
        head.Font = {v_.FONTNM, double(v_.FONTSZ), true, false, true};
        head.CanGrow = true;
    }

    Section& detail = report_.Areas("D").Sections(1);
    detail.Height = v_.DETAILHT;
    // Null when there is no group. The totals branch tests grouped before it touches this pointer,
    // and that test must stay.
    Area* footer = grouped ? &report_.Areas("GF") : nullptr;
    bool totalsBuilt = false;
    qint32 x = v_.leftmargin;
    for (int n = 1; n <= v_.COLL.count(); ++n) {
        const prnclass& c = *v_.COLL.item(QString::number(n - 1));
        const qint32 width = columnWidth(c);
        ReportObject* field = nullptr;
        if (isSnoColumn(c.varname)) {
            field = &detail.AddRecordNumberObject(x, 0);
            field->HorAlignment = crystal::RightAlign;
        } else {
            // The first column that passes the page edge ends the whole method: later columns are
            // left out even if they are narrower, and so are their group totals. What was placed
            // before stays, and buildCrystalReport still goes on to the footer. The serial number
            // column is exempt, as in fittingColumns.
            if (width + x > pageWidth_) {
                msgBox(kTooWide);
                return;
            }
            field = &detail.AddFieldObject(fieldReference(c.varname), 0, 0);
            field->DateOnly = true;
            field->HorAlignment = alignmentOf(c);
        }
        field->Width = width;
        field->Left = x;
        field->Font.name = v_.FONTNM;
        field->Font.size = v_.FONTSZ;
        // Kept before x moves on, so that the group sum can be placed under this same column.
        const qint32 left = x;
        x += field->Width + v_.MULTIPLYFACT;

        if (isTotal(c) && grouped && !isSnoColumn(c.varname)) {
            // The group footer is laid out at the first totalled column and only once: section 1
            // holds a rule, section 2 the caption and the sums, section 3 the closing rule. Each
            // further total joins section 2, so the order of the AddSection calls matters. A
            // report without totalled columns leaves the group footer untouched.
            if (!totalsBuilt) {
                Section& top = footer->Sections(1);
                top.Height = 20;
                rule(top);
                Section& line = footer->AddSection();
                line.Height = v_.DETAILHT;
                ReportObject& caption = line.AddTextObject(QStringLiteral("GROUP TOTAL"), 500, 0);
                caption.Width = 2000;
                caption.Font = {v_.FONTNM, double(v_.FONTSZ), true, false, false};
                Section& bottom = footer->AddSection();
                bottom.Height = 20;
                rule(bottom);
                totalsBuilt = true;
            }
            ReportObject& sum =
                footer->Sections(2).AddSummaryFieldObject(fieldReference(c.varname), crystal::SummarySum, left, 0);
            sum.Width = width;
            sum.HorAlignment = crystal::RightAlign;
            sum.Font.name = v_.FONTNM;
            sum.Font.size = v_.FONTSZ;
        }
    }
}

void CrystalPrintLayout::Footer()
{
    Area& rf = report_.Areas("RF");
    const QList<QVariant> lines = footerLines(v_);
    for (int k = 0; k < kFooterLines; ++k) {
        // Unlike Header, the section is added first and filled afterwards, one for each line;
        // SuppressBlank then drops those whose text is empty.
        Section& s = rf.AddSection();
        ReportObject& line = s.AddTextObject(nullToText(lines[k]), 0, 0);
        line.Width = static_cast<int>(pageWidth_);
        line.HorAlignment = crystal::CentreAlign;
        line.Font = {v_.FONTNM, double(v_.FONTSZ1), true, false, false};
        s.SuppressBlank = true;
    }
}

std::unique_ptr<Report> buildCrystalReport(const CrystalPrintVariables& vars, const CrystalPaper& paper)
{
    auto report = std::make_unique<Report>();
    report->setDataSource(vars.rs, QStringLiteral("ado"));
    report->setPaperSize(paper.paperSize);
    report->setPaperOrientation(paper.orientation);
    // The columns start leftmargin twips from the paper's edge and the width check takes the whole
    // page, so the report's own margin is 0.
    report->LeftMargin = 0;
    report->RightMargin = 0;
    // The layout holds only references to vars and the report, so it must not outlive them. The
    // data source is set before this because central asks the report for the type of the group
    // column. If a step throws, the unique_ptr frees the half-built report on the way to the
    // caller.
    CrystalPrintLayout layout(vars, *report, paper.pageWidth);
    layout.Header();
    layout.central();
    layout.Footer();
    return report;
}

}  // namespace vitalora
