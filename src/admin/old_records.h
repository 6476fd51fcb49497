#pragma once
// The maintenance work behind the main window's procedures that no menu item calls: deleting old
// registrations up to a day, taking the spaces out of department and item codes, and writing the
// table definitions file "tabdef". No widgets: the procedures (admin_procedures.h) ask the
// questions and call these.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vitalora {

class WaitWindow;

// Which old registrations go.
enum class OldRecords {
    DischargedIpd,   // discharged IPD registrations by admission date, with their lines, payments and billsOPD rows
    Opd,             // OPD registrations and OPD bills by bill date, with their lines and payments
};

// The texts of the date dialog and the question.
struct OldRecordTexts {
    QString cap;        // the date dialog's prompt
    QString formcap;    // the date dialog's caption
    QString question;   // followed by the cut-off
};
OldRecordTexts oldRecordTexts(OldRecords which);

// The cut-off shown for a chosen day: that day at 23:59.
QDateTime oldRecordsCutOff(const QDate& day);
// The question with its cut-off: "... before 31/Mar/2024 23:59".
QString oldRecordsQuestion(OldRecords which, const QDate& day);

// What a deletion of old records did.
struct OldRecordsDeleted {
    int removed = 0;
    int kept = 0;  // chosen by their date, but holding money after lastDay
};
// Deletes the registrations of the kind dated up to the end of lastDay (its last minute included),
// with their bill lines, payments, refunds and adjustments (and billsOPD rows for IPD), in one
// transaction; a registration with a row of its own dated after lastDay is kept whole. The act's
// right (MANAGER or ADMIN, and SYOPDELRECT Y) is asked inside that transaction: refused, it raises
// SaveRefused and deletes nothing. A failure leaves every registration whole and is raised.
OldRecordsDeleted deleteOldRecords(OldRecords which, const QDate& lastDay);
// What the clerk is told after it: how many were removed and how many kept.
QString oldRecordsDeletedText(const OldRecordsDeleted& done, const QDate& lastDay);

// Which codes lose their spaces.
enum class SpacedCodes { Departments, Services };

// Renames every code holding a space to the same code without its spaces (through the code
// renames, each its own transaction), unless that code exists already. The wait window, when
// given, says "Checking " and the code in hand. The codes renamed.
QStringList removeSpacesInCodes(SpacedCodes which, WaitWindow* wait = nullptr);

// The tables "tabdef" describes, in its order.
QStringList tableDefinitionTables();
// The text of "tabdef": for each table, a create-table text built from the engine's column
// catalogue between its framing lines.
QString tableDefinitionsText();
// Writes the text to "tabdef" in the program folder and returns the file's path; a file that
// cannot be written raises error 75.
QString writeTableDefinitionsFile();

}  // namespace vitalora
