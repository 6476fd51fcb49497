#pragma once
// The tokens the template field picker (FRMSET) offers, category by category, and the wrapping of
// a token by the alignment dialog (frmalign). No widgets: the forms are in template_field_form.h.

#include <QString>
#include <QStringList>
#include <QVector>

namespace vitalora {

// One row of the picker's field list: caption ("Field Name"), token ("Syntax") and type ("D", "N",
// "C" or empty).
struct TemplateField {
    QString caption;
    QString syntax;
    QString type;
    bool operator==(const TemplateField&) const = default;
};

// The categories in the order of the picker's list; the row number chooses the fields.
const QStringList& templateFieldCategories();
enum TemplateCategory { CategoryClient, CategoryItem, CategoryBill, CategoryBilltr, CategoryBillHeads,
                        CategoryStatic, CategoryDetailed };

// The fields of a category. A table category lists one field per column of the table (read
// without rows) with its date, number or text token; a table the schema lacks lists nothing. The
// bill heads come from billhduse (tc "SA") with their kind in billhdma, two rows each.
QVector<TemplateField> templateCategoryFields(int category);

// Whether a table category's table is there to read (the picker colours such a category).
bool isTableCategory(int category);

enum class TokenAlignment { Left, Right, Center };

// The token wrapped for a field of the width (a width of 0 or less, or no number, counts 1):
// a caption that is not all blanks goes after every "{" as " &&caption&&", and every "}" becomes
// "@'width'|r_padl}" (left), r_padr (right) or r_padc (centre). A token without braces comes back
// unchanged.
QString alignToken(const QString& token, const QString& widthText, const QString& caption, TokenAlignment alignment);

}  // namespace vitalora
