#pragma once
// The rules of the rich-text editor (frmRichtxt, src/clinical/rich_text_editor_form.h) that need no
// widgets: what OK hands back, the editing box's width, the blanks of F2 and F4, sentence case,
// Find Next, the details panel's entries and the spell check against the word list SPELLCHECK.

#include "masters/opened_forms.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <optional>

class QTextDocument;

namespace vitalora {

class Connection;

// The plain text of an RTF text; a text that is not RTF comes back unchanged.
QString rtfToPlainText(const QString& text);
// The text without leading and trailing blanks (spaces only: line breaks and tabs stay).
QString trimmedSpaces(const QString& text);

// What OK hands back: the empty text when the document's plain text holds nothing but blanks,
// else the document as RTF.
QString editorResult(const QTextDocument& document);

// The editing box's width in twips: above 10200 it is 10200, 2000 or less gives 2000.
double editorWidth(double maxwid);

// The number of blanks of F2 and F4 from the "No. of Spaces" box: 5 unless it reads 1 to 9.
int indentBlanks(const QString& typed);
// F4: the selection's text with every line indented by n blanks (the first line included).
QString indentedLines(const QString& selection, int n);

// Sentence case: the first character and the first character after a full stop and its blanks
// are upper-cased; nothing is lower-cased. A text of blanks only gives the empty text.
QString sentenceCase(const QString& text);

// Find Next: searches from just behind the selection (from the start when the selection ends at
// the very end) to the end of the document. The match, or a null cursor when there is none.
QTextCursor findNextMatch(const QTextDocument& document, const QString& sought, int selectionStart,
                          int selectionLength, bool wholeWord, bool matchCase);

// The details panel: one entry per offered text that is not blank, numbered texts first, then the
// collection's; detcapvisible says whether anything was offered at all. In the lab module the
// numbered texts are captioned from the test's library row (labCaptions: its NAME1 .. name10, empty
// when the test has no row), else by their numbers, and the collection is not used.
struct DetailEntry {
    QString caption;
    QString text;
    int number = 0;   // the numbered text's number (1 to 12); 0 for an entry of the collection
};
struct DetailEntries {
    QList<DetailEntry> entries;
    bool detcapvisible = false;
};
DetailEntries detailEntries(const RichTextDetails& details, const std::optional<QStringList>& labCaptions = {});

// --- the lab module's test library (table testlib: code, Name, NAME1 .. name10, INT1 .., isUploaded)
// True when the program runs as the lab module (product identifier exactly "RAZU").
bool isLabModule();
// The captions NAME1 .. name10 of the test's library row, as read; empty when there is no such row
// (or no test library at all).
QStringList testLibraryCaptions(const QString& testCode);
// The question of "Update Test Library" for the view: the test named by its library row, else by
// its code.
QString testLibraryQuestion(const QString& testCode, int view);
// Writes the document into the view's text of the test (column INT<view>) and clears its upload
// mark; a test without a row changes nothing.
void updateTestLibrary(const QString& testCode, int view, const QString& rtf);

// --- spell check
// A word of the spell check: a run of the letters A to Z and a to z, and where it starts.
struct SpellWord {
    int position = 0;
    QString word;
};
QList<SpellWord> spellWords(const QString& text);
// The longest word the word list holds (its column's width); longer words are not checked.
int spellWordLimit(Connection& c);
// The words of the list that the word list holds, case-folded, read in one query.
QSet<QString> knownSpellWords(Connection& c, const QStringList& words);
// Adds the word as typed, unless the list holds it already (another user may just have added it).
void addSpellWord(Connection& c, const QString& word);
// A spell check's start: the words to check, in order (words longer than the list's column are
// passed over: they cannot be in it), and those the list holds, case-folded, read in one query.
struct SpellRun {
    QList<SpellWord> words;
    QSet<QString> known;
};
SpellRun startSpellCheck(Connection& c, const QString& text);
// The question asked for a word the list does not hold.
QString spellQuestion(const QString& word);

}  // namespace vitalora
