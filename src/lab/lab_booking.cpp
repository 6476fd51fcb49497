/*
 * Books laboratory tests under a lab number and posts the matching accounts. bookLabTests drives
 * the work in one transaction: it takes or generates the number, writes the RAZU header, brings
 * the LABTEST rows in line with the expanded tests, gives department serials if that setting is
 * on, and posts charge and payment if asked. Booking again under an existing number updates it:
 * tests no longer ordered are deleted, and earlier postings are reversed before new ones are
 * written. The order matters, because serials are searched by the centre stored in the header and
 * postings move a balance kept on the RAZU row.
 */
#include "lab/lab_booking.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "data/app_state.h"

#include <QRegularExpression>
#include <QSet>

namespace vitalora {

namespace lab_booking {
namespace {

// Start of the reserve series; nextLabNumber changes over to it at most once per call, when the
// regular series runs out.
const QString kOverflowSeries = QStringLiteral("XX000001");

// One LABTEST row to be written. Only code belongs to the component itself; rate, booked,
// department and group are copied from the ordered test, so a test ordered at 250 with three
// components gives three rows that each carry RATE 250.
struct Component {
    QString code;
    double rate = 0;
    QString booked, department, group;
};

// A setting without a row in Systun comes back as a null text, the same as one that was never
// filled in.
QString labSetting(Connection& lab, const QString& code)
{
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select value from Systun where code = ?"), {code}), adOpenStatic,
                      adLockReadOnly, &lab);
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("value")));
}

// The query has to return a count in its first column: a row holding 0 means that nothing exists,
// so a plain select of some other column would be misread.
bool labRowExists(Connection& lab, const SqlFragment& sql)
{
    const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, &lab);
    return !rs.eof() && toNumber(rs.value(0)) > 0;
}

bool labNumberTaken(Connection& lab, const QString& number)
{
    return labRowExists(lab, SqlFragment(QStringLiteral("select count(1) from RAZU where LABNO = ?"), {number}));
}

// Limits a column to one day, from midnight to 23:59:00, both ends included. bookLabTests stores
// TDATE at midnight, so its rows lie on the lower bound. The column name goes into the SQL as text
// and must come from the code, not from input.
SqlFragment dayScope(const QDateTime& day, const QString& column)
{
    const QDateTime start = midnight(day);
    return SqlFragment(column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" <= ?"),
                       {start, start.addSecs(23 * 3600 + 59 * 60)});
}

// The components of one booked test, nested groups expanded right after their own entry; a group
// met again on the way is not expanded a second time.
void expandTestGroup(Connection& lab, const QString& code, const Component& booked, QList<Component>& out,
                     QSet<QString>& expanded)
{
    // Marking the code before reading its members stops a group that lists itself, directly or
    // through another group, from recursing for ever. The ordered code gets no entry of its own
    // unless testlibtr lists it as a member.
    expanded.insert(trimmedUpper(code));
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select scode from testlibtr where mcode = ? order by scode"), {code.trimmed()}),
        adOpenStatic, adLockReadOnly, &lab);
    // The member codes are collected before the recursion starts. If P holds A and B, and A is a
    // main test holding A1, the result is A, A1, B.
    QStringList codes;
    for (Recordset r = rs; !r.eof(); r.moveNext())
        codes.append(nullToText(r.value(QStringLiteral("scode"))).trimmed());
    for (const QString& scode : codes) {
        Component c = booked;
        c.code = scode;
        out.append(c);
        // The entry has already been added at this point, so a repeated group still appears in the
        // list; only its members are not added again.
        if (expanded.contains(trimmedUpper(scode)))
            continue;
        const Recordset main = openRecordset(
            SqlFragment(QStringLiteral("select ISMAIN from TESTLIB where code = ?"), {scode}), adOpenStatic,
            adLockReadOnly, &lab);
        if (!main.eof() && trimmedUpper(nullToText(main.value(0))) == u"Y")
            expandTestGroup(lab, scode, booked, out, expanded);
    }
}

