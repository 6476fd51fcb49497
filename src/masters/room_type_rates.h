#pragma once
// Room type wise rates: the SRTWISE rates of one room type (the target) replaced by a copy of all
// the rates of another (the source).

#include <QString>

namespace vitalora {

// Why the copy may not run, or an empty text: a blank room type (the source is looked at first),
// or the same room type in both boxes (the copy would only wipe that type's rates).
QString rateCopyRefusal(const QString& target, const QString& source);

// Deletes every rate of the target room type and inserts one row per rate of the source, with the
// source's item and rate; all or nothing. A failure is raised.
void copyRoomTypeRates(const QString& target, const QString& source);

}  // namespace vitalora
