/*
 * Takes a bill save that spans the laboratory's, the hospital's and the other hospital's database
 * from wherever its journal entry says it stopped, and brings it to an end. finishFrom does the
 * stepping: it starts at the recorded stage, looks for the rows that prove that stage took, and
 * moves on to the next within the same call. The settler run at a connect and the pass over one
 * registration both rely on it. The later functions serve a person who must decide about a lab
 * order without bill lines, by writing the lines or cancelling the order. Laboratory work goes
 * through onLab and its one shared link.
 */
#include "opd/second_database_settlement.h"

#include "billing/second_database_step.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "lab/lab_link.h"
#include "opd/opd_billing.h"

#include <QScopeGuard>

namespace vitalora {

namespace {

QString stageOf(const JournalEntry& e)
{
    return e.values.value(QStringLiteral("stage")).toString();
}

// The laboratory's database of the save, opened on the lab link for the work and closed after.
template <typename Work> auto onLab(const SecondDatabaseSave& s, Work&& work)
{
    QString source = s.labSource;
    // The link is shared, so whatever it had open is closed first and the work runs on this save's
    // own laboratory. A caller must not be in the middle of other lab work.
    closeLabConnection();
    if (!openLabConnection(source))
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("The laboratory's database %1 could not be opened for lab number %2")
                        .arg(s.labSource, s.labNo));
    // The guard also closes the link when the work throws. It runs once the result is made, so the
    // work must return plain values and nothing that still reads from the connection.
    const auto close = qScopeGuard([] { closeLabConnection(); });
    return work(labConnection());
}

// Number and registration must both match, so an order with the same number under another
// registration does not count as this save's.
bool labOrderStands(const SecondDatabaseSave& s)
{
    return onLab(s, [&](Connection& lab) {
        return countRows(QStringLiteral("*"), QStringLiteral("RAZU"),
                         SqlFragment(QStringLiteral("LABNO = ? and PATNO = ?"), {s.labNo, s.registration}), &lab) > 0;
    });
}

bool billLinesStand(const SecondDatabaseSave& s)
{
    // No connection is passed, so this asks the hospital's own database. One matching line is
    // enough.
    return countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                     SqlFragment(QStringLiteral("labno = ? and patno = ?"), {s.labNo, s.registration})) > 0;
}

// The other hospital's line of our registration, made when it is missing. Empty when it stands.
QString makeOtherHospitalLine(const SecondDatabaseSave& s)
{
    if (countRows(QStringLiteral("*"), QStringLiteral("BILLS"),
                  SqlFragment(QStringLiteral("PATNO = ?"), {s.registration})) == 0)
        return {};   // our bill was never saved: there is no line to make
    OtherHospitalLink link;
    if (!link.connect())
        return {};
    // The line is recognised by our registration in CHEMSNO together with the other hospital's
    // PATNO. This look-up is what makes the step repeatable: a second run finds the first run's
    // line and adds nothing.
    if (countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                  SqlFragment(QStringLiteral("CHEMSNO = ? and PATNO = ?"), {s.registration, s.lineRegistration}),
                  link.connection.get()) > 0)
        return {};
    return addOtherHospitalLine(s.lineRegistration, s.line, s.lineDate, link);
}

// True means that nothing is left to do and the entry can go; false means that it must stay. An
// entry at the Lab stage whose order and bill lines both stand, with no other-hospital line to
// make, passes through Lab and Hospital and returns true in one call.
bool finishFrom(JournalEntry e, QString stage)
{
    const SecondDatabaseSave s = secondDatabaseSave(e.values);
    if (stage == second_stage::Lab) {
        if (!labOrderStands(s))
            return true;   // the lab's COMMIT never took: nothing was saved anywhere
        stage = second_stage::Hospital;
    }
    if (stage == second_stage::Hospital) {
        if (!billLinesStand(s)) {
            // A lab order with no bill lines: a person decides.
            e.values.insert(QStringLiteral("stage"), second_stage::Hospital);
            // Written to the journal before returning, so the mark outlasts this run. With the
            // stage now Hospital, a later run starts at the bill lines and does not ask the
            // laboratory again.
            e.values.insert(QStringLiteral("unfinished"), QStringLiteral("Y"));
            updateJournalEntry(e);
            return false;
        }
        if (!s.hasLine())
            return true;
        stage = second_stage::Line;
    }
    return makeOtherHospitalLine(s).isEmpty();
}

}  // namespace

// The open link is tested before any work because onLab would otherwise close it under the booking
// that is using it.
bool settleSecondDatabaseSave(const JournalEntry& entry)
{
    // A booking under way holds the lab link (a connect inside a save): asked at a later connect.
    if (labConnection().isOpen())
        return false;
    return finishFrom(entry, stageOf(entry));
}

