/*
 * Reads and writes the data behind the discharge summary: the headings and fonts, the patient's
 * details, the summary text, the page set-up and the section formats. The load functions turn one
 * database row into a plain struct, and the save functions turn the struct back into a
 * RecordBuffer, so a column added to one side must be added to the other. Numbered columns such as
 * hd1 or rep1 sit at index n - 1 of the struct's arrays. The saves for a summary, a page set-up
 * and a format look for the key inside a transaction, then insert or update and commit last. The
 * small helpers at the top keep column names, Y/N switches and dates alike throughout.
 */
#include "clinical/discharge_summary.h"

#include "billing/room_lookups.h"
#include "clinical/rich_text_documents.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "data/transaction.h"
#include "data/whole_tables.h"

namespace vitalora {

namespace discharge_summary {

// The position is the index into SummaryHeadings::fonts, so the order must not change. Each prefix
// is completed with name, size, bold or uline: hdfont gives hdfontname, hdfontsize, hdfontbold and
// hdfontuline.
const char* const kFontPrefixes[kSummaryFonts] = {"hdfont", "font", "labhdfont", "labrsfont", "labhd1font",
                                                  "labHD2font"};

// Puts the number into the pattern: "hd%1" with 3 gives hd3.
QString column(const char* pattern, int n)
{
    return QString::fromLatin1(pattern).arg(n);
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// Reads what yesNo writes. Blanks and case do not matter, so " y " is on, while a blank or any
// other text is off.
bool switchOn(const Recordset& rs, const char* field)
{
    return fieldText(rs, field).trimmed().toUpper() == u"Y";
}

// A date of the General tab: blank for a missing value (never the zero date).
QString generalDate(const QVariant& value)
{
    // Missing and blank values are sorted out before the conversion, so toDateValue sees only a
    // value with something in it.
    if (isNull(value) || isEmpty(value) || nullToText(value).trimmed().isEmpty())
        return QString();
    const QDateTime when = toDateValue(value);
    // A stored zero date means no date as well. Without this test it would appear on the tab as a
    // real day.
    return when == zeroDate() ? QString() : generalDateText(when);
}

}  // namespace discharge_summary

using namespace discharge_summary;

QString summaryFontPrefix(int index)
{
    // There is no range check: index must be from 0 to kSummaryFonts - 1, as in the loops of the
    // load and the save.
    return QString::fromLatin1(kFontPrefixes[index]);
}

SummaryHeadings loadSummaryHeadings()
{
    SummaryHeadings h;
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from tmpheadings")));
    // With an empty table the caller gets the struct's defaults with found still false. If there
    // are more rows, only the first is read.
    if (rs.eof())
        return h;
    h.found = true;
    for (int n = 1; n <= 10; ++n)
        h.hd[n - 1] = nullToText(rs.value(column("hd%1", n)));
    // There are eleven ishd columns but ten hd columns, so this loop runs one further than the one
    // above. The cast drops any fraction.
    for (int n = 1; n <= 11; ++n)
        h.ishd[n - 1] = static_cast<int>(toNumber(rs.value(column("ishd%1", n))));
    h.lab = fieldText(rs, "lab").trimmed().toUpper();
    h.gaplines = toNumber(rs.value(QStringLiteral("gaplines")));
    for (int f = 0; f < kSummaryFonts; ++f) {
        const QString prefix = summaryFontPrefix(f);
        SummaryFont& font = h.fonts[f];
        font.name = nullToText(rs.value(prefix + QStringLiteral("name")));
        font.size = toNumber(rs.value(prefix + QStringLiteral("size")));
        font.bold = isYes(nullToText(rs.value(prefix + QStringLiteral("bold"))));
        font.underline = isYes(nullToText(rs.value(prefix + QStringLiteral("uline"))));
    }
    return h;
}

// Builds one complete row, since the table is replaced rather than updated. A column left out of
// the buffer would not keep its former value.
void saveSummaryHeadings(const SummaryHeadings& h)
{
    RecordBuffer buffer;
    for (int n = 1; n <= 10; ++n) {
        addUpdateField(buffer, column("hd%1", n), h.hd[n - 1]);
        addUpdateField(buffer, column("ishd%1", n), h.ishd[n - 1]);
    }
    // The eleventh switch has no heading text beside it and so stands outside the loop.
    addUpdateField(buffer, QStringLiteral("ishd11"), h.ishd[10]);
    addUpdateField(buffer, QStringLiteral("lab"), h.lab.trimmed().toUpper());
    // The size is rounded on the way out, so a font of 9.75 is stored as 10 and is 10 at the next
    // load.
    for (int f = 0; f < kSummaryFonts; ++f) {
        const QString prefix = summaryFontPrefix(f);
        const SummaryFont& font = h.fonts[f];
        addUpdateField(buffer, prefix + QStringLiteral("name"), font.name);
        // The size column holds whole points.
        addUpdateField(buffer, prefix + QStringLiteral("size"), qRound(font.size));
        addUpdateField(buffer, prefix + QStringLiteral("bold"), yesNo(font.bold));
        addUpdateField(buffer, prefix + QStringLiteral("uline"), yesNo(font.underline));
    }
    addUpdateField(buffer, QStringLiteral("gaplines"), h.gaplines);
    replaceTableRows(QStringLiteral("tmpheadings"), {buffer});
}

QString defaultSectionHeading(int section)
{
    static const char* const headings[] = {"Presenting Symptoms & Duration", "Prov. Diagnosis", "Final Diagnosis",
                                           "Summary of Treatment Given", "Tests and Examinations", "Procedures Done",
                                           "Result", "Medication Adviced", "Diet Adviced", "Follow-up"};
    // Sections count from 1 and the array from 0. Any number outside 1 to 10 gives an empty text
    // instead of reading past the array.
    return section >= 1 && section <= 10 ? QString::fromLatin1(headings[section - 1]) : QString();
}

QString sectionEditorCaption(int section)
{
    static const char* const captions[] = {"PRESENTING SYMPTOMS & DURATION", "PROVISIONAL DIAGNOSIS",
                                           "FINAL DIAGNOSIS", "SUMMARY OF TREATMENT GIVEN", "", "PROCEDURES DONE",
                                           "RESULT", "MEDICATION ADVICED", "DIET ADVICED", "FOLLOW UP"};
    // Section 12 lies outside the table and is answered first. Sections 5 and 11 have no caption,
    // just as they have no rep column in loadDischargeSummary.
    if (section == 12)
        return QStringLiteral("SIGNATORY");
    return section >= 1 && section <= 10 ? QString::fromLatin1(captions[section - 1]) : QString();
}

// A blank name gives an empty line even if a prefix is stored. A blank prefix becomes S/o, so ""
// with " A B " gives "S/o", three spaces and "A B".
QString guardianLine(const QString& fpre, const QString& gname)
{
    if (gname.trimmed().isEmpty())
        return QString();
    const QString prefix = fpre.trimmed().isEmpty() ? QStringLiteral("S/o") : fpre.trimmed();
    return prefix + QStringLiteral("   ") + gname.trimmed();
}

// Goes from the patient's current room to its rtype in ROOMMAST and from there to the Name in
// RTYPE. Without a current room it ends before the lookups and the ward stays blank.
QString summaryWardName(const QString& patno)
{
    const QString room = getCurrentRoom(patno);
    if (room.isEmpty())
        return QString();
    const QString type = lookupField(QStringLiteral("code"), room, QStringLiteral("ROOMMAST"), QStringLiteral("rtype"));
    return lookupByCode(type, QStringLiteral("RTYPE"), nullptr, nullptr, QStringLiteral("Name"));
}

SummaryPatient lookupSummaryPatient(const QString& patno)
{
    SummaryPatient p;
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select bills.pcode, bills.consinch, bills.dept, bills.admission, bills.disdate, "
                       "patient.name, patient.age, patient.sex, patient.gname, patient.fpre from bills "
                       "inner join patient on patient.code = bills.pcode where bills.patno = ?"),
        {patno}));
    // The inner join needs both the bill and its patient row. If either is missing, found stays
    // false and the fields of this block stay blank.
    if (!rs.eof()) {
        p.found = true;
        p.name = fieldText(rs, "name");
        p.age = nullToText(rs.value(QStringLiteral("age")));
        p.sex = fieldText(rs, "sex");
        p.ward = summaryWardName(patno);
        p.unit = lookupByCode(fieldText(rs, "dept"), QStringLiteral("DMAST"), nullptr, nullptr, QStringLiteral("Name"));
        p.guardian = guardianLine(fieldText(rs, "fpre"), fieldText(rs, "gname"));
        p.admission = generalDate(rs.value(QStringLiteral("admission")));
        p.discharge = generalDate(rs.value(QStringLiteral("disdate")));
        p.consultant =
            lookupByCode(fieldText(rs, "consinch"), QStringLiteral("CONSMAST"), nullptr, nullptr, QStringLiteral("Name"));
    }
    // This lookup does not depend on the join above: it takes pcode from BILLS alone and fills
    // patientName, even when found is false.
    const QString pcode = lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("pcode"));
    if (!pcode.trimmed().isEmpty())
        p.patientName = lookupByCode(pcode, QStringLiteral("PATIENT"), nullptr, nullptr, QStringLiteral("Name"));
    return p;
}

