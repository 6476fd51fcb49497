/*
 * Carries a save over two databases through its COMMITs, with a journal entry that says how far it
 * got. commit() must follow the statements of both databases: it writes the entry, commits the
 * lab's side and then the hospital's, and when another hospital's line is due, writeLine() settles
 * the entry afterwards. secondDatabaseValues turns the save into text values for that entry and
 * secondDatabaseSave turns them back, so that its steps can be taken up again later.
 * unfinishedLabOrders picks out the entries left for a person.
 */
#include "billing/second_database_step.h"

#include "billing/money_door.h"
#include "billing/money_table_rules.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vitalora {

namespace {

// A value of a record as text that keeps its kind: "s" text, "n" number, "d" date and time, "0" null.
// An amount is written as its number; the bill lines read back make it an amount again.
QJsonArray typedValue(const QVariant& v)
{
    // Must come first: a null text still has a text type and would otherwise come back as an empty
    // string instead of null.
    if (v.isNull() || !v.isValid())
        return {QStringLiteral("0"), QString()};
    if (const Amount* amount = Amount::in(v))
        return {QStringLiteral("n"), QString::number(amount->toDouble(), 'g', 17)};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return {QStringLiteral("d"), v.toDateTime().toString(Qt::ISODate)};
    case QMetaType::QDate:
        return {QStringLiteral("d"), v.toDate().startOfDay().toString(Qt::ISODate)};
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits bring a double back unchanged: 0.1 is written as
        // 0.10000000000000001. Whole numbers come back as double too.
        return {QStringLiteral("n"), QString::number(v.toDouble(), 'g', 17)};
    default:
        return {QStringLiteral("s"), v.toString()};
    }
}

QVariant fromTyped(const QJsonArray& a)
{
    const QString kind = a.at(0).toString();
    const QString text = a.at(1).toString();
    if (kind == u"d")
        return QDateTime::fromString(text, Qt::ISODate);
    if (kind == u"n")
        return text.toDouble();
    if (kind == u"0")
        return QVariant();
    return text;
}

// Each field becomes its column name beside its typed value, such as ["rate",["n","250.5"]]; the
// array keeps the fields in the buffer's order.
QJsonArray bufferJson(const RecordBuffer& buffer)
{
    QJsonArray out;
    for (const auto& entry : buffer)
        out.append(QJsonArray{entry.value.colname, typedValue(entry.value.colval)});
    return out;
}

RecordBuffer jsonBuffer(const QJsonArray& a)
{
    RecordBuffer buffer;
    for (const QJsonValue& field : a) {
        const QJsonArray f = field.toArray();
        addUpdateField(buffer, f.at(0).toString(), fromTyped(f.at(1).toArray()));
    }
    return buffer;
}

