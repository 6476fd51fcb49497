#pragma once
// How a patient came: not referred, referred to the hospital, referred to a consultant, or
// referred by the consultant. Screens show a caption, rows store a code (the consultant cut report
// reads it from a source column), computations use a number.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vitalora {

// The four captions, "None" first, in the order of their numbers 0 to 3.
QStringList referralCaptions();
// The number of the caption (trimmed, any case); 0 for "None" and any other text.
qint16 getReferralKindByCaption(const QString& caption);
// The caption of the number; "None" for 0 and any other number.
QString getReferralCaption(qint32 kind);
// The number of the stored code HOSPREF, REFERRED or SELFREF (trimmed, any case); 0 otherwise.
qint16 getReferralKindByCode(const QString& code);

}  // namespace vitalora
