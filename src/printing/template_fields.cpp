/*
 * Builds the lists of tokens that can be put into a print template and wraps a token with a
 * caption and padding. templateCategoryFields chooses by category number between the columns of a
 * database table, the bill heads stored in two tables, and two fixed lists. The category number is
 * also the row in templateFieldCategories and, for the first four, the index in tableOf, so these
 * orders must change together. The lists are built anew on each call, and the database ones follow
 * the schema as it is then. alignToken is plain text work and needs no database.
 */
#include "printing/template_fields.h"

#include "data/ado_types.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <cmath>

namespace vitalora {

namespace {

// Covers the first four values of TemplateCategory, in the same order. Other numbers, negative
// ones included, give an empty text, which isTableCategory reads as "no table".
QString tableOf(int category)
{
    static const QStringList tables{QStringLiteral("Client"), QStringLiteral("Item"), QStringLiteral("Bill"),
                                    QStringLiteral("Billtr")};
    return category >= 0 && category < tables.size() ? tables[category] : QString();
}

// The field's value stands in position 0 and "@" puts the format into position 1, where
// r_mydateformat finds it. A column BDATE of Bill becomes
// {[Bill.BDATE]@'dd/MMM/yyyy'|r_mydateformat}.
QString dateToken(const QString& table, const QString& field)
{
    return QStringLiteral("{[") + table + u'.' + field + QStringLiteral("]@'dd/MMM/yyyy'|r_mydateformat}");
}
QString numberToken(const QString& table, const QString& field)
{
    return QStringLiteral("{[") + table + u'.' + field + QStringLiteral("]@'2'|r_myformat}");
}
// No function is called here, so the value is printed with the default formatting of the field
// reference.
QString textToken(const QString& table, const QString& field)
{
    return QStringLiteral("{[") + table + u'.' + field + QStringLiteral("]}");
}

// The table must exist, since the result of findTable is used without a test;
// templateCategoryFields asks isTableCategory first. The tokens carry the category's spelling of
// the table, while the query uses the schema's.
QVector<TemplateField> tableFields(const QString& table)
{
    QVector<TemplateField> fields;
    // The condition 1=2 is never true, so the query brings the column names and types without
    // reading a row.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ") +
                                                   dbConnection().findTable(table)->name + QStringLiteral(" where 1=2")));
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const Field& f = rs.field(i);
        // Dates are tested before numbers, and whatever is neither of the two is listed as text,
        // "C".
        if (isDateType(f.type))
            fields.append({f.name, dateToken(table, f.name), QStringLiteral("D")});
        else if (isNumericType(f.type))
            fields.append({f.name, numberToken(table, f.name), QStringLiteral("N")});
        else
            fields.append({f.name, textToken(table, f.name), QStringLiteral("C")});
    }
    return fields;
}

// Gives two rows for each bill head, the value and a companion below it. A numeric head with code
// "FRT" gives {[Billhd.FRT]@'2'|r_myformat} and then {Don't print if zero FRT}.
QVector<TemplateField> billHeadFields()
{
    QVector<TemplateField> fields;
    const QString heads = QStringLiteral("billhduse");
    // Both tables are needed, one for the codes and one for their kinds; if either is absent the
    // category is simply empty.
    if (!dbConnection().findTable(heads) || !dbConnection().findTable(QStringLiteral("billhdma")))
        return fields;
    // This is the prefix under which the template expansion looks up bill-head rows, not the table
    // queried below.
    const QString table = QStringLiteral("Billhd");
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from billhduse where tc = 'SA'")));
    // The loop advances a copy because rs is const.
    for (Recordset row = rs; !row.eof(); row.moveNext()) {
        const QString code = nullToText(row.value(QStringLiteral("BCODE")));
        // The kind is looked up for each head with the code as stored, blanks included; the
        // trimmed form is used only inside the tokens, so padding does not end up between the
        // brackets.
        const QString kind = lookupField(QStringLiteral("code"), code, QStringLiteral("billhdma"), QStringLiteral("type"));
        const QString bare = code.trimmed();
        if (kind == u"D") {
            fields.append({code, dateToken(table, bare), QStringLiteral("D")});
            // A date head has no condition to offer, so an empty row keeps the count at two per
            // head.
            fields.append(TemplateField());
        } else if (kind == u"N") {
            fields.append({code, numberToken(table, bare), QStringLiteral("N")});
            fields.append(TemplateField{{}, QStringLiteral("{Don't print if zero ") + bare + u'}', {}});
        } else {
            // Anything but exactly "D" or "N" lands here, so a head with an empty or unknown kind
            // is offered as text.
            fields.append({code, textToken(table, bare), QStringLiteral("C")});
            fields.append(TemplateField{{}, QStringLiteral("{Don't print if blank ") + bare + u'}', {}});
        }
    }
    return fields;
}

