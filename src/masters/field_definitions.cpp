/*
 * Turns a master's field definitions into the records the entry form works with. The builders
 * append to collections whose keys are the running count as text, and addFieldDef also reads the
 * definition before it to number the rows, so definitions must be added in form order.
 * controlDefinition then copies one field into the form's own record, and refreshDecrip uses
 * lookupDescription to show the name behind a code.
 */
#include "masters/field_definitions.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"

#include <QFont>
#include <QRect>

namespace vitalora {

namespace {

QString nextKey(qsizetype count)
{
    return QString::number(count);
}


}  // namespace

// Fields A, B and C, with sameRow for C, get lasttop 1, 2 and 2, and C also gets topp 2. The first
// definition ignores sameRow because there is no row to share. An explicit topp plays no part in
// the numbering.
void addFieldDef(FieldList& fields, FldProps definition, bool sameRow)
{
    const qsizetype count = fields.count();
    if (count == 0) {
        definition.lasttop = 1;
    } else {
        const FldProps& previous = fields.item(nextKey(count - 1));
        if (sameRow) {
            definition.topp = previous.lasttop;
            definition.lasttop = previous.lasttop;
        } else {
            definition.lasttop = static_cast<qint16>(previous.lasttop + 1);
        }
    }
    fields.add(std::move(definition), nextKey(count));
}

void addGridColumn(GridColumns& columns, const QString& caption, bool enabled, const QString& leaveCheck,
                   qint16 size, qint16 type, const QString& validationCheck, const QString& listQuery)
{
    gridcols column;
    column.colcaption = caption;
    column.colenable = enabled;
    column.colValid = leaveCheck;
    column.colSize = size;
    column.colValidate = validationCheck;
    column.typ = type;
    column.comboquery = listQuery;
    columns.add(column, nextKey(columns.count()));
}

void addSelectColumn(SelectList& columns, const QString& column, const QString& caption)
{
    columns.add(rsSpec{column, caption.isEmpty() ? column : caption}, nextKey(columns.count()));
}

// The control pointers, currval and sno keep their empty defaults here.
txprops controlDefinition(const FldProps& field, int datatype, int definedSize)
{
    txprops c;
    c.customWidth = field.customWidth;
    c.isColorBox = field.isColorBox;
    c.specifiedheight = field.specifiedheight;
    c.iFontSize = field.iFontSize;
    c.isRTF = field.isRTF;
    c.isCheckBox = field.isCheckBox;
    c.comboqry = field.comboqry;
    c.iscombo = field.iscombo;
    c.cvalidate = field.cvalidate;
    c.cwhen = field.cwhen;
    c.tip = field.tip;
    c.helpid = field.helpid;
    c.topp = field.topp;
    c.lft = field.lft;
    c.cvalid = field.cvalid;
    c.mtable = field.mtable.isEmpty() ? QString() : field.mtable;
    c.key = field.key;
    c.visible = field.visible;
    c.CAPTION = field.CAPTION;
    c.FONTNAME = field.FONTNAME;
    c.csource = field.fldname;
    c.datatype = datatype;
    // A size of 250 is kept and 251 becomes 0, which also keeps a large size from overflowing the
    // 16-bit member.
    c.lenc = static_cast<qint16>(definedSize > 250 ? 0 : definedSize);
    c.isPassword = field.isPassword;
    return c;
}

QString lookupDescription(const QString& table, const QString& code)
{
    // The table name comes from a master definition; the code is bound.
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select name from ") + table + QStringLiteral(" where code = ?"), {code}));
    if (rs.eof())
        return {};
    return nullToText(rs.value(0), QString()).trimmed();
}

void txprops::refreshDecrip()
{
    const QString description = currval.trimmed().isEmpty() ? QString() : lookupDescription(mtable, currval);
    if (!descrpcont)
        return;
    QRect geometry = descrpcont->property("geometry").toRect();
    // Multiplying before dividing rounds to whole pixels once for the whole text; an empty
    // description gives width 0.
    geometry.setWidth(int(description.size()) * kTwipsPerCharacter / kTwipsPerPixel);
    descrpcont->setProperty("geometry", geometry);
    QFont font = descrpcont->property("font").value<QFont>();
    font.setBold(false);
    descrpcont->setProperty("font", font);
    descrpcont->setProperty("text", description);
}

}  // namespace vitalora
