#pragma once
// Inside buildStandardIpdBill: the values one run of the standard IPD bill shares between its
// phases: settings, bill data, heading and body (ipd_standard_bill.cpp); totals, payments,
// balance and closing lines (ipd_standard_bill_totals.cpp).

#include "data/recordset.h"
#include "ipd/print/ipd_standard_bill.h"

#include <QHash>
#include <array>

namespace vitalora {

// A refusal on the way: the run ends and the bill carries it.
struct StandardBillRefused {
    BillRefusal kind;
    QString text;
};

struct StandardBillRun {
    StandardBillArgs& args;
    StandardBill& out;

    explicit StandardBillRun(StandardBillArgs& a, StandardBill& o) : args(a), out(o) {}

    // Settings.
    bool printBoldHeadings = false, showUserName = true, amountAfterConcession = false, showDate = false,
         showRate = false, showQty = false, approvals = false, noChemistNumber = false, panelCodeColumnSetting = false,
         wrapping = false, concessionColumnsSetting = true, patientClassRooms = false, referredBy = false,
         mainDepartments = false;
    QString guardianSetting;

    // Bill data.
    Recordset bill;
    QString regNo;   // the registration as stored
    bool isFinalBill = false;
    QString billNo, billNoText, billDateText, dischargedBy, commonBillText, panelCode, panelName, taxName;
    bool showPanelCodeColumn = false, showConcessionColumns = false;
    QString consultantName, consultantInChargeName, patientStatusCode, caseType, sourceCode, panelMemberId;
    QString guardianLabel, guardianName, insuranceText, insuranceTextW, addressLine1, addressLine2;
    double ageYears = 0, ageMonths = 0, ageDays = 0;
    QString patientName, patientCode, patientPrefix, sex;
    QString currentRoomName, currentRoomCategory, roomToText, firstRoomName, firstRoomCategory, roomFromText;
    QString dischargeStatusWord, finalBillHeading, referredLine, columnHeaderLine;
    std::array<QString, 10> billHeaderLines;
    std::array<QString, 5> billFooterLines;
    double billTotalAmount = 0, billTotalAmount2 = 0, billNetAmount = 0, billConcessionAmount = 0;
    double departmentConcession = 0, departmentConcessionAtStart = 0;
    double serviceTaxAmount = 0, taxableAmount = 0, taxablePercent = 0;
    double serviceTotal = 0, serviceNetTotal = 0;
    Recordset billLinesRs;
    bool linesGrouped = false;   // billLinesRs holds the groups of lines that print as one (readLines)
    // The lines the bill prices itself, where they are counted first (read with the stays; -1: not yet).
    double linesPricedApart = -1;
    qint16 headerLineNo = 2;

    // The departments of the bill's lines, read once for all their lines, by their code as stored.
    struct Department {
        QString name, type, superMain;
        bool showName = false, showDetail = false, showConsName = false;
    };
    QHash<QString, Department> departments;

    // Totals.
    double creditNoteTotal = 0, paymentTotal = 0, debitNoteTotal = 0, refundTotal = 0;

    // Names looked up once per bill.
    QHash<QString, QString> doctorTypeNames, consultantNames, panelServiceCodes;
    std::array<bool, 3> consultantWithDescription{};   // syipblsunmd, syipblannmd, syipblasnmd

    // Phases.
    void readSettings();
    void readBill();
    void readRooms();
    void readLines();
    void readDepartments();
    void layHeading();
    void layBody();
    void layTotals();
    void layBalanceAndClosing();

    // Helpers.
    void put(const depLine& line);
    void put(qint32 kind, const QString& dname = {}, double footeramt = 0);
    void refuse(BillRefusal kind, const QString& text) { throw StandardBillRefused{kind, text}; }
    QString doctorTypeName(const QString& code);
    QString consultantDisplayName(const QString& code);
    SqlFragment billQuery() const;
    bool countsLinesPricedApart() const;
    QString linePricedApart() const;
    SqlFragment linesPricedApartQuery() const;
};

}  // namespace vitalora
