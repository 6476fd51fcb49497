#pragma once
// Opening balances of ledgers and items, the rate history and the barcode series of items: what
// the party and item master hooks (masters/account_masters.h) post besides the master row. Each
// runs inside the caller's Transaction, so that the master row and its voucher or stock lines are
// saved together or not at all.

#include <QString>

namespace vitalora {

// The ledger's opening-balance voucher (class "OP") replaced: the voucher of its first stored "OP"
// line is deleted (its lines taken back out of the balances), and an opening balance above 0 is
// posted anew: the ledger on side (D or C) and the ledger of setting sygnopbalac (default
// DIFFOPBA) on the other side, both dated 1 January 1900 under a new "OP" voucher code. A refused
// posting raises saveVoucher's error after its messages.
void createopbalvoucherclient(const QString& acode, double curropbal, const QString& curropbaldc);

// The item's opening stock (class "IO", bill "OPBAL", direction R, dated 1 January 1900) replaced
// by one line of the quantity, on the account code.
void createopbalitem(const QString& icode, const QString& acode, double curropbal);

// One ITEMHISTORY row: the item's new and previous rate, today's date, the item's group and the
// kind of change (N new, I increased, D decreased, blank from the multi-row updater).
void createItemhistory(const QString& icode, double irate, double prvrate, const QString& typ);

// The next number of the barcode series "BAR" that no item carries. A series whose next number is
// not above the last one drawn is used up: the user is asked for a new number, which the series
// takes while it still stands at the last number drawn. Blank when the series has no number or
// the user gives none. Inside the caller's Transaction the series stays locked until it ends, and
// a save that fails gives the number back.
QString drawBarcode();

// The text of the setting as the opening stock's account code (syimopbalac, default blank).
QString openingStockAccount();

}  // namespace vitalora
