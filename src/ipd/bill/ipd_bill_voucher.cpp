/*
 * Turns an IPD bill into balanced ledger lines. The net charges of the services and the rooms are
 * gathered by account code in one collection, each account becomes a credit, and the concession,
 * the debit for the net payable and a round-off line follow. The running total of the credits
 * decides the round-off, so it has to be worked out after every other line.
 */
#include "ipd/bill/ipd_bill_voucher.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"


namespace vitalora {

namespace {

// Adds the net charges of one grid to the amounts by account code; false at the first charge whose
// department has no account code (the rest of that grid is not counted). A line's net is its amount
// less its discount percentage, rounded once to the paisa.
bool addCharges(const BillGrid& grid, int codeColumn, int amountColumn, int discountColumn,
                Collection<Amount>& byAccount)
{
    for (int r = 0; r < grid.rowCount(); ++r) {
        // A blank code marks an unused grid row, which is passed over rather than counted as
        // incomplete.
        const QString code = grid.cell(r, codeColumn).trimmed();
        if (code.isEmpty())
            continue;
        // An amount of 500 with a discount of 10 becomes 90 percent of 500, so 450 is credited.
        const Amount net = grid.amount(r, amountColumn).percent(100 - toNumber(grid.cell(r, discountColumn)));
        const QString account = getServiceTargetCode(code).trimmed();
        if (account.isEmpty())
            return false;
        if (Amount* amount = byAccount.find(account))
            *amount += net;
        else
            byAccount.add(net, account);
    }
    return true;
}

} // namespace

IpdVoucher creaipdvoucher(const IpdBill& bill)
{
    IpdVoucher voucher;
    Collection<Amount> byAccount;
    voucher.complete =
        addCharges(bill.services, service_col::Service, service_col::Amount, service_col::Discount, byAccount);
    // The call stands left of && so that the rooms are still added when the services stopped
    // early.
    voucher.complete =
        addCharges(bill.rooms, room_col::RoomNo, room_col::Charges, room_col::Discount, byAccount) && voucher.complete;

    const auto line = [&](const QString& account, Amount amount, const QString& drcr) {
        ZqVoucher v;
        v.acode = account;
        v.amt = amount.toDouble();
        v.drcr = drcr;
        v.billno = bill.tbillno;
        v.patno = bill.Text1;
        v.PTYPE = QStringLiteral("I");
        v.tc = QStringLiteral("SI");
        v.VCODE = bill.targetLinkNo;
        v.vdate = bill.tdisdttime;
        return v;
    };
    Amount credits;
    for (qsizetype i = 1; i <= byAccount.count(); ++i) {
        voucher.lines.add(line(byAccount.keyAt(i), byAccount.item(i), QStringLiteral("C")));
        credits += byAccount.item(i);
    }
    const Amount concession = bill.tconsa;
    if (concession > Amount()) {
        voucher.lines.add(line(QStringLiteral("IPDCONS"), concession, QStringLiteral("C")));
        credits += concession;
    }
    const Amount net = bill.tnetp;
    ZqVoucher debit =
        line(bill.tpanel.trimmed().isEmpty() ? QStringLiteral("PCA") : bill.tpanel, net, QStringLiteral("D"));
    debit.refno = bill.tbillno;
    voucher.lines.add(debit);
    // With a net of 990 and credits of 1000 the line is a debit of 10; with 1000 against 990 it is
    // a credit of 10.
    if (net != credits)
        voucher.lines.add(line(QStringLiteral("RO"), net < credits ? credits - net : net - credits,
                               net < credits ? QStringLiteral("D") : QStringLiteral("C")));
    postVouchers(bill.targetLinkNo, voucher.lines, {}, QString(), QString(), QStringLiteral("CLIENT"), 0);
    return voucher;
}

} // namespace vitalora
