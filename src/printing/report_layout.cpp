// The layout engine's report, areas, sections and objects.

#include "printing/report_layout.h"

#include "data/conversions.h"
#include "data/error.h"

#include <QImageReader>

namespace vitalora {

namespace {

// Raised here for an unknown reference or group column; ReportPages::readRows raises the same
// number when the group column is missing at formatting time, so callers see one code whichever
// check catches it.
constexpr int kUnknownField = 3265;
constexpr int kPictureUnreadable = 481;

// Printing order of the areas.
const QStringList& areaOrder()
{
    // The sequence matters beyond printing: areas() returns its list in this order, and
    // textObject() searches in it.
    static const QStringList order = {QStringLiteral("RH"), QStringLiteral("PH"), QStringLiteral("GH"),
                                      QStringLiteral("D"),  QStringLiteral("GF"), QStringLiteral("RF"),
                                      QStringLiteral("PF")};
    return order;
}

// Declared noreturn so that lookups returning a reference can end with this call and need no
// return value after it.
[[noreturn]] void outOfRange(const QString& what)
{
    throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range: ") + what);
}

}  // namespace

// ---------------------------------------------------------------------------------------- sections

ReportObject& Section::add(ObjectKind kind, int left, int top)
{
    // Each object has its own heap allocation, so the references and pointers handed out stay
    // valid when the vector grows. The section owns them.
    objects_.push_back(std::make_unique<ReportObject>(kind, this));
    ReportObject& o = *objects_.back();
    o.Left = left;
    o.Top = top;
    return o;
}

ReportObject& Section::AddTextObject(const QString& text, int left, int top)
{
    ReportObject& o = add(ObjectKind::Text, left, top);
    o.text_ = text;
    return o;
}

ReportObject& Section::AddFieldObject(const QString& fieldReference, int left, int top)
{
    // A designed layout may be given its rows after its fields: the engine then checks the
    // reference when it formats the report.
    const QString field = report_->dataSource().isOpen() ? report_->fieldOfReference(fieldReference) : QString();
    // Added only after the reference has resolved, so an unknown column raises its error and
    // leaves the section unchanged. With no open source the stored column name stays empty, and
    // ReportPages::column resolves source_ instead.
    ReportObject& o = add(ObjectKind::Field, left, top);
    o.source_ = fieldReference;
    o.fieldName_ = field;
    return o;
}

// The area holding the object decides what is summed: in GH and GF the rows of the current group,
// in other areas all rows of the report.
ReportObject& Section::AddSummaryFieldObject(const QString& fieldReference, int summaryKind, int left, int top)
{
    if (summaryKind != crystal::SummarySum)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Only sums are offered as summaries."));
    const QString field = report_->dataSource().isOpen() ? report_->fieldOfReference(fieldReference) : QString();
    ReportObject& o = add(ObjectKind::Summary, left, top);
    o.source_ = fieldReference;
    o.fieldName_ = field;
    o.HorAlignment = crystal::RightAlign;
    return o;
}

ReportObject& Section::AddRecordNumberObject(int left, int top)
{
    return add(ObjectKind::RecordNumber, left, top);
}

// With an end section the line is held open as a span while pages are formatted and is drawn when
// that section prints. The pointer is borrowed, so the end section must live as long as this
// object is used.
ReportObject& Section::AddLineObject(int left, int top, int right, int bottom, Section* endSection)
{
    ReportObject& o = add(ObjectKind::Line, left, top);
    o.Right = right;
    o.Bottom = bottom;
    o.EndSection = endSection;
    return o;
}

ReportObject& Section::AddBoxObject(int left, int top, int right, int bottom, Section* endSection)
{
    ReportObject& o = add(ObjectKind::Box, left, top);
    o.Right = right;
    o.Bottom = bottom;
    o.EndSection = endSection;
    return o;
}

ReportObject& Section::AddPictureObject(const QString& file, int left, int top)
{
    // The picture is read before anything is added, so a failed read leaves no empty object
    // behind.
    QImageReader reader(file);
    QImage picture = reader.read();
    if (picture.isNull())
        throw Error(kPictureUnreadable, QStringLiteral("The picture could not be read: ") + file);
    ReportObject& o = add(ObjectKind::Picture, left, top);
    o.source_ = file;
    // The picture's own size at its resolution (96 dots per inch when it names none).
    const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
    // Pixels over dots per metre give metres, and dividing by 0.0254 gives inches: 192 pixels at
    // 96 dots per inch are 2 inches, or 2880 twips. The size must be taken before the image is
    // moved into the object below.
    o.Width = qRound(picture.width() / dpmX / 0.0254 * kTwipsPerInch);
    o.Height = qRound(picture.height() / dpmY / 0.0254 * kTwipsPerInch);
    o.picture_ = std::move(picture);
    return o;
}

ReportObject& Section::ReportObjects(int position) const
{
    if (position < 1 || position > objectCount())
        outOfRange(QStringLiteral("object %1 of section %2 of %3").arg(position).arg(number_).arg(areaCode_));
    return *objects_[position - 1];
}

// When several objects share a name, the first one added is returned; null means none matched.
ReportObject* Section::findObject(const QString& name) const
{
    for (const auto& o : objects_)
        if (o->Name.compare(name, Qt::CaseInsensitive) == 0)
            return o.get();
    return nullptr;
}

ReportObject& Section::ReportObjects(const QString& name) const
{
    if (ReportObject* o = findObject(name))
        return *o;
    outOfRange(QStringLiteral("object ") + name);
}

// Starts from Height, so objects can only raise the result: a section of Height 300 with a text at
// Top 240 and Height 200 gives 440. Suppressed objects count too. A line or box with an end
// section adds only its Top, because its Bottom is measured in the other section.
int Section::designHeight() const
{
    int lowest = Height;
    for (const auto& o : objects_) {
        int bottom = o->Top + o->Height;
        if ((o->kind() == ObjectKind::Line || o->kind() == ObjectKind::Box) && !o->EndSection)
            bottom = std::max(o->Top, o->Bottom);
        else if (o->kind() == ObjectKind::Line || o->kind() == ObjectKind::Box)
            bottom = o->Top;
        lowest = std::max(lowest, bottom);
    }
    return lowest;
}

// ------------------------------------------------------------------------------------------- areas

Section& Area::Sections(int number) const
{
    if (number < 1 || number > count())
        outOfRange(QStringLiteral("section %1 of %2").arg(number).arg(code_));
    return *sections_[number - 1];
}

Section& Area::AddSection()
{
    // count() is read before the new section is stored, so the first gets number 1 and a section's
    // number always matches its position in Sections().
    sections_.push_back(std::make_unique<Section>(report_, code_, count() + 1));
    return *sections_.back();
}

// ------------------------------------------------------------------------------------------ report

Report::Report()
{
    for (const QString& code : areaOrder()) {
        // The group areas are left out until AddGroup creates them; until then hasArea is false
        // for them and ReportPages::formatArea yields nothing.
        if (code == u"GH" || code == u"GF")
            continue;
        areas_.push_back(std::make_unique<Area>(this, code));
        areas_.back()->AddSection();
    }
}

bool Report::hasArea(const QString& code) const
{
    for (const auto& a : areas_)
        if (a->code().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Area& Report::Areas(const QString& code) const
{
    for (const auto& a : areas_)
        if (a->code().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return *a;
    outOfRange(QStringLiteral("area ") + code);
}

QList<Area*> Report::areas() const
{
    // Storage order differs from printing order once a group exists: RH, PH, D, RF, PF, GH, GF is
    // returned as RH, PH, GH, D, GF, RF, PF.
    QList<Area*> ordered;
    for (const QString& code : areaOrder())
        if (hasArea(code))
            ordered.append(&Areas(code));
    return ordered;
}

// Objects and the group added earlier are not checked again here; they keep the column names they
// already hold, which are looked up in the new rows at formatting time.
void Report::setDataSource(const Recordset& rows, const QString& tableName)
{
    rows_ = rows;
    tableName_ = tableName;
}

// Splits at the first dot inside the braces: in "{ado.amount}" the dot is at index 4 of 12
// characters, so the table is the 3 characters from 1 and the column the 6 from 5. Without braces
// or a dot both parts stay empty and the error is raised.
QString Report::fieldOfReference(const QString& reference) const
{
    const QString r = reference.trimmed();
    const qsizetype dot = r.indexOf(u'.');
    const bool braced = r.startsWith(u'{') && r.endsWith(u'}');
    const QString table = braced && dot > 0 ? r.mid(1, dot - 1).trimmed() : QString();
    const QString column = braced && dot > 0 ? r.mid(dot + 1, r.size() - dot - 2).trimmed() : QString();
    if (column.isEmpty() || table.compare(tableName_, Qt::CaseInsensitive) != 0 || !rows_.isOpen()
        || rows_.fieldIndex(column) < 0)
        throw Error(kUnknownField, QStringLiteral("The report has no field ") + reference);
    // Returns the source's own spelling of the column, not the caller's.
    return rows_.field(rows_.fieldIndex(column)).name;
}

int Report::fieldValueType(int position) const
{
    if (!rows_.isOpen() || position < 1 || position > rows_.fieldCount())
        outOfRange(QStringLiteral("field %1").arg(position));
    const Field& f = rows_.field(position - 1);
    return f.colType == ColType::DateTime ? crystal::DateTimeType : f.type;
}

void Report::AddGroup(int groupNumber, const QString& field, int condition, int sort)
{
    // A second call fails even with group number 0, so GH and GF are never added twice.
    if (groupNumber != 0 || group_)
        throw Error(err::InvalidProcedureCall, QStringLiteral("A report has one group."));
    // A designed layout may be given its rows after its group: the field is then checked when the
    // report is formatted.
    if (rows_.isOpen() && rows_.fieldIndex(field.trimmed()) < 0)
        throw Error(kUnknownField, QStringLiteral("The report has no field ") + field);
    const QString name = rows_.isOpen() ? rows_.field(rows_.fieldIndex(field.trimmed())).name : field.trimmed();
    group_ = ReportGroup{name, condition, sort};
    // Reached only after every check has passed, so a refused group leaves neither a group nor its
    // areas.
    for (const QString& code : {QStringLiteral("GH"), QStringLiteral("GF")}) {
        areas_.push_back(std::make_unique<Area>(this, code));
        areas_.back()->AddSection();
    }
}

namespace {

// Paper size codes and their portrait sizes in twips.
QSize paperOfCode(int code)
{
    // At 1440 twips to the inch, Letter's 8.5 by 11 inches are 12240 by 15840, and A4's 210 mm
    // width rounds to 11906.
    switch (code) {
    case crystal::PaperLetter:
        return {12240, 15840};
    case crystal::PaperLegal:
        return {12240, 20160};
    case crystal::PaperA3:
        return {16838, 23811};
    case crystal::PaperA4:
        return {11906, 16838};
    case crystal::PaperA5:
        return {8391, 11906};
    default:
        // A default QSize is invalid, which is how setPaperSize recognises a code that is not
        // offered.
        return {};
    }
}

}  // namespace

void Report::setPaperSize(int code)
{
    // Checked before storing, so paper() can rely on paperSize_ having an entry in the table.
    if (!paperOfCode(code).isValid())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Paper size %1 is not offered.").arg(code));
    paperSize_ = code;
}

void Report::setPaperOrientation(int code)
{
    if (code != crystal::PortraitOrientation && code != crystal::LandscapeOrientation)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Orientation %1 is not offered.").arg(code));
    orientation_ = code;
}

QSize Report::paper() const
{
    // The table holds portrait sizes only; landscape swaps the sides, so A4 becomes 16838 by
    // 11906.
    const QSize portrait = paperOfCode(paperSize_);
    return orientation_ == crystal::LandscapeOrientation ? portrait.transposed() : portrait;
}

ReportObject& Report::textObject(const QString& name) const
{
    // Searches the areas in printing order and their sections by number. Only the first object of
    // that name in a section is looked at; if it is not a text, the search moves on to the next
    // section.
    for (Area* a : areas())
        for (int n = 1; n <= a->count(); ++n)
            if (ReportObject* o = a->Sections(n).findObject(name); o && o->kind() == ObjectKind::Text)
                return *o;
    outOfRange(QStringLiteral("text object ") + name);
}

}  // namespace vitalora
