#pragma once
// The outcome journal's file (data/outcome_journal.h), as bytes: one line a record, appended and
// never rewritten in place, each line checking itself.
//
//   LINE := LENGTH " " CHECK " " PAYLOAD "\n"
//   LENGTH   the payload's length in bytes, in decimal
//   CHECK    the payload's CRC-32 (IEEE 802.3), 8 lower-case hexadecimal digits
//   PAYLOAD  one JSON object in its compact form (UTF-8, no line break)
//
// The first line names the file and its format: {"file": "Vitalora outcome journal", "format": 2}.
// Each later line is an entry (the object of outcome_journal.h's ENTRY; a line with the id of an
// earlier entry replaces it) or a drop ({"drop": ID}, the entry of that id gone). A line whose
// length or check does not hold, or whose line break is not where its length ends, a missing or
// unknown first line, and a last line with no line break make the file not whole: it is then set
// aside, and what it still names is told. Bytes that do not read spoil themselves alone: the reader
// goes on at the next place where a record reads whole (a changed line break spoils one record).
//
// The program's earlier versions wrote one JSON document ({"format": 1, "entries": [ENTRY, ...]},
// OutcomeJournal.json), read once by readEarlierJournal and written again in this form.

#include "data/outcome_journal.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace vitalora::journal_file {

// What a journal's bytes hold.
struct Read {
    QList<JournalEntry> entries;   // the entries standing, in the order of their first line
    qsizetype headerSize = 0;      // the first line's length (0: no first line could be read)
    qsizetype size = 0;            // the file's length
    bool whole = true;             // every line read and checked
    // The saves named in what could not be read ("receipt R000003 (registration IP1)"), as far
    // as their words still stand.
    QStringList spoiled;
};

QByteArray headerLine();
QByteArray entryLine(const JournalEntry& entry);
QByteArray dropLine(const QString& id);
Read readJournalBytes(const QByteArray& bytes);
// The earlier versions' journal: whole when it parses as their format.
Read readEarlierJournal(const QByteArray& bytes);
// Either kind of journal, told apart by its first byte (the earlier one is a JSON document).
Read readAnyJournal(const QByteArray& bytes);

// An entry as the window that tells of a journal set aside names it.
QString entryText(const JournalEntry& entry);

}  // namespace vitalora::journal_file
