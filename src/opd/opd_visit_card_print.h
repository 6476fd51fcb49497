#pragma once
// The small text cards of one OPD visit: the visit card (OPD type in double width, date and user,
// the visit kind with the charge, registration and patient code, name, sex and age, consultant
// with department and days, panel, empty lines and the card's expiry) and the cancelled-OPD slip
// (the same head with "Cancel OPD", no department, empty lines or expiry). Both go to the text
// writer, or to the report window when preview is asked for.

#include <QString>

namespace vitalora {

// Margins and page length from settings syopdcleft, syopdctop and syopdcpgln (the report window
// takes the shared top margin and no page length); syopdcskft empty lines before the expiry line,
// which an OPD type "5" leaves out. A charge line of the visit with no date or item code raises an
// error before anything is printed.
void printOpdVisitCard(const QString& patno, qint16 visitNo, bool preview);

// The slip keeps the writer's own margins and page length.
void printCancelOpdSlip(const QString& patno, qint16 visitNo, bool preview);

}  // namespace vitalora
