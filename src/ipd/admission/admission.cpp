/*
 * Registers in-patients: checks, saves and reloads an admission with its patient, first bill
 * lines, room and photo. saveipd is the centre: it settles an earlier save of unknown outcome,
 * opens a transaction, draws or checks the numbers, writes patient, registration, room and photo,
 * and commits last. ValidData and admissionInClosedDay are not called by saveipd, so they have to
 * be run separately before it. The steps share one IpdAdmission, in which newIpdNo, prevIpdCounter
 * and loadedPatient carry what an earlier step learned to a later one. The other functions fill
 * that record or supply lists and defaults for it.
 */
#include "ipd/admission/admission.h"

#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/room_lookups.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/whole_tables.h"

#include <QScopeGuard>

namespace vitalora {

namespace {

constexpr int kPatnoWidth = 10;
const QString kNoRoomPower = QStringLiteral("        ");  // eight blanks: a line of no room

// Table and column become part of the SQL text as they are, so they must be names fixed in the
// code; only value is bound as a parameter.
bool rowExists(const char* table, const char* column, const QString& value)
{
    return countRows(QStringLiteral("*"), QString::fromLatin1(table),
                     SqlFragment(QString::fromLatin1(column) + QStringLiteral(" = ?"), {value})) > 0;
}

// The IPD number a new admission should get: the one after the highest stored admission's.
QString expectedIpdNumber()
{
    // Read from the end of the index on the kind and number, not by walking every admission.
    KeptRows rs = dbConnection().runKept(SqlFragment(
        QStringLiteral("select patno from BILLS where typ = ? order by patno desc limit 1"), {QStringLiteral("I")}));
    const QString top = rs.next() ? nullToText(rs.value(0)).trimmed() : QString();
    rs.finish();
    return top.isEmpty() ? QString() : incrementCode(top);
}

// Step of a new admission: the drawn number refused when stored already, or when it skips past
// the expected one and the user does not go on.
Refusal drawIpdNumber(IpdAdmission& a, bool& stop)
{
    // The series tests the number against the registrations as it draws it: no second look here.
    a.newIpdNo = nextCounter(QStringLiteral("IPD"), a.prevIpdCounter);
    a.tpatno = a.newIpdNo;
    // The first admission on file has no number to follow.
    const QString expected = expectedIpdNumber();
    // Any difference apart from case and outer blanks counts, not just a gap: with 41 expected,
    // both 40 and 43 go on to the question.
    if (expected.isEmpty() || a.newIpdNo.trimmed().toUpper() == expected.toUpper())
        return {};
    const QString text = QStringLiteral("Sorry  new Registration No generated is skipping the IPD NO. New counter = ") +
                         a.newIpdNo + QStringLiteral(" New No in file should be ") + expected;
    // Where skipping is not free to the user, the save is refused outright; the question below is
    // put only to those who may decide.
    if (!moneyActFree(MoneyAct::SkipIpdNumber))
        return {text + QStringLiteral(". Please Reset Counters ")};
    if (!askYesNo(text + QStringLiteral(". Please Reset Counters. Do you want to continue with this Number "), {}, 2)) {
        // stop ends the save with an empty refusal, since the user has just answered and needs no
        // second message.
        stop = true;
        return {};
    }
    // Only a skip the user accepted is logged, with the expected and the given number side by
    // side.
    addTransferLog(a.newIpdNo, QString(), QString(), QDateTime::currentDateTime(), 0,
                   QStringLiteral("Skipped the number New no shud be ") + expected + QStringLiteral(" No given ") +
                       a.newIpdNo,
                   transfer_kind::OtherNumber);
    return {};
}

// A new patient's code comes from the reserving series, which skips the codes stored already: another
// desk's patient is never rewritten.
void drawPatientCode(IpdAdmission& a)
{
    // The earlier counter value is not kept, because no later step gives a patient code back with
    // releaseCounter.
    QString previous;
    a.tpcode = nextCounter(QStringLiteral("PAT"), previous);
}

// One buffer serves both the update and the insert. The code itself is added only for the insert;
// the update uses it to find the row.
void writePatient(const IpdAdmission& a, bool mayRewrite)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("name"), a.tpatname);
    addUpdateField(b, QStringLiteral("Sex"), a.Cbosex);
    addUpdateField(b, QStringLiteral("age"), a.tage);
    addUpdateField(b, QStringLiteral("monS"), a.tmon);
    addUpdateField(b, QStringLiteral("days"), a.tday);
    addUpdateField(b, QStringLiteral("gname"), a.TxtFname);
    addUpdateField(b, QStringLiteral("fpre"), a.FCOMBO);
    addUpdateField(b, QStringLiteral("occ"), a.Txtocc);
    addUpdateField(b, QStringLiteral("addr1"), a.taddr1);
    addUpdateField(b, QStringLiteral("addr2"), a.taddr2);
    // The third address field is stored as the city; loadPatientFields and takeFoundPatient map it
    // back the same way.
    addUpdateField(b, QStringLiteral("city"), a.taddr3);
    addUpdateField(b, QStringLiteral("panel"), a.tpanel);
    addUpdateField(b, QStringLiteral("religion"), a.cmbreligion);
    addUpdateField(b, QStringLiteral("mstatus"), a.Cbostatus);
    addUpdateField(b, QStringLiteral("phone1"), a.Txtrphone);
    addUpdateField(b, QStringLiteral("phone2"), a.Txtophone);
    addUpdateField(b, QStringLiteral("nation"), a.cmbnation);
    addUpdateField(b, QStringLiteral("pre"), a.pre);
    addUpdateField(b, QStringLiteral("Husband"), a.txthusband);
    const QString code = a.tpcode.trimmed();
    // Without mayRewrite the stored row is not even looked for and an insert is made, so this path
    // cannot overwrite another patient.
    if (mayRewrite && rowExists("PATIENT", "code", code)) {
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), b, SqlFragment(QStringLiteral("code = ?"), {code}));
    } else {
        addUpdateField(b, QStringLiteral("code"), a.tpcode);
        updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), b);
    }
}

