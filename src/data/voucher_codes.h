#pragma once
// Accounts voucher codes and client lock dates.
//
// Voucher codes: the daily preset form (setting syvpreset Y) is the series prefix, the year's last
// digit, the month letter (A-L), the day character (1-9, then A-V for 10-31) and a three-digit
// serial (BK4C7001); the running form is the prefix and a six-digit serial (BK000001). The bank
// types BP and BR share the prefix BK, the cash types CP and CR the prefix CA; any other type is its
// own prefix.
//
// Client locks: once a client's accounts are closed up to a day (a clientlock row; the latest
// counts), and while the setting sylmclosing is Y, no line of that client dated on or before that
// day may be written or removed, and no voucher or bill that already has a line in a locked
// period may be rewritten.

#include <QDateTime>
#include <QString>

namespace vitalora {

class Connection;

inline const QString kNoNewVoucherNumber = QStringLiteral("No new number can be generated in series so using XX series");

// A voucher code of the type's series that no voucher line uses and no other program has been
// given: the code after the highest one of the series (of the voucher day, in the preset form),
// moved past the codes already taken. When the series' digits run out the search goes on in the
// XX series (after saying so). voucherDate of 01/Jan/1900 means now, and is set to it.
// connection: null for the shared one. The code is recorded as handed out (COUNTERDETAIL), inside
// the caller's transaction when there is one.
QString nextVoucherCode(const QString& voucherType, QDateTime& voucherDate, Connection* connection = nullptr,
                        bool skipPreset = false);

// The moment a client's lock ends: the start of the day after its latest lock day; 1 January 1800
// when the client has no lock.
QDateTime clientLockDate(const QString& client);

// True when the posting may go ahead; False after telling the user which lock refuses it.
bool checkClientLock(const QString& client, const QString& billNumber, const QString& voucherType,
                     const QString& voucherCode, const QDateTime& voucherDate);

}  // namespace vitalora
