#pragma once
// The layout engine's report: areas (RH report header, PH page header, GH group header, D details,
// GF group footer, RF report footer, PF page footer), each a list of sections numbered from 1 in the
// order added, and the objects placed in them in twips (text, data field, summary, record number,
// line, box, picture, rich text). Rows come from a Recordset, never from a connection; one group
// (each value, or daily for a date). A section's format handler runs for every instance printed and
// may read its objects' values and suppress it. format() lays the report out as a page model
// (report_pages.cpp); the file form of a designed layout is report_file.h.

#include "data/recordset.h"
#include "printing/page_model.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vitalora {

class Section;

enum class ObjectKind { Text, Field, Summary, RecordNumber, Line, Box, Picture };

// Alignment codes of objects and a group's conditions.
namespace crystal {
constexpr int DefaultAlign = 0;   // numbers right, everything else left
constexpr int LeftAlign = 1;
constexpr int CentreAlign = 2;
constexpr int RightAlign = 3;
constexpr int GroupDaily = 0;
constexpr int GroupEachValue = 14;
constexpr int SortAscending = 0;
constexpr int SummarySum = 0;
constexpr int TextFormatRich = 1;
// The value type the engine gives a date-time field (fieldValueType).
constexpr int DateTimeType = 16;
constexpr int PortraitOrientation = 1;
constexpr int LandscapeOrientation = 2;
constexpr int PaperLetter = 1;
constexpr int PaperLegal = 5;
constexpr int PaperA3 = 8;
constexpr int PaperA4 = 9;
constexpr int PaperA5 = 11;
}  // namespace crystal

class ReportObject {
public:
    ReportObject(ObjectKind kind, Section* section) : kind_(kind), section_(section) {}

    ObjectKind kind() const { return kind_; }
    Section& section() const { return *section_; }

    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;    // 0: as wide as its text (text) or its picture
    int Height = 0;   // 0: one line of its font (text, fields) or its picture's height
    bool Suppress = false;
    PageFont Font;
    int HorAlignment = crystal::DefaultAlign;
    bool CanGrow = false;
    int DecimalPlaces = -1;   // fields and summaries; -1: none for whole numbers, else 2
    bool DateOnly = false;    // date-time values without hour, minute and second
    int TextFormat = 0;       // crystal::TextFormatRich: the value is rich text (RTF or HTML)
    // Lines and boxes: the far corner; with an end section its Bottom is measured in that section.
    int Right = 0;
    int Bottom = 0;
    Section* EndSection = nullptr;
    int LineWidth = 0;
    QColor LineColor = Qt::black;
    QColor FillColor;   // boxes; invalid: not filled

    // A text object's text.
    const QString& text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    // The field reference of a field or summary ("{ado.amount}"); the picture file of a picture.
    const QString& source() const { return source_; }
    const QImage& picture() const { return picture_; }
    // While the engine formats a section: the value of the instance being formatted.
    const QVariant& value() const { return value_; }

private:
    friend class Section;
    friend class ReportPages;
    ObjectKind kind_;
    Section* section_;
    QString text_;
    QString source_;
    QString fieldName_;   // the column of a field or summary
    QImage picture_;
    QVariant value_;
};

class Section {
public:
    Section(class Report* report, QString areaCode, int number)
        : report_(report), areaCode_(std::move(areaCode)), number_(number) {}
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    const QString& areaCode() const { return areaCode_; }
    int number() const { return number_; }

    int Height = 0;
    bool Suppress = false;        // set by a format handler, only the instance being formatted
    bool SuppressBlank = false;   // takes no room when none of its objects has anything to print
    // Called before each instance of the section is printed.
    std::function<void(Section&)> onFormat;

    ReportObject& AddTextObject(const QString& text, int left, int top);
    // fieldReference: "{table.column}" naming a column of the report's data source.
    ReportObject& AddFieldObject(const QString& fieldReference, int left, int top);
    ReportObject& AddSummaryFieldObject(const QString& fieldReference, int summaryKind, int left, int top);
    ReportObject& AddRecordNumberObject(int left, int top);
    ReportObject& AddLineObject(int left, int top, int right, int bottom, Section* endSection = nullptr);
    ReportObject& AddBoxObject(int left, int top, int right, int bottom, Section* endSection = nullptr);
    // Raises error 481 when the picture cannot be read.
    ReportObject& AddPictureObject(const QString& file, int left, int top);

