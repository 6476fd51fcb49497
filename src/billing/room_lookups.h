#pragma once
// The room and admission questions that IPD forms, rate lookups and reports ask again and again:
// the room a registration is in now, the rooms other registrations occupy on a day, and admitted
// patients read as records. A room line is a BILLTR row whose icode equals its power.

#include "billing/patient_record.h"
#include "data/sql_fragment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;

// The room code of the registration's newest room line (latest fromdate); empty when it has none.
// A null connection means the program's connection, which is then handed back in it.
QString getCurrentRoom(const QString& patno, Connection*& connection);
QString getCurrentRoom(const QString& patno);

// The condition on ROOMMAST that offers a room for the registration patno on onDate. With setting
// syonlyvac Y (default N) it leaves out the rooms that other registrations occupy: an open stay
// (adate N), or a closed one (adate blank) that overlaps onDate's day. Blank when every room may
// be offered. patno, when not blank, is left out of the occupants, and so is every cancelled
// admission (typ C).
SqlFragment vacantRoomCondition(const QString& patno, const QDateTime& onDate);

// The registration's last room as an expression over its registration number column (bills.patno
// unless given; a correlated sub-query).
QString lastRoomExpression(const QString& patnoColumn = QStringLiteral("bills.patno"));
// An open IPD admission that may be billed: kind I, not discharged (N), not cancelled; a condition
// on BILLS.
SqlFragment openAdmissionCondition();
// The search list "Search from Admitted Patients": Patno, PatientName, Admission, LastRoom, Panel
// and the consultant in charge's name (Consultant) of the admissions not discharged; no ORDER BY.
SqlFragment admittedPatientsListQuery();
// The registrations as admitted-patient records (typ "I", not discharged), with the patient, the
// last room, its category's name and the panel's name; in the order the database gives them.
QList<clsZqPatient> readAdmittedPatients(const QStringList& patnos);

}  // namespace vitalora
