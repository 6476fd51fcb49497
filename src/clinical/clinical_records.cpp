/*
 * Turns the stored rows of a registration into editable grids and back, for the clinical record
 * and for the doctor's advice. Loading takes a stamp of the stored rows in the same read
 * transaction as the rows themselves, lays the values out by type and head, and sorts by date and
 * time as parsed from the cell texts. Saving first runs the refusal check, builds all new rows in
 * memory, then locks, compares the stamp, deletes and inserts inside one transaction. The stamp
 * must therefore travel with the record from load to save. Values that fit no grid cell travel in
 * the record's kept list, because the delete would otherwise lose them.
 */
#include "clinical/clinical_records.h"

#include "clinical/record_stamps.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/transaction.h"

#include <QLocale>
#include <algorithm>

namespace vitalora {

namespace clinical_records {

// The same table list is used to take the stamp at load and to compare it at save; both calls must
// cover the same tables for the comparison to mean anything.
const QStringList kClinicalTables{QStringLiteral("CLINICTR")};
const QStringList kAdviceTables{QStringLiteral("PRESCRIPTION")};
// In the order of ClinicalTab, since the refusal message indexes it by tab number.
constexpr const char* kTabNames[kClinicalTabs] = {"Clinical Data", "Intake", "Outtake", "Medicines",
                                                  "Clinical Notes"};

// Gives a null QTime for a text that none of the formats fits, which callers test with isValid().
QTime parsedTime(const QString& text)
{
    const QString t = text.trimmed();
    // The looser "h:m" lets a single minute digit through: "9:5" fails "h:mm" and is then read as
    // 9:05.
    for (const char* format : {"h:mm", "h:m", "hh:mm"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return {};
}

// Rows in date order, then time order (times as times); a blank date last.
void sortClinicalRows(QList<ClinicalRow>& rows)
{
    // The sort is stable, so rows equal in date and time text keep the order in which they were
    // read.
    std::stable_sort(rows.begin(), rows.end(), [](const ClinicalRow& a, const ClinicalRow& b) {
        const QDateTime da = clinicalDateOf(a.date), db = clinicalDateOf(b.date);
        // Two blank dates compare equal here and go on to the time. With one blank date, the row
        // with the valid date comes first.
        if (da != db) {
            if (!da.isValid() || !db.isValid())
                return da.isValid();
            return da < db;
        }
        return timeBefore(a.time, b.time);
    });
}

// The tab whose grid shows a stored value of this type and head; -1: none (kept).
int tabOf(const std::array<ClinicalGrid, kClinicalTabs>& grids, const QString& typ, const QString& tcode, int* head)
{
    // Type and code are compared trimmed and in upper case, so padding or case differences in
    // stored values do not hide them from their grid.
    const QString letter = typ.trimmed().toUpper();
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        if (clinicalTypeLetter(tab) != letter)
            continue;
        const QList<ClinicHead>& heads = grids[tab].heads;
        // Past tab 0 a grid carries a single head, so a value under a second head of type I, for
        // example, matches nothing and ends in -1. Where the type has no head at all, the empty
        // placeholder head matches values whose code is blank.
        for (int h = 0; h < heads.size(); ++h)
            if (heads[h].code.trimmed().toUpper() == tcode.trimmed().toUpper()) {
                *head = h;
                return tab;
            }
    }
    // The head index is left untouched here, so it may be used only when the returned tab is not
    // negative.
    return -1;
}

// Both the grid cells and the kept values go through here, so every row handed to the CLINICTR
// insert has the same six fields.
void addValue(QList<RecordBuffer>& rows, const QString& patno, const QDateTime& date, const QString& time,
              const QString& tcode, const QString& tval, const QString& typ)
{
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("PATNO"), patno);
    addUpdateField(row, QStringLiteral("CDATE"), date);
    addUpdateField(row, QStringLiteral("CTIME"), time);
    addUpdateField(row, QStringLiteral("TCODE"), tcode);
    addUpdateField(row, QStringLiteral("TVAL"), tval);
    addUpdateField(row, QStringLiteral("typ"), typ);
    rows.append(std::move(row));
}

}  // namespace clinical_records

QString clinicalTypeLetter(int tab)
{
    static const char* letters[kClinicalTabs] = {"C", "I", "O", "M", "N"};
    // A tab number out of range gives an empty text instead of reading past the array.
    return tab >= 0 && tab < kClinicalTabs ? QString::fromLatin1(letters[tab]) : QString();
}

std::array<QList<ClinicHead>, kClinicalTabs> clinicalHeads()
{
    std::array<QList<ClinicHead>, kClinicalTabs> heads;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, name, typ from CLINICM order by code")));
         !rs.eof(); rs.moveNext()) {
        const QString typ = fieldText(rs, "typ").trimmed().toUpper();
        // Tab 0 collects each head of type C; another tab takes a head only while its list is
        // empty. As the rows come ordered by code, that is the head with the lowest code of its
        // type.
        for (int tab = 0; tab < kClinicalTabs; ++tab)
            if (typ == clinicalTypeLetter(tab) && (tab == ClinicalData || heads[tab].isEmpty()))
                heads[tab].append({fieldText(rs, "code"), fieldText(rs, "name").trimmed()});
    }
    // The placeholder gives each of the single-value tabs exactly one head, so the head index 0
    // exists even when CLINICM has none of that type. Tab 0 may stay without heads.
    for (int tab = Intake; tab < kClinicalTabs; ++tab)
        if (heads[tab].isEmpty())
            heads[tab].append(ClinicHead{});
    return heads;
}

