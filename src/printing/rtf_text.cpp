// The RTF reader and writer.

#include "printing/rtf_text.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace vitalora {

namespace {

constexpr double kDefaultPointSize = 12;   // \fs24
constexpr int kLargestHalfPoints = 3276;   // \fs3276: 1638 points, the largest size kept

// Control characters that a document never holds: the writer drops them and the reader passes
// over them, so that what one writes the other reads back the same. Tabs are kept (\tab).
bool isDroppedControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || u == 0x7f;
}

QString withoutDroppedControls(QString text)
{
    text.removeIf(isDroppedControl);
    return text;
}

// Destinations whose text is not part of the document.
bool isSkippedDestination(const QString& word)
{
    // The word alone decides, with or without a "\*" before it. \pntext is in the list because it
    // holds a bullet or number as plain text: the list made from the \pn group shows its own, and
    // keeping both would show it twice.
    static const QStringList skipped = {
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"), QStringLiteral("object"),
        QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("headerl"), QStringLiteral("headerr"),
        QStringLiteral("headerf"), QStringLiteral("footerl"), QStringLiteral("footerr"), QStringLiteral("footerf"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
        QStringLiteral("generator"), QStringLiteral("xmlnstbl"), QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
        QStringLiteral("fldinst"), QStringLiteral("footnote"), QStringLiteral("annotation"),
        QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"), QStringLiteral("filetbl"), QStringLiteral("revtbl"),
        QStringLiteral("pgdsctbl"), QStringLiteral("mmathPr"), QStringLiteral("pntext")};
    return skipped.contains(word);
}

// What "{" saves and "}" brings back: in "{\b x} y" only the x is bold. The destination is part of
// it, so a skipped group or a table ends by itself at its closing brace, and groups nested in it
// start with the same destination.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = kDefaultPointSize;
    // -1 means that no \f is in force; format() then uses the \deff font.
    int font = -1;
    int colour = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;
    // Numbering: a \pn group, the bullet or numbering of the paragraph it stands in.
    enum class Dest { Text, Skip, FontTable, ColourTable, Numbering } dest = Dest::Text;
};

// Reads one RTF text in one pass. run() splits it into braces, control words and characters;
// controlWord() changes the state s_, and text() and byte() collect characters, which
// insertPending() puts into the document when the format changes, the paragraph ends or the input
// ends. The string and the document are held by reference, so both must outlive the reader.
class RtfReader {
public:
    RtfReader(const QString& rtf, QTextDocument& document) : in_(rtf), document_(document), cursor_(&document) {}
    void run();

private:
    void controlWord(const QString& word, bool hasParam, int param);
    void text(QChar c);
    // Before text of the document is kept: when the format changed since the pending text was
    // read, that text goes into the document first. Text is inserted once per run of one format.
    void startRun();
    void insertPending();
    void endParagraph();
    // The paragraph's alignment and list, set on the block the cursor is in.
    void applyParagraph();
    void byte(char b);
    QTextCharFormat format() const;

    const QString& in_;
    QTextDocument& document_;
    QTextCursor cursor_;
    QList<CharState> stack_;
    CharState s_;
    // Text read but not yet in the document. The bytes of \'hh stand apart until a character or an
    // insert needs them, so that a character of several bytes is decoded whole. They are newer
    // than pending_, so they are decoded onto its end before anything else is added.
    QString pending_;
    QByteArray pendingBytes_;
    QTextCharFormat pendingFormat_;
    bool formatStale_ = true;   // a brace or a control word may have changed the format
    int skipChars_ = 0;
    bool firstBlock_ = true;
    bool blockStarted_ = false;
    QStringDecoder decoder_{QStringDecoder::System};
    // Tables.
    QMap<int, QString> fonts_;
    int fontDefining_ = -1;
    QString fontName_;
    QList<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSet_ = false;
    int defaultFont_ = 0;   // \deff; the first font when the text names none
    // The paragraph's list (\pn; ended by \pard), and the list that paragraphs of that style
    // running one after another join.
    QTextListFormat::Style listStyle_ = QTextListFormat::ListStyleUndefined;
    // The document owns the list and deletes it when its last block leaves it; the pointer then
    // reads null, and the next list paragraph starts a new list.
    QPointer<QTextList> list_;
};

