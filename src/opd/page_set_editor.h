#pragma once
// The values the page-set editor (frmIPDBillSttings) edits for one PAGESET code, and their save:
// heading and footer as RTF, heights and margins as typed, the custom width, the logo switch and
// the logo's box. The row is inserted the first time and updated afterwards.

#include <QString>

namespace vitalora {

struct PageSetValues {
    QString head;
    QString foot;
    QString headerHT;
    QString footerHT;
    QString tmargin;
    QString bottommargin;
    QString lmargin;
    bool custwid = false;
    QString pagewid;
    bool reqimg = false;
    QString imgleft;
    QString imgtop;
    QString imgwid;
    QString imght;
};

// The row of the code as the editor shows it: numbers as text ("0" for a height or margin that is
// not above 0, or missing); found false and everything empty when there is no row.
PageSetValues loadPageSetValues(const QString& code, bool& found);
// Writes the row in one statement (insert when missing, else update).
void savePageSetup(const QString& code, const PageSetValues& values);

}  // namespace vitalora
