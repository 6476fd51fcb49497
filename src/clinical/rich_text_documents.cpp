// The rich-text editor's rules without widgets.

#include "clinical/rich_text_documents.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "printing/rtf_text.h"

#include <QTextDocument>

namespace vitalora {

namespace {

constexpr double kWidestEditor = 10200;   // twips
constexpr double kNarrowestEditor = 2000;
constexpr int kDefaultBlanks = 5;
constexpr int kSpellColumnWidth = 40;   // SPELLCHECK.code when the registry does not say

bool isSpellLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Qt's selectedText() separates paragraphs with U+2029 and not with a newline, so F4 would miss
// them if only '\n' counted.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

}  // namespace

QString rtfToPlainText(const QString& text)
{
    // The trimming serves the test alone: plain text comes back with its outer blanks and line
    // breaks.
    if (!text.trimmed().startsWith(QStringLiteral("{\\rtf")))
        return text;
    QTextDocument document;
    readRtf(text, document);
    return document.toPlainText();
}

QString trimmedSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString editorResult(const QTextDocument& document)
{
    // Plain text decides, so a document left with formatting alone is handed back as empty. A lone
    // line break is not a blank here and still gives RTF.
    if (trimmedSpaces(document.toPlainText()).isEmpty())
        return {};
    return writeRtf(document);
}

double editorWidth(double maxwid)
{
    if (maxwid > kWidestEditor)
        return kWidestEditor;
    if (maxwid <= kNarrowestEditor)
        return kNarrowestEditor;
    return maxwid;
}

int indentBlanks(const QString& typed)
{
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    // Fractions are rounded before the range test: "3.4" gives 3, "9.5" becomes 10 and so falls
    // back to 5, as do "0" and unreadable text.
    const int n = ok ? qRound(value) : 0;
    return n < 1 || n > 9 ? kDefaultBlanks : n;
}

QString indentedLines(const QString& selection, int n)
{
    const QString blanks(n, u' ');
    QString out = blanks;
    for (QChar c : selection) {
        out += c;
        // Blanks follow each break, so "a\nb" with n = 2 becomes "  a\n  b". A selection that ends
        // in a break therefore also leaves n blanks at the start of the following line.
        if (isLineBreak(c))
            out += blanks;
    }
    return out;
}

QString sentenceCase(const QString& text)
{
    if (trimmedSpaces(text).isEmpty())
        return {};
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = i == 0 ? text.at(i).toUpper() : text.at(i);
        ++i;
        out += c;
        if (c != u'.')
            continue;
        // Behind a full stop this loop copies blanks and then upper-cases exactly one further
        // character, whatever it is: "a.  b" gives "A.  B", and in "3.5 ml" the 5 is that
        // character, so ml stays as typed.
        while (i < n) {
            const QChar next = text.at(i++);
            if (next == u' ') {
                out += next;
            } else {
                out += next.toUpper();
                break;
            }
        }
    }
    return out;
}

QTextCursor findNextMatch(const QTextDocument& document, const QString& sought, int selectionStart,
                          int selectionLength, bool wholeWord, bool matchCase)
{
    if (sought.isEmpty())
        return {};
    int from = selectionStart + selectionLength;
    // characterCount() includes the closing paragraph mark, so the last cursor position is one
    // less: "abc" counts 4, and a selection ending at 3 starts the search again at 0.
    if (from == document.characterCount() - 1)
        from = 0;
    QTextDocument::FindFlags flags;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    return document.find(sought, from, flags);
}

DetailEntries detailEntries(const RichTextDetails& details, const std::optional<QStringList>& labCaptions)
{
    DetailEntries out;
    // RTF is reduced to its plain text first, so a text made of formatting codes alone counts as
    // blank.
    auto blank = [](const QString& text) { return trimmedSpaces(rtfToPlainText(text)).isEmpty(); };
    for (int k = 0; k < 12; ++k) {
        if (blank(details.det[k]))
            continue;
        out.detcapvisible = true;
        // value() gives an empty string past the list's end. The library has ten captions for
        // twelve texts, so texts 11 and 12 fall through to their numbers.
        QString caption = labCaptions ? labCaptions->value(k) : details.detcap[k];
        if (trimmedSpaces(caption).isEmpty())
            caption = QString::number(k + 1);
        // The number is that of the text and not of the row: with only texts 1 and 3 filled, the
        // second entry carries 3.
        out.entries.append({caption, details.det[k], k + 1});
    }
    for (const clsRTFcaption& item : details.colldetcap) {
        // An item counts as offered before it is looked at, so one that is blank or passed over
        // for the lab module still shows the panel.
        out.detcapvisible = true;
        if (labCaptions || blank(item.Det))
            continue;
        // An item without a caption is listed under its row's number, as a numbered text is.
        QString caption = trimmedSpaces(item.Detcap);
        if (caption.isEmpty())
            caption = QString::number(out.entries.size() + 1);
        out.entries.append({caption, item.Det, 0});
    }
    return out;
}

