/*
 * Turns journal entries into self-checking lines of bytes and back, touching no file: the readers
 * take bytes and return a Read. lineOf frames a JSON object with its length and check, and
 * recordAt undoes that at a given place. readJournalBytes walks the bytes from the front and hands
 * each record that reads to apply, so the entries standing at the end depend on the order of the
 * lines. Stretches that do not read go to savesNamedIn, which picks out by pattern the saves they
 * still name.
 */
#include "data/outcome_journal_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace vitalora::journal_file {

namespace {

constexpr int kFormat = 2;
constexpr int kEarlierFormat = 1;
const QString kFileName = QStringLiteral("Vitalora outcome journal");

// Each slot is what one byte value becomes after eight shifts, low bit first. For 128, seven
// shifts bring the single bit down to 1 and the eighth gives 0xEDB88320.
constexpr std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

quint32 crc32Of(QByteArrayView bytes)
{
    static constexpr std::array<quint32, 256> table = crcTable();
    // Starting from all ones makes leading zero bytes count in the check. The inversion at the end
    // belongs to the same standard, so no bytes at all give 0.
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray lineOf(const QJsonObject& o)
{
    // The length counts UTF-8 bytes, not characters. {"drop":"a-1"} has 14, so its line is "14 ",
    // eight check digits, a space, the payload and the line break. The check is padded with zeros
    // because recordAt expects the second space exactly nine bytes after the first.
    const QByteArray payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return QByteArray::number(payload.size()) + ' ' + QByteArray::number(crc32Of(payload), 16).rightJustified(8, '0') +
           ' ' + payload + '\n';
}

// A record read whole at a place of the bytes: its payload, and where the next record begins.
struct Record {
    QJsonObject payload;
    qsizetype end = 0;
};

// The record that begins at `at`, when one reads whole there: its length and check hold, and its
// line break follows its payload.
std::optional<Record> recordAt(QByteArrayView bytes, qsizetype at)
{
    constexpr qsizetype kMostDigits = 9;
    qsizetype i = at;
    // The loop may step over a tenth digit, so that a run of ten is refused below instead of being
    // cut to nine. Nine digits keep every length under a thousand million, and the sums on it
    // cannot overflow.
    while (i < bytes.size() && i - at <= kMostDigits && bytes[i] >= '0' && bytes[i] <= '9')
        ++i;
    // The size is tested before bytes[i] and bytes[i + 9] are looked at, so a line cut off inside
    // its check is refused without reading past the end.
    if (i == at || i - at > kMostDigits || i + 10 > bytes.size() || bytes[i] != ' ' || bytes[i + 9] != ' ')
        return std::nullopt;
    bool checkRead = false;
    const qsizetype length = bytes.sliced(at, i - at).toLongLong();
    const quint32 check = bytes.sliced(i + 1, 8).toUInt(&checkRead, 16);
    const qsizetype from = i + 10;
    // Comparing with what is left after `from` keeps the index of the line break inside the bytes.
    // With length 14 at place 0, the payload begins at 12, the line break is at 26 and the next
    // record begins at 27.
    if (!checkRead || length > bytes.size() - from - 1 || bytes[from + length] != '\n')
        return std::nullopt;
    const QByteArrayView payload = bytes.sliced(from, length);
    // The check is compared before the JSON is parsed: a changed digit in an amount would still
    // parse, and only the check tells it.
    if (check != crc32Of(payload))
        return std::nullopt;
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(payload.toByteArray(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return Record{doc.object(), from + length + 1};
}

// Where a record may begin again after bytes that do not read: the next length's first digit.
qsizetype nextStart(QByteArrayView bytes, qsizetype from)
{
    // `from` must be at least 1, because the byte before is read. A digit that follows a digit is
    // passed over, so the 4 of a spoiled "14" is not tried as a length. Digits inside a payload
    // are tried, and recordAt has to refuse them.
    for (qsizetype i = from; i < bytes.size(); ++i)
        if (bytes[i] >= '0' && bytes[i] <= '9' && !(bytes[i - 1] >= '0' && bytes[i - 1] <= '9'))
            return i;
    return bytes.size();
}

QJsonObject toJson(const JournalEntry& e)
{
    QJsonObject o;
    o[QStringLiteral("id")] = e.id;
    o[QStringLiteral("kind")] = e.kind;
    o[QStringLiteral("outcome")] = e.outcome;
    o[QStringLiteral("database")] = e.database;
    o[QStringLiteral("dbname")] = e.databaseName;
    o[QStringLiteral("server")] = e.server;
    o[QStringLiteral("xid")] = e.xid;
    o[QStringLiteral("table")] = e.document.table;
    o[QStringLiteral("column")] = e.document.column;
    o[QStringLiteral("number")] = e.document.number;
    o[QStringLiteral("what")] = e.document.what;
    o[QStringLiteral("registration")] = e.document.registration;
    o[QStringLiteral("registrationColumn")] = e.document.registrationColumn;
    // Left out when there is none, so that it reads back as no amount and not as 0.
    if (e.document.amount)
        o[QStringLiteral("amount")] = *e.document.amount;
    o[QStringLiteral("amountColumn")] = e.document.amountColumn;
    o[QStringLiteral("printedFrom")] = e.document.printedFrom;
    o[QStringLiteral("user")] = e.user;
    // This form has whole seconds only: an entry read back has lost its milliseconds.
    o[QStringLiteral("time")] = e.time.toUTC().toString(Qt::ISODate);
    o[QStringLiteral("program")] = e.program;
    QJsonObject values;
    // Values are written as text whatever they held, so a number put in comes back as a string.
    for (auto it = e.values.cbegin(); it != e.values.cend(); ++it)
        values[it.key()] = it.value().toString();
    o[QStringLiteral("values")] = values;
    return o;
}

// A key that is missing or not text reads as empty, and this also overwrites the defaults of
// JournalEntry: a line without "outcome" gives an empty outcome, not "asked".
JournalEntry fromJson(const QJsonObject& o)
{
    const auto text = [&](const char* key) { return o.value(QLatin1String(key)).toString(); };
    JournalEntry e;
    e.id = text("id");
    e.kind = text("kind");
    e.outcome = text("outcome");
    e.database = text("database");
    e.databaseName = text("dbname");
    e.server = text("server");
    e.xid = text("xid");
    e.document.table = text("table");
    e.document.column = text("column");
    e.document.number = text("number");
    e.document.what = text("what");
    e.document.registration = text("registration");
    e.document.registrationColumn = text("registrationColumn");
    if (o.contains(QStringLiteral("amount")))
        e.document.amount = o.value(QStringLiteral("amount")).toDouble();
    e.document.amountColumn = text("amountColumn");
    e.document.printedFrom = text("printedFrom");
    e.user = text("user");
    e.time = QDateTime::fromString(text("time"), Qt::ISODate);
    e.program = text("program");
    const QJsonObject values = o.value(QStringLiteral("values")).toObject();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        e.values.insert(it.key(), it.value().toString());
    return e;
}

// The saves still named in bytes that could not be read: each entry's keys are written in order
// of their names, so an entry's number, registration and what follow its id, up to the next id.
QStringList savesNamedIn(QByteArrayView bytes)
{
    static const QRegularExpression id(QStringLiteral(R"re("id"\s*:)re"));
    const auto valueOf = [](const QString& part, const char* key) {
        // An escaped quote does not end the value, and the closing quote must be there, so a
        // number cut off in the middle is not named by its first half.
        const QRegularExpression value(QStringLiteral(R"re("%1"\s*:\s*"((?:[^"\\]|\\.)*)")re").arg(QLatin1String(key)));
        return value.match(part).captured(1).trimmed();
    };
    const QString text = QString::fromUtf8(bytes);
    QList<qsizetype> starts;
    for (auto it = id.globalMatch(text); it.hasNext();)
        starts.append(it.next().capturedStart());
    // With no "id" key left, the whole stretch is searched as one entry, so damage to that key
    // alone does not hide the save.
    if (starts.isEmpty())
        starts.append(0);
    QStringList named;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const QString part = text.mid(starts[i], end - starts[i]);
        const QString number = valueOf(part, "number");
        // An entry without a document number, and a drop line, name no save here.
        if (number.isEmpty())
            continue;
        const QString what = valueOf(part, "what");
        const QString registration = valueOf(part, "registration");
        QString save = (what.isEmpty() ? QStringLiteral("document") : what) + QLatin1Char(' ') + number;
        if (!registration.isEmpty())
            save += QStringLiteral(" (registration %1)").arg(registration);
        named.append(save);
    }
    return named;
}

// Entries A and B, then a new A, then a drop of B leave the new A alone, in A's old place. A drop
// of an id not standing changes nothing, and an id written again after its drop goes to the end.
void apply(Read& read, const QJsonObject& o)
{
    if (o.contains(QStringLiteral("drop"))) {
        const QString id = o.value(QStringLiteral("drop")).toString();
        read.entries.removeIf([&](const JournalEntry& e) { return e.id == id; });
        return;
    }
    const JournalEntry entry = fromJson(o);
    for (JournalEntry& e : read.entries)
        if (e.id == entry.id) {
            e = entry;
            return;
        }
    read.entries.append(entry);
}

}  // namespace

QByteArray headerLine()
{
    static const QByteArray line = lineOf({{QStringLiteral("file"), kFileName}, {QStringLiteral("format"), kFormat}});
    return line;
}

QByteArray entryLine(const JournalEntry& entry)
{
    return lineOf(toJson(entry));
}

QByteArray dropLine(const QString& id)
{
    return lineOf({{QStringLiteral("drop"), id}});
}

Read readJournalBytes(const QByteArray& bytes)
{
    Read read;
    read.size = bytes.size();
    // An empty file counts as not whole, since it lacks even the first line.
    read.whole = !bytes.isEmpty();
    const QByteArrayView all(bytes);
    // Bytes that do not read as a record spoil what they hold and no more: the next record is
    // looked for where one reads whole again.
    qsizetype spoiledFrom = -1;
    const auto endSpoiled = [&](qsizetype to) {
        if (spoiledFrom < 0)
            return;
        read.whole = false;
        read.spoiled.append(savesNamedIn(all.sliced(spoiledFrom, to - spoiledFrom)));
        spoiledFrom = -1;
    };
    qsizetype at = 0;
    while (at < bytes.size()) {
        const std::optional<Record> record = recordAt(all, at);
        if (!record) {
            // Only the start of a stretch is kept, however many places fail after it. With records
            // at 0, 60 and 400 and the second damaged, the bytes from 60 up to 400 are searched
            // once, when the third reads.
            if (spoiledFrom < 0)
                spoiledFrom = at;
            at = nextStart(all, at + 1);
            continue;
        }
        endSpoiled(at);
        // Only a record at byte 0 can set headerSize; a header met further on does not count as
        // the first line.
        const bool first = at == 0;
        at = record->end;
        if (first) {
            if (record->payload.value(QStringLiteral("file")).toString() == kFileName &&
                record->payload.value(QStringLiteral("format")).toInt() == kFormat) {
                read.headerSize = at;
                continue;
            }
            read.whole = false;   // not this program's journal
        }
        apply(read, record->payload);
    }
    // A last line cut short has no record after it to close its stretch, so it is closed here and
    // its save is still named.
    endSpoiled(bytes.size());
    if (read.headerSize == 0)
        read.whole = false;   // its first line spoiled
    return read;
}

// headerSize stays 0 here even when the result is whole, because this form has no first line.
// Entries are taken as listed, without apply, so equal ids are not merged.
Read readEarlierJournal(const QByteArray& bytes)
{
    Read read;
    read.size = bytes.size();
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isObject() ||
        doc.object().value(QStringLiteral("format")).toInt() != kEarlierFormat) {
        read.whole = false;
        read.spoiled = savesNamedIn(bytes);
        return read;
    }
    for (const QJsonValue& v : doc.object().value(QStringLiteral("entries")).toArray())
        read.entries.append(fromJson(v.toObject()));
    return read;
}

Read readAnyJournal(const QByteArray& bytes)
{
    // White space before the brace is allowed. Empty bytes go to readJournalBytes and come back as
    // not whole.
    const QByteArray start = bytes.left(64).trimmed();
    return start.startsWith('{') ? readEarlierJournal(bytes) : readJournalBytes(bytes);
}

QString entryText(const JournalEntry& e)
{
    QString text;
    // The most telling name wins: the document, then a lab number among the values, then the kind
    // with the entry's id.
    if (e.document.isNamed())
        text = e.document.text();
    else if (const QString lab = e.values.value(QStringLiteral("labNo")).toString(); !lab.isEmpty())
        text = QStringLiteral("lab order %1 (registration %2)").arg(lab, e.values.value(QStringLiteral("registration")).toString());
    else
        text = e.kind + QLatin1Char(' ') + e.id;
    if (!e.server.isEmpty())
        text += QStringLiteral(", saved on %1 (database %2)").arg(e.server, e.databaseName);
    return text;
}

}  // namespace vitalora::journal_file
