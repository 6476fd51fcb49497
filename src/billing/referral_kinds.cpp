/*
 * Maps referral numbers to captions and codes by list position, so kCodes and referralCaptions
 * must keep the same order and length.
 */
#include "billing/referral_kinds.h"

namespace vitalora {

namespace {

const QStringList kCodes{QString(), "HOSPREF", "REFERRED", "SELFREF"};

}  // namespace

QStringList referralCaptions()
{
    return {"None", "Refer to Hospital", "Refer to Consultant", "Self Reference by Consultant"};
}

qint16 getReferralKindByCaption(const QString& caption)
{
    // The search starts at 1 because 0 is also the answer for no match, so "None" needs no
    // comparison.
    const QStringList captions = referralCaptions();
    for (qint16 k = 1; k < captions.size(); ++k)
        if (captions[k].compare(caption.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

QString getReferralCaption(qint32 kind)
{
    const QStringList captions = referralCaptions();
    // Negative or too large numbers fall back to the first caption, so the index stays in range.
    return kind > 0 && kind < captions.size() ? captions[kind] : captions[0];
}

qint16 getReferralKindByCode(const QString& code)
{
    for (qint16 k = 1; k < kCodes.size(); ++k)
        if (kCodes[k].compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

}  // namespace vitalora
