#include "data/printer_codes.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"

#include <QHash>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vitalora {

namespace {

const QChar kEsc(27);

// The report width (syrepwdlndo) when it is not set or no sensible width.
constexpr int kDefaultWidth = 75;
constexpr int kWidestLine = 32767;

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
    const int width = tuningNumber(QStringLiteral("syrepwdlndo"), kDefaultWidth, 1, kWidestLine);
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

namespace {

// The encoder of a code page, kept for the lines that follow: making one costs more than encoding a
// line. An encoder that met a character it cannot encode keeps saying so, so it is dropped then.
struct KeptEncoder {
    QByteArray codePage;
    std::unique_ptr<QStringEncoder> encoder;
    // The control codes (0 to 31, then 127) the code page writes as their own byte: those may stay
    // inside a run of text (a line break does not cut a buffer of lines into one run a line).
    QByteArray tableCodePage;
    std::array<bool, 33> ownByte{};
    // The code page writes every printable ASCII character (32 to 126) as its own byte: a run of
    // those (and of the control codes above) is its characters' bytes.
    bool asciiAsItself = false;
    // Both: every character below 128 is its own byte.
    bool belowAsItself = false;
};

QStringEncoder& keptEncoder(KeptEncoder& kept, const QByteArray& codePage)
{
    if (!kept.encoder || kept.codePage != codePage) {
        auto encoder = std::make_unique<QStringEncoder>(codePage.constData());
        if (!encoder->isValid())
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("Unknown printer code page %1").arg(QString::fromLatin1(codePage)));
        kept.codePage = codePage;
        kept.encoder = std::move(encoder);
    }
    if (kept.tableCodePage != codePage) {
        for (int i = 0; i < 33; ++i) {
            const char16_t code = i < 32 ? char16_t(i) : char16_t(0x7F);
            QStringEncoder one(codePage.constData());
            const QByteArray b = one.encode(QStringView(&code, 1));
            kept.ownByte[std::size_t(i)] = !one.hasError() && b.size() == 1 && quint8(b[0]) == code;
        }
        QString printable;
        for (char16_t code = 32; code < 127; ++code)
            printable += QChar(code);
        QStringEncoder all(codePage.constData());
        const QByteArray b = all.encode(printable);
        kept.asciiAsItself = !all.hasError() && b == printable.toLatin1();
        kept.belowAsItself =
            kept.asciiAsItself && std::all_of(kept.ownByte.cbegin(), kept.ownByte.cend(), [](bool own) { return own; });
        kept.tableCodePage = codePage;
    }
    return *kept.encoder;
}

// A control code that has to go out as its own byte, outside the encoder.
bool controlOutsideRuns(const KeptEncoder& kept, char16_t code)
{
    if (code < 0x20)
        return !kept.ownByte[code];
    return code == 0x7F && !kept.ownByte[32];
}

}  // namespace

QByteArray printerBytes(const QString& text, const QByteArray& codePage)
{
    thread_local KeptEncoder kept;
    keptEncoder(kept, codePage);
    if (kept.belowAsItself) {
        // A text of characters below 128 only (a report's lines nearly always) is its characters'
        // bytes: looked at in two plain passes the compiler can do many characters at a time.
        const auto* const from = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        char16_t all = 0;
        for (qsizetype i = 0; i < n; ++i)
            all |= from[i];
        if (n > 0 && all < 0x80) {
            QByteArray bytes(n, Qt::Uninitialized);
            char* const to = bytes.data();
            for (qsizetype i = 0; i < n; ++i)
                to[i] = char(from[i]);
            return bytes;
        }
    }
    QByteArray bytes;
    bytes.reserve(text.size());
    QHash<QStringView, QByteArray> single;   // the bytes of each character encoded on its own
    // The characters from `run` up to `end` hold no control code and no lone surrogate.
    qsizetype run = 0;
    auto encodeRun = [&](qsizetype end) {
        if (end == run)
            return;
        const QStringView part = QStringView(text).mid(run, end - run);
        if (kept.asciiAsItself && std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 127; })) {
            const qsizetype at = bytes.size();
            bytes.resize(at + part.size());
            char* to = bytes.data() + at;
            for (const QChar c : part)
                *to++ = char(c.unicode());
            return;
        }
        QStringEncoder& whole = keptEncoder(kept, codePage);
        whole.resetState();   // each run starts as a new encoder would
        const QByteArray encoded = whole.encode(part);
        if (!whole.hasError()) {
            bytes += encoded;
            return;
        }
        kept.encoder.reset();
        // Some character has no place in the code page: encode character by character so that
        // only those become "?".
        for (qsizetype i = 0; i < part.size();) {
            const qsizetype length = part[i].isHighSurrogate() ? 2 : 1;
            const QStringView character = part.mid(i, length);
            auto found = single.constFind(character);
            if (found == single.cend()) {
                QStringEncoder one(codePage.constData());
                const QByteArray b = one.encode(character);
                found = single.insert(character, one.hasError() ? QByteArrayLiteral("?") : b);
            }
            bytes += *found;
            i += length;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Control codes go out as their own byte: some code pages map a few of them elsewhere (the
        // PC code pages swap 0x1A, 0x1C and 0x7F), which would turn "ESC 3 26" into another command.
        // Those the code page writes as themselves stay in the run.
        // A surrogate without its partner is a character no code page has.
        const bool control = controlOutsideRuns(kept, c.unicode());
        if (control || c.isSurrogate()) {
            encodeRun(i);
            bytes += control ? char(c.unicode()) : '?';
            run = i + 1;
        }
    }
    encodeRun(text.size());
    return bytes;
}

QString boldOn()
{
    return app().printerCodes.prnBoldOn;
}

QString boldOff()
{
    return app().printerCodes.prnBoldOff;
}

}  // namespace vitalora
