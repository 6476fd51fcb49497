/*
 * Prepares the state an OPD print test starts from and catches what it prints. SetUp() readies the
 * database, the caches and the current user, installs a form opener and then seeds the rows. When
 * the code under test asks for a printer through the form fileName, the opener answers with a path
 * in the test's home folder and counts a job, and printed() reads that file back. Tests extend the
 * seed with line() and payment(), which fill in usual values and store through insertRow().
 * TearDown() takes back the hooks and procedures before the database goes.
 */
#pragma once
// The hospital the OPD document tests print from: two departments, services, a consultant, two
// patients, three OPD registrations with their lines and receipts, a panel, the OPD type; the
// printer-ready dialog answered with the test's output file.

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/report_window.h"
#include "support/test_database.h"
#include "ui/form_runner.h"

#include <QDir>
#include <QFile>

namespace vitalora::test {

// Answers the printer-ready dialog with the test's output file and records the other forms asked for.
class PrinterReady : public FormOpener {
public:
    // Keeps references to the list and the counter of the fixture, so it must not be used after
    // the fixture is gone. The path is its own copy.
    PrinterReady(QString file, QStringList& opened, int& jobs) : file_(std::move(file)), opened_(opened), jobs_(jobs) {}
    // The printer dialog counts as built without being listed; other forms do only when a test
    // puts their name in built.
    bool isBuilt(const QString& formName) const override { return formName == u"fileName" || built.contains(formName); }
    QVariantMap open(const QString& formName, const QVariantMap& members, bool) override
    {
        if (formName == u"fileName") {
            ++jobs_;
            return {{QStringLiteral("filname"), file_}};
        }
        // Notes the form with its receipt number, or the patient number when there is none, for
        // example "PrintopdRct:R000002". The empty answer stands for a form closed without a
        // result.
        opened_ << formName + u':' + members.value(QStringLiteral("rectno"), members.value(QStringLiteral("patno"))).toString();
        return {};
    }
    QStringList built;

private:
    QString file_;
    QStringList& opened_;
    int& jobs_;
};

// Builds the insert from the map, so {code, name} gives "(code,name) values (?,?)". keys() and
// values() of a QVariantMap run in the same sorted order, which keeps a value with its column. The
// names go into the SQL as they are, only the values are bound, and the map needs at least one
// entry.
inline void insertRow(const QString& table, const QVariantMap& values)
{
    QStringList marks(values.size(), QStringLiteral("?"));
    executeQuery(SqlFragment(QStringLiteral("insert into ") + table + QStringLiteral(" (") + values.keys().join(u',') +
                                 QStringLiteral(") values (") + marks.join(u',') + u')',
                             values.values()));
}

// A moment in March 2024. The month is fixed, so the dates differ only by day and time and their
// order is easy to see.
inline QDateTime at(int day, int hour, int minute) { return QDateTime(QDate(2024, 3, day), QTime(hour, minute)); }

class OpdPrintTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Copied before a test can register forms, so that TearDown() can put back exactly this
        // state.
        savedProcedures_ = mainProcedures();
        initPrinterCodes();
        loadTuningCache();
        app().currentUser = QStringLiteral("ANITA");
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        auto opener = std::make_unique<PrinterReady>(outFile(), opened_, jobs_);
        // installFormOpener() takes ownership, so a plain pointer is kept first to let tests reach
        // the opener's list of built forms.
        opener_ = opener.get();
        installFormOpener(std::move(opener));
        setting(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        setting(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
        addHospital();
    }
    void TearDown() override
    {
        // These hooks are global and would otherwise carry over into the next test.
        repwin::showWindow = nullptr;
        ReportWindow::openDocument = nullptr;
        mainProcedures() = savedProcedures_;
        DbTest::TearDown();
    }
    QString outFile() const { return QDir(home()).filePath(QStringLiteral("printed.txt")); }
    QByteArray printed() const
    {
        // A file that cannot be opened gives an empty array, so a test sees "nothing printed" and
        // not an error.
        QFile f(outFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void setting(const QString& code, const QString& value)
    {
        // Removes an earlier entry of the code before adding the new one, so a setting can be
        // given twice in one test. Only the cache changes; no row is written.
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }

    // Two departments, a consultant, two patients, three OPD registrations with their lines and
    // receipts, a panel with its own code of a service, the OPD type with its three charge codes.
    static void addHospital()
    {
        insertRow("DMAST", {{"code", "D1"}, {"name", "CONSULTATION"}, {"Main", "Y"}, {"ordno", 1}});
        insertRow("DMAST", {{"code", "D2"}, {"name", "PATHOLOGY"}, {"Main", "Y"}, {"ordno", 2}});
        // The group ties a service to its department, which is where the headings on the documents
        // come from. The consultant DR01 is a service as well.
        for (const auto& [code, name, grp] : {std::tuple{"C001", "Consultation", "D1"}, {"C002", "Revisit Fee", "D1"},
                                              {"C003", "Re-registration Fee", "D1"}, {"DR01", "Dr Asha Rao", "D1"},
                                              {"L001", "Complete Blood Count", "D2"}, {"L002", "Lipid Profile", "D2"}})
            insertRow("SERVICE", {{"code", code}, {"name", name}, {"grp", grp}});
        insertRow("CONSMAST", {{"code", "DR01"}, {"PRE", "Dr."}, {"Name", "Asha Rao"}, {"consdays", "Mon-Sat 10-1"}});
        insertRow("PATIENT", {{"code", "P00001"}, {"pre", "Mr."}, {"Name", "Ravi Kumar"}, {"age", 35}, {"Sex", "M"},
                              {"Addr1", "12 Park Street"}, {"addr2", "Near Lake"}, {"State", "Karnataka"},
                              {"phone1", "9800000001"}, {"hsno", "H77"}});
        // An infant without a title: 0 years, 3 months and 12 days. The documents have to cope
        // with both.
        insertRow("PATIENT", {{"code", "P00002"}, {"Name", "Sita Devi"}, {"age", 0}, {"mons", 3}, {"days", 12},
                              {"Sex", "F"}});
        insertRow("PANEL", {{"code", "PN01"}, {"Name", "City Insurance"}});
        insertRow("PANELSERVRATE", {{"panel", "PN01"}, {"icode", "L001"}, {"pcode", "P-CBC"}});
        insertRow("OPDTYPE", {{"code", "1"}, {"name", "GENERAL OPD"}, {"FCHCODE", "C001"}, {"RECHCODE", "C002"},
                              {"REFCODE", "C003"}});
        insertRow("PAYTYPE", {{"code", "C"}, {"name", "Cash"}});
        insertRow("PAYTYPE", {{"code", "B"}, {"name", "Cheque"}});

        // Each bill with the totals its save stores: its lines' total, concession and net.
        insertRow("BILLS", {{"Patno", "OP00001"}, {"billno", "OB0001"}, {"typ", "O"}, {"Pcode", "P00001"},
                            {"cons", "DR01"}, {"TYPEOPD", "1"}, {"CARDEXP", at(31, 0, 0)}, {"bdate", at(5, 10, 30)},
                            {"totalamt", 950}, {"dptcons", 0}, {"amt", 950}});
        // Kind G with a panel and a concession: 750 - 50 = 700. The other two registrations are of
        // kind O and have no concession.
        insertRow("BILLS", {{"Patno", "OP00002"}, {"billno", "OB0002"}, {"typ", "G"}, {"Pcode", "P00002"},
                            {"Panel", "PN01"}, {"HSNO", "H123"}, {"TYPEOPD", "1"}, {"bdate", at(6, 9, 5)},
                            {"totalamt", 750}, {"dptcons", 50}, {"amt", 700}});
        insertRow("BILLS", {{"Patno", "OP00003"}, {"billno", "OB0003"}, {"typ", "O"}, {"Pcode", "P00001"},
                            {"TYPEOPD", "1"}, {"CARDEXP", at(31, 0, 0)}, {"bdate", at(7, 11, 0)},
                            {"totalamt", 350}, {"dptcons", 0}, {"amt", 350}});
        // The three lines come to 300 + 250 + 400 = 950, the total of their bill and the amount of
        // R000001. A changed amount has to be changed in all three places.
        line("OP00001", "001", "C001", "Consultation", 300, 1, {{"cons", "DR01"}, {"rectno", "R000001"}, {"VISITNO", 1}});
        line("OP00001", "002", "L001", "Complete Blood Count", 250, 2, {{"rectno", "R000001"}, {"LABNO", "LB17"}});
        line("OP00001", "003", "L002", "Lipid Profile", 400, 3, {{"rectno", "R000001"}, {"rmks", "Fasting sample"}});
        line("OP00002", "001", "C001", "Consultation", 500, 1,
             {{"consp", 10}, {"consdetl", "Staff family"}, {"rectno", "R000002"}, {"cons", "DR01"}, {"rmks", "~~ left out"}});
        // A long description with a quantity of 2. The 250 is the amount of the whole line, not
        // the price of one.
        line("OP00002", "002", "L001", "Complete Blood Count with ESR and Peripheral Smear", 250, 2,
             {{"qty", 2}, {"rectno", "R000002"}});
        // Two visits on one day share receipt R000005: 150 + 200 = 350.
        line("OP00003", "001", "C002", "Revisit Fee", 150, 1, {{"VISITNO", 2}, {"cons", "DR01"}, {"rectno", "R000005"}, {"Bdate", at(7, 9, 15)}});
        line("OP00003", "002", "C003", "Re-registration Fee", 200, 2,
             {{"VISITNO", 3}, {"cons", "DR01"}, {"rectno", "R000005"}, {"Bdate", at(7, 14, 5)}});
        payment("R000001", "OP00001", "C", 950, "PA", at(5, 10, 31));
        payment("R000002", "OP00002", "B", 500, "PA", at(6, 9, 6),
                {{"chqno", "123456"}, {"chqdt", at(6, 0, 0)}, {"bankname", "State Bank"}});
        // A later part payment, followed by a refund. They let tests tell what was owed at R000002
        // from what is owed now.
        payment("R000003", "OP00002", "C", 100, "PA", at(8, 12, 0));
        payment("R000004", "OP00002", "C", 50, "RF", at(9, 12, 0));
        payment("R000005", "OP00003", "C", 350, "PA", at(7, 11, 1));
    }
    // Stores one bill line with a quantity of 1 and a fixed date unless more says otherwise. The
    // bill number is made from the registration number by turning "OP0" into "OB": OP00001 gives
    // OB0001, matching the seeded bills.
    static void line(const char* patno, const char* sno, const char* icode, const char* descr, double amt, int psno,
                     QVariantMap more)
    {
        QVariantMap row{{"Patno", patno}, {"sno", sno}, {"icode", icode}, {"descr", descr}, {"qty", 1}, {"amt", amt},
                        {"PSNO", psno}, {"billno", QString::fromLatin1(patno).replace("OP0", "OB")},
                        {"Bdate", at(5, 10, 30)}};
        // Entries in more replace the defaults, but only when spelled the same. Map keys are
        // case-sensitive, so "bdate" beside "Bdate" would name the column twice.
        row.insert(more);
        insertRow("BILLTR", row);
    }
    // Stores a receipt as a single row, with sno fixed at 1. Cheque details or a cancel mark come
    // in through more, which overrides the defaults as in line().
    static void payment(const char* rectno, const char* patno, const char* mode, double amt, const char* ptype,
                        const QDateTime& when, QVariantMap more = {})
    {
        QVariantMap row{{"rectno", rectno}, {"Patno", patno}, {"sno", 1}, {"paymode", mode}, {"amt", amt},
                        {"ptype", ptype}, {"Bdate", when}};
        row.insert(more);
        insertRow("PAYMENT", row);
    }

    MainProcedures savedProcedures_{QString()};   // the procedures a test adds are taken away again
    // Not owned; it points to the opener handed over in SetUp().
    PrinterReady* opener_ = nullptr;
    QStringList opened_;
    // Counts requests for the printer dialog, so one print of one copy shows as 1.
    int jobs_ = 0;
};

}  // namespace vitalora::test
