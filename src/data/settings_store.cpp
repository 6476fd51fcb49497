#include "data/settings_store.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/db_error.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <QSet>
#include <limits>
#include <optional>

namespace vitalora {

namespace {

const QString kBackQuote = QStringLiteral("`");

// A page margin in twips; 0 when it is not set or out of the small-integer range.
int pageMargin(const char* code)
{
    return tuningNumber(QString::fromLatin1(code), 0, std::numeric_limits<qint16>::min(),
                        std::numeric_limits<qint16>::max());
}

// Whether SYSTUN now holds the code (as the writer would have stored it).
bool codeStored(Connection& connection, const QString& code)
{
    const Recordset rs = connection.select(SqlFragment(QStringLiteral("select code from systun where code = ?"), {code}));
    return rs.recordCount() > 0;
}

}  // namespace

QString tuningField(const tuningDefinition& record, int k)
{
    return nthToken(k, record, kBackQuote);
}

void loadTuningCache()
{
    Connection& c = dbConnection();
    // Inside a save on an engine where a failed statement aborts the transaction, the read runs
    // under a savepoint of its own; read before the cache is emptied, so that a failed read leaves it.
    std::optional<Transaction> own;
    if (c.transactionDepth() > 0 && c.dialect().failedStatementAbortsTransaction())
        own.emplace(c);
    Recordset rs = c.select(SqlFragment(QStringLiteral("select * from systun")));
    if (own)
        own->commit();
    Collection<syprop>& cache = app().tuningCache;
    cache.clear();
    for (; !rs.eof(); rs.moveNext()) {
        syprop setting;
        setting.varcap = nullToText(rs.value(QStringLiteral("descr")), QString());
        setting.varname = nullToText(rs.value(QStringLiteral("code")), QString());
        setting.varval = nullToText(rs.value(QStringLiteral("value")), QString());
        if (hasTuningCode(setting.varname)) {
            msgBox(QStringLiteral("The following code is repeated in System Tunning (") + setting.varname +
                       QLatin1Char(')'),
                   MsgButtons::Ok, MsgIcon::Critical);
            continue;
        }
        const QString key = setting.varname;
        cache.add(std::move(setting), key);
    }
    rs.close();
    refreshPageSettings();
}

bool hasTuningCode(const QString& code)
{
    return hasKey(app().tuningCache, code);
}

bool isPasswordSetting(const QString& code)
{
    const QString c = code.trimmed().toLower();
    return c.startsWith(u"sypwd") || c.endsWith(u"pwd") || c.contains(u"password") || c.contains(u"passwd");
}

void setTuning(const QString& code, const QVariant& value)
{
    // A code that was never loaded fails here, before anything is written.
    (void)app().tuningCache.item(code);
    // An ordinary setting keeps its width; only a password setting's sealed form is longer.
    QString text = nullToText(value, QString());
    if (!isPasswordSetting(code))
        text = text.left(kSettingValueWidth);

    RecordBuffer buffer;
    addUpdateField(buffer, QStringLiteral("value"), text);
    const SqlFragment condition = isOracle() ? SqlFragment(QStringLiteral("upper(code)=?"), {code.toUpper()})
                                             : SqlFragment(QStringLiteral("code=?"), {code});
    updatedatatable(QStringLiteral("systun"), QStringLiteral("U"), buffer, condition, nullptr);

    // The cache holds what was stored (the value cut to the column's width).
    app().tuningCache.item(code).varval = writtenValue(buffer.item(QStringLiteral("VALUE"))).toString();
}

void seedSettings(const Collection<tuningDefinition>& catalogue, Connection* connection)
{
    Connection& target = connection ? *connection : dbConnection();
    // Inside a save on an engine where a failed statement aborts the transaction (PostgreSQL), the
    // seeding and each row of it run under a savepoint of their own, and a failure that remains is
    // the save's refusal. Where a failed statement fails alone (SQLite) a refused row is said and
    // the save goes on; a full disk, which the engine may answer by ending the whole transaction,
    // refuses the save there too.
    const bool inSave = target.transactionDepth() > 0;
    const bool guarded = inSave && target.dialect().failedStatementAbortsTransaction();
    QString record;
    QString code;
    try {
        std::optional<Transaction> seeding;
        if (guarded)
            seeding.emplace(target);
        Recordset rs;
        openRecordset(rs, SqlFragment(QStringLiteral("select code from systun ")), adOpenStatic, adLockReadOnly, &target,
                      false, true);
        const int codeWidth = rs.field(rs.fieldIndex(QStringLiteral("code"))).definedSize;
        QSet<QString> present;
        for (; !rs.eof(); rs.moveNext())
            present.insert(nullToText(rs.value(0)).trimmed().toUpper());
        rs.close();

        const qsizetype count = catalogue.count();
        for (qsizetype i = 1; i <= count; ++i) {
            record = catalogue.item(i);
            if (present.contains(tuningField(record, 1).trimmed().toUpper()))
                continue;
            code = tuningField(record, 1).trimmed();
            if (codeWidth > 0 && code.size() > codeWidth) {
                msgBox(QStringLiteral("Length for Code in systun [") + code +
                       QStringLiteral("] is greater than its length [") + QString::number(codeWidth) + QLatin1Char(']'));
            }
            // The code as the writer stores it; a row under it is never overwritten.
            const QString stored = codeWidth > 0 ? code.left(codeWidth) : code;
            if (present.contains(stored.toUpper()))
                continue;

            RecordBuffer buffer;
            addUpdateField(buffer, QStringLiteral("code"), code);
            addUpdateField(buffer, QStringLiteral("descr"), tuningField(record, 2));
            addUpdateField(buffer, QStringLiteral("value"), tuningField(record, 3));
            addUpdateField(buffer, QStringLiteral("Type"), tuningField(record, 4));
            addUpdateField(buffer, QStringLiteral("pos"), tuningField(record, 5));
            addUpdateField(buffer, QStringLiteral("remarks"), tuningField(record, 6));
            try {
                std::optional<Transaction> row;   // rolled back before the question below
                if (guarded)
                    row.emplace(target);
                updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), buffer, {}, &target);
                if (row)
                    row->commit();
            } catch (const Error&) {
                // Another workstation seeding the same catalogue may have inserted the code since the
                // present codes were read: the row is there, which is all the seeding is for.
                bool storedMeanwhile = false;
                try {
                    storedMeanwhile = codeStored(target, stored);
                } catch (const Error&) {
                }
                if (!storedMeanwhile)
                    throw;
            }
            present.insert(stored.toUpper());
        }
        if (seeding)
            seeding->commit();
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const Error*>(&e);
        const QString description = error ? error->description() : QString::fromUtf8(e.what());
        const bool fullDisk = error && !diskFullLine(*error).isEmpty();
        if (!guarded && !(inSave && fullDisk))
            msgBox(QStringLiteral("Error in Setting tunning variables ") + record + QStringLiteral("\n\r") + description,
                   MsgButtons::Ok, MsgIcon::Critical);
        if (error)
            setCurrentError(*error);
        else
            setCurrentError(0, description);
        writeLog(nullptr, 1, QStringLiteral(" Inside tunning vars "));
        if (inSave && fullDisk)
            throw;   // in the full disk's own words
        if (guarded)
            throw SaveRefused(QStringLiteral("The setting %1 could not be stored, and this save needs it: nothing was "
                                             "saved. %2")
                                  .arg(code.isEmpty() ? record : code, description));
    }
}

