/*
 * Opening the link takes two logins in turn. A guest connection reads ZQINFO, and the user and
 * password found there then open the shared link connection, which stays open between calls. That
 * connection and the name of its data source are function-local statics, so a later call can tell
 * whether the link already serves the source asked for. Handled failures are masked, logged and
 * shown to the user, and come back as false; a blank source name or a failing ZQINFO query throws
 * through to the caller.
 */
#include "lab/lab_link.h"

#include "core/connection_file.h"
#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/data_sources.h"
#include "data/db_error.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/schema/column_list.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

#include <memory>

namespace vitalora {

namespace {

// Shown whenever readLabLogin comes back without a login, so it follows the more specific message
// that function has already given.
const QString kFillZqinfo = QStringLiteral(" Please enter appropriate values in ZQINFO table ");

// Returned by reference so that openLabConnection can assign the name and closeLabConnection can
// clear it. The name is set only after a successful open, so a failed open never leaves a source
// recorded.
QString& openSource()
{
    static QString source;
    return source;
}

// The driver's words may quote a connection string or the login: no password goes further.
QString withoutSecrets(QString text, const QString& password)
{
    // Two passes: the first masks passwords by their place in the text, the second replaces the
    // literal password wherever else the driver repeated it.
    text = maskPasswords(text);
    // The test for an empty password is needed: QString::replace with an empty search string
    // matches between all characters, so "ab" would become "***a***b***".
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    return text;
}

// Runs after each opening of the link, because the table definitions are registered with a
// connection and not with the program as a whole.
void registerLabTables(Connection& c)
{
    for (const TableDef& def : labSystemTables())
        c.registerWorkTable(def);
}

// Reads the link login over a short-lived guest connection. Nothing found: the user has been told.
LabLogin readLabLogin(const QString& dataSource)
{
    // found starts as false, so each early return below reports failure without setting anything.
    LabLogin login;
    QString type;
    // Stays outside the try blocks: a blank data source name throws here and passes through
    // openLabConnection to its caller, with no message from this function.
    const QString text = labLinkConnectString(dataSource, type);
    QString guestUser, guestPassword;
    try {
        const ConnectionFile file = readConnectionFile();
        guestUser = file.labGuestUser;
        guestPassword = file.labGuestPassword;
    } catch (const Error&) {
        // No connection file: the guest connection goes without a login of its own.
    }
    Connection guest;
    try {
        guest.open(text, type, guestUser, guestPassword);
    } catch (const Error& e) {
        // The masked copy replaces e from here on, for the current error, the log and the message
        // box alike. Using e.description() directly in any of them could show the guest password.
        const Error shown(e.number(), withoutSecrets(e.description(), guestPassword), e.source());
        setCurrentError(shown);
        writeLog(nullptr, 1, QString(), false);
        msgBox(QString::number(0) + shown.description() + QString::number(shown.number()) + shown.source());
        return login;
    }
    // Testing for the table first turns a missing ZQINFO into a plain message. Without the test
    // the select below would throw, and nothing in this function or in openLabConnection would
    // catch it.
    if (!guest.tableExists(QStringLiteral("ZQINFO"))) {
        setCurrentError(Error(dberr::MissingTable, QStringLiteral("no such table: ZQINFO"), QStringLiteral("readLabLogin")));
        writeLog(nullptr, 1, QString(), false);
        msgBox(QStringLiteral("Sorry no entry in ZQINFO Table"));
        return login;
    }
    // The recordset reads from the guest connection, so it is declared after it: locals are
    // destroyed in reverse order, and rs goes before guest does.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ZQINFO")), adOpenStatic,
                                       adLockReadOnly, &guest);
    if (rs.eof()) {
        msgBox(QStringLiteral("Sorry no entry in ZQINFO Table"));
        return login;
    }
    // Null columns become empty text, so a row with a null LUSER ends in the "no entry" message
    // and not in an error.
    login.user = nullToText(rs.value(QStringLiteral("LUSER")));
    login.password = nullToText(rs.value(QStringLiteral("LPASS")));
    login.dbtype = nullToText(rs.value(QStringLiteral("dbtype")));
    // The user name decides: a user that is blank after trimming means no login, while a blank
    // password is accepted for a login that has none.
    login.found = !(login.user + QLatin1Char('~') + login.password).trimmed().isEmpty() &&
                  !login.user.trimmed().isEmpty();
    if (!login.found)
        msgBox(QStringLiteral("Sorry no entry in ZQINFO Table"));
    return login;
}

// The test library: the test, its head (lcode) and order (sno), and its normal ranges: the general
// one and, for men and women, five age brackets C, A, O, E and F, each up to its age limit.
QStringList testLibraryColumns()
{
    // The result has 33 columns: 8 fixed ones here, then 5 for each of the five brackets. The
    // names are built from the letters, so adding a bracket letter below adds its whole set.
    QStringList columns{QStringLiteral("code varchar(10) not null"), QStringLiteral("Name varchar(60) null"),
                        QStringLiteral("ISMAIN varchar(1) null"),    QStringLiteral("dcode varchar(10) null"),
                        QStringLiteral("lcode varchar(10) null"),    QStringLiteral("sno float null"),
                        QStringLiteral("lbound varchar(20) null"),   QStringLiteral("ubound varchar(20) null")};
    for (const char* bracket : {"C", "A", "O", "E", "F"}) {
        const QLatin1String b(bracket);
        // For bracket C this gives ageC, then lboundMC and uboundMC, then lboundFC and uboundFC:
        // sex first, bracket second. The limits are text, the age is a number.
        columns << QStringLiteral("age%1 float null").arg(b);
        for (const char* sex : {"M", "F"})
            columns << QStringLiteral("lbound%1%2 varchar(20) null").arg(QLatin1String(sex), b)
                    << QStringLiteral("ubound%1%2 varchar(20) null").arg(QLatin1String(sex), b);
    }
    return columnList(columns);
}

}  // namespace

