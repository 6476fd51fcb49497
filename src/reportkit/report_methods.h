#pragma once
// The report methods of the standard reports, called by name (the report's proc) from the report
// parameter form. The form hands a method one ReportRequest that holds every input by control
// name, so a method reads no widget and binds every value it puts into a statement.

#include "data/name_registry.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vitalora {

struct ReportRequest {
    QString proc;              // the method's name
    int kind = 0;              // the output kind of runReport
    bool columnsOnly = false;  // true: only build the column list into columns, produce nothing
    QString heading;
    QString paras;             // the launcher's parameter codes, back-quote separated

    // The shown inputs by control name: date controls as QDateTime, text boxes and lists as
    // QString, check boxes and option buttons as bool.
    QVariantMap inputs;
    // The chosen codes by collection name (colldpt, collpanel, collectionPanels, ...).
    QHash<QString, QStringList> collections;
    bool syrqcashcred = false;
    int finalPaperSize = -1;
    int finalPaperOrient = -1;

    // Out, when columnsOnly: the report's column list (its adjustable widths are offered under F5).
    reportColumnList columns;
    // In, when running: the widths the user set, by varname (upper case); ReAdjustWidth applies them.
    QHash<QString, int> widths;
    // Out, in either mode: captions a method gives controls of the form (by control name), and the
    // control that takes the focus when the method stopped for a missing choice. A method sets
    // them through the request it reads, which it may only read otherwise.
    mutable QHash<QString, QString> captions;
    mutable QString focusControl;

    bool has(const QString& control) const { return inputs.contains(control); }
    QDateTime date(const QString& control) const { return inputs.value(control).toDateTime(); }
    QString text(const QString& control) const { return inputs.value(control).toString(); }
    bool isChecked(const QString& control) const { return inputs.value(control).toBool(); }
    QStringList collection(const QString& name) const { return collections.value(name); }
    // "Use Paper as Defined": the run's paper and orientation go to the printer of the report's
    // output; -1 (nothing defined) leaves the printer's own.
    void applyPaper(ReportRunOptions& options) const
    {
        if (finalPaperSize > 0)
            options.paperSize = finalPaperSize;
        if (finalPaperOrient > 0)
            options.orientation = finalPaperOrient;
    }
};

using ReportMethods = NameRegistry<void(ReportRequest& request)>;
ReportMethods& reportMethods();

// Gives every adjustable column of the list the width the user set for its varname (compared
// trimmed and upper case); columns without a width keep theirs.
void ReAdjustWidth(reportColumnList& columns, const QHash<QString, int>& widths);

}  // namespace vitalora