// The admission's BILLS row: a new one with its number, kind and discharge mark.
RecordBuffer admissionRow(const IpdAdmission& a)
{
    RecordBuffer b;
    // An edit leaves these three columns out of the update, so saving a discharged admission again
    // does not reset its discharge mark to "N".
    if (a.newentry) {
        addUpdateField(b, QStringLiteral("patno"), a.tpatno);
        addUpdateField(b, QStringLiteral("typ"), QStringLiteral("I"));
        addUpdateField(b, QStringLiteral("DISCHARGE"), QStringLiteral("N"));
    }
    addUpdateField(b, QStringLiteral("pcode"), a.tpcode);
    addUpdateField(b, QStringLiteral("panel"), a.tpanel);
    addUpdateField(b, QStringLiteral("dept"), a.tdept);
    addUpdateField(b, QStringLiteral("admission"), a.tadmtime);
    addUpdateField(b, QStringLiteral("cons"), a.trefby);
    addUpdateField(b, QStringLiteral("consinch"), a.tconsin);
    addUpdateField(b, QStringLiteral("surgeon"), a.txtsurgeon);
    addUpdateField(b, QStringLiteral("mlcno"), a.txtmlcno);
    addUpdateField(b, QStringLiteral("casetype"), a.tcasetype);
    // The bill date follows the admission time, so an edit that moves the admission moves the bill
    // date with it.
    addUpdateField(b, QStringLiteral("bdate"), a.tadmtime);
    // Written on edits too, so the column names the user who saved last and not necessarily the
    // one who admitted the patient.
    addUpdateField(b, QStringLiteral("userNAME"), app().currentUser);
    addUpdateField(b, QStringLiteral("Source"), a.Text1);
    addUpdateField(b, QStringLiteral("hsno"), a.tpanelid);
    addUpdateField(b, QStringLiteral("Wname"), a.TxtWitness);
    addUpdateField(b, QStringLiteral("Wrelation"), a.txtWrel);
    addUpdateField(b, QStringLiteral("Waddress"), a.txtwadd);
    addUpdateField(b, QStringLiteral("CASHCREDIT"), a.credit ? QStringLiteral("CREDIT") : QStringLiteral("CASH"));
    return b;
}

// A bill line before it has a patient number or serial number. power holds the room the line
// belongs to, or kNoRoomPower; firstRoom marks the line of the admission room itself, which lineOf
// stores with an extra mark.
struct Line {
    QString icode;
    double qty = 0;
    double rate = 0;
    double amt = 0;
    QString power;
    QString descr;
    bool firstRoom = false;
};

