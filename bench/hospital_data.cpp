/*
 * Builds a benchmark hospital from a seed: masters, patients, outpatient visits and admissions
 * with their bill lines, payments, vouchers and handed-out numbers, all sized by one scale factor.
 * The stages run in a fixed order because each feeds the next: masters and patients leave their
 * codes in shared lists, visits draw on those lists and count what they wrote, and admissions take
 * up what is left of the line and payment targets. The rows go through batching writers inside one
 * transaction, with the declared indexes dropped before it and made again after it. Separate
 * helpers push a database file to disk, copy it, and add consultants' cut percentages to a
 * hospital already filled.
 */
#include "hospital_data.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/db_values.h"
#include "data/default_data.h"
#include "data/driver_handle.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/schema_upgrade.h"
#include "data/settings_catalogue.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "support/money_writes_support.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <random>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vitalora::bench {

namespace {

// The first day of the generated year.
const QDate kFirstDay(2025, 1, 1);
// Each department's suffix letter is 'A' plus its index, so 20 departments use A to T and more
// than 26 would run out of letters. The visit draw splits this number in two halves, which covers
// every department because it is even.
constexpr int kOpdDepartments = 20;
// Also the stride of the flat service list: service s of department d is at d * 60 + s.
constexpr int kServicesPerDepartment = 60;
// Kept a multiple of kOpdDepartments: consultant i belongs to department i % 20, so every
// department has exactly four, and the visits pick among those four by index.
constexpr int kConsultants = 80;
// Divided evenly over five room types, 40 beds to each.
constexpr int kBeds = 200;
constexpr int kPanels = 30;
// Counts the CASH and BANK accounts as the first two, so the numbered ledgers run from AC00002 to
// AC00599.
constexpr int kClients = 600;

// Rows are written many to a statement, the statement prepared once: the fastest route both
// engines take through one code path. Values are the generator's own, always bound.
class BulkInsert {
public:
    // Sizes a batch so that one statement binds at most 900 values: the 13 columns of BILLS give
    // 69 rows (897 values), the 6 of COUNTERDETAIL give 150. A table wider than 900 columns would
    // still get one row a statement.
    BulkInsert(Connection& c, const QString& table, const QStringList& columns)
        : c_(c), table_(table), columns_(columns), perStatement_(std::max<int>(1, 900 / int(columns.size())))
    {
    }
    // Writes the last, partly filled batch. The local writers of masters() and patients() rely on
    // this and have no flush of their own, so their final rows reach the table only when the
    // writer goes out of scope.
    ~BulkInsert() { flush(); }

    // Rows added so far, including those still waiting in the batch, so the count is right before
    // the last flush too.
    qint64 rows() const { return rows_; }

    // The values must come in the order of the constructor's columns; they are bound by position
    // and nothing here compares their number with the columns'.
    void add(const QVariantList& row)
    {
        for (const QVariant& v : row)
            pending_.append(toDbValue(v));
        if (++batched_ == perStatement_)
            flush();
        ++rows_;
    }

    // Writes the waiting rows as one statement; with none waiting it does nothing, so it can be
    // called again freely. Full batches share one statement text and so one cached statement, and
    // only a shorter last batch needs a text of its own.
    void flush()
    {
        if (batched_ == 0)
            return;
        QSqlQuery& query = c_.cachedStatement(statementFor(batched_));
        for (qsizetype i = 0; i < pending_.size(); ++i)
            query.bindValue(int(i), pending_[i]);
        const bool ok = query.exec();
        // The error text is taken before finish() releases the statement for its next use, and the
        // throw waits until after it, so a failed batch does not leave a cached statement active.
        const QString error = query.lastError().text();
        query.finish();
        if (!ok)
            throw Error(err::StatementFailed, QStringLiteral("Filling %1: %2").arg(table_, error));
        pending_.clear();
        batched_ = 0;
    }

private:
    // One group of placeholders a row: two rows of three columns give "VALUES (?,?,?),(?,?,?)",
    // matching the flat order in which add() stores the values.
    QString statementFor(int rows) const
    {
        const QString one =
            QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table_, columns_.join(u',')) +
               QStringList(rows, one).join(u',');
    }

    Connection& c_;
    QString table_;
    QStringList columns_;
    int perStatement_;
    // Rows, not values, waiting in pending_.
    int batched_ = 0;
    qint64 rows_ = 0;
    // The waiting rows' values laid end to end, so value c of waiting row r is at r * columns + c,
    // which is also its bind position.
    QVariantList pending_;
};

