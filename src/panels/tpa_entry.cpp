/*
 * Moves one TPA entry between the database and a TpaEntry value. Reading goes through tpaRead,
 * which turns a row into a map keyed by lower-case column names; writing goes through tpaWritten,
 * driven by the same two column lists. saveTpaEntry first settles an undecided earlier save, then
 * within one Transaction draws the number if asked to, runs the checks that can refuse, writes
 * TPAMAST, PATIENT and the TPATR lines, and commits. The caller runs tpaEntryRefusal beforehand,
 * because the save does not repeat those blank checks.
 */
#include "panels/tpa_entry.h"

#include "billing/money_guards.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QSet>

namespace vitalora {

namespace {

// Also the NAME of the row in COUNTER. The lock name in ensureTpaSeries spells the series out as
// literal text, so a change here does not reach it.
const QString kTpaSeries = QStringLiteral("TPA");
const QString kFirstTpaNumber = QStringLiteral("AD-0000001");
// The series value before the first number: the first draw gives AD-0000001.
const QString kTpaSeriesStart = QStringLiteral("AD-0000000");

// The column lists keep the mixed spelling used in SQL, while the value maps are keyed in lower
// case: "procEDURES" is stored and looked up as "procedures".
QString tpaKey(const char* column)
{
    return QString::fromLatin1(column).toLower();
}

// The value as the writer takes it: numbers as numbers, dates as dates, text as typed.
QVariant tpaWritten(const TpaValues& values, const TpaColumn& c)
{
    // A column whose key is missing gives an invalid QVariant here and is still written, so a map
    // that lacks a key overwrites the stored value instead of keeping it.
    const QVariant v = values.value(tpaKey(c.column));
    switch (c.kind) {
    case TpaValue::Number:
        return toNumber(v);
    case TpaValue::Date:
        return v.isValid() && !v.isNull() ? QVariant(toDateValue(v, QDateTime())) : QVariant();
    case TpaValue::Text:
        break;
    }
    return nullToText(v);
}

// Inserts a key for every listed column, even where the database holds null. An empty map
// therefore means that no row was found, and acceptNumber in the form relies on this to tell a
// stored entry from a new one.
TpaValues tpaRead(const Recordset& rs, const QList<TpaColumn>& columns)
{
    TpaValues values;
    for (const TpaColumn& c : columns) {
        const QVariant v = rs.value(QString::fromLatin1(c.column));
        switch (c.kind) {
        case TpaValue::Number:
            values.insert(tpaKey(c.column), toNumber(v));
            break;
        case TpaValue::Date:
            values.insert(tpaKey(c.column), toDateValue(v, QDateTime()));
            break;
        case TpaValue::Text:
            values.insert(tpaKey(c.column), nullToText(v));
            break;
        }
    }
    return values;
}

// Counts on the connection it is given, so inside a save it also sees rows written earlier in the
// same transaction.
bool tpaRowExists(Connection& c, const QString& table, const SqlFragment& condition)
{
    return countRows(QStringLiteral("*"), table, condition, &c) > 0;
}

// The series row, made on first use from the highest number stored (so that a database with
// entries numbered before the series existed goes on after them). Under the series' lock.
void ensureTpaSeries(Connection& c)
{
    // The lock comes before the existence test: two workstations on a database without the row
    // could otherwise both find it missing and both insert it.
    lockSeriesName(c, QStringLiteral("COUNTER:TPA"));
    if (tpaRowExists(c, QStringLiteral("COUNTER"), SqlFragment(QStringLiteral("NAME = ?"), {kTpaSeries})))
        return;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select max(Admno) from TPAMAST where Admno like ?"),
                                             {QStringLiteral("AD-%")}),
                                 adOpenStatic, adLockReadOnly, &c);
    // max() over no matching rows still returns one row, holding null, so it is the empty text
    // that leads to kTpaSeriesStart. With AD-0000041 as the highest entry, the series row is made
    // with AD-0000041 and the next draw gives AD-0000042.
    QString start = rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
    if (start.isEmpty())
        start = kTpaSeriesStart;
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("NAME"), kTpaSeries);
    addUpdateField(row, QStringLiteral("VALUE"), start);
    updatedatatable(QStringLiteral("COUNTER"), QStringLiteral("I"), row, {}, &c);
}

