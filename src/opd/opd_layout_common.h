#pragma once
// What the drawn OPD documents (receipt, bill, visit card) share on the layout engine: objects in
// font "arial" placed in one call, the label/value grid of their page headers, and the rows of a
// page set (PAGESET) as the documents read them.

#include "printing/report_layout.h"

#include <QString>

namespace vitalora {

// A text object at (left, top) of the width, font "arial", bold when asked, aligned by the code.
ReportObject& placeText(Section& section, const QString& text, int left, int top, int width, bool bold = false,
                        int alignment = crystal::DefaultAlign);
// A field object the same way.
ReportObject& placeField(Section& section, const QString& reference, int left, int top, int width,
                         bool bold = false, int alignment = crystal::DefaultAlign);
// A sum over the field the same way (right-aligned unless told).
ReportObject& placeSum(Section& section, const QString& reference, int left, int top, int width, bool bold = false,
                       int alignment = crystal::RightAlign);

// The four-slot label/value grid (nextFieldSlot): a label takes a slot and its value the next one,
// both 300 high in "arial"; labels regular, values bold.
class LabelValueGrid {
public:
    explicit LabelValueGrid(Section& section) : section_(section) {}
    void add(const QString& label, const QString& value);
    // Slots taken so far.
    int items() const { return items_; }

private:
    void place(const QString& text, bool bold);
    Section& section_;
    int slot_ = 0;
    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    int items_ = 0;
};

// One PAGESET row as the drawn documents read it: numbers through toNumber (0 when missing or
// empty), texts empty when null.
struct PageSetRow {
    bool found = false;
    QString head;
    QString foot;
    double headerHT = 0;
    double footerHT = 0;
    double lmargin = 0;
    double tmargin = 0;
    double bottommargin = 0;
    double pagewid = 0;
    int custwid = 0;
    int reqimg = 0;
    double imgleft = 0;
    double imgtop = 0;
    double imgwid = 0;
    double imght = 0;
};
PageSetRow readPageSet(const QString& code);

// The program folder's "logo.bmp" as a picture object of the section at the box (twips), the
// section made as tall as the picture; nothing when the file is missing.
void addLogo(Section& section, int left, int top, int width, int height);

// The pay-mode word of a payment row as the drawn bill lists it: Cash, Cheque, Demand Draft,
// Credit Card; any other code is shown as stored.
QString payModeWord(const QString& code);

}  // namespace vitalora
