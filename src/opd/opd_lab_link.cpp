/*
 * Turns the lab services among a bill's rows into one lab order. Both public functions rely on
 * labDepartmentOf to decide whether a service belongs to the lab: booksLabOrder only answers yes
 * or no, while LINKWITHZOVODEDUD does the booking. The booking first walks the rows, collecting
 * the tests and marking their lab number cells with "Y", then opens the lab connection, begins the
 * pending transaction and calls bookLabTests. The resulting number goes to the pending booking, to
 * the caption and finally into the marked rows.
 */
#include "opd/opd_lab_link.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "lab/lab_booking.h"
#include "lab/lab_link.h"
#include "opd/opd_billing.h"

namespace vitalora {

namespace opd_lab_link {
namespace {

QString rowCell(const OpdRow& row, int column)
{
    return row.value(column);
}

// The lab department of a service: its group when that is a LabDept code, else empty.
QString labDepartmentOf(const QString& code)
{
    // Two lookups for each service: its group from SERVICE, then whether that group exists as a
    // code in LabDept.
    QString group = lookupField(QStringLiteral("CODE"), code, QStringLiteral("SERVICE"), QStringLiteral("GRP")).trimmed();
    if (group.isEmpty() || noRecordFound(QStringLiteral("S"), group, QStringLiteral("CODE"), QStringLiteral("LabDept")))
        return {};
    return group;
}

}  // namespace
}  // namespace opd_lab_link

bool booksLabOrder(const OpdBill& b)
{
    using namespace opd_lab_link;
    for (const OpdRow& row : b.rows) {
        const QString code = rowCell(row, opd_col::Service).trimmed();
        // The cells are tested before labDepartmentOf, so rows without a service or lab code cost
        // no database lookup. The first row that qualifies settles the answer.
        if (!code.isEmpty() && !rowCell(row, opd_col::LabCode).trimmed().isEmpty() && !labDepartmentOf(code).isEmpty())
            return true;
    }
    return false;
}

void LINKWITHZOVODEDUD(OpdBill& b, PendingLabBooking& pending, QString& labCaption)
{
    using opd_lab_link::labDepartmentOf;
    using opd_lab_link::rowCell;
    QString labNo;
    QString department;
    QStringList tests;
    QList<int> booked;
    for (int i = 0; i < b.rows.size(); ++i) {
        OpdRow& row = b.rows[i];
        const QString code = rowCell(row, opd_col::Service).trimmed();
        if (code.isEmpty())
            continue;
        const QString group = labDepartmentOf(code);
        if (group.isEmpty())
            continue;
        // Each lab line overwrites this, so the last one decides the data source and the LABDCODE
        // for the whole order.
        department = group;
        // An unmapped line is told and recorded; it is not booked with an empty test code.
        if (rowCell(row, opd_col::LabCode).trimmed().isEmpty()) {
            msgBox(QStringLiteral("Mapping code for ") + rowCell(row, opd_col::Name) + QStringLiteral(" not found in LAB"));
            recordUnmappedCode(code);
            continue;
        }
        // Each test is passed as code and rate joined by a backtick, for example CBC`250.
        tests.append(rowCell(row, opd_col::LabCode).trimmed() + QLatin1Char('`') +
                     numberText(row.rateOr0().toDouble()));
        const QString lineLab = rowCell(row, opd_col::LabNo).trimmed();
        // A number already on a line is carried into the booking, the last one found winning. "Y"
        // is the mark set below and not a lab number.
        if (!lineLab.isEmpty() && lineLab.toUpper() != u"Y")
            labNo = lineLab;
        // A row may hold fewer cells than the grid has columns; it is padded first because
        // indexing past the end of the list is not allowed.
        while (row.cells.size() < opd_col::Count)
            row.cells.append(QString());
        row.cells[opd_col::LabNo] = QStringLiteral("Y");
        booked.append(i);
    }
    // Without a panel, an unpaid bill's lab order counts as paid in full.
    Amount paid = b.Text5.value();
    // With a net of 500, nothing paid and no panel, the order shows paid 500 and due 0. With a
    // panel it shows paid 0 and due 500; with 200 paid, due is 300 either way.
    if (b.txtpanel.trimmed().isEmpty() && paid.isZero())
        paid = b.tnetp.value();
    if (!tests.isEmpty()) {
        QString source = lookupField(QStringLiteral("CODE"), department, QStringLiteral("LabDept"),
                                     QStringLiteral("dsnname"));
        // The connection is opened before pending.begin(), so a failure here raises the error with
        // no lab transaction begun by this call.
        if (!openLabConnection(source))
            throw Error(err::InvalidProcedureCall, QStringLiteral("THERE IS NO CONNECTION WITH ZOVODEDUD"),
                        QStringLiteral("LINKWITHZOVODEDUD"));
        pending.begin();
        LabOrder order;
        order.pcode = b.tpcode;
        order.tdate = b.tdate;
        // The lab's order holds its amounts as numbers.
        order.ramt = b.ttotamt.value().toDouble();
        order.rctno = b.trcptno;
        order.amt = b.tnetp.value().toDouble();
        order.paid = paid.toDouble();
        // Subtracted as Amount values and only then turned into a number, so the due carries no
        // floating-point error from the subtraction.
        order.due = (b.tnetp.value() - paid).toDouble();
        order.concauth = b.Text6;
        order.concp = toNumber(b.tconsp);
        order.conca = b.tconsa.value().toDouble();
        order.patno = b.billPatno;
        order.dcode = lookupByCode(department, QStringLiteral("LabDept"), nullptr, nullptr, QStringLiteral("LABDCODE"));
        order.panel = b.txtpanel;
        order.cashval = b.credit ? QStringLiteral("CREDIT") : QStringLiteral("CASH");
        order.consname = b.LREF;
        order.patname = b.tpatname;
        order.homecoll = QStringLiteral("N");
        order.isend = QStringLiteral("N");
        // labNo goes in as the number found on the lines, or empty, and is read back afterwards as
        // the number of the order.
        bookLabTests(labNo, labConnection(), tests, order);
        pending.labNo = labNo;
        pending.labSource = source;
        labCaption = QStringLiteral("LABNO ") + labNo + QStringLiteral(" IS ") +
                     (b.oldentry ? QStringLiteral("UPDATED") : QStringLiteral("BOOKED"));
    }
    // Replaces the "Y" marks. Without any tests the list is empty and no row is touched.
    for (int i : booked)
        b.rows[i].cells[opd_col::LabNo] = labNo;
}

}  // namespace vitalora
