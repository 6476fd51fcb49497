// The line loop of the IPD text bill and its bodies: layout 5 (numbered lines, department totals,
// grouped consultant charges), layouts 2 and 3 (room lines with the charges made inside each stay,
// package lines, service lines, department totals and headings). Every amount a body prints is
// added to the service total that the totals phase checks against the bill row.

#include "billing/bill_amount.h"
#include "billing/bill_checks.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "ipd/print/ipd_bill_reads.h"
#include "ipd/print/ipd_bill_run.h"

#include <algorithm>
#include <limits>

namespace vitalora {

namespace {

// One bill line with the values derived from its row.
struct BillLine {
    // Under layout 5 sno, fromText and toText stay empty, and power and icode are filled only when
    // room lines show their days. detail is "N" where the department prints as one total, else
    // "Y".
    QString sno, dcode, fromText, toText, dname, description, power, icode, detail, packcode, doctype, undercons,
        deptype, adate, reqnmbill, servname;
    // toDate is filled only by the layouts that print dates. Under layout 5 the other three are
    // set only for an open stay.
    QDateTime fromDate, toDate, packStart, packEnd;
    // consp is the percentage taken off amt, and net is what is left: 600 with consp 10 gives a
    // net of 540.
    double qty = 0, rate = 0, amt = 0, consp = 0, net = 0;
    int tabval = 0;
};

// For the small recordsets opened while printing, which are read by field name. The bill's own
// lines are read by place instead.
double num(const Recordset& rs, const char* name)
{
    return toNumber(rs.value(QString::fromLatin1(name)));
}

// The place of a field in the lines read (found once for the list); a field missing raises the
// recordset's own error.
int place(const Recordset& rs, IpdBillReads& reads, const char* name)
{
    const int at = reads.lineField(name);
    if (at < 0)
        (void)rs.value(QString::fromLatin1(name));
    return at;
}

// The places of the fields a line is read from, found once for all the lines of a bill. Layout 5
// reads no serial or end date, nor the room and service codes unless a room line shows its days
// (-1).
struct LineColumns {
    // The members are set in the order they are declared, so the first missing field in that order
    // is the one whose error is raised. codes is false only for layout 5 without room days.
    LineColumns(const Recordset& rs, IpdBillReads& r, bool layout5, bool codes)
        : chemsno(place(rs, r, "CHEMSNO")), sno(layout5 ? -1 : place(rs, r, "sno")), dcode(place(rs, r, "dcode")),
          fromdate(place(rs, r, "fromdate")), todate(layout5 ? -1 : place(rs, r, "todate")),
          servname(place(rs, r, "servname")), qty(place(rs, r, "qty")), rate(place(rs, r, "rate")),
          amt(place(rs, r, "amt")), power(codes ? place(rs, r, "power") : -1),
          icode(codes ? place(rs, r, "icode") : -1), consp(place(rs, r, "consp")), packcode(place(rs, r, "packcode")),
          packstdate(place(rs, r, "packstdate")), packendate(place(rs, r, "packendate")),
          doctype(place(rs, r, "doctype")), tabval(place(rs, r, "TABVAL")), undercons(place(rs, r, "UNDERCONS")),
          adate(place(rs, r, "adate")), layout5(layout5)
    {
    }
    // Only sno, todate, power and icode may hold -1; the other places are read without a test for
    // it.
    int chemsno, sno, dcode, fromdate, todate, servname, qty, rate, amt, power, icode, consp, packcode, packstdate,
        packendate, doctype, tabval, undercons, adate;
    bool layout5;
};

// Layout 5 prints none of the line's dates: it reads them only for an open stay, which it charges
// afresh, and takes the description and the department's name as they are, without the blanks
// that the other layouts cut their columns from.
BillLine readLine(const Recordset& rs, const LineColumns& c, const IpdBillReads& reads, bool summarised)
{
    // A column that was not looked up (-1) reads as empty text. The number reader below has no
    // such test, so give it only places that are always looked up.
    const auto text = [&rs](int column) { return column < 0 ? QString() : rs.text(column); };
    const auto number = [&rs](int column) { return rs.number(column); };
    const bool datesPrinted = !c.layout5;
    BillLine l;
    const QString batch = text(c.chemsno).trimmed();
    l.sno = text(c.sno);
    l.dcode = text(c.dcode);
    // A line without a department reads a Null code, which no DMAST row holds.
    const BillDepartment* department =
        l.dcode.isEmpty() && rs.value(c.dcode).isNull() ? nullptr : reads.department(l.dcode);
    // "N" marks a stay still open. It must be known before the dates, because layout 5 reads them
    // only when it is set.
    l.adate = text(c.adate).toUpper();
    if (datesPrinted || l.adate == u"N") {
        // The raw value is kept beside the converted one, since the printed text must be empty for
        // a Null or Empty date and only the raw value shows that.
        const QVariant from = rs.value(c.fromdate);
        l.fromDate = toDateValue(from);
        if (datesPrinted) {
            const QVariant to = rs.value(c.todate);
            l.toDate = toDateValue(to);
            l.fromText = isNull(from) || isEmpty(from) ? QString() : billDate(l.fromDate, QStringLiteral("dd/MMM/yyyy"));
            l.toText = isNull(to) || isEmpty(to) ? QString() : billDate(l.toDate, QStringLiteral("dd/MMM/yyyy"));
        }
        // Printed under a room line in layout 2, and needed in every layout to count the days of
        // an open stay.
        l.packStart = toDateValue(rs.value(c.packstdate));
        l.packEnd = toDateValue(rs.value(c.packendate));
    }
    // Without a department row the name, type and heading flag stay empty, and the line is shown
    // in detail unless the whole bill is summarised.
    if (department)
        l.dname = department->name;
    l.servname = text(c.servname);
    const QString service = l.servname.trimmed();
    const QString batchPart = batch.isEmpty() ? QString() : u'(' + batch + u')';
    if (c.layout5) {
        // The parts are joined without stray blanks: "Dressing" with batch B12 gives "Dressing
        // (B12)", and a batch alone gives "(B12)".
        l.description = batchPart.isEmpty() ? service : service.isEmpty() ? batchPart : service + u' ' + batchPart;
    } else {
        // A line without a department gets a name of fifty blanks here. That differs from the
        // empty lastDepartment a bill starts with, so such a line still counts as a change of
        // department when it comes first.
        l.dname += spaces(50);
        l.description = service + u' ' + batchPart + spaces(50);
    }
    l.qty = number(c.qty);
    l.rate = number(c.rate);
    l.amt = number(c.amt);
    l.power = text(c.power);
    l.icode = text(c.icode);
    // A summarised bill overrides the departments' own choice, so each of its lines then carries
    // "N".
    l.detail = summarised || (department && department->reqdetl == u"N") ? QStringLiteral("N") : QStringLiteral("Y");
    l.consp = number(c.consp);
    l.net = l.amt * (100 - l.consp) / 100;
    l.packcode = text(c.packcode);
    l.doctype = text(c.doctype);
    l.tabval = static_cast<int>(roundHalfEven(number(c.tabval)));
    l.undercons = text(c.undercons);
    if (department) {
        l.deptype = department->type;
        l.reqnmbill = department->reqnmbill;
    }
    return l;
}

// Appends text to the line in a column of the width: cut to it, filled with blanks after it
// (padLeft) or before it (padRight).
void appendColumn(QString& line, QStringView text, int width, bool alignRight)
{
    // shown is never more than the width, so the number of blanks added cannot be negative.
    const qsizetype shown = std::min<qsizetype>(text.size(), width);
    if (alignRight)
        line.resize(line.size() + width - shown, u' ');
    line.append(text.left(shown));
    if (!alignRight)
        line.resize(line.size() + width - shown, u' ');
}

QString fittedAmount(double value, int width)
{
    return formatAmount(value, amount::Decimals, false, true, width);
}

QString count(double value, int width)
{
    return formatAmount(value, amount::WholeNumber, false, true, width);
}

// A lone "." stands for no type, just as a blank code does.
bool hasDoctorType(const QString& code)
{
    return !code.trimmed().isEmpty() && code.trimmed() != u".";
}

// The serial is a 16-bit number: at 32767 the error is raised before the step, so it never wraps
// round to a negative number.
void raiseSerial(qint16& serial)
{
    if (serial == std::numeric_limits<qint16>::max())
        throw Error(err::Overflow, QStringLiteral("Overflow"), QStringLiteral("PrintIpdBill"));
    ++serial;
}

// The lines of the department (by its code) as SQL over BILLTR joined to SERVICE.
SqlFragment departmentLines(const QString& columns, const QString& regNo, const QString& dcode)
{
    // The columns go into the SQL text as they are, so pass only fixed text there; the
    // registration and the department are bound. A line whose service code has no SERVICE row
    // drops out with the inner join. The text ends inside the where clause, so a caller can add
    // conditions with "and".
    return SqlFragment(QStringLiteral("select ") + columns +
                           QStringLiteral(" from billtr inner join service on service.code = billtr.icode "
                                          "where billtr.patno = ? and service.grp = ?"),
                       {regNo, dcode});
}

// Header layout 1's older forms: figures cut from the right of fixed patterns.
QString lastChars(const QString& text, int n)
{
    // The blanks put before each figure make the text long enough to fill its column after the
    // cut.
    return text.right(n);
}

// Quantity 2 becomes four blanks, "2.0" and a blank, of which the last six characters stay: two
// blanks, "2.0" and a blank. The columns of 6, 9 and 10 with a blank between them take 27
// characters.
QString layout1Figures(double qty, double rate, double amt)
{
    return lastChars(spaces(4) + QString::number(qty, 'f', 1) + u' ', 6) + u' ' +
           lastChars(spaces(7) + formatAmount(rate), 9) + u' ' + lastChars(spaces(10) + formatAmount(amt), 10);
}

// Keeps no state of its own: totals, serial, flags and the last department live in the run, which
// must outlive this object. The order of the lines therefore matters, as each one sees what the
// earlier ones left there.
class Bodies {
public:
    Bodies(IpdBillRun& run) : r(run) {}

