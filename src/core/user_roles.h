#pragma once
// The users of the program as USERROLE keeps them, and the rules of the users form: reading and
// saving one user, the checks before a save, moving through the users in name order and the
// departments text ("{01}{07}"). A save writes the whole row in one transaction or nothing.

#include "data/collection.h"
#include "data/record_writer.h"

#include <QString>
#include <optional>

namespace vitalora {

// One user as the users form shows it. The stored password is never read into it.
struct UserEntry {
    QString username;
    int roleIndex = 0;          // 0 "User", 1 "Manager"
    QString dptbill;            // departments the user may bill, "{01}{07}"; empty: any
    QString recpno;             // the desk value
    bool hideAdmission = false;
    QString password;           // as typed in the two password boxes
    QString retypedPassword;
};

// The roles' list index: 1 for MANAGER (trimmed, any case), 0 for everything else (ADMIN and
// SUPERVISOR included); and the role written for an index.
int roleIndexOf(const QString& role);
QString roleForIndex(int index);

// The user's row, or nothing when no row has the name. Database failures are raised.
std::optional<UserEntry> loadUser(const QString& name);

// Whether a row has the name (compared as the database compares text).
bool userNameTaken(const QString& name);

// The checks before a save, in order; the refusal to show, or an empty text when the entry may be
// saved: the two passwords differ (exactly), the name is empty, a new user's name is taken.
QString userRefusal(const UserEntry& entry, bool isNew);

// Writes the user: a new one is inserted, an existing one updated by name. The password is
// stored hashed; an existing user saved with both password boxes empty keeps the stored one (a
// password still held as typed is stored hashed from then on). A
// value longer than its column is refused (error 1122) rather than cut. Any failure leaves the
// database as it was and is raised.
void saveUser(const UserEntry& entry, bool isNew);

// The first user in name order, and the user after or before the name; nothing when there is
// none (or the neighbour's name is empty).
std::optional<QString> firstUserName();
std::optional<QString> nextUserName(const QString& current);
std::optional<QString> previousUserName(const QString& current);

// The departments text from a multiple choice: the codes left in the collection in its order,
// then the code the choice returned (when not empty), each written as "{" + code + "}".
QString departmentsText(const QString& returnedCode, const Collection<QString>& otherCodes);

// Writes a row kept per user: inserts the buffer when no row of the table meets the condition,
// else updates the rows that do. The condition names the user as written: the lookups' turn of
// apostrophes into back-quotes would miss "O'NEIL" and add a second row.
void writeUserRow(const QString& table, RecordBuffer& buffer, const SqlFragment& condition);

}  // namespace vitalora
