/*
 * Sets the program-wide values in the shared app() state and answers the start-up questions that
 * need the database: thousands grouping, a user's row and the version check. setProgramValues has
 * to run before versionText and checkVersion, which both build on app().appVersion. The main
 * connection must be open before the reading functions are called.
 */
#include "core/startup_rules.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/text_utils.h"

namespace vitalora {

void setProgramValues()
{
    AppState& state = app();
    state.editionCode = QStringLiteral("Zq");
    state.printMode = 1;
    state.patnoWidth = 10;
    state.errorLogFile = QStringLiteral("Error.txt");
    state.queryLogFile = QStringLiteral("Query.txt");
    state.billBoldOn = QByteArrayLiteral("\x1bG");
    state.billBoldOff = QByteArrayLiteral("\x1bH");
    state.billWideOn = QByteArrayLiteral("\x0e");
    state.rcptWideOn = QByteArrayLiteral("\x0e");
    state.rcptCondensedOff = QByteArrayLiteral("\x12");
    // The version text stored databases know: a program whose text sorted before theirs would be
    // refused by the version check.
    state.appVersion = QStringLiteral("22.2");
}

QString versionText()
{
    return QStringLiteral("Version ") + app().appVersion;
}

void readThousandsGrouping()
{
    QString value = QStringLiteral("Y");
    if (dbConnection().tableExists(QStringLiteral("SYSTUN")))
        value = getTuning(QStringLiteral("sycurrcomm"), QStringLiteral("Y"), &dbConnection());
    // The setting is inverted here: a value of "Y" gives false. The starting "Y" also stands when
    // SYSTUN does not exist, so that case gives false too.
    app().thousandsGrouping = !isYes(value);
}

std::optional<UserRow> readUserRow(const QString& userName)
{
    // Only trailing blanks are dropped from the name, so a leading blank still takes part in the
    // match.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from userrole where username=?"), {rightTrimmed(userName)}));
    if (rs.eof())
        return std::nullopt;
    UserRow row;
    row.role = nullToText(rs.value(QStringLiteral("role")), QString()).trimmed().toUpper();
    // Unlike the role, these two keep their stored blanks and case, so whoever compares them must
    // normalise first.
    row.recpNo = nullToText(rs.value(QStringLiteral("recpno")), QString());
    row.deptBill = nullToText(rs.value(QStringLiteral("dptbill")), QString());
    return row;
}

VersionCheck checkVersion(QString* storedVersion)
{
    if (!isYes(getTuning(QStringLiteral("SYCHKVERSION"))))
        return VersionCheck::Skipped;
    const QString mine = versionText();
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT VER FROM VERTAB")));
    if (rs.eof()) {
        if (storedVersion)
            storedVersion->clear();
        // Reached only while the table is empty. A later program that finds an older text leaves
        // it in place and gets Current.
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO VERTAB(VER) VALUES(?)"), {mine}));
        return VersionCheck::Recorded;
    }
    const QString stored = nullToText(rs.value(QStringLiteral("VER")), QString());
    rs.close();
    if (storedVersion)
        *storedVersion = stored;
    // With "Version 22.2" here, a stored "Version 22.3" gives Old, and so does "Version 9.0",
    // because the character 9 sorts after 2.
    return QString::compare(mine, stored, Qt::CaseSensitive) < 0 ? VersionCheck::Old : VersionCheck::Current;
}

QString oldVersionMessage(const QString& storedVersion)
{
    return QStringLiteral("YOU ARE USING AN OLD EXE KINDLY COPY A NEW EXE WITH VERSION ") + storedVersion;
}

bool deskHidesAdmissions()
{
    return app().userRecpNo.trimmed().toUpper() == u"M";
}

bool beforePrintDocument(const QString&, const QString&)
{
    return true;
}

void afterPrintDocument(const QString&, const QString&) {}

}  // namespace vitalora
