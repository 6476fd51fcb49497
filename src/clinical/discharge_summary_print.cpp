/*
 * Lays out one patient's discharge summary as a report of areas, sections and text or field
 * objects. build() reads the joined DischargeSummary and dpageset row into the layout's members
 * first, since the header builder and the choice of header and footer depend on them. The builders
 * then add to the report through report_, which is set just for the length of build(). Rich texts
 * and headings are bound to the row by "{ado.…}" references, while the particulars and the lab
 * table are written as plain text from queries of their own. Positions and sizes are in twips,
 * 1440 to the inch.
 */
#include "clinical/discharge_summary_print.h"

#include "clinical/discharge_summary.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "opd/opd_receipt_layout.h"

#include <QLocale>

namespace vitalora {

namespace discharge_summary_print {

// Height given to each object of the particulars grid. These objects do not get CanGrow, so one
// height serves captions and values alike.
constexpr int kParticularHeight = 300;

// A font of tmpheadings as the body reads it: a blank name gives "ARIAL", a size of 0 or less, or
// above 30, gives the fallback; bold and underline are the Y/N test of the stored text.
PageFont storedFont(const Recordset& rs, const QString& prefix, int fallbackSize)
{
    // The name is trimmed for the blank test alone and is otherwise used as stored. A size of
    // exactly 30 is kept, while 30.5 gives the fallback.
    PageFont f;
    const QString name = nullToText(rs.value(prefix + QStringLiteral("name")));
    f.name = name.trimmed().isEmpty() ? QStringLiteral("ARIAL") : name;
    double size = toNumber(rs.value(prefix + QStringLiteral("size")));
    if (size <= 0 || size > 30)
        size = fallbackSize;
    f.size = size;
    f.bold = isYes(nullToText(rs.value(prefix + QStringLiteral("bold"))));
    f.underline = isYes(nullToText(rs.value(prefix + QStringLiteral("uline"))));
    return f;
}

// Builds the defaults for a database whose tmpheadings table has no row; storedFont covers the
// case of a row with unusable values.
PageFont arial(int size, bool bold, bool underline)
{
    PageFont f;
    f.name = QStringLiteral("ARIAL");
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

// Case and surrounding blanks do not matter: " y " is set, while an empty field or "YES" is not.
bool flagSet(const Recordset& rs, const char* field)
{
    return fieldText(rs, field).trimmed().toUpper() == u"Y";
}

// Adds a field that the engine renders as RTF. No height is set here; CanGrow lets the object
// extend to the length of the stored text, so nothing else should be placed below it in the same
// section.
ReportObject& richField(Section& section, const QString& reference, int top, int width)
{
    ReportObject& o = section.AddFieldObject(reference, 0, top);
    o.TextFormat = crystal::TextFormatRich;
    o.Width = width;
    o.CanGrow = true;
    return o;
}

// A text object of the lab table: grows downward, in the font given (the engine's default when none).
ReportObject& labText(Section& section, const QString& text, int left, int top, int width,
                      const PageFont* font = nullptr)
{
    ReportObject& o = section.AddTextObject(text, left, top);
    o.Width = width;
    o.CanGrow = true;
    if (font)
        o.Font = *font;
    return o;
}

using LabRow = DischargeSummaryLayout::LabRow;

// Reads the lab results in the order buildLabBand relies on. That method starts a new group
// whenever labno or headname differs from the row before, so changing this ordering would print
// the same lab number or test head several times.
QList<LabRow> labRows(const QString& patno)
{
    QList<LabRow> rows;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from labzq where patno = ? "
                                                                 "order by labno, tdate, hdsno, headname, sno, codename"),
                                                  {patno}));
         !rs.eof(); rs.moveNext()) {
        const QVariant when = rs.value(QStringLiteral("tdate"));
        const QDateTime date = toDateValue(when);
        // The C locale keeps the month names English on any workstation, as in 05/Mar/2024. The
        // fields are listed in the member order of LabRow, because the aggregate is filled by
        // position.
        rows.append({fieldText(rs, "labno"),
                     isNull(when) || date == zeroDate() ? QString()
                                                        : QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")),
                     fieldText(rs, "headname"), fieldText(rs, "codename"), fieldText(rs, "dcode"), fieldText(rs, "tval"),
                     fieldText(rs, "lbound"), fieldText(rs, "hbound"), fieldText(rs, "comments")});
    }
    return rows;
}

}  // namespace discharge_summary_print

