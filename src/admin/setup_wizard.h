#pragma once
// The set-up wizard's rules, without widgets: the checks of its pages, the sample catalogue of
// departments and services (data files read at run time: wizard/departments.tsv and
// wizard/services.tsv among the program's resources), and Finish, which replaces the hospital's
// business tables, users and settings by what the pages hold.
//
// Finish is for a manager, or for anyone while the database holds no bill. A backup is taken
// first; then everything runs in one transaction, so a failure leaves every table as it was. The
// users' passwords are stored hashed, as the users form stores them; no password is built in.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace vitalora {

// One department of the catalogue (its check box on page 2).
struct WizardDepartment {
    QString checkBox;   // chkpathlogy ...
    QString caption;
    QString code;
    QString name;
    QString reqdetl;
    int ordno = 0;
};
// One service of the catalogue.
struct WizardService {
    QString department;
    QString code;
    QString name;
    double rate = 0;
    bool general = true;   // has a GSMAST row
    bool item = true;      // has a SERVICE row
    double perc = 0;
    QString pdcode;
    QString spl;
};
// The catalogue, in its order. A resource that cannot be read raises error 53.
const QList<WizardDepartment>& wizardDepartments();
const QList<WizardService>& wizardServices();

constexpr int kWizardRows = 5;
constexpr int kRoomTypes = 4;
constexpr int kRoomsPerType = 3;

// What the seven pages hold.
struct WizardEntries {
    QString hospitalName, address1, address2, address3, bedCount;
    QList<bool> departments = QList<bool>(9, true);   // in the catalogue's order
    std::array<QString, kWizardRows> consultants;
    std::array<std::array<QString, kRoomsPerType>, kRoomTypes> rooms;   // general, private, semi private, deluxe
    struct User {
        QString name, password, role;
    };
    std::array<User, kWizardRows> users;
    std::array<QString, kWizardRows> panels;
};

// The room types of page 4, in its order: code and name.
QList<QPair<QString, QString>> wizardRoomTypes();
// The roles a user of page 5 may take.
QStringList wizardRoles();

// The refusal of a page's next button (empty: the page may be left). page: 1 to 6. Page 1 refuses
// whom Finish would refuse; a page refuses only what the clerk can change on it. Page 4 refuses a
// room whose code (its upper-cased name) is a sample service's of a department ticked on page 2,
// compared trimmed and in any case: "<code> is already the code of the service <name> (page 2):
// give this room another code." The consultants' and panels' codes are the program's own (DR001,
// PNL001 ...), numbered past every other code of the wizard, so they never clash.
QString wizardPageRefusal(const WizardEntries& e, int page);

// Who may run Finish: empty, or the refusal.
QString wizardFinishRefusal();

// Finish: a backup first (false when none was taken: nothing changed), then in one transaction the
// business tables, users and settings emptied, the default rows put back, the ticked departments
// with their services, the consultants, rooms, users and panels written, and the heading settings
// set from page 1. The settings and report headings are read again at once. A failure leaves
// every table as it was and is raised as "Finish did not complete: <its kind in the program's
// words, e.g. code 1500 is used twice>. Nothing was changed; the backup <file> was taken."; the
// engine's words and the statement go to the error log.
bool finishWizard(const WizardEntries& e);

// The tables Finish empties, in order.
QStringList wizardClearedTables();

// What the last page tells before Finish: what Finish does, who logs in from then on (the users of
// page 5; the default users go), and which masters it leaves at rate 0.
QString wizardFinishSummary(const WizardEntries& e);
// What the first page warns of on a database that holds bills or payments: the patients, bills and
// payments Finish removes. Empty when it holds neither.
QString wizardDataWarning();
// What Finish says once it is done: the same facts, told as done.
QString wizardDoneText(const WizardEntries& e);

}  // namespace vitalora
