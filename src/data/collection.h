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

    void add(T value, const QString& key = {})
    {
        if (!key.isEmpty()) {
            const QString folded = fold(key);
            if (index_.contains(folded))
                throw Error(err::DuplicateKey, QStringLiteral("This key is already associated with an element of this collection"));
            index_.insert(folded, count());
        }
        entries_.push_back(Entry{key, std::move(value)});
    }

    bool contains(const QString& key) const { return index_.contains(fold(key)); }

    T& item(qsizetype position) { return entries_[checkedPosition(position)].value; }
    const T& item(qsizetype position) const { return entries_[checkedPosition(position)].value; }
    T& item(const QString& key) { return entries_[positionOf(key)].value; }
    const T& item(const QString& key) const { return entries_[positionOf(key)].value; }

    // The item under the key, or nullptr.
    T* find(const QString& key)
    {
        auto it = index_.constFind(fold(key));
        return it == index_.cend() ? nullptr : &entries_[*it].value;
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
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    qsizetype checkedPosition(qsizetype position) const
    {
        if (position < 1 || position > count())
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        return position - 1;
    }
    qsizetype positionOf(const QString& key) const
    {
        auto it = index_.constFind(fold(key));
        if (it == index_.cend())
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        return *it;
    }
    void reindex()
    {
        index_.clear();
        for (qsizetype i = 0; i < count(); ++i)
            if (!entries_[i].key.isEmpty())
                index_.insert(fold(entries_[i].key), i);
    }

    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

}  // namespace vitalora
