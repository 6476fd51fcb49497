#pragma once
// The balance payment report (frmrepbalance, balance_report_form.h) without widgets: the
// selection and its checks, the statement over BILLS (every value bound), each registration's
// bill amount, payments, credit notes, refunds and debit notes up to the end of the "as on" day
// and its balance, the settled rows dropped and the Payable / Receivable choice applied, the
// patient-wise total rows, and the printed report as one definition handed to runReport.
//
// Payments, credit notes and refunds are summed by the billing computations' one payment sum
// (sumPaymentsOfEach: cancelled rows left out); every amount is rounded once to paise by the shared
// rounding helper, and the balance is worked out from those amounts, not from printed text.

#include "data/sql_fragment.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace vitalora {

enum class BalancePanels { AllPatients, Regular, SelectedPanels, AllPanels };
enum class BalanceOpdKind { AllOpd, CardPatients, OpdBilling };
enum class BalanceShow { All, Payable, Receivable };
// The balance payment report (frmrepbalance) or the patient balance report (balreport): the
// latter prints no column of debit notes (its balance counts them, as every balance does), prints
// ten columns (one bill date: the OPD registration's date or the IPD discharge), ordered by
// registration number or bill date, and names its one panel.
enum class BalanceReportLayout { BalancePayment, PatientBalance };
enum class BalancePrintOrder { Patno, BillDate };

struct BalanceSelection {
    QDate from;
    QDate to;
    QDate asOn;
    QString ptype = QStringLiteral("BOTH");     // BOTH, OPD, IPD
    QString patType = QStringLiteral("BOTH");   // BOTH, CASH, CREDIT
    BalancePanels panels = BalancePanels::AllPatients;
    QStringList panelCodes;
    BalanceOpdKind opdKind = BalanceOpdKind::AllOpd;
    bool specialitiesSelected = false;
    QStringList specialities;
    bool usersSelected = false;
    QStringList users;
    bool departmentsSelected = false;
    QStringList departments;
    bool caseTypesSelected = false;
    QStringList caseTypes;
    bool consultantsSelected = false;
    QStringList consultants;
    BalanceShow show = BalanceShow::All;
    bool patientWise = false;
    BalanceReportLayout layout = BalanceReportLayout::BalancePayment;
    BalancePrintOrder printOrder = BalancePrintOrder::Patno;
};

// The first check that fails ("Please select the Panel.", ...); empty when the selection may run.
QString balanceSelectionRefusal(const BalanceSelection& s);

// The registrations of the selection, as a condition on BILLS alone.
SqlFragment balanceBillCondition(const BalanceSelection& s);
// The rows' statement: the registration, its patient, kind, dates, bill amount (an IPD bill's
// stored amount; an OPD registration's live lines net of their concession), panel name and first
// line receipt, in the selection's order.
SqlFragment balanceQuery(const BalanceSelection& s);

struct BalanceRow {
    QString pcode;
    QString patno;
    QString name;
    QString billno;
    QDateTime bdate;        // OPD rows only (IPD rows show no registration date)
    QDateTime disdate;      // IPD rows only
    QString type;           // "OPD", "IPD" or the stored kind
    double amount = 0;
    double paid = 0;
    double credit = 0;
    double refund = 0;
    double debit = 0;
    double balance = 0;
    QString panel;
    QString opdReceipt;
    bool highlighted = false;   // money is owed to the patient
    bool totalRow = false;      // a patient total ("Total") or the grand total
    bool grandTotal = false;
};

// The bill rows of the selection: settled rows and those the Payable / Receivable choice leaves
// out are dropped; rows owed to the patient are highlighted.
QList<BalanceRow> balanceRows(const BalanceSelection& s);
// The rows with a "Total" row after each run of adjacent rows of one patient and a grand total at
// the end (the balance of a total is the sum of the balances above it).
QList<BalanceRow> withPatientTotals(const QList<BalanceRow>& rows);

// The printed widths: Patno, Name, Bdate, Type, Amount, Paid, Credit, Refund, Balance, Billno,
// DisDate, Pcode, Panel (len1 to len13), then the OPD receipt and the debit note. The patient
// balance report reads the first ten.
struct BalanceWidths {
    std::array<int, 13> len{10, 20, 11, 10, 10, 10, 11, 10, 10, 10, 10, 10, 0};
    int opdReceipt = 0;
    int debitNote = 0;
};

// The report definition: the rows as a recordset (total rows left out), the columns, groups,
// captions and headings. Panel-wise runs group by panel and leave the Panel column out; patient-
// wise runs group (or sub-group) by patient and leave Name and Pt.Code out.
struct BalanceReport {
    Recordset rows;
    reportColumnList columns;
    ReportRunOptions options;
};
BalanceReport balanceReportDefinition(const QList<BalanceRow>& rows, const BalanceSelection& s,
                                      const BalanceWidths& widths);
// "No Data Found" when no bill row qualifies, else the definition run through runReport in the
// output kind.
void printBalanceReport(int kind, const QList<BalanceRow>& rows, const BalanceSelection& s, const BalanceWidths& widths);

struct ReportRequest;
// The selection as the report parameter form hands it over (the window's control names; the code
// lists as collpanel, collcons, colldpt, collspl, colluser, collcase).
BalanceSelection balanceSelectionOf(const ReportRequest& request);
// The report method "balreport": the same definition run from the report parameter form, with the
// widths the user set there.
void registerBalanceReportMethod();

}  // namespace vitalora