// Adds to a line what all first lines share: the patient number, the dates and the user. The rate
// and amount stay plain doubles until here and are rounded once, as they are stored.
RecordBuffer lineOf(const IpdAdmission& a, const Line& line, int sno)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("patno"), a.tpatno);
    addUpdateField(b, QStringLiteral("sno"), sno);
    addUpdateField(b, QStringLiteral("icode"), line.icode);
    addUpdateField(b, QStringLiteral("qty"), line.qty);
    addUpdateField(b, QStringLiteral("rate"), Amount::rounded(line.rate));
    addUpdateField(b, QStringLiteral("amt"), Amount::rounded(line.amt));
    addUpdateField(b, QStringLiteral("power"), line.power);
    addUpdateField(b, QStringLiteral("descr"), line.descr);
    addUpdateField(b, QStringLiteral("fromdate"), a.tadmtime);
    // Both ends of the period start at the admission time, so a new line covers no time yet.
    addUpdateField(b, QStringLiteral("todate"), a.tadmtime);
    addUpdateField(b, QStringLiteral("bdate"), a.tadmtime);
    addUpdateField(b, QStringLiteral("consp"), 0);
    addUpdateField(b, QStringLiteral("username"), app().currentUser);
    // Only the admission room's line gets this mark; for the others the column is left out of the
    // insert.
    if (line.firstRoom)
        addUpdateField(b, QStringLiteral("ADATE"), QStringLiteral("N"));
    return b;
}

// The first lines of a new admission: the room, the default services, the room's services. They
// are priced before the admission is written with them, under the admission's panel as given, as
// the rule prices each once the lines before it are stored: the room line in no room (its own stay
// is not stored yet), the services for an in-patient in that room from the admission's time on.
QList<Line> firstLines(const IpdAdmission& a)
{
    QList<Line> lines;
    const QString room = a.troomno;
    // The room has to stay first in the list: its rate is set through first(), and the loops below
    // price everything from index 1 on. It starts with quantity and amount 0.
    lines.append({room, 0, 0, 0, room, a.labroomno.trimmed(), true});
    for (const char* setting : {"syodefserv1", "syodefserv2"}) {
        // The one-blank default makes a missing setting look like an emptied one, and both are
        // passed over below.
        const QString service = getTuning(QString::fromLatin1(setting), QStringLiteral(" "));
        if (blank(service))
            continue;
        lines.append({service, 1, 0, 0, kNoRoomPower, lookupByCode(service, QStringLiteral("Service")), false});
    }
    // The join returns only services attached to this room that also exist in SERVICE, so an entry
    // without a master row gives no line.
    KeptRows services = dbConnection().runKept(
        SqlFragment(QStringLiteral("select SERVICE.code, SERVICE.name from ROOMTR, SERVICE where "
                                   "SERVICE.code = ROOMTR.icode and ROOMTR.rcode = ?"),
                    {room.trimmed()}));
    while (services.next())
        lines.append({nullToText(services.value(0)), 0, 0, 0, room, nullToText(services.value(1)).trimmed(), false});
    services.finish();
    QDateTime when = a.tadmtime;
    bool opdFlag = false;
    // Neither the stay nor any other grid is handed over here, which is what prices the room as if
    // the patient were not yet in one.
    lines.first().rate =
        ServiceRateBatch({room}, a.tpatno, when, nullptr, nullptr, a.tpanel, opdFlag, QString()).rate(room);
    // With no services at all there is nothing for the second batch to price.
    if (lines.size() == 1)
        return lines;
    QStringList codes;
    for (qsizetype i = 1; i < lines.size(); ++i)
        codes.append(lines[i].icode);
    IpdGrids stay;
    // This stay exists in memory only; it tells the rate rule which room the patient is in,
    // although no line has been stored yet.
    stay.rooms.append({room, a.tadmtime, {}});
    const ServiceRateBatch rates(codes, a.tpatno, when, &stay, nullptr, a.tpanel, opdFlag, QString());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Line& line = lines[i];
        line.rate = rates.rate(line.icode);
        // At a rate of 500, a default service with quantity 1 gets the amount 500, while a room
        // service with quantity 0 keeps the rate 500 and the amount 0.
        if (line.qty != 0) // a default service is charged its rate once; a room's lines run with the stay
            line.amt = line.qty * line.rate;
    }
    return lines;
}

// With only vacant rooms allowed, the room is taken under the save's lock on its row and then
// checked against the other admissions' stays: of two desks taking the last room, one waits for
// the other and then sees its stay.
void occupyRoom(const IpdAdmission& a)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("status"), QStringLiteral("O"));
    // The update does two jobs: it marks the room occupied and takes the row lock that
    // roomStillFree relies on.
    updatedatatable(QStringLiteral("ROOMMAST"), QStringLiteral("U"), b,
                    SqlFragment(QStringLiteral("code = ?"), {a.troomno.trimmed()}));
}

bool roomStillFree(const IpdAdmission& a)
{
    occupyRoom(a);
    const SqlFragment vacant = vacantRoomCondition(a.tpatno, a.tadmtime);
    // A blank condition leaves nothing to test, and joining it below would leave the statement
    // ending in "and".
    if (vacant.isBlank())
        return true;
    // No matching row means the room no longer meets the vacancy condition. saveipd then returns
    // before its commit, so the mark set above does not stay.
    return countRows(QStringLiteral("*"), QStringLiteral("ROOMMAST"),
                     SqlFragment(QStringLiteral("code = ? and "), {a.troomno.trimmed()}) + vacant) > 0;
}

