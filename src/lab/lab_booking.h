#pragma once
// Booking a laboratory order in the lab system's database (bookLabTests) and the lab's accounts
// vouchers (postLabVoucher). The booking runs in one transaction on the lab connection: a refused
// or failed booking leaves the order as it stood. Lab numbers and department serials are drawn
// under the lab database's lock, so two workstations never get the same one; a caller that holds
// its own transaction on the lab connection keeps the number reserved until it commits.

#include "data/connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

inline constexpr int kLabBookingRefused = 112233;

// The order header a caller hands over (the values after the lab number, the connection and the
// tests, in the order of the booking's parameters).
struct LabOrder {
    QString pcode;            // PCODE, and pcode of every test row
    QDateTime tdate;          // booking date (day only)
    QString refcon, samcon;   // REFCON, SAMCON
    double ramt = 0;          // Ramt
    QString rctno;            // rctno; receipt number of the payment posting
    double amt = 0;           // amt; amount of the charge posting
    double paid = 0;          // paid; amount of the payment posting
    double due = 0;           // PD: "D" above 0, else "P"
    QString concauth;
    double concp = 0, conca = 0;
    QString patno, mrdno;
    bool post = false;        // post the charge and the payment to the lab's accounts
    QString dcode;            // lab department: dcode, prefix and scope of lab numbers
    QString panel;            // in and out: "FREE" becomes an empty panel and CASHVAL "FREE"
    QString cashval;          // in and out
    QString mrdtype, consname, patname, roomNo, concdescr, refcon1, refcon2, homecoll, consname1, consname2;
    QString collcent;         // collection centre: centre of department serials
    QString isend;
    double hcollamt = -1;     // HCOLLAMT, written only when greater than -1
};

// Books the tests ("code`rate`department`group", the last two may be missing) under labNo: a
// blank one is drawn and written back. Header and test rows are brought in line with the list;
// tests no longer booked are deleted. No test row for the lab number afterwards: the user is told
// "Sorry No Tests are booked for " and error 112233 is raised, the order as it stood. Returns the
// lab number.
QString bookLabTests(QString& labNo, Connection& lab, const QStringList& tests, LabOrder& order);

// The next lab number for the department and day (settings lbdlabno, lbdayno of Systun, dsno of
// dept), reserved until the lab connection's outermost transaction ends. A series that runs out
// moves to the XX series; when that runs out too, an error is raised (never a blank number).
QString nextLabNumber(Connection& lab, const QString& department, const QDateTime& day);

// One voucher line of the lab's accounts.
struct LabVoucherLine {
    QString VCODE, drcr, acode;
    double amt = 0;
    QString vdate, desc, tc, active = QStringLiteral("Y"), billno, rectno, refno;
};

// Posts a voucher: the earlier lines of the voucher (by its code when billNo is blank, else by
// bill number and type) are taken back from the balance table and replaced by the lines. Lines of
// mixed active status or debits unequal to credits are refused with their messages; any error is
// raised to the caller (error 1024 for unequal sides), nothing written.
void postLabVoucher(const QList<LabVoucherLine>& lines, const QString& billNo, const QString& voucherType,
                    const QString& balanceTable, Connection* connection = nullptr);

}  // namespace vitalora
