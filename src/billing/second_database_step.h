#pragma once
// A save that writes a second database beside the hospital's: the lab order of an IPD lab entry
// or of an OPD bill in the laboratory's database, and an OPD bill's line in the other hospital's.
// Every statement of both runs first; then the second database's COMMIT (the laboratory's), then
// the hospital's; the other hospital's line after the hospital's COMMIT. From before the first
// COMMIT until the last step is done the save stands in the outcome journal with what its later
// steps need, so that a save cut short (the program killed, a COMMIT's answer lost) is finished
// at the next connect, or listed to the user where a person must decide.

#include "data/outcome_journal.h"
#include "data/record_writer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace vitalora {

class Transaction;

inline const QString kSecondDatabaseEntry = QStringLiteral("second database");

// Where a save over two databases stands (the entry's "stage" value).
namespace second_stage {
inline const QString Lab = QStringLiteral("lab");             // the lab's COMMIT sent or about to be
inline const QString Hospital = QStringLiteral("hospital");   // the lab's committed; the hospital's next
inline const QString Line = QStringLiteral("line");           // the hospital's committed; the other hospital's line due
}  // namespace second_stage

// What the later steps of a save need, kept in its journal entry.
struct SecondDatabaseSave {
    QString what;              // "IPD lab entry", "OPD bill": as the user reads it
    QString labSource;         // the laboratory's data source; empty without a lab order
    QString labNo;
    QString registration;      // ours
    bool newRegistration = false;   // drawn by this save (a new OPD bill): it stands only if the save does
    QDateTime date;            // the first save's date: the later steps are dated so
    QList<RecordBuffer> lines; // the bill lines of the lab order
    // The other hospital's line, when the bill has one: its registration there and the line.
    QString lineRegistration;
    RecordBuffer line;
    QDateTime lineDate;        // the line's own entry date

    bool hasLab() const { return !labSource.isEmpty(); }
    bool hasLine() const { return !lineRegistration.isEmpty(); }
};

// The save as its journal entry's text values, and back.
QVariantMap secondDatabaseValues(const SecondDatabaseSave& save);
SecondDatabaseSave secondDatabaseSave(const QVariantMap& values);

// The save's entry in the outcome journal, from before its first COMMIT to its last step.
class SecondDatabaseStep {
public:
    explicit SecondDatabaseStep(SecondDatabaseSave save);
    // Every statement of both has run on its transaction. Commits the lab's (commitLab), then the
    // hospital's. The lab's failing rolls the hospital's back and raises its error: when its answer
    // was lost the entry stays, to be settled by the lab order's number; else nothing was saved.
    // The hospital's failing leaves a lab order with no bill lines: the entry stays for a later
    // save or a person. Without a lab order only the hospital's COMMIT runs.
    void commit(const std::function<void()>& commitLab, Transaction& hospital);
    // After the hospital's COMMIT: the other hospital's line written (write returns the failure,
    // empty when written). The entry goes once the line is made; a failure leaves it for the next
    // connect. Returns the failure.
    QString writeLine(const std::function<QString()>& write);
    // Whether the laboratory's database committed the lab order (its number is then never drawn again).
    bool labCommitted() const { return labCommitted_; }
    // Whether the lab order may stand in the laboratory's database: committed, or its COMMIT's answer
    // lost. The numbers it carries are then never given back.
    bool labMayHaveCommitted() const { return labCommitted_ || labUnknown_; }
    const SecondDatabaseSave& save() const { return save_; }

private:
    void enter(const QString& stage);
    void advance(const QString& stage);
    void keep();
    void finish();

    SecondDatabaseSave save_;
    JournalEntry entry_;
    bool labCommitted_ = false;
    bool labUnknown_ = false;
};

// Work run between the lab's COMMIT and the hospital's (none unless set): the tests end the
// program there.
void setBetweenCommits(std::function<void()> work);

// A lab order's bill lines in the hospital's database: the lines of the lab number and the
// registration replaced through the money door, dated as the entry (the first save and any later
// step of it write them here alike).
void replaceLabOrderLines(const QString& registration, const QString& labNo, QList<RecordBuffer>& lines);

// The entries of saves that a person must finish: a lab order whose bill lines were never
// written (no running program holds it). Each with "Write its bill lines" and "Cancel the order".
QList<JournalEntry> unfinishedLabOrders();

}  // namespace vitalora
