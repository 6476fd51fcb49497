#pragma once
// The definitions a master hands the generic entry form: the field definitions (FldProps), the
// select list (rsSpec) and the side-grid columns (gridcols, ui/record_classes.h), each kept in a
// collection keyed "0", "1", ... in form order, and the builders that append one definition each.
// Also the form's own record per field once it is built (txprops), which the checks and hooks read
// field values through.
//
// A master definition fills a FldProps by naming its members and hands it to addFieldDef; the
// members it leaves alone keep the builder's defaults (visible, editable, font "Arial", font size
// -1, everything else empty, False or 0).

#include "data/collection.h"
#include "ui/record_classes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

namespace vitalora {

// One field as a master definition states it. Positions and widths are in twips.
struct FldProps {
    qint16 customWidth = 0;       // fixed width of a drop-down list; 0 = from the column size
    bool isColorBox = false;      // a numeric field shown as a colour swatch
    qint16 specifiedheight = 0;   // height of a tall field's label; the fields below move down
    qint16 iFontSize = -1;        // font size of the text box, applied only above 8
    bool isRTF = false;           // a text field shown as a rich-text box
    QString gtag;                 // carried; nothing reads it
    QString dblclickfunction;     // called by name on Enter or double-click in the grid view
    bool iseditable = true;       // the grid view may edit the column
    QString comboqry;             // SELECT whose first column fills the drop-down list
    bool isCheckBox = false;      // a numeric field shown as a check box
    bool iscombo = false;         // a text field shown as a drop-down list
    qint16 lasttop = 0;           // row number given by addFieldDef
    QString cvalidate;            // validation check called by name; "name{param" passes param
    QString cwhen;                // called by name when the field gets the focus
    qint16 topp = 0;              // explicit row counted from 1; 0 = the next free row
    qint16 lft = 0;               // left of the label when topp is given
    QString tip;                  // tool tip of the input control
    qint16 helpid = 0;            // help context id; 0 = none
    QString cvalid;               // called by name when the field loses the focus
    QString mtable;               // lookup table of a code field: its name shows beside the box
    bool visible = true;          // carried; every field is shown
    bool key = false;             // the record key: locked while an existing record is edited
    QString fldname;              // the table column the field edits
    QString CAPTION;              // the label text
    QString FONTNAME = QStringLiteral("Arial");
    bool isPassword = false;      // typed text is masked and the column stays out of lists and grids
};

// One column of the select list: rscol is a column name or "*"; rscap its heading.
struct rsSpec {
    QString rscol;
    QString rscap;
};

using FieldList = Collection<FldProps>;
using SelectList = Collection<rsSpec>;
using GridColumns = Collection<gridcols>;

// Appends the definition under the key made of the count before it. lasttop: 1 for the first
// definition; with sameRow the field goes on the previous field's row (topp and lasttop both
// become the previous lasttop, whatever topp was given); otherwise the previous lasttop + 1.
void addFieldDef(FieldList& fields, FldProps definition, bool sameRow = false);
// A grid column with these values under the next key.
void addGridColumn(GridColumns& columns, const QString& caption, bool enabled, const QString& leaveCheck,
                   qint16 size, qint16 type, const QString& validationCheck, const QString& listQuery);
// A select column; an empty caption repeats the column.
void addSelectColumn(SelectList& columns, const QString& column, const QString& caption = {});

// The entry form's record for one built field.
struct txprops {
    qint16 customWidth = 0;
    bool isColorBox = false;
    qint16 specifiedheight = 0;
    qint16 iFontSize = 0;
    bool isRTF = false;
    QString gtag;                 // never copied by the form
    QString dblclickfunction;     // never copied by the form
    bool iseditable = false;      // never copied by the form
    QString comboqry;
    bool iscombo = false;
    QString cvalidate;
    QString cwhen;
    QString tip;
    qint16 helpid = 0;
    qint16 topp = 0;
    qint16 lft = 0;
    QString cvalid;
    QString currval;              // the code refreshDecrip looks up
    QString mtable;
    QPointer<QObject> descrpcont; // the description label beside a looked-up code
    bool key = false;
    QPointer<QObject> cont;       // the field's input control
    bool visible = false;
    QPointer<QObject> objType;    // the same control
    QString CAPTION;
    QString FONTNAME;
    qint16 sno = 0;               // index of the control in its array (Text0_<sno>, ...)
    int datatype = 0;             // field type code of the column (data/ado_types.h)
    QString csource;              // the column
    qint16 lenc = 0;              // the column's defined size; 0 above 250 (long text)
    bool isCheckBox = false;
    bool isPassword = false;

    // Shows the name of the mtable row whose code is currval in descrpcont ("text" property),
    // and makes the label 125 twips wide per character. A blank currval clears it unlooked.
    void refreshDecrip();
};

using ControlList = Collection<txprops>;

// The control definition the form makes from a field definition; the column's type and size come
// from the form's recordset (definedSize: characters, 0 when unknown or long).
txprops controlDefinition(const FldProps& field, int datatype, int definedSize);

// The name of the row of table whose code equals code exactly (untrimmed); empty when none.
QString lookupDescription(const QString& table, const QString& code);

}  // namespace vitalora
