#pragma once
// The master report designer's rules (frmdbformPrint): the fields of a master list offered for
// printing with their print sizes, and the report made of the user's choice: the master's query
// taken whole as a subquery, a From/To range on one field with its bounds bound as values of the
// field's type, the rows sorted by the group field and then the order field (each only when it is
// a field of that query, and quoted), the headings, and the column list handed to runReport.

#include "data/sql_fragment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vitalora {

// One field of the master list as the designer's grids hold it.
struct DesignerField {
    QString name;        // the column name in the master query (csource)
    QString caption;     // the displayed name: the caption, or the column name when it is blank
    QString size;        // the print size in characters, as shown and edited
    QString type;        // "N" numeric, "D" date, "S" any other
};

// The print size a field of this width starts with: above 20 gives 20, 0 gives 10, 1 to 4 give 5.
int designerFieldSize(double lenc);
// The master's fields (maps of CAPTION, csource, datatype and lenc), in order.
QList<DesignerField> designerFields(const QVariantList& mastercoll);

struct MasterReportChoice {
    QList<DesignerField> selected;   // in print order; rows with a blank name are skipped
    QString groupField;              // column names; blank: not used
    QString orderField;
    QString rangeField;
    QString rangeCaption;
    QString rangeType;               // the range field's type letter
    QString from, to;                // the bounds as typed; blank: not used
};

// Why the report cannot be made (a group, order or range field that is not a field of the query);
// empty when it can. queryFields: the field names of the master query.
QString masterReportRefusal(const MasterReportChoice& choice, const QStringList& queryFields);
// The report's query.
SqlFragment masterReportQuery(const SqlFragment& masterQry, const MasterReportChoice& choice);
QString masterReportHeading(const QString& mastercaption);
QString masterReportRangeHeading(const MasterReportChoice& choice);
// The field names of the master query's rows.
QStringList masterQueryFields(const SqlFragment& masterQry);

// Opens the query and hands the report to runReport with the output kind; a refusal is shown
// and nothing runs.
void printMasterReport(int kind, const SqlFragment& masterQry, const QString& mastercaption,
                       const MasterReportChoice& choice);

}  // namespace vitalora
