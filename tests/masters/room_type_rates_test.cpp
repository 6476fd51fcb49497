// The room-type rate copy: the target ends with exactly the source's items and rates, an empty
// source empties the target, the question's No and the refusals change nothing, a failed insert
// leaves the target's rates as they were, and the room type boxes' lookup.

#include "master_editors_fixture.h"

#include "masters/master_editor_forms.h"
#include "masters/room_type_rates.h"
#include "masters/room_type_rates_form.h"
#include "ui/form_runner.h"

#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Runs the rate copy through the real form and reads the result back from the SRTWISE table. SetUp
// stores four room types and five rates, copy() fills both boxes and presses Ok, and rates() lists
// what one room type holds afterwards. The form asks and reports while Ok is being handled, so
// each test queues the messages it expects before it calls copy().
class RoomTypeRatesTest : public MasterEditorsTest {
protected:
    void SetUp() override
    {
        MasterEditorsTest::SetUp();
        // EMP gets no row in SRTWISE below, which makes it the source without rates.
        run(QStringLiteral("INSERT INTO RTYPE (code, name) VALUES ('GEN', 'General'), ('DLX', 'Deluxe'), "
                           "('ICU', 'Intensive care'), ('EMP', 'Empty')"));
        // GEN and DLX overlap in part, so copying GEN onto DLX has to do three things: change XRAY
        // from 180 to 100, add ECG and remove MRI. ICU takes no part in that copy and shows
        // whether other room types are left alone.
        run(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('XRAY', 'GEN', 100), ('ECG', 'GEN', 50), "
                           "('XRAY', 'DLX', 180), ('MRI', 'DLX', 900), ('XRAY', 'ICU', 300)"));
    }
    static QStringList rates(const QString& roomType)
    {
        // Sorted by item, so a comparison does not depend on the order in which the copy wrote the
        // rows. DLX starts as "MRI|900", "XRAY|180".
        return lines(QStringLiteral("select icode, rate from SRTWISE where rcode=? order by icode"), {roomType});
    }
    // Fills both boxes as their leave checks would, then presses Ok.
    void copy(frmaddrtyperate& form, const QString& target, const QString& source)
    {
        form.txtrtypechn->setText(target);
        form.txtnewroomtype->setText(source);
        form.cmdOK->click();
    }
};

