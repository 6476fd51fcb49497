#pragma once
// The pages of the paged report viewer (testform), laid out without widgets into the page model:
// page number, standard heading, heading lines and the column header row with its rules; then one
// row per record with two group levels ("Sub Total (" and "Total (" lines at group changes, group
// headers, a page break before a group marked newpage), cells formatted by field type (serial
// number, amounts, dates, wrapped text, master look-ups) with the running totals; after the last
// row the closing totals, "Grand Total (", the footer lines (continued on further pages), the
// patient count, the report ID and the run date. Positions are twips on the page, lines of 250
// twips from reptop. The report style (report_style.h) is read before each page.
//
// Pages are laid out one at a time, each continuing from the shared recordset's current row, so
// a viewer can build them on demand or all at once.

#include "data/collection.h"
#include "data/recordset.h"
#include "printing/page_model.h"
#include "printing/report_column_definitions.h"
#include "printing/report_style.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

namespace vitalora {

// The report definition a viewer is opened with.
struct ViewerReport {
    std::shared_ptr<reportColumnList> COLL;
    std::shared_ptr<labelTotalList> labelcoll;
    std::shared_ptr<Recordset> rs;               // on the first row to show
    std::array<QString, 12> headings;            // repohd, REPOHD2, repohd3 .. repohd12
    std::array<QString, 12> footers;             // repfoot1 .. repfoot12
    std::shared_ptr<Collection<QString>> AdditionalHeader;
    std::shared_ptr<Collection<QString>> Additionalfooter;
    QString GRPCAP, SUBGRPCAP;
    QString group;                               // the sub-group field
    bool extralinespace = false;
    bool extraspaceingrp = false;
    bool WRAPREPORT = true;
    bool showgt = false;
    QString countnum;
    QString reportID;
    bool hideRunDate = false;
    bool SETDYNAMICPRINtest = false;
    bool isHideStandardHeader = false;
    double AdditionalTopMargin = 0;
    int pageno = 1;                              // the first page's number
    QString FNTNAME;                             // blank: settings sydefftrep / sydefftszrp
    int FNTSIZE = 0;
    int rtalignchar = -1;                        // -1: setting syreprtchr
    int wdthmul = 110;
    int htmultfactor = 230;
};

// What each laid-out page remembers besides its items.
struct ViewerPageInfo {
    int pageno = 1;
    bool rowsEnded = false;     // the recordset was at its end when the page was done
};

class ViewerPages {
public:
    // paper: the printer's page in twips, in the report's orientation and paper size.
    ViewerPages(ViewerReport report, QSize paper);

    // Lays out the next page. False, with nothing laid out, when the report is complete.
    bool layoutNext();
    // Lays out every remaining page, footer continuation pages included.
    void layoutAll();

    const PageModel& pages() const { return model_; }
    PageModel& pages() { return model_; }
    const ViewerPageInfo& info(int page) const { return info_.at(page - 1); }
    bool isReportCompleted() const { return isReportCompleted_; }
    const ViewerReport& report() const { return report_; }
    const ReportStyle& style() const { return style_; }

    // The text of the paper-width warning for a report this many twips wide.
    static QString widthWarning(int columnsWidth);

private:
    struct Page;
    void setUp(Page& p);
    bool rowLoop(Page& p);
    bool sameGroup(Page& p) const;
    void groupChange(Page& p);
    bool groupHeaders(Page& p);
    void printHeaderLines(Page& p, const QString& text);
    void cells(Page& p, bool grouped);
    void textCell(Page& p, const prnclass& c, const QVariant& value, int label, bool grouped);
    bool reportEnd(Page& p);
    void closingTotals(Page& p);
    bool closingFits(const Page& p) const;
    bool printReportFooter(Page& p, const QString& line);
    void headingLine(Page& p, const QString& caption, int top);
    int totalLabels(Page& p, const prnclass& c, const labelTot& t, double value, bool drCr, int top,
                    const QString& prefix = {});
    QString masterName(const prnclass& c, const QString& code);
    int fieldType(const QString& name) const;

    ViewerReport report_;
    QSize paper_;
    ReportStyle style_;
    PageModel model_;
    QList<ViewerPageInfo> info_;
    int repleft_ = 0;
    double reptop_ = 0;
    int reppgwd_ = 0, reppght_ = 0;
    qint32 PSNO_ = 0;
    QString dbfld_, TMPGRP_;
    QStringList collRepFooterCollection_;
    int intLastFooterPrinted_ = 0;
    bool isPAgeBreakfromFooter_ = false;
    bool isReportCompleted_ = false;
    QHash<QString, QString> masterNames_;        // one look-up per table, field and code in a run
};

}  // namespace vitalora
