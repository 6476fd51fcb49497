/*
 * Stores, loads and deletes the medical record of one registration, split over a header row in
 * MRDM and consultant lines in MRDTR, and looks up and adds ICD codes in ICDMAST. A MedicalRecord
 * starts in loadMedicalRecord or newMedicalRecord, which both take a stamp of the stored rows, and
 * ends in saveMedicalRecord, which compares that stamp before it writes. Day cells are tied to
 * room types by position alone, so loading and saving need the same room-type list in the same
 * order. Rules on input are functions that return a message, which the writing functions turn into
 * an Error.
 */
#include "clinical/medical_records.h"

#include "clinical/record_stamps.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/transaction.h"

namespace vitalora {

namespace medical_records {

// The tables that go into a record's stamp. Loading, starting and saving a record share this list,
// since stamps taken over different tables could not be compared; with MRDTR in it, a change to
// the lines alone counts as well.
const QStringList kRecordTables{QStringLiteral("MRDM"), QStringLiteral("MRDTR")};

// The column of a stored line's room type: codes compared trimmed and without regard to case.
int roomTypeColumnOf(const QString& rtype, const QList<RecordRoomType>& roomTypes)
{
    const QString wanted = rtype.trimmed().toUpper();
    for (int i = 0; i < roomTypes.size(); ++i)
        if (roomTypes[i].code.trimmed().toUpper() == wanted)
            return i;
    return -1;
}

// The number of patients belongs to the consultant but is stored on each of the lines, so the
// caller passes the same nop for every room type of a row.
void insertLine(QList<RecordBuffer>& rows, const QString& patno, const QString& ccode, const QString& rtype,
                double days, double nop)
{
    RecordBuffer line;
    addUpdateField(line, QStringLiteral("patno"), patno);
    addUpdateField(line, QStringLiteral("ccode"), ccode);
    addUpdateField(line, QStringLiteral("rtype"), rtype);
    addUpdateField(line, QStringLiteral("days"), days);
    addUpdateField(line, QStringLiteral("nop"), nop);
    rows.append(std::move(line));
}

}  // namespace medical_records

QList<RecordRoomType> medicalRecordRoomTypes()
{
    QList<RecordRoomType> types;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, name from RTYPE order by orderno, code")));
         !rs.eof(); rs.moveNext())
        types.append({fieldText(rs, "code"), fieldText(rs, "name").trimmed()});
    return types;
}

QStringList medicalRecordResults()
{
    QStringList results;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select name from PATSTATUS order by code")));
         !rs.eof(); rs.moveNext())
        results.append(fieldText(rs, "name"));
    // Appended after the table's names, so there is something to choose even when PATSTATUS is
    // empty.
    results << QStringLiteral("Improved") << QStringLiteral("Recovered") << QStringLiteral("Expired");
    return results;
}

MedicalPatient medicalRecordPatient(const QString& patno)
{
    MedicalPatient p;
    // The left join keeps the BILLS row when its patient is missing; the fields then come back as
    // null instead of the row disappearing.
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select p.name, p.age, p.sex, p.addr1 from BILLS b left join PATIENT p on p.code = "
                                   "b.pcode where b.patno = ?"),
                    {patno.trimmed()}));
    if (!rs.eof()) {
        p.name = fieldText(rs, "name");
        p.age = fieldText(rs, "age");
        p.sex = fieldText(rs, "sex");
        p.address = fieldText(rs, "addr1");
    }
    return p;
}

bool hasMedicalRecord(const QString& patno)
{
    return !openRecordset(SqlFragment(QStringLiteral("select patno from MRDM where patno = ?"), {patno.trimmed()})).eof();
}

