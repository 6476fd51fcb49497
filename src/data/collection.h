#pragma once
// An ordered collection with optional text keys compared without regard to case. Items are
// numbered from 1; a missing key raises error 5, a duplicate key error 457.

#include "data/error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace vitalora {

template <typename T = QVariant>
class Collection {
public:
    struct Entry {
        QString key;
        T value;
    };

    qsizetype count() const { return static_cast<qsizetype>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    void reserve(qsizetype items) { entries_.reserve(std::size_t(items)); }

    void add(T value, const QString& key = {})
    {
        if (!key.isEmpty()) {
            if (indexOfKey(key) >= 0)
                throw Error(err::DuplicateKey, QStringLiteral("This key is already associated with an element of this collection"));
            if (!index_.isEmpty() || count() >= kLinearLimit) {
                indexAll();
                index_.insert(fold(key), count());
            }
        }
        entries_.push_back(Entry{key, std::move(value)});
    }

    bool contains(const QString& key) const { return indexOfKey(key) >= 0; }

    T& item(qsizetype position) { return entries_[checkedPosition(position)].value; }
    const T& item(qsizetype position) const { return entries_[checkedPosition(position)].value; }
    T& item(const QString& key) { return entries_[positionOf(key)].value; }
    const T& item(const QString& key) const { return entries_[positionOf(key)].value; }

    // The item under the key, or nullptr.
    T* find(const QString& key)
    {
        const qsizetype at = indexOfKey(key);
        return at < 0 ? nullptr : &entries_[at].value;
    }
    const T* find(const QString& key) const { return const_cast<Collection*>(this)->find(key); }

    const QString& keyAt(qsizetype position) const { return entries_[checkedPosition(position)].key; }

    void remove(qsizetype position)
    {
        entries_.erase(entries_.begin() + checkedPosition(position));
        reindex();
    }
    void remove(const QString& key)
    {
        entries_.erase(entries_.begin() + positionOf(key));
        reindex();
    }
    void clear()
    {
        entries_.clear();
        index_.clear();
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static QString fold(const QString& key)
    {
        // Keys are nearly always plain ASCII codes: lower-case those without the full folding, and
        // copy only a key that changes.
        qsizetype first = 0;
        for (; first < key.size(); ++first) {
            const char16_t u = key[first].unicode();
            if (u >= 0x80)
                return key.toCaseFolded();
            if (u >= 'A' && u <= 'Z')
                break;
        }
        if (first == key.size())
            return key;
        QString out = key;
        for (qsizetype i = first; i < out.size(); ++i) {
            const char16_t u = out[i].unicode();
            if (u >= 0x80)
                return key.toCaseFolded();
            if (u >= 'A' && u <= 'Z')
                out[i] = QChar(u + 32);
        }
        return out;
    }

    qsizetype checkedPosition(qsizetype position) const
    {
        if (position < 1 || position > count())
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        return position - 1;
    }
    qsizetype positionOf(const QString& key) const
    {
        const qsizetype at = indexOfKey(key);
        if (at < 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        return at;
    }
    // Small collections (record buffers, a table's columns) are searched in order; larger ones (the
    // settings cache) through a hash built once they grow past the limit.
    static constexpr qsizetype kLinearLimit = 40;
    // The small form compares keys without folding copies of them (comparing without regard to
    // case folds both sides as fold() does); the hash holds the folded keys.
    qsizetype indexOfKey(const QString& key) const
    {
        if (key.isEmpty())
            return -1;
        if (!index_.isEmpty()) {
            auto it = index_.constFind(fold(key));
            return it == index_.cend() ? -1 : *it;
        }
        for (qsizetype i = 0; i < count(); ++i)
            if (sameKey(entries_[i].key, key))
                return i;
        return -1;
    }
    static bool sameKey(const QString& a, const QString& b)
    {
        if (a.isEmpty() || b.isEmpty())
            return false;
        // Two plain ASCII first letters that differ in any case settle it without the full comparison.
        const char16_t x = a.front().unicode(), y = b.front().unicode();
        if (x < 0x80 && y < 0x80 && (x | 0x20) != (y | 0x20))
            return false;
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    void indexAll()
    {
        if (!index_.isEmpty())
            return;
        for (qsizetype i = 0; i < count(); ++i)
            if (!entries_[i].key.isEmpty())
                index_.insert(fold(entries_[i].key), i);
    }
    void reindex()
    {
        index_.clear();
        if (count() > kLinearLimit)
            indexAll();
    }

    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

}  // namespace vitalora
