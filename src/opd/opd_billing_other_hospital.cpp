// The OPD bill's link to the other hospital's database (the keslink row): opening it with the stored
// login, reading a registration's patient and room from there, its edit mark, and the charge line an
// OPD bill adds to that registration through the money door on that connection.

#include "opd/opd_billing.h"

#include "billing/money_door.h"
#include "billing/room_lookups.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/data_sources.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/secret_store.h"
#include "data/text_utils.h"

namespace vitalora {

// Callers share one OtherHospitalLink, which opens its connection on first need and tries just
// once. The lock check and the patient fill ask connect() themselves and let its error pass to the
// caller, while a missing link row gives them an empty result. The charge goes another way:
// otherHospitalLine builds its fields from the bill, and addOtherHospitalLine posts them and turns
// an error into text for its caller.
RecordBuffer otherHospitalLine(const OpdBill& b)
{
    RecordBuffer f;
    addUpdateField(f, QStringLiteral("PATNO"), b.tpanelid);
    addUpdateField(f, QStringLiteral("ICODE"), getTuning(QStringLiteral("SYDFZQOPDCD"), QString()));
    addUpdateField(f, QStringLiteral("DESCR"), getTuning(QStringLiteral("SYDFZQOPDNM"), QString()));
    addUpdateField(f, QStringLiteral("QTY"), 1);
    // One unit at the bill's net, so rate and amount agree: a net of 750 goes over as 1 x 750. The
    // concession percent is 0, as the net is charged whole.
    addUpdateField(f, QStringLiteral("RATE"), b.tnetp.value());
    addUpdateField(f, QStringLiteral("AMT"), b.tnetp.value());
    addUpdateField(f, QStringLiteral("CONSP"), 0);
    addUpdateField(f, QStringLiteral("POWER"), QStringLiteral("        "));
    addUpdateField(f, QStringLiteral("SNO"), QStringLiteral("1"));
    addUpdateField(f, QStringLiteral("CONS"), QString());
    addUpdateField(f, QStringLiteral("CHEMSNO"), b.billPatno);
    addUpdateField(f, QStringLiteral("DAILYSNO"), 1);
    addUpdateField(f, QStringLiteral("USERNAME"), app().currentUser);
    addUpdateField(f, QStringLiteral("FROMDATE"), b.tdate);
    addUpdateField(f, QStringLiteral("TODATE"), b.tdate);
    addUpdateField(f, QStringLiteral("BDATE"), b.tdate);
    return f;
}

// Returns the error's text, or an empty string when the line was added. An empty string also comes
// back when no link row is stored, so it does not by itself prove that a line was written.
QString addOtherHospitalLine(const QString& registration, RecordBuffer line, const QDateTime& date,
                             OtherHospitalLink& link)
{
    try {
        // An open connection is used as it is. If an earlier attempt failed, connect() throws
        // here, and the catch below returns that as text too.
        if (!link.connection->isOpen() && !link.connect())
            return {};
        MoneyDoor::addChargeLine(registration.trimmed(), line, date, *link.connection);
        return {};
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("IN SAVE KESTROM ENTRY"), false);
        return e.description();
    }
}

OtherHospitalLink::OtherHospitalLink() : connection(std::make_unique<Connection>())
{
}
// Defined here, where Connection is a complete type, which the unique_ptr needs in order to delete
// it.
OtherHospitalLink::~OtherHospitalLink() = default;

// databaseType is an output, set by the first call and then tested. For ODBC the login is joined
// directly to the text, as in UID=u;PWD=p; and so the text must already end its last part. Other
// types get the text without the login.
QString otherHospitalConnectString(const QString& dataSource, const QString& user, const QString& password,
                                   QString& databaseType)
{
    const QString text = dataSourceConnectString(dataSource, databaseType);
    if (databaseType != u"ODBC")
        return text;
    return text + QStringLiteral("UID=") + user + QStringLiteral(";PWD=") + password + QStringLiteral(";");
}

// Has three outcomes: true with an open connection, false when keslink has no row, and an
// exception when opening fails or has failed before.
bool OtherHospitalLink::connect()
{
    // A failed attempt is remembered, so later calls fail at once instead of waiting for the
    // driver again.
    if (attempted) {
        if (connection->isOpen())
            return true;
        throw Error(1122, QStringLiteral("The other hospital's database could not be opened"),
                    QStringLiteral("connectOtherHospital"));
    }
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("Select kesdsn, kesusr, kespwd from keslink")));
    if (rs.eof())
        return false;
    // Without the key of the stored passwords the link is not tried: the message says how to bring it.
    const QString password = openSecret(nullToText(rs.value(QStringLiteral("kespwd"))), dbConnection());
    // Set after the row and the password are read, so a missing row or an unreadable password can
    // be tried again, but before open(), so a failed opening counts as the one attempt.
    attempted = true;
    QString type;
    const QString text = otherHospitalConnectString(nullToText(rs.value(QStringLiteral("kesdsn"))),
                                                    nullToText(rs.value(QStringLiteral("kesusr"))), password, type);
    try {
        connection->open(text, type);
    } catch (const Error& e) {
        // The driver's words may quote the connection string: its password never goes further.
        throw Error(e.number(), maskPasswords(e.description()).replace(password, QStringLiteral("***")),
                    QStringLiteral("connectOtherHospital"));
    }
    return true;
}

// Gives the trimmed LOCKED text of the registration. Empty means no mark, but also no link row, so
// the caller treats both as free to go on.
QString otherHospitalLock(OtherHospitalLink& link, const QString& patno)
{
    if (!link.connect())
        return {};
    return lookupField(QStringLiteral("PATNO"), patno.trimmed(), QStringLiteral("BILLS"), QStringLiteral("LOCKED"), {},
                       {}, link.connection.get())
        .trimmed();
}

// Copies the patient, consultant and room of a registration into the bill. It returns false before
// the first assignment when there is no link row or no match, so the bill is then unchanged.
bool fillFromOtherHospital(OpdBill& b, OtherHospitalLink& link, const QString& patno)
{
    if (!link.connect())
        return false;
    Connection* there = link.connection.get();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select p.pre, p.name, p.age, p.sex, p.addr1, p.addr2, p.city, p.phone1, p.phone2, "
                                   "b.cons from BILLS b, PATIENT p where p.code = b.pcode and b.PATNO = ?"),
                    {patno.trimmed()}),
        adOpenStatic, adLockReadOnly, there);
    // The query joins bill and patient, so a registration whose patient row is missing also ends
    // here.
    if (rs.eof())
        return false;
    const auto text = [&](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    b.cmbpre = text("pre");
    b.tname = text("name").trimmed();
    b.tage = numberText(toNumber(rs.value(QStringLiteral("age"))));
    b.TSEX = text("sex");
    b.taddr1 = text("addr1");
    b.taddr2 = text("addr2");
    b.taddr3 = text("city");
    b.tphone1 = text("phone1");
    b.tphone2 = text("phone2");
    b.trefby = text("cons");
    // Both lookups are given the other connection; the room and its name belong to that hospital's
    // tables, not to the local ones.
    const QString room = getCurrentRoom(patno.trimmed(), there);
    b.roomNo = lookupByCode(room, QStringLiteral("ROOMMAST"), there);
    b.tpatname = b.tname;
    return true;
}

} // namespace vitalora