QString nextDepartmentNumber(Connection& lab, const QString& department, const QString& centreGiven,
                             const QDateTime& day)
{
    // A blank centre is compared as '' (a null text would bind NULL and match nothing).
    const QString centre = centreGiven.trimmed().isEmpty() ? QStringLiteral("") : centreGiven.trimmed();
    // Taken before the highest serial is read, so that two bookings for the same department and
    // centre cannot both read the same maximum. Trimming and upper case make "bio " and "BIO"
    // share one lock name.
    lockSeriesName(lab, QStringLiteral("LABDNO:") + trimmedUpper(department) + QLatin1Char(':') + trimmedUpper(centre));
    const Recordset setting = openRecordset(
        SqlFragment(QStringLiteral("select stno, Reset, MAXNO from COLLCENTRESETT where dcode = ? and Ccentre = ?"),
                    {department, centre}),
        adOpenStatic, adLockReadOnly, &lab);
    QString first = setting.eof() ? QString() : nullToText(setting.value(QStringLiteral("stno"))).trimmed();
    const bool daily = !setting.eof() && isYes(nullToText(setting.value(QStringLiteral("Reset"))));
    const QString ceiling = setting.eof() ? QString() : nullToText(setting.value(QStringLiteral("MAXNO"))).trimmed();
    // A centre without a first serial still numbers its work lists.
    if (first.isEmpty())
        first = QStringLiteral("1");
    // The centre is known only through RAZU, so the header of a lab number must carry its collcent
    // before its tests can count here; bookLabTests therefore writes the header first.
    SqlFragment sql(QStringLiteral("select max(LABTEST.dno) as sdno from LABTEST inner join RAZU on RAZU.labno = "
                                   "LABTEST.labno where coalesce(RAZU.collcent, '') = ? and LABTEST.dcode = ?"),
                    {centre, department});
    // With a daily reset only the tests of that day are searched, so the first booking of a day
    // finds no serial and begins at the centre's first one again.
    if (daily)
        sql += QStringLiteral(" and ") + dayScope(day, QStringLiteral("LABTEST.tdate"));
    const Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, &lab);
    const QString highest = rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("sdno"))).trimmed();
    // The first serial is used as it stands when the scope is still empty; only a serial already
    // given is incremented.
    QString serial = highest.isEmpty() ? first : incrementCode(highest);
    if (!ceiling.isEmpty() && serial > ceiling)
        serial = first;
    return serial;
}

// Posts two vouchers for the lab number: LR debits it with the charge against SALE, and LP credits
// it with the payment against CASH. For an amount of 500 and 200 paid, a balance that began at 0
// goes to 500 and then to 300. Both run on the caller's connection and within its transaction.
void postOrder(Connection& lab, const QString& labNo, const LabOrder& order)
{
    for (const char* type : {"LR", "LP"}) {
        const QString tc = QString::fromLatin1(type);
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("SELECT VCODE FROM ACCOUNTS WHERE ACODE = ? AND TC = ?"), {labNo, tc}),
            adOpenStatic, adLockReadOnly, &lab);
        // A voucher code found for this lab number and type is used again, which lets
        // postLabVoucher find the earlier lines, reverse them and put the new ones in their place.
        // A fresh code would leave the old charge standing beside the new one.
        QString code = rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
        if (code.isEmpty())
            code = nextMaxCode(QStringLiteral("vcode"), QStringLiteral("accounts"), tc + QStringLiteral("0000001"),
                               SqlFragment(QStringLiteral("tc = ?"), {tc}), &lab);
        const bool charge = tc == u"LR";
        const double amount = charge ? order.amt : order.paid;
        LabVoucherLine first, second;
        // Both lines get the same code and amount, so each voucher balances by construction; only
        // the account and the side differ below. The receipt number belongs to the payment alone.
        for (LabVoucherLine* line : {&first, &second}) {
            line->VCODE = code;
            line->tc = tc;
            line->amt = amount;
            line->vdate = order.tdate.toString(QStringLiteral("dd/MMM/yyyy"));
            line->refno = labNo;
            line->rectno = charge ? QString() : order.rctno;
        }
        first.acode = labNo;
        first.drcr = charge ? QStringLiteral("D") : QStringLiteral("C");
        second.acode = charge ? QStringLiteral("SALE") : QStringLiteral("CASH");
        second.drcr = charge ? QStringLiteral("C") : QStringLiteral("D");
        postLabVoucher({first, second}, QString(), QString(), QStringLiteral("razu"), &lab);
    }
}

}  // namespace
}  // namespace lab_booking

