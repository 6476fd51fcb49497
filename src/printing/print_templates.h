#pragma once
// The print templates of the text printers (BILLSETT, one row per template code): loading one,
// storing one in place of what its code held, and exporting the whole table. The template editor
// (print_template_form.h) shows and edits them; the printers expand their lines
// (template_expansion.h).

#include <QString>
#include <optional>

namespace vitalora {

struct PrintTemplate {
    QString code;
    QString deschead;       // header lines
    QString descnxthead;    // next-page header lines
    QString descbody;       // detail lines
    QString descfoot;       // footer lines
    QString descOTHER;
    QString descnxtfoot;    // page footer lines
    QString lastpgfooter;   // last-page footer lines
    double detlen = 0;      // line the details area ends on; 0 none
    double pgln = 0;        // page length in lines; 0 the writer's own
    double pgtop = 0;
    double pglft = 0;
    double lastpgftln = 0;
};

// The stored template of the code; nothing when the code has no row. Texts come back exactly as
// stored (Null as an empty text), numbers Null as 0.
std::optional<PrintTemplate> loadPrintTemplate(const QString& code);

// Replaces every row of the template's code by one row holding it, in one transaction: a failure
// leaves the code's previous row in place. Texts are stored exactly as given.
void savePrintTemplate(const PrintTemplate& tpl);

// A stored text (lines separated by CR LF) as a text box holds it (lines separated by LF), and back.
QString plainLines(const QString& stored);
QString storedLines(const QString& plain);

// Writes every template code to BILLSETT.xml in the program folder (the table XML export), which
// ends with "Data exported to " and the file's path.
void exportPrintTemplates();

}  // namespace vitalora