std::optional<DischargeSummaryEntry> loadDischargeSummary(const QString& patno)
{
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select * from DischargeSummary where patno = ?"), {patno}));
    // No row gives nullopt, which lets the caller tell a summary never saved from one saved with
    // blank texts.
    if (rs.eof())
        return std::nullopt;
    DischargeSummaryEntry e;
    e.patno = fieldText(rs, "patno").trimmed();
    for (int n = 1; n <= 10; ++n)
        e.hd[n - 1] = nullToText(rs.value(column("hd%1", n)));
    // Sections 5 and 11 have no rep column to read, so rep[4] and rep[10] keep their initial
    // value. saveDischargeSummary uses the same list, and the two must stay equal.
    for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12})
        e.rep[n - 1] = nullToText(rs.value(column("rep%1", n)));
    e.dig = fieldText(rs, "dig");
    e.cond = fieldText(rs, "cond");
    e.nextapp = fieldText(rs, "nextapp");
    return e;
}

QString storedSectionText(const QString& rtf)
{
    // The test looks at the visible text, not the markup: RTF that holds only fonts and blanks is
    // stored as a single space, while text with any visible character is stored unchanged with its
    // formatting.
    return trimmedSpaces(rtfToPlainText(rtf)).isEmpty() ? QStringLiteral(" ") : rtf;
}

