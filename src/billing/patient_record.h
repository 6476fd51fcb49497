#pragma once
// clsZqPatient: one patient or registration as the billing lookups hand it back. A field that no
// lookup fills keeps its default (empty text, 0, false or the zero date).

#include "data/conversions.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

struct clsZqPatient {
    QString patno;                            // registration number
    QString pcode;                            // patient code (PATIENT.code)
    QString patname;
    QString Patage;                           // the age, a number written as text
    QString Patsex;
    QString patpre;                           // name prefix
    QString typ;                              // "O" OPD, "I" IPD admission
    QDateTime admdatetime = zeroDate();       // admission or registration date and time
    QDateTime disdatetime = zeroDate();       // discharge date and time
    QString LastRoom;                         // room of the registration's latest room line
    bool isDischarged = false;
    QString panelname;
    QString panel;                            // panel code
    QString RTYPE;                            // the last room's category, by name
    QString cardno;                           // OPD card number
    QString refbycode;                        // referring consultant's code
    QString refbyname;
    QString panelidno;                        // the patient's identity number with the panel
    double Billamt = 0;
    QDateTime opddate = zeroDate();
};

}  // namespace vitalora
