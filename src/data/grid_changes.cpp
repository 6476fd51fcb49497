#include "data/grid_changes.h"

namespace vitalora {

namespace {

constexpr int kClashesShown = 10;

QString shown(const GridRowValues& rows, const QString& key)
{
    const auto found = rows.constFind(key);
    return found == rows.constEnd() || found->value.isEmpty() ? QStringLiteral("none") : found->value;
}

QString valueOf(const GridRowValues& rows, const QString& key)
{
    const auto found = rows.constFind(key);
    return found == rows.constEnd() ? QString() : found->value;
}

QString labelOf(const GridRowValues& typed, const GridRowValues& loaded, const QString& key)
{
    for (const GridRowValues* rows : {&typed, &loaded})
        if (const auto found = rows->constFind(key); found != rows->constEnd() && !found->label.trimmed().isEmpty())
            return found->label.trimmed();
    return key;
}

} // namespace

QString gridRowKey(const QString& code)
{
    return code.trimmed().toUpper();
}

QStringList changedGridKeys(const GridRowValues& loaded, const GridRowValues& typed)
{
    QStringList keys = loaded.keys() + typed.keys();
    keys.sort();
    keys.removeDuplicates();
    QStringList changed;
    for (const QString& key : keys)
        if (valueOf(loaded, key) != valueOf(typed, key))
            changed.append(key);
    return changed;
}

QStringList gridRowsToWrite(GridRowValues& loaded, const GridRowValues& typed, const GridRowValues& stored)
{
    QStringList keys = loaded.keys() + typed.keys();
    keys.sort();
    keys.removeDuplicates();
    QStringList write;
    QStringList clashes;
    for (const QString& key : keys) {
        const QString before = valueOf(loaded, key);
        const QString now = valueOf(typed, key);
        const QString there = valueOf(stored, key);
        if (now == before || now == there)
            continue;
        if (there == before) {
            write.append(key);
            continue;
        }
        if (clashes.size() < kClashesShown)
            clashes.append(labelOf(typed, loaded, key) + QStringLiteral(": saved there ") + shown(stored, key) +
                           QStringLiteral("; on this screen ") + shown(typed, key));
        else if (clashes.size() == kClashesShown)
            clashes.append(QStringLiteral("..."));
        if (stored.contains(key))
            loaded.insert(key, stored.value(key));
        else
            loaded.remove(key);
    }
    if (!clashes.isEmpty())
        throw GridRowClash(
            err::StatementFailed,
            QStringLiteral("Another desk changed these rows after this window loaded them, so nothing was "
                           "saved:\n") +
                clashes.join(u'\n') + QStringLiteral("\nSave again to store the values on this screen."),
            QStringLiteral("gridRowsToWrite"));
    return write;
}

} // namespace vitalora
