/*
 * Works out a consultant's share of a billed amount, or just the percentage, from rows of the cut
 * tables. getConsultantCut hands a question to the cache's rows(), which gathers the candidate
 * rows, and then to consultantCutFromRows, which does the arithmetic without touching the
 * database. The cache reads a consultant or a speciality on first need and answers from memory
 * afterwards; readConsultants is an optional step that loads many consultants with a few queries.
 * Both loading paths build the same trimmed, upper-cased keys and keep the first row of a key, so
 * they must be changed together.
 */
#include "consultants/consultant_cut_lookup.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/sql_dialect_helpers.h"

#include <QSet>

namespace vitalora {

namespace consultant_cut_lookup {

// The percentage column the cut kind (and, for IPD lines, the referral kind) asks for.
double kindColumn(const ConsultantCutRow& r, int cutKind, int referralKind)
{
    // The referral kind matters only for Ipd; a cash or credit OPD line ignores it. For Ipd,
    // referral kind 2 reads docrefPerc, while 0 or another unlisted value reads IPDPerc.
    switch (cutKind) {
    case cons_cut::CashOpd:
        return r.CashOPDPerc;
    case cons_cut::CreditOpd:
        return r.CreditOPDPerc;
    case cons_cut::Package:
        return r.PackagePerc;
    case cons_cut::Ipd:
        switch (referralKind) {
        case 1:
            return r.hosprefPerc;
        case 2:
            return r.docrefPerc;
        case 3:
            return r.selfrefPerc;
        case 4:
            return r.OthSelfrefPerc;
        default:
            return r.IPDPerc;
        }
    default:
        return r.perc;
    }
}

// A row's percentage: the kind column when above 0; else for an IPD line IPDPerc when not 0; else perc.
double rowPercentage(const ConsultantCutRow& r, int cutKind, int referralKind)
{
    const double asked = kindColumn(r, cutKind, referralKind);
    if (asked > 0)
        return asked;
    // Example for an Ipd line of referral kind 2: docrefPerc 0, IPDPerc 30 and perc 20 give 30.
    // With CashOpd and CashOPDPerc 0 the same row gives 20, because IPDPerc is not tried.
    if (cutKind == cons_cut::Ipd && r.IPDPerc != 0)
        return r.IPDPerc;
    return r.perc;
}

// The fixed share of a service row: the IPD amounts for an IPD bill, the OPD ones for an OPD bill;
// the consultant's amount, else the amount less the hospital's. 0 for none.
double fixedShare(const ConsultantCutRow& r, int billKind, double amount)
{
    // With an amount of 1000, ipdconsfix 0 and ipdhosfix 300 the consultant gets 700. A hospital
    // amount above the bill makes the result negative; the caller takes a fixed share only above
    // 0, so the percentage applies then.
    if (billKind == cons_cut::IpdBill && (r.ipdconsfix > 0 || r.ipdhosfix > 0))
        return r.ipdconsfix > 0 ? r.ipdconsfix : amount - r.ipdhosfix;
    if (billKind == cons_cut::OpdBill && (r.opdconsfix > 0 || r.opdhosfix > 0))
        return r.opdconsfix > 0 ? r.opdconsfix : amount - r.opdhosfix;
    return 0;
}

// withFixed is true for the two service tables and false for the department tables, whose fixed
// amounts are not asked for and keep the struct's initial values.
ConsultantCutRow readCutRow(const Recordset& rs, bool withFixed)
{
    const auto n = [&rs](const char* column) { return toNumber(rs.value(QString::fromLatin1(column))); };
    ConsultantCutRow r;
    r.perc = n("perc");
    r.CashOPDPerc = n("CashOPDPerc");
    r.CreditOPDPerc = n("CreditOPDPerc");
    r.PackagePerc = n("PackagePerc");
    r.IPDPerc = n("IPDPerc");
    r.hosprefPerc = n("hosprefPerc");
    r.selfrefPerc = n("selfrefPerc");
    r.docrefPerc = n("docrefPerc");
    r.OthSelfrefPerc = n("OthSelfrefPerc");
    r.additionalConsPerc = n("additionalConsPerc");
    if (withFixed) {
        r.opdconsfix = n("opdconsfix");
        r.ipdconsfix = n("ipdconsfix");
        r.opdhosfix = n("opdhosfix");
        r.ipdhosfix = n("ipdhosfix");
    }
    return r;
}

// Every row of the table whose key column is the code, by the second column's trimmed, upper-cased
// value; the first row of each value counts.
QHash<QString, ConsultantCutRow> cutRowsOf(const QString& table, const QString& keyColumn, const QString& byColumn,
                                           const QString& code, bool withFixed)
{
    // The table and column names go into the SQL text itself, so they must be constants of the
    // program, as they are at each call here; only the code is bound as a parameter.
    QHash<QString, ConsultantCutRow> rows;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from %1 where %2 = ?").arg(table, keyColumn), {rightTrimmed(code)}));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = trimmedUpper(nullToText(rs.value(byColumn)));
        if (!rows.contains(key))
            rows.insert(key, readCutRow(rs, withFixed));
    }
    return rows;
}

// An empty result means no row at all, which differs from a row full of zeros: a service row of
// zeros still counts as the consultant's own and keeps the speciality's rows out. The row is
// copied, so the answer does not depend on the cache's storage.
std::optional<ConsultantCutRow> foundRow(const QHash<QString, ConsultantCutRow>& rows, const QString& key)
{
    const auto it = rows.constFind(key);
    if (it == rows.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace consultant_cut_lookup

// Tries the service, the room type, the department and then the speciality, moving on while the
// percentage is still 0. Service 0, room 15 and department 40 give 15. A fixed share found on the
// service row is kept even when a later level supplies the percentage.
ConsultantCutAnswer consultantCutFromRows(const ConsultantCutRows& rows, const ConsultantCutQuestion& q)
{
    using namespace consultant_cut_lookup;
    ConsultantCutAnswer answer;
    if (!blank(q.departmentCode)) {
        // Only the given department's row: no fixed amount, no speciality, no split.
        const double percentage = rows.department ? rowPercentage(*rows.department, q.cutKind, q.referralKind) : 0;
        answer.result = q.returnPercent ? percentage : percentage * q.amount / 100;
        return answer;
    }
    // Records that the consultant has a row of his own, even one that yields 0. It cannot be
    // replaced by a test of the percentage, or a deliberate 0 would fall through to the
    // speciality.
    bool defined = false;
    double percentage = 0;
    double fixed = 0;
    ConsultantCutRow serviceLevel;      // the levels read; one not read counts as 0
    ConsultantCutRow departmentLevel;
    if (rows.service) {
        defined = true;
        serviceLevel = *rows.service;
        percentage = rowPercentage(serviceLevel, q.cutKind, q.referralKind);
        fixed = fixedShare(serviceLevel, q.billKind, q.amount);
    }
    // A room percentage of 0 counts as no room row: it neither sets defined nor stops the search.
    if (percentage == 0 && !blank(q.roomType) && rows.room && *rows.room > 0) {
        defined = true;
        percentage = *rows.room;
    }
    // When an earlier level gave a percentage, departmentLevel stays empty, so the department's
    // additionalConsPerc takes no part in the split below.
    if (percentage == 0 && rows.department) {
        defined = true;
        departmentLevel = *rows.department;
        percentage = rowPercentage(departmentLevel, q.cutKind, q.referralKind);
    }
    if (!defined && !blank(rows.speciality)) {
        if (rows.specialityService) {
            serviceLevel = *rows.specialityService;
            percentage = rowPercentage(serviceLevel, q.cutKind, q.referralKind);
            fixed = fixedShare(serviceLevel, q.billKind, q.amount);
        }
        if (percentage == 0 && rows.specialityDepartment) {
            departmentLevel = *rows.specialityDepartment;
            percentage = rowPercentage(departmentLevel, q.cutKind, q.referralKind);
        }
    }
    // A caller asking for the percentage gets it before fixed amounts and the split are
    // considered, so split stays unset even if an additional consultant is named.
    if (q.returnPercent) {
        answer.result = percentage;
        return answer;
    }
    // A fixed share replaces the percentage instead of adding to it: with an amount of 500 and 40
    // percent the share is 200, but a fixed 150 makes it 150.
    const double share = fixed > 0 ? fixed : percentage * q.amount / 100;
    // A question with a room type is the one route that takes no additional consultant.
    const double additional =
        blank(q.roomType) ? maxOf(serviceLevel.additionalConsPerc, departmentLevel.additionalConsPerc) : 0;
    // The two parts add up to the share: 200 with an additional percentage of 25 gives 50 to the
    // additional consultant and leaves 150 as the result.
    if (additional > 0 && !blank(q.additionalConsultant)) {
        answer.split = true;
        answer.additionalShare = share * additional / 100;
        answer.result = share * (100 - additional) / 100;
    } else {
        answer.result = share;
    }
    return answer;
}

// The returned reference points into consultants_, so it should be used before another consultant
// is loaded, as an insert may move the entries. A code with no rows is stored too, which saves
// asking the database again.
const ConsultantCutCache::ConsultantRows& ConsultantCutCache::consultant(const QString& code)
{
    using namespace consultant_cut_lookup;
    const QString key = trimmedUpper(code);
    if (const auto it = consultants_.constFind(key); it != consultants_.constEnd())
        return *it;
    ConsultantRows rows;
    rows.services = cutRowsOf(QStringLiteral("CONSSERV"), QStringLiteral("ccode"), QStringLiteral("scode"), code, true);
    rows.departments =
        cutRowsOf(QStringLiteral("DPTCONSCUT"), QStringLiteral("Ccode"), QStringLiteral("dcode"), code, false);
    Recordset rooms = openRecordset(SqlFragment(
        QStringLiteral("select dcode, rtype, perc from dptcutroomwise where ccode = ?"), {rightTrimmed(code)}));
    for (; !rooms.eof(); rooms.moveNext()) {
        // The separator keeps pairs apart that would otherwise run together, such as "A" with "BC"
        // and "AB" with "C". readConsultants and rows() build the key the same way, department
        // first, and must stay in step.
        const QString roomKey = trimmedUpper(nullToText(rooms.value(0))) + QLatin1Char('\x1f') +
                                trimmedUpper(nullToText(rooms.value(1)));
        if (!rows.rooms.contains(roomKey))
            rows.rooms.insert(roomKey, toNumber(rooms.value(2)));
    }
    rows.speciality = lookupField(QStringLiteral("code"), rightTrimmed(code), QStringLiteral("CONSMAST"),
                                  QStringLiteral("spl"));
    // One for each query above: services, departments, rooms and the consultant's speciality.
    reads_ += 4;
    return *consultants_.insert(key, rows);
}

// Fills the cache for a whole list with at most seven queries, however many codes there are. Rows
// are collected in local maps and merged at the end; codes already cached are left as they are.
void ConsultantCutCache::readConsultants(const QStringList& codes)
{
    using namespace consultant_cut_lookup;
    // The codes not read yet, each once, as the tables are asked for them.
    QHash<QString, ConsultantRows> read;   // by trimmed, upper-cased code
    QStringList asked;
    for (const QString& code : codes) {
        const QString key = trimmedUpper(code);
        if (consultants_.contains(key) || read.contains(key))
            continue;
        // The empty entry is made before the queries because the row loops fill only owners
        // already present, and because a code without rows must still end up cached. It also drops
        // duplicates: "c1" and "C1 " are asked for once.
        read.insert(key, {});
        asked.append(rightTrimmed(code));
    }
    // Nothing new to read means no query with an empty list; the service departments are then left
    // to be read when rows() needs them.
    if (asked.isEmpty())
        return;
    // Every row of the table whose key column is one of the codes, by the owner's key and then the
    // second column's; the first row of each pair counts.
    const auto rowsOf = [](const QString& table, const QString& keyColumn, const QString& byColumn,
                           const QStringList& keys, bool withFixed, auto into) {
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from %1 where %2 in ").arg(table, keyColumn)) +
                                     sqlInList(keys, false, false, {}, true));
        for (; !rs.eof(); rs.moveNext()) {
            // The pointer leads into the owner's map and is null for an owner that was not asked
            // for. It stays valid because no owner is added while the rows are being read.
            QHash<QString, ConsultantCutRow>* rows = into(trimmedUpper(nullToText(rs.value(keyColumn))));
            const QString key = trimmedUpper(nullToText(rs.value(byColumn)));
            if (rows && !rows->contains(key))
                rows->insert(key, readCutRow(rs, withFixed));
        }
    };
    // The rows of one table of an owner read (a consultant or a speciality), none for another.
    const auto rowsIn = [](auto& owners, auto member) {
        // owners is held by reference, so the returned function must not outlive that map; it is
        // used up within the rowsOf call it is passed to. member selects which of the owner's
        // tables to fill.
        return [&owners, member](const QString& key) -> QHash<QString, ConsultantCutRow>* {
            const auto it = owners.find(key);
            return it == owners.end() ? nullptr : &((*it).*member);
        };
    };
    rowsOf(QStringLiteral("CONSSERV"), QStringLiteral("ccode"), QStringLiteral("scode"), asked, true,
           rowsIn(read, &ConsultantRows::services));
    rowsOf(QStringLiteral("DPTCONSCUT"), QStringLiteral("Ccode"), QStringLiteral("dcode"), asked, false,
           rowsIn(read, &ConsultantRows::departments));
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ccode, dcode, rtype, perc from dptcutroomwise "
                                                                 "where ccode in ")) +
                                      sqlInList(asked, false, false, {}, true));
         !rs.eof(); rs.moveNext()) {
        const auto it = read.find(trimmedUpper(nullToText(rs.value(0))));
        if (it == read.end())
            continue;
        const QString roomKey = trimmedUpper(nullToText(rs.value(1))) + QLatin1Char('\x1f') +
                                trimmedUpper(nullToText(rs.value(2)));
        if (!it->rooms.contains(roomKey))
            it->rooms.insert(roomKey, toNumber(rs.value(3)));
    }
    // The speciality of the first master row of each code, as lookupField gives it.
    QSet<QString> specialityRead;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, spl from CONSMAST where code in ")) +
                                      sqlInList(asked, false, false, {}, true));
         !rs.eof(); rs.moveNext()) {
        const QString key = trimmedUpper(nullToText(rs.value(0)));
        // The set is needed because a first row may hold an empty speciality; testing the stored
        // text instead would let a second row of the same code overwrite it.
        if (read.contains(key) && !specialityRead.contains(key)) {
            specialityRead.insert(key);
            read[key].speciality = nullToText(rs.value(1));
        }
    }
    reads_ += 4;
    // Their specialities' rows, read as speciality() reads them.
    QHash<QString, SpecialityRows> specialities;
    QStringList specialityCodes;
    for (const ConsultantRows& rows : std::as_const(read)) {
        const QString key = trimmedUpper(rows.speciality);
        // Skips consultants without a speciality, specialities already cached and ones already
        // queued, so two consultants sharing a speciality cause one entry in the list.
        if (blank(rows.speciality) || specialities_.contains(key) || specialities.contains(key))
            continue;
        specialities.insert(key, {});
        specialityCodes.append(rightTrimmed(rows.speciality));
    }
    if (!specialityCodes.isEmpty()) {
        rowsOf(QStringLiteral("splwiseserv"), QStringLiteral("splcode"), QStringLiteral("scode"), specialityCodes, true,
               rowsIn(specialities, &SpecialityRows::services));
        rowsOf(QStringLiteral("splwisedptconscut"), QStringLiteral("splcode"), QStringLiteral("dcode"), specialityCodes,
               false, rowsIn(specialities, &SpecialityRows::departments));
        reads_ += 2;
        specialities_.insert(specialities);
    }
    consultants_.insert(read);
    serviceDepartment(QString());   // the services' departments, read once
}

