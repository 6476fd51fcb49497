/*
 * Moves a pre-admission between a PreAdmissionRecord and the tables prebills and prebilltr, and
 * adds a PATIENT row when the record's patient code has none. savePreAdmission settles an earlier
 * save of unknown outcome, draws a number if none was given, then calls writePatient, writeRecord
 * and writeLines inside one Transaction that is committed last. loadPreAdmission reads the record
 * and its lines back, so the two directions share a column list and must agree on the stored
 * letters. preAdmissionReportValues queries the tables itself and so shows what was last saved,
 * not what a window holds.
 */
#include "ipd/admission/pre_admission.h"

#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

const QString kPreAdmissionSeries = QStringLiteral("PAD");

// MATERNITY gives M, ACCIDENT gives A, and any other text, an empty one included, gives G; the
// match is exact, capitals included. loadPreAdmission maps the letters back and writeRecord picks
// columns by them, so a new claim type needs an entry in all three places.
QString claimCode(const QString& claimType)
{
    if (claimType == u"MATERNITY")
        return QStringLiteral("M");
    if (claimType == u"ACCIDENT")
        return QStringLiteral("A");
    return QStringLiteral("G");
}

// The column name becomes part of the SQL text and so must be a literal from the code; the code
// itself travels as a parameter, trimmed as it was when stored.
SqlFragment byCode(const char* column, const QString& code)
{
    return SqlFragment(QString::fromLatin1(column) + QStringLiteral(" = ?"), {code.trimmed()});
}

// Opens no Transaction of its own and relies on the one savePreAdmission holds, so that a failure
// in the record or its lines takes the new patient back as well.
void writePatient(const PreAdmissionRecord& r)
{
    QString code = r.texts.value(QStringLiteral("pcode")).trimmed();
    if (!noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("PATIENT")))
        return;  // an existing patient is never changed here
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("code"), code);
    for (const QString& column : preAdmissionPatientColumns())
        addUpdateField(b, column, r.texts.value(column));
    addUpdateField(b, QStringLiteral("sex"), r.sex == u"FEMALE" ? QStringLiteral("F") : QStringLiteral("M"));
    updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), b);
}

void writeRecord(const PreAdmissionRecord& r)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("code"), r.code.trimmed());
    addUpdateField(b, QStringLiteral("bdate"), r.bdate);
    // The record carries the consultant's name while prebills stores the code; loadPreAdmission
    // makes the opposite lookup.
    addUpdateField(b, QStringLiteral("ccode"),
                   lookupField(QStringLiteral("name"), r.consultantName, QStringLiteral("CONSMAST"), QStringLiteral("code"))
                       .trimmed());
    addUpdateField(b, QStringLiteral("doend"), r.doend.startOfDay());
    addUpdateField(b, QStringLiteral("dopend"), r.dopend.startOfDay());
    addUpdateField(b, QStringLiteral("dopadd"), r.dopadd.startOfDay());
    const QString claim = claimCode(r.claimType);
    addUpdateField(b, QStringLiteral("claimtype"), claim);
    // The other claim types' columns are left as stored.
    if (claim == u"M") {
        // LMP, EDD, childno and MLCno are kept out of preAdmissionTextColumns, because the loop
        // below would otherwise write them for every claim type.
        addUpdateField(b, QStringLiteral("LMP"), r.texts.value(QStringLiteral("LMP")));
        addUpdateField(b, QStringLiteral("EDD"), r.texts.value(QStringLiteral("EDD")));
        addUpdateField(b, QStringLiteral("childno"), r.childno);
    } else if (claim == u"A") {
        addUpdateField(b, QStringLiteral("MLCno"), r.texts.value(QStringLiteral("MLCno")));
    }
    addUpdateField(b, QStringLiteral("taxapp"), r.taxApproved ? QStringLiteral("Y") : QStringLiteral("N"));
    addUpdateField(b, QStringLiteral("prevocc"), r.previousOccurrence == u"YES" ? QStringLiteral("Y") : QStringLiteral("N"));
    addUpdateField(b, QStringLiteral("fstcon"), r.firstConsultation ? QStringLiteral("F") : QStringLiteral("R"));
    // A column missing from texts is written as empty text, which is what value() gives for an
    // absent key, so a column added to the list also needs a field that fills it.
    for (const QString& column : preAdmissionTextColumns())
        addUpdateField(b, column, r.texts.value(column));
    if (preAdmissionExists(r.code))
        updatedatatable(QStringLiteral("prebills"), QStringLiteral("U"), b, byCode("code", r.code));
    else
        updatedatatable(QStringLiteral("prebills"), QStringLiteral("I"), b);
}