// Finds the next free lab number. The setting lbdlabno chooses numbering per department; the daily
// restart then comes from the department's own dsno, otherwise from the setting lbdayno. Call it
// inside the transaction that also inserts the RAZU row, as bookLabTests does, so that the number
// is stored before another workstation can look for one.
QString nextLabNumber(Connection& lab, const QString& department, const QDateTime& day)
{
    using namespace lab_booking;
    const QString dept = department.trimmed();
    const bool perDepartment = isYes(labSetting(lab, QStringLiteral("lbdlabno")));
    bool daily = false;
    if (perDepartment) {
        const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select dsno from dept where code = ?"), {dept}),
                                           adOpenStatic, adLockReadOnly, &lab);
        daily = !rs.eof() && isYes(nullToText(rs.value(0)));
    } else {
        daily = isYes(labSetting(lab, QStringLiteral("lbdayno")));
    }
    QString first;
    SqlFragment scope;
    if (!perDepartment && !daily) {
        first = QStringLiteral("LB-0000001");
    } else if (daily) {
        // For a department BIO on 5 March 2024 the day's first number is B240305001. Without the
        // daily restart the department form below gives BI-0000001.
        first = dept.left(1) + day.date().toString(QStringLiteral("yyMMdd")) + QStringLiteral("001");
        scope = dayScope(day, QStringLiteral("tdate"));
        if (perDepartment)
            scope += SqlFragment(QStringLiteral(" and dcode = ?"), {dept});
    } else {
        first = dept.left(2) + QStringLiteral("-0000001");
        scope = SqlFragment(QStringLiteral("dcode = ?"), {dept});
    }
    // Held until the lab connection's outermost transaction ends: no two workstations get one number.
    QString candidate = nextMaxCode(QStringLiteral("LABNO"), QStringLiteral("RAZU"), first, scope, &lab);
    // The highest number of the scope, to see a series whose digits wrapped round.
    SqlFragment highestSql(QStringLiteral("select max(LABNO) from RAZU"));
    // With one series for the whole laboratory the scope is blank, and a "where" with nothing
    // after it would not be valid SQL.
    if (!scope.isBlank())
        highestSql += QStringLiteral(" where ") + scope;
    const Recordset top = openRecordset(highestSql, adOpenStatic, adLockReadOnly, &lab);
    const QString highest = top.eof() ? QString() : nullToText(top.value(0)).trimmed();
    bool switched = false;
    QString remembered = highest;
    // A candidate that does not sort above the highest number, such as LB-0000001 against
    // LB-9999999, means the digits ran over. An empty scope has no highest number and cannot have
    // wrapped.
    bool wrapped = !highest.isEmpty() && !(candidate > highest);
    // The check for a taken number covers all of RAZU, not just the scope. Departments BIO and BIL
    // both number as BI-, so a candidate for one may already belong to the other; the loop then
    // steps on until a number is free or the series wraps.
    while (wrapped || labNumberTaken(lab, candidate)) {
        if (!wrapped) {
            remembered = candidate;
            candidate = incrementCode(candidate);
            if (candidate > remembered)
                continue;
        }
        // Cleared so that the reserve series is judged by its own numbers: the next pass only asks
        // whether the candidate is taken. If the reserve series wraps as well, switched is already
        // set and the booking is refused.
        wrapped = false;
        if (switched)
            throw Error(kLabBookingRefused,
                        QStringLiteral("SORRY NO NEW LABNO CAN BE GENERATED. LASTLABNO ") + remembered +
                            QStringLiteral(" Newlabno ") + candidate +
                            QStringLiteral(" THIS IS A VERY SERIOUS PROBLEM. CONSULT ADMINISTRATATOR AS SOON AS "
                                           "POSSIBLE. PLEASE DO NOT ACCEPT ANY FURTHER TESTS"),
                        QStringLiteral("Lab Test Booking not done"));
        msgBox(QStringLiteral("SORRY NO NEW LABNO CAN BE GENERATED. LASTLABNO ") + remembered +
               QStringLiteral(" Newlabno ") + kOverflowSeries + QStringLiteral(" so chanfing the series to XX"));
        candidate = kOverflowSeries;
        switched = true;
    }
    return candidate;
}