QString clinicalDateText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    QString text = value.date().toString(QStringLiteral("dd/MM/yyyy"));
    // Midnight stands for "no time of day": 14/03/2024 00:00 is shown as "14/03/2024", and
    // 14/03/2024 09:05 as "14/03/2024 9:05". clinicalDateOf reads both forms back.
    if (value.time() != QTime(0, 0))
        text += value.time().toString(QStringLiteral(" h:mm"));
    return text;
}

QDateTime clinicalDateOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Day-first formats are tried before the general conversion, so "03/04/2024" is 3 April
    // whatever the conversion would make of it.
    for (const char* format : {"dd/MM/yyyy", "dd/MM/yyyy h:mm", "d/M/yyyy", "d/M/yyyy h:mm"}) {
        const QDateTime value = QDateTime::fromString(t, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    const QDateTime value = toDateValue(t, QDateTime());
    // The general conversion counts only when it lands after 1 January 1900; anything up to and
    // including that day is treated as unreadable. Texts that fitted a format above do not pass
    // through this limit.
    return value.isValid() && value.date() > QDate(1900, 1, 1) ? value : QDateTime();
}

bool timeBefore(const QString& a, const QString& b)
{
    const QTime ta = clinical_records::parsedTime(a), tb = clinical_records::parsedTime(b);
    // A readable time comes before an unreadable one, whichever side it is on.
    if (ta.isValid() != tb.isValid())
        return ta.isValid();
    // Equal times written differently, such as "9:05" and "09:05", fall through to the text
    // comparison, which keeps the order definite.
    if (ta.isValid() && ta != tb)
        return ta < tb;
    return a < b;
}

std::optional<QString> chktime(const QString& text, const QTime& now)
{
    const QString nowText = now.toString(QStringLiteral("h:mm"));
    QString t = text.trimmed();
    // The length is taken after trimming. Five characters are enough for "23:59"; a longer text is
    // replaced by the current time, not rejected.
    if (t.isEmpty() || t.size() > 5)
        return nowText;
    bool isNumber = false;
    // The C locale fixes the point as decimal separator, whatever the workstation's settings.
    // Numbers are tested before times, so "9.30" is a day count: its fraction 0.30 gives 432
    // minutes, which is 7:12, not 9:30.
    const double number = QLocale::c().toDouble(t, &isNumber);
    if (isNumber) {
        // A day count from 30/12/1899: its fraction is the time of day.
        const double fraction = number - std::floor(number);
        // The remainder catches a fraction that rounds up to a full day: ".9999" gives 1440
        // minutes, which wraps to 0:00.
        const int minutes = static_cast<int>(std::lround(fraction * 24 * 60)) % (24 * 60);
        return QTime(0, 0).addSecs(minutes * 60).toString(QStringLiteral("h:mm"));
    }
    const QTime time = clinical_records::parsedTime(t);
    if (!time.isValid())
        return std::nullopt;
    return time.toString(QStringLiteral("h:mm"));
}

ClinicalRecord loadClinicalRecord(const QString& patno)
{
    using namespace clinical_records;
    ClinicalRecord record;
    record.patno = patno.trimmed();
    const auto heads = clinicalHeads();
    // The heads must be in place before the values are read, because tabOf looks each value up in
    // them.
    for (int tab = 0; tab < kClinicalTabs; ++tab)
        record.grids[tab].heads = heads[tab];
    // Stamp and rows are read under one transaction, so that the stamp describes the rows loaded
    // below.
    ReadTransaction snapshot;
    record.stamp = storedRowsStamp(kClinicalTables, record.patno);
    ClinicalGrid& clinical = record.grids[ClinicalData];
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select cdate, ctime, tcode, tval, typ from CLINICTR where patno = ? order by zrowid"),
             {record.patno}));
         !rs.eof(); rs.moveNext()) {
        // The invalid default marks a missing date, which sends the value to the kept list below.
        const QDateTime cdate = toDateValue(rs.value(QStringLiteral("cdate")), QDateTime());
        const QString ctime = fieldText(rs, "ctime");
        const QString tval = fieldText(rs, "tval");
        int head = -1;
        const int tab = tabOf(record.grids, fieldText(rs, "typ"), fieldText(rs, "tcode"), &head);
        // A value no grid shows (its head removed, or no date to show it under) is kept as stored.
        if (tab < 0 || !cdate.isValid()) {
            record.kept.append({cdate, ctime, fieldText(rs, "tcode"), tval, fieldText(rs, "typ")});
            continue;
        }
        const QString dateText = clinicalDateText(cdate);
        if (tab == ClinicalData) {
            // One row per date and time; the first stored value of a head wins.
            auto row = std::find_if(clinical.rows.begin(), clinical.rows.end(), [&](const ClinicalRow& r) {
                // The time is compared as text, so "9:05" and "09:05" on the same day make two
                // rows.
                return r.date == dateText && r.time == ctime;
            });
            if (row == clinical.rows.end()) {
                clinical.rows.append({dateText, ctime, QStringList()});
                // One empty cell per head, so that any head index from tabOf is valid in this
                // row's values.
                for (int h = 0; h < clinical.heads.size(); ++h)
                    clinical.rows.last().values.append(QString());
                // Appending may move the list's storage, so the iterator is taken anew.
                row = clinical.rows.end() - 1;
            }
            // A second value for a filled cell is kept aside: with "98" and then "99" under the
            // same head, date and time, the grid shows "98" and "99" is written back unchanged at
            // save.
            if (row->values[head].isEmpty())
                row->values[head] = tval;
            else
                record.kept.append({cdate, ctime, fieldText(rs, "tcode"), tval, fieldText(rs, "typ")});
        } else {
            // These tabs do not merge: two entries at the same date and time stay two rows.
            record.grids[tab].rows.append({dateText, ctime, QStringList{tval}});
        }
    }
    for (ClinicalGrid& grid : record.grids)
        sortClinicalRows(grid.rows);
    return record;
}