    // The line is not const because an open stay on a daily bill is charged afresh inside it. Any
    // other bill type prints nothing here and adds nothing to the totals.
    void line(BillLine& l)
    {
        if (r.billType == u"2" || r.billType == u"3")
            layout23(l);
        else if (r.billType == u"5")
            layout5(l);
    }

private:
    IpdBillRun& r;

    // The end of the package comes before its start in this parameter list, while RoomStay takes
    // the start first. Both have the same type, so the compiler does not notice a swap. The stay
    // is passed without an end date and counted up to the daily bill's date.
    double daysUpToBill(const QDateTime& from, const QString& packcode, const QDateTime& packEnd,
                        const QDateTime& packStart, double rate)
    {
        return openStayDaysAsOf(r.regNo, RoomStay{from, {}, packcode, packStart, packEnd, rate}, 0, r.dailybilldate,
                                r.reads->checkoutRules(), [this] { return r.reads->stayContext(r.regNo); },
                                r.reads->serverMoment());
    }

    // Trimmed because ordinary5 tests the name for being empty and the callers set it straight
    // into brackets or after a blank.
    QString doctorType(const QString& code)
    {
        return r.reads->lookup(code, QStringLiteral("doctyp"), QStringLiteral("Name")).trimmed();
    }

    // ---- layout 5 ----

