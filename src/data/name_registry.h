#pragma once
// Functions called by name (the check and add-new libraries, expression functions, report
// methods): a registry keyed by name, compared without regard to case. Registries are filled by
// explicit registerAll() calls at start-up and in test set-up.

#include "data/error.h"

#include <QHash>
#include <QString>
#include <functional>

namespace vitalora {

template <typename Signature>
class NameRegistry;

template <typename R, typename... Args>
class NameRegistry<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit NameRegistry(QString libraryName) : libraryName_(std::move(libraryName)) {}

    void add(const QString& name, Function fn) { functions_.insert(name.toCaseFolded(), std::move(fn)); }
    bool has(const QString& name) const { return functions_.contains(name.toCaseFolded()); }
    const Function* find(const QString& name) const
    {
        auto it = functions_.constFind(name.toCaseFolded());
        return it == functions_.cend() ? nullptr : &*it;
    }
    void clear() { functions_.clear(); }

    // Calls the function; error 438 when the library has no such function.
    R call(const QString& name, Args... args) const
    {
        const Function* fn = find(name);
        if (!fn)
            throw Error(err::MethodMissing, QStringLiteral("Object doesn't support this property or method"),
                        libraryName_ + QLatin1Char('.') + name);
        return (*fn)(std::forward<Args>(args)...);
    }

    const QString& libraryName() const { return libraryName_; }

private:
    QString libraryName_;
    QHash<QString, Function> functions_;
};

}  // namespace vitalora