void saveDischargeSummary(const DischargeSummaryEntry& e)
{
    RecordBuffer buffer;
    for (int n = 1; n <= 10; ++n)
        addUpdateField(buffer, column("hd%1", n), e.hd[n - 1]);
    addUpdateField(buffer, QStringLiteral("dig"), e.dig);
    addUpdateField(buffer, QStringLiteral("cond"), e.cond);
    addUpdateField(buffer, QStringLiteral("nextapp"), e.nextapp);
    for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12})
        addUpdateField(buffer, column("rep%1", n), storedSectionText(e.rep[n - 1]));
    Transaction t;
    // noRecordFound works on a copy, so the entry passed in stays as it is.
    QString key = e.patno;
    if (noRecordFound(QStringLiteral("S"), key, QStringLiteral("patno"), QStringLiteral("DischargeSummary"))) {
        // The key goes into the buffer only for an insert. An update finds the row by patno and
        // leaves that column alone.
        addUpdateField(buffer, QStringLiteral("patno"), e.patno);
        updatedatatable(QStringLiteral("DischargeSummary"), QStringLiteral("I"), buffer);
    } else {
        updatedatatable(QStringLiteral("DischargeSummary"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("patno = ?"), {e.patno}));
    }
    // Last step: an error in the check or the write leaves the function before the commit.
    t.commit();
}

// ---- page set-up --------------------------------------------------------------------------------

std::optional<DischargePageSetup> loadDischargePageSetup(const QString& code)
{
    // A code without a row gives nullopt, and frmDissumset then keeps its initial values.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from dpageset where code = ?"), {code}));
    if (rs.eof())
        return std::nullopt;
    DischargePageSetup s;
    s.head = fieldText(rs, "head");
    s.foot = fieldText(rs, "Foot");
    s.headerHT = fieldNumber(rs, "HeaderHt");
    s.footerHT = fieldNumber(rs, "FooterHt");
    s.lmargin = fieldNumber(rs, "lmargin");
    s.reqward = switchOn(rs, "reqward");
    s.requnit = switchOn(rs, "requnit");
    s.reqgeninfo = switchOn(rs, "reqgeninfo");
    s.reqrange = switchOn(rs, "reqrange");
    s.reqcomnt = switchOn(rs, "reqcomnt");
    return s;
}