namespace {

constexpr int kLibraryCaptions = 10;

// The test's library row; closed when there is none (or no test library in this database).
Recordset testLibraryRow(const QString& testCode)
{
    if (!dbConnection().tableExists(QStringLiteral("testlib")))
        return {};
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from testlib where code = ?"), {testCode}));
    // Callers test isOpen() alone, so a missing table and a missing row look the same to them.
    return rs.eof() ? Recordset() : rs;
}

}  // namespace

bool isLabModule()
{
    return app().productId == u"RAZU";
}

QStringList testLibraryCaptions(const QString& testCode)
{
    Recordset row = testLibraryRow(testCode);
    QStringList captions;
    for (int k = 1; row.isOpen() && k <= kLibraryCaptions; ++k) {
        // A library made with fewer caption columns captions the rest by number.
        const int column = row.fieldIndex(QStringLiteral("NAME%1").arg(k));
        captions.append(column < 0 ? QString() : nullToText(row.value(column)));
    }
    return captions;
}

QString testLibraryQuestion(const QString& testCode, int view)
{
    Recordset row = testLibraryRow(testCode);
    const QString name = row.isOpen() ? nullToText(row.value(QStringLiteral("Name"))) : testCode;
    return QStringLiteral("Are you sure You want to update Test Library for ") + name + QStringLiteral(" and view ")
         + QString::number(view);
}

void updateTestLibrary(const QString& testCode, int view, const QString& rtf)
{
    // The column is named by the view's number alone; the values are bound.
    executeQuery(SqlFragment(QStringLiteral("update testlib set INT%1 = ?, isUploaded = 0 where code = ?").arg(view),
                             {rtf, testCode}));
}

QList<SpellWord> spellWords(const QString& text)
{
    QList<SpellWord> words;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (!isSpellLetter(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isSpellLetter(text.at(j)))
            ++j;
        // The position indexes the text handed in and is later used as a cursor position. "it's
        // ok" gives "it" at 0, "s" at 3 and "ok" at 5.
        words.append({int(i), text.mid(i, j - i)});
        i = j;
    }
    return words;
}

int spellWordLimit(Connection& c)
{
    const TableDef* table = c.findTable(QStringLiteral("SPELLCHECK"));
    const ColumnDef* column = table ? table->column(QStringLiteral("code")) : nullptr;
    // Falls back to 40 when the table, the column or a positive width is missing.
    return column && column->width > 0 ? column->width : kSpellColumnWidth;
}

QSet<QString> knownSpellWords(Connection& c, const QStringList& words)
{
    QSet<QString> known;
    if (words.isEmpty())
        return known;
    QVariantList values;
    values.reserve(words.size());
    for (const QString& w : words)
        values.append(w);
    const Dialect& d = c.dialect();
    Recordset rs = c.select(SqlFragment(QStringLiteral("SELECT code FROM SPELLCHECK WHERE code IN (") + d.listSelect(false)
                                            + u')',
                                        {d.listValue(values, false)}));
    // The set holds folded words, so a look-up has to fold its word as well.
    for (; !rs.eof(); rs.moveNext())
        known.insert(rs.value(0).toString().toCaseFolded());
    return known;
}

void addSpellWord(Connection& c, const QString& word)
{
    if (!knownSpellWords(c, {word}).isEmpty())
        return;
    c.execute(SqlFragment(QStringLiteral("INSERT INTO SPELLCHECK (code) VALUES (?)"), {word}));
}

SpellRun startSpellCheck(Connection& c, const QString& text)
{
    SpellRun run;
    const int limit = spellWordLimit(c);
    QStringList distinct;
    QSet<QString> seen;
    for (const SpellWord& w : spellWords(text)) {
        if (w.word.size() > limit)
            continue;
        run.words.append(w);
        const QString folded = w.word.toCaseFolded();
        // A repeated word stays in run.words at each position but goes into the query once: "Fever
        // fever" gives two words to check and one to look up.
        if (!seen.contains(folded)) {
            seen.insert(folded);
            distinct.append(w.word);
        }
    }
    run.known = knownSpellWords(c, distinct);
    return run;
}

QString spellQuestion(const QString& word)
{
    return QStringLiteral("Word ") + word.toUpper() + QStringLiteral(" is not in the dictionary, do you want to add it now.");
}

}  // namespace vitalora
