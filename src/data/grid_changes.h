#pragma once
// What a grid that keeps a set of stored rows (the rate grids, the cut grids, the side grids of the
// masters) saves: the rows the clerk added, changed or removed in this window since it was loaded,
// never the whole set it loaded. Each row is known by its key (what it is stored under) and carries
// one text of what it stores (a row the grid shows but that stores nothing is left out: no row). The
// save, inside its transaction and after the lock that makes two desks' saves queue, reads what the
// database holds now in the same form and asks gridRowsToWrite which keys to write:
// - a row the clerk did not touch is not written, so another desk's change to it stays;
// - a row the clerk changed is written when the database still holds what the window loaded (or
//   already what the clerk typed, which needs no write);
// - a row changed here and, differently, on another desk is a clash: nothing is saved, the clerk is
//   told both values, and the window takes the other desk's values as loaded for those rows, so
//   that the clerk's next save writes the values on the screen.
// After a save that keeps the window open, what it typed is what it loaded.

#include "data/error.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace vitalora {

struct GridRowValue {
    QString label; // how the clerk knows the row (a code and a name)
    QString value; // what the row stores, as one text that is equal for equal rows
};
// By key (trimmed, in capitals); a key that is absent has no row.
using GridRowValues = QMap<QString, GridRowValue>;

// The refusal of a save that met a clash (error 1122): its description names each clashing row with
// both values, for the form to show as it stands.
class GridRowClash : public Error {
public:
    using Error::Error;
};

// The key of a code as the maps hold it.
QString gridRowKey(const QString& code);

// A set of row keys, walked in key order (the order a save takes its rows' locks in, so that two
// desks take them alike) and asked for one key by a binary search, not a walk.
class GridKeys {
public:
    GridKeys() = default;
    GridKeys(std::initializer_list<QString> keys);
    // Adds the key where its order puts it (at the end, without a search, when it comes after the
    // last); a key already held is held once.
    void insert(const QString& key);
    bool contains(const QString& key) const;
    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }
    QStringList::const_iterator begin() const { return keys_.cbegin(); }
    QStringList::const_iterator end() const { return keys_.cend(); }
    const QStringList& toList() const { return keys_; }
    bool operator==(const GridKeys& other) const = default;

private:
    QStringList keys_; // ascending, each once
};

// The keys whose typed value differs from the loaded one: the rows the clerk changed, whose locks
// a save takes before it reads what is stored.
GridKeys changedGridKeys(const GridRowValues& loaded, const GridRowValues& typed);

// The keys to write: typed differs from loaded and from stored. On a clash raises GridRowClash
// after loaded took the stored values of the clashing keys.
GridKeys gridRowsToWrite(GridRowValues& loaded, const GridRowValues& typed, const GridRowValues& stored);

} // namespace vitalora