// Numbers of one series, counted from its seeded width: prefix and zero-padded digits.
class Series {
public:
    // last is the number taken as already used, so the first next() gives the one after it. A
    // number with more digits than the width is written in full, not cut: width 5 gives IP00002
    // and later IP100000.
    Series(QString code, QString prefix, int digits, qint64 last = 0)
        : code_(std::move(code)), prefix_(std::move(prefix)), digits_(digits), last_(last)
    {
    }
    QString next() { return prefix_ + QString::number(++last_).rightJustified(digits_, QLatin1Char('0')); }
    const QString& code() const { return code_; }
    // The latest number given, or the seeded one when next() was never called; it does not advance
    // the series.
    QString lastNumber() const { return prefix_ + QString::number(last_).rightJustified(digits_, QLatin1Char('0')); }

private:
    QString code_;
    QString prefix_;
    int digits_;
    qint64 last_;
};

// Holds the one random sequence and the running counts that the stages share. Adding or removing a
// draw anywhere shifts all draws after it, so the same seed then gives different data.
class Generator {
public:
    Generator(Connection& c, double scale, quint32 seed) : c_(c), scale_(scale), random_(seed) {}

    HospitalFigures run();

private:
    // Gives 0 to n - 1. For n = 0 it gives 0 without taking a number from the sequence, which also
    // avoids a division by zero.
    quint32 pick(quint32 n) { return n == 0 ? 0 : random_() % n; }
    // A whole amount with both ends included: money(50, 2500) can give 50 and 2500.
    double money(int low, int high) { return double(low + int(pick(quint32(high - low + 1)))); }
    // The end hour is excluded: at(day, 8, 20) falls between 08:00:00 and 19:59:59. toHour must be
    // above fromHour and at most 24.
    QDateTime at(const QDate& day, int fromHour, int toHour)
    {
        return QDateTime(day, QTime(fromHour + int(pick(quint32(toHour - fromHour))), int(pick(60)), int(pick(60))));
    }
    // Rounds to the nearest whole count, so a small scale can give 0: 8000 admissions at scale
    // 0.00005 is 0.4, hence none. The stages for visits and admissions return early on that.
    qint64 scaled(double atScaleOne) const { return qint64(std::llround(atScaleOne * scale_)); }

    void masters();
    void patients();
    void outpatients();
    void inpatients();
    void handOut(const QString& series, const QString& number, const QDateTime& when, const QString& dayKey = {});
    // kind: the receipt's PAYMENT.ptype (PA a payment, AD an admission's advance).
    void pay(const QString& patno, const QString& patient, double amount, const QDateTime& when, bool bank,
             const char* kind);
    void counters();

    Connection& c_;
    double scale_;
    std::mt19937 random_;
    HospitalFigures figures_;
    // Set at the start of run(), before any stage; patients() draws dates from it, and the visits
    // and admissions divide their totals over it.
    int days_ = 0;

    QStringList services_; // per OPD department, kServicesPerDepartment each
    // Parallel to services_: the same index gives the rate of that service.
    QList<double> serviceRates_;
    QStringList wardServices_;
    QStringList consultants_;
    QStringList patientCodes_;

    // A fourth argument of 1 marks number 1 as already used, so the first admission is IP00002
    // while the first patient is P0000001.
    Series pat_{QStringLiteral("PAT"), QStringLiteral("P"), 7};
    Series ipd_{QStringLiteral("IPD"), QStringLiteral("IP"), 5, 1};
    Series obl_{QStringLiteral("OBL"), QStringLiteral("OB"), 7};
    Series bil_{QStringLiteral("BIL"), QStringLiteral("B"), 6, 1};
    Series tri_{QStringLiteral("TRI"), QStringLiteral("TR"), 8};
    Series rcp_{QStringLiteral("RCP"), QStringLiteral("R"), 7, 1};
    Series lno_{QStringLiteral("LNO"), QStringLiteral("L"), 8, 1};
    Series cashVoucher_{QStringLiteral("CA"), QStringLiteral("CA"), 6};
    Series bankVoucher_{QStringLiteral("BK"), QStringLiteral("BK"), 6};

    // These writers exist only once run() has opened its transaction; handOut() and pay() use them
    // unchecked, so neither can be called earlier.
    std::unique_ptr<BulkInsert> bills_;
    std::unique_ptr<BulkInsert> lines_;
    std::unique_ptr<BulkInsert> payments_;
    std::unique_ptr<BulkInsert> accounts_;
    std::unique_ptr<BulkInsert> handedOut_;
    std::unique_ptr<BulkInsert> register_;
};

