/*
 * Works out what a registration's bill comes to, either from the totals stored in BILLS or afresh
 * from its BILLTR lines. billAmount reads the stored row and passes it to billAmountOf, which
 * settles the kind of bill and calls back for provisional figures only when they are needed. That
 * callback reads the lines, sums them in ProvisionalSums and lets chargeOpenStays put a fresh
 * charge in place of the stored one for each open room stay. The end of a running stay has to be
 * fixed by openStayEnd before roomDays can count it. Nothing is kept between calls.
 */
#include "billing/bill_amount.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <algorithm>
#include <optional>

namespace vitalora {

// Asked at 14:20 on the 5th, a figure as of the 3rd at 10:00 ends at 23:59 on the 3rd, while one
// as of the 5th at 09:00 ends at 14:20 on the 5th.
QDateTime openStayEnd(const QDateTime& asOf, const QDateTime& now)
{
    // A figure as of a past day charges that whole day; one taken today (or for a later day)
    // charges up to the server's moment, as the windows do.
    return asOf.date() < now.date() ? localDateTime(asOf.date(), QTime(23, 59)) : now;
}

QDateTime openStayEnd(const QDateTime& asOf)
{
    // Each call reads the server's clock again. A caller that charges several stays passes its own
    // now, so that they all end at the same moment.
    return openStayEnd(asOf, serverDate());
}

double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const CheckoutRules& rules, const StayContext& context)
{
    // The end is set on a copy, so the caller's stay keeps its own.
    RoomStay running = stay;
    running.to = openStayEnd(asOf);
    bool halfday = false;
    return std::max(roomDays(patno, running, halfday, false, rules, context), storedDays);
}

namespace {

RoomStay runningStay(const RoomStay& stay, const QDateTime& asOf, const QDateTime& now)
{
    RoomStay running = stay;
    // An invalid now means the caller has not read the clock, so the overload that reads it is
    // used.
    running.to = now.isValid() ? openStayEnd(asOf, now) : openStayEnd(asOf);
    return running;
}

}  // namespace

double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const std::function<StayContext()>& stays, const QDateTime& now)
{
    bool halfday = false;
    // The function stays is passed on uncalled, which leaves it to roomDays whether the context is
    // fetched. With 3 stored days a count of 2 still gives 3.
    return std::max(roomDays(patno, runningStay(stay, asOf, now), halfday, false, stays), storedDays);
}

double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const CheckoutRules& rules, const std::function<StayContext()>& stays, const QDateTime& now)
{
    bool halfday = false;
    return std::max(roomDays(patno, runningStay(stay, asOf, now), halfday, false, rules, stays), storedDays);
}

bool ProvisionalLine::isOpenStay() const
{
    // Both conditions are needed: a line without a room code is no stay, even with adate N. A null
    // room code was read as empty text and so fails here too.
    return !power.trimmed().isEmpty() && adate.toUpper() == u"N";
}

void ProvisionalSums::add(const ProvisionalLine& line)
{
    // Every open stay is charged afresh (a registration may hold more than one).
    if (line.isOpenStay())
        leaveOut(line);
    // For an open stay this puts back what leaveOut has just taken, so its gross and net come to
    // nothing and only its concession remains. With amt 1000 and consp 10, gross goes down and up
    // by 1000, net by 900, and lineConcession gains 100.
    gross += line.amt;
    lineConcession += line.consp * line.amt / 100;
    net += line.amt - line.consp * line.amt / 100;
}

void ProvisionalSums::leaveOut(const ProvisionalLine& openStay)
{
    // This must stay the same sum that add makes for net, or a remainder of the stored charge
    // would be left beside the fresh one.
    net -= openStay.amt * (1 - openStay.consp / 100);
    gross -= openStay.amt;
}

// Example: other lines of gross 500 and net 450, and an open stay at rate 1000 with 10 percent
// concession, stored for 2 days and now at 3. The sums hold gross 500, net 450 and lineConcession
// 250. The stay adds 3000 gross and 300 concession, so charged is 350. With a bill concession of
// 100 the gross is 3500, the amount 3050 and the concession shown 350.
BillFigures chargeOpenStays(const ProvisionalSums& sums, const QList<ProvisionalLine>& openStays, double billConcession,
                            const std::function<double(const ProvisionalLine&)>& openStayDays, bool roundOff)
{
    double openGross = 0;
    double openConcession = 0;
    for (const ProvisionalLine& line : openStays) {
        // The stored days are a minimum.
        const double days = std::max(openStayDays(line), line.qty);
        openGross += line.rate * days;
        openConcession += days * line.rate * line.consp / 100;
    }
    // The concession the amount takes (the other lines' and each open stay's at its days) is money
    // in paise, as the bill window and the stored totals hold it; the concession shown keeps the
    // open stays' of their stored amounts.
    const double charged = sums.gross - sums.net + openConcession;
    BillFigures figures;
    figures.gross = openGross + sums.gross;
    figures.amount = figures.gross - roundHalfEven(charged, 2) - billConcession;
    figures.concession = sums.lineConcession + billConcession;
    // Rounding comes last, on the finished totals, and leaves the concession as it is. An amount
    // of 1250.5 becomes 1250 and 1251.5 becomes 1252.
    if (roundOff) {
        figures.amount = roundHalfEven(figures.amount);
        figures.gross = roundHalfEven(figures.gross);
    }
    return figures;
}

