#pragma once
// Day close: a close point in DayCloseTab refuses, while setting sydayclose is Y, every money entry
// dated on or before it (isDayClosed, billing/bill_checks.h). A close covers the chosen day up to
// the next midnight: its point is the day's last second.

#include <QDate>
#include <QString>

namespace vitalora {

// "No Day Close Yet", or "Last Day Close On " and the newest close point in the general date form.
QString lastDayCloseText();

// Whether close points are enforced: setting sydayclose is Y.
bool dayCloseEnforced();

// Said on the Day Close window and in its question while sydayclose is not Y: that closed days
// are not enforced until it is; empty while they are.
QString dayCloseNotEnforcedText();

// The question asked before a day is closed (a close cannot be taken back).
QString dayCloseQuestion(const QDate& day);

// Records the close of the day for the logged-in user. False, after its message, when the user has
// no right to it (the menu item Day Close hidden from the user) or, after the guard's message, the
// day is closed already (setting on and the day on or before the newest close point). The close
// is written in one transaction that waits for payments being saved on other workstations.
bool closeDay(const QDate& day);

}  // namespace vitalora
