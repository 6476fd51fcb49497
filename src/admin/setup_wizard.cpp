/*
 * Checks the set-up pages one by one and, at the end, replaces the hospital's data with what was
 * entered on them. wizardPageRefusal returns the reason a page cannot be left, or an empty text.
 * finishWizard asks the user's right, reads the service catalogue, takes a backup and then, in one
 * transaction, empties the tables, writes users, default rows, masters and settings, and commits.
 * The checks, the inserts and the messages share the same helpers for filled fields and codes, so
 * they must keep agreeing on what counts as an entry. The tuning cache lives outside the
 * transaction and is therefore loaded again after success and failure alike.
 */
#include "admin/setup_wizard.h"

#include "billing/money_door.h"
#include "core/money_acts.h"
#include "core/page_headings.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/default_data.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "data/transaction.h"

#include <QFile>
#include <QSet>

namespace vitalora {

namespace {

// The rows of a tab-separated catalogue file, its comment lines left out.
QList<QStringList> catalogueRows(const QString& name, int columns)
{
    // The catalogues are read from the program's built-in Qt resources, so a failed open points to
    // the build and not to the workstation's disk.
    QFile file(QStringLiteral(":/wizard/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("The wizard's catalogue %1 cannot be read").arg(name));
    QList<QStringList> rows;
    // The text after the last line feed comes out as an empty piece, which the next test drops.
    // Lines must end in a bare line feed, since a carriage return would stay in the last cell.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // The count must match exactly: an empty cell still needs its tab, and one line that is
        // short or long refuses the whole catalogue.
        if (cells.size() != columns)
            throw Error(err::FileNotFound, QStringLiteral("The wizard's catalogue %1 is damaged").arg(name));
        rows.append(cells);
    }
    return rows;
}

// Builds one row from pairs of column name and value; a column left out of the list is not put in
// the buffer at all.
RecordBuffer buffer(std::initializer_list<std::pair<const char*, QVariant>> fields)
{
    RecordBuffer b;
    for (const auto& [column, value] : fields)
        addUpdateField(b, QString::fromLatin1(column), value);
    return b;
}

// An empty list is passed over without a call, which happens when, for example, none of the ticked
// departments has a service marked general.
void insertRows(const char* table, QList<RecordBuffer>& rows)
{
    if (!rows.isEmpty())
        insertRecords(QString::fromLatin1(table), rows);
}

// Compares the values trimmed and in upper case and returns the later of the two as typed: "Ward1"
// and "ward1 " give "ward1". Blank values are never duplicates; an empty result means there is
// none.
QString firstDuplicate(const QStringList& values)
{
    QSet<QString> seen;
    for (const QString& v : values) {
        const QString key = v.trimmed().toUpper();
        if (key.isEmpty())
            continue;
        if (seen.contains(key))
            return v.trimmed();
        seen.insert(key);
    }
    return {};
}

// Drops blank fields and closes the gaps while keeping the order. A position in the result is
// therefore not the position of the field on the page: "A", "", "B" gives "B" index 1. The code
// lists are numbered over this result, so names and codes must both be taken from it.
QStringList filled(const auto& values)
{
    QStringList out;
    for (const QString& v : values)
        if (!v.trimmed().isEmpty())
            out.append(v.trimmed());
    return out;
}

// The catalogue's departments ticked on page 2, by code.
QSet<QString> tickedDepartments(const WizardEntries& e)
{
    const QList<WizardDepartment>& all = wizardDepartments();
    QSet<QString> ticked;
    // The ticks are matched to the catalogue by position, and the shorter list sets the end: a
    // department without a tick of its own counts as not ticked.
    for (int i = 0; i < all.size() && i < e.departments.size(); ++i)
        if (e.departments[i])
            ticked.insert(all[i].code);
    return ticked;
}

// The codes of the sample services of the departments ticked on page 2, trimmed.
QStringList sampleServiceCodes(const WizardEntries& e)
{
    const QSet<QString> ticked = tickedDepartments(e);
    QStringList codes;
    for (const WizardService& s : wizardServices())
        if (ticked.contains(s.department))
            codes.append(s.code.trimmed());
    return codes;
}

// A room's code: its name as typed, trimmed and upper-cased.
QStringList roomCodes(const WizardEntries& e)
{
    QStringList codes;
    // The same upper-casing is done in wizardCodes and insertRooms; all three must change
    // together, or the clash check would test codes other than those written.
    for (const auto& type : e.rooms)
        for (const QString& room : filled(type))
            codes.append(room.toUpper());
    return codes;
}

// The codes Finish gives the consultants of page 3 and the panels of page 6, in their order:
// DR001, DR002 ... and PNL001, PNL002 ..., each passing over every other code of the wizard (a
// sample service's, a room's, one given before it), in any case. Nothing the clerk types on a
// page can make one of them clash, so no page refuses them.
struct NumberedCodes {
    QStringList consultants;
    QStringList panels;
};

// Depends on nothing but the entries and the catalogues, so wizardCodes, insertConsultants and
// insertPanels each call it afresh and get the same codes.
NumberedCodes numberedCodes(const WizardEntries& e)
{
    QSet<QString> taken;
    for (const QString& code : sampleServiceCodes(e) + roomCodes(e))
        taken.insert(code.toUpper());
    // Both calls share taken by reference. With a room named "dr002" and two consultants, DR001 is
    // given, DR002 is passed over and the second consultant gets DR003.
    const auto number = [&taken](const char* prefix, qsizetype count) {
        QStringList codes;
        for (int n = 1; codes.size() < count; ++n) {
            // Three digits is the least width, not a limit: 7 gives 007, and 1000 is written in
            // full.
            const QString code = QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            if (taken.contains(code))
                continue;
            taken.insert(code);
            codes.append(code);
        }
        return codes;
    };
    NumberedCodes codes;
    codes.consultants = number("DR", filled(e.consultants).size());
    codes.panels = number("PNL", filled(e.panels).size());
    return codes;
}

// A code Finish writes, what it is the code of, and the page that gives it.
struct WizardCode {
    QString code;
    QString what;
    // Tells the kinds of code apart for roomCodeClash, which looks for 4 (rooms) against 2
    // (services).
    int page = 0;
};

// Every code of a service, consultant, room or panel Finish writes, in page order: the sample
// services of the departments ticked on page 2, the consultants (page 3), the rooms as their
// upper-cased code (page 4) and the panels (page 6).
QList<WizardCode> wizardCodes(const WizardEntries& e)
{
    QList<WizardCode> codes;
    const QSet<QString> ticked = tickedDepartments(e);
    for (const WizardService& s : wizardServices())
        if (ticked.contains(s.department))
            codes.append({s.code.trimmed(), QStringLiteral("the service ") + s.name.trimmed(), 2});
    const NumberedCodes numbered = numberedCodes(e);
    const QStringList consultants = filled(e.consultants);
    // Both lists come from filled(e.consultants), so they have the same length and index i means
    // the same consultant in each.
    for (qsizetype i = 0; i < consultants.size(); ++i)
        codes.append({numbered.consultants[i], QStringLiteral("the consultant ") + consultants[i], 3});
    for (const auto& type : e.rooms)
        for (const QString& room : filled(type))
            codes.append({room.toUpper(), QStringLiteral("the room ") + room, 4});
    const QStringList panels = filled(e.panels);
    for (qsizetype i = 0; i < panels.size(); ++i)
        codes.append({numbered.panels[i], QStringLiteral("the panel ") + panels[i], 6});
    return codes;
}

// The refusal of a room whose code is a sample service's of a department ticked on page 2
// (trimmed, any case): the only code the clerk types that another page's code can meet.
QString roomCodeClash(const WizardEntries& e)
{
    // Rooms are compared with services alone: numbered codes already avoid both, and a room typed
    // twice is refused by the duplicate check of page 4. If a ticked service had the code ECG, a
    // room "ecg" would be refused as ECG.
    const QList<WizardCode> codes = wizardCodes(e);
    for (const WizardCode& room : codes) {
        if (room.page != 4)
            continue;
        for (const WizardCode& service : codes)
            if (service.page == 2 && service.code.compare(room.code, Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1 is already the code of %2 (page 2): give this room another code.")
                    .arg(room.code, service.what);
    }
    return {};
}

// The first code Finish would write twice, any case; empty when there is none.
QString doubledCode(const WizardEntries& e)
{
    // Looks across all kinds of code, so it also finds one room name entered under two room types.
    // finishFailureText uses it to explain a failure after the event; it stops nothing by itself.
    QSet<QString> seen;
    for (const WizardCode& c : wizardCodes(e)) {
        const QString key = c.code.toUpper();
        if (seen.contains(key))
            return c.code;
        seen.insert(key);
    }
    return {};
}

// The departments and services of the ticked check boxes.
void insertGeneralValues(const WizardEntries& e)
{
    QList<RecordBuffer> departments, general, items;
    const QList<WizardDepartment>& all = wizardDepartments();
    QSet<QString> ticked;
    // Applies the same tick rule as tickedDepartments, and gathers the codes in ticked so that a
    // service is written only when its department is.
    for (int i = 0; i < all.size(); ++i) {
        if (i >= e.departments.size() || !e.departments[i])
            continue;
        const WizardDepartment& d = all[i];
        ticked.insert(d.code);
        departments.append(buffer({{"code", d.code}, {"name", d.name}, {"TYPE", QStringLiteral("1")},
                                   {"main", QStringLiteral("Y")}, {"reqdetl", d.reqdetl}, {"ordno", d.ordno}}));
    }
    for (const WizardService& s : wizardServices()) {
        if (!ticked.contains(s.department))
            continue;
        // The two flags are independent: a service may go to GSMAST, to SERVICE, to both or to
        // neither.
        if (s.general)
            general.append(buffer({{"code", s.code}, {"name", s.name}, {"grp", s.department}, {"rate", s.rate},
                                   {"COMM", 0}, {"perc", s.perc}, {"pdcode", s.pdcode}, {"rmks", QString()},
                                   {"IFCONS", QString()}, {"SPL", s.spl}, {"pcost", 0}}));
        if (s.item)
            items.append(buffer({{"code", s.code}, {"name", s.name}, {"grp", s.department}, {"rate", s.rate},
                                 {"perc", s.perc}, {"pdcode", s.pdcode}, {"type", QStringLiteral("1")},
                                 {"sel", QStringLiteral("0")}, {"comm", 0}, {"rmks", QString()},
                                 {"IFCONS", QString()}, {"SPL", s.spl}, {"pcost", 0}}));
    }
    insertRows("DMAST", departments);
    insertRows("GSMAST", general);
    insertRows("SERVICE", items);
}

void insertConsultants(const WizardEntries& e)
{
    // The CONS department is not among the ticks of page 2; it is written on every run, because
    // the consultants' rows below name it as their group.
    QList<RecordBuffer> department{buffer({{"code", QStringLiteral("CONS")}, {"name", QStringLiteral("CONSULTANT")},
                                           {"TYPE", QStringLiteral("3")}, {"main", QStringLiteral("Y")},
                                           {"ordno", 2}})};
    insertRows("DMAST", department);
    QList<RecordBuffer> masters, items;
    const QStringList names = filled(e.consultants);
    const QStringList codes = numberedCodes(e).consultants;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString& code = codes[i];
        // Each consultant becomes two rows under one code, in CONSMAST and in SERVICE. Both start
        // at rate 0, which ratesAndBedsText tells the clerk to fill in.
        masters.append(buffer({{"code", code}, {"Name", name}, {"grp", QStringLiteral("CONS")}, {"rate", 0}}));
        items.append(buffer({{"code", code}, {"name", name}, {"grp", QStringLiteral("CONS")}, {"rate", 0},
                             {"type", QStringLiteral("3")}, {"sel", QStringLiteral("0")}}));
    }
    insertRows("CONSMAST", masters);
    insertRows("SERVICE", items);
}

void insertRooms(const WizardEntries& e)
{
    // Like CONS, the ROOM department is written whatever is ticked on page 2, as the group of the
    // room rows.
    QList<RecordBuffer> department{buffer({{"code", QStringLiteral("ROOM")}, {"name", QStringLiteral("ROOM CHARGES")},
                                           {"TYPE", QStringLiteral("4")}, {"main", QStringLiteral("Y")},
                                           {"ordno", 1}})};
    insertRows("DMAST", department);
    const auto types = wizardRoomTypes();
    QList<RecordBuffer> masters, items, roomTypes;
    // The index t picks both the rooms typed and their type, so the order of wizardRoomTypes must
    // be that of e.rooms: rooms[1] gets the type PVT.
    for (int t = 0; t < kRoomTypes; ++t) {
        for (const QString& room : filled(e.rooms[t])) {
            // The code is upper-cased while the name stays as typed: "w1" is stored with code W1
            // and name w1.
            const QString code = room.toUpper();
            masters.append(buffer({{"code", code}, {"name", room}, {"grp", QStringLiteral("ROOM")}, {"rate", 0},
                                   {"rtype", types[t].first}}));
            items.append(buffer({{"code", code}, {"name", room}, {"grp", QStringLiteral("ROOM")}, {"rate", 0},
                                 {"type", QStringLiteral("4")}, {"sel", QStringLiteral("0")}}));
        }
    }
    // The room types are written even when no room was entered for them. orderno counts from 1, so
    // GEN gets 1 and DLX gets 4.
    for (int t = 0; t < kRoomTypes; ++t)
        roomTypes.append(buffer({{"code", types[t].first}, {"name", types[t].second}, {"orderno", t + 1}}));
    insertRows("ROOMMAST", masters);
    insertRows("SERVICE", items);
    insertRows("RTYPE", roomTypes);
}

void insertUsers(const WizardEntries& e)
{
    QList<RecordBuffer> users;
    for (const WizardEntries::User& u : e.users) {
        // A line lacking its name, role or password is left out. wizardLogins applies the same
        // test, so the texts name the users that are written here.
        if (u.name.trimmed().isEmpty() || u.role.trimmed().isEmpty() || u.password.trimmed().isEmpty())
            continue;
        // The password is hashed without its outer blanks, the form whose length page 5 checks.
        users.append(buffer({{"username", u.name.trimmed()}, {"role", u.role.trimmed()},
                             {"lpass", hashPassword(u.password.trimmed())}}));
    }
    insertRows("USERROLE", users);
}

void insertPanels(const WizardEntries& e)
{
    QList<RecordBuffer> panels;
    const QStringList names = filled(e.panels);
    const QStringList codes = numberedCodes(e).panels;
    // Names and codes both follow filled(e.panels), so the first panel filled in gets the first
    // free PNL code, even when fields before it are blank.
    for (qsizetype i = 0; i < names.size(); ++i)
        panels.append(buffer({{"code", codes[i]}, {"Name", names[i]}}));
    insertRows("PANEL", panels);
}

// The heading settings of page 1.
void writeHeadings(const WizardEntries& e)
{
    // The four printed heading lines are the hospital's name and its three address lines, in this
    // order; a blank address still takes its place.
    const QString lines[] = {e.hospitalName, e.address1, e.address2, e.address3};
    for (int i = 0; i < 4; ++i)
        setTuning(QStringLiteral("SYHEAD%1").arg(i + 1), lines[i]);
    // The bill headings sybillh1 to sybillh4 hold the line centred to 70 characters, with the
    // marks outside that width.
    for (int i = 0; i < 4; ++i)
        setTuning(QStringLiteral("sybillh%1").arg(i + 1),
                  QStringLiteral("`sb`") + padCentre(lines[i], 70) + QStringLiteral("`eb`"));
    setTuning(QStringLiteral("sybillh5"), QStringLiteral("@#"));
    // All five of these settings are emptied, so no earlier heading text remains in them.
    for (int i = 1; i <= 5; ++i)
        setTuning(QStringLiteral("syorech%1").arg(i), QString());
    // Each prefix gives five settings, such as syreceipth1 to syreceipth5: four heading lines with
    // a B in front of the 70 characters, then the same fifth value as the bill's.
    for (const char* prefix : {"syreceipth", "syrefundh", "sycrnoteh"}) {
        for (int i = 0; i < 4; ++i)
            setTuning(QString::fromLatin1(prefix) + QString::number(i + 1), QStringLiteral("B") + padCentre(lines[i], 70));
        setTuning(QString::fromLatin1(prefix) + QStringLiteral("5"), QStringLiteral("@#"));
    }
}

}  // namespace

const QList<WizardDepartment>& wizardDepartments()
{
    // Read on the first call and kept for the program's run. If the read throws, the static stays
    // uninitialised and the next call tries again.
    static const QList<WizardDepartment> departments = [] {
        QList<WizardDepartment> out;
        for (const QStringList& r : catalogueRows(QStringLiteral("departments.tsv"), 7))
            out.append({r[1], r[2], r[3], r[4], r[5], r[6].toInt()});
        return out;
    }();
    return departments;
}

const QList<WizardService>& wizardServices()
{
    static const QList<WizardService> services = [] {
        QList<WizardService> out;
        // The two flags are true for exactly "1"; any other text, a blank included, is false.
        // Rates and percentages that cannot be read become 0.
        for (const QStringList& r : catalogueRows(QStringLiteral("services.tsv"), 9))
            out.append({r[0], r[1], r[2], r[3].toDouble(), r[4] == u"1", r[5] == u"1", r[6].toDouble(), r[7], r[8]});
        return out;
    }();
    return services;
}

QList<QPair<QString, QString>> wizardRoomTypes()
{
    // The order matters: insertRooms takes both the type of each room and its orderno from the
    // position in this list.
    return {{QStringLiteral("GEN"), QStringLiteral("GENERAL")},
            {QStringLiteral("PVT"), QStringLiteral("PRIVATE")},
            {QStringLiteral("SPVT"), QStringLiteral("SEMI PRIVATE")},
            {QStringLiteral("DLX"), QStringLiteral("DELUXE")}};
}

QStringList wizardRoles()
{
    return {QStringLiteral("MANAGER"), QStringLiteral("ADMIN"), QStringLiteral("USER")};
}

// An empty result lets the clerk go on. Within a page the checks run in order and the first
// refusal is returned; a page number outside 1 to 6 has nothing to check.
QString wizardPageRefusal(const WizardEntries& e, int page)
{
    const auto duplicate = [](const QStringList& values) {
        const QString d = firstDuplicate(values);
        return d.isEmpty() ? QString() : QStringLiteral("Duplicate entry: ") + d;
    };
    switch (page) {
    case 1: {
        // Who may run Finish is known before anything is typed: no backup is taken for a user
        // Finish would refuse.
        if (const QString refusal = wizardFinishRefusal(); !refusal.isEmpty())
            return refusal;
        if (e.hospitalName.trimmed().isEmpty())
            return QStringLiteral("Please enter the Hospital Name.");
        // Starts as true so that a blank bed count passes; "12" passes and "12a" is refused. The
        // figure itself is not used.
        bool number = true;
        if (!e.bedCount.trimmed().isEmpty())
            e.bedCount.trimmed().toInt(&number);
        return number ? QString() : QStringLiteral("Please enter the number of beds in figures.");
    }
    case 2:
        return e.departments.contains(true) ? QString() : QStringLiteral("Please select atleast one Department.");
    case 3:
        if (filled(e.consultants).isEmpty())
            return QStringLiteral("Please enter atleast one Consultant.");
        return duplicate(filled(e.consultants));
    case 4: {
        // The rooms of all types are checked as one list, because the name gives the code: "W1"
        // under two types would write the same code twice.
        QStringList rooms;
        for (const auto& type : e.rooms)
            rooms += filled(type);
        // The length is that of the trimmed name, so outer blanks do not count towards the 8.
        for (const QString& room : rooms)
            if (room.size() > 8)
                return QStringLiteral("A room name can hold at most 8 characters: ") + room;
        if (const QString d = duplicate(rooms); !d.isEmpty())
            return d;
        // Comes after the duplicate check, so what is left to find is a clash with a ticked
        // service. Going back to page 2 and ticking more can bring about a clash that was not
        // there when this page was passed.
        return roomCodeClash(e);
    }
    case 5: {
        QStringList names;
        bool manager = false;
        for (const WizardEntries::User& u : e.users) {
            const QString name = u.name.trimmed();
            // A line without a name is not a user, even with a role or password filled in;
            // insertUsers leaves it out as well.
            if (name.isEmpty())
                continue;
            if (u.role.trimmed().isEmpty())
                return QStringLiteral("Please select the role of user ") + name;
            if (u.password.trimmed().isEmpty())
                return QStringLiteral("Please enter the password of user ") + name;
            if (u.password.trimmed().size() > kPasswordMaxLength)
                return QStringLiteral("The password of user %1 is too long.").arg(name);
            // One user whose role may act as set-up manager is enough, and a later line cannot
            // undo it. Without one, nobody entered here could do a manager's work after Finish has
            // replaced the users.
            manager = manager || roleMayAct(MoneyAct::SetUpManager, u.role);
            names.append(name);
        }
        if (!manager)
            return QStringLiteral("Please enter atleast one user with the role MANAGER.");
        return duplicate(names);
    }
    case 6:
        if (filled(e.panels).isEmpty())
            return QStringLiteral("Please enter atleast one Panel.");
        return duplicate(filled(e.panels));
    default:
        return {};
    }
}

QString wizardFinishRefusal()
{
    // Stored money is removed by a manager only; a database without money may be set up by anyone.
    bool money = false;
    // The row count runs only for tables that hold money, and no more once one with rows is found.
    // The answer can change between calls, which is why finishWizard asks again inside its
    // transaction.
    for (const QString& table : wizardClearedTables())
        money = money || (MoneyDoor::holdsMoney(table) && countRows(QStringLiteral("*"), table) > 0);
    return money ? moneyActRefusal(MoneyAct::RemoveStoredMoney) : QString();
}

QStringList wizardClearedTables()
{
    // finishWizard empties these in this order and passes over a name the database does not have.
    // SYSTUN is not listed, as it is emptied later, just before the settings are defined again.
    return {QStringLiteral("BILLS"),    QStringLiteral("BILLTR"),   QStringLiteral("PAYMENT"),
            QStringLiteral("PATIENT"),  QStringLiteral("PANEL"),    QStringLiteral("DMAST"),
            QStringLiteral("GSMAST"),   QStringLiteral("SERVICE"),  QStringLiteral("MEDIMAST"),
            QStringLiteral("ROOMMAST"), QStringLiteral("CONSMAST"), QStringLiteral("BILLREGISTER"),
            QStringLiteral("RTYPE"),    QStringLiteral("counterdetail"), QStringLiteral("counter"),
            QStringLiteral("USERROLE"), QStringLiteral("progLoginStat")};
}

namespace {

// The users of page 5 that Finish writes, as "NAME (ROLE)".
QStringList wizardLogins(const WizardEntries& e)
{
    QStringList users;
    for (const WizardEntries::User& u : e.users)
        if (!u.name.trimmed().isEmpty() && !u.role.trimmed().isEmpty() && !u.password.trimmed().isEmpty())
            users.append(u.name.trimmed() + QStringLiteral(" (") + u.role.trimmed().toUpper() + QLatin1Char(')'));
    return users;
}

// The masters Finish writes without a rate, each with the master that sets it.
QStringList mastersWithoutRates(const WizardEntries& e)
{
    // Always listed, because insertRooms writes the room types without a rate even when no room
    // was entered.
    QStringList masters{QStringLiteral("the room types (Master > Room Type)")};
    bool rooms = false;
    for (const auto& type : e.rooms)
        rooms = rooms || !filled(type).isEmpty();
    if (rooms)
        masters.append(QStringLiteral("the rooms (Master > Rooms)"));
    if (!filled(e.consultants).isEmpty())
        masters.append(QStringLiteral("the consultants (Master > Consultant Master)"));
    return masters;
}

QString ratesAndBedsText(const WizardEntries& e)
{
    // Shared by the summary before Finish and the text after it, so both name the same masters.
    return QStringLiteral("Rates still to be filled in (they stand at 0, so their room days and visits bill "
                          "nothing): ") +
           mastersWithoutRates(e).join(QStringLiteral(", ")) +
           QStringLiteral(".\nThe bed count is not kept: enter the beds of each room type in the Room Type master.");
}

}  // namespace

QString wizardFinishSummary(const WizardEntries& e)
{
    return QStringLiteral("Finish takes a backup, then removes all stored data and sets Vitalora up for ") +
           e.hospitalName.trimmed() + QStringLiteral(".\nFrom then on log in as ") +
           wizardLogins(e).join(QStringLiteral(", ")) + QStringLiteral("; the users ZEV and USER are removed.\n") +
           ratesAndBedsText(e);
}

QString wizardDataWarning()
{
    const auto count = [](const char* table) {
        // Cast to a whole number so that the text is plain digits; the comparison with "0" below
        // relies on that.
        return QString::number(qint64(countRows(QStringLiteral("*"), QString::fromLatin1(table))));
    };
    const QString bills = count("BILLS");
    const QString payments = count("PAYMENT");
    // Bills or payments bring the warning. A database with patients but neither of these gives an
    // empty text.
    if (bills == u"0" && payments == u"0")
        return {};
    return QStringLiteral("This database holds the hospital's work: ") + count("PATIENT") +
           QStringLiteral(" patients, ") + bills + QStringLiteral(" bills and ") + payments +
           QStringLiteral(" payments. Finish removes them all (a backup is taken first).");
}

QString wizardDoneText(const WizardEntries& e)
{
    return QStringLiteral("The set-up of ") + e.hospitalName.trimmed() +
           QStringLiteral(" is complete; a backup of the data before it was taken.\nFrom the next start log in as ") +
           wizardLogins(e).join(QStringLiteral(", ")) +
           QStringLiteral(": the users ZEV and USER no longer exist.\n") + ratesAndBedsText(e);
}

namespace {

// What Finish says of a failure, in the program's words for its kind.
QString finishFailureText(const Error& e, const WizardEntries& entries)
{
    // A refusal already speaks to the clerk, so its own words are kept. The final full stop goes
    // because finishWizard continues with ". Nothing was changed".
    if (isRefusal(e)) {
        QString text = e.description().trimmed();
        if (text.endsWith(u'.'))
            text.chop(1);
        return text;
    }
    // A code the entries give twice is the cause, whatever words the engine found for it.
    if (const QString code = doubledCode(entries); !code.isEmpty())
        return QStringLiteral("code %1 is used twice").arg(code);
    // The pointer cast gives null for an error that did not come from the database; it then counts
    // as Other and gets the general text.
    const auto* db = dynamic_cast<const DbError*>(&e);
    switch (db ? db->kind() : DbErrorKind::Other) {
    case DbErrorKind::DuplicateKey: return QStringLiteral("a value the database keeps unique is used twice");
    case DbErrorKind::DiskFull: return QStringLiteral("the disk that holds the database is full");
    case DbErrorKind::Lock: return QStringLiteral("another workstation holds a table the wizard replaces");
    case DbErrorKind::ConnectionLost: return QStringLiteral("the database does not answer");
    case DbErrorKind::MissingTable: return QStringLiteral("a table the wizard writes is missing from the database");
    case DbErrorKind::ValueRefused: return QStringLiteral("the database refused a value of the pages");
    default: return QStringLiteral("the database refused a row the wizard writes");
    }
}

}  // namespace

// Returns true when everything is committed and false only when no backup was made, in which case
// nothing has been touched. Every other failure is thrown.
bool finishWizard(const WizardEntries& e)
{
    // Asked before the backup, so a user without the right does not set one off.
    const QString refusal = wizardFinishRefusal();
    if (!refusal.isEmpty())
        throw Error(err::InvalidProcedureCall, refusal);
    // Read before anything is removed: a damaged catalogue changes nothing.
    wizardServices();
    // Filled by backupDatabase and kept outside the try block, because the failure message names
    // the backup.
    QString backup;
    if (!backupDatabase(&backup))
        return false;
    Connection& connection = dbConnection();
    try {
        // Every table is replaced, or none is.
        Transaction t;
        // The right again, as the tables stand now (the door tests no role).
        if (const QString again = wizardFinishRefusal(); !again.isEmpty())
            throw SaveRefused(again);
        // The emptying is part of the transaction: a failure in a later insert also brings these
        // rows back.
        for (const QString& table : wizardClearedTables())
            if (const TableDef* def = connection.findTable(table)) {
                // Tables that hold money are emptied through MoneyDoor, with the wizard given as
                // the origin; the others take a plain DELETE.
                if (MoneyDoor::holdsMoney(def->name)) {
                    MoneyDoor::emptyWholeTable(def->name, QStringLiteral("set-up wizard"));
                } else {
                    executeQuery(SqlFragment(QStringLiteral("DELETE FROM ") + def->name));
                }
            }
        // The hospital's own users go in before the default rows, which then add no default user:
        // no account is left with a password the hospital did not choose.
        insertUsers(e);
        insertDefaultData(QString());
        insertGeneralValues(e);
        insertConsultants(e);
        insertRooms(e);
        insertPanels(e);
        // The settings are renewed inside the same transaction: emptied, defined, read into the
        // cache, and then page 1's headings are written over them.
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM SYSTUN")));
        defineSettings();
        loadTuningCache();
        writeHeadings(e);
        defineSettings();
        t.commit();
    } catch (const Error& failure) {
        // The cache was loaded within the transaction and may hold settings that were never
        // committed. Unwinding has already destroyed t when this handler runs, so the reload sees
        // the database after the transaction has ended.
        loadTuningCache();   // the settings as the database still holds them
        // A commit whose answer was lost tells its own truth; any other failure left every table
        // as it was. The engine's words and the statement go to the error log, the clerk is told
        // the failure's kind.
        if (const auto* db = dynamic_cast<const DbError*>(&failure); db && db->kind() == DbErrorKind::OutcomeUnknown)
            throw;
        setCurrentError(failure);
        writeLog(nullptr, 1, QStringLiteral("frmVelaWizard finish"), true);
        // The clerk gets one sentence: the failure's kind, that nothing was changed, and the
        // backup's name. That promise is why an unknown commit outcome is thrown on above and does
        // not reach this line.
        throw SaveRefused(QStringLiteral("Finish did not complete: ") + finishFailureText(failure, e) +
                          QStringLiteral(". Nothing was changed; the backup ") + backup + QStringLiteral(" was taken."));
    } catch (...) {
        // An exception that is not an Error gets the same reload of the cache and is passed on as
        // it is.
        loadTuningCache();
        throw;
    }
    loadTuningCache();
    // Reached only after the commit, as both handlers throw; the running program then takes up the
    // new headings without a restart.
    loadPageHeadSettings();
    return true;
}

}  // namespace vitalora