// Replaces the stored estimate. Deleting first means that a line whose amount was emptied
// disappears and a second save adds no duplicates; the caller's Transaction keeps the old lines if
// an insert fails.
void writeLines(const PreAdmissionRecord& r)
{
    executeQuery(SqlFragment(QStringLiteral("delete from prebilltr where precode = ?"), {r.code.trimmed()}));
    for (const PreAdmissionEstimate& line : r.lines) {
        // The window hands over one line per grid row, filled or not. Amounts of 500, blank and
        // 250 store two rows; a typed 0 is not blank and is stored.
        if (line.amt.trimmed().isEmpty())
            continue;
        RecordBuffer b;
        addUpdateField(b, QStringLiteral("precode"), r.code.trimmed());
        addUpdateField(b, QStringLiteral("bdate"), r.bdate);
        addUpdateField(b, QStringLiteral("dcode"), line.dcode.trimmed());
        addUpdateField(b, QStringLiteral("amt"), line.amt);
        updatedatatable(QStringLiteral("prebilltr"), QStringLiteral("I"), b);
    }
}

} // namespace

// Built once, at the first call, and used by writeRecord and loadPreAdmission, so a column listed
// here is both saved and loaded. The names are also keys of texts, which holds the PATIENT columns
// too, so a name must not occur in both lists.
const QStringList& preAdmissionTextColumns()
{
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("pcode"),    QStringLiteral("Authno"),    QStringLiteral("claimno"),
                      QStringLiteral("fileno"),   QStringLiteral("policyno"),  QStringLiteral("amt"),
                      QStringLiteral("company"),  QStringLiteral("PAuthno"),   QStringLiteral("Pclaimno"),
                      QStringLiteral("Pfileno"),  QStringLiteral("Ppolicyno"), QStringLiteral("Pamt"),
                      QStringLiteral("Pcompany"), QStringLiteral("Rcategory"), QStringLiteral("duration"),
                      QStringLiteral("signs")};
        for (int i = 1; i <= 6; ++i)
            c << QStringLiteral("symptom%1").arg(i) << QStringLiteral("symdurat%1").arg(i);
        c << QStringLiteral("cfinds") << QStringLiteral("diag") << QStringLiteral("occdet")
          << QStringLiteral("proptreat") << QStringLiteral("treatdet") << QStringLiteral("pinvest")
          << QStringLiteral("medhist") << QStringLiteral("predis") << QStringLiteral("pdisdur")
          << QStringLiteral("lastdoc") << QStringLiteral("investrep") << QStringLiteral("hypert")
          << QStringLiteral("diabet") << QStringLiteral("cardiac") << QStringLiteral("chronic")
          << QStringLiteral("asthma") << QStringLiteral("pcompl") << QStringLiteral("cdetails");
        return c;
    }();
    return columns;
}

const QStringList& preAdmissionPatientColumns()
{
    static const QStringList columns{
        QStringLiteral("pre"),   QStringLiteral("name"),  QStringLiteral("age"),      QStringLiteral("mons"),
        QStringLiteral("days"),  QStringLiteral("addr1"), QStringLiteral("addr2"),    QStringLiteral("phone1"),
        QStringLiteral("phone2"), QStringLiteral("religion"), QStringLiteral("nation"), QStringLiteral("occ"),
        QStringLiteral("city"),  QStringLiteral("state"), QStringLiteral("pin"),      QStringLiteral("gname")};
    return columns;
}

QMap<QString, QString> preAdmissionPatient(const QString& code)
{
    QMap<QString, QString> patient;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where code = ?"), {code.trimmed()}));
    // Each column gets an entry even when no row was found, then with empty text, so a caller that
    // copies the map into its fields clears what they held.
    for (const QString& column : preAdmissionPatientColumns() + QStringList{QStringLiteral("sex")})
        patient[column] = rs.eof() ? QString() : nullToText(rs.value(column)).trimmed();
    return patient;
}

// Looks for the series in COUNTER before drawing from it. savePreAdmission takes an empty result
// as a number the user must type.
QString drawPreAdmissionNumber()
{
    if (countRows(QStringLiteral("*"), QStringLiteral("COUNTER"), SqlFragment(QStringLiteral("NAME = ?"), {kPreAdmissionSeries})) == 0)
        return {};
    QString before;
    return nextCounter(kPreAdmissionSeries, before);
}

// A blank number returns false without a query, so a record without a number counts as new.
bool preAdmissionExists(const QString& code)
{
    QString key = code.trimmed();
    return !key.isEmpty() && !noRecordFound(QStringLiteral("S"), key, QStringLiteral("code"), QStringLiteral("prebills"));
}