// Updates the line when entry number, code and kind already have a TPATR row, otherwise inserts
// it. Rows of codes that the entry does not bring along stay untouched, as nothing here deletes.
void writeTpaLine(Connection& c, const QString& admno, const TpaLine& line)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("Typ"), line.typ);
    if (line.typ == u"E") {
        // The amount goes into the description column as plain number text, and loadTpaEntry reads
        // it back from there. Val is left out, so an update keeps what the row holds in it.
        addUpdateField(b, QStringLiteral("DESCR"), numberText(line.expense.value.toDouble()));
    } else {
        addUpdateField(b, QStringLiteral("Val"), line.val);
        addUpdateField(b, QStringLiteral("Descr"), line.descr);
    }
    addUpdateField(b, QStringLiteral("Icode"), line.icode.trimmed());
    addUpdateField(b, QStringLiteral("Admno"), admno);
    const SqlFragment key(QStringLiteral("ADMNO = ? and ICODE = ? and TYP = ?"), {admno, line.icode.trimmed(), line.typ});
    if (tpaRowExists(c, QStringLiteral("TPATR"), key))
        updatedatatable(QStringLiteral("TPATR"), QStringLiteral("U"), b, key, &c);
    else
        updatedatatable(QStringLiteral("TPATR"), QStringLiteral("I"), b, {}, &c);
}

}  // namespace

// The lower-case form of each name must match a key of header_ in the form, and the kind decides
// the conversion in both directions. The list is built once, on the first call.
const QList<TpaColumn>& tpaHeaderColumns()
{
    static const QList<TpaColumn> columns{
        {"Bdate", TpaValue::Date},       {"Pre", TpaValue::Text},         {"Name", TpaValue::Text},
        {"Panel", TpaValue::Text},       {"Panelid", TpaValue::Text},     {"Pcode", TpaValue::Text},
        {"sex", TpaValue::Text},         {"Age", TpaValue::Number},       {"Relation", TpaValue::Text},
        {"expadm", TpaValue::Date},      {"expStay", TpaValue::Text},     {"Rtype", TpaValue::Text},
        {"Cons", TpaValue::Text},        {"Pvaliddate", TpaValue::Date},  {"Policyamt", TpaValue::Number},
        {"Insco", TpaValue::Text},       {"Authno", TpaValue::Text},      {"Claimno", TpaValue::Text},
        {"Fileno", TpaValue::Text},      {"Policyno", TpaValue::Text},    {"oInsco", TpaValue::Text},
        {"oAuthno", TpaValue::Text},     {"oClaimno", TpaValue::Text},    {"oFileno", TpaValue::Text},
        {"oPolicyno", TpaValue::Text},   {"opvaliddate", TpaValue::Date}, {"oPolicyamt", TpaValue::Number},
        {"ClaimType", TpaValue::Text},   {"MLCNo", TpaValue::Text},       {"LMP", TpaValue::Text},
        {"EDD", TpaValue::Text},         {"NOC", TpaValue::Number},       {"Gravia", TpaValue::Text},
        {"Para", TpaValue::Text},        {"L", TpaValue::Text},           {"Prcomp", TpaValue::Text},
        {"InvRep", TpaValue::Text},      {"Clfind", TpaValue::Text},      {"Medi", TpaValue::Text},
        {"Prodiag", TpaValue::Text},     {"procEDURES", TpaValue::Text},  {"surgTreat", TpaValue::Text},
        {"Anesthesia", TpaValue::Text},  {"Symdate", TpaValue::Date},     {"diagdate", TpaValue::Date}};
    return columns;
}

// Pre, Name, sex and Age occur in the header list too: there they describe the employee, here the
// patient, which is why the two value maps must stay apart.
const QList<TpaColumn>& tpaPatientColumns()
{
    static const QList<TpaColumn> columns{
        {"Pre", TpaValue::Text},      {"Name", TpaValue::Text},   {"sex", TpaValue::Text},
        {"Age", TpaValue::Number},    {"Mons", TpaValue::Number}, {"Days", TpaValue::Number},
        {"fPre", TpaValue::Text},     {"gname", TpaValue::Text},  {"Addr1", TpaValue::Text},
        {"Addr2", TpaValue::Text},    {"City", TpaValue::Text},   {"State", TpaValue::Text},
        {"religion", TpaValue::Text}, {"Nation", TpaValue::Text}, {"phone1", TpaValue::Text},
        {"phone2", TpaValue::Text},   {"Pin", TpaValue::Text},    {"Occ", TpaValue::Text}};
    return columns;
}