// Books or rebooks the tests of one order. A blank labNo asks for a new number, which is handed
// back through labNo and the result; a given one is kept and its rows updated. The caller's order
// is changed too when its panel is FREE: the panel is emptied and cashval set to FREE. An error
// thrown on the way leaves before the commit and before labNo is assigned.
QString bookLabTests(QString& labNo, Connection& lab, const QStringList& tests, LabOrder& order)
{
    using namespace lab_booking;
    if (order.panel.trimmed().compare(u"FREE", Qt::CaseInsensitive) == 0) {
        order.panel.clear();
        order.cashval = QStringLiteral("FREE");
    }
    const QDateTime day = midnight(order.tdate);
    Transaction transaction(lab);
    QString number = labNo;
    if (number.trimmed().isEmpty())
        number = nextLabNumber(lab, order.dcode, day);
    // The header is written as an update further down, so a row has to exist first. For a number
    // already in RAZU nothing is inserted.
    if (!labNumberTaken(lab, number))
        lab.execute(SqlFragment(QStringLiteral("INSERT INTO RAZU (LABNO) VALUES (?)"), {number}));

    QStringList codes, names;
    QList<Component> components;
    for (const QString& entry : tests) {
        // An entry reads code`rate`department`group, and parts missing at the end come out empty.
        // A group equal to the department, as in CBC`250`HEM`hem, says nothing more and is
        // cleared, so no GCODE is written for it.
        const QStringList f = entry.split(QLatin1Char('`'));
        Component booked;
        booked.booked = f.value(0).trimmed();
        booked.rate = toNumber(f.value(1));
        booked.department = f.value(2);
        booked.group = f.value(3);
        if (booked.group.trimmed().compare(booked.department.trimmed(), Qt::CaseInsensitive) == 0)
            booked.group.clear();
        // Code and name are added even for an empty entry, which keeps testcodes and testNames in
        // step, position by position.
        codes.append(booked.booked);
        names.append(lookupByCode(booked.booked, QStringLiteral("TESTLIB"), &lab, nullptr, QStringLiteral("Name")));
        // An empty code books nothing (an unmapped service is the caller's to report).
        if (booked.booked.isEmpty())
            continue;
        // The set is new for each ordered test, so a group contained in two orders is expanded
        // under both.
        QSet<QString> expanded;
        expandTestGroup(lab, booked.booked, booked, components, expanded);
    }

    // The tests on the number before this booking, read before any row is written; those not
    // written again are deleted below.
    QStringList before;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select tcode from labtest where labno = ?"), {number}),
                                      adOpenStatic, adLockReadOnly, &lab);
         !rs.eof(); rs.moveNext())
        before.append(nullToText(rs.value(0)));

    RecordBuffer header;
    addUpdateField(header, QStringLiteral("PCODE"), order.pcode);
    addUpdateField(header, QStringLiteral("TDATE"), day);
    addUpdateField(header, QStringLiteral("REFCON"), order.refcon);
    addUpdateField(header, QStringLiteral("SAMCON"), order.samcon);
    addUpdateField(header, QStringLiteral("rctno"), order.rctno);
    addUpdateField(header, QStringLiteral("amt"), roundHalfEven(order.amt, 2));
    addUpdateField(header, QStringLiteral("Ramt"), roundHalfEven(order.ramt, 2));
    addUpdateField(header, QStringLiteral("paid"), roundHalfEven(order.paid, 2));
    addUpdateField(header, QStringLiteral("concauth"), order.concauth);
    addUpdateField(header, QStringLiteral("concp"), order.concp);
    addUpdateField(header, QStringLiteral("conca"), roundHalfEven(order.conca, 2));
    addUpdateField(header, QStringLiteral("PATNO"), order.patno);
    addUpdateField(header, QStringLiteral("MRDTYPE"), order.mrdtype);
    addUpdateField(header, QStringLiteral("MRDNO"), order.mrdno);
    addUpdateField(header, QStringLiteral("panel"), order.panel);
    addUpdateField(header, QStringLiteral("CASHVAL"), order.cashval);
    addUpdateField(header, QStringLiteral("CONsname"), order.consname);
    addUpdateField(header, QStringLiteral("patname"), order.patname);
    addUpdateField(header, QStringLiteral("testcodes"), codes.join(QLatin1Char(',')));
    addUpdateField(header, QStringLiteral("testNames"), names.join(QLatin1Char(',')));
    addUpdateField(header, QStringLiteral("Concdescr"), order.concdescr);
    addUpdateField(header, QStringLiteral("dcode"), order.dcode);
    addUpdateField(header, QStringLiteral("RoomNo"), order.roomNo);
    // Decided on the rounded amount: a due of 0.004 becomes 0.00 and gives P, while 0.01 gives D.
    addUpdateField(header, QStringLiteral("PD"),
                   roundHalfEven(order.due, 2) > 0 ? QStringLiteral("D") : QStringLiteral("P"));
    addUpdateField(header, QStringLiteral("REFCON1"), order.refcon1);
    addUpdateField(header, QStringLiteral("REFCON2"), order.refcon2);
    addUpdateField(header, QStringLiteral("homecoll"), order.homecoll);
    // A value of -1 or less stands for no amount given and leaves the stored HCOLLAMT untouched.
    if (order.hcollamt > -1)
        addUpdateField(header, QStringLiteral("HCOLLAMT"), order.hcollamt);
    addUpdateField(header, QStringLiteral("isend"), order.isend);
    addUpdateField(header, QStringLiteral("CONSNAME1"), order.consname1);
    addUpdateField(header, QStringLiteral("CONSNAME2"), order.consname2);
    addUpdateField(header, QStringLiteral("collcent"), order.collcent);
    updatedatatable(QStringLiteral("RAZU"), QStringLiteral("U"), header,
                    SqlFragment(QStringLiteral("labno = ?"), {number}), &lab);

    QSet<QString> written;
    for (const Component& c : components) {
        // These fields are written on insert and on update alike, so booking again sets ISCHK,
        // ISPRNT and ISDLV back to N. ISPERF and COMMENTS are set only for a new row and keep
        // their values on an existing one.
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("LABNO"), number);
        addUpdateField(row, QStringLiteral("pcode"), order.pcode);
        addUpdateField(row, QStringLiteral("RATE"), c.rate);
        addUpdateField(row, QStringLiteral("bcode"), c.booked);
        addUpdateField(row, QStringLiteral("ISCHK"), QStringLiteral("N"));
        addUpdateField(row, QStringLiteral("ISPRNT"), QStringLiteral("N"));
        addUpdateField(row, QStringLiteral("ISDLV"), QStringLiteral("N"));
        addUpdateField(row, QStringLiteral("dcode"), c.department);
        if (!c.group.trimmed().isEmpty())
            addUpdateField(row, QStringLiteral("GCODE"), c.group);
        addUpdateField(row, QStringLiteral("TDATE"), day);
        // A lab number holds one row per test code. If two ordered tests share a component, the
        // second finds the row of the first and updates it, so rate and bcode of the later order
        // remain.
        const SqlFragment key(QStringLiteral("labno = ? and TCODE = ?"), {number, c.code});
        if (!labRowExists(lab, SqlFragment(QStringLiteral("select count(1) from LABTEST where ") + key))) {
            addUpdateField(row, QStringLiteral("ISPERF"), QStringLiteral("N"));
            addUpdateField(row, QStringLiteral("TCODE"), c.code);
            addUpdateField(row, QStringLiteral("COMMENTS"), QString());
            updatedatatable(QStringLiteral("LABTEST"), QStringLiteral("I"), row, {}, &lab);
        } else {
            updatedatatable(QStringLiteral("LABTEST"), QStringLiteral("U"), row, key, &lab);
        }
        written.insert(c.code);
    }
    // Takes away the tests that were dropped from the order. If A and B were booked and the new
    // order gives B and C, only A is deleted.
    for (const QString& code : before)
        if (!written.contains(code))
            lab.execute(SqlFragment(QStringLiteral("DELETE FROM LABTEST WHERE LABNO = ? and TCODE = ?"), {number, code}));

    if (isYes(labSetting(lab, QStringLiteral("lbdno")))) {
        // Every test row carries its library department (written portably, one statement).
        lab.execute(SqlFragment(
            QStringLiteral("update LABTEST set dcode = (select TESTLIB.dcode from TESTLIB where TESTLIB.code = "
                           "LABTEST.tcode) where labno = ? and exists (select 1 from TESTLIB where TESTLIB.code = "
                           "LABTEST.tcode)"),
            {number}));
        QMap<QString, QString> kept;   // department -> the serial it has on this lab number
        QSet<QString> wanting;
        // Read after the update above, since that may have moved rows to another department. A
        // department can appear twice, once with a serial and once without, when tests were added
        // to an existing booking; it then stands in both collections.
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("SELECT DCODE, DNO FROM LABTEST WHERE LABNO = ? GROUP BY DCODE, DNO"), {number}),
                 adOpenStatic, adLockReadOnly, &lab);
             !rs.eof(); rs.moveNext()) {
            const QString dept = nullToText(rs.value(0)).trimmed();
            const QString dno = nullToText(rs.value(1)).trimmed();
            if (dept.isEmpty())
                continue;
            if (dno.isEmpty())
                wanting.insert(dept);
            else
                kept.insert(dept, dno);
        }
        for (const QString& dept : wanting) {
            // A department that has a serial on this lab number keeps it for its new tests too.
            const QString serial = kept.contains(dept) ? kept.value(dept)
                                                       : nextDepartmentNumber(lab, dept, order.collcent, day);
            // Only rows without a serial are filled, so numbers already given to the work lists do
            // not change.
            lab.execute(SqlFragment(QStringLiteral("UPDATE LABTEST SET DNO = ? WHERE DCODE = ? AND LABNO = ? AND "
                                                   "(DNO IS NULL OR DNO = '')"),
                                    {serial, dept, number}));
        }
    }

    // Orders made up of empty codes, or of tests without members in testlibtr, leave no rows. The
    // throw comes before the commit, so such a booking is not completed with a header alone.
    if (countRows(QStringLiteral("1"), QStringLiteral("LABTEST"), SqlFragment(QStringLiteral("labno = ?"), {number}),
                  &lab) == 0) {
        msgBox(QStringLiteral("Sorry No Tests are booked for ") + number);
        throw Error(kLabBookingRefused, QStringLiteral("Lab Test Booking not done"),
                    QStringLiteral("Lab Test Booking not done"));
    }
    if (order.post)
        postOrder(lab, number, order);
    transaction.commit();
    // Assigned only after the commit, so after a failure the caller still holds the number it
    // passed in.
    labNo = number;
    return number;
}