QTextCharFormat RtfReader::format() const
{
    QTextCharFormat f;
    f.setFontWeight(s_.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s_.italic);
    f.setFontUnderline(s_.underline);
    f.setFontPointSize(s_.size);
    const int font = s_.font >= 0 ? s_.font : defaultFont_;
    if (fonts_.contains(font))
        f.setFontFamilies(QStringList{fonts_.value(font)});
    // \cf comes from the text and may name an entry the table does not have, hence the bounds. An
    // invalid colour is an empty table entry and sets no foreground.
    if (s_.colour > 0 && s_.colour < colours_.size() && colours_[s_.colour].isValid())
        f.setForeground(colours_[s_.colour]);
    return f;
}

void RtfReader::startRun()
{
    if (!formatStale_)
        return;
    formatStale_ = false;
    QTextCharFormat f = format();
    // The stale mark is only a hint: "{" and words such as \pard set it without changing the
    // character format. The comparison keeps such text in one run.
    if (f == pendingFormat_)
        return;
    // The old text goes in while pendingFormat_ still holds the format it was read in; replacing
    // the format first would give it the new one.
    insertPending();
    pendingFormat_ = std::move(f);
}

void RtfReader::insertPending()
{
    if (!pendingBytes_.isEmpty()) {
        pending_ += decoder_.decode(pendingBytes_);
        pendingBytes_.clear();
    }
    pending_.removeIf(isDroppedControl);
    if (pending_.isEmpty())
        return;
    if (!blockStarted_) {
        applyParagraph();
        blockStarted_ = true;
    }
    cursor_.insertText(pending_, pendingFormat_);
    pending_.clear();
}

// Runs twice for a paragraph with text: at its first text and again at its end, when words read
// since may have changed the alignment or the list. The second call finds list_ already set with
// the right style, so the block stays in it and no second list is made.
void RtfReader::applyParagraph()
{
    QTextBlockFormat b = cursor_.blockFormat();
    b.setAlignment(s_.alignment);
    const bool joins = listStyle_ != QTextListFormat::ListStyleUndefined && list_
                       && list_->format().style() == listStyle_;
    if (!joins)
        b.clearProperty(QTextFormat::ObjectIndex);
    // The block format carries the list membership too (ObjectIndex), so it is set before add()
    // and createList(); set after them, it would put back the old membership.
    cursor_.setBlockFormat(b);
    if (listStyle_ == QTextListFormat::ListStyleUndefined) {
        // Forgetting the list here makes numbering start again at 1 after a plain paragraph.
        list_ = nullptr;
    } else if (joins) {
        if (cursor_.block().textList() != list_)
            list_->add(cursor_.block());
    } else {
        QTextListFormat f;
        f.setStyle(listStyle_);
        f.setIndent(1);
        list_ = cursor_.createList(f);
    }
}

void RtfReader::endParagraph()
{
    insertPending();
    // A paragraph's properties stand at its end.
    applyParagraph();
    QTextBlockFormat b = cursor_.blockFormat();
    // The next paragraph takes over the alignment but not the list: applyParagraph() decides on
    // the list again once that paragraph has text or ends.
    b.clearProperty(QTextFormat::ObjectIndex);
    cursor_.insertBlock(b, format());
    blockStarted_ = false;
}

