#pragma once
// Inside PrintIpdBill: the text of one bill as it is laid out (BillText, a print target that keeps
// what it is told and hands it on to the real one once the whole bill stands) and the values one
// run shares between its phases: bill data and header (ipd_bill_print.cpp), the line loop and the
// bodies (ipd_bill_body.cpp), totals, deductions, payments and balance (ipd_bill_totals.cpp).

#include "billing/room_days.h"
#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "printing/print_target.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace vitalora {

// One bill's text: heading changes, the start of the report and the lines, in order.
class BillText : public printTarget {
public:
    enum class Op { CustomHeading, ReportHeading, Start, Line };
    struct Step {
        Op op;
        QStringList texts;
    };

    void startreport(QObject*) override { steps.push_back({Op::Start, {}}); }
    void printline(const QString& text) override { steps.push_back({Op::Line, {text}}); }
    void printheaderpart(const QVariant&) override { steps.push_back({Op::Start, {}}); }
    void endrepo(bool) override {}
    void setcustheader(const QStringList& lines) override { steps.push_back({Op::CustomHeading, lines}); }
    void setpagelen(int) override {}
    void setReportHeading(const QStringList& lines) { steps.push_back({Op::ReportHeading, lines}); }

    // Plays the bill onto the target: a Start becomes printheaderpart(headerPartArg) when the
    // caller owns the report, else startreport.
    void playInto(printTarget& target, bool continueReport, const QVariant& headerPartArg) const;

    std::vector<Step> steps;
};

// The bill refused: its message has been shown and nothing of it is printed.
struct BillRefused {};

// The values of one run.
class IpdBillReads;

// The text of the bill query and of the lines query of the layout without their conditions
// (shared by the bill and the reads of several bills at once; roomDays: layout 5 shows a room
// line's days), and the order of a bill's lines.
QString ipdBillSelection();
QString ipdBillLinesSelection(bool layout5, bool roomDays);
QString ipdBillLinesOrder();

struct IpdBillRun {
    // Arguments.
    QString regNo;
    IpdBillReads* reads = nullptr;   // what the bill reads of the database, read with its batch
    bool summarised = false;
    bool dailybill = false;
    QDateTime dailybilldate;

    // Settings.
    bool showUser = true, showRunDate = true, showReceiptNo = true;
    QString billType, headType;
    double leftMargin = 0, topMargin = 0, pageLength = 0;
    QString guardianLabel;
    QString sexLabel;
    bool roomDaysShown = false;   // a room line shows its days (layout 5)

    // The bill row and its lines (one read transaction).
    Recordset bill;
    Recordset lines;
    QString linesFilter;       // the line filter of layouts other than 5 (on BILLTR)

    // Header values.
    QString insurance1, insurance2;
    bool discharged = false;
    QString billDateText, billNoText, billNo, panelId, panelName, consultantText, referrerName, patStatus;
    QString address1, address2, casetype, source, comment, namePrefix, disby, guardianText;
    int ageYears = 0;
    double ageMonths = 0, ageDays = 0;
    QString pname, pcode, patno, sex, blanks;
    QString latestRoomCode, latestRoomName;
    QString packcode;
    QDateTime packdateto;
    double netamt = 0, consa = 0, totalamt = 0, storedTotal = 0, dptcons = 0, storedDptcons = 0;
    double serviceTotal = 0, serviceNetTotal = 0;
    QString taxname;
    double servicetaxamt = 0, taxableamt = 0, taxablep = 0;
    QString days;
    std::array<QString, 5> footer;

    // Loop state.
    QString lastDepartment;
    qint16 serial = 0;
    bool consultantGroupDone = false;
    bool firstRoomLine = true, firstPackageLine = true;
    QString summarisedDepartments;

    double netAmount = 0, creditTotal = 0;

    BillText text;

    // Phases.
    void readBill();                 // bill data and header values (throws BillRefused)
    void layHeader();                // heading lines, patient header block, start
    void layBody();                  // the line loop
    void layTotals();                // totals, tax, net, concessions and credit notes (throws BillRefused)
    void layPayments();              // advances, payments, refunds, balance, closing lines, footer

    // Helpers shared by the phases.
    void print(const QString& line) { text.printline(line); }
    QString runDateLine(int layout) const;
    SqlFragment billQuery() const;
    // A field of the bill row (read), by its place in the rows of the list.
    QVariant billValue(const char* name) const;
    QString billText(const char* name) const;
    double billNumber(const char* name) const;
    QDateTime asOf() const;
    // roomDays of the registration with its admission and room lines from the reads.
    double stayDaysOf(const RoomStay& stay, bool& halfday, bool multiroom = false);
    QString currentUserText() const;
};

// PrintIpdBill with what the bill reads taken from reads, which holds the registration (a batch
// hands every bill of its list the same reads).
void printIpdBillWith(IpdBillReads& reads, const QString& typedRegNo, bool toWindow, bool summarised,
                      bool useCallerTarget, printTarget* callerTarget, const QVariant& headerPartArg, bool& dailybill,
                      const QDateTime& dailybilldate, bool showRectDetailswithBill, QStringList& billList);

// Dates as printed (English month names); a Null value prints as an empty text.
QString billDate(const QVariant& value, const QString& format);
QString billDate(const QDateTime& value, const QString& format);

// A new report window for a bill or a batch shown on screen (see installBillWindowMaker).
std::unique_ptr<printTarget> newBillWindow();

}  // namespace vitalora
