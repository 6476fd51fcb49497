#pragma once
// Voucher posting: saveVoucher writes one voucher (lines sharing a voucher code and a class, debits
// equal to credits) into `accounts` and moves each ledger's balance by its lines; deleteVoucher
// takes a stored voucher back out of the balances and removes it. Posting replaces: what is
// stored under the same voucher code (or bill number and class) is taken back and deleted first.
//
// Balance rule: a debit line adds its amount to its ledger's balance, a credit line takes it off;
// a stored line counts as a credit only when its drcr is exactly "C". Every change is one relative
// update of the stored balance, so that two workstations posting to one ledger lose nothing. Each
// routine runs in one Transaction (a savepoint inside the caller's): a refusal or a failure part
// way leaves the lines and the balances as they were.
//
// Amounts are taken to the paisa by the shared rounding helper: a line is written with its amount
// in paise, a line of less than half a paisa counts as 0 (neither written nor moved), and the
// debit and credit totals must agree to the paisa.

#include "accounts/voucher_lines.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

// The error number of every refusal and failure of saveVoucher.
inline constexpr int kVoucherPostingError = 1024;

// Posts the lines (in order). extraFields: "column`value" texts written as further columns of every
// line. billNo / tc: the bill's identity, or blank to go by the voucher code. True when every line
// with an amount was written; False when the voucher code is blank and no bill number is given.
// Every other refusal shows its message, then "Error in voucher posting ...", and raises error
// 1024; a line dated outside 1900-2099 or in a closed day, or a stored line of a closed day that
// the voucher replaces, raises SaveRefused (its message alone, shown by the outer save), the
// opening balances' placeholder date (class OP) excepted. A stored line whose ledger no longer exists refuses the
// posting (its amount could not be taken back). The lines' drcr is written back trimmed and upper-cased, a blank desc
// filled with the voucher's narration.
bool saveVoucher(QList<voucher>& lines, const QStringList& extraFields, const QString& billNo, const QString& tc,
                 const QString& ledgerTable);

// Takes the voucher's stored lines back out of the ledgers (codeColumn / balanceColumn of the
// table) and deletes them: by bill number and class when billNo is given, else by voucher code
// (and class when given). False when refused (blank voucher code without a bill number, a locked
// ledger); nothing changed then.
bool deleteVoucher(const QString& vcode, const QString& tc, const QString& billNo, const QString& ledgerTable,
                   const QString& codeColumn, const QString& balanceColumn);

}  // namespace vitalora