    // A numbered line: the serial, the description and the amounts (fitted to their columns, or
    // set to the right of them), each column after a blank; in bold when asked.
    QString numbered(const QString& description, int width, std::initializer_list<double> amounts, int amountWidth,
                     bool fitted, bool inBold)
    {
        const QString& on = app().printerCodes.prnBoldOn;
        const QString& off = app().printerCodes.prnBoldOff;
        QString line;
        // The 5 is the serial's four places and the blank after them; each amount takes its width
        // and one blank before it.
        line.reserve(on.size() + off.size() + 5 + width + qsizetype(amounts.size()) * (amountWidth + 1));
        // The printer codes stay outside the padded columns, so they do not use up any of the
        // printed width.
        if (inBold)
            line += on;
        appendColumn(line, QString::number(r.serial), 4, true);
        line += u' ';
        appendColumn(line, description, width, false);
        for (const double amount : amounts) {
            line += u' ';
            if (fitted)
                line += fittedAmount(amount, amountWidth);
            else
                appendColumn(line, formatAmount(amount), amountWidth, true);
        }
        if (inBold)
            line += off;
        return line;
    }

    // 5 for the serial, 35 for the description and three amounts of 13 with their blanks make 79
    // characters.
    QString wide(const QString& description, double gross, double cons, double net, bool fitted, bool inBold)
    {
        return numbered(description, 35, {gross, cons, net}, 12, fitted, inBold);
    }

    // 5 for the serial, 50 for the description and 24 for the amount with its blank also make 79,
    // so the last amount ends at the same place in both forms.
    QString narrow(const QString& description, double gross, bool fitted, bool inBold)
    {
        return numbered(description, 50, {gross}, 23, fitted, inBold);
    }