using namespace discharge_summary_print;

// Takes the first row of tmpheadings as the settings for all summaries. Without a row, fixed Arial
// fonts and a gap of 144 twips (a tenth of an inch) apply; with a row, each unusable font value is
// replaced singly by storedFont.
SummaryBodyFonts readSummaryBodyFonts()
{
    SummaryBodyFonts f;
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from tmpheadings")));
    if (rs.eof()) {
        f.heading = arial(12, true, true);
        f.labTitle = f.labNumber = f.labHead = arial(10, true, true);
        f.labResult = arial(10, false, false);
        f.gap = 144;
        return f;
    }
    f.heading = storedFont(rs, QStringLiteral("hdfont"), 12);
    f.labTitle = storedFont(rs, QStringLiteral("labhdfont"), 12);
    f.labNumber = storedFont(rs, QStringLiteral("labhd1font"), 12);
    f.labHead = storedFont(rs, QStringLiteral("labHD2font"), 12);
    f.labResult = storedFont(rs, QStringLiteral("labrsfont"), 12);
    // gaplines is held in inches: 0.25 gives 360 twips. Zero or a negative value gives 72, half of
    // the gap used when there is no row at all.
    const double gap = toNumber(rs.value(QStringLiteral("gaplines"))) * 1440;
    f.gap = gap > 0 ? qRound(gap) : 72;
    return f;
}

// The size falls back to 10 both without a row and with a stored size out of range, unlike the
// body fonts, which fall back to 12 when a row exists.
PageFont readSummaryCaptionFont()
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from tmpheadings")));
    if (rs.eof())
        return arial(10, false, false);
    return storedFont(rs, QStringLiteral("font"), 10);
}

// Null, empty, blank and zero dates are sorted out before formatting, so that a missing date does
// not print as the zero date. A stored 14:30 on 5 March 2024 gives "05/Mar/2024 2:30 PM".
QString summaryDateTime(const QVariant& value)
{
    if (isNull(value) || isEmpty(value) || nullToText(value).trimmed().isEmpty())
        return QString();
    const QDateTime when = toDateValue(value);
    if (when == zeroDate())
        return QString();
    return QLocale::c().toString(when, QStringLiteral("dd/MMM/yyyy h:mm AP"));
}

DischargeSummaryLayout::DischargeSummaryLayout(const QString& patno) : patno(patno) {}

// The caller owns the report returned. The members filled here are public and keep their values
// afterwards, so the caption can be read once build() has returned.
std::unique_ptr<Report> DischargeSummaryLayout::build()
{
    auto report = std::make_unique<Report>();
    report_ = report.get();
    // Without a "DS" page set-up (a new installation) the summary still prints: no header, no
    // footer and no left margin, as the page set-up form shows a code it has no row for.
    const Recordset row = openRecordset(SqlFragment(
        QStringLiteral("select DischargeSummary.*, dpageset.* from DischargeSummary "
                       "left join dpageset on dpageset.code = ? where DischargeSummary.patno = ?"),
        {QStringLiteral("DS"), patno}));
    // Without a summary row the members keep their defaults: both heights stay 0, so header and
    // footer are left out, and the body ends after its opening blank band.
    if (!row.eof()) {
        headerHeight = qRound(fieldNumber(row, "HeaderHt"));
        footerHeight = qRound(fieldNumber(row, "FooterHt"));
        leftMargin = qRound(fieldNumber(row, "lmargin"));
        diagnosisText = fieldText(row, "dig");
        conditionText = fieldText(row, "cond");
        nextAppText = fieldText(row, "nextapp");
        showWard = flagSet(row, "reqward");
        showUnit = flagSet(row, "requnit");
        // "PH" is the page header, repeated on every page, and "RH" the report header, printed
        // once. This must be settled before buildPatientHeader, which adds its sections to the
        // area named here.
        headerArea = flagSet(row, "reqgeninfo") ? QStringLiteral("PH") : QStringLiteral("RH");
    }
    // The name "ado" is the prefix used by the field references in the builders; renaming it here
    // means renaming it in each "{ado.…}" string.
    report->setDataSource(row, QStringLiteral("ado"));
    report->LeftMargin = leftMargin;
    if (headerHeight > 0)
        buildPatientHeader();
    buildSummaryBody();
    if (footerHeight > 0)
        buildPageFooter();
    report->setPaperOrientation(crystal::PortraitOrientation);
    report->setPaperSize(crystal::PaperA4);
    // Ownership passes to the caller, so the raw pointer is dropped rather than left pointing at a
    // report the caller may destroy.
    report_ = nullptr;
    return report;
}

