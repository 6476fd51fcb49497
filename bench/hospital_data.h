#pragma once
// A realistic hospital database for benchmarks and plan tests, on either engine. Scale 1 is about
// one year of a 200-bed hospital: 60,000 patients, 150,000 general OPD registrations and 8,000 IPD
// admissions with their bills (the IPD bill numbers in the bill register, one in forty cancelled
// and issued again), 1,000,000 bill lines, 250,000 payments, 400,000 voucher lines, a
// COUNTERDETAIL row for every number issued, and masters of realistic size. The database is
// brought up by the program's own schema upgrade and default data; the same seed and scale give
// the same rows. Registration numbers of general OPD follow the seeded daily format (DDXXYYMMN,
// per department and day); every other number continues its series, and COUNTER stands at the
// last number used, so that draws on the result go on from there.

#include <QDate>
#include <QString>
#include <QStringList>

namespace vitalora {
class Connection;
}

namespace vitalora::bench {

inline constexpr quint32 kHospitalSeed = 20260101;
// Raised whenever the generator writes other rows: it names the hospitals kept in bench-cache.
inline constexpr int kHospitalDataVersion = 3;

struct HospitalFigures {
    qint64 patients = 0;
    qint64 opdRegistrations = 0;
    qint64 ipdAdmissions = 0;
    qint64 billLines = 0;
    qint64 payments = 0;
    qint64 accountLines = 0;
    qint64 handedOut = 0;      // COUNTERDETAIL rows
    qint64 cancelledBills = 0; // IPD bill numbers cancelled and issued again (BillRegister)
    QDate firstDay;
    QDate lastDay;
    QStringList departments; // DMAST codes that bill general OPD (SERVICE.grp)
};

// Fills an empty, open database (dbConnection() must be it: the default data is written there).
// scale: 1 for one year; fractions give a smaller hospital over fewer days (the same number of
// visits a day); 0 gives the masters alone, a hospital on its first morning.
HospitalFigures generateHospital(Connection& connection, double scale, quint32 seed = kHospitalSeed);

// Writes the pages of a database file that the system still holds in memory out to disk. A
// hospital's file has long been on disk; one just generated (its fill checkpointed unsynced) or
// copied has not, and the first synced checkpoint measured would wait for all of it.
void writeOutDatabaseFile(const QString& file);
// Copies a generated hospital's file (to or from the benchmarks' cache) and writes the copy out.
bool copyDatabaseFile(const QString& from, const QString& to);

// The first column of the statement's rows, trimmed.
QStringList codesOf(const QString& sql);

// Gives every consultant of a generated hospital (on dbConnection()) cuts, his own and as a
// referrer: for the services of his department, for each department and for the room types of his
// department. The generator itself writes none.
void fillConsultantCuts();

} // namespace vitalora::bench