// Fills the code lists that the later stages index into. Its writers are local and write their
// last batches as they leave scope, which is still inside the transaction of run().
void Generator::masters()
{
    // The site numbers its general OPD by department and day, in the seeded shape.
    {
        BulkInsert settings(
            c_, QStringLiteral("SYSTUN"),
            {QStringLiteral("code"), QStringLiteral("descr"), QStringLiteral("value"), QStringLiteral("type")});
        // Clears any row the default data stored under these two codes, so that the values added
        // below are the only ones.
        for (const char* code : {"sydailrsop", "syopnumfmt"})
            c_.execute(SqlFragment(QStringLiteral("DELETE FROM SYSTUN WHERE code = ?"), {QString::fromLatin1(code)}));
        settings.add({QStringLiteral("sydailrsop"), QStringLiteral("Daily Reset OPD Number"), QStringLiteral("Y"),
                      QStringLiteral("L")});
        settings.add({QStringLiteral("syopnumfmt"), QStringLiteral("OPD Format String"), QStringLiteral("DDXXYYMMN"),
                      QStringLiteral("C")});
    }

    BulkInsert departments(c_, QStringLiteral("DMAST"),
                           {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("Main"),
                            QStringLiteral("type"), QStringLiteral("sufx"), QStringLiteral("ordno")});
    BulkInsert services(c_, QStringLiteral("SERVICE"),
                        {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("grp"), QStringLiteral("rate"),
                         QStringLiteral("type")});
    // Appends the services department by department, in step with their rates; the visits compute
    // a service's place from its department and would charge another department's services if this
    // order changed.
    for (int d = 0; d < kOpdDepartments; ++d) {
        const QString code = QStringLiteral("OD%1").arg(d + 1, 2, 10, QLatin1Char('0'));
        departments.add({code, QStringLiteral("Outpatient department %1").arg(d + 1), QStringLiteral("Y"),
                         QStringLiteral("OP"), QString(QChar(u'A' + d)), d + 1});
        figures_.departments.append(code);
        for (int s = 0; s < kServicesPerDepartment; ++s) {
            // Department 3's sixth service is S03005: the department counts from 1, the service
            // from 0.
            const QString service =
                QStringLiteral("S%1%2").arg(d + 1, 2, 10, QLatin1Char('0')).arg(s, 3, 10, QLatin1Char('0'));
            const double rate = money(50, 2500);
            services.add({service, QStringLiteral("Service %1 of department %2").arg(s + 1).arg(d + 1), code, rate,
                          QStringLiteral("S")});
            services_.append(service);
            serviceRates_.append(rate);
        }
    }
    // The ward, theatre, laboratory, imaging and pharmacy departments of the admitted patients.
    for (int d = 0; d < 10; ++d) {
        const QString code = QStringLiteral("ID%1").arg(d + 1, 2, 10, QLatin1Char('0'));
        departments.add({code, QStringLiteral("Inpatient department %1").arg(d + 1), QStringLiteral("Y"),
                         QStringLiteral("IP"), QString(), 100 + d});
        // The ward services go into a list of their own and their rates are not kept, since an
        // admission's lines draw a rate for each line.
        for (int s = 0; s < 30; ++s) {
            const QString service =
                QStringLiteral("W%1%2").arg(d + 1, 2, 10, QLatin1Char('0')).arg(s, 3, 10, QLatin1Char('0'));
            services.add({service, QStringLiteral("Ward service %1 of department %2").arg(s + 1).arg(d + 1), code,
                          money(100, 8000), QStringLiteral("S")});
            wardServices_.append(service);
        }
    }

    BulkInsert doctors(c_, QStringLiteral("CONSMAST"),
                       {QStringLiteral("code"), QStringLiteral("Name"), QStringLiteral("grp"), QStringLiteral("rate")});
    for (int i = 0; i < kConsultants; ++i) {
        const QString code = QStringLiteral("DR%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        // Hands the consultants out to the departments in turn: number 23 (i = 22) goes to index
        // 2, OD03, as numbers 3, 43 and 63 do.
        doctors.add({code, QStringLiteral("Consultant %1").arg(i + 1), figures_.departments[i % kOpdDepartments],
                     money(200, 1500)});
        consultants_.append(code);
    }

    BulkInsert roomTypes(
        c_, QStringLiteral("RTYPE"),
        {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("nobed"), QStringLiteral("bedrent")});
    BulkInsert rooms(c_, QStringLiteral("ROOMMAST"),
                     {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("rtype"), QStringLiteral("rate"),
                      QStringLiteral("status")});
    for (int t = 0; t < 5; ++t)
        roomTypes.add({QStringLiteral("RT%1").arg(t + 1), QStringLiteral("Room type %1").arg(t + 1), kBeds / 5,
                       1000.0 * (t + 1)});
    // Takes the room types in turn and repeats the type's rent as the room's rate: bed 8 (b = 7)
    // is RT3 at 3000, as RT3 itself is.
    for (int b = 0; b < kBeds; ++b)
        rooms.add({QStringLiteral("BED%1").arg(b + 1, 3, 10, QLatin1Char('0')), QStringLiteral("Bed %1").arg(b + 1),
                   QStringLiteral("RT%1").arg(b % 5 + 1), 1000.0 * (b % 5 + 1), QStringLiteral("V")});

    BulkInsert panels(c_, QStringLiteral("PANEL"), {QStringLiteral("code"), QStringLiteral("Name")});
    for (int p = 0; p < kPanels; ++p)
        panels.add({QStringLiteral("PN%1").arg(p + 1, 3, 10, QLatin1Char('0')), QStringLiteral("Panel %1").arg(p + 1)});

    BulkInsert clients(c_, QStringLiteral("CLIENT"),
                       {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("grp")});
    clients.add({QStringLiteral("CASH"), QStringLiteral("Cash in hand"), QStringLiteral("CASH")});
    clients.add({QStringLiteral("BANK"), QStringLiteral("Bank account"), QStringLiteral("BANK")});
    for (int i = 2; i < kClients; ++i)
        clients.add({QStringLiteral("AC%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Ledger %1").arg(i),
                     QStringLiteral("G%1").arg(i % 20)});
}

// Keeps every code in patientCodes_, from which both visits and admissions pick. Patients are
// picked with repetition, so one may have many bills and another none.
void Generator::patients()
{
    static const char* const kNames[] = {"Asha", "Ravi",  "Meena", "Suresh", "Kavita", "Anil",  "Pooja",  "Vikram",
                                         "Lata", "Imran", "Neha",  "Joseph", "Farah",  "Gopal", "Sunita", "Arjun"};
    static const char* const kSurnames[] = {"Sharma", "Patel", "Singh", "Khan",  "Iyer", "Das",
                                            "Reddy",  "Nair",  "Gupta", "Mehta", "Rao",  "Joshi"};
    static const char* const kCities[] = {"Pune", "Nagpur", "Nashik", "Thane", "Mumbai", "Aurangabad"};
    BulkInsert rows(c_, QStringLiteral("PATIENT"),
                    {QStringLiteral("code"), QStringLiteral("Name"), QStringLiteral("age"), QStringLiteral("Sex"),
                     QStringLiteral("Addr1"), QStringLiteral("City"), QStringLiteral("mobile"), QStringLiteral("dob")});
    const qint64 count = scaled(60000);
    for (qint64 i = 0; i < count; ++i) {
        const QString code = pat_.next();
        const int age = 1 + int(pick(85));
        // The birth date lies up to 364 days after the day that is age years before the first day,
        // so the patient reaches the stored age during 2025: age 40 is born in 1985. The mobile
        // number always has ten digits, since the drawn part stays between 100000000 and
        // 999999998.
        rows.add({code,
                  QStringLiteral("%1 %2").arg(QLatin1String(kNames[pick(16)]), QLatin1String(kSurnames[pick(12)])), age,
                  pick(2) ? QStringLiteral("M") : QStringLiteral("F"),
                  QStringLiteral("%1, Lane %2").arg(1 + pick(400)).arg(1 + pick(90)), QLatin1String(kCities[pick(6)]),
                  QStringLiteral("9%1").arg(100000000 + pick(899999999)),
                  QDateTime(kFirstDay.addYears(-age).addDays(pick(365)), QTime(0, 0))});
        patientCodes_.append(code);
        // The day is drawn at random within the period, so patient numbers do not follow the dates
        // they were handed out on.
        handOut(pat_.code(), code, QDateTime(kFirstDay.addDays(qint64(pick(quint32(days_)))), QTime(9, 0)));
    }
    figures_.patients = rows.rows();
}

// Records one number as drawn from its series. The row's key joins series and number, such as
// PATP0000001, so equal numbers of two series stay apart. The day key is given only for the
// numbers that restart daily and is null for the rest.
void Generator::handOut(const QString& series, const QString& number, const QDateTime& when, const QString& dayKey)
{
    handedOut_->add({series + number, series, number, QString(), when, dayKey.isEmpty() ? QVariant() : dayKey});
    ++figures_.handedOut;
}

// Writes one receipt with its voucher: a PAYMENT row, two account lines and the three numbers used
// (receipt, link, voucher). The receipt and link numbers are repeated on the account lines, which
// ties them to the payment.
void Generator::pay(const QString& patno, const QString& patient, double amount, const QDateTime& when, bool bank,
                    const char* kind)
{
    const QString rectno = rcp_.next();
    const QString linkno = lno_.next();
    payments_->add({patno, 1, bank ? QStringLiteral("Q") : QStringLiteral("C"), rectno, QStringLiteral("R"),
                    QString::fromLatin1(kind), amount, QStringLiteral("C"), linkno, when, when,
                    QStringLiteral("USER")});
    handOut(rcp_.code(), rectno, when);
    handOut(lno_.code(), linkno, when);
    Series& vouchers = bank ? bankVoucher_ : cashVoucher_;
    const QString vcode = vouchers.next();
    const QString tc = bank ? QStringLiteral("BR") : QStringLiteral("CR");
    // Both lines carry the same voucher number and amount, a debit to cash or bank and a credit to
    // a ledger, so every voucher balances.
    accounts_->add({vcode, tc, when, bank ? QStringLiteral("BANK") : QStringLiteral("CASH"), amount,
                    QStringLiteral("D"), rectno, linkno, patno});
    // 2 + pick(598) gives 2 to 599, exactly the numbered ledgers that masters() makes.
    accounts_->add({vcode, tc, when, QStringLiteral("AC%1").arg(2 + pick(kClients - 2), 5, 10, QLatin1Char('0')),
                    amount, QStringLiteral("C"), rectno, linkno, patno});
    handOut(vouchers.code(), vcode, when);
    Q_UNUSED(patient);
}

void Generator::outpatients()
{
    // The day's visits spread over the departments, the busier ones first; each department's
    // serial (two digits in the seeded format) stays within the day.
    const qint64 total = scaled(150000);
    if (total == 0 || patientCodes_.isEmpty())
        return;
    qint64 made = 0;
    for (int d = 0; d < days_; ++d) {
        const QDate day = kFirstDay.addDays(d);
        // Starts again at zero each day, since the registration number holds the date and the
        // serial counts only within it.
        QList<int> serials(kOpdDepartments, 0);
        // An even share of the visits each day, never more than the departments' serials hold.
        const qint64 today = std::min<qint64>(total * (d + 1) / days_ - total * d / days_, kOpdDepartments * 99);
        // The day's share is a difference of running totals, so the rounding never loses a visit:
        // 150,000 over 365 days gives 410 on the first day and 411 on the second. The cap of 20 *
        // 99 = 1980 also keeps the search for a free department below from going round for ever.
        for (qint64 v = 0; v < today; ++v) {
            // The sum of a draw of 0 to 9 and one of 0 to 10 covers 0 to 19 unevenly: 10 of the
            // 110 pairs give 9, only one gives 0, so the middle departments are the busiest.
            int dept = int(pick(kOpdDepartments / 2) + pick(kOpdDepartments / 2 + 1)) % kOpdDepartments;
            // A department that has reached serial 99 passes the visit on to the next one,
            // wrapping from the last to the first, as a third digit would change the number's
            // length.
            while (serials[dept] >= 99)
                dept = (dept + 1) % kOpdDepartments;
            const int serial = ++serials[dept];
            const QString suffix(QChar(u'A' + dept));
            const QString head = day.toString(QStringLiteral("dd"));
            const QString tail = day.toString(QStringLiteral("yyMM")) + suffix;
            // Day, serial, year with month, then the department's letter: the first visit of
            // department A on 5 March 2025 is 05012503A. Date, serial and letter together keep it
            // unique.
            const QString patno = head + QString::number(serial).rightJustified(2, QLatin1Char('0')) + tail;
            const QDateTime when = at(day, 8, 20);
            const QString patient = patientCodes_[qsizetype(pick(quint32(patientCodes_.size())))];
            const QString billno = obl_.next();
            const int lineCount = 1 + int(pick(7)); // four lines a visit on average
            double amount = 0;
            for (int l = 0; l < lineCount; ++l) {
                // The service is drawn from the department's own block of 60: department index 2
                // uses places 120 to 179.
                const qsizetype s = qsizetype(dept) * kServicesPerDepartment + qsizetype(pick(kServicesPerDepartment));
                const double rate = serviceRates_[s];
                amount += rate;
                const QString trid = tri_.next();
                // Steps of 20 stay within the department: index 2 gives consultants 2, 22, 42 or
                // 62 of the list.
                lines_->add({patno, QString::number(l + 1), services_[s], 1.0, rate, rate, billno, when, when, trid,
                             consultants_[dept + kOpdDepartments * int(pick(kConsultants / kOpdDepartments))]});
                handOut(tri_.code(), trid, when);
                ++figures_.billLines;
            }
            // Written after its lines because the amount is only known once they are summed. The
            // visit has no discharge mark and no admission date.
            bills_->add({patno, billno, QStringLiteral("G"), patient, amount, amount, amount, when, when,
                         figures_.departments[dept], QStringLiteral("USER"), QString(), QVariant()});
            // The day key is the registration number with its serial masked, such as GEN05**2503A,
            // so all of one department's numbers of one day share it.
            handOut(QStringLiteral("GEN"), patno, when, QStringLiteral("GEN") + head + QStringLiteral("**") + tail);
            handOut(obl_.code(), billno, when);
            // A visit is paid in full, in cash, at the moment of the visit.
            pay(patno, patient, amount, when, false, "PA");
            ++made;
        }
    }
    figures_.opdRegistrations = made;
}

// Must follow outpatients(): it reads the lines and registrations counted there. An admission
// needs a scale of at least 1/16000, at which there are already about four patients, so the
// patient list is not empty here.
void Generator::inpatients()
{
    const qint64 admissions = scaled(8000);
    if (admissions == 0)
        return;
    // At scale 1 the visits average four lines, about 600,000, which leaves some 400,000 lines or
    // about 50 an admission. The payments work alike: 250,000 less 150,000 visits is 100,000, or
    // 12 for each of 8000 admissions. Whole division drops the remainder, so the totals come out
    // near the targets, not on them.
    const qint64 linesLeft = std::max<qint64>(0, scaled(1000000) - figures_.billLines);
    const qint64 linesEach = std::max<qint64>(1, linesLeft / admissions);
    const qint64 paymentsLeft = std::max<qint64>(admissions, scaled(250000) - figures_.opdRegistrations);
    const qint64 paymentsEach = std::max<qint64>(1, paymentsLeft / admissions);
    for (qint64 a = 0; a < admissions; ++a) {
        // Spreads the admissions evenly and in date order, about 22 a day at scale 1.
        const QDate day = kFirstDay.addDays(qint64(a * days_ / admissions));
        const QDateTime admitted = at(day, 0, 23);
        const int stay = 1 + int(pick(10));
        // A stay is 1 to 10 days, so a late admission's discharge, lines and payments can fall
        // after figures_.lastDay.
        const QDateTime discharged = admitted.addDays(stay);
        const QString patno = ipd_.next();
        // One bill in forty is cancelled at the discharge and billed again under the next number;
        // the register keeps both numbers.
        const QString cancelled = a % 40 == 39 ? bil_.next() : QString();
        // Drawn after the cancelled number, so the bill that stands has the higher of the two: 41
        // when 40 was cancelled.
        const QString billno = bil_.next();
        const QString patient = patientCodes_[qsizetype(pick(quint32(patientCodes_.size())))];
        double amount = 0;
        for (qint64 l = 0; l < linesEach; ++l) {
            const QString service = wardServices_[qsizetype(pick(quint32(wardServices_.size())))];
            const double rate = money(100, 3000);
            amount += rate;
            const QString trid = tri_.next();
            // Spaces the lines evenly from the admission on, the last one still before the
            // discharge: 50 lines over 2 days are 3456 seconds apart. Multiplying before dividing
            // keeps the whole seconds.
            const QDateTime when = admitted.addSecs(qint64(l) * stay * 86400 / linesEach);
            // The line number runs from 1 to 999 and then starts at 1 again, so it stays within
            // three digits.
            lines_->add({patno, QString::number(l % 999 + 1), service, 1.0, rate, rate, billno, when, when, trid,
                         consultants_[qsizetype(pick(kConsultants))]});
            handOut(tri_.code(), trid, when);
            ++figures_.billLines;
        }
        // Only the bill number that stands goes on the bill and its lines; a cancelled one appears
        // in the register and among the handed-out numbers.
        bills_->add({patno, billno, QStringLiteral("I"), patient, amount, amount, amount, admitted, discharged,
                     QStringLiteral("ID%1").arg(1 + pick(10), 2, 10, QLatin1Char('0')), QStringLiteral("USER"),
                     QStringLiteral("Y"), admitted});
        handOut(ipd_.code(), patno, admitted);
        handOut(bil_.code(), billno, discharged);
        if (!cancelled.isEmpty()) {
            // An hour before the discharge, so the register shows the cancelled bill earlier than
            // the one that replaces it.
            const QDateTime when = discharged.addSecs(-3600);
            register_->add({cancelled, patno, amount, QStringLiteral("Y"), when, QStringLiteral("USER")});
            handOut(bil_.code(), cancelled, when);
            ++figures_.cancelledBills;
        }
        register_->add({billno, patno, amount, QStringLiteral("N"), discharged, QStringLiteral("USER")});
        // The first payment is the advance, made at the admission itself; the rest follow evenly,
        // cash and bank in turn. Each is rounded to a whole amount, so they can differ slightly in
        // sum from the bill: 1000 in 12 parts is 12 times 83, or 996.
        for (qint64 p = 0; p < paymentsEach; ++p)
            pay(patno, patient, std::round(amount / double(paymentsEach)),
                admitted.addSecs(qint64(p) * stay * 86400 / paymentsEach), p % 2 == 1, p == 0 ? "AD" : "PA");
    }
    figures_.ipdAdmissions = admissions;
}

// Stores the last number used of each series listed, so that a number drawn later from the counter
// follows the generated ones. It has to run after all the stages that call next().
void Generator::counters()
{
    for (const Series* s : {&pat_, &ipd_, &obl_, &bil_, &tri_, &rcp_, &lno_}) {
        QSqlQuery& q = c_.cachedStatement(QStringLiteral("UPDATE COUNTER SET VALUE = ? WHERE NAME = ?"));
        q.bindValue(0, s->lastNumber());
        q.bindValue(1, s->code());
        q.exec();
        q.finish();
    }
}

HospitalFigures Generator::run()
{
    // The scale changes the length of the period, not how full a day is: scale 0.1 gives 37 days
    // (36.5 rounded up) with about as many visits a day as scale 1. There is always at least one
    // day.
    days_ = std::max(1, int(std::lround(365 * scale_)));
    figures_.firstDay = kFirstDay;
    figures_.lastDay = kFirstDay.addDays(days_ - 1);

    // The schema and default rows as a new site gets them; the indexes are made once the rows
    // are in (faster than keeping them up row by row), by the same upgrade.
    upgradeSchema(c_);
    insertDefaultData(QStringLiteral("bench"), &c_);
    defineSettings(&c_);
    for (const TableDef* t : schema().tables())
        for (const IndexDef& i : t->indexes)
            c_.executeUtility(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.name));

    // Set before the transaction opens, because SQLite refuses to change the synchronous setting
    // inside one.
    if (c_.kind() == DbKind::Sqlite) {
        // A large page cache for the one big transaction; the file is a benchmark's, so a crash
        // during the fill may lose it.
        c_.executeUtility(QStringLiteral("PRAGMA cache_size=-262144"));
        c_.executeUtility(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    Transaction fill(c_);
    handedOut_ = std::make_unique<BulkInsert>(c_, QStringLiteral("COUNTERDETAIL"),
                                              QStringList{QStringLiteral("TID"), QStringLiteral("CCODE"),
                                                          QStringLiteral("CURRVAL"), QStringLiteral("SESSIONID"),
                                                          QStringLiteral("LASTMOD"), QStringLiteral("DAYKEY")});
    bills_ = std::make_unique<BulkInsert>(
        c_, QStringLiteral("BILLS"),
        QStringList{QStringLiteral("Patno"), QStringLiteral("billno"), QStringLiteral("typ"), QStringLiteral("Pcode"),
                    QStringLiteral("amt"), QStringLiteral("totalamt"), QStringLiteral("Paid"), QStringLiteral("bdate"),
                    QStringLiteral("billdate"), QStringLiteral("dept"), QStringLiteral("username"),
                    QStringLiteral("discharge"), QStringLiteral("admission")});
    lines_ = std::make_unique<BulkInsert>(
        c_, QStringLiteral("BILLTR"),
        QStringList{QStringLiteral("Patno"), QStringLiteral("sno"), QStringLiteral("icode"), QStringLiteral("qty"),
                    QStringLiteral("rate"), QStringLiteral("amt"), QStringLiteral("billno"), QStringLiteral("Bdate"),
                    QStringLiteral("lastmod"), QStringLiteral("TRID"), QStringLiteral("cons")});
    payments_ = std::make_unique<BulkInsert>(
        c_, QStringLiteral("PAYMENT"),
        QStringList{QStringLiteral("Patno"), QStringLiteral("sno"), QStringLiteral("paymode"), QStringLiteral("rectno"),
                    QStringLiteral("type"), QStringLiteral("ptype"), QStringLiteral("amt"), QStringLiteral("drcr"),
                    QStringLiteral("Linkno"), QStringLiteral("Bdate"), QStringLiteral("lastmod"),
                    QStringLiteral("username")});
    accounts_ = std::make_unique<BulkInsert>(
        c_, QStringLiteral("accounts"),
        QStringList{QStringLiteral("vcode"), QStringLiteral("tc"), QStringLiteral("vdate"), QStringLiteral("acode"),
                    QStringLiteral("amt"), QStringLiteral("drcr"), QStringLiteral("RECTNO"), QStringLiteral("LINKno"),
                    QStringLiteral("patno")});

    register_ = std::make_unique<BulkInsert>(c_, QStringLiteral("BillRegister"),
                                             QStringList{QStringLiteral("billno"), QStringLiteral("patno"),
                                                         QStringLiteral("amt"), QStringLiteral("cancel"),
                                                         QStringLiteral("billdate"), QStringLiteral("username")});

    masters();
    patients();
    outpatients();
    inpatients();
    // The last partial batches must go in before the commit. Left to the destructors, they would
    // be written after it, outside the transaction.
    for (auto* table :
         {bills_.get(), lines_.get(), payments_.get(), accounts_.get(), handedOut_.get(), register_.get()})
        table->flush();
    figures_.payments = payments_->rows();
    figures_.accountLines = accounts_->rows();
    counters();
    fill.commit();
    // Nothing is waiting in the writers any more, so destroying them writes nothing.
    handedOut_.reset();
    bills_.reset();
    lines_.reset();
    payments_.reset();
    accounts_.reset();
    register_.reset();

    // Comes before the checkpoint and the VACUUM below, so that the new indexes are written out
    // along with the rows.
    upgradeSchema(c_);
    if (c_.kind() == DbKind::Sqlite) {
        // The fill went to the write-ahead log: move it into the database now rather than in the
        // first draw that is measured. The automatic checkpoints of the fill copied most of it
        // unsynced, which leaves this one nothing to copy and so nothing to sync: the file is
        // written out here, not by the first checkpoint of a measured save.
        c_.executeUtility(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // TRUNCATE also empties the log, so the database file alone holds all the rows, as a plain
        // copy of that file needs.
        c_.executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        c_.executeUtility(QStringLiteral("PRAGMA cache_size=-2000"));
        writeOutDatabaseFile(c_.driverDatabaseName());
    }
    // A server has long since vacuumed and analysed a year's rows (its statistics, the visibility
    // map that lets an index answer alone) and written them out: do it now rather than during the
    // first draws measured. SQLite has no statistics unless asked, and the program never asks.
    if (c_.kind() == DbKind::Postgres) {
        // PostgreSQL does not run VACUUM inside a transaction block, so this has to stay after the
        // commit.
        c_.executeUtility(QStringLiteral("VACUUM ANALYZE"));
        try {
            c_.executeUtility(QStringLiteral("CHECKPOINT"));
        } catch (const Error&) {
            // Not allowed to this user: the server writes its checkpoint in its own time.
        }
    }
    return figures_;
}

} // namespace

// Makes the system write the file's changed pages to disk now, so that this work does not fall
// into a measured run. A file that cannot be opened is passed over silently, and on other systems
// than Unix nothing is done.
void writeOutDatabaseFile(const QString& file)
{
#ifdef Q_OS_UNIX
    // The pages are the file's, whichever descriptor wrote them.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(file);
#endif
}

// Gives false when the copy fails, which includes a target that already exists, as QFile::copy
// never overwrites. Only the one file is copied: rows still in a write-ahead log beside it would
// be left behind, so the source must be checkpointed first.
bool copyDatabaseFile(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    writeOutDatabaseFile(to);
    return true;
}

HospitalFigures generateHospital(Connection& connection, double scale, quint32 seed)
{
    // A named object, so that it lives until run() has returned; an unnamed temporary would be
    // gone before the first row is written.
    const test::SupportMoneyWrites generatorWrites;
    return Generator(connection, scale, seed).run();
}

// The first column of each row, trimmed, in the query's order; no rows give an empty list.
QStringList codesOf(const QString& sql)
{
    QStringList codes;
    for (Recordset rs = openRecordset(SqlFragment(sql)); !rs.eof(); rs.moveNext())
        codes.append(rs.value(0).toString().trimmed());
    return codes;
}

// Needs the masters in place, as it reads room types, service groups and consultants from the
// database. The percentages come from the consultant's position n, not from a random draw, so they
// vary between consultants yet repeat from run to run when the rows are read in the same order.
void fillConsultantCuts()
{
    const QStringList roomTypes = codesOf(QStringLiteral("select code from rtype"));
    const QStringList departments = codesOf(QStringLiteral("select distinct grp from service where grp is not null"));
    Transaction t;
    int n = 0;
    for (Recordset c = openRecordset(SqlFragment(QStringLiteral("select code, grp from consmast"))); !c.eof();
         c.moveNext(), ++n) {
        const QString consultant = c.value(0).toString().trimmed();
        const QString own = c.value(1).toString().trimmed();
        // One row for each service of the consultant's own department, made by the database from a
        // single statement: 60 for a generated consultant. For n = 8 the percentages are 20 + 8 %
        // 7 = 21 and 8 % 3 * 10 = 20.
        executeQuery(SqlFragment(QStringLiteral("insert into CONSSERV (ccode, scode, perc, CashOPDPerc, IPDPerc) "
                                                "select ?, code, ?, ?, 0 from service where grp = ?"),
                                 {consultant, 20 + n % 7, n % 3 * 10, own}));
        // Covers every department that has services, not just the consultant's own: for n = 8 the
        // cuts are 13 and 0 percent.
        for (const QString& d : departments)
            executeQuery(
                SqlFragment(QStringLiteral("insert into DPTCONSCUT (Ccode, dcode, perc, IPDPerc) values (?, ?, ?, ?)"),
                            {consultant, d, 10 + n % 5, n % 4 * 5}));
        // The room type cuts are for the own department only, at the same 15 percent for all.
        for (const QString& r : roomTypes)
            executeQuery(SqlFragment(
                QStringLiteral("insert into dptcutroomwise (dcode, ccode, rtype, perc) values (?, ?, ?, ?)"),
                {own, consultant, r, 15}));
        // The same cuts as a referring consultant.
        executeQuery(SqlFragment(QStringLiteral("insert into refbyCONSSERV (ccode, scode, perc, CashOPDPerc, "
                                                "IPDPerc) select ?, code, ?, ?, 0 from service where grp = ?"),
                                 {consultant, 5 + n % 7, n % 3, own}));
        for (const QString& d : departments)
            executeQuery(SqlFragment(QStringLiteral("insert into refbyDPTCONSCUT (Ccode, dcode, perc, IPDPerc, "
                                                    "hosprefPerc) values (?, ?, ?, ?, ?)"),
                                     {consultant, d, 2 + n % 5, n % 4, 1}));
    }
    t.commit();
}

} // namespace vitalora::bench
