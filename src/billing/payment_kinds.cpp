/*
 * Turns a kind number, and for payments a sub-kind, into its ptype codes, and builds on those
 * codes the value-list texts, the receipt-claim kinds and the sign a row takes in collections.
 * paymentKindCodes is the shared source: a code added there reaches the list texts and
 * collectedAmount together. Captions are kept apart in paymentTypeCaption, so a new code needs its
 * own entry there.
 */
#include "billing/payment_kinds.h"

#include "data/ui_ports.h"

namespace vitalora {

namespace {

const QString kWrongKindMessage = QStringLiteral("You Have Selected A Wrong payment Type, Plz Contact Vendor");
// Keeps the list from being empty after a wrong kind, so a condition built on it still has a value
// to compare.
const QString kNoCode = QStringLiteral("xx");

QStringList payments(int subKind, bool extended)
{
    switch (subKind) {
    case 0:
        return extended ? QStringList{"PA", "FI", "AD", "FS", "BD", "PV", "AO"}
                        : QStringList{"PA", "FI", "AD", "FS", "BD", "PV"};
    case 1:
        return {"FS", "FI"};
    case 2:
        return {"PA", "AD", "BD"};
    case 3:
        return {"BD"};
    case 4:
        return {"PA", "AD"};
    case 5:
        return {"PV"};
    default:
        return {};
    }
}

// Debits are known to the extended lists only: kind 3 gives 'DB','DK' through paymentTypeListEx,
// but the message and 'xx' through paymentTypeList. The sub-kind is not tested here, so one out of
// range brings no message.
bool isKnownKind(int kind, bool extended)
{
    return kind >= payment_kind::Payments && kind <= (extended ? payment_kind::Debits : payment_kind::Credits);
}

// Nothing is escaped, so the codes must hold no apostrophe; they come from the literals of
// paymentKindCodes.
QString quotedList(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& code : codes)
        quoted.append(QLatin1Char('\'') + code + QLatin1Char('\''));
    return quoted.join(QLatin1Char(','));
}

QString listText(int kind, bool wrap, int subKind, bool extended, bool noQuotes)
{
    QString list;
    if (!isKnownKind(kind, extended)) {
        msgBox(kWrongKindMessage);
        list = QLatin1Char('\'') + kNoCode + QLatin1Char('\'');
    } else {
        const QStringList codes = paymentKindCodes(kind, subKind, extended);
        list = quotedList(codes);
        // The refund and debit lists carry a trailing blank that callers' statements have always had.
        if (kind == payment_kind::Refunds || kind == payment_kind::Debits)
            list += QLatin1Char(' ');
        // The number of codes decides, not the text, and the trailing blank stays: refunds with
        // wrap and noQuotes give " (RF ) ".
        if (noQuotes && codes.size() == 1)
            list.remove(QLatin1Char('\''));
    }
    return wrap ? QStringLiteral(" (") + list + QStringLiteral(") ") : list;
}

}  // namespace

const QStringList& receiptClaimKinds()
{
    // Built at the first call and kept, so the returned reference stays valid between calls. BK is
    // added by hand because it belongs to the credits.
    static const QStringList kinds = [] {
        QStringList k = paymentKindCodes(payment_kind::Refunds);
        k.append(QStringLiteral("BK"));
        return k;
    }();
    return kinds;
}

QStringList paymentKindCodes(int kind, int subKind, bool extended)
{
    switch (kind) {
    case payment_kind::Payments:
        return payments(subKind, extended);
    case payment_kind::Refunds:
        return {"RF"};
    case payment_kind::Credits:
        return extended ? QStringList{"CR", "BK", "CA", "PD", "CT", "BO"} : QStringList{"CR", "BK", "CA"};
    case payment_kind::Debits:
        return extended ? QStringList{"DB", "DK"} : QStringList{};
    default:
        return {};
    }
}

QString paymentTypeList(int kind, bool wrap, int subKind)
{
    return listText(kind, wrap, subKind, false, false);
}

QString paymentTypeListEx(int kind, bool wrap, int subKind, bool noQuotes)
{
    return listText(kind, wrap, subKind, true, noQuotes);
}

QString paymentTypeCaption(const QVariant& kind, bool longForm)
{
    const QString code = kind.isNull() ? QString() : kind.toString();
    // PA and FI are answered before the table because their captions depend on longForm.
    if (code == u"PA")
        return longForm ? QStringLiteral("IPD Pymnt.") : QStringLiteral("RECEIVED");
    if (code == u"FI")
        return longForm ? QStringLiteral("Final Payment") : QStringLiteral("RECEIEVD");
    static const QList<std::pair<QString, QString>> captions{
        {"RF", "REFUND"},
        {"CR", "CREDIT NOTE"},
        {"AD", "ADVANCE"},
        {"FS", "Bill Settlement"},
        {"BK", "Payment Adjustment"},
        {"BD", "Admission Advance"},
        {"PV", "Previous Adjustments"}};
    for (const auto& [c, caption] : captions)
        if (code == c)
            return caption;
    return {};
}

double collectedAmount(double amount, const QString& kind)
{
    // With the plain lists, AO counts 0. For an amount of 500, " rf " gives -500, "PA" 500 and
    // "CR" 0.
    const QString code = kind.trimmed().toUpper();
    if (paymentKindCodes(payment_kind::Payments).contains(code))
        return amount;
    return paymentKindCodes(payment_kind::Refunds).contains(code) ? -amount : 0;
}

PaymentDetailsCaptions paymentDetailsCaptions(const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    if (m == u"R")
        return {QStringLiteral("Card Details"), QStringLiteral("Auth. No.")};
    if (m == u"D" || m == u"B")
        return {QStringLiteral("Bank Details"), QStringLiteral("Cheque No.")};
    return {};
}

}  // namespace vitalora