BillFigures provisionalFigures(const QList<ProvisionalLine>& lines, double billConcession,
                               const std::function<double(const ProvisionalLine&)>& openStayDays, bool roundOff)
{
    ProvisionalSums sums;
    QList<ProvisionalLine> openStays;
    for (const ProvisionalLine& line : lines) {
        // An open stay goes both into the sums, which keep only its concession, and into the list,
        // from which it is charged. Leaving out either step would lose one of the two.
        sums.add(line);
        if (line.isOpenStay())
            openStays.append(line);
    }
    return chargeOpenStays(sums, openStays, billConcession, openStayDays, roundOff);
}

double openStayDays(const ProvisionalLine& line, QDateTime& roomAsOf, const CheckoutRules& rules,
                    const StayContext& context, const QDateTime& now)
{
    // The end is written back to the caller's variable before the stay is built from it. Further
    // stays valued with the same variable and the same now get the same end again.
    roomAsOf = openStayEnd(roomAsOf, now);
    RoomStay stay{line.fromDate, roomAsOf, line.packcode, line.packStart, line.packEnd, 0};
    bool halfday = false;
    // The stored days are not applied as a minimum here; chargeOpenStays does that.
    return roomDays(line.patno, stay, halfday, false, rules, context);
}

// The null test is needed because in SQL a null status compared with 'C' is neither true nor
// false, and the line would drop out. The brackets hold the "or" together when the text follows an
// "and".
const char* const kLiveLine = "(status is null or status <> 'C')";

// provisionalLineOf looks up each of these names, so a column added or renamed here has to change
// there too.
const char* const kProvisionalLineColumns =
    "patno, power, adate, fromdate, packcode, packstdate, packendate, qty, rate, consp, amt";

ProvisionalLine provisionalLineOf(const Recordset& rs)
{
    ProvisionalLine line;
    line.patno = nullToText(rs.value(QStringLiteral("patno")));
    line.power = nullToText(rs.value(QStringLiteral("power")));
    line.adate = nullToText(rs.value(QStringLiteral("adate")));
    line.fromDate = toDateValue(rs.value(QStringLiteral("fromdate")));
    line.packcode = nullToText(rs.value(QStringLiteral("packcode")));
    line.packStart = toDateValue(rs.value(QStringLiteral("packstdate")));
    line.packEnd = toDateValue(rs.value(QStringLiteral("packendate")));
    line.qty = toNumber(rs.value(QStringLiteral("qty")));
    line.rate = toNumber(rs.value(QStringLiteral("rate")));
    line.consp = toNumber(rs.value(QStringLiteral("consp")));
    line.amt = toNumber(rs.value(QStringLiteral("amt")));
    return line;
}

namespace {

QList<ProvisionalLine> readProvisionalLines(const QString& patno)
{
    QList<ProvisionalLine> lines;
    // The fixed order by fromdate also fixes the order in which the amounts are added up. A
    // registration without live lines gives an empty list.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + QString::fromLatin1(kProvisionalLineColumns) +
                                                 QStringLiteral(" from billtr where patno = ? and ") +
                                                 QString::fromLatin1(kLiveLine) + QStringLiteral(" order by fromdate"),
                                             {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext())
        lines.append(provisionalLineOf(rs));
    return lines;
}

} // namespace

int opdConcessionDecimals()
{
    // An unset setting counts as Y. A concession of 12.35 then becomes 12; with the setting off it
    // stays 12.35.
    return isYes(getTuning(QStringLiteral("syrndcons"), QStringLiteral("Y"))) ? 0 : 2;
}

double roundedOpdConcession(double lineConcession)
{
    return roundHalfEven(lineConcession, opdConcessionDecimals());
}

BillFigures actualBillFigures(double amt, double consa, double dptcons)
{
    BillFigures figures;
    figures.amount = amt;
    figures.concession = consa + dptcons;
    // The stored amt is already net, so the gross is built back up: amt 900 with consa 60 and
    // dptcons 40 gives a concession of 100 and a gross of 1000.
    figures.gross = amt + figures.concession;
    return figures;
}

// storedBillColumns splits this text at its commas, so it may hold only plain column names, no
// expression with a comma in it.
const char* const kStoredBillColumns = "typ, discharge, amt, consa, dptcons, admission, servicetaxamt";

