/*
 * Turns a lab order for an in-patient into rows, checks it and saves it to two databases, working
 * in place on a LabIpdEntry that the caller owns. Rows are filled either from a typed service code
 * or from the stored bill lines of a lab number, and totals are worked out again from the row
 * texts whenever they are asked for. The save rereads those rows, books them with the laboratory
 * under their lab codes and writes bill lines under their service codes. Rule violations come back
 * as text and other failures are thrown. The lab side commits first, and only after that does the
 * entry take over the lab number.
 */
#include "lab/lab_ipd_entry.h"

#include "billing/bill_edit_mark.h"
#include "billing/bill_totals.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/room_lookups.h"
#include "billing/second_database_step.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "lab/lab_booking.h"
#include "lab/lab_link.h"
#include "lab/pending_lab_booking.h"

#include <QScopeGuard>

namespace vitalora {

namespace lab_ipd_entry {
namespace {

// The name found here is what saveLabIpdEntry opens the lab connection with; a blank one is
// refused by labIpdSaveRefusal.
QString dataSourceOf(const QString& department)
{
    return lookupField(QStringLiteral("code"), department.trimmed(), QStringLiteral("LabDept"),
                       QStringLiteral("DSNNAME"))
        .trimmed();
}

// A service without a mapping gives a blank code. The row can still be filled, but
// labIpdSaveRefusal stops the save and names the test.
QString labCodeOf(const QString& code)
{
    return lookupField(QStringLiteral("ACODE"), code.trimmed(), QStringLiteral("MAPLAB"), QStringLiteral("LCODE"))
        .trimmed();
}

double rateFor(const LabIpdEntry& e, const QString& code)
{
    // An entry without a valid date is priced as of now. The date is a local copy, so the entry's
    // own date stays as it is.
    QDateTime date = e.date.isValid() ? e.date : QDateTime::currentDateTime();
    bool opdFlag = false;
    return GetServrate(code.trimmed(), e.patientCode, e.regno.trimmed(), date, nullptr, nullptr, QString(), opdFlag,
                       QString());
}

}  // namespace
}  // namespace lab_ipd_entry

double labEntryTotal(const LabIpdEntry& e)
{
    // The rates are summed unrounded and rounded once at the end: 150.00 and 99.50 give 249.50.
    double total = 0;
    for (const LabIpdRow& r : e.rows)
        total += toNumber(r.rate);
    return roundHalfEven(total, 2);
}

double labConcessionAmount(const LabIpdEntry& e)
{
    // Worked out from the stored percent on each call, so it follows every change of the rows: 10
    // percent on 249.50 gives 24.95.
    return roundHalfEven(e.concp / 100 * labEntryTotal(e), 2);
}

// The amount itself is not kept, only the percent it makes, rounded to two decimals, so the amount
// shown afterwards can differ slightly: 100 on a total of 300 becomes 33.33 percent, which
// labConcessionAmount turns back into 99.99.
QString setConcessionAmount(LabIpdEntry& e, double amount)
{
    const double total = labEntryTotal(e);
    // Guards the division below. With a zero total, an amount of 0 is accepted and leaves the
    // percent unchanged.
    if (total == 0)
        return amount == 0 ? QString() : QStringLiteral("A concession cannot be given on a total of 0");
    e.concp = roundHalfEven(amount * 100 / total, 2);
    return {};
}

bool isIpdRegistration(const QString& regno)
{
    // A registration of another type and one without a BILLS row both count 0 and give false.
    return countRows(QStringLiteral("1"), QStringLiteral("BILLS"),
                     SqlFragment(QStringLiteral("patno = ? and typ = 'I'"), {regno.trimmed()})) > 0;
}

bool isDischarged(const QString& regno)
{
    // Spaces and letter case in the stored flag do not matter; anything other than Y counts as not
    // discharged.
    return trimmedUpper(lookupField(QStringLiteral("patno"), regno.trimmed(), QStringLiteral("BILLS"),
                                    QStringLiteral("discharge"))) == u"Y";
}

bool loadLabRegistration(LabIpdEntry& e)
{
    // e.regno must be set before the call, as it is the only key used. Without a row the function
    // leaves before it changes anything in the entry.
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select pcode, consinch from BILLS where patno = ?"), {e.regno.trimmed()}));
    if (rs.eof())
        return false;
    e.patientCode = nullToText(rs.value(QStringLiteral("pcode")));
    e.patname = lookupByCode(e.patientCode.trimmed(), QStringLiteral("PATIENT"));
    e.refcode = nullToText(rs.value(QStringLiteral("consinch")));
    e.refname = lookupByCode(e.refcode.trimmed(), QStringLiteral("CONSMAST"));
    return true;
}

bool loadLabNumber(LabIpdEntry& e, const QString& labNo)
{
    using namespace lab_ipd_entry;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from BILLTR where labno = ? order by PSNO, icode"), {labNo.trimmed()}));
    // Checked before the rows are cleared, so an unknown lab number leaves the entry as it was.
    if (rs.eof())
        return false;
    e.rows.clear();
    e.labNo = labNo.trimmed();
    for (; !rs.eof(); rs.moveNext()) {
        LabIpdRow row;
        row.code = nullToText(rs.value(QStringLiteral("Icode"))).trimmed();
        row.name = nullToText(rs.value(QStringLiteral("descr")));
        // The rate comes from the stored line and not from GetServrate, so an order opened again
        // shows what was billed.
        row.rate = formatAmount(toNumber(rs.value(QStringLiteral("rate"))));
        row.labcode = labCodeOf(row.code);
        e.rows.append(row);
        // The fields of the entry as a whole are set again from each line, so the last line in
        // PSNO and icode order decides department, consultant, date and concession.
        e.department = lookupField(QStringLiteral("code"), row.code, QStringLiteral("SERVICE"), QStringLiteral("grp"))
                           .trimmed();
        e.dataSource = dataSourceOf(e.department);
        e.regno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
        e.refcode = nullToText(rs.value(QStringLiteral("cons"))).trimmed();
        e.date = toDateValue(rs.value(QStringLiteral("bdate")));
        e.concp = toNumber(rs.value(QStringLiteral("consp")));
        e.concauth = nullToText(rs.value(QStringLiteral("ConsBy"))).trimmed();
    }
    // Has to follow the loop, because the registration is known only from the lines.
    e.patientCode = lookupField(QStringLiteral("patno"), e.regno, QStringLiteral("BILLS"), QStringLiteral("pcode"));
    e.patname = lookupByCode(e.patientCode.trimmed(), QStringLiteral("PATIENT"));
    e.refname = lookupByCode(e.refcode, QStringLiteral("CONSMAST"));
    return true;
}

QString fillLabTestRow(LabIpdEntry& e, int row, const QString& code)
{
    using namespace lab_ipd_entry;
    // A code that SERVICE does not hold returns the same empty text as a filled row, with the
    // entry unchanged.
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select GRP, NAME from SERVICE where code = ?"), {code.trimmed()}));
    if (rs.eof())
        return {};
    const QString group = nullToText(rs.value(QStringLiteral("GRP"))).trimmed();
    // While either the department or its data source is blank, this service's group sets both;
    // after that a test must match the department, ignoring letter case.
    if (e.department.trimmed().isEmpty() || e.dataSource.trimmed().isEmpty()) {
        e.department = group;
        e.dataSource = dataSourceOf(group);
    } else if (trimmedUpper(group) != trimmedUpper(e.department)) {
        return QStringLiteral("Sorry You Have Entered a Group thats Not the same as the Previous items Group");
    }
    // Filling row 3 of a one-row list appends three blank rows, so that index 3 exists.
    while (e.rows.size() <= row)
        e.rows.append(LabIpdRow());
    // The reference is taken only after the rows have grown, since an append can move the list's
    // storage and leave an earlier reference dangling.
    LabIpdRow& r = e.rows[row];
    r.code = code.trimmed();
    r.name = nullToText(rs.value(QStringLiteral("NAME")));
    // Priced with the entry's registration, patient code and date, so the caller has to set these
    // before filling a row.
    r.rate = formatAmount(rateFor(e, code));
    r.labcode = labCodeOf(code);
    return {};
}

// The checks run in a fixed order and the first that fails gives the message. saveLabIpdEntry
// calls this before it takes the edit mark or opens the lab connection.
QString labIpdSaveRefusal(const LabIpdEntry& e)
{
    if (e.regno.trimmed().isEmpty())
        return QStringLiteral("PLEASE ENTER THE Registration ID Or Press Esc To Exit");
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select locked, discharge from BILLS where patno = ?"), {e.regno.trimmed()}));
    if (!rs.eof()) {
        const QString holder = nullToText(rs.value(QStringLiteral("locked"))).trimmed();
        if (!holder.isEmpty())
            return QStringLiteral("This Patient is currently edited by ") + holder + QStringLiteral(" ,So you can't Save");
        if (trimmedUpper(nullToText(rs.value(QStringLiteral("discharge")))) == u"Y")
            return QStringLiteral("This Patient is Already Discharge");
    }
    // Each pair is compared once, by service code. Blank rows are passed over, so several empty
    // lines are not taken for duplicates.
    for (int i = 0; i < e.rows.size(); ++i)
        for (int j = i + 1; j < e.rows.size(); ++j)
            if (e.rows[i].isTest() && e.rows[i].code.trimmed() == e.rows[j].code.trimmed())
                return e.rows[i].name.trimmed() + QStringLiteral(" has Occured Twice, So Can't Save");
    // An unmapped line would be booked with an empty test code.
    for (const LabIpdRow& r : e.rows)
        if (r.isTest() && r.labcode.trimmed().isEmpty())
            return QStringLiteral("Mapping code for ") + r.name.trimmed() + QStringLiteral(" not found in LAB");
    if (e.dataSource.trimmed().isEmpty())
        return QStringLiteral("DSN NAME WAS NOT FOUND");
    return {};
}

// Order matters here: checks, edit mark, rate rules, lab booking, bill lines, then the two
// commits. Each early return before the commits leaves the entry's lab number unchanged.
LabIpdSaveResult saveLabIpdEntry(LabIpdEntry& e)
{
    LabIpdSaveResult result;
    result.message = labIpdSaveRefusal(e);
    if (!result.message.isEmpty())
        return result;
    const QString regno = e.regno.trimmed();
    // The registration's edit mark keeps the IPD entry window off the bill while the lines change.
    const EditMark mark = takeEditMark(regno, app().currentUser);
    if (!mark.taken) {
        result.message =
            QStringLiteral("This Patient is currently edited by ") + mark.holder + QStringLiteral(" ,So you can't Save");
        return result;
    }
    // Set up only once the mark is held, and run on every way out, a thrown error included, so a
    // failed save does not keep the registration marked.
    auto release = qScopeGuard([&] { releaseEditMark(regno, mark.token); });

    // The money rules before anything is booked with the laboratory: each rate as typed and, off
    // the rate rule's, only for whom the rule lets change it. The door checks the date (a refusal
    // there rolls the lab's booking back with the entry) and the amounts again with the lines.
    QStringList codes;
    // The codes are gathered first so that the rate batch is built once for all the tests, and the
    // loop below only asks it for each rate.
    for (const LabIpdRow& r : e.rows)
        if (r.isTest())
            codes.append(r.code.trimmed());
    QDateTime rateDate = e.date;
    bool opd = false;
    const QString panel = lookupField(QStringLiteral("patno"), regno, QStringLiteral("BILLS"), QStringLiteral("panel"));
    const ServiceRateBatch rates(codes, regno, rateDate, nullptr, nullptr, panel, opd, QString());
    for (const LabIpdRow& r : e.rows) {
        if (!r.isTest())
            continue;
        const TypedAmount typed = Amount::read(r.rate, QStringLiteral("The rate of ") + r.name.trimmed());
        MoneyActFacts facts;
        facts.masterRate = rates.rate(r.code.trimmed());
        facts.typedRate = typed.value.toDouble();
        // A rate that could not be read is refused with its own text; the rule on changed rates is
        // asked only for a readable amount.
        result.message = typed.refusal.isEmpty() ? moneyActRefusal(MoneyAct::TypeBillRate, facts) : typed.refusal;
        if (!result.message.isEmpty())
            return result;
    }

    // Each entry is the lab code, a backtick and the rate. Department and group are left out,
    // which bookLabTests allows.
    QStringList tests;
    for (const LabIpdRow& r : e.rows)
        if (r.isTest())
            tests.append(r.labcode.trimmed() + QLatin1Char('`') + numberText(toNumber(r.rate)));
    const double total = labEntryTotal(e);
    const double concession = labConcessionAmount(e);

    // A lab connection left open may belong to another department's data source, so it is closed
    // before this entry's source is opened.
    closeLabConnection();
    QString source = e.dataSource;
    if (!openLabConnection(source))
        throw Error(err::InvalidProcedureCall, QStringLiteral("THERE IS NO CONNECTION WITH ZOVODEDUD"),
                    QStringLiteral("saveLabIpdEntry"));
    // Begun before the booking, so that bookLabTests works inside this transaction and a newly
    // drawn lab number stays reserved until it ends.
    PendingLabBooking pending;
    pending.begin();
    LabOrder order;
    order.pcode = e.patientCode;
    order.tdate = e.date;
    order.refcon = e.refcode;
    // ramt is the gross total and amt the net: a total of 500 at 10 percent gives ramt 500, conca
    // 50 and amt 450. post is left false, so the booking posts no charge or payment to the lab's
    // accounts.
    order.ramt = total;
    order.amt = total - concession;
    order.concauth = e.concauth;
    order.concp = e.concp;
    order.conca = concession;
    order.patno = regno;
    order.dcode = lookupByCode(e.department.trimmed(), QStringLiteral("LabDept"), nullptr, nullptr,
                               QStringLiteral("LABDCODE"));
    order.panel = lookupField(QStringLiteral("patno"), regno, QStringLiteral("BILLS"), QStringLiteral("panel"));
    order.consname = e.refname;
    order.patname = e.patname;
    const QString room = getCurrentRoom(regno);
    order.roomNo = room.trimmed().isEmpty() ? QString() : lookupByCode(room.trimmed(), QStringLiteral("RoomMast"));
    order.homecoll = QStringLiteral("N");
    order.isend = QStringLiteral("N");
    // A copy, because the booking writes a drawn number into it. The entry gets the number only
    // after the lab has committed, so a booking rolled back leaves no number behind.
    QString labNo = e.labNo;
    bookLabTests(labNo, labConnection(), tests, order);

    Transaction transaction;
    QList<RecordBuffer> lines;
    // Taken once, so all lines of this save carry the same lastmod.
    const QDateTime now = QDateTime::currentDateTime();
    for (const LabIpdRow& r : e.rows) {
        if (!r.isTest())
            continue;
        const double rate = toNumber(r.rate);
        RecordBuffer line;
        addUpdateField(line, QStringLiteral("patno"), regno);
        addUpdateField(line, QStringLiteral("labno"), labNo);
        addUpdateField(line, QStringLiteral("icode"), r.code.trimmed());
        addUpdateField(line, QStringLiteral("bdate"), e.date);
        addUpdateField(line, QStringLiteral("fromdate"), e.date);
        addUpdateField(line, QStringLiteral("todate"), e.date);
        addUpdateField(line, QStringLiteral("descr"), r.name);
        addUpdateField(line, QStringLiteral("qty"), 1);
        addUpdateField(line, QStringLiteral("rate"), Amount::rounded(rate));
        // The line amount stays gross; the concession goes beside it in consp and consa.
        addUpdateField(line, QStringLiteral("amt"), Amount::rounded(rate));
        addUpdateField(line, QStringLiteral("patname"), e.patname);
        addUpdateField(line, QStringLiteral("cons"), e.refcode);
        addUpdateField(line, QStringLiteral("consp"), e.concp);
        // Rounded per line, so the lines need not add up to the order's concession: three rates of
        // 33.33 at 10 percent give 3.33 each, 9.99 together, against 10.00 on the total.
        addUpdateField(line, QStringLiteral("consa"), roundHalfEven(e.concp * rate / 100, 2));
        addUpdateField(line, QStringLiteral("consBY"), e.concauth);
        addUpdateField(line, QStringLiteral("visitno"), 1);
        addUpdateField(line, QStringLiteral("sno"), QStringLiteral("1"));
        addUpdateField(line, QStringLiteral("status"), QStringLiteral("Y"));
        addUpdateField(line, QStringLiteral("cancel"), QStringLiteral(" "));
        addUpdateField(line, QStringLiteral("username"), app().currentUser);
        addUpdateField(line, QStringLiteral("lastmod"), toMinute(now));
        addUpdateField(line, QStringLiteral("desk"), QStringLiteral("ACC"));
        addUpdateField(line, QStringLiteral("drcr"), QStringLiteral("C"));
        addUpdateField(line, QStringLiteral("POWER"), QStringLiteral("        "));
        lines.append(line);
    }
    // Describes both sides of the save for the commit step. It takes its own copy of the lines, as
    // the list is still needed for the write below.
    SecondDatabaseSave two;
    two.what = QStringLiteral("IPD lab entry");
    two.labSource = source;
    two.labNo = labNo;
    two.registration = regno;
    two.date = e.date;
    two.lines = lines;
    try {
        replaceLabOrderLines(regno, labNo, lines);
    } catch (const Error& refused) {
        // Only a refusal becomes a message for the user; any other error goes on to the caller.
        if (!isRefusal(refused))
            throw;
        result.message = refused.description();   // the lab's booking rolls back with the entry
        return result;
    }
    // The lab's COMMIT first, then the hospital's: a lab number the lab committed is kept on the
    // entry, so that the next Ok writes the bill lines under it.
    SecondDatabaseStep step(std::move(two));
    try {
        step.commit([&] { pending.commit(); }, transaction);
    } catch (const Error&) {
        // If the lab has not committed, the entry keeps its earlier number, blank for a new order,
        // and the next save books afresh.
        if (step.labCommitted())
            e.labNo = labNo;
        throw;
    }
    e.labNo = labNo;
    result.saved = true;
    // The wording follows newentry and not the lab number, so a new entry saved again after a
    // half-finished commit still tells the user its number.
    result.message = e.newentry ? QStringLiteral("THE LAB NO. OF PATEIENT IS ") + labNo
                                : QStringLiteral("THIS LAB NO. HAS BEEN UPDATED");
    return result;
}

}  // namespace vitalora