// Updates the admission's photo row when there is one and inserts it otherwise, so a retaken photo
// replaces the old one and does not add a second row.
void writePhoto(const IpdAdmission& a)
{
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("photo"), a.photo);
    const QString patno = a.tpatno.trimmed();
    if (rowExists("patphoto", "Patno", patno)) {
        updatedatatable(QStringLiteral("patphoto"), QStringLiteral("U"), b,
                        SqlFragment(QStringLiteral("Patno = ?"), {patno}));
    } else {
        addUpdateField(b, QStringLiteral("Patno"), patno);
        updatedatatable(QStringLiteral("patphoto"), QStringLiteral("I"), b);
    }
}

} // namespace

IpdMandatoryFields loadIpdMandatoryFields()
{
    IpdMandatoryFields m;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from mandatoryIPDflds")));
    // With an empty table the marks keep the defaults of IpdMandatoryFields.
    if (rs.eof())
        return m;
    // Marks are rounded half to even, so 0.5 becomes 0 and 1.5 becomes 2. ValidData asks for a
    // field only when its mark is exactly 1.
    const auto mark = [&](const char* column) {
        return int(roundHalfEven(toNumber(rs.value(QString::fromLatin1(column)))));
    };
    m.pname = mark("pname");
    m.age = mark("age");
    m.phone1 = mark("phone1");
    m.phone2 = mark("phone2");
    m.panel = mark("panel");
    m.panelid = mark("panelid");
    m.address = mark("address");
    m.guardian = mark("guardian");
    // The spellings "relegion" and "natlity" are the table's column names, and
    // saveIpdMandatoryFields uses the same ones; changing them on one side only would break the
    // pair.
    m.relegion = mark("relegion");
    m.natlity = mark("natlity");
    m.deptund = mark("deptund");
    return m;
}

void saveIpdMandatoryFields(const IpdMandatoryFields& m)
{
    // The table holds the marks in exactly one row: the old row goes only when the new one is in.
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("pname"), m.pname);
    addUpdateField(b, QStringLiteral("age"), m.age);
    addUpdateField(b, QStringLiteral("phone1"), m.phone1);
    addUpdateField(b, QStringLiteral("phone2"), m.phone2);
    addUpdateField(b, QStringLiteral("panel"), m.panel);
    addUpdateField(b, QStringLiteral("panelid"), m.panelid);
    addUpdateField(b, QStringLiteral("address"), m.address);
    addUpdateField(b, QStringLiteral("guardian"), m.guardian);
    addUpdateField(b, QStringLiteral("relegion"), m.relegion);
    addUpdateField(b, QStringLiteral("natlity"), m.natlity);
    addUpdateField(b, QStringLiteral("deptund"), m.deptund);
    replaceTableRows(QStringLiteral("mandatoryIPDflds"), {b});
}

IpdSettings loadIpdSettings()
{
    IpdSettings s;
    s.photoOn = upperY("syipreqphoto", "");
    s.showNewNo = isYes(getTuning(QStringLiteral("SYIPSHNEWNO"), QStringLiteral("N")));
    s.changeNewNo = upperY("syipchnewno", "N");
    s.changeAdmissionTime = upperY("syipchnAdm", "Y");
    return s;
}