// Same caching as consultant(), with a speciality's code as the key; a speciality without rows is
// remembered as empty.
const ConsultantCutCache::SpecialityRows& ConsultantCutCache::speciality(const QString& code)
{
    using namespace consultant_cut_lookup;
    const QString key = trimmedUpper(code);
    if (const auto it = specialities_.constFind(key); it != specialities_.constEnd())
        return *it;
    SpecialityRows rows;
    rows.services =
        cutRowsOf(QStringLiteral("splwiseserv"), QStringLiteral("splcode"), QStringLiteral("scode"), code, true);
    rows.departments = cutRowsOf(QStringLiteral("splwisedptconscut"), QStringLiteral("splcode"),
                                 QStringLiteral("dcode"), code, false);
    reads_ += 2;
    return *specialities_.insert(key, rows);
}

// The first call reads the whole SERVICE table, whatever the argument, and later calls only look
// up. The department comes back trimmed and upper-cased, ready to use as a key; an unknown service
// gives an empty string.
QString ConsultantCutCache::serviceDepartment(const QString& service)
{
    if (!servicesRead_) {
        servicesRead_ = true;
        ++reads_;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, grp from SERVICE"))); !rs.eof();
             rs.moveNext()) {
            const QString code = trimmedUpper(nullToText(rs.value(0)));
            if (!serviceDepartments_.contains(code))
                serviceDepartments_.insert(code, trimmedUpper(nullToText(rs.value(1))));
        }
    }
    return serviceDepartments_.value(trimmedUpper(service));
}