// Tokens that depend on no table. Those with 'm^...' are quoted literals resolved as template
// variables; the others are fixed phrases in braces. The type only fills the list's third column
// and has no effect on the token.
QVector<TemplateField> staticFields()
{
    const QString n = QStringLiteral("N");
    return {
        {QStringLiteral("Invoice Heading"), QStringLiteral("{'m^invoicecaption'}"), n},
        {QStringLiteral("Sales Tax Caption"), QStringLiteral("{'m^staxcaption'}"), n},
        {QStringLiteral("Sales Tax Catgeory"), QStringLiteral("{'m^staxcat'}"), n},
        {QStringLiteral("TIN or CST No."), QStringLiteral("{'m^tincstno'}"), n},
        {QStringLiteral("TIN and CST No."), QStringLiteral("{'m^tinandcstno'}"), n},
        {QStringLiteral("Amount in Words"), QStringLiteral("{Amount in Words}"), {}},
        {QStringLiteral("Against Form"), QStringLiteral("{Against form}"), {}},
        {QStringLiteral("Cash/Credit Bill"), QStringLiteral("{Cash/Credit Bill}"), {}},
        {QStringLiteral("Taxable Amount"), QStringLiteral("{'m^TaxableAmount'}"), {}},
        {QStringLiteral("Don't print if not reqd Taxable Amount"), QStringLiteral("{Don't Print if not reqd Taxable Amount}"),
         {}},
        {QStringLiteral("Running Total"), QStringLiteral("{'m^RUNTOT'}"), {}},
    };
}

// Each pair is a caption and a variable name, and the name is wrapped as a quoted literal:
// "manName" becomes {'m^manName'}. A new entry needs only its pair; both texts are read as
// Latin-1.
QVector<TemplateField> detailedFields()
{
    static const char* const list[][2] = {
        {"Sale Tax Caption", "STAXCAPTION"},
        {"Invoice Caption", "INVOICECAPTION"},
        {"Tax Category", "staxcat"},
        {"TinNo or CSTNo", "TINCSTNO"},
        {"Tin No and CST No", "TINandCSTNO"},
        {"Taxable Amount", "TaxableAmount"},
        {"Purchase Bill Excise Rate", "purExRt"},
        {"Purchase Bill Cess Rate", "purCessRt"},
        {"ManuFacturer/Importer as", "MANAS"},
        {"ManuFacturer Name", "manName"},
        {"ManuFacturer Address Line 1", "manAddr1"},
        {"ManuFacturer Address Line 2", "manAddr2"},
        {"ManuFacturer Address Line 3", "manAddr3"},
        {"ManuFacturer Excise No", "cExRegNO"},
        {"ManuFacturer Range Address", "RangeAdd"},
        {"ManuFacturer CST No", "CSTNO"},
        {"ManuFacturer division", "Div"},
        {"ManuFacturer ECCNO", "eccNo"},
        {"ManuFacturer Invoice No", "EXINVNO"},
        {"ManuFacturer Invoice Date", "EXINVDATE"},
        {"ManuFacturer Rate", "EXINVRATE"},
        {"ManuFacturer Unit", "EXINVUT"},
        {"ManuFacturer Excise Duty", "exduty"},
        {"ManuFacturer Accessible Value", "BASICVAL"},
        {"ManuFacturer CVD Amount", "manCVD"},
        {"ManuFacturer RG23 Entry", "RG23D"},
        {"ManuFacturer RG23 PageNo", "RG23DENT"},
        {"ManuFacturer Qty", "MANQTY"},
        {"ManuFacturer Cess rate", "MANCESSRT"},
        {"ManuFacturer Cess Amt", "MANCESSAMT"},
        {"ManuFacturer Addl Cess Rate", "MANADDLCESSRT"},
        {"ManuFacturer Addl Cess Amount", "MANADDLCESSAMT"},
        {"Who is this Manufactures/Supplier", "whoIsThis"},
        {"Supplier Name", "SUPNAME"},
        {"Supplier CVD", "SUPCVD"},
        {"Supplier Address Line 1", "SUPADDR1"},
        {"Supplier Address Line 2", "SUPADDR2"},
        {"Supplier Address Line 3", "SUPADDR3"},
        {"Supplier Invoice No", "SUPEXINVNO"},
        {"Supplier Invoice Date", "SUPEXINVDATE"},
        {"Supplier Unit", "SUPEXINVUT"},
        {"Supplier Rate", "SUPEXINVRATE"},
        {"Supplier Excise Duty", "SUPEXDUTY"},
        {"Supplier Cess Rate", "SUPCESSRT"},
        {"Supplier Cess Amt", "SUPCESSAMT"},
        {"Supplier Addl Cess Rate", "SUPADDLCESSRT"},
        {"Supplier Addl Cess Amt", "SUPADDLCESSAMT"},
        {"Supplier Basic Value", "SUPBASICVAL"},
        {"Supplier ECC No", "SUPECCNO"},
        {"Supplier Excise Regn No.", "SUPcExRegNO"},
        {"Supplier division", "SUPDIV"},
        {"Supplier Range", "SUPRangeAdd"},
        {"Supplier Collectorate", "SUPcomm"},
        {"Supplier CST No", "SUPCSTNO"},
        {"Supplier GIR no", "SUPGIRNO"},
        {"Supplier RG23D", "SUPRG23D"},
        {"Supplier RG23D Entry no", "SUPRG23DENT"},
        {"Supplier Qty", "SUPQTY"},
    };
    QVector<TemplateField> fields;
    for (const auto& [caption, variable] : list)
        fields.append({QString::fromLatin1(caption),
                       QStringLiteral("{'m^") + QString::fromLatin1(variable) + QStringLiteral("'}"), {}});
    return fields;
}

}  // namespace

