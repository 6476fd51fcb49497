#pragma once
// The patient-wise service report (frmpatservRep): every bill line of the registrations of one
// patient, or of one panel member, whose registration is dated in a range of days, in line-date
// order. The form's grid shows these lines with a total line after each run of one registration
// (patient_service_grid.h); the printed report is made from the same lines, grouped by
// registration. Inputs by control name: datefrom/dateupto, optpanel (panel mode, else patient
// mode), txtpatno, txtpanel, txtid, lblpatname/lblpanel (the names for the heading) and the width
// boxes lenRegno, lenpcode, kvbdate, lenitem, lenqty, lenrate, lenamt.

#include "reportkit/report_form_definition.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

struct PatientServiceLine {
    QString patno;
    QDateTime bdate;
    QString pcode;
    QString service;   // the service's name
    double qty = 0;
    double rate = 0;
    double amount = 0;
};

// The lines the request selects, in line-date order.
QList<PatientServiceLine> patientServiceLines(const ReportRequest& request);

// The printed report of the lines: "No Data Found ?" when there are none (the empty rows still go
// to the runner, which says so in its own way).
ReportDefinition patientServiceDefinition(const ReportRequest& request, const QList<PatientServiceLine>& lines);

// The lines read and printed in one call (procedure PrintThisRep).
ReportProcedure patientServiceReport();
void registerPatientServiceReport();

}  // namespace vitalora
