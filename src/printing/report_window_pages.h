#pragma once
// The report window's page engine (repwin): the second writer of the printing verbs. A print routine
// drives it exactly as it drives the text writer; each line becomes text runs on the pages of one
// page model (Courier New, twips from the page's top-left corner, a line 240 twips high, line n at
// n x 240 + 100), with bold, wide and condensed parts of a line in bold, larger or smaller type and
// every printer code removed. Every page is one repwin object linked to its neighbours (nextform,
// backform); the object the caller made is page 1 and keeps currform on the newest page. All pages
// share one ReportBook: the page model, the report text (collline) for draft output, and the
// picture files. The report window (report_window.h) shows, prints and exports the book; this file
// holds no widget.

#include "printing/page_model.h"
#include "printing/print_target.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vitalora {

class repwin;

struct ReportBook {
    PageModel model;
    QStringList collline;                      // the report text, a form feed item at each page break
    std::vector<std::unique_ptr<repwin>> laterPages;   // pages 2, 3, ...: the book owns them
    QString REPORTTYPE, REPORTKEY;             // of page 1, for the print hooks
    int chagePrinterOrientation = -1;
    int chagePrinterPaperSize = -1;
    int numcopies = 1;
    bool closed = false;                       // endrepo has run
    QString ownLogoFile;                       // a logo file the window made itself (removed at the end)
};

// The paper of a new report: 8 by 11 inches, or the default printer's page when a printer is
// installed (with the orientation, 1 portrait 2 landscape, and the paper code, 1 Letter 5 Legal
// 8 A3 9 A4 11 A5, when they are not -1). The printer itself is not changed.
QSize reportPaper(int orientation, int paperSize);

// Procedures that a report calls with every new page (newpgcoll), by name.
using NewPageProcedure = std::function<void(repwin& page)>;
void registerNewPageProcedure(const QString& name, NewPageProcedure procedure);

// The barcode picture of a text (Code 128), or a null image when the text cannot be coded.
QImage barcodePicture(const QString& text);

class repwin : public printTarget {
public:
    repwin();
    ~repwin() override;

    // Members of the report window alone (the shared ones are in printTarget).
    int numcopies = 1;
    bool showDosView = false;
    bool setpglen = false;
    int definedfontsize = 0;
    int imagecoun = 1;
    bool nextf = false;
    bool backf = false;
    int labcoun = 1;
    bool fst = true;
    repwin* currform = nullptr;
    repwin* startform = nullptr;
    repwin* nextform = nullptr;
    repwin* backform = nullptr;
    QString newpgcoll;
    int pgno = 1;
    int glinecount = 1;
    bool isLogowithReport = false;
    double logo_LeftinInches = 0, logo_TopinInches = 0, logo_widthinInches = 0, logo_Height_inInches = 0;   // twips
    QString logo_picture_path;
    QString caption;   // the window's title for this page

    // The verbs.
    void startreport(QObject* callform) override;
    void startreport(repwin* callformvar = nullptr);
    void printheaderpart(const QVariant& xx) override;
    void printheaderpart(repwin* tmpcallform);
    void endrepo(bool printreportatend = false) override;
    void setcustheader(const QStringList& lines) override;
    void setpagelen(int cglen) override;
    void setPrintableLines(int synlpp) override;
    void setReportFontSize(int fsize);
    void setdynamic(bool isdyn) override;
    QObject* getcurrform() override { return nullptr; }
    repwin* currentPage() { return currform ? currform : this; }
    int getcurrline() const override;
    int getpageno() const override;
    void printline(const QString& text) override { printline(text, false); }
    void printline(const QString& txt, bool fbold, int fsz = 10, bool undrline = false, bool prinifempty = true,
                   bool startnxtrep = true);
    void Printhead(repwin* callform);
    void Printpagefooter(repwin* callformprc);
    void printLineForm(repwin* callform, const QString& txt, bool fbold, int fsz, bool undrline, bool calldyn,
                       bool callfline, bool mainHeaderLine);
    void loadnewlabel(repwin* callform, QString& lcap, int coun, int ht, int tp, int lft, bool fbold, int fsz,
                      bool funderline);
    static QString replacesplchar(const QString& ntxt);
    void printGLine(int nochar, int a, int y1, int b, int y2);
    void printGLineForm(repwin* callform, int nochar, int a, int y1, int b, int y2);
    bool CallBeforePrintDocument() const;
    void CallAfterPrintDocument() const;
    void SetLogoDetails(double logoleft, double logotop, double logoht, double logowd, const QString& logopath,
                        bool isLogo = true) override;
    void showLogoonForm();
    void deleteFile(const QString& path = {});
    void printBarcode(const QString& barcap, double rightininches, double barwidth = 0) override;

    // The book every page of this report shares, and the page's place in its model.
    ReportBook& book() { return *book_; }
    std::shared_ptr<ReportBook> sharedBook() const { return ownBook_; }
    int pageIndex() const { return pageIndex_; }
    PrintedPage& page();
    // The pages of the report from the first, in order.
    QList<repwin*> chain();

    // Called by endrepo to show the window (report_window.cpp sets it); without it the report is
    // only laid out.
    static std::function<void(repwin& firstPage)> showWindow;
    // Draft preview and print-all at endrepo, set by the window as well.
    static std::function<void(repwin& page)> draftPreview;
    static std::function<void(repwin& page)> printAll;

private:
    repwin(ReportBook* book, int pageIndex);
    void newPage(repwin* full, bool startnxtrep);
    void copySettingsTo(repwin& next) const;
    void setCaption();
    void placePiece(repwin* callform, const QString& text, int left, bool bold, int size, bool underline);

    std::shared_ptr<ReportBook> ownBook_;   // page 1 only
    ReportBook* book_ = nullptr;
    int pageIndex_ = 0;
};

// The writer a print routine uses: the report window when the print destination (printMode) is 2 or
// the caller asks for a preview on screen, else the text writer.
std::unique_ptr<printTarget> newPrintWriter(bool preview = false);

}  // namespace vitalora
