// Two desks (processes) saving one rate at once through different windows, round after round: the
// panel-wise discount against the service-wise rates and against the rate list, the service
// master's room-type grid against the rate list in room-type mode, and the room-type copy against
// the rate list (each rate written recorded by a trigger). Both windows loaded the rate before either saves; one save
// stands and the other meets a clash naming the value the first stored, so that no desk told "saved" loses its rate.
// And the code change of a service, raced against the service-wise rates and the room-type grid,
// ends without a deadlock. Also the order of the rate locks.

#include "../masters/master_forms_fixture.h"
#include "core/refusing_trigger.h"
#include "panel_fixture.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"

#include "admin/code_changes.h"
#include "billing/rate_locks.h"
#include "data/conversions.h"
#include "data/grid_changes.h"
#include "masters/billable_masters.h"
#include "masters/room_type_rates.h"
#include "panels/panel_discounts.h"
#include "panels/panel_service_rates.h"
#include "panels/rate_list.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace vitalora::test {
namespace {

constexpr int kRounds = 6;
const QString kCopiedRate = QStringLiteral("777"); // R1's DLX rate, which the copy puts on GEN

// The side grid's helpers of the masters' form tests, for a desk that is no test.
struct MasterDesk : MasterFormsTest {
    using MasterFormsTest::cell;
    using MasterFormsTest::opened;
    using MasterFormsTest::typeInCell;
    void TestBody() override {}
};

void meet(const QString& folder, const QString& stage, int round, const QString& me, int desks)
{
    meetOtherChildren(folder, stage + QString::number(round), me, desks);
}

QString storedGeneralRate()
{
    return numberText(toNumber(
        openRecordset(SqlFragment(QStringLiteral("select max(rate) from PANELSERVRATE where panel = 'PN1' and icode = "
                                                 "'R1' and (rtype is null or rtype = '')")))
            .value(0)));
}

QString storedRoomRate()
{
    return numberText(toNumber(
        openRecordset(SqlFragment(QStringLiteral("select max(rate) from SRTWISE where icode = 'R1' and rcode = 'GEN'")))
            .value(0)));
}

// One window of a desk: load types the value and keeps what the save needs; save answers "OK",
// or "CLASH <message>".
class Window {
public:
    virtual ~Window() = default;
    virtual void load(const QString& value) = 0;
    virtual QString save() = 0;
};

QString clashOf(const std::function<void()>& save)
{
    try {
        save();
        return QStringLiteral("OK");
    } catch (const GridRowClash& e) {
        return QStringLiteral("CLASH ") + e.description();
    }
}

class DiscountWindow : public Window {
    QList<PanelDiscountRow> rows_;
    GridRowValues loaded_;

public:
    void load(const QString& value) override
    {
        rows_ = loadPanelDiscounts(QStringLiteral("R1"), 500);
        loaded_ = panelDiscountValues(rows_);
        for (PanelDiscountRow& row : rows_)
            if (row.code == u"PN1") {
                row.rate = value;
                row.derived = false;
            }
    }
    QString save() override
    {
        return clashOf([&] { savePanelDiscounts(QStringLiteral("R1"), 500, loaded_, rows_); });
    }
};

class ServiceRatesWindow : public Window {
    QList<PanelServiceRateRow> rows_;
    GridRowValues loaded_;

public:
    void load(const QString& value) override
    {
        rows_ = loadPanelServiceRates(QStringLiteral("PN1"));
        loaded_ = panelServiceRateValues(rows_);
        for (PanelServiceRateRow& row : rows_)
            if (row.code == u"R1") {
                row.panelRate = value;
                row.modified = true;
            }
    }
    QString save() override
    {
        return clashOf([&] { savePanelServiceRates(QStringLiteral("PN1"), loaded_, rows_); });
    }
};

class RateListWindow : public Window {
    RateListGrid grid_;
    QString panel_;

public:
    explicit RateListWindow(const QString& panel) : panel_(panel) {}
    void load(const QString& value) override
    {
        grid_ = loadRateList(QStringLiteral("RAD"), panel_);
        for (RateListRow& row : grid_.rows) {
            if (row.code != u"R1")
                continue;
            if (grid_.panelMode())
                row.panelRate = value;
            else
                row.roomRates[grid_.roomTypes.indexOf(QStringLiteral("GEN"))] = value;
        }
    }
    QString save() override
    {
        return clashOf([&] { saveRateList(grid_); });
    }
};

// The general service master's room-type grid, typed into as a clerk types.
class SideGridWindow : public Window {
    ScriptedDialogs* dialogs_;
    dbformgrid* form_ = nullptr;

public:
    explicit SideGridWindow(ScriptedDialogs* dialogs) : dialogs_(dialogs) {}
    ~SideGridWindow() override { delete form_; }
    void load(const QString& value) override
    {
        delete form_;
        openGeneralServiceMaster();
        form_ = MasterDesk::opened(QStringLiteral("GSMAST"));
        form_->Edit->click();
        int gen = 0;
        while (gen < form_->MSHFlexGrid1->rowCount() && MasterDesk::cell(form_, gen, 0).trimmed() != u"GEN")
            ++gen;
        MasterDesk::typeInCell(form_, gen, 1, value);
    }
    QString save() override
    {
        const qsizetype shown = dialogs_->messages().size();
        form_->OK->click();
        const QStringList said = dialogs_->messages().mid(shown);
        return said.isEmpty() ? QStringLiteral("OK") : QStringLiteral("CLASH ") + said.join(u'\n');
    }
};

// Copies the rates of DLX onto GEN; it loads nothing.
class CopyWindow : public Window {
public:
    void load(const QString&) override {}
    QString save() override
    {
        copyRoomTypeRates(QStringLiteral("GEN"), QStringLiteral("DLX"));
        return QStringLiteral("OK");
    }
};

std::unique_ptr<Window> windowOf(const QString& kind, ScriptedDialogs* dialogs)
{
    if (kind == u"discount")
        return std::make_unique<DiscountWindow>();
    if (kind == u"serviceRates")
        return std::make_unique<ServiceRatesWindow>();
    if (kind == u"rateList")
        return std::make_unique<RateListWindow>(QStringLiteral("PN1"));
    if (kind == u"roomRateList")
        return std::make_unique<RateListWindow>(QString());
    if (kind == u"sideGrid")
        return std::make_unique<SideGridWindow>(dialogs);
    return std::make_unique<CopyWindow>();
}

// args: folder, desk (A or B), window, base of the values typed. Each round the desk types base +
// round, meets the other desk, saves and writes "round|outcome|value" to <folder>/<desk>; desk A
// also writes "round|STORED|rate" once both saved.
VITALORA_CHILD(saveOneRate)
{
    openParentTestDatabase();
    registerEntryForms();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->noteUnexpectedMessages(true);
    ScriptedDialogs* said = dialogs.get();
    installDialogs(std::move(dialogs));
    const QString folder = args.value(0);
    const QString me = args.value(1);
    const bool room = args.value(2) == u"roomRateList" || args.value(2) == u"sideGrid" || args.value(2) == u"copy";
    const std::unique_ptr<Window> window = windowOf(args.value(2), said);
    QFile out(QDir(folder).filePath(me));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 2;
    QTextStream lines(&out);
    for (int round = 0; round < kRounds; ++round) {
        const QString value = QString::number(args.value(3).toInt() + round);
        window->load(value);
        meet(folder, QStringLiteral("loaded"), round, me, 2);
        const QString outcome = window->save();
        lines << round << '|' << outcome.simplified() << '|' << value << '\n';
        meet(folder, QStringLiteral("saved"), round, me, 2);
        if (me == u"A")
            lines << round << "|STORED|" << (room ? storedRoomRate() : storedGeneralRate()) << '\n';
        lines.flush();
    }
    installDialogs(nullptr);
    return 0;
}

struct Outcome {
    QString outcome;
    QString value;
};

class RateWritersRaceTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        run(QStringLiteral("UPDATE SERVICE SET type = '1' WHERE code = 'R1'"));
        run(QStringLiteral("INSERT INTO GSMAST (code, name, grp, rate) VALUES ('R1', 'X-ray chest', 'RAD', 500)"));
        run(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('R1', 'GEN', 100), ('R1', 'DLX', ") +
            kCopiedRate + u')');
        run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, rtype, rate) VALUES ('PN1', 'R1', '', 450)"));
    }

    // Races the two windows (desk A typing 300 + round, desk B 400 + round); per round, the desks'
    // outcomes and the rate stored once both saved.
    void race(const QString& windowA, const QString& windowB)
    {
        QTemporaryDir folder;
        Child a(QStringLiteral("saveOneRate"), {folder.path(), QStringLiteral("A"), windowA, QStringLiteral("300")});
        Child b(QStringLiteral("saveOneRate"), {folder.path(), QStringLiteral("B"), windowB, QStringLiteral("400")});
        for (Child* child : {&a, &b}) {
            const ChildResult result = child->wait(120000);
            ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        }
        a_.clear();
        b_.clear();
        stored_.clear();
        for (const auto& [desk, outcomes] :
             {std::pair{QStringLiteral("A"), &a_}, std::pair{QStringLiteral("B"), &b_}}) {
            QFile file(QDir(folder.path()).filePath(desk));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(u'|');
                if (parts.value(1) == u"STORED")
                    stored_.append(parts.value(2));
                else
                    outcomes->append({parts.value(1), parts.value(2)});
            }
        }
        ASSERT_EQ(a_.size(), kRounds);
        ASSERT_EQ(b_.size(), kRounds);
        ASSERT_EQ(stored_.size(), kRounds);
    }

    // Each round: one save stood and holds the rate; the other met a clash naming that rate.
    void expectOneSaveAndOneClashEachRound()
    {
        int lost = 0;
        for (int r = 0; r < kRounds; ++r) {
            const bool aSaved = a_[r].outcome == u"OK";
            const bool bSaved = b_[r].outcome == u"OK";
            const Outcome& saved = aSaved ? a_[r] : b_[r];
            const Outcome& refused = aSaved ? b_[r] : a_[r];
            if (aSaved && bSaved) {
                ++lost;
                continue;
            }
            EXPECT_TRUE(aSaved || bSaved)
                << "round " << r << ": " << a_[r].outcome.toStdString() << " / " << b_[r].outcome.toStdString();
            EXPECT_EQ(stored_[r], saved.value) << "round " << r;
            EXPECT_TRUE(refused.outcome.startsWith(u"CLASH") && refused.outcome.contains(saved.value))
                << "round " << r << ": " << refused.outcome.toStdString();
        }
        EXPECT_EQ(lost, 0) << "rounds where both desks were told saved, on " << engineName().toStdString();
    }

    QList<Outcome> a_, b_;
    QStringList stored_;
};

