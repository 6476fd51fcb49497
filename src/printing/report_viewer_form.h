#pragma once
// testform (caption "Report"): the paged report viewer. The pages of one report, laid out by
// viewer_pages.h, in one window, one page at a time at the printed size. Tool strip Frame1:
// "&Back", "&Next" (builds the next page on demand; "This is the last page" at the end), "&Print
// Page", "Print &All" (every page, footer continuation pages included, each page a print document of
// its own, then the report closes),
// "E&xit" (also Esc; closes the rows when CLOSERS and drops the work table DELTABNAME when it is
// one), "&Show Printer", "&Fonts" (every page), "&Search" (marks matching labels red on every
// page), "&Dos Printing", "PDF" and "&Crystal" (the other writers), "Setting" (the report style
// form frmcustrep). Printing goes through the report's own QPrinter, with the report's
// orientation and paper on it.

#include "printing/report_runs.h"
#include "printing/viewer_pages.h"
#include "ui/widget_declarations.h"

#include <QPrinter>
#include <QWidget>
#include <memory>

namespace vitalora {

class testform : public QWidget {
    Q_OBJECT
public:
    explicit testform(QWidget* parent = nullptr);
    ~testform() override;

    // The report definition, set before start().
    ViewerReport definition;
    int chagePrinterOrientation = -1;       // 1 portrait, 2 landscape; -1 keeps the printer's
    int chagePrinterPaperSize = -1;         // the paper size code; -1 keeps the printer's
    bool calculateonpreview = false;        // lay every page out at once
    bool CLOSERS = false;
    QString DELTABNAME;

    // Lays out the first page (every page with calculateonpreview) and shows it.
    void start();

    void Command2_Click();   // next page
    void Command4_Click();   // previous page
    void Command3_Click();   // close the report
    void Command1_Click();   // print this page
    void PrintAllPages();
    void Command7_Click();   // font for all pages
    void SRCH_Click();
    void cmdDraft_Click();
    void Command9_Click();
    void Command10_Click();
    void cmdcustrep_Click();

    // The report's printer (tests point it at a PDF file).
    QPrinter& printer() { return printer_; }
    ViewerPages* pages() const { return pages_.get(); }
    int currentPage() const { return page_; }

    QPushButton *Command4, *Command2, *Command1, *Command5, *Command3, *Command6, *Command7, *SRCH, *cmdDraft,
        *Command9, *Command10, *cmdcustrep;
    QLabel* Lab;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Prints pages from..to as one print document on the report's printer; raises an error when the
    // printer cannot take it (the document's end included).
    virtual void printDocument(int from, int to);
    void showEvent(QShowEvent* event) override;

private:
    class PageView;
    void showPage(int page);
    QSize paperTwips();
    bool printerMissing();
    void printPages(int from, int to);
    void closeReport();
    ReportRunOptions handOverOptions() const;

    QPrinter printer_;
    std::unique_ptr<ViewerPages> pages_;
    int page_ = 0;
    bool closeWhenShown_ = false;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
};

// Registers testform with the form opener.
void registerReportViewerForm();

}  // namespace vitalora