void RtfReader::text(QChar c)
{
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    switch (s_.dest) {
    case CharState::Dest::Skip:
    case CharState::Dest::Numbering:
        return;
    case CharState::Dest::FontTable:
        if (c == u';') {
            if (fontDefining_ >= 0)
                fonts_.insert(fontDefining_, fontName_.trimmed());
            fontName_.clear();
        } else if (!isDroppedControl(c)) {
            fontName_ += c;
        }
        return;
    case CharState::Dest::ColourTable:
        if (c == u';') {
            // Each ";" closes one entry: in "\colortbl;\red255;" the first adds an invalid colour
            // as entry 0 and the second adds red as entry 1. The empty entry has to be kept, or
            // every \cf number would point one entry too far.
            colours_.append(colourSet_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colourSet_ = false;
        }
        return;
    case CharState::Dest::Text:
        break;
    }
    startRun();
    if (!pendingBytes_.isEmpty()) {
        pending_ += decoder_.decode(pendingBytes_);
        pendingBytes_.clear();
    }
    pending_ += c;
}

void RtfReader::byte(char b)
{
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    if (s_.dest == CharState::Dest::Text) {
        startRun();
        pendingBytes_.append(b);
    } else if (s_.dest == CharState::Dest::FontTable) {
        // The byte goes onto the name directly, not through text(), so a ";" written as \'3b stays
        // part of the name instead of ending it.
        fontName_ += withoutDroppedControls(decoder_.decode(QByteArray(1, b)));
    }
}

void RtfReader::controlWord(const QString& word, bool hasParam, int param)
{
    // \b and \b1 switch on, \b0 switches off. hasParam is also false when the number does not fit
    // an int.
    const bool on = !hasParam || param != 0;
    // A control word counts as one character of the fallback of a \u escape.
    if (skipChars_ > 0 && word != u"u") {
        --skipChars_;
        return;
    }
    if (word == u"ansicpg") {
        QStringDecoder d(QStringLiteral("windows-%1").arg(param).toLatin1());
        if (d.isValid())
            decoder_ = std::move(d);
        return;
    }
    if (word == u"deff") {
        defaultFont_ = param;
        return;
    }
    if (word == u"fonttbl") {
        s_.dest = CharState::Dest::FontTable;
        return;
    }
    if (word == u"colortbl") {
        s_.dest = CharState::Dest::ColourTable;
        return;
    }
    if (isSkippedDestination(word)) {
        s_.dest = CharState::Dest::Skip;
        return;
    }
    if (s_.dest == CharState::Dest::FontTable) {
        if (word == u"f")
            fontDefining_ = param;
        return;
    }
    if (s_.dest == CharState::Dest::ColourTable) {
        // Set even for \red0\green0\blue0, so that black is told apart from an empty entry.
        colourSet_ = true;
        if (word == u"red")
            red_ = param;
        else if (word == u"green")
            green_ = param;
        else if (word == u"blue")
            blue_ = param;
        return;
    }
    if (s_.dest == CharState::Dest::Numbering) {
        // The style is kept in listStyle_, outside CharState, because the "}" that ends the \pn
        // group would otherwise undo it before the paragraph's text is read.
        if (word == u"pnlvlblt")
            listStyle_ = QTextListFormat::ListDisc;
        else if (word == u"pnlvlcont")
            listStyle_ = QTextListFormat::ListStyleUndefined;
        return;
    }
    if (s_.dest == CharState::Dest::Skip)
        return;
    if (word == u"pn") {
        // Numbered unless the group says bullet.
        s_.dest = CharState::Dest::Numbering;
        listStyle_ = QTextListFormat::ListDecimal;
        return;
    }

    if (word == u"u") {
        text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
        skipChars_ = s_.unicodeSkip;
        return;
    }
    if (word == u"uc") {
        s_.unicodeSkip = std::max(0, param);
        return;
    }
    if (word == u"par" || word == u"sect") {
        endParagraph();
        return;
    }
    if (word == u"line") {
        text(QChar::LineSeparator);
        return;
    }
    if (word == u"tab") {
        text(u'\t');
        return;
    }
    if (word == u"emdash" || word == u"endash" || word == u"bullet" || word == u"lquote" || word == u"rquote"
        || word == u"ldblquote" || word == u"rdblquote" || word == u"~" || word == u"_" || word == u"-") {
        static const QHash<QString, char16_t> symbols = {
            {QStringLiteral("emdash"), u'\u2014'}, {QStringLiteral("endash"), u'\u2013'},
            {QStringLiteral("bullet"), u'\u2022'}, {QStringLiteral("lquote"), u'\u2018'},
            {QStringLiteral("rquote"), u'\u2019'}, {QStringLiteral("ldblquote"), u'\u201c'},
            {QStringLiteral("rdblquote"), u'\u201d'}, {QStringLiteral("~"), u'\u00a0'},
            {QStringLiteral("_"), u'\u2011'},         {QStringLiteral("-"), u'\u00ad'}};
        text(QChar(symbols.value(word)));
        return;
    }
    // Formatting: pending text keeps the format it was typed in.
    formatStale_ = true;
    // From here on a word that matches nothing is passed over without effect, and the text after
    // it still counts as document text.
    if (word == u"b")
        s_.bold = on;
    else if (word == u"i")
        s_.italic = on;
    else if (word == u"ul")
        s_.underline = on;
    else if (word == u"ulnone")
        s_.underline = false;
    else if (word == u"uld" || word == u"uldb" || word == u"ulw" || word == u"uldash" || word == u"uldashd"
             || word == u"uldashdd" || word == u"ulth" || word == u"ulwave" || word == u"ulhwave"
             || word == u"ululdbwave" || word == u"ulthd" || word == u"ulthdash" || word == u"ulldash"
             || word == u"ulthldash" || word == u"ulthdashd" || word == u"ulthdashdd")
        s_.underline = on;   // every kind of underline shows as one line
    else if (word == u"fs")   // a size of 0 (or none) is the default size; a huge one the largest kept
        s_.size = hasParam && param > 0 ? std::min(param, kLargestHalfPoints) / 2.0 : kDefaultPointSize;
    else if (word == u"f")
        s_.font = param;
    else if (word == u"cf")
        s_.colour = param;
    else if (word == u"plain") {
        s_.bold = s_.italic = s_.underline = false;
        s_.size = kDefaultPointSize;
        s_.font = -1;
        s_.colour = 0;
    } else if (word == u"pard") {
        s_.alignment = Qt::AlignLeft;
        listStyle_ = QTextListFormat::ListStyleUndefined;
    }
    else if (word == u"ql")
        s_.alignment = Qt::AlignLeft;
    else if (word == u"qc")
        s_.alignment = Qt::AlignHCenter;
    else if (word == u"qr")
        s_.alignment = Qt::AlignRight;
    else if (word == u"qj")
        s_.alignment = Qt::AlignJustify;
}

void RtfReader::run()
{
    document_.clear();
    // One edit without undo steps: the cursor does not lay its block out again after every insert,
    // so that reading is linear in the length of the text.
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    cursor_ = QTextCursor(&document_);
    cursor_.beginEditBlock();
    decoder_ = QStringDecoder("windows-1252");
    // Latin-1 is built into Qt, while a build may lack windows-1252. The two differ only from 0x80
    // to 0x9f, where 1252 has dashes, curly quotes and the like.
    if (!decoder_.isValid())
        decoder_ = QStringDecoder(QStringDecoder::Latin1);
    const qsizetype n = in_.size();
    bool destinationMark = false;   // "\*" just read: the group is an optional destination
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = in_.at(i);
        if (c == u'{') {
            formatStale_ = true;
            stack_.append(s_);
            destinationMark = false;
        } else if (c == u'}') {
            formatStale_ = true;
            // Stores a name whose group ends without the closing ";", as in "{\f2 Symbol}".
            if (s_.dest == CharState::Dest::FontTable && fontDefining_ >= 0 && !fontName_.trimmed().isEmpty())
                fonts_.insert(fontDefining_, fontName_.trimmed());
            fontName_.clear();
            // An extra "}" finds the stack empty and leaves the state as it is.
            if (!stack_.isEmpty())
                s_ = stack_.takeLast();
            skipChars_ = 0;
        } else if (c == u'\\') {
            if (i + 1 >= n)
                break;
            const QChar next = in_.at(i + 1);
            if (next == u'\'' && i + 3 < n) {
                bool ok = false;
                const int value = in_.mid(i + 2, 2).toInt(&ok, 16);
                if (ok)
                    byte(static_cast<char>(value));
                i += 3;
            } else if (next == u'*') {
                destinationMark = true;
                ++i;
            } else if (next.isLetter()) {
                // Example: in "\fs24 Hi" the letters end before the 2 and give "fs", the digits
                // give 24, and the blank is taken too. i is left on that blank, so the loop goes
                // on at "H".
                qsizetype j = i + 1;
                while (j < n && in_.at(j).isLetter() && in_.at(j).unicode() < 128)
                    ++j;
                const QString word = in_.mid(i + 1, j - i - 1);
                bool hasParam = false;
                int param = 0;
                qsizetype k = j;
                if (k < n && (in_.at(k) == u'-' || in_.at(k).isDigit())) {
                    ++k;
                    while (k < n && in_.at(k).isDigit())
                        ++k;
                    param = in_.mid(j, k - j).toInt(&hasParam);
                }
                if (k < n && in_.at(k) == u' ')
                    ++k;   // the delimiting blank belongs to the word
                i = k - 1;
                // "\*" marks a group that a reader may pass over when it does not know the word.
                // The three words named here are known, so they go on to controlWord(); without
                // the exception for \pn, the numbering that writeRtf() writes as "{\*\pn" would be
                // lost.
                if (destinationMark && word != u"fonttbl" && word != u"colortbl" && word != u"pn") {
                    s_.dest = CharState::Dest::Skip;
                } else {
                    controlWord(word, hasParam, param);
                }
                destinationMark = false;
            } else {
                // Control symbols: an escaped character, or a non-breaking blank, hyphen and the like.
                ++i;
                if (next == u'\\' || next == u'{' || next == u'}')
                    text(next);
                else if (next == u'\n' || next == u'\r')
                    endParagraph();
                else
                    controlWord(QString(next), false, 0);
            }
        } else if (c == u'\r' || c == u'\n') {
            continue;   // line ends in RTF text carry no meaning
        } else {
            text(c);
        }
    }
    insertPending();
    // Text after the last \par is a paragraph of its own and takes the properties in force at the
    // end. Otherwise the last \par has opened one block too many: "a\par b\par" makes three
    // blocks, and the empty third is removed.
    if (blockStarted_) {
        applyParagraph();
    } else if (document_.blockCount() > 1 && document_.lastBlock().text().isEmpty()) {
        // The document's last \par ends its last paragraph: no empty paragraph follows it.
        cursor_.deletePreviousChar();
    }
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo);
}