// Column names and sizes must agree with the lab system's own tables, since rows are written by
// these definitions. The list after the columns names those that identify a row: LABTEST needs
// LABNO and TCODE together, as one lab number carries several tests. ZQINFO and accounts pass
// none.
QList<TableDef> labSystemTables()
{
    return {
        TableDef::make(QStringLiteral("ZQINFO"),
                       columnList({"dbtype varchar(12) not null", "luser varchar(50) not null",
                                   "lpass varchar(100) not null"})),
        TableDef::make(QStringLiteral("RAZU"),
                       columnList({"LABNO varchar(15) not null", "PCODE varchar(15) null", "TDATE datetime null",
                                   "REFCON varchar(10) null", "SAMCON varchar(10) null", "rctno varchar(15) null",
                                   "amt float null", "Ramt float null", "paid float null", "concauth varchar(10) null",
                                   "concp float null", "conca float null", "PATNO varchar(15) null",
                                   "MRDTYPE varchar(10) null", "MRDNO varchar(15) null", "panel varchar(10) null",
                                   "CASHVAL varchar(10) null", "CONsname varchar(50) null",
                                   "patname varchar(60) null", "testcodes varchar(255) null",
                                   "testNames varchar(255) null", "Concdescr varchar(50) null",
                                   "dcode varchar(10) null", "RoomNo varchar(50) null", "PD varchar(1) null",
                                   "REFCON1 varchar(10) null", "REFCON2 varchar(10) null",
                                   "homecoll varchar(1) null", "HCOLLAMT float null", "isend varchar(1) null",
                                   "CONSNAME1 varchar(50) null", "CONSNAME2 varchar(50) null",
                                   "collcent varchar(10) null", "bal float null"}),
                       {QStringLiteral("LABNO")}),
        TableDef::make(QStringLiteral("LABTEST"),
                       columnList({"LABNO varchar(15) not null", "TCODE varchar(10) not null",
                                   "pcode varchar(15) null", "RATE float null", "bcode varchar(10) null",
                                   "ISCHK varchar(1) null", "ISPRNT varchar(1) null", "ISDLV varchar(1) null",
                                   "ISPERF varchar(1) null", "dcode varchar(10) null", "GCODE varchar(10) null",
                                   "TDATE datetime null", "COMMENTS varchar(255) null", "DNO varchar(10) null",
                                   "TVAL memo null"}),
                       {QStringLiteral("LABNO"), QStringLiteral("TCODE")}),
        TableDef::make(QStringLiteral("TESTLIB"),
                       testLibraryColumns(), {QStringLiteral("code")}),
        TableDef::make(QStringLiteral("testlibhead"),
                       columnList({"code varchar(10) not null", "Name varchar(60) null", "sno float null"}),
                       {QStringLiteral("code")}),
        TableDef::make(QStringLiteral("testlibtr"),
                       columnList({"mcode varchar(10) not null", "scode varchar(10) not null"}),
                       {QStringLiteral("mcode"), QStringLiteral("scode")}),
        TableDef::make(QStringLiteral("Systun"), columnList({"code varchar(20) not null", "value varchar(50) null"}),
                       {QStringLiteral("code")}),
        TableDef::make(QStringLiteral("dept"), columnList({"code varchar(10) not null", "dsno varchar(1) null"}),
                       {QStringLiteral("code")}),
        TableDef::make(QStringLiteral("COLLCENTRESETT"),
                       columnList({"dcode varchar(10) not null", "Ccentre varchar(10) not null",
                                   "stno varchar(10) null", "Reset varchar(1) null", "MAXNO varchar(10) null"}),
                       {QStringLiteral("dcode"), QStringLiteral("Ccentre")}),
        TableDef::make(QStringLiteral("accounts"),
                       columnList({"vcode varchar(15) null", "drcr varchar(1) null", "acode varchar(15) null",
                                   "amt float null", "vdate varchar(30) null", "narr varchar(100) null",
                                   "tc varchar(4) null", "active varchar(1) null", "billno varchar(15) null",
                                   "RECTNO varchar(15) null", "Username varchar(30) null",
                                   "REFNO varchar(15) null"})),
    };
}

