#include "ipd/bill/ipd_bill_voucher.h"

#include "billing/bill_checks.h"
#include "data/conversions.h"

#include <cmath>

namespace vitalora {

namespace {

double twoDecimals(double value)
{
    return roundHalfEven(value, 2);
}

// Adds the net charges of one grid to the amounts by account code; false at the first charge whose
// department has no account code (the rest of that grid is not counted).
bool addCharges(const BillGrid& grid, int codeColumn, int amountColumn, int discountColumn,
                Collection<double>& byAccount)
{
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QString code = grid.cell(r, codeColumn).trimmed();
        if (code.isEmpty())
            continue;
        const double net =
            twoDecimals(toNumber(grid.cell(r, amountColumn)) * (100 - toNumber(grid.cell(r, discountColumn))) / 100);
        const QString account = getServiceTargetCode(code).trimmed();
        if (account.isEmpty())
            return false;
        if (double* amount = byAccount.find(account))
            *amount = twoDecimals(*amount + net);
        else
            byAccount.add(net, account);
    }
    return true;
}

} // namespace

IpdVoucher creaipdvoucher(const IpdBill& bill)
{
    IpdVoucher voucher;
    Collection<double> byAccount;
    voucher.complete =
        addCharges(bill.services, service_col::Service, service_col::Amount, service_col::Discount, byAccount);
    voucher.complete =
        addCharges(bill.rooms, room_col::RoomNo, room_col::Charges, room_col::Discount, byAccount) && voucher.complete;

    const auto line = [&](const QString& account, double amount, const QString& drcr) {
        ZqVoucher v;
        v.acode = account;
        v.amt = twoDecimals(amount);
        v.drcr = drcr;
        v.billno = bill.tbillno;
        v.patno = bill.Text1;
        v.PTYPE = QStringLiteral("I");
        v.tc = QStringLiteral("SI");
        v.VCODE = bill.targetLinkNo;
        v.vdate = bill.tdisdttime;
        return v;
    };
    double credits = 0;
    for (qsizetype i = 1; i <= byAccount.count(); ++i) {
        voucher.lines.add(line(byAccount.keyAt(i), byAccount.item(i), QStringLiteral("C")));
        credits += twoDecimals(byAccount.item(i));
    }
    const double concession = toNumber(bill.tconsa);
    if (concession > 0) {
        voucher.lines.add(line(QStringLiteral("IPDCONS"), concession, QStringLiteral("C")));
        credits += twoDecimals(concession);
    }
    const double net = toNumber(bill.tnetp);
    ZqVoucher debit =
        line(bill.tpanel.trimmed().isEmpty() ? QStringLiteral("PCA") : bill.tpanel, net, QStringLiteral("D"));
    debit.refno = bill.tbillno;
    voucher.lines.add(debit);
    if (twoDecimals(net) != twoDecimals(credits))
        voucher.lines.add(line(QStringLiteral("RO"), std::fabs(net - credits),
                               net < credits ? QStringLiteral("D") : QStringLiteral("C")));
    postVouchers(bill.targetLinkNo, voucher.lines, {}, QString(), QString(), QStringLiteral("CLIENT"), 0);
    return voucher;
}

} // namespace vitalora