// Replaces one voucher in accounts and carries the change into the balances of balanceTable. The
// checks come first; then, in one transaction, the stored lines are reversed and deleted and the
// new ones posted. Debits raise a balance and credits lower it. Without a connection the general
// dbConnection() is used.
void postLabVoucher(const QList<LabVoucherLine>& lines, const QString& billNo, const QString& voucherType,
                    const QString& balanceTable, Connection* connection)
{
    // A table name cannot be bound as a parameter and is joined into the SQL below, so names with
    // blanks, dots or quotes are refused before a statement is built.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(balanceTable).hasMatch())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Not a table name: ") + balanceTable,
                    QStringLiteral("postLabVoucher"));
    // An empty list changes nothing: it does not delete a stored voucher. Lines with the amount 0
    // do that, because the old lines go and no new ones are written.
    if (lines.isEmpty())
        return;
    Connection& c = connection ? *connection : dbConnection();
    for (const LabVoucherLine& line : lines)
        if (line.active.toUpper() != lines.first().active.toUpper()) {
            msgBox(QStringLiteral("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "));
            throw Error(1024, QStringLiteral("Voucher lines do not have the same active status"),
                        QStringLiteral("postLabVoucher"));
        }
    double debit = 0, credit = 0;
    QString listing;
    for (const LabVoucherLine& line : lines) {
        (line.drcr.toUpper() == u"D" ? debit : credit) += line.amt;
        listing += QStringLiteral("    ") + line.acode + QStringLiteral("   ") + numberText(line.amt) +
                   (line.drcr.toUpper() == u"D" ? QStringLiteral("D") : QStringLiteral("C")) + QStringLiteral("\r\n");
    }
    // Compared after rounding, because sums of doubles seldom match exactly: 0.1 + 0.2 against 0.3
    // would otherwise be refused.
    if (roundHalfEven(debit, 2) != roundHalfEven(credit, 2)) {
        msgBox(QStringLiteral("Voucher not saved (Debit <> Credit) "));
        msgBox(listing);
        throw Error(1024, QStringLiteral("debit <> credit in voucher"), QStringLiteral("postLabVoucher"));
    }
    const QString code = lines.first().VCODE;
    // Selects the stored lines to replace: by bill number and type if a bill number is given,
    // otherwise by the code of the first line. voucherType has no effect without a bill number.
    const SqlFragment voucher = billNo.trimmed().isEmpty()
                                    ? SqlFragment(QStringLiteral("vcode = ?"), {code})
                                    : SqlFragment(QStringLiteral("billno = ? and tc = ?"), {billNo, voucherType});
    // Adds a signed amount to the balance of the row whose LABNO is the account. An account
    // without such a row is passed over, which lets contra accounts such as SALE and CASH go
    // through the same call.
    const auto moveBalance = [&](const QString& account, double amount) {
        const Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select bal from ") + balanceTable + QStringLiteral(" where LABNO = ?"), {account}),
            adOpenStatic, adLockReadOnly, &c);
        if (rs.eof())
            return;
        const double balance = roundHalfEven(toNumber(rs.value(0)) + amount, 2);
        c.execute(SqlFragment(QStringLiteral("update ") + balanceTable + QStringLiteral(" set bal = ? where LABNO = ?"),
                              {balance, account}));
    };
    Transaction transaction(c);
    // Undoes the stored voucher with the opposite signs, and must run before the delete, which
    // removes the amounts it needs. If a charge of 500 is changed to 600 at a balance of 300, the
    // balance goes to -200 here and to 400 when the new line is posted.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select acode, amt, drcr from accounts where ")) + voucher,
                                      adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext()) {
        const double amount = toNumber(rs.value(1));
        const bool isCredit = nullToText(rs.value(2)).trimmed().toUpper() == u"C";
        moveBalance(nullToText(rs.value(0)), isCredit ? amount : -amount);
    }
    c.execute(SqlFragment(QStringLiteral("delete from accounts where ")) + voucher);
    for (const LabVoucherLine& line : lines) {
        // Lines without an amount are not stored, so an order with nothing paid leaves no LP lines
        // in accounts.
        if (line.amt == 0)
            continue;
        moveBalance(line.acode, line.drcr.toUpper() == u"C" ? -line.amt : line.amt);
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("vcode"), line.VCODE);
        addUpdateField(row, QStringLiteral("drcr"), line.drcr);
        addUpdateField(row, QStringLiteral("acode"), line.acode);
        addUpdateField(row, QStringLiteral("amt"), roundHalfEven(line.amt, 2));
        addUpdateField(row, QStringLiteral("vdate"), line.vdate);
        addUpdateField(row, QStringLiteral("narr"), line.desc);
        addUpdateField(row, QStringLiteral("tc"), line.tc);
        addUpdateField(row, QStringLiteral("active"), line.active);
        addUpdateField(row, QStringLiteral("billno"), line.billno);
        addUpdateField(row, QStringLiteral("RECTNO"), line.rectno);
        addUpdateField(row, QStringLiteral("Username"), app().currentUser);
        addUpdateField(row, QStringLiteral("REFNO"), line.refno);
        updatedatatable(QStringLiteral("accounts"), QStringLiteral("I"), row, {}, &c);
    }
    // Until this commit the deleted lines, the new lines and the moved balances belong together;
    // committing earlier could leave balances that do not match accounts.
    transaction.commit();
}

}  // namespace vitalora
