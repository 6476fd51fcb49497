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
        QString folded;   // the key as compared
    };

    qsizetype count() const { return static_cast<qsizetype>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }

    void add(T value, const QString& key = {})
    {
        QString folded;
        if (!key.isEmpty()) {
            folded = fold(key);
            if (indexOf(folded) >= 0)
                throw Error(err::DuplicateKey, QStringLiteral("This key is already associated with an element of this collection"));
            if (!index_.isEmpty() || count() >= kLinearLimit) {
                indexAll();
                index_.insert(folded, count());
            }
        }
        entries_.push_back(Entry{key, std::move(value), std::move(folded)});
    }

    bool contains(const QString& key) const { return indexOf(fold(key)) >= 0; }

    T& item(qsizetype position) { return entries_[checkedPosition(position)].value; }
    const T& item(qsizetype position) const { return entries_[checkedPosition(position)].value; }
    T& item(const QString& key) { return entries_[positionOf(key)].value; }
    const T& item(const QString& key) const { return entries_[positionOf(key)].value; }

    // The item under the key, or nullptr.
    T* find(const QString& key)
    {
        const qsizetype at = indexOf(fold(key));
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
        // Keys are nearly always plain ASCII codes: lower-case those without the full folding.
        QString out = key;
        for (QChar& c : out) {
            const char16_t u = c.unicode();
            if (u >= 0x80)
                return key.toCaseFolded();
            if (u >= 'A' && u <= 'Z')
                c = QChar(u + 32);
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
        const qsizetype at = indexOf(fold(key));
        if (at < 0)
            throw Error(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        return at;
    }
    // Small collections (record buffers) are searched in order; larger ones (the settings cache)
    // through a hash built once they grow past the limit.
    static constexpr qsizetype kLinearLimit = 16;
    qsizetype indexOf(const QString& folded) const
    {
        if (folded.isEmpty())
            return -1;
        if (!index_.isEmpty()) {
            auto it = index_.constFind(folded);
            return it == index_.cend() ? -1 : *it;
        }
        for (qsizetype i = 0; i < count(); ++i)
            if (entries_[i].folded == folded)
                return i;
        return -1;
    }
    void indexAll()
    {
        if (!index_.isEmpty())
            return;
        for (qsizetype i = 0; i < count(); ++i)
            if (!entries_[i].folded.isEmpty())
                index_.insert(entries_[i].folded, i);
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
