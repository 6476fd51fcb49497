/*
 * Loads the user powers into one grid of texts and writes the edited grid back. kHeadings
 * translates column names to headings and back, so its headings must stay unique. Loading takes
 * the columns from userpowers but the users from userrole, so a user without stored powers still
 * gets a row. Saving turns each heading back into its column and writes row by row in one
 * transaction.
 */
#include "core/user_powers.h"

#include "core/user_roles.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <array>
#include <utility>

namespace vitalora {

namespace {

const QString kPowerTable = QStringLiteral("userpowers");

constexpr std::array<std::pair<const char*, const char*>, 6> kHeadings{{
    {"USERNAME", "USERS"},
    {"OGIVECONCBYUSER", "OPD CONC."},
    {"OCHSERVICENAME", "SERV. NAME"},
    {"ORQPANEL", "OPD PANEL"},
    {"OCHDATE", "OPD DATE"},
    {"OCHOPD", "MODIFY OPD"},
}};

}  // namespace

QString powerHeading(const QString& column)
{
    const QString wanted = column.toUpper();
    for (const auto& [name, heading] : kHeadings)
        if (wanted == QLatin1String(name))
            return QString::fromLatin1(heading);
    return {};
}

QString powerColumn(const QString& heading)
{
    const QString wanted = heading.toUpper();
    for (const auto& [name, shown] : kHeadings)
        if (wanted == QLatin1String(shown))
            return QString::fromLatin1(name);
    return {};
}

PowerGrid loadPowerGrid()
{
    PowerGrid grid;
    Recordset columns = openRecordset(SqlFragment(QStringLiteral("Select * from userpowers")));
    for (int i = 0; i < columns.fieldCount(); ++i)
        grid.headings.append(powerHeading(columns.field(i).name));
    columns.close();

    Recordset users = openRecordset(SqlFragment(QStringLiteral("select * from userrole order by username")));
    for (; !users.eof(); users.moveNext()) {
        // Starts with one empty text per column, which is what a user without a userpowers row
        // keeps. Cell 0 takes the name, so USERNAME has to be the table's first column.
        QStringList row(grid.headings.size());
        row[0] = nullToText(users.value(QStringLiteral("username"))).trimmed().toUpper();
        grid.rows.append(row);
    }
    users.close();

    for (QStringList& row : grid.rows) {
        Recordset powers =
            openRecordset(SqlFragment(QStringLiteral("Select * from userpowers WHERE USERNAME=?"), {rightTrimmed(row[0])}));
        if (powers.eof())
            continue;
        // Cells are matched by position, which works because both queries select all columns of
        // the same table. The USERS cell is skipped to keep the trimmed, upper-cased name from
        // userrole.
        for (int c = 0; c < grid.headings.size() && c < powers.fieldCount(); ++c)
            if (grid.headings[c] != u"USERS")
                row[c] = nullToText(powers.value(c));
    }
    return grid;
}

bool isPowerEntry(const QString& text)
{
    const QString entry = text.trimmed().toUpper();
    return entry.isEmpty() || entry == u"Y" || entry == u"N";
}

void savePowerGrid(const PowerGrid& grid)
{
    Transaction transaction;
    for (const QStringList& row : grid.rows) {
        RecordBuffer buffer;
        QString user;
        for (int c = 0; c < grid.headings.size(); ++c) {
            const QString column = powerColumn(grid.headings[c]);
            if (column.isEmpty())
                continue;   // a column this grid does not know: left as it is
            const QString cell = c < row.size() ? row[c] : QString();
            if (column == u"USERNAME")
                user = cell;
            addUpdateField(buffer, column, cell);
        }
        // The name serves as the key here and is also in the buffer, so a newly added row carries
        // it.
        writeUserRow(kPowerTable, buffer, SqlFragment(QStringLiteral("username=?"), {rightTrimmed(user)}));
    }
    transaction.commit();
}

}  // namespace vitalora
