/*
 * Accepts a typed room code or registration number when the database confirms it, and otherwise
 * opens search lists. For a room, one vacancy condition is built first and used both to test the
 * typed code and to filter the lists. For a patient, the numbers gathered are read back as records
 * and split into the one wanted and the rest. An escaped flag passes up through the room helpers,
 * since an empty code alone does not tell Escape from a category without rooms.
 */
#include "billing/room_pickers.h"

#include "billing/room_lookups.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"

namespace vitalora {

namespace {

// Counts the repeats after the first choice, so a category may be asked for up to six times in
// all.
constexpr int kCategoryRetries = 5;

// A blank condition adds nothing, so that the query does not end in a bare where.
SqlFragment whereClause(const SqlFragment& condition)
{
    return condition.isBlank() ? SqlFragment() : SqlFragment(QStringLiteral(" where ")) + condition;
}

// The room category, the typed code tried as a category code first. escaped: the list was left
// with Escape.
QString chooseCategory(const QString& tried, bool& escaped)
{
    CodeLookup lookup;
    lookup.code = tried;
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("RTYPE");
    lookup.listQuery = SqlFragment(QStringLiteral("select CODE, NAME from RTYPE"));
    lookup.orderField = QStringLiteral("NAME");
    lookup.orderChoices = QStringLiteral("CODE`NAME");
    lookup.listCaption = QStringLiteral("Choose Room Category ");
    const QString category = validateCode(lookup);
    escaped = lookup.escaped;
    return category;
}

// The room search list over the rooms that meet the condition.
QString chooseRoom(const QString& code, const QString& select, const SqlFragment& condition, bool& escaped)
{
    CodeLookup lookup;
    lookup.code = code;
    lookup.keyField = QStringLiteral("CODE");
    lookup.table = QStringLiteral("ROOMMAST");
    lookup.listQuery = SqlFragment(select) + whereClause(condition);
    lookup.orderField = QStringLiteral("CODE");
    lookup.orderChoices = QStringLiteral("CODE`NAME");
    lookup.condition = condition;
    lookup.listCaption = QStringLiteral(" Search Room no for Patient");
    const QString room = validateCode(lookup);
    escaped = lookup.escaped;
    return room;
}

// A room of the category that meets the vacancy condition, always from the list; empty when the
// category has none to offer or either list was left with Escape (escaped then says so).
QString chooseRoomOfCategory(const QString& tried, const SqlFragment& vacancy, const QString& select, bool& escaped)
{
    const QString category = chooseCategory(tried, escaped);
    if (escaped)
        return {};
    SqlFragment condition(QStringLiteral("rtype = ?"), {category.trimmed()});
    // A blank vacancy means that every room of the category may be offered; joining it regardless
    // would leave an and with nothing after it.
    if (!vacancy.isBlank())
        condition += SqlFragment(QStringLiteral(" and ")) + vacancy;
    return chooseRoom(QString(), select, condition, escaped);
}

}  // namespace

QString pickVacantRoom(const QString& roomCode, const QString& patno, const QDateTime& onDate)
{
    const SqlFragment vacancy = vacantRoomCondition(patno, onDate);
    QString typed = roomCode.trimmed();
    // The check runs on a trimmed copy, but an accepted code goes back exactly as it was given,
    // spaces included.
    if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("CODE"), QStringLiteral("ROOMMAST"), vacancy))
        return roomCode;

    bool escaped = false;
    if (!isYes(getTuning(QStringLiteral("syrmctsel"), QStringLiteral("Y"))))
        return chooseRoom(roomCode.trimmed(), QStringLiteral("select CODE, NAME from ROOMMAST"), vacancy, escaped);

    // Escape in either list gives up at once; only a category without rooms is chosen again.
    QString room = chooseRoomOfCategory(roomCode.trimmed(), vacancy,
                                        QStringLiteral("select code, name, rate, rtype from ROOMMAST"), escaped);
    // The repeats pass an empty code, as trying the typed one again could lead straight back to
    // the category that had no rooms.
    for (int retry = 0; retry < kCategoryRetries && !escaped && room.trimmed().isEmpty(); ++retry) {
        msgBox(QStringLiteral("There are no rooms under that type, Please select different room"));
        room = chooseRoomOfCategory(QString(), vacancy, QStringLiteral("select Code, Name, Rate from ROOMMAST"), escaped);
    }
    // Escape wins over whatever code the last list left in room.
    return escaped ? QString() : room;
}

std::optional<clsZqPatient> pickAdmittedPatient(const QString& patnoText, bool several,
                                                Collection<clsZqPatient>* others)
{
    QString chosen = patnoText.trimmed();
    QStringList picked;
    if (noRecordFound(QStringLiteral("S"), chosen, QStringLiteral("Patno"), QStringLiteral("BILLS"),
                      openAdmissionCondition())) {
        CodeLookup lookup;
        lookup.code = chosen;
        lookup.keyField = QStringLiteral("Patno");
        lookup.table = QStringLiteral("BILLS");
        lookup.listQuery = admittedPatientsListQuery();
        lookup.orderField = QStringLiteral("Patno");
        lookup.orderChoices = QStringLiteral("Patno`Patient.Name||PatientName");
        lookup.condition = openAdmissionCondition();
        lookup.listCaption = QStringLiteral("Search from Admitted Patients");
        lookup.multiSelect = several;
        chosen = validateCode(lookup).trimmed();
        if (several && lookup.selectedCodes)
            for (const auto& entry : *lookup.selectedCodes)
                picked.append(entry.value);
    }
    // An empty choice ends the pick here, even when picked already holds further numbers.
    if (chosen.isEmpty())
        return std::nullopt;
    picked.prepend(chosen);

    std::optional<clsZqPatient> result;
    for (const clsZqPatient& record : readAdmittedPatients(picked)) {
        // The records come in the database's order, so the chosen one is found by its number,
        // ignoring case and outer spaces. If A2 was chosen and A1, A2 and A3 are read, A2 is
        // returned and others receives A1 and A3; without others those two are dropped.
        if (!result && record.patno.trimmed().compare(chosen, Qt::CaseInsensitive) == 0)
            result = record;
        else if (others)
            others->add(record);
    }
    return result;
}

}  // namespace vitalora
