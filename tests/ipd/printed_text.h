#pragma once
// What a print writes to the text file answered in its printer dialog, with today's date and the
// clock masked so that it compares with a golden file; empty when nothing was written.

#include "../billing/scripted_form_opener.h"

#include "data/main_procedures.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <functional>

namespace vitalora::test {

inline QByteArray printedText(const std::function<void()>& run, const QString& file)
{
    QFile::remove(file);
    ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), file}});
    run();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd/MMM/yyyy")), QStringLiteral("<today>"));
    static const QRegularExpression clock(QStringLiteral("Time : \\d\\d:\\d\\d:\\d\\d"));
    return text.replace(clock, QStringLiteral("Time : <now>")).toLatin1();
}

// The same for a routine called by name.
inline QByteArray printedByName(const char* routine, const QVariantList& arguments, const QString& file)
{
    return printedText([&] { mainProcedures().call(QString::fromLatin1(routine), arguments); }, file);
}

}  // namespace vitalora::test
