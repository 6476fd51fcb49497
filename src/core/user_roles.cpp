/*
 * Reads, checks and writes the rows of Userrole, with user names passed as bound values. A caller
 * runs userRefusal() before saveUser(), which does not repeat those checks but tests the right to
 * save and the length of each text itself. saveUser() gathers the fields in one buffer, so the
 * length check covers all of them before anything is written. Moving between users needs no open
 * cursor: each step is a fresh min or max query from the current name.
 */
#include "core/user_roles.h"

#include "core/money_acts.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

const QString kUserTable = QStringLiteral("Userrole");

// The writer cuts a text to its column's width; a user's departments or desk cut short would
// restrict the user to codes no one chose, so a value too long for its column is refused instead.
void refuseOverlongText(const RecordBuffer& buffer, const QString& table)
{
    const TableDef* def = dbConnection().findTable(table);
    if (!def)
        return;   // the writer says so itself
    // Only text columns with a known width are measured; memo columns, other types and fields the
    // table does not have are passed over.
    for (const auto& entry : buffer) {
        const ColumnDef* column = def->column(entry.value.colname);
        if (!column || column->type == ColType::Memo || !column->isText() || column->width <= 0)
            continue;
        // The length is taken without outer blanks: 12 characters that include 2 trailing blanks
        // fit a column of 10.
        const QString text = nullToText(entry.value.colval).trimmed();
        if (text.size() > column->width)
            throw Error(err::StatementFailed,
                        QStringLiteral("%1 holds at most %2 characters; %3 were given: %4")
                            .arg(column->name)
                            .arg(column->width)
                            .arg(text.size())
                            .arg(text),
                        QStringLiteral("saveUser"));
    }
}

std::optional<QString> oneName(const SqlFragment& sql)
{
    Recordset rs = openRecordset(sql);
    if (rs.eof())
        return std::nullopt;
    const QString name = nullToText(rs.value(0));
    // min() and max() over no rows still return one row, holding null, so the end-of-records test
    // alone would not catch "no such user".
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

}  // namespace

int roleIndexOf(const QString& role)
{
    return roleMayAct(MoneyAct::StoredManagerRole, role) ? 1 : 0;
}

// Any index but 1 gives USER, including the -1 a combo box reports without a choice. A role that
// roleIndexOf() turned into 0 is therefore written as USER on the next save.
QString roleForIndex(int index)
{
    return index == 1 ? QStringLiteral("MANAGER") : QStringLiteral("USER");
}

std::optional<UserEntry> loadUser(const QString& name)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from userrole where username=?"), {rightTrimmed(name)}));
    if (rs.eof())
        return std::nullopt;
    // Both password members stay empty, which saveUser() takes as "keep the stored password" for
    // an existing user.
    UserEntry entry;
    entry.username = nullToText(rs.value(QStringLiteral("username")));
    entry.roleIndex = roleIndexOf(nullToText(rs.value(QStringLiteral("role"))));
    entry.dptbill = nullToText(rs.value(QStringLiteral("dptbill")));
    entry.recpno = nullToText(rs.value(QStringLiteral("recpno")));
    entry.hideAdmission = toNumber(rs.value(QStringLiteral("hideAdmission"))) != 0;
    return entry;
}

bool userNameTaken(const QString& name)
{
    // The name as written: the lookups' apostrophe-to-back-quote turn would miss "O'NEIL".
    return countRows(QStringLiteral("1"), kUserTable, SqlFragment(QStringLiteral("username=?"), {rightTrimmed(name)})) > 0;
}

QString userRefusal(const UserEntry& entry, bool isNew)
{
    if (entry.password != entry.retypedPassword)
        return QStringLiteral("Password doenot matches");
    if (entry.username.trimmed().isEmpty())
        return QStringLiteral("Please enter the username");
    // The query comes last, so it runs only for a new user whose passwords match and whose name is
    // not blank. An edited user's own name must not count as taken.
    if (isNew && userNameTaken(entry.username))
        return QStringLiteral("User already exists. Please try using different Name");
    return {};
}

void saveUser(const UserEntry& entry, bool isNew)
{
    // Opened before the permission check and the password lookup, so that they and the write
    // belong to one unit; a throw on the way never reaches commit().
    Transaction transaction;
    if (const QString refusal = moneyActRefusal(MoneyAct::SaveUsers); !refusal.isEmpty())
        throw SaveRefused(refusal);
    RecordBuffer buffer;
    const bool keepPassword = !isNew && entry.password.isEmpty() && entry.retypedPassword.isEmpty();
    if (!keepPassword) {
        addUpdateField(buffer, QStringLiteral("lpass"), hashPassword(entry.password));
    } else {
        // The password stays; one still held as typed moves to the stored form with this save.
        const QString stored =
            lookupField(QStringLiteral("username"), entry.username, kUserTable, QStringLiteral("lpass"));
        // A value that is already a hash must not be hashed again, or the user's password would no
        // longer match it.
        if (!isPasswordHash(stored))
            addUpdateField(buffer, QStringLiteral("lpass"), hashPassword(stored));
    }
    addUpdateField(buffer, QStringLiteral("role"), roleForIndex(entry.roleIndex));
    addUpdateField(buffer, QStringLiteral("dptbill"), entry.dptbill);
    addUpdateField(buffer, QStringLiteral("Recpno"), entry.recpno);
    addUpdateField(buffer, QStringLiteral("hideAdmission"), entry.hideAdmission ? 1 : 0);
    // An update finds its row by the name and never writes it, so an existing user cannot be
    // renamed here.
    if (isNew)
        addUpdateField(buffer, QStringLiteral("username"), entry.username);
    refuseOverlongText(buffer, kUserTable);
    if (isNew)
        updatedatatable(kUserTable, QStringLiteral("I"), buffer);
    else
        updatedatatable(kUserTable, QStringLiteral("U"), buffer,
                        SqlFragment(QStringLiteral("username=?"), {rightTrimmed(entry.username)}));
    transaction.commit();
}

std::optional<QString> firstUserName()
{
    return oneName(SqlFragment(QStringLiteral("select min(username) from userrole ")));
}

std::optional<QString> nextUserName(const QString& current)
{
    // The strict comparison leaves out the current user: among ANN, BOB and CAT, the one after BOB
    // is CAT, and after CAT there is none. The order is the database's own text order.
    return oneName(SqlFragment(QStringLiteral("select min(username) from userrole where username>? "), {current}));
}

std::optional<QString> previousUserName(const QString& current)
{
    return oneName(SqlFragment(QStringLiteral("select max(username) from userrole where username<? "), {current}));
}

QString departmentsText(const QString& returnedCode, const Collection<QString>& otherCodes)
{
    // With 01 and 07 in the collection and 03 returned, the result is {01}{07}{03}. With no codes
    // at all it is empty, which stands for any department.
    QString text;
    for (const auto& entry : otherCodes)
        text += QLatin1Char('{') + entry.value + QLatin1Char('}');
    if (!returnedCode.isEmpty())
        text += QLatin1Char('{') + returnedCode + QLatin1Char('}');
    return text;
}

void writeUserRow(const QString& table, RecordBuffer& buffer, const SqlFragment& condition)
{
    // The insert does not use the condition, so the buffer must itself carry the user's name. No
    // transaction is opened here; a caller that needs the count and the write as one unit opens
    // it.
    if (countRows(QStringLiteral("1"), table, condition) == 0)
        updatedatatable(table, QStringLiteral("I"), buffer);
    else
        updatedatatable(table, QStringLiteral("U"), buffer, condition);
}

}  // namespace vitalora