void saveDischargePageSetup(const QString& code, const DischargePageSetup& s)
{
    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("head"), s.head);
    addUpdateField(buffer, QStringLiteral("Foot"), s.foot);
    addUpdateField(buffer, QStringLiteral("HeaderHt"), s.headerHT);
    addUpdateField(buffer, QStringLiteral("FooterHt"), s.footerHT);
    addUpdateField(buffer, QStringLiteral("lmargin"), s.lmargin);
    addUpdateField(buffer, QStringLiteral("reqward"), yesNo(s.reqward));
    addUpdateField(buffer, QStringLiteral("requnit"), yesNo(s.requnit));
    addUpdateField(buffer, QStringLiteral("reqgeninfo"), yesNo(s.reqgeninfo));
    addUpdateField(buffer, QStringLiteral("reqrange"), yesNo(s.reqrange));
    addUpdateField(buffer, QStringLiteral("reqcomnt"), yesNo(s.reqcomnt));
    Transaction t;
    QString key = code;
    // Works like saveDischargeSummary: the first save of a code inserts its row with the key, and
    // later ones update it by code.
    if (noRecordFound(QStringLiteral("S"), key, QStringLiteral("code"), QStringLiteral("dpageset"))) {
        addUpdateField(buffer, QStringLiteral("code"), code);
        updatedatatable(QStringLiteral("dpageset"), QStringLiteral("I"), buffer);
    } else {
        updatedatatable(QStringLiteral("dpageset"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("code = ?"), {code}));
    }
    t.commit();
}

QString pageMeasureText(double value)
{
    // Zero and negative measures are shown as 0, so the box never starts with a negative height or
    // margin.
    return value > 0 ? numberText(value) : QStringLiteral("0");
}

// ---- section formats ----------------------------------------------------------------------------

std::optional<DiagnosisFormat> findDiagnosisFormat(const QString& kind, const QString& code)
{
    // A blank code asks for the whole kind in code order, and as only the first row is read this
    // gives its lowest code. Any other code must match exactly within the kind.
    const SqlFragment query =
        code.trimmed().isEmpty()
            ? SqlFragment(QStringLiteral("select code, name, val from FORMATS where typ = ? order by code"), {kind})
            : SqlFragment(QStringLiteral("select code, name, val from FORMATS where typ = ? and code = ?"),
                          {kind, code});
    const Recordset rs = openRecordset(query);
    if (rs.eof())
        return std::nullopt;
    return DiagnosisFormat{fieldText(rs, "code"), fieldText(rs, "name"), fieldText(rs, "val")};
}

std::optional<QString> neighbourFormatCode(const QString& kind, const QString& code, bool next)
{
    // The comparison is strict, so the shown code is never its own neighbour, and the order puts
    // the nearest one first. With codes A, B and C, B leads to C or back to A, and C has no next.
    // The start code need not exist itself, so stepping works from a deleted one too.
    const QString text = next ? QStringLiteral("select code from FORMATS where typ = ? and code > ? order by code")
                              : QStringLiteral("select code from FORMATS where typ = ? and code < ? order by code desc");
    const Recordset rs = openRecordset(SqlFragment(text, {kind, code}));
    if (rs.eof())
        return std::nullopt;
    return fieldText(rs, "code");
}

bool diagnosisFormatExists(const QString& kind, const QString& code)
{
    QString value = code;
    // The kind is part of the key: the same code under another kind does not count as existing.
    return !noRecordFound(QStringLiteral("S"), value, QStringLiteral("code"), QStringLiteral("FORMATS"),
                          SqlFragment(QStringLiteral("typ = ?"), {kind}));
}

void saveDiagnosisFormat(const QString& kind, const DiagnosisFormat& f)
{
    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("name"), f.name);
    addUpdateField(buffer, QStringLiteral("val"), f.val);
    addUpdateField(buffer, QStringLiteral("typ"), kind);
    Transaction t;
    // Decides between insert and update by code and kind together. An existing format is
    // overwritten without a question, so a caller adding a new one must ask formatCodeRefusal
    // first.
    if (!diagnosisFormatExists(kind, f.code)) {
        addUpdateField(buffer, QStringLiteral("code"), f.code);
        updatedatatable(QStringLiteral("FORMATS"), QStringLiteral("I"), buffer);
    } else {
        updatedatatable(QStringLiteral("FORMATS"), QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("code = ? and typ = ?"), {f.code, kind}));
    }
    t.commit();
}

void deleteDiagnosisFormat(const QString& kind, const QString& code)
{
    // Both parts of the key are needed, or formats of other kinds with the same code would go as
    // well. If no row matches, nothing is deleted.
    executeQuery(SqlFragment(QStringLiteral("delete from FORMATS where typ = ? and code = ?"), {kind, code}));
}

// Returns the message to show, or an empty text when the code can be used for a new format. The
// blank test comes first, so a blank code is refused without a query.
QString formatCodeRefusal(const QString& kind, const QString& code)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("Code Can't be Blank");
    if (diagnosisFormatExists(kind, code))
        return QStringLiteral("This Code Already Exists");
    return QString();
}

}  // namespace vitalora
