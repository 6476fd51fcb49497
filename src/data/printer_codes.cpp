#include "data/printer_codes.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"

#include <QStringEncoder>
#include <cmath>

namespace vitalora {

namespace {

const QChar kEsc(27);

QString esc(const char* rest)
{
    return kEsc + QString::fromLatin1(rest);
}

// Half of n, rounded to a whole number with halves to the even one (75 gives 38, 74 gives 37).
int halfOf(int n)
{
    return static_cast<int>(std::nearbyint(n / 2.0));
}

QString firstChars(const QString& text, int count)
{
    return text.left(std::max(count, 0));
}

QString centred(const QString& text, int count)
{
    return padCentre(firstChars(text, count).trimmed(), count);
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

}  // namespace

void initPrinterCodes()
{
    PrinterCodes& c = app().printerCodes;
    c.prnBoldOn = esc("G");
    c.prnBoldOff = esc("H");
    c.prnEmphOn = esc("E");
    c.prnEmphOff = esc("F");
    c.prnCondensedOn = QString(QChar(15));
    c.prnCondensedOff = QString(QChar(18));
    c.prnWideOn = QString(QChar(14));
    c.prnWideOff = QString(QChar(20));
    c.prnWideCancel = QString(QChar(20));
    c.prnEliteOn = esc("M");
    c.prnUnderlineOn = esc("-1");
    c.prnUnderlineOff = esc("-0");
    // ESC w takes the byte 1 or 0, ESC - the digit.
    c.prnEnlargeOn = c.prnBoldOn + esc("E") + esc("w") + QChar(1) + c.prnWideOn;
    c.prnEnlargeOff = c.prnWideCancel + esc("F") + esc("w") + QChar(0) + c.prnBoldOff;
    c.prnEnlargeBoldOn = c.prnEmphOn + c.prnEnlargeOn;
    c.prnEnlargeBoldOff = c.prnEnlargeOff + c.prnEmphOff;
}

QString applyLineCode(const QVariant& value)
{
    const QString line = nullToText(value, QString());
    const int width = static_cast<int>(toNumber(getTuning(QStringLiteral("syrepwdlndo"), QStringLiteral("75"))));
    const int half = halfOf(width);
    if (line.isEmpty())
        return line;
    const PrinterCodes& c = app().printerCodes;
    const QString text = line.mid(1);
    switch (line[0].unicode()) {
    case u'B': return c.prnBoldOn + centred(text, width) + c.prnBoldOff;
    case u'E': return c.prnWideOn + c.prnBoldOn + centred(text, half) + c.prnBoldOff + c.prnWideOff;
    case u'X': return c.prnEnlargeOn + centred(text, half) + c.prnEnlargeOff;
    case u'L': return c.prnEnlargeBoldOn + centred(text, half) + c.prnEnlargeBoldOff;
    case u'l': return c.prnEnlargeBoldOn + firstChars(text, half) + c.prnEnlargeBoldOff;
    case u'b': return c.prnBoldOn + firstChars(text, width) + c.prnBoldOff;
    case u'e': return c.prnWideOn + withoutTrailingBlanks(firstChars(text, half)) + c.prnWideOff;
    case u'x': return c.prnEnlargeOn + firstChars(text, halfOf(width - 1)) + c.prnEnlargeOff;
    case u'C':
    case u'$': return centred(text, width);
    default: return line;
    }
}

QString printerCodeForWord(const QVariant& value)
{
    const QString word = nullToText(value, QString()).toUpper();
    const PrinterCodes& c = app().printerCodes;
    if (word == u"SB")
        return c.prnBoldOn;
    if (word == u"EB")
        return c.prnBoldOff;
    if (word == u"EXSB")
        return c.prnEmphOn;
    if (word == u"EXEB")
        return c.prnEmphOff;
    if (word == u"COMPRESS")
        return c.prnCondensedOn;
    if (word == u"NORMAL")
        return c.prnCondensedOff;
    if (word == u"ENLARGE")
        return c.prnWideOn;
    if (word == u"CANCELENLARGE")
        return c.prnWideOff;
    if (word == u"S_UL")
        return c.prnUnderlineOn;
    if (word == u"E_UL")
        return c.prnUnderlineOff;
    if (word == u"CPI96")
        return c.prnEliteOn;
    return {};
}

QByteArray printerBytes(const QString& text, const QByteArray& codePage)
{
    QStringEncoder encoder(codePage.constData());
    if (!encoder.isValid())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Unknown printer code page %1").arg(QString::fromLatin1(codePage)));
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // Some character has no place in the code page: encode character by character so that only
    // those become "?".
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(codePage.constData());
        const QByteArray one = single.encode(QStringView(text).mid(i, length));
        bytes += single.hasError() ? QByteArrayLiteral("?") : one;
        i += length;
    }
    return bytes;
}

}  // namespace vitalora