// Stops a save for a missing patient code. A missing number is no refusal, as savePreAdmission
// draws one and raises an error if it still has none.
std::optional<QString> preAdmissionRefusal(const PreAdmissionRecord& r)
{
    if (r.texts.value(QStringLiteral("pcode")).trimmed().isEmpty())
        return QStringLiteral("Please Enter Patient Code");
    return std::nullopt;
}

// Changes r as well as the database: after a return r.code is the number the record is stored
// under, whether typed, drawn now or taken from the earlier save. After an exception it is what
// the caller passed in.
bool savePreAdmission(PreAdmissionRecord& r)
{
    // A record whose save went out while the server stopped answering is looked up first.
    if (r.undecided.pending()) {
        const QString undecided = r.undecided.number();
        // A true answer means the earlier save did reach the database. Writing again would repeat
        // it, so the record just takes over its number.
        if (r.undecided.askFirst()) {
            r.code = undecided;
            return false;
        }
    }
    // Kept so that a number drawn below is taken out of r again when the save fails; otherwise the
    // caller would hold a number that no record has.
    const QString before = r.code;
    Transaction transaction;
    try {
        if (r.code.trimmed().isEmpty())
            r.code = drawPreAdmissionNumber();
        if (r.code.trimmed().isEmpty())
            throw Error(err::StatementFailed, QStringLiteral("Please enter the pre-admission number."),
                        QStringLiteral("savePreAdmission"));
        writePatient(r);
        writeRecord(r);
        writeLines(r);
        transaction.setDocument({.table = QStringLiteral("prebills"),
                                 .column = QStringLiteral("code"),
                                 .number = r.code,
                                 .what = QStringLiteral("pre-admission"),
                                 .printedFrom = QStringLiteral("the pre-admission window")});
        // Committing through undecided ties the outcome to the number, which is what the check at
        // the top of the next save asks about.
        r.undecided.commit(transaction, r.code);
    } catch (...) {
        r.code = before;
        throw;
    }
    return true;
}

std::optional<PreAdmissionRecord> loadPreAdmission(const QString& code)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from prebills where code = ?"), {code.trimmed()}));
    if (rs.eof())
        return std::nullopt;
    PreAdmissionRecord r;
    r.code = nullToText(rs.value(QStringLiteral("code"))).trimmed();
    for (const QString& column : preAdmissionTextColumns())
        r.texts[column] = nullToText(rs.value(column));
    // Has to follow the loop above, which filled the same two entries with the raw column text
    // that is replaced here.
    for (const char* column : {"amt", "Pamt"})
        r.texts[QString::fromLatin1(column)] = QString::number(toNumber(rs.value(QString::fromLatin1(column))));
    r.texts[QStringLiteral("pcode")] = r.texts.value(QStringLiteral("pcode")).trimmed();
    r.bdate = toDateValue(rs.value(QStringLiteral("bdate")));
    r.doend = toDateValue(rs.value(QStringLiteral("doend"))).date();
    r.dopend = toDateValue(rs.value(QStringLiteral("dopend"))).date();
    r.dopadd = toDateValue(rs.value(QStringLiteral("dopadd"))).date();
    r.consultantName = lookupField(QStringLiteral("code"), nullToText(rs.value(QStringLiteral("ccode"))).trimmed(),
                                   QStringLiteral("CONSMAST"), QStringLiteral("name"))
                           .trimmed();
    const QString claim = nullToText(rs.value(QStringLiteral("claimtype"))).trimmed();
    r.claimType = claim == u"M" ? QStringLiteral("MATERNITY") : claim == u"A" ? QStringLiteral("ACCIDENT")
                                                                            : QStringLiteral("GENERAL");
    // Read whatever the claim type is, since an update leaves the columns of the other types as
    // they were.
    r.texts[QStringLiteral("LMP")] = nullToText(rs.value(QStringLiteral("LMP")));
    r.texts[QStringLiteral("EDD")] = nullToText(rs.value(QStringLiteral("EDD")));
    r.texts[QStringLiteral("MLCno")] = nullToText(rs.value(QStringLiteral("MLCno")));
    r.childno = QString::number(toNumber(rs.value(QStringLiteral("childno"))));
    r.taxApproved = nullToText(rs.value(QStringLiteral("taxapp"))).trimmed() == u"Y";
    r.previousOccurrence =
        nullToText(rs.value(QStringLiteral("prevocc"))).trimmed() == u"Y" ? QStringLiteral("YES") : QStringLiteral("NO");
    r.firstConsultation = nullToText(rs.value(QStringLiteral("fstcon"))).trimmed() == u"F";
    Recordset lines = openRecordset(
        SqlFragment(QStringLiteral("select dcode, amt from prebilltr where precode = ?"), {r.code}));
    // dcode is trimmed so that it can equal the trimmed DMAST code in the grid; the window finds
    // the row for an amount by that comparison.
    for (; !lines.eof(); lines.moveNext())
        r.lines.append({nullToText(lines.value(QStringLiteral("dcode"))).trimmed(),
                        QString::number(toNumber(lines.value(QStringLiteral("amt"))))});
    return r;
}

