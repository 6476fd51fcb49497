#pragma once
// The printing verbs: what a bill, receipt or slip print routine calls on the writer it holds, the
// line-printer text writer (printclass, text_printer.h) or the report window. A routine that may
// hold either keeps a printTarget reference and uses only the members declared here: printline
// with the text alone, startreport with its own form (the text writer ignores it), printheaderpart
// with one value and setcustheader with at most 24 lines.
//
// Numbered texts are arrays: repline1 .. repline33 are repline[0] .. repline[32], custhd1 ..
// custhd25 are custhd[0] .. custhd[24], pgft1 .. pgft12 are pgft[0] .. pgft[11].

#include "data/collection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>

class QObject;

namespace vitalora {

class printTarget {
public:
    printTarget();
    virtual ~printTarget() = default;
    printTarget(const printTarget&) = delete;
    printTarget& operator=(const printTarget&) = delete;

    // Members both writers offer, in the order print routines know them.
    QString REPORTTYPE;                          // handed to the after-print hook
    QString REPORTKEY;
    std::shared_ptr<Collection<QString>> valcoll;   // template variables; "pageno" the page as text
    bool setdynamicprin = false;                 // every line passes through expression expansion
    bool breakpage = true;                       // automatic page breaks
    bool haspagefooter = false;
    int pagefooterlines = 0;                     // lines kept free for the footer
    std::array<QString, 12> pgft;                // page footer lines
    std::shared_ptr<Collection<QString>> Collrepheader;   // further heading lines, or nullptr
    bool ISPRINTERPAGELEN = false;               // a page-length command is pending
    int PRINTERPAGELEN = 0;
    int bottommargin = 2;
    int centreForHeaderCharacters = 0;           // kept for the report window
    int chagePrinterOrientation = 0;
    int chagePrinterPaperSize = 0;
    bool skippage = true;                        // endrepo ends with a form feed
    int skipline = 4;                            // else this many empty lines
    int pglen = 72;
    int syleft = 0;                              // blanks before every line
    int sytop = 0;                               // empty lines at the top of every page
    bool PRINHEADER = true;                      // the hospital heading block on every page
    bool customhead = false;
    std::array<QString, 33> repline;             // report heading lines
    std::array<QString, 25> custhd;              // custom heading lines, printed first
    int pageno = 1;
    int currline = 1;                            // the next line on the page, from 1
    bool PrintPgFTOnLastPage = false;
    bool RFexist = false;                        // the footer is a report footer
    int Rflines = -1;
    bool dontissuePagebreakinbetweenPAges = false;   // report window options, kept
    int pageNoindontbreakpage = 0;
    int maxNoLinesinPageforNotBreak = 0;
    bool isEveryThinginBold = false;
    bool reqContinuedtoNextPAge = false;

    // Verbs whose arguments differ between the writers: the forms every caller may use.
    virtual void startreport(QObject* callform) = 0;
    virtual void printline(const QString& text) = 0;
    virtual void printheaderpart(const QVariant& xx) = 0;
    virtual void endrepo(bool printreportatend = false) = 0;
    // At most 24 lines reach the report window.
    virtual void setcustheader(const QStringList& lines) = 0;
    virtual void setpagelen(int cglen) = 0;
    virtual QString calldynfunc(const QString& ipstr);
    virtual QObject* getcurrform() { return nullptr; }
    virtual void printBarcode(const QString& /*barcap*/, double /*rightininches*/, double /*barwidth*/ = 0) {}
    virtual void SetLogoDetails(double /*logoleft*/, double /*logotop*/, double /*logoht*/, double /*logowd*/,
                                const QString& /*path*/, bool /*isLogo*/ = true)
    {
    }

    // Verbs that store their arguments, alike in both writers.
    void setdontissuePagebreakinbetweenPAges(bool optval) { dontissuePagebreakinbetweenPAges = optval; }
    void RequireContinuedtoNextPage() { reqContinuedtoNextPAge = true; }
    void setBreakpage(bool breakPageonPagechange = true) { breakpage = breakPageonPagechange; }
    // lines: repline1 .. repline32 (missing ones empty); line33 is the 34th argument.
    void setrepheader(const QStringList& lines, std::shared_ptr<Collection<QString>> colladdheader = nullptr,
                      const QString& line33 = {});
    // 1 to 32 set that line; any other number sets repline33.
    void setheaderLine(int lineno, const QString& linedesc);
    // 1 to 19 set that line; other numbers change nothing.
    void ReplaceHeaderLine(int lineno, const QString& strcaption);
    // lines: Line1 .. Line12 (Line1 .. Line8 before the report-footer arguments, Line9 .. Line12 after).
    void setpagefooter(int pgftlines, const QStringList& lines, bool IsReportFooter = false, int RepFtLines = -1);
    virtual void setdynamic(bool isdyn) { setdynamicprin = isdyn; }
    void changecollitem(const QString& iname, const QString& ival);
    // The report window answers for its newest page.
    virtual int getcurrline() const { return currline; }
    virtual int getpageno() const { return pageno; }
    void SETPRINTERPAGELEN(int PRINTERPGLINES)
    {
        ISPRINTERPAGELEN = true;
        PRINTERPAGELEN = PRINTERPGLINES;
    }
    virtual void setPrintableLines(int synlpp) { pglen = synlpp; }
    void setbottommargin(int bmargin) { bottommargin = bmargin; }
    void SetReportKeyandReportType(const QString& sReportKey, const QString& sReportType)
    {
        REPORTKEY = sReportKey;
        REPORTTYPE = sReportType;
    }
    void SetcentreForHeaderCharacters(int n) { centreForHeaderCharacters = n; }
    void SetPrintPaperSize(int intPaperSize) { chagePrinterPaperSize = intPaperSize; }
    void SetPrintPaperOrientation(int intPaperOrientation) { chagePrinterOrientation = intPaperOrientation; }
};

// The text between the printer's bold-on and bold-off codes.
QString bold(const QString& text);

}  // namespace vitalora
