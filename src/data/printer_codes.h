#pragma once
// Text printers: the ESC/P control strings that bills, receipts and text reports embed
// (app().printerCodes), the one-letter line codes of report and bill lines, the printer words of
// print templates, and the bytes that go to the printer in its code page.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace vitalora {

// The mark in a report heading line that asks for the printer's own font.
inline const QString kDosFont = QStringLiteral("<DOSFONT>");

// The form feed that ends a page of a text printer.
inline const QString kFormFeed = QString(QChar(12));

// Sets app().printerCodes; the combined codes are built from the single ones.
void initPrinterCodes();

// The bold on and off codes of the current printer (app().printerCodes).
QString boldOn();
QString boldOff();

// The line with its leading print-control letter applied. W is setting syrepwdlndo (read on every
// call; 75 when it is not set or not a width from 1 to 32767), H is W / 2 rounded half to even:
//   B  bold, the text trimmed and centred in W      b  bold, the first W characters as they stand
//   E  wide and bold, centred in H                  e  wide, the first H characters, no trailing blanks
//   X  enlarged, centred in H                       x  enlarged, the first (W - 1) / 2 characters
//   L  enlarged bold, centred in H                  l  enlarged bold, the first H characters
//   C, $  centred in W, no codes
// Any other first character (and an empty line): the line unchanged.
QString applyLineCode(const QVariant& line);

// The control string for a printer word of a print template (SB, EB, EXSB, EXEB, COMPRESS, NORMAL,
// ENLARGE, CANCELENLARGE, S_UL, E_UL, CPI96; any letter case); an empty text for any other word.
QString printerCodeForWord(const QVariant& word);

// The text as the printer takes it: bytes in the printer's code page ("IBM437", "windows-1252",
// ...), each control code (0 to 31 and 127) as its own byte in every code page. A character the
// code page lacks becomes "?", and so does a surrogate without its partner. An unknown code page
// raises error 5.
QByteArray printerBytes(const QString& text, const QByteArray& codePage = QByteArrayLiteral("IBM437"));

}  // namespace vitalora