    // The test for a department total comes first, so a consultant department printed as a total
    // never reaches the grouped charges. The query in consultants5 leaves out the same departments
    // by their reqdetl.
    void layout5(BillLine& l)
    {
        if (l.detail == u"N")
            departmentTotal5(l);
        else if (toNumber(l.deptype) == 3)
            consultants5(l);
        else
            ordinary5(l);
    }

    void ordinary5(BillLine& l)
    {
        // Only a daily bill counts an open stay afresh, and only upwards: when the days do not
        // exceed the stored quantity, the stored amount stands.
        if (r.dailybill && l.adate == u"N") {
            const double days = daysUpToBill(l.fromDate, l.packcode, l.packEnd, l.packStart, l.rate);
            if (days > l.qty) {
                // With rate 500, quantity 2 and consp 10, four days raise the amount from 1000 to
                // 2000 and the concession from 100 to 200. The run's total then grows by 1000, its
                // concession by 100, and the line's net is 1800.
                const double oldAmount = l.amt;
                const double oldCons = oldAmount * l.consp / 100;
                l.qty = days;
                l.amt = l.rate * l.qty;
                const double newCons = l.amt * l.consp / 100;
                r.totalamt += l.amt - oldAmount;
                r.dptcons += newCons - oldCons;
                l.net = l.amt - newCons;
            }
        }
        // A line with a zero amount also takes a number and prints in this layout.
        raiseSerial(r.serial);
        QString description = l.description.trimmed();
        // For these two kinds the consultant takes the place of the service text, as in
        // "name(type)". Without a consultant the text stays as it is and no doctor type is added.
        if (l.tabval == 1 || l.tabval == 3) {
            if (!l.undercons.trimmed().isEmpty()) {
                const QString consultant = r.reads->lookup(l.undercons, QStringLiteral("consmast"), QStringLiteral("Name"));
                // A line without a doctor type (the surgery itself) keeps its own text, the doctor
                // beside it: the operation is what the patient is billed for.
                const QString type = doctorType(l.doctype);
                description = type.isEmpty() ? description + u'(' + consultant.trimmed() + u')'
                                             : consultant + u'(' + type + u')';
            }
        } else if (hasDoctorType(l.doctype)) {
            description = l.description.trimmed() + u' ' + doctorType(l.doctype);
        }
        // roomDaysShown must be tested too: without it both codes were never read, are equally
        // empty, and every line would pass for a room. The quantity shown already includes days
        // added for an open stay.
        if (r.roomDaysShown && l.icode.trimmed().toUpper() == l.power.trimmed().toUpper())
            description += u'(' + nullToText(l.qty) + QStringLiteral(" Days)");
        // Tested after the open stay was charged afresh, since that can change the concession. The
        // narrow form shows no concession, so the gross amount goes into the net total as well.
        if (r.dptcons != 0) {
            r.print(wide(description, l.amt, l.amt * l.consp / 100, l.net, false, true));
            r.serviceNetTotal += l.net;
        } else {
            r.print(narrow(description, l.amt, false, true));
            r.serviceNetTotal += l.amt;
        }
        r.serviceTotal += l.amt;
        r.lastDepartment = l.dname;
    }