QStringList clinicalPatientLines(const QString& patno)
{
    // The inner join gives no row when either the bill or its patient is missing, so both cases
    // end in the empty list.
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select p.name, p.addr1, p.addr2, p.city, p.state from BILLS b inner join PATIENT p on "
                       "p.code = b.pcode where b.patno = ?"),
        {patno.trimmed()}));
    if (rs.eof())
        return {};
    return {fieldText(rs, "name").toUpper(), fieldText(rs, "addr1"), fieldText(rs, "addr2"), fieldText(rs, "city"),
            fieldText(rs, "state")};
}

QString clinicalRecordRefusal(const ClinicalRecord& record)
{
    if (record.patno.trimmed().isEmpty())
        return QString::fromLatin1(kFirstEnterRegnNo);
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        const QList<ClinicalRow>& rows = record.grids[tab].rows;
        // A blank date passes, since the save skips such a row. The row number in the message
        // counts from 1.
        for (int r = 0; r < rows.size(); ++r)
            if (!rows[r].date.trimmed().isEmpty() && !clinicalDateOf(rows[r].date).isValid())
                return QStringLiteral("The date \"") + rows[r].date.trimmed() + QStringLiteral("\" in row ") +
                       QString::number(r + 1) + QStringLiteral(" of ") +
                       QString::fromLatin1(clinical_records::kTabNames[tab]) +
                       QStringLiteral(" is not a date. Please correct it; nothing has been saved.");
    }
    return {};
}

void saveClinicalRecord(const ClinicalRecord& record)
{
    using namespace clinical_records;
    // Checked again here so that a caller who skipped the check still cannot get as far as the
    // delete.
    const QString refusal = clinicalRecordRefusal(record);
    if (!refusal.isEmpty())
        throw Error(err::StatementFailed, refusal);
    const QString patno = record.patno.trimmed();
    QList<RecordBuffer> rows;
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        const ClinicalGrid& grid = record.grids[tab];
        const QString typ = clinicalTypeLetter(tab);
        for (const ClinicalRow& row : grid.rows) {
            if (row.date.trimmed().isEmpty())
                continue;
            const QDateTime date = clinicalDateOf(row.date);
            if (tab == ClinicalData) {
                // One stored row per filled cell: a grid row with three of its five heads filled
                // gives three rows, and one with a date but no values gives none.
                for (int h = 0; h < grid.heads.size(); ++h)
                    if (!row.values.value(h).trimmed().isEmpty())
                        addValue(rows, patno, date, row.time, grid.heads[h].code, row.values.value(h), typ);
            } else if (!row.time.trimmed().isEmpty()) {
                // A date and a time are enough here; the value itself may be blank and is still
                // stored.
                addValue(rows, patno, date, row.time, grid.heads.value(0).code, row.values.value(0), typ);
            }
        }
    }
    // The delete below removes all rows of the registration, including those no grid shows, so
    // they have to be added again with their stored type and code.
    for (const KeptClinicalValue& v : record.kept)
        addValue(rows, patno, v.cdate, v.ctime, v.tcode, v.tval, v.typ);
    // The removal of the stored values and the new ones stand or fall together.
    Transaction transaction;
    // Lock first, then compare, then delete: a comparison made before the lock could be outdated
    // by the time the rows are removed.
    lockRegistrationRows(QStringLiteral("CLINICTR"), patno);
    refuseWhenChanged(kClinicalTables, patno, record.stamp);
    executeQuery(SqlFragment(QStringLiteral("delete from CLINICTR where patno = ?"), {patno}));
    // With nothing to insert the delete still stands, so saving an emptied record clears the
    // registration.
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("CLINICTR"), rows);
    transaction.commit();
}