// Gathers the rows without choosing between them; consultantCutFromRows decides which one counts.
ConsultantCutRows ConsultantCutCache::rows(const ConsultantCutQuestion& q)
{
    using namespace consultant_cut_lookup;
    const ConsultantRows& c = consultant(q.consultantCode);
    ConsultantCutRows rows;
    // A question naming a department needs that row alone, so it returns before the service
    // departments or the speciality are read.
    if (!blank(q.departmentCode)) {
        rows.department = foundRow(c.departments, trimmedUpper(q.departmentCode));
        return rows;
    }
    const QString department = serviceDepartment(q.serviceCode);
    rows.service = foundRow(c.services, trimmedUpper(q.serviceCode));
    if (!blank(q.roomType)) {
        const auto room = c.rooms.constFind(department + QLatin1Char('\x1f') + trimmedUpper(q.roomType));
        if (room != c.rooms.constEnd())
            rows.room = *room;
    }
    rows.department = foundRow(c.departments, department);
    rows.speciality = c.speciality;
    // The speciality's rows are read only for a consultant with no row of his own for the line.
    const bool ownRow = rows.service || rows.department || (rows.room && *rows.room > 0);
    // The ownRow test mirrors defined in consultantCutFromRows: a service or department row counts
    // even with zeros, a room only above 0. If the two drift apart, speciality rows that are
    // needed would be missing.
    if (!ownRow && !blank(rows.speciality)) {
        const SpecialityRows& s = speciality(rows.speciality);
        rows.specialityService = foundRow(s.services, trimmedUpper(q.serviceCode));
        rows.specialityDepartment = foundRow(s.departments, department);
    }
    return rows;
}

// additionalShare may be null, and it is written only when the share is split. Otherwise it keeps
// its earlier value, so the caller should set it to 0 beforehand.
double getConsultantCut(ConsultantCutCache& cache, const ConsultantCutQuestion& q, double* additionalShare)
{
    const ConsultantCutAnswer answer = consultantCutFromRows(cache.rows(q), q);
    if (answer.split && additionalShare)
        *additionalShare = answer.additionalShare;
    return answer.result;
}

}  // namespace vitalora