// Both deletes wait for the one commit, so a failure between them does not leave lines without
// their record.
void deletePreAdmission(const QString& code)
{
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from prebills where code = ?"), {code.trimmed()}));
    executeQuery(SqlFragment(QStringLiteral("delete from prebilltr where precode = ?"), {code.trimmed()}));
    transaction.commit();
}

} // namespace vitalora

namespace vitalora {

QMap<QString, QString> preAdmissionReportValues(const QString& code)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from prebills where code = ?"), {code.trimmed()}));
    const auto text = [&](const char* column) {
        return rs.eof() ? QString() : nullToText(rs.value(QString::fromLatin1(column)));
    };
    const QString pcode = text("pcode").trimmed();
    const QString doctor = lookupField(QStringLiteral("code"), text("ccode").trimmed(), QStringLiteral("CONSMAST"),
                                       QStringLiteral("name"));
    // Blank symptoms are passed over: Fever in symptom1, nothing in symptom2 and Cough in symptom3
    // give "Fever, Cough".
    QString symptoms = text("symptom1").trimmed();
    for (const char* column : {"symptom2", "symptom3", "symptom4"})
        if (!text(column).trimmed().isEmpty())
            symptoms += QStringLiteral(", ") + text(column).trimmed();
    const bool first = text("fstcon").trimmed() == u"F";
    const double expenses = sumField(QStringLiteral("amt"), QStringLiteral("prebilltr"),
                                     SqlFragment(QStringLiteral("precode = ?"), {code.trimmed()}));
    // Tells an estimate without lines from one that adds up to 0. Lines of 500 and 250 give the
    // currency symbol and 750, a single line of 0 gives the symbol and 0, and no line gives the
    // symbol alone.
    const bool anyLine = countRows(QStringLiteral("*"), QStringLiteral("prebilltr"),
                                   SqlFragment(QStringLiteral("precode = ?"), {code.trimmed()})) > 0;
    // A stored N in prevocc puts NO in ZEVPOSTAIL even if occdet still holds text, because the
    // window disables that field without emptying it.
    return {
        {QStringLiteral("ZEVIDNO"), pcode},
        {QStringLiteral("ZEVBENEFNAME"), lookupField(QStringLiteral("code"), pcode, QStringLiteral("PATIENT"), QStringLiteral("name"))},
        {QStringLiteral("ZEVAGE"), lookupField(QStringLiteral("code"), pcode, QStringLiteral("PATIENT"), QStringLiteral("age"))},
        {QStringLiteral("ZEVDOCNAME"), doctor},
        {QStringLiteral("ZEVDOCTOR"), doctor},
        {QStringLiteral("ZEVSIGNS"), text("signs")},
        {QStringLiteral("ZEVDIAG"), text("diag")},
        {QStringLiteral("ZEVHOSPNAME1"), getTuning(QStringLiteral("syhospname"), QString())},
        {QStringLiteral("ZEVSYMPTOMS"), symptoms},
        {QStringLiteral("ZEVPINVEST"), text("pinvest")},
        {QStringLiteral("ZEVPOSTAIL"), text("prevocc").trimmed() == u"N" ? QStringLiteral("NO") : text("occdet")},
        {QStringLiteral("ZEVTREATDET"), text("treatdet")},
        {QStringLiteral("ZEVMEDHIST"), text("medhist")},
        {QStringLiteral("ZEVPREVDIS"), text("predis")},
        {QStringLiteral("ZEVDISTIME"), text("pdisdur")},
        {QStringLiteral("ZEVPROBADD"), rs.eof() ? QString() : toDateValue(rs.value(QStringLiteral("dopadd"))).date().toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("ZEVSTAY"), text("duration")},
        {QStringLiteral("ZEVCARDIAC"), text("cardiac")},
        {QStringLiteral("ZEVDIABET"), text("diabet")},
        {QStringLiteral("ZEVHYPERT"), text("hypert")},
        {QStringLiteral("ZEVEXPENSES"), currencySymbol() + (anyLine ? QString::number(expenses) : QString())},
        {QStringLiteral("ZEVROOM"), text("Rcategory")},
        {QStringLiteral("ZEVFIRSTCONS"), first ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("ZEVREGPAT"), first ? QStringLiteral("No") : QStringLiteral("Yes")},
        {QStringLiteral("ZEVDOC"), text("lastdoc")},
        {QStringLiteral("ZEVREGNO"), text("code").trimmed()},
    };
}

} // namespace vitalora
