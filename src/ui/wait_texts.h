#pragma once
// The texts of the wait windows msgform and frmwaitcap.

#include <QString>

namespace vitalora {

// msgform's main line: "Importing Table " followed by the table name in capitals and "...".
QString msgformMainLine(const QString& tname);

// Whether msgform shows its footer: only for a footer text that is not blank.
bool msgformShowsFooter(const QString& ftrcaption);

// frmwaitcap's spinner, one step on: "/" to "-", "-" to "\", "\" to "_", "_" to "/"; any other
// text stays as it is.
QString nextSpinnerText(const QString& current);

}  // namespace vitalora
