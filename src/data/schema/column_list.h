#pragma once
// Column definition texts as the schema registry takes them, written once per column:
// "code char(8) not null" becomes "code,code char(8) not null". The word $patno stands for the
// registration-number type, char(app().patnoWidth).

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace vitalora {

QStringList columnList(std::initializer_list<const char*> definitions);
// The same for definitions built at run time (numbered columns).
QStringList columnList(const QStringList& definitions);

}  // namespace vitalora