// Constructed on first use and kept until the program ends. Callers share this one object, so
// closing it or moving it to another source affects each of them.
Connection& labConnection()
{
    static Connection connection;
    return connection;
}

// Asks the connection first, so a name left in openSource after the connection was closed directly
// is not reported as open.
QString labConnectionSource()
{
    return labConnection().isOpen() ? openSource() : QString();
}

// May be called when nothing is open. The name is cleared in either case, which keeps it in step
// with the connection.
void closeLabConnection()
{
    if (labConnection().isOpen())
        labConnection().close();
    openSource().clear();
}

// Sets databaseType as well as returning the string, and the two belong together in the open call.
// The connection file wins over the fallback, so a workstation can redirect a name without any
// change to LabDept.
QString labLinkConnectString(const QString& dataSource, QString& databaseType)
{
    const QString name = dataSource.trimmed();
    if (name.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("No lab data source was named"),
                    QStringLiteral("labLinkConnectString"));
    try {
        const ConnectionFile file = readConnectionFile();
        // labLinks is searched by the upper-case name, so "path1" and "PATH1" find the same entry.
        // An absent name gives an empty string and drops through to the fallback.
        const QString entry = file.labLinks.value(upperText(name));
        if (!entry.isEmpty()) {
            // Only the first bar separates: "sqlite|C:/lab.db" gives bar 6, type "SQLITE" and
            // string "C:/lab.db". Later bars stay in the connection string.
            const qsizetype bar = entry.indexOf(u'|');
            databaseType = upperText(entry.left(bar).trimmed());
            return entry.mid(bar + 1);
        }
    } catch (const Error&) {
        // No connection file: the program folder and ODBC remain.
    }
    return dataSourceConnectString(name, databaseType);
}

bool openLabConnection(QString& dataSource)
{
    // Trimmed in place, so the caller's variable, the stored name and the comparison below use the
    // same text.
    dataSource = dataSource.trimmed();
    // ZQINFO is read on each call, even when the link is already open on this source, so a login
    // removed there makes the next call fail.
    const LabLogin login = readLabLogin(dataSource);
    if (!login.found) {
        msgBox(kFillZqinfo);
        return false;
    }
    const QString user = nthToken(1, login.user + QLatin1Char('~') + login.password, QStringLiteral("~")).trimmed();
    const QString password = copyText(login.password).trimmed();
    Connection& lab = labConnection();
    try {
        // The link serves the source asked for: one left open on another department's closes first.
        if (lab.isOpen() && upperText(openSource()) != upperText(dataSource))
            closeLabConnection();
        if (!lab.isOpen()) {
            QString type;
            const QString text = labLinkConnectString(dataSource, type);
            lab.open(text, type, user, password);
            // Recorded only once open has returned. If open throws, the name stays empty and the
            // next call starts afresh.
            openSource() = dataSource;
            registerLabTables(lab);
        }
        // The type comes from the ZQINFO row, not from the connection string. The date format
        // belongs to the Oracle session, and it is set again on each call, including those that
        // reuse an open link.
        if (isOracle(login.dbtype.trimmed()))
            lab.executeUtility(QStringLiteral("alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'"));
    } catch (const Error& e) {
        // Here the link's own password is masked; the guest password was dealt with in
        // readLabLogin.
        setCurrentError(Error(e.number(), withoutSecrets(e.description(), password), e.source()));
        writeLog(nullptr, 1, QString(), false);
        msgBox(QStringLiteral("No connection can be made based on entry in ZQINFO ") + user);
        return false;
    }
    return true;
}

}  // namespace vitalora
