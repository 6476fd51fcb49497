// Pictures of the small master editors, filled as a user would leave them, for review (see
// support/screenshot.h for where they go).

#include "master_editors_fixture.h"
#include "support/screenshot.h"

#include "masters/add_service_form.h"
#include "masters/change_master_list_form.h"
#include "masters/code_change_form.h"
#include "masters/department_room_type_rates_form.h"
#include "masters/room_type_rates_form.h"
#include "ui/zev_num.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace vitalora::test {
namespace {

using MasterEditorScreenshots = MasterEditorsTest;

// Stores a few departments and room types, then builds five editors one after another, puts values
// straight into their widgets and saves a picture of each under its own name. Nothing is compared,
// so the test shows only that the forms can be built, loaded and drawn with this data.
TEST_F(MasterEditorScreenshots, TheSmallMasterEditors)
{
    department(QStringLiteral("LAB"), QStringLiteral("Laboratory"), QStringLiteral("1"));
    department(QStringLiteral("RAD"), QStringLiteral("Radiology"), QStringLiteral("1"));
    run(QStringLiteral(
        "INSERT INTO RTYPE (code, name) VALUES ('GEN', 'General ward'), ('DLX', 'Deluxe'), ('ICU', 'Intensive care')"));

    frmaddservice service;
    service.Text1->setText(QStringLiteral("LFT"));
    service.Text2->setText(QStringLiteral("Liver function tests"));
    service.Text3->setText(QStringLiteral("LAB"));
    // Setting a box's text from code is not the same as leaving the box, so the name beside the
    // code is written by hand.
    service.Label5->setText(QStringLiteral("Laboratory"));
    service.Text4->setText(450);
    saveScreenshot(service, QStringLiteral("vitalora-add-service"));

    frmaddrtyperate rates;
    rates.txtrtypechn->setText(QStringLiteral("DLX"));
    rates.txtnewroomtype->setText(QStringLiteral("GEN"));
    saveScreenshot(rates, QStringLiteral("vitalora-room-type-rates"));

    frmchnscode code;
    // Set before load(), so that the form already has its type when it loads.
    code.typform = QStringLiteral("D");
    code.load();
    code.Text1->setText(QStringLiteral("RAD"));
    code.Label1_2->setText(QStringLiteral("Radiology"));
    code.Text2->setText(QStringLiteral("IMG"));
    saveScreenshot(code, QStringLiteral("vitalora-change-code"));

    frmdptrtyp percentages;
    // The grid cells written below must exist first: item() gives a null pointer for a cell that
    // has none. Rows 0 and 1 are both used, so at least two rows are needed.
    percentages.load();
    percentages.lbldptname->setText(QStringLiteral("Radiology"));
    percentages.MSHFlexGrid1->item(0, 2)->setText(QStringLiteral("200"));
    percentages.MSHFlexGrid1->item(1, 2)->setText(QStringLiteral("100"));
    saveScreenshot(percentages, QStringLiteral("vitalora-department-room-type-rates"));

    chdpt list;
    // The form works on a recordset handed to it from outside, which therefore has to be in place
    // before load(). It is opened for editing, with the five department columns in this order.
    list.rs1 = openRecordset(
        SqlFragment(QStringLiteral("select name,ordno,reqdetl,reqnmbill,formprint from dmast ORDER BY NAME")),
        adOpenKeyset, adLockOptimistic);
    list.setWindowTitle(QStringLiteral("Change Department Master things"));
    list.load();
    saveScreenshot(list, QStringLiteral("vitalora-change-master-list"));
}

}  // namespace
}  // namespace vitalora::test
