#include "billing/bill_amount.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <algorithm>
#include <optional>

namespace vitalora {

QDateTime openStayEnd(const QDateTime& asOf)
{
    return QDateTime(asOf.date(), QTime(23, 59));
}

double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const CheckoutRules& rules, const StayContext& context)
{
    RoomStay running = stay;
    running.to = openStayEnd(asOf);
    bool halfday = false;
    return std::max(roomDays(patno, running, halfday, false, rules, context), storedDays);
}

double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const std::function<StayContext()>& stays)
{
    RoomStay running = stay;
    running.to = openStayEnd(asOf);
    bool halfday = false;
    return std::max(roomDays(patno, running, halfday, false, stays), storedDays);
}

bool ProvisionalLine::isOpenStay() const
{
    return !power.trimmed().isEmpty() && adate.toUpper() == u"N";
}

BillFigures provisionalFigures(const QList<ProvisionalLine>& lines, double billConcession,
                               const std::function<double(const ProvisionalLine&)>& openStayDays, bool roundOff)
{
    double gross = 0;
    double charged = 0;          // the concession the amount takes: an open stay's at its days
    double storedConcession = 0; // the concession shown: an open stay's of its stored amount
    for (const ProvisionalLine& line : lines) {
        // Every open stay is charged afresh (a registration may hold more than one) in place of
        // its stored charge, at its own percent; the stored days are a minimum.
        const double amount = line.isOpenStay() ? std::max(openStayDays(line), line.qty) * line.rate : line.amt;
        gross += amount;
        charged += line.consp * amount / 100;
        storedConcession += line.consp * line.amt / 100;
    }
    // The lines' concession is money in paise, as the bill window and the stored totals hold it.
    BillFigures figures;
    figures.amount = gross - roundHalfEven(charged, 2) - billConcession;
    figures.gross = gross;
    figures.concession = storedConcession + billConcession;
    if (roundOff) {
        figures.amount = roundHalfEven(figures.amount);
        figures.gross = roundHalfEven(figures.gross);
    }
    return figures;
}

namespace {

QList<ProvisionalLine> readProvisionalLines(const QString& patno)
{
    QList<ProvisionalLine> lines;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patno, power, adate, fromdate, packcode, packstdate, packendate, qty, rate, consp, amt "
                       "from billtr where patno = ? and (status is null or status <> 'C') order by fromdate"),
        {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext()) {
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
        lines.append(line);
    }
    return lines;
}

}  // namespace

double roundedOpdConcession(double lineConcession)
{
    return roundHalfEven(lineConcession, isYes(getTuning(QStringLiteral("syrndcons"), QStringLiteral("Y"))) ? 0 : 2);
}

BillFigures actualBillFigures(double amt, double consa, double dptcons)
{
    BillFigures figures;
    figures.amount = amt;
    figures.concession = consa + dptcons;
    figures.gross = amt + figures.concession;
    return figures;
}

double billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross, double& concession)
{
    Recordset bill = openRecordset(
        SqlFragment(QStringLiteral("select typ, discharge, amt, consa, dptcons, servicetaxamt from bills where patno = ?"),
                    {patno.trimmed()}));
    QString typ, discharge;
    double amt = 0, consa = 0, dptcons = 0, tax = 0;
    if (!bill.eof()) {
        typ = nullToText(bill.value(QStringLiteral("typ"))).toUpper();
        discharge = nullToText(bill.value(QStringLiteral("discharge"))).toUpper();
        amt = toNumber(bill.value(QStringLiteral("amt")));
        consa = toNumber(bill.value(QStringLiteral("consa")));
        dptcons = toNumber(bill.value(QStringLiteral("dptcons")));
        tax = toNumber(bill.value(QStringLiteral("servicetaxamt")));
    }
    if (typ.trimmed() == u"I" && discharge.trimmed() == u"Y")
        billKind = QStringLiteral("ACT");

    const QString kind = billKind.trimmed().toUpper();
    if (kind == u"ACT") {
        const BillFigures stored = actualBillFigures(amt, consa, dptcons);
        concession = stored.concession;
        gross = stored.gross;
        return stored.amount;
    }
    if (kind != u"PROV") {
        msgBox(QStringLiteral("THE TYPE OF BILL") + billKind + QStringLiteral("IS NOT CORRECT, CONTACT VENDOR"));
        return 0;
    }

    const QList<ProvisionalLine> lines = readProvisionalLines(patno);
    std::optional<CheckoutRules> rules;
    std::optional<StayContext> context;
    const auto openStayDays = [&](const ProvisionalLine& line) {
        roomAsOf = openStayEnd(roomAsOf);
        if (!rules) {
            rules = readCheckoutRules();
            context = rules->type == checkout::PeriodsFromCheckoutHour ? readStayContext(line.patno) : StayContext();
        }
        const RoomStay stay{line.fromDate, {}, line.packcode, line.packStart, line.packEnd, 0};
        return openStayDaysAsOf(line.patno, stay, line.qty, roomAsOf, *rules, *context);
    };
    const bool roundOff = isYes(getTuning(QStringLiteral("syrndoff"), QStringLiteral("N")));
    BillFigures figures = provisionalFigures(lines, consa, openStayDays, roundOff);
    if (typ.trimmed() == u"I" && tax != 0) {
        // The tax the last save stored, as the IPD window adds it to the net.
        figures.amount += tax;
        if (roundOff)
            figures.amount = roundHalfEven(figures.amount);
    } else if (typ.trimmed() != u"I") {
        // An OPD bill's line concessions are rounded as its save rounds them (syrndcons), so that
        // every balance is the amount the bill was made out for.
        const double lineConcession = figures.concession - consa;
        const double rounded = roundedOpdConcession(lineConcession);
        figures.amount += roundHalfEven(lineConcession, 2) - rounded;
        if (roundOff)
            figures.amount = roundHalfEven(figures.amount);
        figures.concession = rounded + consa;
    }
    gross = figures.gross;
    concession = figures.concession;
    return figures.amount;
}

}  // namespace vitalora