// Stops at the first failure, so the order of the tests decides which message the user sees. Name,
// sex, referrer, consultant and room are always needed; the rest depend on the mandatory marks.
// Each refusal names the field it is about, or none for the registration number. An empty Refusal
// means the data passed.
Refusal ValidData(const IpdAdmission& a)
{
    const auto warn = [](const char* message, const char* field) {
        return Refusal{QString::fromLatin1(message), MsgIcon::Exclamation, QString::fromLatin1(field)};
    };
    const IpdMandatoryFields& m = a.mandatory;
    if (blank(a.tpatname))
        return warn("Please enter patient Name", "tpatname");
    if (blank(a.Cbosex))
        return warn("Please enter Sex", "Cbosex");
    if (blank(a.trefby))
        return warn("Please enter Refer By", "trefby");
    if (blank(a.tconsin))
        return warn("Please enter Consultant Incharge", "tconsin");
    if (blank(a.troomno))
        return warn("Please enter Roomno", "troomno");
    // One of the three parts is enough: a newborn with only the days filled in passes.
    if (m.age == 1 && blank(a.tage) && blank(a.tmon) && blank(a.tday))
        return warn("Please enter Age", "tage");
    if (m.phone1 == 1 && blank(a.Txtrphone))
        return warn("Please enter Phone No.1", "Txtrphone");
    if (m.phone2 == 1 && blank(a.Txtophone))
        return warn("Please enter Phone No.2", "Txtophone");
    if (m.panel == 1 && blank(a.tpanel))
        return warn("Please enter Panel", "tpanel");
    if (m.panelid == 1 && blank(a.tpanelid))
        return warn("Please enter Panel ID", "tpanelid");
    if (m.guardian == 1 && blank(a.TxtFname))
        return warn("Please enter Guardian Name", "TxtFname");
    if (m.address == 1 && blank(a.taddr1))
        return warn("Please enter Patient Address", "taddr1");
    if (m.relegion == 1 && blank(a.cmbreligion))
        return warn("Please enter Religion", "cmbreligion");
    if (m.natlity == 1 && blank(a.cmbnation))
        return warn("Please enter Nationality", "cmbnation");
    if (m.deptund == 1 && blank(a.tdept))
        return warn("Please enter Department under", "tdept");
    // Blank is an error only where the number is shown beforehand; otherwise saveipd draws it
    // during the save.
    if (a.newentry && a.settings.showNewNo && blank(a.tpatno))
        return warn("Registration No. is empty. Cannot save entry", "");

    return {};
}

bool admissionInClosedDay(const IpdAdmission& a)
{
    // A new admission is judged by its own time, an edit by the discharge date stored in the
    // database, not by anything in the record passed in.
    if (a.newentry)
        return isDayClosed(a.tadmtime, true);
    // An edit is held back once its discharge falls into a closed day; an admission not yet
    // discharged has no such date.
    const QDateTime discharged = toDateValue(
        lookupField(QStringLiteral("Patno"), a.tpatno.trimmed(), QStringLiteral("Bills"), QStringLiteral("Disdate")));
    // The zero date stands for "not discharged" and has to be ruled out before the day is looked
    // up.
    return discharged > zeroDate() && isDayClosed(discharged, true);
}