QString compact(const QJsonArray& a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Text that is empty or not a JSON array gives an empty array, so a value missing from the entry
// reads back as no lines.
QJsonArray parsed(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

std::function<void()>& betweenCommits()
{
    static std::function<void()> work;
    return work;
}

}  // namespace

void setBetweenCommits(std::function<void()> work)
{
    betweenCommits() = std::move(work);
}

// The keys are shared with secondDatabaseSave, and commit() reads the lab's two again. Entries
// outlive the call that wrote them, so a renamed key loses that field in those already in the
// journal. The stage is not among these values: enter() adds it.
QVariantMap secondDatabaseValues(const SecondDatabaseSave& save)
{
    QJsonArray lines;
    for (const RecordBuffer& line : save.lines)
        lines.append(bufferJson(line));
    return {
        {QStringLiteral("what"), save.what},
        {QStringLiteral("labSource"), save.labSource},
        {QStringLiteral("labNo"), save.labNo},
        {QStringLiteral("registration"), save.registration},
        {QStringLiteral("newRegistration"), save.newRegistration ? QStringLiteral("Y") : QStringLiteral("N")},
        {QStringLiteral("date"), save.date.toString(Qt::ISODate)},
        {QStringLiteral("lines"), compact(lines)},
        {QStringLiteral("lineRegistration"), save.lineRegistration},
        {QStringLiteral("line"), compact(bufferJson(save.line))},
        {QStringLiteral("lineDate"), save.lineDate.toString(Qt::ISODate)},
    };
}

SecondDatabaseSave secondDatabaseSave(const QVariantMap& values)
{
    SecondDatabaseSave save;
    save.what = values.value(QStringLiteral("what")).toString();
    save.labSource = values.value(QStringLiteral("labSource")).toString();
    save.labNo = values.value(QStringLiteral("labNo")).toString();
    save.registration = values.value(QStringLiteral("registration")).toString();
    save.newRegistration = values.value(QStringLiteral("newRegistration")).toString() == u"Y";
    save.date = QDateTime::fromString(values.value(QStringLiteral("date")).toString(), Qt::ISODate);
    for (const QJsonValue& line : parsed(values.value(QStringLiteral("lines")).toString())) {
        save.lines.append(jsonBuffer(line.toArray()));
        roundAmounts(QStringLiteral("BILLTR"), save.lines.back());
    }
    save.lineRegistration = values.value(QStringLiteral("lineRegistration")).toString();
    save.line = jsonBuffer(parsed(values.value(QStringLiteral("line")).toString()));
    roundAmounts(QStringLiteral("BILLTR"), save.line);
    save.lineDate = QDateTime::fromString(values.value(QStringLiteral("lineDate")).toString(), Qt::ISODate);
    return save;
}

SecondDatabaseStep::SecondDatabaseStep(SecondDatabaseSave save) : save_(std::move(save)) {}

// Adds a fresh entry before any COMMIT is sent; if this throws, commit() ends with neither
// database committed.
void SecondDatabaseStep::enter(const QString& stage)
{
    Connection& main = dbConnection();
    entry_ = JournalEntry();
    entry_.kind = kSecondDatabaseEntry;
    entry_.database = main.journalDatabase();
    entry_.databaseName = main.databaseName();
    entry_.values = secondDatabaseValues(save_);
    entry_.values.insert(QStringLiteral("stage"), stage);
    entry_.id = addJournalEntry(entry_);
}

void SecondDatabaseStep::advance(const QString& stage)
{
    entry_.values.insert(QStringLiteral("stage"), stage);
    updateJournalEntry(entry_);
}

void SecondDatabaseStep::keep()
{
    // Left for the next connect (or a person): no window settles it.
    entry_.outcome = journal_outcome::Kept;
    updateJournalEntry(entry_);
}

void SecondDatabaseStep::finish()
{
    dropJournalEntry(entry_.id);
    entry_.id.clear();
}

void SecondDatabaseStep::commit(const std::function<void()>& commitLab, Transaction& hospital)
{
    enter(save_.hasLab() ? second_stage::Lab : second_stage::Line);
    if (save_.hasLab()) {
        try {
            commitLab();
        } catch (const DbError& e) {
            // The bill is given up in either case, since its lines must not stand without a lab
            // order known to be saved. The entry goes on a definite failure and stays when the
            // answer was lost.
            hospital.rollback();
            if (e.kind() != DbErrorKind::OutcomeUnknown) {
                finish();
                throw;
            }
            labUnknown_ = true;
            keep();   // the lab order's row decides at the next connect
            throw DbError(DbErrorKind::OutcomeUnknown,
                          QStringLiteral("The laboratory's database did not answer whether lab order %1 was saved; "
                                         "nothing was written on the bill. Press Ok again to save it anew: a lab "
                                         "order that was saved is listed at the next start.")
                              .arg(save_.labNo));
        } catch (...) {
            hospital.rollback();
            finish();
            throw;
        }
        // Set before the journal is written, so that labCommitted() is right even if advance()
        // throws.
        labCommitted_ = true;
        advance(second_stage::Hospital);
        if (betweenCommits())
            betweenCommits()();
    }
    try {
        hospital.commit();
    } catch (const DbError& e) {
        // Once the lab's side is committed, no failure here can mean that nothing was saved, so
        // the entry stays whatever the error. Without a lab order only a lost answer keeps it.
        if (!save_.hasLab() && e.kind() != DbErrorKind::OutcomeUnknown)
            finish();   // nothing was saved anywhere
        else
            keep();
        throw;
    } catch (...) {
        if (save_.hasLab())
            keep();
        else
            finish();
        throw;
    }
    // One write: the entry moves on to the other hospital's line or goes, and a later save of the
    // same lab order (a retry of one cut short) finishes the earlier entries with it.
    entry_.values.insert(QStringLiteral("stage"), second_stage::Line);
    changeJournal([&](QList<JournalEntry>& all) {
        all.removeIf([&](const JournalEntry& e) {
            // The save's own entry is judged first, because it bears the same lab source and
            // number and the test below would remove it while its line is still due.
            if (e.id == entry_.id)
                return !save_.hasLine();
            // Without the hasLab() test, an empty lab source and number would match the entries of
            // other saves that have no lab order.
            return save_.hasLab() && e.kind == kSecondDatabaseEntry &&
                   e.values.value(QStringLiteral("labSource")).toString() == save_.labSource &&
                   e.values.value(QStringLiteral("labNo")).toString() == save_.labNo;
        });
        for (JournalEntry& e : all)
            if (e.id == entry_.id)
                e = entry_;
    });
    if (!save_.hasLine())
        entry_.id.clear();
}

// For a save that has a line, once commit() has returned. If write throws, neither branch runs and
// the entry stays in the journal at the Line stage.
QString SecondDatabaseStep::writeLine(const std::function<QString()>& write)
{
    const QString failure = write();
    if (failure.isEmpty())
        finish();
    else
        keep();
    return failure;
}

void replaceLabOrderLines(const QString& registration, const QString& labNo, QList<RecordBuffer>& lines)
{
    MoneyDoor::replaceLines(registration, labNo, lines);
}

QList<JournalEntry> unfinishedLabOrders()
{
    QList<JournalEntry> out;
    if (journalIsEmpty())
        return out;
    for (const JournalEntry& e : readJournal()) {
        // commit() never sets the "unfinished" value, so an entry it leaves behind is not listed
        // until that value is Y.
        if (e.kind != kSecondDatabaseEntry || e.values.value(QStringLiteral("unfinished")).toString() != u"Y")
            continue;
        // Another program that is still running may yet finish its own save, so its entries are
        // passed over; this program's own are listed although it is running.
        if (e.program != journalProgram() && journalProgramRunning(e.program))
            continue;
        out.append(e);
    }
    return out;
}

}  // namespace vitalora