TEST_F(RateWritersRaceTest, TheDiscountWindowAndTheServiceWiseRatesLoseNoSave)
{
    race(QStringLiteral("discount"), QStringLiteral("serviceRates"));
    expectOneSaveAndOneClashEachRound();
}

TEST_F(RateWritersRaceTest, TheDiscountWindowAndThePanelRateListLoseNoSave)
{
    race(QStringLiteral("discount"), QStringLiteral("rateList"));
    expectOneSaveAndOneClashEachRound();
}

TEST_F(RateWritersRaceTest, TheMastersRoomTypeGridAndTheRoomTypeRateListLoseNoSave)
{
    race(QStringLiteral("sideGrid"), QStringLiteral("roomRateList"));
    expectOneSaveAndOneClashEachRound();
}

TEST_F(RateWritersRaceTest, TheRoomTypeCopyAndTheRoomTypeRateListLoseNoSave)
{
    // Every rate written to R1's GEN row is recorded, so that a list told "saved" whose write never
    // reached a row (the copy had replaced the row under it) shows.
    dbConnection().executeUtility(
        QStringLiteral("CREATE TABLE rate_writes (icode varchar(20), rcode varchar(20), rate float)"));
    addRowTrigger(
        QStringLiteral("record_rate_writes"), QStringLiteral("SRTWISE"), QStringLiteral("AFTER"),
        QStringLiteral("INSERT INTO rate_writes (icode, rcode, rate) VALUES (NEW.icode, NEW.rcode, NEW.rate);"),
        QString(),
        QStringLiteral("INSERT INTO rate_writes (icode, rcode, rate) VALUES (new.icode, new.rcode, new.rate)"));
    race(QStringLiteral("copy"), QStringLiteral("roomRateList"));
    int lost = 0;
    for (int r = 0; r < kRounds; ++r) {
        const Outcome& list = b_[r];
        if (list.outcome.startsWith(u"CLASH")) {
            // The copy came first: the list was refused, naming the copied rate, and wrote nothing.
            EXPECT_TRUE(list.outcome.contains(kCopiedRate)) << "round " << r << ": " << list.outcome.toStdString();
            EXPECT_EQ(stored_[r], kCopiedRate) << "round " << r;
            continue;
        }
        ASSERT_EQ(list.outcome, u"OK") << "round " << r;
        // Saved: its rate was written, and stands unless the copy came after it.
        EXPECT_TRUE(stored_[r] == list.value || stored_[r] == kCopiedRate) << "round " << r;
        if (rows(QStringLiteral("rate_writes"), QStringLiteral("icode = 'R1' and rcode = 'GEN' and rate = ?"),
                 {list.value.toDouble()}) == 0)
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "rounds where the list was told saved and its rate was never written, on "
                       << engineName().toStdString();
}

// args: folder, desk (C renames R1 to R9 and back; S the service-wise rates; G the room-type
// grid). Each round: every desk loads, meets the others and works; anything raised is written.
VITALORA_CHILD(workBesideACodeChange)
{
    openParentTestDatabase();
    registerEntryForms();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->noteUnexpectedMessages(true);
    ScriptedDialogs* said = dialogs.get();
    installDialogs(std::move(dialogs));
    const QString folder = args.value(0);
    const QString me = args.value(1);
    QFile out(QDir(folder).filePath(me));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 2;
    QTextStream lines(&out);
    std::unique_ptr<Window> window;
    if (me == u"S")
        window = std::make_unique<ServiceRatesWindow>();
    else if (me == u"G")
        window = std::make_unique<SideGridWindow>(said);
    for (int round = 0; round < kRounds; ++round) {
        try {
            if (window)
                window->load(QString::number(500 + round));
            meet(folder, QStringLiteral("loaded"), round, me, 3);
            if (window)
                lines << window->save().simplified() << '\n';
            else
                lines << changeServiceCode(QStringLiteral("R1"), QStringLiteral("R9"))
                      << changeServiceCode(QStringLiteral("R9"), QStringLiteral("R1")) << '\n';
        } catch (const std::exception& e) {
            lines << "ERROR " << QString::fromUtf8(e.what()).simplified() << '\n';
        }
        meet(folder, QStringLiteral("done"), round, me, 3);
    }
    lines << said->messages().join(u' ').simplified() << '\n';
    window.reset();
    installDialogs(nullptr);
    return 0;
}

TEST_F(RateWritersRaceTest, ACodeChangeBesideTheRateWindowsEndsWithoutADeadlock)
{
    QTemporaryDir folder;
    std::vector<std::unique_ptr<Child>> desks;
    for (const char* desk : {"C", "S", "G"})
        desks.push_back(std::make_unique<Child>(QStringLiteral("workBesideACodeChange"),
                                                QStringList{folder.path(), QString::fromLatin1(desk)}));
    for (const auto& desk : desks) {
        const ChildResult result = desk->wait(120000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
    }
    QFile renames(QDir(folder.path()).filePath(QStringLiteral("C")));
    ASSERT_TRUE(renames.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString renamed = QString::fromUtf8(renames.readAll());
    EXPECT_EQ(renamed.count(QStringLiteral("11\n")), kRounds) << renamed.toStdString();
    for (const char* desk : {"C", "S", "G"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(desk)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString said = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(said.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive))
            << desk << ": " << said.toStdString();
    }
    EXPECT_EQ(lines(QStringLiteral("select code from SERVICE where code in ('R1', 'R9')")), QStringList{"R1"});
}

TEST_F(RateWritersRaceTest, TheRateLocksComeInOneOrder)
{
    EXPECT_EQ(rateLockNames({true, {QStringLiteral("pn2 "), QStringLiteral("PN1"), QStringLiteral("pn2")}, true}),
              (QStringList{"PANELTR", "PANELSERVRATE PN1", "PANELSERVRATE PN2", "SRTWISE"}));
    EXPECT_EQ(rateLockNames({false, {QString()}, false}), QStringList{"SRTWISE"}) << "a blank panel: room-type rates";
    EXPECT_EQ(rateLockNames({}), QStringList());
}

} // namespace
} // namespace vitalora::test