void seedSettings(const QStringList& catalogue, Connection* connection)
{
    Collection<tuningDefinition> records;
    for (const QString& record : catalogue)
        records.add(record);
    seedSettings(records, connection);
}

void listTunings(const SqlFragment& filter, bool asPattern)
{
    SqlFragment sql;
    if (filter.isBlank())
        sql = SqlFragment(QStringLiteral("select descr,value from systun order by descr"));
    else
        sql = SqlFragment(asPattern ? QStringLiteral("select descr,value from systun where code like  ")
                                    : QStringLiteral("select descr,value from systun where code in  ")) +
              filter + QStringLiteral("  order by descr");
    Recordset rs = dbConnection().select(sql, true);
    forms().open(QStringLiteral("systune"), {{QStringLiteral("rsx"), QVariant::fromValue(rs)}}, true);
    rs.close();
    loadTuningCache();
}

void refreshPageSettings()
{
    AppState& state = app();
    state.pageTop = pageMargin("sytop");
    if (state.headLines.size() < 4)
        state.headLines.resize(4);
    for (int i = 0; i < 4; ++i)
        state.headLines[i] = getTuning(QStringLiteral("syhead%1").arg(i + 1), QString()).trimmed();
    state.pageLeft = pageMargin("syleft");
}

QString currencyName()
{
    const QString name = getTuning(QStringLiteral("sycurrsname"), QString());
    return name.trimmed().size() > 0 ? name + QLatin1Char(' ') : QStringLiteral("   ");
}

QString currencySymbol()
{
    return getTuning(QStringLiteral("sycurrsymb"), QString()).trimmed();
}

QString getTuning(const QString& code, const QString& defaultValue, Connection* connection)
{
    if (!connection)
        return getTuning(code, defaultValue);
    Recordset rs;
    openRecordset(rs, SqlFragment(QStringLiteral("Select * from systun where code = ?"), {code}), adOpenStatic,
                  adLockReadOnly, connection, false, true);
    if (rs.eof())
        return nullToText(defaultValue, QString());
    return nullToText(rs.value(QStringLiteral("value")), QString());
}

}  // namespace vitalora
