#include "data/number_series.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/daily_opd_number.h"
#include "data/db_values.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTime>
#include <QtEndian>

namespace vitalora {

namespace {

const char* const kEndingA =
    " AND THIS NO. IS ALREADY THERE IN TRANSACTION.   PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. ";
const char* const kEndingB =
    " AND THIS NO. IS ALREADY THERE IN TRANSACTION. PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. ";
const char* const kEndingArc = " AND THIS NO. IS ALREADY THERE IN Code for Ambulance Request CODE.PLEASE CONSULT YOUR "
                               "SYSTEM ADMINISTRATOR IMMEDIATELY. ";

// Where the numbers of a series are stored, and what is said when a number cannot be moved past
// the used ones. An ending of null: the message start is the whole text, without the number.
struct SeriesTable {
    const char* series;
    const char* table;
    const char* column;
    bool prefixed;
    const char* start;
    const char* ending;
};

// clang-format off
const SeriesTable kSeriesTables[] = {
    {"OPD", "BILLS", "PATNO", true, "SORRY NO NEW UNIQUE OPDNO CAN BE GENERATED.CURRENT OPDNO IS ", kEndingA},
    {"IPD", "BILLS", "PATNO", true, "SORRY NO NEW UNIQUE iPDNO CAN BE GENERATED.CURRENT IPDNO IS ", kEndingA},
    {"APT", "BILLS", "PATNO", true, "SORRY NO NEW ADVANCE PATIENT NO. CAN BE GENERATED.CURRENT Advance PAtient IS ", kEndingA},
    {"GEN", "BILLS", "PATNO", true, "SORRY NO NEW UNIQUE general OPDNO CAN BE GENERATED.CURRENT GENERAL OPDNO IS ", kEndingA},
    {"PAT", "PATIENT", "CODE", true, "SORRY NO NEW patient CODE NO. CAN BE GENERATED.CURRENT OPDNO IS ", kEndingA},
    {"TRI", "BILLTR", "TRID", true, "SORRY NO NEW TRANSACTION NO. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", kEndingA},
    {"RCP", "PAYMENT", "RECTNO", false, "SORRY NO NEW RECEIPT NO. CAN BE GENERATED.CURRENT RECEIPT NO IS ", kEndingA},
    {"ICP", "PAYMENT", "RECTNO", false, "SORRY NO NEW IPD RECEIPT NO.[ICP] CAN BE GENERATED.CURRENT RECEIPT NO IS ", kEndingA},
    {"RFD", "PAYMENT", "RECTNO", false, "SORRY NO NEW REFUND NO. CAN BE GENERATED.CURRENT REFUND NO IS ", kEndingA},
    {"CRN", "PAYMENT", "RECTNO", false, "SORRY NO NEW CREDIT NOTE  NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", kEndingA},
    {"DBN", "PAYMENT", "RECTNO", false, "SORRY NO NEW DEBIT NOTE  NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", kEndingA},
    {"CTN", "PAYMENT", "RECTNO", false, "SORRY NO NEW CREDIT NOTE  NO FOR PAYMENT TRANSFER CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", kEndingA},
    {"BKR", "PAYMENT", "RECTNO", false, "SORRY NO NEW BOOKING ADVAMNCE NO. CAN BE GENERATED.CURRENT BOOKING ADVANE NO IS ", kEndingA},
    {"PAD", "prebills", "code", false, "SORRY NO NEW PRE-ADMISSION NO. CAN BE GENERATED.CURRENT PRE-ADMISSION NO IS ", kEndingA},
    // PAD also numbers the credit rows of panel adjustments: a number used as a receipt is passed over.
    {"PAD", "PAYMENT", "RECTNO", false, "SORRY NO NEW PRE-ADMISSION NO. CAN BE GENERATED.CURRENT PRE-ADMISSION NO IS ", kEndingA},
    {"ACR", "PAYMENT", "RECTNO", false, "SORRY NO NEW ADVANCE RECEIPT NO. CAN BE GENERATED.CURRENT ACR IS ", kEndingA},
    {"CBO", "PAYMENT", "RECTNO", false, "SORRY NO NEW Cheque Bounce NO. CAN BE GENERATED.CURRENT Cheque Bounce NO IS ", kEndingA},
    {"RET", "Payment", "rectno", false, "SORRY NO NEW Refund External Test No CAN BE GENERATED.CURRENT Refund External Test NO IS ", kEndingA},
    {"OBL", "bills", "billno", false, "SORRY NO NEW BILL NO. CAN BE GENERATED.CURRENT OPDNO IS ", kEndingA},
    {"BIL", "bills", "billno", false, "SORRY NO NEW BILL NO. CAN BE GENERATED.CURRENT OPDNO IS ", kEndingA},
    {"CAR", "zq_Request_Cancellation", "RECEIPTNO", false, "SORRY NO NEW Approval Cancel Request NO. CAN BE GENERATED.CURRENT Approval Cancel Request NO IS ", kEndingA},
    {"TNS", "PaymentTrans", "code", false, "SORRY NO NEW TRANSFER NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", kEndingA},
    {"TPR", "ZQ_LinkPaymentTrans", "code", false, "SORRY NO NEW TRANSFER NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", kEndingA},
    {"ASI", "ZQ_Bill_IPD", "code", false, "SORRY NO NEW Additional Service Entry CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", kEndingA},
    {"TOI", "Zq_transfer_Mast", "code", false, "SORRY NO NEW Transfer No  OPD TO IPD CAN BE GENERATED.CURRENT Transfer No  OPD TO IPD IS ", kEndingA},
    {"VPN", "Kiosk_visitor_pass", "Code", false, "SORRY NO NEW Visitor Pass No. CAN BE GENERATED.CURRENT Visitor Pass NO IS ", kEndingA},
    {"APS", "Kiosk_Attendent_pass", "Code", false, "SORRY NO NEW Attendent Pass No CAN BE GENERATED.CURRENT Attendent Pass NO IS ", kEndingA},
    {"ELN", "zq_panelEmergencyletter", "Code", false, "SORRY NO NEW Emergency Letter NO. CAN BE GENERATED.CURRENT Emergency Letter NO IS ", kEndingA},
    {"BP", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BP.CURRENT TRANSACTION NO. IS ", kEndingA},
    {"BR", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BR.CURRENT TRANSACTION NO. IS ", kEndingA},
    {"BK", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BK.CURRENT TRANSACTION NO. IS ", kEndingB},
    {"CR", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CR.CURRENT TRANSACTION NO. IS ", kEndingB},
    {"CA", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CA.CURRENT TRANSACTION NO. IS ", kEndingB},
    {"CP", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CP.CURRENT TRANSACTION NO. IS ", kEndingB},
    {"JV", "accounts", "Vcode", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ", kEndingB},
    // LNO is free only when neither PAYMENT.LINKNO (prefixed) nor Bills.TARGLINKNO holds it.
    {"LNO", "PAYMENT", "LINKNO", true, "SORRY NO NEW LINKED VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ", kEndingB},
    {"LNO", "Bills", "TARGLINKNO", false, "SORRY NO NEW LINKED VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ", kEndingB},
    {"PPN", "ZQ_Patient_Payment", "code", false, "SORRY NO NEW Patient Payment No. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", " AND THIS NO. IS ALREADY THERE IN Patient Payment.   PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. "},
    {"ABI", "Zq_Consolidatebills", "BilltrRefno", false, "SORRY NO NEW Add Bill Item No. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", " AND THIS NO. IS ALREADY THERE IN Add Bill Item No. PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. "},
    {"TKN", "ZQ_Bill_Token", "code", false, "SORRY NO NEW Code For Token  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", " AND THIS NO. IS ALREADY THERE IN Code for Token No.PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. "},
    {"ARC", "ZQ_Ambulance_Status", "RequestCode", false, "SORRY NO NEW  Code For Ambulance Request  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", kEndingArc},
    {"RFN", "ERP_ZQ_Medicine_REQ", "code", false, "SORRY NO NEW  Code For Medicine Request  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", kEndingArc},
    {"BTH", "Zq_CertificateMaster", "CODE", false, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED", nullptr},
    {"ARE", "Zq_autoRoompostmast", "code", false, "SORRY NO  ", nullptr},
    {"TPA", "TPAMAST", "Admno", false, "SORRY NO NEW TPA ADM NO. CAN BE GENERATED.CURRENT ADM NO IS ", kEndingA},
    {"MSG", "zqmsg", "code", false, "SORRY NO NEW MESSAGE NO. CAN BE GENERATED.CURRENT MESSAGE NO IS ", kEndingA},
};
// clang-format on

// Retries after a used number before the series gives up (the twelfth collision fails).
constexpr int kMaxRetries = 10;
// The bill-line series jumps ahead in passes of fifty when its number is used.
constexpr int kSkipPasses = 4;
constexpr int kSkipStep = 50;

bool anyRow(Connection& c, const SqlFragment& countSql)
{
    return toNumber(c.runCached(countSql)) > 0;
}

// Table prefixes are identifiers that the code passes; anything else is refused before it can
// reach a statement.
void checkPrefix(const QString& prefix)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!identifier.match(prefix).hasMatch())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Not a table prefix: %1").arg(prefix),
                    QStringLiteral("nextCounter"));
}

QString usedMessage(const SeriesTable& t, const QString& number)
{
    if (!t.ending)
        return QString::fromUtf8(t.start);
    return QString::fromUtf8(t.start) + number + QString::fromUtf8(t.ending);
}

QString reservedMessage(const QString& series, const QString& number)
{
    return QStringLiteral("Unable to gerenrate unique counter for [") + series + QStringLiteral("] last value tried ") +
           number;
}

// The series' tables the registry knows, each with the condition that a row holds the number
// (a stored text key: apostrophes stand as back-quotes), until each answers false.
template <typename Each>
void forEachSeriesTable(Connection& c, const QString& key, const QString& number, const QString& prefix, Each each)
{
    for (const SeriesTable& t : kSeriesTables) {
        if (key != QLatin1String(t.series))
            continue;
        const TableDef* def = c.findTable((t.prefixed ? prefix : QString()) + QString::fromUtf8(t.table));
        if (!def)
            continue;
        if (!each(t, SqlFragment(def->name + QStringLiteral(" where ") + QString::fromUtf8(t.column) +
                                     QStringLiteral(" = ?"),
                                 {quoteToTick(number)})))
            return;
    }
}

// The table of the series that holds the number, or null. Tables the registry does not know give
// no test.
const SeriesTable* usedIn(Connection& c, const QString& key, const QString& number, const QString& prefix)
{
    const SeriesTable* used = nullptr;
    forEachSeriesTable(c, key, number, prefix, [&](const SeriesTable& t, const SqlFragment& holds) {
        if (anyRow(c, SqlFragment(QStringLiteral("select count(1) from ")) + holds))
            used = &t;
        return !used;
    });
    return used;
}

QString tidOf(const QString& series, const QString& number)
{
    // Never cut: the key column holds the longest series code and number, and a longer value is
    // refused rather than made to share another number's reservation.
    return series.trimmed().toUpper() + number.toUpper();
}

// Reads the series value and holds the series row until the outermost transaction ends (on
// SQLite the transaction's write lock holds the whole database already): a second program drawing
// from the series waits here until the first commits or rolls back. One round trip, so that the
// row is held as briefly as the draw allows.
QString readCounter(Connection& c, const QString& series, const QString& prefix, bool& found)
{
    const QVariant value = c.runCached(SqlFragment(QStringLiteral("select VALUE from ") + prefix +
                                                       QStringLiteral("COUNTER where NAME = ?") +
                                                       c.dialect().lockRowsClause(),
                                                   {series}));
    found = value.isValid();
    return found ? nullToText(fromDbValue(value, ColType::VarChar)) : QString();
}

void writeCounter(Connection& c, const QString& series, const QString& number, const QString& prefix)
{
    c.runCached(SqlFragment(QStringLiteral("update ") + prefix + QStringLiteral("COUNTER set VALUE = ? where NAME = ?"),
                           {number, series}));
}

// Why a candidate number cannot be handed out.
enum class Taken { No, Used, Reserved };

struct Draw {
    QString number;
    Taken taken = Taken::No;
    const SeriesTable* table = nullptr;   // where a used number stands
};

// Records the hand-out of the number when it is free, in one statement: not used in the series'
// tables (tablesToo; the ones the registry knows) and not handed out before (the key of
// COUNTERDETAIL, which also stands against another workstation's hand-out of it meanwhile). False
// when it is taken; usedIn and isNumberReserved then say why.
bool reserveIfFree(Connection& c, const QString& key, const QString& series, const QString& number,
                   const QString& prefix, bool tablesToo)
{
    SqlFragment free;
    if (tablesToo)
        forEachSeriesTable(c, key, number, prefix, [&](const SeriesTable&, const SqlFragment& holds) {
            free += SqlFragment(free.isBlank() ? QStringLiteral(" where not exists (select 1 from ")
                                               : QStringLiteral(" and not exists (select 1 from ")) +
                    holds + QStringLiteral(")");
            return true;
        });
    SqlFragment sql(
        QStringLiteral("insert into ") + prefix +
            QStringLiteral("COUNTERDETAIL (TID, CCODE, CURRVAL, SESSIONID, LASTMOD) ") +
            (free.isBlank() ? QStringLiteral("values (?, ?, ?, '', ") : QStringLiteral("select ?, ?, ?, '', ")),
        {tidOf(series, number), series, number});
    sql += serverMinuteValue(c);
    sql += free.isBlank() ? SqlFragment(QStringLiteral(")")) : free;
    sql += QStringLiteral(" on conflict do nothing");
    return c.runCachedWrite(sql) > 0;
}

// The bill-line series: a used id is passed over in jumps of fifty, at most four times.
Draw skipAheadBillLine(Connection& c, const QString& key, const QString& series, QString number,
                       const QString& prefix)
{
    for (int pass = 0; pass < kSkipPasses; ++pass) {
        for (int i = 0; i < kSkipStep; ++i)
            number = incrementCode(number);
        const SeriesTable* used = usedIn(c, key, number, prefix);
        if (!used) {
            writeCounter(c, series, number, prefix);
            return Draw{number, Taken::No, nullptr};
        }
        if (pass == kSkipPasses - 1)
            return Draw{number, Taken::Used, used};
    }
    return Draw{number, Taken::No, nullptr};
}

}  // namespace

void lockSeriesName(Connection& connection, const QString& name)
{
    const QString sql = connection.dialect().transactionLockQuery();
    if (sql.isEmpty())
        return;
    const QByteArray digest =
        QCryptographicHash::hash(name.trimmed().toUpper().toUtf8(), QCryptographicHash::Sha1);
    const qint64 key = qFromBigEndian<qint64>(digest.constData());
    connection.runCached(SqlFragment(sql, {key}));
}

bool isNumberReserved(Connection& connection, const QString& series, const QString& number, const QString& tablePrefix)
{
    return anyRow(connection, SqlFragment(QStringLiteral("select count(1) from ") + tablePrefix +
                                              QStringLiteral("COUNTERDETAIL where TID = ?"),
                                          {tidOf(series, number)}));
}

QString highestHandedOut(Connection& connection, const QString& series, const QString& startingWith,
                         const QString& tablePrefix)
{
    checkPrefix(tablePrefix);
    // Every character that can stand in a number sorts below the bound.
    return nullToText(connection.runCached(SqlFragment(
        QStringLiteral("select CURRVAL from ") + tablePrefix +
            QStringLiteral("COUNTERDETAIL where CCODE = ? and DAYKEY is null and CURRVAL >= ? and CURRVAL < ? "
                           "order by CURRVAL desc limit 1"),
        {series, startingWith, startingWith + QStringLiteral("~")})));
}

QString highestHandedOutOfDay(Connection& connection, const QString& dayKey, const QString& tablePrefix)
{
    checkPrefix(tablePrefix);
    return nullToText(connection.runCached(SqlFragment(
        QStringLiteral("select CURRVAL from ") + tablePrefix +
            QStringLiteral("COUNTERDETAIL where DAYKEY = ? order by CURRVAL desc limit 1"),
        {dayKey})));
}

void reserveNumber(Connection& connection, const QString& series, const QString& number, const QString& tablePrefix,
                   const QDateTime& handedOutAt, const QString& dayKey)
{
    RecordBuffer fields;
    addUpdateField(fields, QStringLiteral("TID"), tidOf(series, number));
    addUpdateField(fields, QStringLiteral("CCODE"), series);
    addUpdateField(fields, QStringLiteral("CURRVAL"), number);
    addUpdateField(fields, QStringLiteral("SESSIONID"), QString());
    addUpdateField(fields, QStringLiteral("LASTMOD"), handedOutAt.isValid() ? handedOutAt : serverDate(&connection));
    if (!dayKey.isEmpty())
        addUpdateField(fields, QStringLiteral("DAYKEY"), dayKey);
    updatedatatable(tablePrefix + QStringLiteral("COUNTERDETAIL"), QStringLiteral("I"), fields, {}, &connection);
}

QString nextCounter(const QString& series, QString& previousValue, double, Connection* connection,
                    const QDateTime& documentDate, const QString& departmentCode, int retryCount,
                    const QString& tablePrefix)
{
    checkPrefix(tablePrefix);
    Connection& c = connection ? *connection : dbConnection();
    const QString key = series.trimmed().toUpper();
    const bool dailyPath = key == u"GEN" && isYes(getTuning(QStringLiteral("sydailrsop"), QStringLiteral("N")));
    // The daily path's hand-out time, read before the series is held.
    const QDateTime now = dailyPath ? serverDate(&c) : QDateTime();
    // The day's saved numbers are read before the series is held (the longest read of a draw);
    // what was saved meanwhile was handed out first, and the hand-outs are read under the lock.
    const auto handedOutOfDay = [&](const QString& shape) { return highestHandedOutOfDay(c, key + shape, tablePrefix); };
    const DailyOpdStart dayStart =
        dailyPath ? dailyOpdStart(documentDate, departmentCode, &c, handedOutOfDay) : DailyOpdStart{};
    // Drawn inside a caller's save, the number is that save's: its transaction must name its
    // document. A draw of its own (a reservation when a window opens) commits alone.
    const auto drawn = [&c, &series](const QString& number) {
        c.noteDocumentNumber(series, number);
        return number;
    };
    Transaction scope(c);

    if (dailyPath) {
        // Draws of the series queue here so that two programs never derive one number.
        lockSeriesName(c, tablePrefix + QStringLiteral("COUNTER:GEN"));
        const DailyDraw daily = drawDailyOpdNumber(
            dayStart, handedOutOfDay,
            [&](const QString& candidate) {
                return usedIn(c, key, candidate, tablePrefix) || isNumberReserved(c, series, candidate, tablePrefix);
            });
        const QString& number = daily.number;
        if (number.trimmed().isEmpty())
            throw Error(err::StatementFailed,
                        QStringLiteral("Return Counter is blank for ") + series +
                            QStringLiteral(" . Please contact your system administrator immediately."),
                        QStringLiteral("nextCounter"));
        // A number the draw found free needs no second look; any other is refused as taken.
        if (!daily.free) {
            if (const SeriesTable* used = usedIn(c, key, number, tablePrefix))
                throw Error(err::StatementFailed, usedMessage(*used, number), QStringLiteral("nextCounter"));
            if (isNumberReserved(c, series, number, tablePrefix))
                throw Error(err::NumberStillReserved, reservedMessage(series, number), QStringLiteral("nextCounter"));
        }
        reserveNumber(c, series, number, tablePrefix, now, daily.shape.isEmpty() ? QString() : key + daily.shape);
        scope.leaveToOuter();
        return drawn(number);
    }

    // Inside a save the draw's savepoint ends with the save's own release or commit: no statement
    // of its own. Alone, it commits.
    const auto handedOut = [&](const QString& number) {
        scope.leaveToOuter();
        return drawn(number);
    };
    for (int retries = retryCount;; ++retries) {
        bool found = false;
        const QString stored = readCounter(c, series, tablePrefix, found);
        if (!found)
            throw Error(err::StatementFailed, series_text::NoCounterDefinition + series + QStringLiteral(")."),
                        QStringLiteral("nextCounter"));
        previousValue = stored.trimmed();
        Draw draw{incrementCode(rightTrimmed(stored)), Taken::No, nullptr};
        writeCounter(c, series, draw.number, tablePrefix);
        if (draw.number.trimmed().isEmpty())
            throw Error(err::StatementFailed,
                        QStringLiteral("Return Counter is blank for ") + series +
                            QStringLiteral(" . Please contact your system administrator immediately."),
                        QStringLiteral("nextCounter"));

        // A free number is tested and recorded in one statement; a taken one is looked at again
        // to say where it stands.
        if (reserveIfFree(c, key, series, draw.number, tablePrefix, true))
            return handedOut(draw.number);
        if (const SeriesTable* used = usedIn(c, key, draw.number, tablePrefix)) {
            if (key == u"TRI") {
                draw = skipAheadBillLine(c, key, series, draw.number, tablePrefix);
                if (draw.taken == Taken::Used) {
                    // Keep the series where this draw left it, past the used ids.
                    scope.commit();
                    throw Error(err::StatementFailed, usedMessage(*draw.table, draw.number),
                                QStringLiteral("nextCounter"));
                }
                // The id the skip found is free of the lines; whether it was handed out is asked.
                if (reserveIfFree(c, key, series, draw.number, tablePrefix, false))
                    return handedOut(draw.number);
                draw.taken = Taken::Reserved;
            } else {
                draw.taken = Taken::Used;
                draw.table = used;
            }
        } else {
            draw.taken = Taken::Reserved;
        }

        // A used or handed-out number is passed over: the next round advances the series once
        // more. A series that cannot move (no trailing digits) or has met too many is refused, and
        // keeps what it skipped.
        const bool stuck = draw.number == rightTrimmed(stored);
        if (stuck || retries > kMaxRetries) {
            scope.commit();
            if (draw.taken == Taken::Used)
                throw Error(err::StatementFailed, usedMessage(*draw.table, draw.number), QStringLiteral("nextCounter"));
            throw Error(err::NumberStillReserved, reservedMessage(series, draw.number), QStringLiteral("nextCounter"));
        }
    }
}

bool releaseCounter(const QString& series, const QString& previousValue, const QString& reservedValue, bool force)
{
    if (previousValue.trimmed().isEmpty()) {
        msgBox(series_text::CannotResetToBlank + series);
        return false;
    }
    Connection& c = dbConnection();
    Transaction scope(c);
    bool found = false;
    const QString stored = readCounter(c, series, QString(), found);
    if (!found)
        return false;
    if (stored.trimmed() != reservedValue.trimmed() && !force)
        return false;
    writeCounter(c, series, previousValue, QString());
    executeQuery(SqlFragment(QStringLiteral("delete from COUNTERDETAIL where CCODE = ? and CURRVAL = ?"),
                             {series, reservedValue}),
                 &c);
    scope.commit();
    // Inside a save, moving the series past a typed number confirms that number as the save's.
    if (stored.trimmed().toUpper() < previousValue.trimmed().toUpper())
        c.noteDocumentNumber(series, previousValue);
    return true;
}

bool releaseDailyNumber(const QString& series, const QString& number)
{
    Connection& c = dbConnection();
    Transaction scope(c);
    const bool given = c.runCachedWrite(SqlFragment(QStringLiteral("delete from COUNTERDETAIL where TID = ? and DAYKEY "
                                                                   "is not null"),
                                                    {tidOf(series, number)})) > 0;
    scope.commit();
    return given;
}

QString numberKeptText(const QString& what, const QString& number, NumberKept why)
{
    if (why == NumberKept::OutcomeUnknown)
        return QStringLiteral("%1 number %2 is kept: it is not yet known whether the save that used it was made, and "
                              "this workstation will ask again and say so.")
            .arg(what, number);
    return QStringLiteral("%1 number %2 was not used and could not be given back: %3. It stays unused, kept with "
                          "its reservation.")
        .arg(what, number,
             why == NumberKept::DrawnSince ? QStringLiteral("another workstation has drawn a number since")
                                           : QStringLiteral("the database server does not answer"));
}

QString nextCCounter(const QString& code, QString& currentValue, const QString& tablePrefix)
{
    checkPrefix(tablePrefix);
    Connection& c = dbConnection();
    Transaction scope(c);
    // Two programs drawing a barcode at once queue on the row.
    c.execute(SqlFragment(QStringLiteral("update ") + tablePrefix + QStringLiteral("ccounter set code = code where code = ?"),
                          {code}));
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select cvalue from ") + tablePrefix + QStringLiteral("ccounter where code = ?"), {code}),
        adOpenStatic, adLockReadOnly, &c);
    if (!rs.eof())
        currentValue = nullToText(rs.value(0)).trimmed();
    const QString number = incrementCode(currentValue);
    c.execute(SqlFragment(QStringLiteral("update ") + tablePrefix + QStringLiteral("ccounter set cvalue = ? where code = ?"),
                          {number, code}));
    scope.commit();
    return number;
}

void releaseCCounter(const QString& code, const QString& restoreValue, const QString& expectedValue, bool force)
{
    if (restoreValue.trimmed().isEmpty()) {
        msgBox(series_text::CannotResetToBlank + code);
        return;
    }
    Connection& c = dbConnection();
    Transaction scope(c);
    c.execute(SqlFragment(QStringLiteral("update ccounter set code = code where code = ?"), {code}));
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select cvalue from ccounter where code = ?"), {code}),
                                       adOpenStatic, adLockReadOnly, &c);
    if (rs.eof())
        return;
    if (nullToText(rs.value(0)).trimmed() != expectedValue.trimmed() && !force)
        return;
    c.execute(SqlFragment(QStringLiteral("update ccounter set cvalue = ? where code = ?"), {restoreValue, code}));
    scope.commit();
}

QString nextMaxCode(const QString& field, const QString& table, const QString& firstCode, const SqlFragment& condition,
                    Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    Transaction scope(c);
    lockSeriesName(c, QStringLiteral("MAX:") + table.trimmed() + QLatin1Char('.') + field.trimmed());
    SqlFragment sql = QStringLiteral("sELECT MAX(") + field + QStringLiteral(")AS MAXNO FROM ") + table;
    if (!condition.isBlank())
        sql += QStringLiteral(" Where ") + condition;
    logQuery(sql, QString());
    const Recordset rs = c.select(sql);
    const QString highest = rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("MAXNO"))).trimmed();
    scope.commit();
    return highest.isEmpty() ? firstCode : incrementCode(highest);
}

QString tempTableName(const QString& baseName, const QString& extraText)
{
    QString digits;
    for (const QChar ch : extraText.trimmed())
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    return QStringLiteral("xt") + baseName + QTime::currentTime().toString(QStringLiteral("HHmmss")) + digits;
}

QString createPageNoTable()
{
    Connection& c = dbConnection();
    // Two previews within one second get tables of their own.
    QString name = tempTableName(QStringLiteral("tmppageno"), QString());
    for (int n = 1; c.findTable(name); ++n)
        name = tempTableName(QStringLiteral("tmppageno"), QString::number(n));
    ensureTable(TableDef::make(name,
                               {QStringLiteral("descr,descr varchar(100) null"), QStringLiteral("pgno,pgno decimal(20,3) null")},
                               {}, true),
                &c);
    return name;
}

}  // namespace vitalora