// ------------------------------------------------------------------------------------------ writer

QString alignmentWord(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (a & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (a & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    return QStringLiteral("\\ql");
}

// How text is escaped: document text, a font table name (where ";" ends the name, so it is written
// as a byte), or with every character outside ASCII as a \u escape.
enum class RtfEscape { Text, FontName, Unicode };

QString escapedText(const QString& text, RtfEscape mode = RtfEscape::Text)
{
    const bool unicodeEscapes = mode == RtfEscape::Unicode;
    QStringEncoder encoder("windows-1252");
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (c == QChar::LineSeparator || c == u'\n') {
            // Has to come before the isDroppedControl() test, which counts a line feed as a
            // control to drop. The blank ends the word, and the reader takes it as part of the
            // word.
            out += QStringLiteral("\\line ");
        } else if (c == u';' && mode == RtfEscape::FontName) {
            out += QStringLiteral("\\'3b");
        } else if (isDroppedControl(c)) {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            const QByteArray bytes = unicodeEscapes ? QByteArray() : encoder.encode(QString(c));
            // A character of the code page becomes one byte: U+00E9 is written as \'e9. An encoder
            // may answer "?" for a character it lacks, so "?" counts as a failure; a real one is
            // ASCII and was written above.
            if (!unicodeEscapes && !encoder.hasError() && bytes.size() == 1 && bytes != "?") {
                out += QStringLiteral("\\'%1").arg(static_cast<unsigned char>(bytes[0]), 2, 16, QLatin1Char('0'));
            } else {
                // Clears the error flag and a held surrogate, which would otherwise spoil the test
                // of the next character.
                encoder.resetState();
                out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
            }
        }
    }
    return out;
}

// A list paragraph: its bullet or number as text for readers without lists, then the \pn group.
QString listWords(const QTextList& list, const QTextBlock& block)
{
    const QTextListFormat::Style style = list.format().style();
    const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                        || style == QTextListFormat::ListSquare;
    if (bullet)
        return QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360 ");
    // itemNumber() counts from 0, so the first item is written as 1. The reader needs only the \pn
    // itself to make this a decimal list.
    return QStringLiteral("{\\pntext %1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}"
                          "\\fi-360\\li360 ")
        .arg(list.itemNumber(block) + 1);
}

}  // namespace