    int objectCount() const { return static_cast<int>(objects_.size()); }
    // By position (from 1, in the order of adding) or by name (without regard to case); error 9
    // when there is none.
    ReportObject& ReportObjects(int position) const;
    ReportObject& ReportObjects(const QString& name) const;
    ReportObject* findObject(const QString& name) const;

    // The lowest bottom edge of the objects, the design height included.
    int designHeight() const;

private:
    ReportObject& add(ObjectKind kind, int left, int top);
    class Report* report_ = nullptr;
    QString areaCode_;
    int number_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

class Area {
public:
    Area(class Report* report, QString code) : report_(report), code_(std::move(code)) {}
    const QString& code() const { return code_; }
    int count() const { return static_cast<int>(sections_.size()); }
    // From 1; error 9 for a number that has no section.
    Section& Sections(int number) const;
    // Appends a section (height 0) and gives it the next number.
    Section& AddSection();

private:
    class Report* report_;
    QString code_;
    std::vector<std::unique_ptr<Section>> sections_;
};

struct ReportGroup {
    QString field;   // the group column's name
    int condition = crystal::GroupEachValue;
    int sort = crystal::SortAscending;
};

class Report {
public:
    // A blank report: the areas RH, PH, D, RF and PF with one empty section each.
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // "RH", "PH", "GH", "D", "GF", "RF", "PF" (without regard to case); GH and GF once a group is
    // added. Error 9 for any other code.
    Area& Areas(const QString& code) const;
    bool hasArea(const QString& code) const;
    // Every area in printing order.
    QList<Area*> areas() const;

    // The report's rows; fields are named "{tableName.column}".
    void setDataSource(const Recordset& rows, const QString& tableName = QStringLiteral("ado"));
    const Recordset& dataSource() const { return rows_; }
    const QString& tableName() const { return tableName_; }
    // The column a field reference names; error 3265 when the source has no such column.
    QString fieldOfReference(const QString& reference) const;
    // The value type of the source's field at a position from 1: crystal::DateTimeType for a date
    // column, else its field type code. Error 9 for a position without a field.
    int fieldValueType(int position) const;

    // One group on a column of the source (group number 0); the GH and GF areas exist from now on.
    void AddGroup(int groupNumber, const QString& field, int condition, int sort);
    const std::optional<ReportGroup>& group() const { return group_; }

    int LeftMargin = 360;
    int RightMargin = 360;
    int TopMargin = 360;
    int BottomMargin = 360;
    // crystal::PaperLetter, PaperLegal, PaperA3, PaperA4 or PaperA5; error 5 for another code.
    void setPaperSize(int code);
    void setPaperOrientation(int code);
    int paperSize() const { return paperSize_; }
    int paperOrientation() const { return orientation_; }
    // The paper in twips, turned for the orientation.
    QSize paper() const;

    // The printer PrintOut prints on (report_printer.h): driver and port are accepted and not used;
    // a blank printer name is the default printer.
    void SelectPrinter(const QString& driver, const QString& printerName, const QString& port)
    {
        Q_UNUSED(driver);
        Q_UNUSED(port);
        printer_ = printerName;
    }
    const QString& selectedPrinter() const { return printer_; }

    // A text object of any area found by its name; error 9 when none has it.
    ReportObject& textObject(const QString& name) const;

    // Formats every page, running the format handlers (report_pages.cpp).
    PageModel format();

private:
    std::vector<std::unique_ptr<Area>> areas_;
    Recordset rows_;
    QString tableName_ = QStringLiteral("ado");
    std::optional<ReportGroup> group_;
    int paperSize_ = crystal::PaperA4;
    int orientation_ = crystal::PortraitOrientation;
    QString printer_;
};

}  // namespace vitalora
