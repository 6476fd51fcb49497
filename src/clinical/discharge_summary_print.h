#pragma once
// The printed discharge summary on the layout engine (shown by PrintDiscSumm,
// discharge_print_form.h): the data row is the registration's DischargeSummary row with the page
// set-up dpageset "DS"; the letterhead and the particulars (header: once, or on every page with
// reqgeninfo; the cells of the OPD receipt's grid, getlefttopwidth), the body of headed sections,
// the lab results table and the signatory (details), and the footer. Fonts and the section gap
// come from tmpheadings. Nothing is written to a file and no layout holds a connection: the rows
// are read here and handed to the report.

#include "printing/page_model.h"
#include "printing/report_layout.h"

#include <QList>
#include <QString>
#include <memory>

namespace vitalora {

// The fonts and gap of the body, from the first row of tmpheadings (defaults without one).
struct SummaryBodyFonts {
    PageFont heading;     // every section heading
    PageFont labTitle;    // "Tests", "Results", "Low Range", "High Range"
    PageFont labNumber;   // lab number and test date line
    PageFont labHead;     // test-head line
    PageFont labResult;   // test rows and free-text results
    int gap = 144;        // twips before every printed section
};
SummaryBodyFonts readSummaryBodyFonts();
// The font of the header's captions ("Font for Other Captions").
PageFont readSummaryCaptionFont();

// The summary's date texts: "dd/MMM/yyyy h:mm AM"; a missing or zero date is blank.
QString summaryDateTime(const QVariant& value);

class DischargeSummaryLayout {
public:
    // One labzq row as printed (texts; the test date formatted, blank when missing).
    struct LabRow {
        QString labno, tdate, headname, codename, dcode, tval, lbound, hbound, comments;
    };

    explicit DischargeSummaryLayout(const QString& patno);

    // Builds the report: the data row, the header when headerHeight is above 0, the body, the
    // footer when footerHeight is above 0; portrait A4.
    std::unique_ptr<Report> build();

    // The window caption: "Discharge Summary", or "Discharge Summary of NAME(patno)" once the
    // particulars are printed.
    QString caption = QStringLiteral("Discharge Summary");

    // The form state the builders share, as the load fills it.
    QString patno;
    QString headerArea = QStringLiteral("RH");
    bool showWard = false;
    bool showUnit = false;
    QString diagnosisText, conditionText, nextAppText;
    int headerHeight = 0;
    int footerHeight = 0;
    int leftMargin = 0;
    int objectWidth = 11000;

private:
    void buildPatientHeader();
    void buildSummaryBody();
    void buildPageFooter();
    void buildLabBand(const SummaryBodyFonts& fonts, const QList<LabRow>& rows);

    Report* report_ = nullptr;
};

}  // namespace vitalora
