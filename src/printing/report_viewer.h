#pragma once
// The report viewer placed on report forms (CRViewer1): the pages of a report or of any page model
// shown one at a time at 65, 75 or 100 per cent (twips / 15 = pixels at 100), with first, back,
// next and last page buttons, "Page n of m", Print (the printer asked for, then every page printed
// through report_printer.h) and Exit (closes the form that holds the viewer, in the MDI area or not). The pages are drawn
// by the painter routine of page_painter.h, the same one that prints them.

#include "printing/page_model.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vitalora {

class Report;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    // The report that ViewReport shows; the viewer does not own it.
    void ReportSource(Report* report);
    Report* reportSource() const { return report_; }
    // Formats the report source and shows its first page.
    void ViewReport();
    // Shows pages that were laid out elsewhere.
    void setPages(const PageModel& model);
    const PageModel& pages() const { return model_; }

    // 65, 75 or 100 (per cent); another value is taken as the nearest of them.
    void Zoom(int percent);
    int zoom() const { return zoom_; }
    // Whether a tree of the report's groups is offered beside the page. This viewer shows none; the
    // option is kept for the forms that switch it off.
    bool DisplayGroupTree = false;

    // For a form with Print and Exit of its own: the viewer's are hidden, so that one pair shows.
    void hidePrintAndExit();
    // Asks for the printer through the dialog service and prints the pages shown on it.
    void print();

    int currentPage() const { return page_; }
    int pageCount() const { return static_cast<int>(model_.pages.size()); }
    void showPage(int number);

private:
    class PageView;
    void refresh();
    void closeForm();

    Report* report_ = nullptr;
    PageModel model_;
    int zoom_ = 100;
    int page_ = 0;
    QComboBox* cboZoom = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QLabel* lblPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
};

}  // namespace vitalora
