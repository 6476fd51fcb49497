#pragma once
// A C library opened when a feature first needs it, not at every start of the program: the library
// and the ones it brings stay out of every process (the program's, each test's) that never uses
// the feature. Each function is taken by its name, with the type of its declaration in the
// library's own header.

#include <QLibrary>
#include <QString>

namespace vitalora {

class LateLibrary {
public:
    LateLibrary(const QString& name, int version) : library_(name, version) { loaded_ = library_.load(); }

    template <typename Function>
    void take(Function& function, const char* name)
    {
        function = loaded_ ? reinterpret_cast<Function>(library_.resolve(name)) : nullptr;
        if (loaded_ && !function && missing_.isEmpty())
            missing_ = QString::fromLatin1(name);
    }

    // Empty when the library is open and has every function taken from it; else why not.
    QString failure() const
    {
        if (!loaded_)
            return library_.errorString();
        if (!missing_.isEmpty())
            return QStringLiteral("%1 has no %2").arg(library_.fileName(), missing_);
        return QString();
    }

private:
    QLibrary library_;
    bool loaded_ = false;
    QString missing_;
};

}  // namespace vitalora