TEST_F(RoomTypeRatesTest, TheTargetEndsWithExactlyTheSourcesItemsAndRates)
{
    frmaddrtyperate form;
    show(form);
    EXPECT_EQ(form.windowTitle(), u"Room type wise Rates");
    ui().expectMessage(QStringLiteral("Are you sure you want to change rate"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Done"));
    copy(form, QStringLiteral("DLX"), QStringLiteral("GEN"));
    // Equality with the source would also hold if the copy had emptied both room types, so the
    // next check names the two rows expected.
    EXPECT_EQ(rates(QStringLiteral("DLX")), rates(QStringLiteral("GEN"))) << "MRI, which GEN lacks, is gone";
    EXPECT_EQ(rates(QStringLiteral("DLX")), (QStringList{QStringLiteral("ECG|50"), QStringLiteral("XRAY|100")}));
    EXPECT_EQ(rates(QStringLiteral("ICU")), QStringList{QStringLiteral("XRAY|300")}) << "others untouched";
    // Both boxes are emptied only after a copy that went through; after a No or a failed save the
    // target stays in its box.
    EXPECT_EQ(form.txtrtypechn->text(), u"");
    EXPECT_EQ(form.txtnewroomtype->text(), u"");
    EXPECT_TRUE(form.isVisible()) << "ready for the next copy";

    // A source without rates leaves the target without rates, and still says Done.
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Done"));
    copy(form, QStringLiteral("ICU"), QStringLiteral("EMP"));
    EXPECT_EQ(rates(QStringLiteral("ICU")), QStringList());
}

TEST_F(RoomTypeRatesTest, NoBlanksAndOneTypeInBothBoxesChangeNothing)
{
    // A snapshot of the whole table, compared once at the end, so a change made by the No or by
    // any of the refused copies shows up, whichever room type it hits.
    const QStringList before = lines(QStringLiteral("select icode, rcode, rate from SRTWISE order by rcode, icode"));
    frmaddrtyperate form;
    show(form);
    // No "Done" is queued after the No, because nothing was copied.
    ui().expectMessage(QStringLiteral("Are you sure you want to change rate"), MsgResult::No);
    copy(form, QStringLiteral("DLX"), QStringLiteral("GEN"));
    EXPECT_EQ(form.txtrtypechn->text(), u"DLX") << "the boxes stay";

    struct Case {
        const char* target;
        const char* source;
        const char* refusal;
    };
    // A box holding just a blank counts as empty, and the same-type check ignores letter case and
    // trailing blanks: "gen" and "GEN " are one room type.
    const Case cases[] = {
        {"DLX", " ", "room type cannot be blank "},
        {"", "GEN", "room type cannot be blank "},
        {"gen", "GEN ", "The rates of a room type cannot be copied onto the same room type"},
    };
    for (const Case& c : cases) {
        // The refusal text is checked twice, straight from the function and then as the message
        // the form shows. The question is not queued here, since a refused pair never gets that
        // far.
        EXPECT_EQ(rateCopyRefusal(QString::fromLatin1(c.target), QString::fromLatin1(c.source)),
                  QString::fromLatin1(c.refusal))
            << c.target << "/" << c.source;
        ui().expectMessage(QString::fromLatin1(c.refusal));
        copy(form, QString::fromLatin1(c.target), QString::fromLatin1(c.source));
    }
    EXPECT_EQ(lines(QStringLiteral("select icode, rcode, rate from SRTWISE order by rcode, icode")), before);
}

TEST_F(RoomTypeRatesTest, AFailedCopyLeavesTheTargetsRatesAsTheyWere)
{
    // Set after SetUp has stored its own XRAY rows. GEN holds ECG and XRAY, so the copy onto DLX
    // meets the refusal at XRAY.
    refuseRowsWhere(QStringLiteral("SRTWISE"), QStringLiteral("icode"), QStringLiteral("XRAY"));
    frmaddrtyperate form;
    show(form);
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("row refused"));
    copy(form, QStringLiteral("DLX"), QStringLiteral("GEN"));
    // MRI is not among GEN's items, so its row is still there only if the removal of the old rates
    // was undone together with the failed insert.
    EXPECT_EQ(rates(QStringLiteral("DLX")), (QStringList{QStringLiteral("MRI|900"), QStringLiteral("XRAY|180")}));
    EXPECT_EQ(form.txtrtypechn->text(), u"DLX");
}

TEST_F(RoomTypeRatesTest, TheBoxesTakeARoomTypeFoundOrPickedAndTheFormOpensByName)
{
    frmaddrtyperate form;
    show(form);
    typeAndLeave(form.txtrtypechn, QStringLiteral("dlx"));
    EXPECT_EQ(form.txtrtypechn->text(), u"DLX");
    QString caption;
    QStringList codes;
    // Queued before the box is left, because the unknown code "zz" opens the list at that moment.
    // The caption and codes are filled in through the pointers and can be read only afterwards.
    pickInList(QStringLiteral("I"), &caption, &codes);
    typeAndLeave(form.txtnewroomtype, QStringLiteral("zz"));
    EXPECT_EQ(caption, u"Search form");
    EXPECT_EQ(codes, (QStringList{QStringLiteral("DLX"), QStringLiteral("EMP"), QStringLiteral("GEN"),
                                  QStringLiteral("ICU")}));
    EXPECT_EQ(form.txtnewroomtype->text(), u"ICU");

    form.cmdCancel->click();
    EXPECT_FALSE(form.isVisible());

    registerMasterEditorForms();
    // The handler presses Cancel on the form once it is shown, which lets openForm return. The
    // cast relies on the name being registered for this very class.
    modal().expectForm(QStringLiteral("frmaddrtyperate"),
                       [](QWidget* shown) { static_cast<frmaddrtyperate*>(shown)->cmdCancel->click(); });
    openForm(QStringLiteral("frmaddrtyperate"), {}, true);
}

}  // namespace
}  // namespace vitalora::test
