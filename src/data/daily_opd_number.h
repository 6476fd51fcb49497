#pragma once
// Daily OPD numbers: with the setting sydailrsop on, general OPD numbers (series GEN) restart every
// day per department, shaped by the format setting syopnumfmt ("YYMMDDXXX" when there is no such
// row). Tokens (upper case, matched exactly): YYYY YYY YY Y (year: four, three or two digits, or
// the character 64 + two-digit year), MMMM MMM MM M (month: zero-padded, or 64 + month: A-L),
// DDDD DDD DD D (day: zero-padded, or 1-9 then 55 + day: A-V), N (the department's DMAST.sufx) and
// a run of X (the serial). Only the longest year, month and day token present counts; any other
// character is copied. Each token expands from the format alone: what one expansion inserted is
// never read as a token again.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace vitalora {

class Connection;

// The format expanded for one date and department suffix, around its serial.
struct DailyOpdFormat {
    QStringList pieces;        // the expanded text, split where the serial stands
    int serialWidth = 0;       // 0: the format has no serial
    qsizetype serialStart = 0; // 0-based position of the (first) serial in the expanded text

    bool hasSerial() const { return serialWidth > 0; }
    // The number with this serial in every serial position.
    QString number(const QString& serial) const;
    // The number with each serial character as "*": the day's shape, under which hand-outs are kept.
    QString shape() const;
    // The first serial of a day: 1 zero-padded to the width.
    QString firstSerial() const;
    // The serial position's characters of a number of the same shape.
    QString serialOf(const QString& number) const;
};

DailyOpdFormat expandDailyOpdFormat(const QString& format, const QDate& date, const QString& suffix);

// The department's number for the document date: the serial after the highest registration number
// billed to the department (service.grp) that day, or the first serial. Serials wrap within their
// width (999 is followed by 000). previousValue is accepted and not used; connection: null for the
// shared one.
QString dailyOpdNumber(const QString& previousValue, const QDateTime& documentDate, Connection* connection,
                       const QString& departmentCode);

// Where a day's numbering of a department starts: the format expanded for the day and the
// department, and the serial after the day's highest saved number (or the first serial). Read
// before the series is held: a number saved meanwhile by another program was handed out first, and
// the draw reads the hand-outs while it holds the series. highestHandedOut, when given, answers the
// day's highest hand-out of a shape: only saved numbers above it are read, since the draw moves
// past that hand-out in any case.
struct DailyOpdStart {
    DailyOpdFormat format;
    QString serial;
};
DailyOpdStart dailyOpdStart(const QDateTime& documentDate, const QString& departmentCode, Connection* connection,
                            const std::function<QString(const QString& shape)>& highestHandedOut = {});

// A draw of the department's number: the serial after the later of the start and the highest
// number already handed out in the day's shape (highestHandedOut is given the shape: the number
// with each serial character as "*"), then moved on serial by serial while isTaken answers True.
// Reading the highest hand-out keeps the cost of a draw the same however many numbers of the day
// were shown and never saved. When every serial is taken, or the format has no serial, the
// unmoved number is returned for the caller's own tests to refuse.
struct DailyDraw {
    QString number;
    QString shape;       // empty when the format has no serial
    bool free = false;   // isTaken answered False for the number
};
DailyDraw drawDailyOpdNumber(const DailyOpdStart& start,
                             const std::function<QString(const QString& shape)>& highestHandedOut,
                             const std::function<bool(const QString&)>& isTaken);

}  // namespace vitalora