// Puts the letterhead in the area's first section and the particulars in a new section under it.
// The particulars come from bills joined to patient; when that finds nothing, the letterhead
// stands alone and the window caption keeps its short form.
void DischargeSummaryLayout::buildPatientHeader()
{
    Area& area = report_->Areas(headerArea);
    ReportObject& head = area.Sections(1).AddFieldObject(QStringLiteral("{ado.head}"), 0, 0);
    head.Height = headerHeight;
    head.TextFormat = crystal::TextFormatRich;
    head.Width = objectWidth;
    const PageFont captionFont = readSummaryCaptionFont();

    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select bills.patno, bills.consinch, bills.dept, bills.admission, bills.disdate, patient.name, "
                       "patient.gname, patient.fpre, patient.age, patient.sex from bills "
                       "inner join patient on patient.code = bills.pcode where bills.patno = ?"),
        {patno}));
    if (rs.eof())
        return;
    Section& grid = area.AddSection();
    PageFont valueFont;
    valueFont.bold = true;
    // The grid cursor: getlefttopwidth moves these four on to the next cell, so the order of the
    // calls below is the order of the cells on paper.
    int no = 0;
    double lft = 0, top1 = 0, wid = 0;
    // Places text at a given position without moving the cursor. The grid works in doubles, which
    // are rounded here to whole twips.
    const auto object = [&grid](const QString& text, double left, double top, double width, const PageFont& font) {
        ReportObject& o = grid.AddTextObject(text, qRound(left), qRound(top));
        o.Width = qRound(width);
        o.Height = kParticularHeight;
        o.Font = font;
        return &o;
    };
    // A caption or a value at the next cell, its width the cell's times the factor.
    const auto cell = [&](const QString& text, const PageFont& font, double factor = 1) {
        getlefttopwidth(no, lft, top1, wid);
        object(text, lft, top1, wid * factor, font);
    };
    // One particular uses two cells, caption then value. A factor widens the object and leaves the
    // cursor alone: with a cell 2000 wide and a factor of 2 the text gets 4000, but the cursor
    // still moves by one cell.
    const auto line = [&](const QString& captionText, const QString& value, double captionFactor = 1,
                          double valueFactor = 1) {
        cell(captionText, captionFont, captionFactor);
        cell(value, valueFont, valueFactor);
    };

    const QString name = fieldText(rs, "name").trimmed().toUpper();
    caption = QStringLiteral("Discharge Summary of ") + name + u'(' + patno + u')';
    line(QStringLiteral("Name"), name);
    line(QStringLiteral("Regn No."), fieldText(rs, "patno").trimmed());
    // The guardian line is one text 5500 wide in place of a caption and a value. It still uses up
    // two cells, so that the captions after it do not slip into value positions.
    const QString guardian = guardianLine(fieldText(rs, "fpre"), fieldText(rs, "gname"));
    if (!guardian.isEmpty()) {
        getlefttopwidth(no, lft, top1, wid);
        object(guardian, lft, top1, 5500, captionFont);
        getlefttopwidth(no, lft, top1, wid);   // the value cell stays empty
    }
    // Age and sex share one entry: 45 and M give "Age/Sex" with "45/M", sex alone gives "Sex" with
    // "M". An age of 0 counts as missing, and when both are missing no cells are used.
    QString ageCaption, ageValue;
    const double age = toNumber(rs.value(QStringLiteral("age")));
    if (age > 0) {
        ageCaption = QStringLiteral("Age");
        ageValue = numberText(age);
    }
    const QString sex = fieldText(rs, "sex");
    if (!sex.trimmed().isEmpty()) {
        if (!ageValue.isEmpty()) {
            ageCaption += u'/';
            ageValue += u'/';
        }
        ageCaption += QStringLiteral("Sex");
        ageValue += sex;
    }
    if (!ageValue.trimmed().isEmpty())
        line(ageCaption, ageValue, 2, 2);
    // Both date lines are printed even when the date is blank, so they take up their cells in any
    // case.
    line(QStringLiteral("Admitted On"), summaryDateTime(rs.value(QStringLiteral("admission"))));
    line(QStringLiteral("Discharge"), summaryDateTime(rs.value(QStringLiteral("disdate"))));
    const QString consultant =
        lookupByCode(fieldText(rs, "consinch"), QStringLiteral("CONSMAST"), nullptr, nullptr, QStringLiteral("Name"));
    if (!consultant.trimmed().isEmpty())
        line(QStringLiteral("Consultant"), consultant, 1, 2);
    const QString ward = summaryWardName(patno);
    if (!ward.trimmed().isEmpty() && showWard)
        line(QStringLiteral("Ward"), ward, 1, 2);

    // The diagnosis takes its cells; the condition stands below it outside the grid, and the grid
    // then goes on from the cell before the diagnosis.
    const int savedNo = no;
    const double savedLeft = lft, savedWidth = wid;
    // Stays 0 when there is no diagnosis, which puts the condition at the left edge; otherwise the
    // condition lines up with the diagnosis caption.
    int diagnosisLeft = 0;
    if (!diagnosisText.trimmed().isEmpty()) {
        getlefttopwidth(no, lft, top1, wid);
        diagnosisLeft = qRound(lft);
        object(QStringLiteral("Diagnosis"), lft, top1, wid, captionFont);
        cell(diagnosisText, valueFont, 2);
    }
    if (!conditionText.trimmed().isEmpty()) {
        // Moves 400 below the row last used, more than the 300 height of an object, so the
        // condition clears the line above it. Its value starts 3000 to the right of its caption.
        top1 += 400;
        object(QStringLiteral("Condition at the time of discharge"), diagnosisLeft, top1, savedWidth + 3000,
               captionFont);
        object(conditionText, diagnosisLeft + 3000, top1, savedWidth + 2500, valueFont);
    }
    // The cell number, left and width go back to their values before the diagnosis. top1 is not
    // restored and keeps the position reached.
    no = savedNo;
    lft = savedLeft;
    wid = savedWidth;

    const QString unit = lookupByCode(fieldText(rs, "dept"), QStringLiteral("DMAST"), nullptr, nullptr,
                                      QStringLiteral("Name"));
    if (!unit.trimmed().isEmpty() && showUnit)
        line(QStringLiteral("Unit"), unit, 1, 2);
    if (!nextAppText.trimmed().isEmpty() && showWard)
        line(QStringLiteral("Next App."), nextAppText, 1, 2);
}