AdviceRecord loadAdvice(const QString& patno)
{
    AdviceRecord record;
    record.patno = patno.trimmed();
    ReadTransaction snapshot;
    record.stamp = storedRowsStamp(clinical_records::kAdviceTables, record.patno);
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select * from PRESCRIPTION where patno = ? order by zrowid"), {record.patno}));
         !rs.eof(); rs.moveNext())
        record.lines.append({clinicalDateText(toDateValue(rs.value(QStringLiteral("cdate")), QDateTime())),
                             fieldText(rs, "ctime"), fieldText(rs, "ccode"), fieldText(rs, "mcode"),
                             fieldText(rs, "dose"), fieldText(rs, "route"), fieldText(rs, "frequency"),
                             fieldText(rs, "staff"), fieldText(rs, "remarks")});
    // The sort works on the cell texts, parsed back into dates; lines equal in date and time keep
    // their zrowid order.
    std::stable_sort(record.lines.begin(), record.lines.end(), [](const AdviceLine& a, const AdviceLine& b) {
        const QDateTime da = clinicalDateOf(a.date), db = clinicalDateOf(b.date);
        if (da != db)
            return da < db;
        return timeBefore(a.time, b.time);
    });
    return record;
}

QString adviceRefusal(const AdviceRecord& record)
{
    if (record.patno.trimmed().isEmpty())
        return QString::fromLatin1(kAdviceRegnNo);
    for (int r = 0; r < record.lines.size(); ++r) {
        // As in the clinical record, blank dates pass and are dropped at the save.
        const QString& date = record.lines[r].date;
        if (!date.trimmed().isEmpty() && !clinicalDateOf(date).isValid())
            return QStringLiteral("The date \"") + date.trimmed() + QStringLiteral("\" in row ") +
                   QString::number(r + 1) + QStringLiteral(" is not a date. Please correct it; nothing has been saved.");
    }
    return {};
}

void saveAdvice(const AdviceRecord& record)
{
    const QString refusal = adviceRefusal(record);
    if (!refusal.isEmpty())
        throw Error(err::StatementFailed, refusal);
    const QString patno = record.patno.trimmed();
    QList<RecordBuffer> rows;
    for (const AdviceLine& line : record.lines) {
        // The date alone decides whether a line is stored; unlike the single-value clinical tabs,
        // a blank time does not drop it.
        if (line.date.trimmed().isEmpty())
            continue;
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("patno"), patno);
        addUpdateField(row, QStringLiteral("cdate"), clinicalDateOf(line.date));
        addUpdateField(row, QStringLiteral("ctime"), line.time);
        addUpdateField(row, QStringLiteral("ccode"), line.ccode);
        addUpdateField(row, QStringLiteral("mcode"), line.mcode);
        addUpdateField(row, QStringLiteral("dose"), line.dose);
        addUpdateField(row, QStringLiteral("route"), line.route);
        addUpdateField(row, QStringLiteral("frequency"), line.frequency);
        addUpdateField(row, QStringLiteral("staff"), line.staff);
        addUpdateField(row, QStringLiteral("remarks"), line.remarks);
        rows.append(std::move(row));
    }
    Transaction transaction;
    // Same order as in saveClinicalRecord: the stamp is compared under the lock and before the
    // delete.
    lockRegistrationRows(QStringLiteral("PRESCRIPTION"), patno);
    refuseWhenChanged(clinical_records::kAdviceTables, patno, record.stamp);
    executeQuery(SqlFragment(QStringLiteral("delete from PRESCRIPTION where patno = ?"), {patno}));
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("PRESCRIPTION"), rows);
    transaction.commit();
}

}  // namespace vitalora