// The picker shows these in order and hands back the row number, so a new category needs its place
// here, in TemplateCategory and in the switch of templateCategoryFields.
const QStringList& templateFieldCategories()
{
    static const QStringList categories{QStringLiteral("Client"),           QStringLiteral("Item"),
                                        QStringLiteral("Bill"),             QStringLiteral("Billtr"),
                                        QStringLiteral("Other Bill Heads"), QStringLiteral("Static fields"),
                                        QStringLiteral("Detailed List")};
    return categories;
}

bool isTableCategory(int category)
{
    const QString table = tableOf(category);
    // The empty name is ruled out first, so the schema is asked only about real table categories.
    return !table.isEmpty() && dbConnection().findTable(table) != nullptr;
}

QVector<TemplateField> templateCategoryFields(int category)
{
    switch (category) {
    case CategoryClient:
    case CategoryItem:
    case CategoryBill:
    case CategoryBilltr:
        // The test protects tableFields, which cannot work without the table.
        return isTableCategory(category) ? tableFields(tableOf(category)) : QVector<TemplateField>();
    case CategoryBillHeads:
        return billHeadFields();
    case CategoryStatic:
        return staticFields();
    case CategoryDetailed:
        return detailedFields();
    // Also reached with -1, when the picker has no current category.
    default:
        return {};
    }
}

// Wraps by replacing braces, so a text with several tokens gets the caption and the padding in
// each. "{[Client.name]}" with width "20", caption "To" and Right becomes "{
// &&To&&[Client.name]@'20'|r_padr}".
QString alignToken(const QString& token, const QString& widthText, const QString& caption, TokenAlignment alignment)
{
    int width = 1;
    const double typed = toNumber(widthText);
    // Halves go to the even neighbour in the default rounding mode, so "12.5" gives 12 and "13.5"
    // gives 14. The cap is applied before the conversion to int, which keeps a huge entry in
    // range: "40000" gives 32767.
    if (typed > 0)
        width = int(std::min(std::nearbyint(typed), 32767.0));
    QString out = token;
    // Trimming only decides whether there is a caption; it is inserted with its blanks as typed.
    if (!caption.trimmed().isEmpty())
        out.replace(u'{', QStringLiteral("{ &&") + caption + QStringLiteral("&&"));
    const QString function = alignment == TokenAlignment::Left    ? QStringLiteral("r_padl")
                             : alignment == TokenAlignment::Right ? QStringLiteral("r_padr")
                                                                  : QStringLiteral("r_padc");
    // The padding call goes just before the closing brace and so runs last: in
    // {[Bill.amt]@'2'|r_myformat@'10'|r_padl} it pads the amount that r_myformat has already
    // formatted.
    out.replace(u'}', QStringLiteral("@'%1'|%2}").arg(width).arg(function));
    return out;
}

}  // namespace vitalora