// Prints the bands in section order: 1 to 4, the lab results in the place of section 5, 6 to 10,
// and last the signatory text, which has no heading. Empty ones leave out their gap as well, so
// gaps do not pile up.
void DischargeSummaryLayout::buildSummaryBody()
{
    const SummaryBodyFonts fonts = readSummaryBodyFonts();
    Area& details = report_->Areas(QStringLiteral("D"));
    details.Sections(1).AddTextObject(QString(), 0, 0).Height = 720;

    const Recordset summary =
        openRecordset(SqlFragment(QStringLiteral("select * from DischargeSummary where patno = ?"), {patno}));
    if (summary.eof())
        return;
    // Tests the stored text, not what it would show: RTF markup without visible words still counts
    // as filled.
    const auto filled = [&summary](int n) {
        return !nullToText(summary.value(QStringLiteral("rep%1").arg(n))).trimmed().isEmpty();
    };
    const auto gapBand = [&] { details.AddSection().AddTextObject(QString(), 0, 0).Height = fonts.gap; };
    // Heading and text share one section, the text starting one heading line plus 50 twips down.
    // The separate gap section before them keeps the spacing independent of how far the text
    // grows.
    const auto textBand = [&](int n) {
        gapBand();
        Section& s = details.AddSection();
        ReportObject& heading = s.AddFieldObject(QStringLiteral("{ado.hd%1}").arg(n), 0, 0);
        heading.Font = fonts.heading;
        heading.Width = objectWidth;
        heading.CanGrow = true;
        richField(s, QStringLiteral("{ado.REP%1}").arg(n), lineHeight(heading.Font) + 50, objectWidth);
    };
    for (int n : {1, 2, 3, 4})
        if (filled(n))
            textBand(n);
    // Whether the lab band appears depends on rows in labzq for this registration; the summary's
    // own section 5 text is not consulted.
    const QList<LabRow> lab = labRows(patno);
    if (!lab.isEmpty()) {
        gapBand();
        buildLabBand(fonts, lab);
    }
    for (int n : {6, 7, 8, 9, 10})
        if (filled(n))
            textBand(n);
    if (filled(12)) {
        gapBand();
        richField(details.AddSection(), QStringLiteral("{ado.REP12}"), 0, objectWidth);
    }
}