// The tests run in array order and stop at the first blank, so one message is shown at a time.
// Values are trimmed first: a name made of spaces counts as blank.
QString tpaEntryRefusal(const TpaEntry& entry)
{
    const struct {
        QString value;
        const char* message;
    } checks[] = {{entry.admno, "Admission No. Can't  Be Blank"},
                  {entry.header.value(QStringLiteral("name")).toString(), "Employee Name Can't  Be Blank"},
                  {entry.header.value(QStringLiteral("panel")).toString(), "Panel Code Can't  Be Blank"},
                  {entry.header.value(QStringLiteral("panelid")).toString(), "Panel ID Can't  Be Blank"},
                  {entry.patientCode, "Patient Code Can't  Be Blank"},
                  {entry.patient.value(QStringLiteral("name")).toString(), "Patient Name Can't  Be Blank"}};
    for (const auto& c : checks) {
        if (c.value.trimmed().isEmpty())
            return QString::fromLatin1(c.message);
    }
    return {};
}

// Reads the series without locking or changing it, so two workstations can be shown the same
// number; the draw in saveTpaEntry settles who gets it. With AD-0000041 in the series, the
// proposal is AD-0000042.
QString proposedTpaNumber()
{
    const QString stored = lookupField(QStringLiteral("NAME"), kTpaSeries, QStringLiteral("COUNTER"),
                                       QStringLiteral("VALUE"));
    if (!stored.trimmed().isEmpty())
        return incrementCode(stored.trimmed());
    // No series yet: what its first draw will give.
    return nextMaxCode(QStringLiteral("Admno"), QStringLiteral("TpaMast"), kFirstTpaNumber,
                       SqlFragment(QStringLiteral("Admno like ?"), {QStringLiteral("AD-%")}));
}

// The number is trimmed for the queries but returned as passed. For an unknown number the function
// returns before the lines are read.
TpaEntry loadTpaEntry(const QString& admno)
{
    TpaEntry entry;
    entry.admno = admno;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from TPAMAST where Admno = ?"), {admno.trimmed()}));
    if (rs.eof())
        return entry;
    entry.header = tpaRead(rs, tpaHeaderColumns());
    entry.patientCode = entry.header.value(QStringLiteral("pcode")).toString();
    for (Recordset lines = openRecordset(SqlFragment(
             QStringLiteral("select Typ, Icode, Val, Descr from TPATR where Admno = ?"), {admno.trimmed()}));
         !lines.eof(); lines.moveNext()) {
        // The kind is brought to upper case so that the test for "E" and the keys built in
        // fillGrids match whatever case the table holds.
        TpaLine line{nullToText(lines.value(0)).trimmed().toUpper(), nullToText(lines.value(1)).trimmed(),
                     nullToText(lines.value(2)), nullToText(lines.value(3))};
        if (line.typ == u"E") {
            // The expense as stored: a plain number in a text column.
            line.expense.blank = line.descr.trimmed().isEmpty();
            line.expense.value = Amount::of(lines.value(3));
            line.descr.clear();
        }
        entry.lines.append(line);
    }
    return entry;
}

TypedAmount readTpaExpense(const QString& typed, const QString& code)
{
    return Amount::read(typed, QStringLiteral("The amount of ") + code.trimmed());
}

TpaValues tpaPatient(const QString& code)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where Code = ?"), {code.trimmed()}));
    return rs.eof() ? TpaValues() : tpaRead(rs, tpaPatientColumns());
}

