#pragma once
// The launchers of the standard reports: one row per report with its heading (blanks kept), the
// parameter codes, the report method (also the key of its width and paper memory), the
// description shown under "What is This ? " and the inputs it asks for.

#include "reports/report_settings.h"

#include <QList>
#include <QString>
#include <vector>

namespace vitalora {

struct ReportLauncher {
    QString name;          // the procedure the menu calls, e.g. launchBillRegister
    QString heading;
    QString proc;
    std::vector<bool repSettings::*> flags;
    QString description;
    QString paras;

    // A new record with this launcher's flags set.
    repSettings settings() const;
};

const QList<ReportLauncher>& reportLaunchers();
// The launcher of the name (letter case ignored); nullptr when there is none.
const ReportLauncher* findReportLauncher(const QString& name);

}  // namespace vitalora