// Saves a new or edited admission in one transaction and returns either saved or a refusal. A
// return without either means the user chose to stop at the number question. On every path that
// does not commit, the numbers in the record go back to what they were on entry.
IpdSaveResult saveipd(IpdAdmission& a)
{
    IpdSaveResult result;
    // Numbers drawn by this attempt go back with its transaction; the fields let go of them too.
    const IpdAdmission before = a;
    bool committed = false;
    // Runs on every way out, exceptions included, so no early return below has to restore the
    // fields itself.
    auto giveBack = qScopeGuard([&] {
        if (committed)
            return;
        a.tpatno = before.tpatno;
        a.tpcode = before.tpcode;
        a.newIpdNo = before.newIpdNo;
        a.prevIpdCounter = before.prevIpdCounter;
    });

    // An admission whose save went out while the server stopped answering is looked up first:
    // saved, it is not saved again; not there, its number went back with its rollback.
    if (a.undecided.pending()) {
        // Copied before settle(), so that the number is at hand afterwards whatever that call does
        // with its pending state.
        const QString undecided = a.undecided.number();
        QString told;
        const SaveOutcome outcome = a.undecided.settle(told);
        // While the outcome stays unknown no second attempt is started, as that could store the
        // same admission twice.
        if (outcome == SaveOutcome::Unknown) {
            result.refusal = {told, MsgIcon::Critical};
            return result;
        }
        if (outcome == SaveOutcome::Saved) {
            // Keeps the guard from putting the old numbers back over the one that turned out to be
            // saved.
            committed = true;
            a.tpatno = undecided;
            a.newIpdNo = undecided;
            // The photo was part of the same transaction as the admission, so it is stored as well
            // and need not be written again.
            a.photoTaken = false;
            a.loadedPatient = a.tpcode;
            result.saved = true;
            result.numberAnnounced = true;
            result.told = told;
            return result;
        }
    }

    Transaction transaction;
    // An edited admission's stored discharge day must still be open: checked here, holding the
    // close table, whatever the window checked. A new admission's day (its bound and close) is the
    // door's to check when it writes the registration.
    if (!a.newentry)
        if (const QDateTime discharged =
                toDateValue(lookupField(QStringLiteral("Patno"), a.tpatno.trimmed(), QStringLiteral("Bills"),
                                        QStringLiteral("Disdate")));
            discharged > zeroDate())
            if (const QString closed = closedDayRefusal(discharged, dbConnection()); !closed.isEmpty()) {
                result.refusal = {closed, MsgIcon::Exclamation};
                return result;
            }
    // drawnHere steers three later steps: the duplicate test, the correction of the series and
    // whether the number is announced at the end. newPatient keeps a freshly drawn code from being
    // treated as one that may be rewritten.
    bool drawnHere = false;
    bool newPatient = false;
    if (a.newentry) {
        // With numbers shown beforehand, drawShownIpdNumber has normally filled newIpdNo already,
        // and drawing again would use up a second number.
        if (!a.settings.showNewNo || blank(a.newIpdNo)) {
            bool stop = false;
            result.refusal = drawIpdNumber(a, stop);
            if (stop || result.refusal.refused())
                return result;
            drawnHere = true;
        }
        // An existing patient with a blank code gets no new one; the blank test below refuses the
        // save instead.
        if (blank(a.tpcode) && !a.existingPatient) {
            drawPatientCode(a);
            newPatient = true;
        }
    }
    if (blank(a.tpatno)) {
        result.refusal = {QStringLiteral("Sorry IPD no is BLANK so IPD CANNOT BE SAVED")};
        return result;
    }
    if (blank(a.tpcode)) {
        result.refusal = {QStringLiteral("The Patient code cannot be left blank"), MsgIcon::Exclamation,
                          QStringLiteral("tpcode")};
        return result;
    }
    // A number drawn by this save was tested by its series; a shown or typed one is tested here.
    if (a.newentry && !drawnHere && rowExists("BILLS", "patno", a.tpatno.trimmed())) {
        result.refusal = {QStringLiteral("Duplicate IPD No so cannot save data."), MsgIcon::Critical};
        return result;
    }
    // An edit's row carries no number of its own and cannot create the admission, so the stored
    // one must be there.
    if (!a.newentry && !rowExists("BILLS", "patno", a.tpatno.trimmed())) {
        result.refusal = {QStringLiteral("No Details found for selected IPD No.")};
        return result;
    }

    // Only a patient the user named (typed after "...", or the one the edit loaded) is rewritten.
    const bool mayRewrite =
        !newPatient && (a.existingPatient || (!a.newentry && a.tpcode.trimmed() == a.loadedPatient.trimmed()));
    // For an edit loaded with patient P7, changing the code to P9 without existingPatient makes
    // mayRewrite false, and P9 can only be inserted. With the code still P7, the patient's row is
    // updated.
    writePatient(a, mayRewrite);
    RecordBuffer row = admissionRow(a);
    if (!a.newentry) {
        // An edit writes the registration alone: no first lines are built and no room is marked
        // occupied here.
        MoneyDoor::writeRegistrationRow(a.tpatno, row, false);
    } else {
        // The admission, its first lines and the bill's totals in one change.
        int sno = 0;
        QList<RecordBuffer> lines;
        for (const Line& line : firstLines(a))
            lines.append(lineOf(a, line, ++sno));
        MoneyDoor::writeNewRegistration(a.tpatno, row, lines);
        const bool onlyVacant = isYes(getTuning(QStringLiteral("syonlyvac"), QStringLiteral("N")));
        if (!onlyVacant) {
            // Without the vacant-only setting the room is marked occupied with no test, so a room
            // already in use is accepted.
            occupyRoom(a);
        } else if (!roomStillFree(a)) {
            // Patient, registration and lines are already written at this point; returning without
            // the commit takes them all back.
            result.refusal = {QStringLiteral("Room ") + a.troomno.trimmed() +
                                  QStringLiteral(" has just been taken. Please choose another room"),
                              MsgIcon::Exclamation, QStringLiteral("troomno")};
            return result;
        }

        // A typed number above the series moves the series on; one below gives the drawn back.
        if (!drawnHere && !blank(a.newIpdNo)) {
            const QString typed = a.tpatno.trimmed();
            const QString drawn = a.newIpdNo.trimmed();
            // The numbers are compared as text. With A0105 drawn, typing A0120 moves the series to
            // A0120, typing A0090 hands it back its previous value, and keeping A0105 changes
            // nothing.
            if (typed > drawn) {
                msgBox(QStringLiteral("You  have entered registrartion number greater than the current series, So "
                                      "changing the  series to new number"));
                releaseCounter(QStringLiteral("IPD"), typed, drawn);
            } else if (typed < drawn) {
                releaseCounter(QStringLiteral("IPD"), a.prevIpdCounter, drawn);
            }
        }
    }
    // Only a photo taken since the last load or save is written; one that was merely loaded is
    // left alone.
    if (a.settings.photoOn && a.photoTaken)
        writePhoto(a);
    // Describes where the new admission can be found by its number. An edit creates no new number
    // and sets no document.
    if (a.newentry)
        transaction.setDocument({.table = QStringLiteral("BILLS"),
                                 .column = QStringLiteral("patno"),
                                 .number = a.tpatno,
                                 .what = QStringLiteral("admission"),
                                 .registrationColumn = {},
                                 .amountColumn = {},
                                 .printedFrom = QStringLiteral("the Admission Register")});
    // Committing through undecided ties the number to the outcome: if the server does not answer,
    // it stays pending and the next call settles it first.
    a.undecided.commit(transaction, a.tpatno);
    // Set only once the commit has returned, so if it throws, the guard still restores the number
    // fields.
    committed = true;
    a.photoTaken = false;
    // From now on this patient counts as the loaded one, so a further edit of the same admission
    // may update the patient's row.
    a.loadedPatient = a.tpcode;
    result.saved = true;
    // Only a number drawn during the save is new to the user; a shown or typed one was on the form
    // before.
    result.numberAnnounced = a.newentry && drawnHere;
    return result;
}

