#pragma once
// The report window: the pages a report laid out through repwin (report_window_pages.h), shown one
// at a time in one window with its tool bar: Back, Next, Print Page, Print All (F2), PDF (F9), Email
// (F11), Exit (Esc), the number of copies, Draft Printing, Draft Preview and the printer chooser. F5
// hides and shows the tool bar; Page Up and Page Down move the window by 1000 twips, Alt and the
// arrows by 100. Pages are drawn by the page model's one painter routine (twips / 15 = pixels),
// the same one that prints them on the QPrinter and writes "Report.pdf".

#include "printing/report_window_pages.h"
#include "ui/widget_declarations.h"

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>

namespace vitalora {

// The report window's size: what its tool bar and page want, within the screen's free area less
// the room of its title bar and frame; the page scrolls inside.
QSize reportWindowSize(const QSize& wanted, const QRect& screen);

// A report's caption as the window's title: the printer's control codes (ESC and its command
// letter, other control characters) left out, blanks simplified.
QString reportWindowTitle(const QString& caption);

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportWindow(std::shared_ptr<ReportBook> book, QWidget* parent = nullptr);
    ~ReportWindow() override;

    const ReportBook& book() const { return *book_; }
    int currentPage() const { return page_; }   // from 1
    int pageCount() const { return static_cast<int>(book_->model.pages.size()); }
    // The printer Show Printers chose by name (blank: the default printer).
    const QString& chosenPrinter() const { return chosenPrinter_; }
    // A printer that writes a file: when it has an output file name, pages print there instead.
    QPrinter& printer() { return printer_; }

    QFrame* Frame1;
    QPushButton* Command4;   // "&Back"
    QPushButton* Command2;   // "&Next"
    QPushButton* Command1;   // "&Print Page"
    QPushButton* prntall;    // "F2:Print &All"
    QPushButton* cmdPDF;     // "F9: PDF"
    QPushButton* cmdemail;   // "F11:Email"
    QPushButton* Command3;   // "&Exit"
    QLabel* Label1;          // "No. of Copies"
    QLineEdit* txtnumcopies;
    QPushButton* cmdDraft;   // "&Draft Printing"
    QPushButton* cmdDraftPrev;   // "Draft Previe&w"
    QPushButton* Command6;   // "Show Printers"

    void showPage(int number);
    void Command2_Click();
    void Command4_Click();
    // Print Page: the page on screen, as many times as the copies box says, each copy one job.
    void Command1_Click();
    // Print All: every page, then the window closes.
    void prntall_Click();
    void cmdDraft_Click();
    void cmdDraftPrev_Click();
    // Writes "Report.pdf" in the program folder; then the e-mail window or the PDF viewer.
    void convertToPDF(bool isforMail = false);
    void Command3_Click();
    void Command6_Click();

    // How a written PDF file is opened (the system's handler); tests replace it.
    static std::function<void(const QString& path)> openDocument;

    // The window a report shows at its end: made by repwin::endrepo through this hook.
    static void install();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PageView;
    bool printerReady();
    // The copies in the box, or 0 after telling the user the box holds no number of copies.
    int copiesToPrint();
    bool printPage(int number, int copies);
    void refreshCaption();

    std::shared_ptr<ReportBook> book_;
    int page_ = 1;
    QPrinter printer_;
    QString chosenPrinter_;
    PageView* view_ = nullptr;
};

}  // namespace vitalora
