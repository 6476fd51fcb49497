#pragma once
// The edit mark of a registration (BILLS.locked, with the moment it was taken in BILLS.lockedat and
// the window's token in BILLS.locktoken) that keeps a second workstation off a bill while one
// window edits it: the IPD entry window, the lab entry and the other windows that write a bill's
// lines take it and let it go.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

// Who holds a registration's edit mark. People see the user and the moment; the save compares the
// token, which names the one window that holds it.
struct EditMark {
    bool taken = false; // the caller now holds it
    QString holder;     // the user name the mark carries (when not taken: the other holder)
    QDateTime since;    // when that holder took or last saved it; invalid when unknown
    QString token;      // the token of the mark that stands (taken: the caller's)
};

// The mark as it stands (holder, moment, token); an empty holder when there is none.
EditMark readEditMark(const QString& patno);
// A new window token: the user, the workstation and a value no other window has.
QString newEditMarkToken(const QString& user);
// Takes the mark for user in one conditional update that succeeds only on a blank mark, so of two
// windows opening one free registration at the same moment exactly one gets it; the mark carries a
// new token. Not taken: the holder, moment and token of the mark that stands.
EditMark takeEditMark(const QString& patno, const QString& user);
// A manager's take-over of a mark left by a window that stopped: succeeds only while the mark is
// still the one the manager was shown (its token), and gives it a new token; shown then says what
// the mark now holds.
bool takeOverEditMark(const QString& patno, EditMark& shown, const QString& user);
// True when the mark still carries token: a compare-and-set that holds the row until the caller's
// transaction ends, so that a take-over waits for the save or the save sees the take-over. The
// mark as it stands comes back in current.
bool editMarkStillHeld(const QString& patno, const QString& token, EditMark& current);
// Clears the mark when it still carries token (a mark another window took over is left alone).
void releaseEditMark(const QString& patno, const QString& token);

// A registration's mark after a save's take of many, and whether its bill is discharged.
struct BillMarkState {
    EditMark mark;   // taken when the save's take got it
    bool discharged = false;
};
// Takes for user the marks of many registrations at once, for a save that writes them all: one
// conditional update under one new token takes every blank mark of a bill not discharged (a mark
// another window holds is left as it stands, as takeEditMark leaves it), then one select reads
// each registration's mark and discharge back. Keyed by the registration trimmed and in capitals;
// a registration without a BILLS row is absent.
QHash<QString, BillMarkState> takeOpenBillsEditMarks(const QStringList& patnos, const QString& user);
// Clears the marks of those registrations that still carry token, in one statement.
void releaseEditMarks(const QStringList& patnos, const QString& token);
// A mark that stands: the registration, who holds it and since when (invalid when unknown), and
// the token of the window that holds it.
struct StandingMark {
    QString patno;
    QString holder;
    QDateTime since;
    QString token;
};
// Every mark that stands, in the order of the registrations.
QList<StandingMark> standingEditMarks();
// A manager's clearing of the marks shown (left by workstations that stopped while holding bills),
// in one statement on the mark columns alone; a mark taken or released since it was shown is left
// as it stands. A cleared mark is blank, so any window may open the bill again; it keeps when it
// was cleared and a token no window holds, so the window that held it is refused at its next save
// (takenOverMessage says a manager cleared it, and when). The marks cleared.
int clearEditMarks(const QList<StandingMark>& shown, const QString& manager);
// The text of a refused opening: "This bill is currently edited by " and the holder.
QString heldMessage(const EditMark& mark);
// The text of a save refused because the window's mark was taken over: who holds it now, or that a
// manager cleared it and when.
QString takenOverMessage(const EditMark& current);

}  // namespace vitalora
