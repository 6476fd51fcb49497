#pragma once
// The report headings and page margins taken from the settings, and the print-layout items of a
// print code in PAGESET.

#include <QString>

namespace vitalora {

// Sets app().pageTop (sytop), headLines (syhead1 to syhead4, trimmed) and pageLeft (syleft) from the
// settings cache; the margins rounded to whole numbers, halves to the even one. When a setting is
// missing from the cache or a margin falls outside -32768..32767, all six fall back together: four
// lines of one blank, top 2000, left 1000. Never raises.
void loadPageHeadSettings();

// Seeds the 21 items of a print code (HEAD1-8, FOOT1-8, PGLEN, PGLEFT, PGTOP, SYRECEIPT "OPD
// RECEIPT", SYREFBY "REFERRED BY") when PAGESET has no row of that code; a code with any row gets
// none. Errors go to the caller.
void createPageSetItems(const QString& code);

// Inserts one PAGESET row (ttype empty).
void insertPageSetItem(const QString& code, const QString& item, const QString& value, const QString& description);

}  // namespace vitalora