MedicalRecord loadMedicalRecord(const QString& patno, const QList<RecordRoomType>& roomTypes)
{
    using namespace medical_records;
    MedicalRecord record;
    record.patno = patno.trimmed();
    // The stamp and the rows read in one snapshot, so a save in between cannot slip past the stamp.
    ReadTransaction snapshot;
    record.stamp = storedRowsStamp(kRecordTables, record.patno);
    const Recordset head =
        openRecordset(SqlFragment(QStringLiteral("select * from MRDM where patno = ?"), {record.patno}));
    // Without a header the record keeps its defaults, such as "0" days, and any stored lines are
    // still read below.
    if (!head.eof()) {
        record.dor = toDateValue(head.value(QStringLiteral("dor")));
        record.nod = nullToText(head.value(QStringLiteral("nod")));
        record.icd1 = fieldText(head, "icd1");
        record.icd2 = fieldText(head, "icd2");
        record.icd3 = fieldText(head, "icd3");
        record.result = fieldText(head, "result").trimmed();
        record.doa = toDateValue(head.value(QStringLiteral("doa")));
        record.dod = toDateValue(head.value(QStringLiteral("dod")));
    }
    // Ordering by ccode puts a consultant's lines next to each other, which the grouping below
    // relies on because it compares with the last row only. zrowid settles the order among them.
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select ccode, rtype, days, nop from MRDTR where patno = ? order by ccode, zrowid"),
             {record.patno}));
         !rs.eof(); rs.moveNext()) {
        const QString ccode = fieldText(rs, "ccode");
        if (record.lines.isEmpty() || record.lines.last().ccode != ccode) {
            ConsultantRow row;
            row.ccode = ccode;
            // Taken from the consultant's first line only; a save then writes this number to all
            // of the consultant's lines.
            row.nop = numberText(toNumber(rs.value(QStringLiteral("nop"))));
            // One empty cell per column, so that days can be indexed by the column found below.
            for (int i = 0; i < roomTypes.size(); ++i)
                row.days.append(QString());
            record.lines.append(row);
        }
        ConsultantRow& row = record.lines.last();
        const double days = toNumber(rs.value(QStringLiteral("days")));
        const int column = roomTypeColumnOf(fieldText(rs, "rtype"), roomTypes);
        // The first line of a room type fills the cell; a further one, or one without a column,
        // goes to keptLines. With two ICU lines of 2 and 3 days, the cell shows 2 and the 3 is
        // kept and written back on saving.
        if (column >= 0 && row.days[column].isEmpty())
            row.days[column] = numberText(days);
        else
            row.keptLines.append({fieldText(rs, "rtype"), days});
    }
    return record;
}

MedicalRecord newMedicalRecord(const QString& patno)
{
    MedicalRecord record;
    record.patno = patno.trimmed();
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select admission, disdate, nodays, patstatus from BILLS where patno = ?"),
                    {record.patno}));
    if (!rs.eof()) {
        record.doa = toDateValue(rs.value(QStringLiteral("admission")));
        record.dod = toDateValue(rs.value(QStringLiteral("disdate")));
        record.nod = numberText(toNumber(rs.value(QStringLiteral("nodays"))));
        record.result = lookupByCode(fieldText(rs, "patstatus"), QStringLiteral("PATSTATUS"), nullptr, nullptr,
                                     QStringLiteral("name"));
    }
    record.dor = QDate::currentDate().startOfDay();
    // Taken even though nothing may be stored yet: if someone else saves a record for this
    // registration in the meantime, the stamp no longer matches and the save is refused.
    record.stamp = storedRowsStamp(medical_records::kRecordTables, record.patno);
    return record;
}

QString neighbourMedicalRecord(const QString& patno, bool next)
{
    const QString sql = next ? QStringLiteral("select min(patno) from MRDM where patno > ?")
                             : QStringLiteral("select max(patno) from MRDM where patno < ?");
    const Recordset rs = openRecordset(SqlFragment(sql, {patno.trimmed()}));
    // An aggregate without grouping returns a row even when nothing matches, so "no neighbour"
    // arrives as a null value rather than as eof. The comparison follows text order, in which "10"
    // comes before "9".
    return rs.eof() ? QString() : nullToText(rs.value(0));
}

QString firstMedicalRecord()
{
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select min(patno) from MRDM")));
    return rs.eof() ? QString() : nullToText(rs.value(0));
}

QString medicalRecordRefusal(const MedicalRecord& record)
{
    if (record.patno.trimmed().isEmpty())
        return QString::fromLatin1(kFillIpdNo);
    return {};
}

