#pragma once
// The rate at which a service is charged to a registration on a date. It starts from the service's
// own rate and lets, in this order, the panel's rates (room type, then IPD, then general), the
// service's rate for the room type of the patient's room, a department percentage for that room
// type and the group-percentage rule replace or scale it; then the room type the caller names,
// and the panel's first rate of any kind. A panel discount (PANELTR) is taken off the rates that
// are not panel rates.
//
// The grids of the IPD entry form and of a bill form that the rule may read are handed in as
// data, filled by the form from its grid rows.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace vitalora {

// One row of the IPD room grid: the room, the moment the stay began and the moment the room was
// vacated (invalid: a blank cell, read as 1 January 1900 and 1 January 2099).
struct RoomGridRow {
    QString room;
    QDateTime from;
    QDateTime vacated;
};

// One row of a service grid: the service code and the line's rate (the cell's value).
struct ServiceGridRow {
    QString code;
    QVariant rate;
};

// A service's master row as the rule reads it (SERVICE: code, rate, grp, pdcode, perc, type).
struct ServiceMasterRow {
    QString code;
    double rate = 0;
    QString department;        // GRP
    QString groupDepartment;   // pdcode
    double groupPerc = 0;
    QString type;
};

// What the rule reads of the IPD entry form. The service rows may come from serviceRows in place
// of services, asked only when a rate needs them (the group-percentage rule), so that a long grid
// is not copied for rates that never read it.
struct IpdGrids {
    QList<RoomGridRow> rooms;
    QList<ServiceGridRow> services;
    std::function<QList<ServiceGridRow>()> serviceRows = {};
};

// The rate of serviceCode for patno on rateDate. rateDate before 2 January 1900 is replaced by
// the server's date and time (the caller sees it). ipd: the IPD form's grids, or null; billGrid: a
// bill form's service grid, or null. panelCode blank: the registration's own panel. opdFlag comes
// back true with a bill grid, false with the IPD grids, true for a registration that is no IPD
// admission, else as passed. roomType: a room type whose rate applies when the earlier steps give
// nothing. Database errors reach the caller; missing rows only skip their step.
double GetServrate(const QString& serviceCode, const QString& panelOrPatientCode, const QString& patno,
                   QDateTime& rateDate, const IpdGrids* ipd, const QList<ServiceGridRow>* billGrid,
                   const QString& panelCode, bool& opdFlag, const QString& roomType);

// The room the rule prices by on rateDate when the IPD grids are handed in: the first stay of the
// room grid that holds the date (an open stay reaching to 1 January 2099); empty when none does.
// The rule reads the date only through this room, so lines of one room share their rates.
QString gridRoomOn(const IpdGrids& ipd, const QDateTime& rateDate);

// The same rule for several services charged to one registration on one date (a list of services
// added to a bill at once): what the rule reads of the database is read in a handful of statements
// whatever the number of services, and rate() then answers as GetServrate would for each. The
// grids handed in must outlive the batch.
class ServiceRateBatch {
public:
    // masters: the SERVICE rows of the codes as the caller read them already (every row the codes
    // select, in the order read), which the batch then does not read again.
    ServiceRateBatch(const QStringList& serviceCodes, const QString& patno, QDateTime& rateDate, const IpdGrids* ipd,
                     const QList<ServiceGridRow>* billGrid, const QString& panelCode, bool& opdFlag,
                     const QString& roomType, const QList<ServiceMasterRow>* masters = nullptr);
    ~ServiceRateBatch();
    ServiceRateBatch(const ServiceRateBatch&) = delete;
    ServiceRateBatch& operator=(const ServiceRateBatch&) = delete;

    double rate(const QString& serviceCode) const;
    // The service's TYPE as the master holds it (empty for an unknown service).
    QString serviceType(const QString& serviceCode) const;

private:
    struct Facts;
    std::unique_ptr<Facts> facts_;
    QString roomType_;
};

// (100 − the panel's PANELTR discount for the service) percent of the base rate; a base rate of
// exactly -1 means the service's own rate. A blank panel takes nothing off.
double applyPanelDiscount(const QString& serviceCode, const QString& panelCode, const QString& unused,
                          double baseRate);

}  // namespace vitalora
