#pragma once
// The rules of the discharge summary form (frmDiscSummary, discharge_summary_form.h) that need no
// widgets: the settings row tmpheadings (default headings, used sections, lab naming, six fonts,
// the gap), the admission's particulars for the General tab, the summary row DischargeSummary
// (load and save), the page set-up dpageset and the section formats FORMATS. The lab import is in
// discharge_lab_import.h, the printed summary in discharge_summary_print.h.

#include <QString>
#include <array>
#include <optional>

namespace vitalora {

// One font of the settings row: name, size in points, bold and underline.
struct SummaryFont {
    QString name;
    double size = 0;
    bool bold = false;
    bool underline = false;
};

// The six fonts in the order of their dialogs: cd1 headings (hdfont...), cd2 other captions
// (font...), CD3 lab "Head 1" (labhdfont...), CD4 lab "Results" (labrsfont...), CD5 lab "Test
// Heads" (labhd1font...), CD6 lab "Head 2" (labHD2font...).
constexpr int kSummaryFonts = 6;
// The column prefix of each font, in the same order.
QString summaryFontPrefix(int index);

// The settings row of tmpheadings as the form and the printing read it.
struct SummaryHeadings {
    bool found = false;
    std::array<QString, 10> hd;   // default heading of section 1 .. 10
    std::array<int, 11> ishd{};   // 1 when section 1 .. 10 is used; [10]: signatory required
    QString lab;                  // "CODE" or "NAME", trimmed and upper-cased
    std::array<SummaryFont, kSummaryFonts> fonts;
    double gaplines = 0;          // inches
};

// The first row of tmpheadings (found false when there is none).
SummaryHeadings loadSummaryHeadings();
// "Set": the row replaced by this one (every row deleted, one inserted) in one transaction. Bold and
// underline are stored as "Y" or "N", which the Y/N test reads back as they were ticked.
void saveSummaryHeadings(const SummaryHeadings& headings);

// The design texts of the heading boxes HD1 .. HD10 (the defaults without a settings row).
QString defaultSectionHeading(int section);
// The editor caption of section 1 .. 10 and of the signatory (12).
QString sectionEditorCaption(int section);

// The admission's particulars as the General tab shows them.
struct SummaryPatient {
    bool found = false;   // the registration and its patient exist
    QString name, age, sex, ward, unit, guardian, admission, discharge, consultant;
    QString patientName;  // the header's name label: the patient's name, or the patient code
};
// The registration's particulars; dates in the workstation's general form, a missing date blank.
SummaryPatient lookupSummaryPatient(const QString& patno);
// The guardian line: prefix (trimmed; "S/o" when blank), three blanks and the trimmed name; empty
// when the name is blank.
QString guardianLine(const QString& fpre, const QString& gname);
// The registration's ward: the name of the room type of its current room ("" without a room).
QString summaryWardName(const QString& patno);

// The stored summary of a registration. rep[n-1] is the document of section n (rep[4], section 5,
// and rep[10] stay unused); rep[11] is the signatory.
struct DischargeSummaryEntry {
    QString patno;
    std::array<QString, 10> hd;
    std::array<QString, 12> rep;
    QString dig, cond, nextapp;
};
// The stored row of the registration; nothing when there is none.
std::optional<DischargeSummaryEntry> loadDischargeSummary(const QString& patno);
// What a section stores: the document when its plain text holds more than blanks (line breaks
// count), else a single space.
QString storedSectionText(const QString& rtf);
// Inserts the registration's row or updates it (decided from the table now), in one transaction:
// a failure leaves the stored row as it was. patno is never rewritten by an update.
void saveDischargeSummary(const DischargeSummaryEntry& entry);

// ---- page set-up (dpageset)
struct DischargePageSetup {
    QString head, foot;                      // RTF
    double headerHT = 0, footerHT = 0, lmargin = 0;   // twips
    bool reqward = false, requnit = false, reqgeninfo = false, reqrange = false, reqcomnt = false;
};
// The row of the code; nothing when there is none. A switch is on when it reads "Y" after
// trimming and upper-casing.
std::optional<DischargePageSetup> loadDischargePageSetup(const QString& code);
// Inserts or updates the row of the code.
void saveDischargePageSetup(const QString& code, const DischargePageSetup& setup);
// How a stored height or margin is shown: the number when above 0, else "0".
QString pageMeasureText(double value);

// ---- section formats (FORMATS)
struct DiagnosisFormat {
    QString code, name, val;
};
// The format of the kind with the code; with a blank code the kind's first (lowest code).
std::optional<DiagnosisFormat> findDiagnosisFormat(const QString& kind, const QString& code);
// The nearest code of the kind above (next) or below the code, compared as text.
std::optional<QString> neighbourFormatCode(const QString& kind, const QString& code, bool next);
bool diagnosisFormatExists(const QString& kind, const QString& code);
// Inserts the format or updates the row of the kind and code.
void saveDiagnosisFormat(const QString& kind, const DiagnosisFormat& format);
void deleteDiagnosisFormat(const QString& kind, const QString& code);
// The refusal of a new format's code (empty: accepted).
QString formatCodeRefusal(const QString& kind, const QString& code);

}  // namespace vitalora