void saveMedicalRecord(const MedicalRecord& record, const QList<RecordRoomType>& roomTypes)
{
    using namespace medical_records;
    const QString refusal = medicalRecordRefusal(record);
    if (!refusal.isEmpty())
        throw Error(err::StatementFailed, refusal);
    const QString patno = record.patno.trimmed();
    // The header, the removal of the old lines and the new lines stand or fall together: a failure
    // half-way leaves the record as it was stored.
    Transaction transaction;
    // Comes before the stamp comparison, so that the rows compared are already locked when the
    // writing starts.
    lockRegistrationRows(QStringLiteral("MRDM"), patno);
    refuseWhenChanged(kRecordTables, patno, record.stamp);
    RecordBuffer head;
    addUpdateField(head, QStringLiteral("patno"), patno);
    addUpdateField(head, QStringLiteral("dor"), record.dor);
    addUpdateField(head, QStringLiteral("nod"), toNumber(record.nod));
    addUpdateField(head, QStringLiteral("icd1"), record.icd1.trimmed());
    addUpdateField(head, QStringLiteral("icd2"), record.icd2.trimmed());
    addUpdateField(head, QStringLiteral("icd3"), record.icd3.trimmed());
    addUpdateField(head, QStringLiteral("result"), record.result);
    addUpdateField(head, QStringLiteral("doa"), record.doa);
    addUpdateField(head, QStringLiteral("dod"), record.dod);
    // Asked inside the transaction rather than remembered from loading, so the choice between
    // update and insert follows what is stored now.
    if (hasMedicalRecord(patno))
        updatedatatable(QStringLiteral("MRDM"), QStringLiteral("U"), head,
                        SqlFragment(QStringLiteral("patno = ?"), {patno}));
    else
        updatedatatable(QStringLiteral("MRDM"), QStringLiteral("I"), head);
    // The lines are replaced as a whole, not matched one by one; whatever record.lines does not
    // carry is gone after the commit.
    executeQuery(SqlFragment(QStringLiteral("delete from MRDTR where patno = ?"), {patno}));
    QList<RecordBuffer> lines;
    for (const ConsultantRow& row : record.lines) {
        // A row without a consultant is left out, along with its kept lines.
        if (row.ccode.trimmed().isEmpty())
            continue;
        const double nop = toNumber(row.nop);
        // Each room type gets a line, even where the cell is empty: three room types and one kept
        // line make four rows for a consultant. value(i) yields an empty text when days is shorter
        // than the room types.
        for (int i = 0; i < roomTypes.size(); ++i)
            insertLine(lines, patno, row.ccode.trimmed(), roomTypes[i].code, toNumber(row.days.value(i)), nop);
        for (const auto& [rtype, days] : row.keptLines)
            insertLine(lines, patno, row.ccode.trimmed(), rtype, days, nop);
    }
    // A record without consultants is valid and leaves just the header.
    if (!lines.isEmpty())
        insertRecords(QStringLiteral("MRDTR"), lines);
    transaction.commit();
}

void deleteMedicalRecord(const QString& patno)
{
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from MRDM where patno = ?"), {patno.trimmed()}));
    executeQuery(SqlFragment(QStringLiteral("delete from MRDTR where patno = ?"), {patno.trimmed()}));
    transaction.commit();
}

bool icdExists(const QString& code)
{
    // A blank code counts as not existing and is answered without a query.
    return !code.trimmed().isEmpty() &&
           !openRecordset(SqlFragment(QStringLiteral("select code from ICDMAST where code = ?"), {code.trimmed()})).eof();
}

QString icdName(const QString& code)
{
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select name from ICDMAST where code = ?"), {code.trimmed()}));
    return rs.eof() ? QString() : fieldText(rs, "name");
}

// The blank checks come first, so the master is queried only for a code and name that are both
// filled in.
QString icdAddRefusal(const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("Please enter the ICD code before its name.");
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter the name of the ICD code.");
    if (icdExists(code))
        return QStringLiteral("The ICD code ") + code.trimmed() + QStringLiteral(" is in the masters already.");
    return {};
}

void addIcdCode(const QString& code, const QString& name)
{
    Transaction transaction;
    // Checked again here, in the transaction that inserts, so a caller that skipped icdAddRefusal
    // still cannot add a blank or an existing code.
    const QString refusal = icdAddRefusal(code, name);
    if (!refusal.isEmpty())
        throw Error(err::StatementFailed, refusal);
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("code"), code.trimmed());
    addUpdateField(row, QStringLiteral("name"), name.trimmed());
    updatedatatable(QStringLiteral("ICDMAST"), QStringLiteral("I"), row);
    transaction.commit();
}

}  // namespace vitalora
