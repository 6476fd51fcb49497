#pragma once
// ZqServiceDetails: one service or consultant as the pickers hand it back.

#include <QString>
#include <QtGlobal>

namespace vitalora {

struct ZqServiceDetails {
    QString code;      // service code (a consultant's code is also a service code)
    QString name;      // service name; for a consultant-type service the consultant's printed name
    QString grp;       // department code
    QString grpname;   // department name
    QString typ;       // service type: the department type ("1" general, "3" consultant, "4" room ...)
    double rate = 0;   // the service's own rate
    double perc = 0;   // the group percentage of the rate lookup
    qint16 gridSno = 0;
};

}  // namespace vitalora