QString saveTpaEntry(TpaEntry& entry, bool drawNumber, bool storedBefore, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    // An entry whose save went out while the server stopped answering is looked up first: saved,
    // it is not saved again; not there, its number went back with its rollback.
    if (entry.undecided.pending()) {
        const QString undecided = entry.undecided.number();
        if (entry.undecided.askFirst()) {
            entry.admno = undecided;
            return undecided;
        }
    }
    Transaction save(c);
    QString admno = entry.admno.trimmed();
    // The series row has to exist before nextCounter draws from it. For a typed number or a stored
    // entry the block is skipped and the series stays where it is.
    if (drawNumber && !storedBefore) {
        ensureTpaSeries(c);
        QString previous;
        admno = nextCounter(kTpaSeries, previous, 0, &c);
    }
    const SqlFragment key(QStringLiteral("Admno = ?"), {admno});
    // Compares what the database holds now with what the form saw. A row that is there but was not
    // seen belongs to another entry, so the save stops; a row that was seen but is gone leads to
    // an insert under the same number.
    const bool stored = tpaRowExists(c, QStringLiteral("TPAMAST"), key);
    if (stored && !storedBefore)
        throw Error(err::StatementFailed,
                    QStringLiteral("Adm No. ") + admno +
                        QStringLiteral(" was saved from another workstation meanwhile; nothing has been saved."),
                    QStringLiteral("saveTpaEntry"));

    // The entry's own date, and a stored entry's date, must still be open.
    if (const QDateTime day = toDateValue(entry.header.value(QStringLiteral("bdate")), QDateTime()); day.isValid())
        checkEntryDate(day, c, QStringLiteral("The TPA entry date"));
    // The date on file is checked as well as the new one, so an entry of a closed day cannot be
    // moved to an open day by changing Bdate.
    if (stored)
        for (Recordset was = openRecordset(SqlFragment(QStringLiteral("select Bdate from TPAMAST where ")) + key,
                                           adOpenStatic, adLockReadOnly, &c);
             !was.eof(); was.moveNext())
            checkStoredDate(toDateValue(was.value(0)), c);
    // Refused amounts are looked for before the entry's first write. Lines without a code are
    // passed over, because the loop below does not write them either.
    for (const TpaLine& line : entry.lines)
        if (line.typ == u"E" && !line.icode.trimmed().isEmpty() && !line.expense.refusal.isEmpty())
            throw SaveRefused(line.expense.refusal);

    RecordBuffer header;
    for (const TpaColumn& col : tpaHeaderColumns())
        addUpdateField(header, QString::fromLatin1(col.column), tpaWritten(entry.header, col));
    if (stored) {
        updatedatatable(QStringLiteral("TPAMast"), QStringLiteral("U"), header, key, &c);
    } else {
        addUpdateField(header, QStringLiteral("Admno"), admno);
        updatedatatable(QStringLiteral("TPAMast"), QStringLiteral("I"), header, {}, &c);
    }

    // The patient row belongs to the code, not to the entry, so saving also changes the patient's
    // master data. entry.patient must be filled by the caller, since loadTpaEntry leaves it empty.
    const QString code = entry.patientCode.trimmed();
    RecordBuffer patient;
    for (const TpaColumn& col : tpaPatientColumns())
        addUpdateField(patient, QString::fromLatin1(col.column), tpaWritten(entry.patient, col));
    const SqlFragment patientKey(QStringLiteral("Code = ?"), {code});
    if (tpaRowExists(c, QStringLiteral("PATIENT"), patientKey)) {
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), patient, patientKey, &c);
    } else {
        addUpdateField(patient, QStringLiteral("Code"), code);
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), patient, {}, &c);
    }

    QSet<QString> written;
    for (const TpaLine& line : entry.lines) {
        // Kind and code are joined by a separator character so that they cannot run together, and
        // the code is compared trimmed and in upper case: after "H" with "d1", a line "H" with "
        // D1 " is skipped.
        const QString lineKey = line.typ + u'\x1f' + line.icode.trimmed().toUpper();
        if (line.icode.trimmed().isEmpty() || written.contains(lineKey))
            continue;
        written.insert(lineKey);
        writeTpaLine(c, admno, line);
    }
    save.setDocument({.table = QStringLiteral("TPAMAST"),
                      .column = QStringLiteral("Admno"),
                      .number = admno,
                      .what = QStringLiteral("TPA entry"),
                      .printedFrom = QStringLiteral("the TPA entry window")});
    // entry.admno changes only after the commit has returned; if it throws, the entry keeps the
    // number it came with.
    entry.undecided.commit(save, admno);
    entry.admno = admno;
    return admno;
}

}  // namespace vitalora