// Prints the lab rows in three nested levels, lab number, test head and test, with one index i
// that the innermost loop alone advances. y is the next free position within the section that
// current points to, and must be reset whenever current changes.
void DischargeSummaryLayout::buildLabBand(const SummaryBodyFonts& fonts, const QList<LabRow>& rows)
{
    Area& details = report_->Areas(QStringLiteral("D"));
    Section* current = &details.AddSection();
    ReportObject& heading = current->AddFieldObject(QStringLiteral("{ado.hd5}"), 0, 0);
    heading.Font = fonts.heading;
    heading.Width = objectWidth;
    heading.CanGrow = true;
    int y = lineHeight(heading.Font) + 50;
    labText(*current, QStringLiteral("Tests"), 0, y, 5000, &fonts.labTitle);
    labText(*current, QStringLiteral("Results"), 5250, y, 1750, &fonts.labTitle);
    labText(*current, QStringLiteral("Low Range"), 7250, y, 1500, &fonts.labTitle);
    labText(*current, QStringLiteral("High Range"), 8750, y, 1500, &fonts.labTitle);
    y += lineHeight(fonts.labTitle) + 50;

    const int resultHeight = lineHeight(fonts.labResult);
    qsizetype i = 0;
    while (i < rows.size()) {
        // Copied because i moves on while the group is printed. The date beside the number is that
        // of the group's first row.
        const QString labno = rows[i].labno;
        labText(*current, labno, 0, y, 5000, &fonts.labNumber);
        labText(*current, rows[i].tdate, 5250, y, 1750, &fonts.labNumber);
        y += lineHeight(fonts.labNumber) + 50;
        while (i < rows.size() && rows[i].labno == labno) {
            const QString head = rows[i].headname;
            labText(*current, head, 0, y, 5000, &fonts.labHead);
            y += lineHeight(fonts.labHead) + 50;
            // labno is tested again so that a head of the same name under the next lab number gets
            // its own number line and head line.
            while (i < rows.size() && rows[i].labno == labno && rows[i].headname == head) {
                const LabRow& r = rows[i];
                labText(*current, r.codename, 0, y, 5000, &fonts.labResult);
                // Rows coded LAB fill the result and range columns. Others hold free text, which
                // is printed under the test name across the width from 1500 on.
                if (r.dcode.trimmed().toUpper() == u"LAB") {
                    labText(*current, r.tval, 5250, y, 1750, &fonts.labResult);
                    labText(*current, r.lbound, 7250, y, 1500, &fonts.labResult);
                    labText(*current, r.hbound, 8750, y, 1500, &fonts.labResult);
                    if (!r.comments.trimmed().isEmpty()) {
                        labText(*current, r.comments, 1500, y + resultHeight + 50, objectWidth - 1500);
                        // The comment can grow to several lines, and y cannot know how many. Going
                        // on in a new section lets the engine push the following rows below it; y
                        // restarts at 50 there.
                        current = &details.AddSection();
                        y = 50;
                    } else {
                        y += resultHeight + 50;
                    }
                } else {
                    // The free text gets a section to itself, between the one holding the test
                    // name and the one for the rows that follow, so its growth moves later rows
                    // down instead of running into them.
                    labText(details.AddSection(), r.tval, 1500, 0, objectWidth - 1500, &fonts.labResult);
                    current = &details.AddSection();
                    y = 50;
                }
                ++i;
            }
        }
    }
}

// Called with a height above 0. That height is the starting size; the set-up's footer text may
// still grow beyond it.
void DischargeSummaryLayout::buildPageFooter()
{
    ReportObject& foot = report_->Areas(QStringLiteral("PF")).Sections(1).AddFieldObject(QStringLiteral("{ado.Foot}"), 0, 0);
    foot.Height = footerHeight;
    foot.TextFormat = crystal::TextFormatRich;
    foot.Width = objectWidth;
    foot.CanGrow = true;
}

}  // namespace vitalora
