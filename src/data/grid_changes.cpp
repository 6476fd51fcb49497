/*
 * Compares a grid's rows as loaded, as typed and as now stored, to find which keys to write and
 * which another save has changed meanwhile. One ordered walk over the loaded and typed maps feeds
 * both the plain change list and the three-way check. A clash throws instead of returning keys,
 * after moving the loaded values up to the stored ones, so the caller must keep that map for the
 * next save.
 */
#include "data/grid_changes.h"

#include <algorithm>

namespace vitalora {

namespace {

constexpr int kClashesShown = 10;

// For messages only: a missing row and an empty value both read "none", just as valueOf() makes
// them compare equal.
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

// Calls each(key, loaded value, typed value) for every key of either map, in key order: one walk
// of both, as each map is held in key order.
template <typename Each>
void forEachKey(const GridRowValues& loaded, const GridRowValues& typed, Each each)
{
    auto l = loaded.constBegin();
    auto t = typed.constBegin();
    static const QString none;
    while (l != loaded.constEnd() || t != typed.constEnd()) {
        if (t == typed.constEnd() || (l != loaded.constEnd() && l.key() < t.key())) {
            each(l.key(), l->value, none);
            ++l;
        } else if (l == loaded.constEnd() || t.key() < l.key()) {
            each(t.key(), none, t->value);
            ++t;
        } else {
            each(l.key(), l->value, t->value);
            ++l;
            ++t;
        }
    }
}

QString labelOf(const GridRowValues& typed, const GridRowValues& loaded, const QString& key)
{
    // The typed label wins; a blank one falls back to the loaded label, then to the key itself.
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

GridKeys::GridKeys(std::initializer_list<QString> keys)
{
    for (const QString& key : keys)
        insert(key);
}

void GridKeys::insert(const QString& key)
{
    // Keys arriving in ascending order are appended without a search. Past this test the last key
    // is not below the new one, so lower_bound cannot return end() and reading *at is valid.
    if (keys_.isEmpty() || keys_.last() < key) {
        keys_.append(key);
        return;
    }
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (*at != key)
        keys_.insert(at, key);
}

bool GridKeys::contains(const QString& key) const
{
    return std::binary_search(keys_.cbegin(), keys_.cend(), key);
}

GridKeys changedGridKeys(const GridRowValues& loaded, const GridRowValues& typed)
{
    GridKeys changed;
    // A key present in one map with an empty value and absent from the other is no change.
    forEachKey(loaded, typed, [&](const QString& key, const QString& before, const QString& now) {
        if (before != now)
            changed.insert(key);
    });
    return changed;
}

GridKeys gridRowsToWrite(GridRowValues& loaded, const GridRowValues& typed, const GridRowValues& stored)
{
    GridKeys write;
    QStringList clashes;
    // The clashing keys take the stored values as loaded after the walk, which walks loaded.
    QStringList clashing;
    forEachKey(loaded, typed, [&](const QString& key, const QString& before, const QString& now) {
        // A row not edited here is left out even when its stored value has moved on, so the other
        // change survives.
        if (now == before)
            return;
        const QString there = valueOf(stored, key);
        // The typed value is already stored, so there is neither a write nor a clash.
        if (now == there)
            return;
        if (there == before) {
            write.insert(key);
            return;
        }
        // The message lists ten clashes and then one "..."; clashing still collects every key,
        // since all of them need their loaded value renewed.
        if (clashes.size() < kClashesShown)
            clashes.append(labelOf(typed, loaded, key) + QStringLiteral(": saved there ") + shown(stored, key) +
                           QStringLiteral("; on this screen ") + shown(typed, key));
        else if (clashes.size() == kClashesShown)
            clashes.append(QStringLiteral("..."));
        clashing.append(key);
    });
    // This must precede the throw. With loaded 5, typed 7 and stored 6 the first save clashes and
    // loaded becomes 6; if stored is still 6 on the next save, it equals loaded and 7 is written.
    for (const QString& key : clashing) {
        if (const auto found = stored.constFind(key); found != stored.constEnd())
            loaded.insert(key, *found);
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
