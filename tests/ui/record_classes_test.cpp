// The small record classes: their starting values and the setters that fill several fields.

#include "ui/record_classes.h"

#include <gtest/gtest.h>

namespace vitalora {
namespace {

TEST(RecordClasses, StartEmptyAndFillInOneCall)
{
    gridcols column;
    EXPECT_EQ(column.typ, 0);
    EXPECT_FALSE(column.colenable);
    // Fills only the caption, size and enabled flag; the text fields checked below stay empty.
    column.setGrid(QStringLiteral("Rate"), 1200, true);
    EXPECT_EQ(column.colcaption, QStringLiteral("Rate"));
    EXPECT_EQ(column.colSize, 1200);
    EXPECT_TRUE(column.colenable);
    EXPECT_TRUE(column.colValid.isEmpty() && column.colValidate.isEmpty() && column.comboquery.isEmpty());

    servcls service;
    service.setAll(QStringLiteral("X001"), QStringLiteral("X-Ray Chest"), 450.5);
    EXPECT_EQ(service.code, QStringLiteral("X001"));
    EXPECT_EQ(service.name, QStringLiteral("X-Ray Chest"));
    EXPECT_DOUBLE_EQ(service.rate, 450.5);

    // The language allows a const object without an initializer only if the class has its own
    // constructor or gives its plain fields starting values, so this line also guards those at
    // build time.
    const CLASSDPT dept;
    EXPECT_EQ(dept.concamt, 0);
    EXPECT_TRUE(dept.DPTCODE.isEmpty());

    const GridBill bill;
    // Starts at -1, unlike the other numbers, which start at 0; code that tests this field must
    // treat any nonzero value as true.
    EXPECT_EQ(bill.hasfocus, -1);   // true
    EXPECT_EQ(bill.colalignment + bill.visible + bill.colenable + bill.colindex + bill.Length, 0);
    EXPECT_TRUE(bill.itemfld.isEmpty() && bill.typ.isEmpty() && bill.cwhen.isEmpty() && bill.cvalid.isEmpty()
                && bill.Fname.isEmpty() && bill.cap.isEmpty());
}

}  // namespace
}  // namespace vitalora