QString storedBillColumns(const QString& alias)
{
    QStringList columns;
    for (const QString& column : QString::fromLatin1(kStoredBillColumns).split(u','))
        columns.append(alias + u'.' + column.trimmed());
    return columns.join(QStringLiteral(", "));
}

StoredBill storedBillOf(const Recordset& rs)
{
    StoredBill bill;
    bill.typ = nullToText(rs.value(QStringLiteral("typ"))).toUpper();
    bill.discharge = nullToText(rs.value(QStringLiteral("discharge"))).toUpper();
    bill.amt = toNumber(rs.value(QStringLiteral("amt")));
    bill.consa = toNumber(rs.value(QStringLiteral("consa")));
    bill.dptcons = toNumber(rs.value(QStringLiteral("dptcons")));
    bill.admission = toDateValue(rs.value(QStringLiteral("admission")), QDateTime());
    bill.tax = toNumber(rs.value(QStringLiteral("servicetaxamt")));
    return bill;
}

double billAmountOf(const StoredBill& bill, QString& billKind, double& gross, double& concession,
                    const std::function<BillFigures(const StoredBill&)>& provisional)
{
    // This overrides the kind that was asked for, in the caller's variable too: a discharged IPD
    // bill is not computed afresh.
    if (bill.typ.trimmed() == u"I" && bill.discharge.trimmed() == u"Y")
        billKind = QStringLiteral("ACT");

    const QString kind = billKind.trimmed().toUpper();
    if (kind == u"ACT") {
        const BillFigures stored = actualBillFigures(bill.amt, bill.consa, bill.dptcons);
        concession = stored.concession;
        gross = stored.gross;
        return stored.amount;
    }
    if (kind != u"PROV") {
        msgBox(QStringLiteral("THE TYPE OF BILL") + billKind + QStringLiteral("IS NOT CORRECT, CONTACT VENDOR"));
        return 0;
    }
    // The callback runs only at this point, so a bill of kind ACT reads no lines.
    BillFigures figures = provisional(bill);
    // An IPD bill without stored tax matches neither branch and keeps its figures as they came.
    if (bill.typ.trimmed() == u"I" && bill.tax != 0) {
        // The tax the last save stored, as the IPD window adds it to the net.
        figures.amount += bill.tax;
        // The tax was added after the figures were rounded, so the amount is rounded once more:
        // 1000 and a tax of 50.4 give 1050.
        if (roundsBillAmounts())
            figures.amount = roundHalfEven(figures.amount);
    } else if (bill.typ.trimmed() != u"I") {
        // An OPD bill's line concessions are rounded as its save rounds them (syrndcons), so that
        // every balance is the amount the bill was made out for.
        const double lineConcession = figures.concession - bill.consa;
        // Taking bill.consa off to get the line concessions works only because provisional counted
        // it in as the bill's own concession. A callback passed to this function has to do the
        // same.
        const double rounded = roundedOpdConcession(lineConcession);
        // The amount already had the concession taken off in paise; this swaps it for the rounded
        // one. With gross 500 and line concessions of 37.25 the amount goes from 462.75 to 463, as
        // the concession falls to 37.
        figures.amount += roundHalfEven(lineConcession, 2) - rounded;
        if (roundsBillAmounts())
            figures.amount = roundHalfEven(figures.amount);
        figures.concession = rounded + bill.consa;
    }
    gross = figures.gross;
    concession = figures.concession;
    return figures.amount;
}

bool roundsBillAmounts()
{
    // An unset setting counts as N, so amounts then keep their decimals.
    return isYes(getTuning(QStringLiteral("syrndoff"), QStringLiteral("N")));
}

double billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross, double& concession)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + QString::fromLatin1(kStoredBillColumns) +
                                                 QStringLiteral(" from bills where patno = ?"),
                                             {patno.trimmed()}));
    const StoredBill bill = rs.eof() ? StoredBill() : storedBillOf(rs);
    return billAmountOf(bill, billKind, gross, concession, [&](const StoredBill& b) {
        const QList<ProvisionalLine> lines = readProvisionalLines(patno);
        // Read once for the whole bill, so that all its open stays end at the same moment.
        const QDateTime now = serverDate();
        std::optional<CheckoutRules> rules;
        std::optional<StayContext> context;
        const auto days = [&](const ProvisionalLine& line) {
            // The rules are read at the first open stay and kept for the others; a bill without
            // one never reads them. The context is filled in the same step, so it has a value
            // whenever the rules do.
            if (!rules) {
                rules = readCheckoutRules();
                // Only this checkout type needs the registration's context, so for the others an
                // empty one saves the reading.
                context =
                    rules->type == checkout::PeriodsFromCheckoutHour ? readStayContext(line.patno) : StayContext();
            }
            return openStayDays(line, roomAsOf, *rules, *context, now);
        };
        return provisionalFigures(lines, b.consa, days, roundsBillAmounts());
    });
}

} // namespace vitalora