    // The first consultant line of the bill prints the groups for all of them, read afresh from
    // the database. The later ones find the flag set and print nothing.
    void consultants5(const BillLine& l)
    {
        if (r.consultantGroupDone) {
            r.lastDepartment = l.dname;
            return;
        }
        r.consultantGroupDone = true;
        // The consultant departments printed line by line; one printed as a department total
        // shows there and not here as well.
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select billtr.icode, billtr.doctype, billtr.amt, billtr.consp from billtr "
                           "inner join service on service.code = billtr.icode "
                           "inner join dmast on dmast.code = service.grp "
                           "where billtr.patno = ? and dmast.type = '3' and (dmast.reqdetl is null or "
                           "upper(trim(dmast.reqdetl)) <> 'N') order by billtr.icode, billtr.doctype"),
            {r.regNo}));
        if (!rs.eof()) {
            // The first row names the first group, so the loop does not close an empty one at its
            // start.
            QString code = fieldText(rs, "icode"), type = fieldText(rs, "doctype");
            double gross = 0, cons = 0, net = 0;
            // Neighbouring rows whose codes differ only in case or outer blanks belong to one
            // group.
            const auto key = [](const QString& s) { return s.trimmed().toUpper(); };
            for (; !rs.eof(); rs.moveNext()) {
                const QString rowCode = fieldText(rs, "icode"), rowType = fieldText(rs, "doctype");
                const double amt = num(rs, "amt"), consp = num(rs, "consp");
                // A group ends where the code or the type changes, which relies on the order of
                // the query. It is closed under its old code before the new one is taken over.
                if (key(rowCode) != key(code) || key(rowType) != key(type)) {
                    closeGroup(code, type, gross, cons, net, false);
                    code = rowCode;
                    type = rowType;
                    gross = cons = net = 0;
                }
                gross += amt;
                cons += amt * consp / 100;
                net += amt * (100 - consp) / 100;
            }
            // No row follows the last group to close it, so it is closed here.
            closeGroup(code, type, gross, cons, net, true);
        }
        r.lastDepartment = l.dname;
    }

    // Prints one group of charges with the same consultant and doctor type, and adds its gross and
    // net to the service totals.
    void closeGroup(const QString& code, const QString& type, double gross, double cons, double net, bool last)
    {
        QString description = r.reads->consultantName(code).trimmed();
        if (hasDoctorType(type))
            description += QStringLiteral(" (") + doctorType(type) + u')';
        // A group of zero before the last takes no number and leaves the totals alone. The last
        // group takes a number even at zero, but prints nothing then.
        if (!last && gross == 0)
            return;
        raiseSerial(r.serial);
        r.serviceTotal += gross;
        r.serviceNetTotal += net;
        if (gross == 0)
            return;
        if (r.dptcons > 0)
            r.print(wide(description, gross, cons, net, false, true));
        else
            r.print(narrow(description, gross, false, false));
    }

    // The first line of the department that arrives prints the total of all its lines, summed from
    // the database; the later ones find its mark and print nothing.
    void departmentTotal5(const BillLine& l)
    {
        // The braces keep one code from being found inside another: "{1}" does not occur in
        // "{12}".
        const QString mark = u'{' + l.dcode + u'}';
        if (!r.summarisedDepartments.contains(mark)) {
            double oldGross = 0, newGross = 0, oldCons = 0, newCons = 0;
            Recordset rs = openRecordset(departmentLines(
                QStringLiteral("billtr.consp, billtr.fromdate, billtr.packstdate, billtr.packendate, billtr.packcode, "
                               "billtr.amt, billtr.adate, billtr.qty, billtr.rate"),
                r.regNo, l.dcode));
            for (; !rs.eof(); rs.moveNext()) {
                const double amt = num(rs, "amt"), consp = num(rs, "consp");
                const double cons = amt * consp / 100;
                // Stays at the stored amount unless an open stay on a daily bill has more days
                // than its quantity. Rate 300 with quantity 2 and three days gives 900 in place of
                // 600.
                double raised = amt;
                if (r.dailybill && fieldText(rs, "adate").toUpper() == u"N") {
                    const double days = daysUpToBill(toDateValue(rs.value(QStringLiteral("fromdate"))),
                                                     fieldText(rs, "packcode"),
                                                     toDateValue(rs.value(QStringLiteral("packendate"))),
                                                     toDateValue(rs.value(QStringLiteral("packstdate"))), num(rs, "rate"));
                    if (days > num(rs, "qty"))
                        raised = days * num(rs, "rate");
                }
                oldGross += amt;
                newGross += raised;
                oldCons += cons;
                newCons += consp * raised / 100;
            }
            // Marked even when the total is zero, so the query runs once for each department.
            r.summarisedDepartments += mark;
            // Only the differences go into the run's total and concession. This comes before the
            // choice of form below, which depends on the new concession.
            r.totalamt += newGross - oldGross;
            r.dptcons += newCons - oldCons;
            // A department that sums to zero prints no line and takes no number.
            if (newGross != 0) {
                raiseSerial(r.serial);
                r.serviceTotal += newGross;
                r.serviceNetTotal += newGross - newCons;
                const bool wideForm = r.dailybill ? r.dptcons != 0 : r.dptcons > 0;
                r.print(wideForm ? wide(l.dname, newGross, newCons, newGross - newCons, true, true)
                                 : narrow(l.dname, newGross, true, true));
            }
        }
        r.lastDepartment = l.dname;
    }

    // ---- layouts 2 and 3 ----

    QString item(const QString& date, const QString& description, double rate, const QString& qty, double amt)
    {
        // Both forms come to 79 characters: 11 + 1 + 38 + 11 + 1 + 4 + 1 + 12 with the date, and
        // 50 + 12 + 1 + 3 + 1 + 12 without it. The quantity passed in must already have the width
        // of its layout, 4 or 3.
        if (r.billType == u"2")
            return padLeft(date, 11) + u' ' + padLeft(description, 38) + fittedAmount(rate, 11) + u' ' + qty + u' ' +
                   fittedAmount(amt, 12);
        return padLeft(description, 50) + fittedAmount(rate, 12) + u' ' + qty + u' ' + fittedAmount(amt, 12);
    }

    QString quantity(double qty, bool fitted)
    {
        // These widths are the ones item() counts on. fitted makes a difference only in layout 3,
        // where room lines set it and package and service lines do not.
        if (r.billType == u"2")
            return formatNumberToWidth(qty, 4);
        return fitted ? formatNumberToWidth(qty, 3) : count(qty, 3);
    }

    void heading(const QString& dname, int width) { r.print(bold(padLeft(dname, width))); }

    // Twelve blanks are the date column of layout 2 and the blank after it, so the range stands
    // under the description.
    void range(const QString& from, const QString& to) { r.print(spaces(12) + from + QStringLiteral(" to ") + to); }

    void layout23(BillLine& l)
    {
        // The room test comes first, so a line whose service code equals both its room code and
        // its package code prints as a room.
        const auto same = [](const QString& a, const QString& b) { return a.trimmed().toUpper() == b.trimmed().toUpper(); };
        if (same(l.icode, l.power))
            roomLine(l);
        else if (same(l.packcode, l.icode))
            packageLine(l);
        else
            ordinaryLine(l);
    }

    void roomLine(BillLine& l)
    {
        // As in ordinary5, an open stay on a daily bill is only ever raised: rate 800 with
        // quantity 1 and three days gives 2400, and the bill total grows by 1600. These layouts
        // print gross amounts, so no net is worked out again.
        if (r.dailybill && l.adate == u"N") {
            const double days = daysUpToBill(l.fromDate, l.packcode, l.packEnd, l.packStart, l.rate);
            if (days > l.qty) {
                const double oldAmount = l.amt;
                l.qty = days;
                l.amt = l.rate * l.qty;
                r.totalamt += l.amt - oldAmount;
            }
        }
        r.serviceTotal += l.amt;
        // The escape codes turn double-strike on and off. They stand outside the cut to 39
        // characters, so a long description cannot cut off the one that ends it.
        if (r.headType == u"1") {
            r.print(QStringLiteral("\x1bG") + l.fromText + u' ' +
                    (QStringLiteral("Room Rent for ") + l.description + spaces(40)).left(39) + QStringLiteral("\x1bH") +
                    layout1Figures(l.qty, l.rate, l.amt));
        } else {
            // Layout 3 repeats the department's name above every room line when the department
            // asks for it; layout 2 prints it once, above the first room line of the bill.
            if (r.billType == u"3" && l.reqnmbill == u"Y")
                heading(l.dname, 49);
            if (r.billType == u"2" && r.firstRoomLine) {
                heading(l.dname, 49);
                r.firstRoomLine = false;
            }
            r.print(bold(item(l.fromText, l.description, l.rate, quantity(l.qty, true), l.amt)));
            if (r.billType == u"2") {
                const bool open = l.adate == u"N";
                if (!open) {
                    QString end = l.toText;
                    // With the setting on, the day of leaving is not shown: a stay from the 3rd to
                    // the 7th prints as 3rd to 6th. A stay that ends on its first day keeps its
                    // end, which would otherwise fall before its start.
                    if (isYes(getTuning(QStringLiteral("sylessroom"), QStringLiteral("N"))) && end != l.fromText)
                        end = billDate(l.toDate.addDays(-1), QStringLiteral("dd/MMM/yyyy"));
                    range(l.fromText, end);
                } else if (r.dailybill) {
                    // An open stay has no end to print, so a daily bill shows its own date. Any
                    // other bill prints no range for it.
                    range(l.fromText, billDate(r.dailybilldate, QStringLiteral("dd/MMM/yyyy")));
                }
                // The package dates belong under a range, so the condition holds in just the two
                // cases above that print one.
                if ((!open || r.dailybill) && !l.packcode.trimmed().isEmpty())
                    r.print(spaces(11) + QStringLiteral(" Under Package from ") +
                            billDate(l.packStart, QStringLiteral("dd-MMM")) + QStringLiteral(" to ") +
                            billDate(l.packEnd, QStringLiteral("dd-MMM")));
            }
        }
        // Called after the room's own line is printed, so that its charges stand below it.
        roomCharges(l);
    }

    // The charges made inside this stay of the room: those dated from its day up to the day the
    // next stay in the same room begins (the first stay also takes any dated earlier), so that
    // every one of them prints once, under its stay.
    void roomCharges(const BillLine& room)
    {
        // Stays and charges are compared by day, without the time.
        const QDate start = room.fromDate.date();
        // Stays invalid when no later stay in this room follows; the charges then have no upper
        // limit.
        QDate nextStay;
        bool firstStay = true;
        for (Recordset stays = openRecordset(SqlFragment(
                 QStringLiteral("select fromdate, sno from billtr where patno = ? and icode = power and icode = ? "
                                "order by fromdate, sno"),
                 {r.regNo, room.icode}));
             !stays.eof(); stays.moveNext()) {
            const QDate day = toDateValue(stays.value(QStringLiteral("fromdate"))).date();
            const bool self = fieldText(stays, "sno") == room.sno;
            if (!self && (day < start || (day == start && fieldText(stays, "sno") < room.sno)))
                firstStay = false;
            // The stays come in order of date, so the first later day found is the nearest one.
            if (!self && day > start && !nextStay.isValid())
                nextStay = day;
        }
        // The room's own lines are left out, as their two codes are equal. The left join keeps a
        // charge without a SERVICE row, which then shows its own description.
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select coalesce(service.name, billtr.descr) as servname, billtr.fromdate, billtr.adate, "
                           "billtr.qty, billtr.rate, billtr.amt from billtr "
                           "left join service on service.code = billtr.icode "
                           "where billtr.patno = ? and billtr.power <> billtr.icode and billtr.power = ? "
                           "order by billtr.fromdate, billtr.sno"),
            {r.regNo, room.icode}));
        for (; !rs.eof(); rs.moveNext()) {
            const QDateTime from = toDateValue(rs.value(QStringLiteral("fromdate")));
            const QDate day = from.date();
            // With stays from the 1st, the 5th and the 9th, the second takes the charges of the
            // 5th to the 8th. The first also takes those dated before the 1st, and the last has no
            // end.
            if ((day < start && !firstStay) || (nextStay.isValid() && day >= nextStay))
                continue;
            const QString servname = fieldText(rs, "servname");
            const QString fromText = billDate(rs.value(QStringLiteral("fromdate")), QStringLiteral("dd/MMM/yyyy"));
            double qty = num(rs, "qty"), rate = num(rs, "rate"), amt = num(rs, "amt");
            // Header layout 1 prints each charge as stored, zero amounts included, and does not
            // raise it for an open stay.
            if (r.headType == u"1") {
                r.serviceTotal += amt;
                r.print(fromText + u' ' + (spaces(4) + servname + spaces(40)).left(41) + layout1Figures(qty, rate, amt));
                continue;
            }
            if (r.dailybill && room.adate == u"N") {
                // The days run from the charge's own date and are counted with the room's rate,
                // but the new amount uses the charge's rate: 50 a day with quantity 1 and three
                // days gives 150, and the bill total grows by 100.
                const double days = daysUpToBill(from, r.packcode, r.packdateto, zeroDate(), room.rate);
                if (days > qty) {
                    const double raised = rate * days;
                    r.totalamt += raised - amt;
                    qty = days;
                    amt = raised;
                }
            }
            // Tested after the raise, so a charge stored as zero still prints when the added days
            // give it an amount.
            if (amt == 0)
                continue;
            r.serviceTotal += amt;
            if (r.billType == u"2")
                r.print(item(fromText, servname, rate, formatNumberToWidth(qty, 4), amt));
            else
                r.print(item(fromText, servname, rate, count(qty, 3), amt));
        }
    }

    void packageLine(const BillLine& l)
    {
        // The name is repeated above each package line in layout 3 if the department asks for it,
        // and printed once for all of them in layout 2.
        if ((r.billType == u"3" && l.reqnmbill == u"Y") || (r.billType == u"2" && r.firstPackageLine)) {
            heading(l.dname, 50);
            if (r.billType == u"2")
                r.firstPackageLine = false;
        }
        r.serviceTotal += l.amt;
        r.print(bold(item(l.fromText, l.description, l.rate, quantity(l.qty, false), l.amt)));
        if (r.billType == u"2")
            range(l.fromText, l.toText);
    }

    void ordinaryLine(BillLine& l)
    {
        double departmentTotal = 0;
        const QString mark = u'{' + l.dcode + u'}';
        // The sum is read once, at the first service line of a summarised department; for its
        // later lines departmentTotal stays 0.
        if (l.detail == u"N" && !r.summarisedDepartments.contains(mark)) {
            // The department's lines that the loop shows as service lines: not the charges made
            // inside a room (they print under it) nor package lines.
            Recordset rs = openRecordset(
                departmentLines(QStringLiteral("sum(billtr.amt) as total"), r.regNo, l.dcode) +
                QStringLiteral(" and ") + sqlTrimLength(SqlFragment(QStringLiteral("billtr.power"))) +
                QStringLiteral(" = 0 and (billtr.packcode is null or billtr.packcode <> billtr.icode)"));
            departmentTotal = rs.eof() ? 0 : num(rs, "total");
            r.summarisedDepartments += mark;
        }
        const bool layout1 = r.headType == u"1";
        // Only service lines set lastDepartment in these layouts, so a room or package line
        // between two services of one department does not bring the name again.
        if (l.dname != r.lastDepartment) {
            // Header layout 1 shows every line, even in a department marked for a total, and
            // leaves the sum unused.
            if (layout1) {
                heading(l.dname, 50);
                layout1Line(l);
            } else if (l.detail == u"N") {
                if (r.billType == u"2")
                    r.print(QString());
                // Also zero when the department was already totalled earlier in the bill and comes
                // up again, so its total is neither printed nor counted twice.
                if (departmentTotal != 0) {
                    r.serviceTotal += departmentTotal;
                    // The blanks stand in for the rate and quantity columns of layout 3 (50 + 12 +
                    // 1 + 3 + 1), which puts the total under the amounts.
                    r.print(bold(padLeft(l.dname, 50)) + spaces(12) + u' ' + spaces(3) + u' ' +
                            fittedAmount(departmentTotal, 12));
                }
            } else {
                if (r.billType == u"2") {
                    r.print(QString());
                    heading(l.dname, 50);
                } else if (l.reqnmbill == u"Y") {
                    heading(l.dname, 50);
                }
                detailLine(l);
            }
        } else if (layout1) {
            layout1Line(l);
        } else if (l.detail != u"N") {
            // Further lines of a summarised department print nothing, as the total already holds
            // them.
            detailLine(l);
        }
        r.lastDepartment = l.dname;
    }

    void layout1Line(const BillLine& l)
    {
        // Zero amounts print here too, unlike in detailLine.
        r.serviceTotal += l.amt;
        // The blanks added when the line was read make the description at least 38 characters
        // long, so the figures line up.
        r.print(l.fromText + u' ' + l.description.left(38) + u' ' + layout1Figures(l.qty, l.rate, l.amt));
    }

    void detailLine(const BillLine& l)
    {
        // The caller may have printed the department's heading already; only the line itself is
        // left out.
        if (l.amt == 0)
            return;
        r.serviceTotal += l.amt;
        QString description = l.description;
        if (hasDoctorType(l.doctype))
            description = l.description.trimmed() + u'(' + doctorType(l.doctype) + u')';
        r.print(item(l.fromText, description, l.rate, quantity(l.qty, false), l.amt));
    }
};

}  // namespace

// Clears what the bodies track from line to line, so that nothing carries over from a body laid
// before. The running totals are not cleared here: the bodies add to whatever they hold.
void IpdBillRun::layBody()
{
    lastDepartment.clear();
    serial = 0;
    consultantGroupDone = false;
    firstRoomLine = firstPackageLine = true;
    summarisedDepartments.clear();
    Bodies bodies(*this);
    const bool layout5 = billType == u"5";
    // Layouts 2 and 3 need the room and service codes on each line to tell rooms, packages and
    // services apart; layout 5 needs them only to show room days.
    const LineColumns columns(lines, *reads, layout5, !layout5 || roomDaysShown);
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        // Each row gets a fresh copy, so charging an open stay anew changes the copy and the run's
        // totals, not the rows read.
        BillLine line = readLine(lines, columns, *reads, summarised);
        bodies.line(line);
    }
}

}  // namespace vitalora