// Draws the number early, for forms that show it before the save. Once newIpdNo is filled, further
// calls do nothing, so one form uses one number.
Refusal drawShownIpdNumber(IpdAdmission& a)
{
    if (!a.newentry || !a.settings.showNewNo || !blank(a.newIpdNo))
        return {};
    // prevIpdCounter is kept with the number because saveipd needs it to set the series back if
    // the user types a lower one.
    a.newIpdNo = nextCounter(QStringLiteral("IPD"), a.prevIpdCounter);
    a.tpatno = a.newIpdNo;
    if (rowExists("BILLS", "patno", padLeft(a.newIpdNo, kPatnoWidth).trimmed()))
        return {QStringLiteral("Facing problem with IPD counter,Please refresh counters in utilities.")};
    return {};
}

bool ipdNumberTaken(const QString& patno)
{
    // A blank number counts as not taken, and no query is run for it.
    return !blank(patno) && rowExists("BILLS", "Patno", patno);
}

QStringList patientSearchFields()
{
    // The order is a contract with takeFoundPatient, which reads by position: the first name here
    // is its part 2. A field added in the middle shifts every part after it.
    return {QStringLiteral("Name"),  QStringLiteral("Age"),      QStringLiteral("Sex"),     QStringLiteral("mons"),
            QStringLiteral("days"),  QStringLiteral("addr1"),    QStringLiteral("addr2"),   QStringLiteral("city"),
            QStringLiteral("panel"), QStringLiteral("gname"),    QStringLiteral("occ"),     QStringLiteral("religion"),
            QStringLiteral("mstatus"), QStringLiteral("nation"), QStringLiteral("phone1"),  QStringLiteral("phone2")};
}

void takeFoundPatient(IpdAdmission& a, const QString& joined)
{
    // Part n + 1 of the joined text is the n-th field asked for (the text opens with a back-quote).
    const auto part = [&](int n) { return nthToken(n, joined, QStringLiteral("`")); };
    a.tpatname = part(2);
    a.tage = part(3);
    a.Cbosex = part(4);
    a.tmon = part(5);
    a.tday = part(6);
    a.taddr1 = part(7);
    a.taddr2 = part(8);
    a.taddr3 = part(9);
    // Part 10 is the patient's stored panel. It is passed over, so the admission keeps the panel
    // it already has.
    a.TxtFname = part(11);
    a.Txtocc = part(12);
    a.cmbreligion = part(13);
    a.Cbostatus = part(14);
    a.cmbnation = part(15);
    a.Txtrphone = part(16);
    a.Txtophone = part(17);
}

// Fills the personal fields from the patient's row and returns false, with the record untouched,
// when the code is not stored. It sets neither tpcode nor loadedPatient, and it leaves the panel
// alone because that belongs to the admission.
bool loadPatientFields(IpdAdmission& a, const QString& code, bool blankAgeAsZero)
{
    Recordset patient =
        openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where code = ?"), {code.trimmed()}));
    if (patient.eof())
        return false;
    const auto text = [&](const char* column) { return nullToText(patient.value(QString::fromLatin1(column))); };
    const auto number = [&](const char* column) {
        const QVariant v = patient.value(QString::fromLatin1(column));
        // A Null age part gives empty text, unless blankAgeAsZero is set and it goes through
        // toNumber like any other value.
        return v.isNull() && !blankAgeAsZero ? QString() : QString::number(toNumber(v));
    };
    a.pre = text("pre");
    a.tpatname = text("name");
    a.Cbosex = text("Sex").trimmed();
    a.tage = number("age");
    a.tmon = number("monS");
    a.tday = number("days");
    a.FCOMBO = text("fpre");
    a.TxtFname = text("gname");
    a.Txtocc = text("occ");
    a.taddr1 = text("addr1");
    a.taddr2 = text("addr2");
    a.taddr3 = text("city");
    a.cmbreligion = text("religion");
    a.Cbostatus = text("mstatus");
    a.Txtrphone = text("phone1");
    a.Txtophone = text("phone2");
    a.cmbnation = text("nation");
    a.txthusband = text("Husband");
    return true;
}