QString rtfEscaped(const QString& text)
{
    return escapedText(text, RtfEscape::Unicode);
}

void readRtf(const QString& rtf, QTextDocument& document)
{
    if (!rtf.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        document.setPlainText(rtf);
        return;
    }
    RtfReader(rtf, document).run();
}

QString writeRtf(const QTextDocument& document)
{
    // The body is built first because the font and colour tables, which stand before it in the
    // output, are known only after every fragment has been seen.
    QStringList fonts;
    QList<QColor> colours;
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Paragraph words stand outside the fragments' braces: inside, the closing brace would
        // undo the alignment before the reader meets \par.
        body += QStringLiteral("\\pard") + alignmentWord(block.blockFormat().alignment());
        if (const QTextList* list = block.textList())
            body += listWords(*list, block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QString words;
            const QStringList families = f.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? document.defaultFont().family() : families.first();
            if (!fonts.contains(family, Qt::CaseInsensitive))
                fonts.append(family);
            words += QStringLiteral("\\f%1").arg(fonts.indexOf(family));
            // A fragment without a point size is written as the default. \fs counts half points,
            // so 10.5 points become \fs21, and other sizes go to the nearest half point.
            const double points = f.fontPointSize() > 0 ? f.fontPointSize() : kDefaultPointSize;
            words += QStringLiteral("\\fs%1").arg(qRound(std::min(points * 2, double(kLargestHalfPoints))));
            if (f.fontWeight() >= QFont::Bold)
                words += QStringLiteral("\\b");
            if (f.fontItalic())
                words += QStringLiteral("\\i");
            if (f.fontUnderline())
                words += QStringLiteral("\\ul");
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = f.foreground().color();
                if (!colours.contains(c))
                    colours.append(c);
                // Entry 0 is the empty one written straight after \colortbl, so the first colour
                // is \cf1.
                words += QStringLiteral("\\cf%1").arg(colours.indexOf(c) + 1);
            }
            body += QStringLiteral("{") + words + u' ' + escapedText(fragment.text()) + u'}';
        }
        // The last paragraph gets its \par from the closing line of the output, so each paragraph
        // has exactly one, an empty last paragraph included.
        if (block.next().isValid())
            body += QStringLiteral("\\par\n");
    }
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    // A document without text yields no fonts, yet \deff0 needs a font 0.
    if (fonts.isEmpty())
        fonts.append(document.defaultFont().family());
    for (int i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1 %2;}").arg(i).arg(escapedText(fonts[i], RtfEscape::FontName));
    out += u'}';
    if (!colours.isEmpty()) {
        out += QStringLiteral("{\\colortbl;");
        for (const QColor& c : colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += u'}';
    }
    return out + u'\n' + body + QStringLiteral("\\par\n}");
}

}  // namespace vitalora
