#pragma once
// Small value classes that other parts of the program fill and read: a column of the table-driven
// entry grid, an amount per department, a service picked from a service grid, and the older grid
// column definition. (The record buffer's column/value item lives with the record writer.)

#include <QString>
#include <QtGlobal>

namespace vitalora {

// One column of the table-driven entry grid. addGridColumn fills it; the entry grid reads it.
struct gridcols {
    QString colcaption;    // heading
    qint16 colSize = 0;    // width; below 1 the grid sizes the column from its data
    QString colValid;      // check routine called by name when the cell editor loses the focus
    QString colValidate;   // check routine called by name when the cell editor's value is validated
    qint16 typ = 0;        // kind code set by addGridColumn; nothing reads it
    QString comboquery;    // query whose rows fill the cell's drop-down list
    bool colenable = false;   // whether the column can be edited

    void setGrid(const QString& xcap, qint16 xsize, bool xenable)
    {
        colcaption = xcap;
        colSize = xsize;
        colenable = xenable;
    }
};

// An amount summed for one department (concession reports).
struct CLASSDPT {
    double concamt = 0;
    QString DPTCODE;
};

// A service as picked from a service grid.
struct servcls {
    QString code;
    QString name;
    double rate = 0;

    void setAll(const QString& cd, const QString& nam, double rt)
    {
        code = cd;
        name = nam;
        rate = rt;
    }
};

// The older grid column definition. Nothing creates it; it is kept for the shared set.
// The 16-bit flags hold -1 for true and 0 for false.
struct GridBill {
    qint16 hasfocus = -1;
    qint16 colalignment = 0;
    QString itemfld;
    qint16 visible = 0;
    qint16 colenable = 0;
    qint16 colindex = 0;
    QString typ;
    QString cwhen;
    QString cvalid;
    qint16 Length = 0;
    QString Fname;
    QString cap;
};

}  // namespace vitalora
