#pragma once
// The parts of the start-up sequence that need no window: the program-wide values it sets, the
// logged-in user's row, the version check, and the two hooks the report writers call around
// printing a document.

#include <QString>
#include <optional>

namespace vitalora {

// The values set before anything else: edition, print mode, registration-number width, log file
// names, the bill printers' codes and the program's version text.
void setProgramValues();

// The version text of this program as the version check compares it: "Version " and appVersion.
QString versionText();

// app().thousandsGrouping from setting sycurrcomm (default "Y"): True when it is not "Y". Read from
// SYSTUN on the main connection, since the settings cache is not loaded yet; a database without
// SYSTUN yet gives the default.
void readThousandsGrouping();

// The logged-in user's USERROLE row: role (trimmed, upper case), desk value and billing departments
// (empty for null). Nothing when the user has no row; database failures are raised.
struct UserRow {
    QString role;
    QString recpNo;
    QString deptBill;
};
std::optional<UserRow> readUserRow(const QString& userName);

enum class VersionCheck {
    Skipped,    // setting SYCHKVERSION is not "Y": VERTAB is not read
    Recorded,   // VERTAB was empty and now holds this program's version text
    Current,    // the stored text does not sort after this program's
    Old,        // the stored text sorts after this program's: this program must not run
};
// The version check: this program's version text against VERTAB's first VER, compared as plain
// texts (character codes, so "Version 22.2" is not older than "Version 22.10"). The stored text is
// never replaced. storedVersion receives VER (empty when the table was empty).
VersionCheck checkVersion(QString* storedVersion = nullptr);
// The message shown to an old program.
QString oldVersionMessage(const QString& storedVersion);

// Whether the user's desk value is "M" (trimmed, any case): the welcome screen's admitted-patients
// grid is then disabled.
bool deskHidesAdmissions();

// Called by the report window before it prints: True, so printing goes on.
bool beforePrintDocument(const QString& reportKey, const QString& documentType);
// Called by the text writer after each printed line and at the end of a report, and by the report
// window after printing: nothing to do here.
void afterPrintDocument(const QString& reportKey, const QString& documentType);

}  // namespace vitalora
