#pragma once
// What the about box, the connection information box and the room-days help window show, and the
// plain text of a rich-text document; no widgets.

#include <QString>

namespace vitalora {

// The program's folder, "/" and its file name without extension.
QString programPathText();
// The default database the main connection names: the file of a SQLite database, the database on
// a server. Raises when no connection is open or it names none.
QString connectedDatabaseName();
// The operating system as the platform names it.
QString operatingSystemText();

// The room-days help page: the room checkout types with one worked example each.
QString roomDaysHelpPage();
// Writes the page to roomRate.html in the program folder, replacing it, and returns the file's
// path; raises error 75 when the file cannot be written.
QString writeRoomDaysHelpPage();

// The plain text of a rich-text (RTF) document: groups that hold no text (font and colour
// tables, style sheets, pictures, \*-destinations) are left out, \par and \line end a line, \tab is
// a tab, \'hh and \uN give their characters. An empty text gives an empty text.
QString plainTextOfRtf(const QString& rtf);

}  // namespace vitalora
