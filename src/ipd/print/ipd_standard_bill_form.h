#pragma once
// The windows of the standard IPD bill (rules: ipd_standard_bill.h, drawing:
// ipd_standard_bill_layout.h).
//   frmIPDBillCrystalPrint, "IPD Bill Printing": the drawn bill in its viewer CRViewer1 at page
//     width, the list of registrations fg1 ("Registration No", the bill shown marked, one empty row
//     below the last), and the action labels in Frame1: "Back" (lblback) and "Next" (lblnext) show
//     the bill before or after it in the list on this same screen (none there: the screen closes),
//     "Print" (lblprint) prints through the viewer, "Print All" (lblPrintAll) prints the bill of
//     every registration of the list on one printer asked for once (a refused bill is told at the
//     end), "Exit" (lblExit) closes; the viewer's own Print and Exit are hidden. A double-click on a registration shows its bill. The labels light up under
//     the mouse; one that has the focus is pressed with Enter or Space. A bill that is refused when
//     moved to is told and the screen keeps the bill it shows. While queries are traced
//     (traceQueries) the drawn bill's layout is also kept as the report file "ipbill.rpt".
//   frmdbill, "Form2" ("Daliy Bills"): "&Select Bills" (Command1) picks admitted registrations
//     (a cancelled choice leaves the list empty), "Pre&view" (Command2) and "&Print" (Command3)
//     print their daily provisional bills as at the server's moment of the click, "&Back"
//     (Command4) and Escape close it.

#include "ipd/print/ipd_standard_bill.h"
#include "ui/widget_declarations.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QWidget>
#include <memory>

namespace vitalora {

class Report;
class ReportViewer;

class frmIPDBillCrystalPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmIPDBillCrystalPrint(QWidget* parent = nullptr);
    ~frmIPDBillCrystalPrint() override;

    // Public variables, set before Form_Load.
    QStringList collectionofBills;
    QString patno;
    bool prev = false;
    bool SUMMBILL = false;
    bool FROMMULTI = false;
    bool dailybill = false;
    QDateTime dailybilldate;
    bool showRectDetailswithBill = true;
    bool ispanelcoderq = false;   // not read
    bool isDiscountReq = false;   // not read
    bool isNetAmtReq = false;     // not read
    standBillPrint objStandBillPrint;
    QList<depLine> coll_depline;
    QList<clsCrystalIPDBillHeader> collHeaderLines;

    // Appends a line to coll_depline.
    void PrintBillLine(const depLine& line);

    // Draws the bill of the variables, shows it and fills the list.
    void Form_Load();

    void lblback_Click();
    void lblnext_Click();
    void lblprint_Click();
    // Prints the bill of every registration of the list on one printer asked for once.
    void lblPrintAll_Click();
    void lblExit_Click();
    void fg1_DblClick();

    Report* report() const { return crReport_.get(); }

    QGroupBox* Frame1 = nullptr;
    QLabel* lblback = nullptr;
    QLabel* lblnext = nullptr;
    QLabel* lblprint = nullptr;
    QLabel* lblPrintAll = nullptr;
    QLabel* lblExit = nullptr;
    QTableWidget* fg1 = nullptr;
    ReportViewer* CRViewer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw();
    void markCurrent();
    // Shows the bill of the registration on this screen; false when it was refused (and told).
    StandardBillArgs billArgs(const QString& registration) const;
    bool showRegistration(const QString& registration);
    void move(int step);
    void changecolorunderline(QLabel* lit);

    std::unique_ptr<Report> crReport_;
};

class frmdbill : public QWidget {
    Q_OBJECT
public:
    explicit frmdbill(QWidget* parent = nullptr);
    // The window's load (run by the opener): today's date from the server.
    void load();

    void Command1_Click();
    void print(bool preview);

    const QStringList& bills() const { return billsToPrint; }

    QLabel* lblheading = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QDateTimeEdit* kvdate1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

protected:

private:
    QStringList billsToPrint;
};

// Installs the bill screen of the standard IPD bill and registers frmdbill.
void registerStandardBillForms();

}  // namespace vitalora