// An error on one entry does not stop the others. When several entries wait, the text returned
// carries the reason of the last one.
QString finishSecondDatabaseSaves(const QString& registration)
{
    if (journalIsEmpty())
        return {};
    QString waiting;
    for (const JournalEntry& e : readJournal()) {
        if (e.kind != kSecondDatabaseEntry || e.values.value(QStringLiteral("registration")).toString() != registration)
            continue;
        try {
            if (finishFrom(e, stageOf(e))) {
                dropJournalEntry(e.id);
                continue;
            }
        } catch (const Error& error) {
            waiting = error.description();
            continue;
        }
        waiting = QStringLiteral("a later step of it is not done yet");
    }
    if (waiting.isEmpty())
        return {};
    return QStringLiteral("The bill is saved, but its entry could not yet be written into the other hospital's "
                          "database: %1. It is written when this workstation next connects.")
        .arg(waiting);
}

void registerSecondDatabaseSettler()
{
    setJournalSettler(kSecondDatabaseEntry, settleSecondDatabaseSave);
}

QString writeLabOrderLines(const JournalEntry& entry)
{
    SecondDatabaseSave s = secondDatabaseSave(entry.values);
    // A new bill's numbers were drawn for a bill that was never stored: they are void.
    if (s.newRegistration)
        return QStringLiteral("The %1 was never saved: its registration %2 is void. Cancel lab order %3 and make "
                              "the bill again.")
            .arg(s.what, s.registration, s.labNo);
    // A refusal comes back as text and other errors go on to the caller. In both cases the journal
    // has not been touched yet, so the entry can be tried again.
    try {
        Transaction transaction;
        replaceLabOrderLines(s.registration, s.labNo, s.lines);
        transaction.commit();
    } catch (const Error& e) {
        if (!isRefusal(e))
            throw;
        return e.description();
    }
    JournalEntry next = entry;
    next.values.remove(QStringLiteral("unfinished"));
    // The stage moves to Line before the other hospital is tried. If that step fails or throws,
    // the next run retries just that line, and the order no longer carries the unfinished mark.
    if (s.hasLine()) {
        next.values.insert(QStringLiteral("stage"), second_stage::Line);
        updateJournalEntry(next);
        if (!makeOtherHospitalLine(s).isEmpty())
            return {};   // the lines stand; the other hospital's line waits for the next connect
    }
    dropJournalEntry(entry.id);
    return {};
}

// A database error while reading does not reach the caller: its description goes into unread and
// the other fields stay empty.
LabOrderPatient labOrderPatient(const JournalEntry& entry)
{
    const SecondDatabaseSave s = secondDatabaseSave(entry.values);
    LabOrderPatient patient;
    try {
        onLab(s, [&](Connection& lab) {
            const Recordset rs = openRecordset(
                SqlFragment(QStringLiteral("select patname, PCODE, rctno from RAZU where LABNO = ?"), {s.labNo}),
                adOpenStatic, adLockReadOnly, &lab);
            // The return below leaves only the lambda; the function still hands back the patient
            // with its reason.
            if (rs.eof()) {
                patient.unread = QStringLiteral("not in the laboratory's database");
                return;
            }
            patient.name = nullToText(rs.value(0)).trimmed();
            patient.patientCode = nullToText(rs.value(1)).trimmed();
            patient.receipt = nullToText(rs.value(2)).trimmed();
        });
    } catch (const Error& e) {
        patient.unread = e.description();
    }
    return patient;
}

bool labOrderNumbersVoid(const JournalEntry& entry)
{
    const SecondDatabaseSave s = secondDatabaseSave(entry.values);
    // The registration's bill is looked up only for a new bill. For a bill that existed before the
    // save the answer is false without a query.
    return s.newRegistration &&
           countRows(QStringLiteral("*"), QStringLiteral("BILLS"), SqlFragment(QStringLiteral("PATNO = ?"), {s.registration})) == 0;
}

void cancelLabOrder(const JournalEntry& entry)
{
    const SecondDatabaseSave s = secondDatabaseSave(entry.values);
    onLab(s, [&](Connection& lab) {
        // The transaction is on the laboratory's connection, so the tests are removed and the
        // amounts cleared together or not at all.
        Transaction transaction(lab);
        lab.execute(SqlFragment(QStringLiteral("DELETE FROM LABTEST WHERE LABNO = ?"), {s.labNo}));
        // The order's row stays, so that its number is never drawn again.
        lab.execute(SqlFragment(QStringLiteral("UPDATE RAZU SET amt = 0, Ramt = 0, paid = 0, testcodes = '', "
                                               "testNames = '', CASHVAL = 'CANCELLED' WHERE LABNO = ?"),
                                {s.labNo}));
        transaction.commit();
    });
    // Reached only when the laboratory's work did not throw. After a failure the entry is still
    // there, and cancelling again is harmless because both statements give the same result when
    // repeated.
    dropJournalEntry(entry.id);
}

}  // namespace vitalora