std::optional<QString> ipdSexFromPrefix(const QString& prefix)
{
    // Spellings with and without the dot are separate entries, and both lists are built once, on
    // the first call.
    static const QStringList male{QStringLiteral("MR"), QStringLiteral("MR."), QStringLiteral("MAST"),
                                  QStringLiteral("MAST."), QStringLiteral("MASTER")};
    static const QStringList female{QStringLiteral("MRS"), QStringLiteral("MRS."), QStringLiteral("MISS"),
                                    QStringLiteral("MISS.")};
    return sexFromPrefix(prefix, male, female);
}

namespace {

QStringList upperNames(const char* table)
{
    // The names come in whatever order the database returns them, since the query sorts nothing.
    // The table name goes into the SQL text, so it must be a literal from the code.
    QStringList names;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select name from %1").arg(QString::fromLatin1(table))));
         !rs.eof(); rs.moveNext())
        names.append(nullToText(rs.value(0)).trimmed().toUpper());
    return names;
}

QString tunedOr(const char* code, const char* fallback)
{
    const QString value = getTuning(QString::fromLatin1(code), QString()).trimmed();
    // Tests the trimmed value itself, so a setting that is stored but blank also gets the
    // fallback, not just a missing one.
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

QStringList religionNames()
{
    return upperNames("religionmast");
}

QStringList nationalityNames()
{
    return upperNames("nationalitymast");
}

QString defaultReligion()
{
    return tunedOr("defreligion", "Hindu");
}

QString defaultNationality()
{
    return tunedOr("defnation", "Indian");
}

// Loads in the order the data depends on itself: the BILLS row gives the patient code, the code
// gives the personal fields, and the number gives the room and the photo. Returns false and
// changes nothing when there is no in-patient admission with this number.
bool loadStoredAdmission(IpdAdmission& a, const QString& patno)
{
    Recordset bill = openRecordset(
        SqlFragment(QStringLiteral("select * from BILLS where patno = ? and typ = 'I'"), {patno.trimmed()}));
    if (bill.eof())
        return false;
    const auto text = [](Recordset& rs, const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    a.tpatno = text(bill, "patno").trimmed();
    a.tpcode = text(bill, "pcode").trimmed();
    // Remembers which patient the admission came with, so that saveipd can tell whether the code
    // was changed since.
    a.loadedPatient = a.tpcode;
    a.tadmtime = toDateValue(bill.value(QStringLiteral("admission")));
    a.tpanel = text(bill, "panel");
    a.tdept = text(bill, "dept");
    a.trefby = text(bill, "cons");
    a.tconsin = text(bill, "consinch");
    a.txtsurgeon = text(bill, "surgeon");
    a.txtmlcno = text(bill, "mlcno");
    a.tcasetype = text(bill, "casetype");
    a.Text1 = text(bill, "Source");
    a.tpanelid = text(bill, "hsno");
    a.TxtWitness = text(bill, "Wname");
    a.txtWrel = text(bill, "Wrelation");
    a.txtwadd = text(bill, "Waddress");
    // Anything but CREDIT, an empty column included, counts as cash; case and outer blanks do not
    // matter.
    a.credit = text(bill, "CASHCREDIT").trimmed().toUpper() == u"CREDIT";
    a.discharged = text(bill, "discharge").trimmed().toUpper() == u"Y";

    // The result is not used: the admission still counts as loaded when its patient row is
    // missing, and the personal fields then keep their earlier values.
    loadPatientFields(a, a.tpcode, true);
    a.troomno = getAdmissionRoom(a.tpatno);
    // Looked up with the room code set just above, so these two lines must keep their order.
    a.labroomno = lookupField(QStringLiteral("code"), a.troomno, QStringLiteral("ROOMMAST"), QStringLiteral("name"));
    a.photo = storedPhoto(a.tpatno);
    // The photo just read is already stored, and clearing the mark keeps saveipd from writing it
    // back.
    a.photoTaken = false;
    return true;
}

QByteArray storedPhoto(const QString& patno)
{
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select photo from patphoto where Patno = ?"), {patno.trimmed()}));
    // A missing row and a stored Null both give an empty array, so the caller cannot tell them
    // apart.
    return rs.eof() ? QByteArray() : rs.value(QStringLiteral("photo")).toByteArray();
}

} // namespace vitalora
