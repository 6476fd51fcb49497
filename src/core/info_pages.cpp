/*
 * Supplies the texts for the information windows and converts RTF to plain text, all without
 * widgets. The path, database and system functions read the running process, the main connection's
 * string and the platform. The help page is built as one string, which the writer encodes and
 * stores as a file. The RTF converter is a single pass over the characters with a stack of group
 * states; it depends on nothing but its argument.
 */
#include "core/info_pages.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <QSysInfo>

namespace vitalora {

QString programPathText()
{
    // Only the last extension is dropped: a file named app.v2.exe gives app.v2.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
           QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString connectedDatabaseName()
{
    Connection& connection = dbConnection();
    if (!connection.isOpen())
        throw Error(err::ObjectNotSet, QStringLiteral("The database is not open"));
    // Connection strings name the database under different keys, so three spellings are accepted.
    // The name comes from the string the connection was given; no query is sent.
    const QString name = ConnectionString::parse(connection.connectString()).value({"Database", "Dbq", "Initial Catalog"});
    if (name.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The connection names no database"));
    return name;
}

QString operatingSystemText()
{
    return QSysInfo::prettyProductName();
}

// The charset in the page's header has to agree with the encoder in writeRoomDaysHelpPage; change
// both together. The worked day counts all rest on the same stay of 55 hours, so changing its
// times means recounting each example.
QString roomDaysHelpPage()
{
    // One patient throughout: admitted on the 1st of January at 6 am, discharged on the 3rd at 1 pm.
    return QStringLiteral(
        "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
        "<title>Help on Room Checkout Types available</title>\n"
        "<style>\nbody { font-family: Verdana, Arial, sans-serif; font-size: 10pt; }\n"
        "h1 { font-size: 14pt; color: #1F3864; }\nh2 { font-size: 11pt; color: #1F3864; margin-bottom: 2pt; }\n"
        "p.example { margin-left: 18pt; font-style: italic; }\n"
        "p.note { background: #FFFF99; border: 1px solid #C0A000; padding: 6pt; font-weight: bold; }\n"
        "</style>\n</head>\n<body>\n"
        "<h1>Help on Room Checkout Types available</h1>\n"
        "<p>The room charges of an IPD bill count room days by the checkout type set for the hospital. "
        "Every example below is for one patient admitted on the 1st of January at 6 am and discharged on "
        "the 3rd of January at 1 pm.</p>\n"
        "<h2>Type 96: 10 am to 10 am</h2>\n"
        "<p>A day runs from the hospital's check-in time (10 am or 8 am, as the hospital sets it) to the same "
        "time on the next day. Every period that has begun counts as a day. A check-in grace period can drop "
        "a short first period, and a checkout grace period a short last one.</p>\n"
        "<p class=\"example\">6 am to 10 am on the 1st, then three periods up to 1 pm on the 3rd: 4 days. "
        "With a check-in grace of 4 hours the first period is dropped: 3 days.</p>\n"
        "<h2>Type 97: No .of nights in the hospital</h2>\n"
        "<p>The days are the nights the patient spent in the hospital.</p>\n"
        "<p class=\"example\">The nights of the 1st and of the 2nd: 2 days.</p>\n"
        "<h2>Type 99: 24 hours format</h2>\n"
        "<p>Days are periods of 24 hours counted from the time of admission. A checkout grace period can drop "
        "a short last period.</p>\n"
        "<p class=\"example\">6 am on the 1st to 6 am on the 2nd, to 6 am on the 3rd, then 6 am to 1 pm: 3 days. "
        "With a checkout grace of 7 hours the last period is dropped: 2 days.</p>\n"
        "<h2>Type 95: 10 am to 10 am</h2>\n"
        "<p>Days are counted as for type 96, but each day takes the rate of the room the patient occupies at "
        "the checkout time, that is the last room of the period.</p>\n"
        "<p class=\"example\">A patient in the ICU from 11 pm to 9 am and in the General Ward from 9 am is "
        "charged the General Ward rate for that day.</p>\n"
        "<p class=\"note\">For every type except 95, the day of a room transfer is charged for the room with the "
        "highest tariff, however short the stay in it. For example, in the 24 hours format: General Ward from "
        "8 am to 8 pm, ICU from 8 pm to 10 pm, then back to the General Ward; the room rent from 8 am on the "
        "1st of January to 8 am on the 2nd of January is charged for the ICU.</p>\n"
        "</body>\n</html>\n");
}

QString writeRoomDaysHelpPage()
{
    const QString path = programFile(QStringLiteral("roomRate.html"));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way leaves an earlier roomRate.html intact.
    QSaveFile file(path);
    QStringEncoder ansi("windows-1252");
    const QByteArray bytes = ansi.encode(roomDaysHelpPage());
    // The order matters: commit() is reached only after the open succeeded and the full byte count
    // was written. Leaving by the exception without a commit discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(75, QStringLiteral("Path/File access error: ") + path);
    return path;
}

namespace {

// Destinations whose content is not document text.
bool isHiddenDestination(const QString& word)
{
    // Built once, on first use. The comparison is case-sensitive and expects the word without its
    // backslash or number.
    static const QStringList hidden = {
        QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),  QStringLiteral("stylesheet"),
        QStringLiteral("info"),      QStringLiteral("pict"),      QStringLiteral("header"),
        QStringLiteral("headerl"),   QStringLiteral("headerr"),   QStringLiteral("headerf"),
        QStringLiteral("footer"),    QStringLiteral("footerl"),   QStringLiteral("footerr"),
        QStringLiteral("footerf"),   QStringLiteral("footnote"),  QStringLiteral("object"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("generator"), QStringLiteral("xmlnstbl"),  QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("datastore"), QStringLiteral("latentstyles"),
        QStringLiteral("filetbl"),   QStringLiteral("revtbl"),    QStringLiteral("fldinst"),
    };
    return hidden.contains(word);
}

}  // namespace

// Walks the text once, with i at the next unread character. Braces save and restore the group
// state, backslashes start control sequences, and whatever yields text goes through emit. For
// example, {\b Hi\par} gives "Hi" and a line end: \b is an unhandled word and leaves no trace.
QString plainTextOfRtf(const QString& rtf)
{
    struct Group {
        // Copied into nested groups by the push at an opening brace, and never set back to false
        // inside a group. Everything nested in a hidden group therefore stays hidden until the
        // group that was marked closes.
        bool hidden = false;
        int unicodeSkip = 1;   // characters that stand for a \uN in readers without Unicode
    };
    QString out;
    QList<Group> stack;
    Group group;
    int skipAfterUnicode = 0;
    QStringDecoder ansi("windows-1252");
    const qsizetype n = rtf.size();

    auto emit = [&](const QString& text) {
        // One call counts as one fallback character, whether it came from a plain letter or from a
        // four-character \'hh. The count runs in hidden groups too, since it is tested first.
        if (skipAfterUnicode > 0) {
            --skipAfterUnicode;
            return;
        }
        if (!group.hidden)
            out += text;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == u'{') {
            // Saves a copy and carries on with the same values, so the inner group inherits them
            // and its changes end with it.
            stack.append(group);
            // Fallback characters do not reach across a group boundary.
            skipAfterUnicode = 0;
            ++i;
        } else if (c == u'}') {
            // A closing brace without an opening one keeps the current state; taking from an empty
            // list is not allowed.
            if (!stack.isEmpty())
                group = stack.takeLast();
            skipAfterUnicode = 0;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            // Bare line breaks only wrap the RTF source. They are not text and do not use up the
            // fallback count.
            ++i;
        } else if (c != u'\\') {
            emit(QString(c));
            ++i;
        } else if (++i < n) {
            // The backslash has been passed already. One at the very end of the text puts i at n,
            // which ends the loop.
            const QChar d = rtf[i];
            if (d == u'\\' || d == u'{' || d == u'}') {
                emit(QString(d));
                ++i;
            } else if (d == u'*') {
                // Marks a destination that readers may ignore if they do not know it; the rest of
                // the group is dropped.
                group.hidden = true;
                ++i;
            } else if (d == u'\'') {
                // Two hex digits name a windows-1252 byte: \'e9 gives byte 0xE9, an e with acute
                // accent. The 3 added to i covers the apostrophe and both digits.
                const QByteArray byte = QByteArray::fromHex(rtf.mid(i + 1, 2).toLatin1());
                emit(ansi.decode(byte));
                i += 3;
            } else if (d == u'~') {
                emit(QString(QChar(0x00A0)));
                ++i;
            } else if (d == u'_') {
                emit(QStringLiteral("-"));
                ++i;
            } else if (d == u'\r' || d == u'\n') {
                // An escaped line break counts as a paragraph end. With CR LF the CR produces the
                // line end and the LF is then skipped as a bare break, so only one results.
                emit(QStringLiteral("\n"));
                ++i;
            } else if (d.isLetter()) {
                const qsizetype start = i;
                // Control words are ASCII only. After a backslash, another kind of letter gives an
                // empty word and leaves i in place, so the next round reads it as ordinary text.
                while (i < n && rtf[i].isLetter() && rtf[i].unicode() < 128)
                    ++i;
                const QString word = rtf.mid(start, i - start);
                const qsizetype numberStart = i;
                if (i < n && rtf[i] == u'-')
                    ++i;
                while (i < n && rtf[i].isDigit())
                    ++i;
                bool hasParameter = false;
                const int parameter = rtf.mid(numberStart, i - numberStart).toInt(&hasParameter);
                // One space after a control word is its delimiter and not text; a second one would
                // be kept.
                if (i < n && rtf[i] == u' ')
                    ++i;
                if (word == u"par" || word == u"line") {
                    emit(QStringLiteral("\n"));
                } else if (word == u"tab") {
                    emit(QStringLiteral("\t"));
                } else if (word == u"uc" && hasParameter) {
                    // Kept in the group, so the count returns to its former value at the closing
                    // brace.
                    group.unicodeSkip = parameter;
                } else if (word == u"u" && hasParameter) {
                    // The number is a signed 16-bit value, so units above 32767 arrive negative:
                    // -10179 + 65536 = 55357, or 0xD83D. Characters outside the basic plane come
                    // as two such units, which join up in the string.
                    emit(QString(QChar(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter))));
                    skipAfterUnicode = group.unicodeSkip;
                } else if (word == u"emdash") {
                    emit(QString(QChar(0x2014)));
                } else if (word == u"endash") {
                    emit(QString(QChar(0x2013)));
                } else if (word == u"bullet") {
                    emit(QString(QChar(0x2022)));
                } else if (word == u"lquote" || word == u"rquote") {
                    emit(QString(QChar(word == u"lquote" ? 0x2018 : 0x2019)));
                } else if (word == u"ldblquote" || word == u"rdblquote") {
                    emit(QString(QChar(word == u"ldblquote" ? 0x201C : 0x201D)));
                } else if (isHiddenDestination(word)) {
                    // Takes effect from this word to the end of its group; text before it in the
                    // same group has already been emitted.
                    group.hidden = true;
                }
            } else {
                ++i;   // a control symbol without text
            }
        }
    }
    return out;
}

}  // namespace vitalora
