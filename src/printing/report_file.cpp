// Report files: a designed layout written as JSON and read back.

#include "printing/report_file.h"

#include "data/app_state.h"
#include "data/error.h"
#include "printing/report_layout.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>
#include <limits>

namespace vitalora {

namespace {

// Written as "format" and compared exactly on loading; changing the text makes the files already
// saved unreadable.
const QString kFileMark = QStringLiteral("Vitalora report layout");
// The loader refuses a file with a higher number, so raise it when a change to the layout would
// mislead an older reader.
constexpr int kFileVersion = 1;

// A name's position is the numeric value of its ObjectKind: saving indexes the list by the kind
// and loading casts the found index back. Keep both in the same order.
const QStringList& kindNames()
{
    static const QStringList names = {QStringLiteral("text"), QStringLiteral("field"), QStringLiteral("summary"),
                                      QStringLiteral("recordNumber"), QStringLiteral("line"), QStringLiteral("box"),
                                      QStringLiteral("picture")};
    return names;
}

// Saving and loading both pass their path through here, so the same relative name reaches the same
// file.
QString resolved(const QString& path)
{
    return QDir::isRelativePath(path) ? programFile(path) : path;
}

// Never returns, so callers need no value or branch after a refusal.
[[noreturn]] void notAReportFile(const QString& path, const QString& why)
{
    throw Error(err::InvalidProcedureCall, QStringLiteral("Not a report file: %1 (%2)").arg(path, why));
}

QJsonObject fontObject(const PageFont& f)
{
    return {{"name", f.name}, {"size", f.size}, {"bold", f.bold}, {"italic", f.italic}, {"underline", f.underline}};
}

// Turns one object into JSON. The keys common to the kinds come first, then those of its own kind;
// lines, boxes and pictures return early and so carry no "font" key, which is what readObject
// looks for before it reads the text properties.
QJsonObject objectJson(const ReportObject& o, const QString& folder)
{
    QJsonObject j{{"kind", kindNames().at(static_cast<int>(o.kind()))},
                  {"name", o.Name},
                  {"left", o.Left},
                  {"top", o.Top},
                  {"width", o.Width},
                  {"height", o.Height},
                  {"suppress", o.Suppress}};
    switch (o.kind()) {
    case ObjectKind::Line:
    case ObjectKind::Box:
        j["right"] = o.Right;
        j["bottom"] = o.Bottom;
        j["lineWidth"] = o.LineWidth;
        j["lineColor"] = o.LineColor.name();
        // An invalid colour means no fill. Leaving the key out keeps it so, since the loader sets
        // FillColor only when the key is there.
        if (o.FillColor.isValid())
            j["fillColor"] = o.FillColor.name();
        // The end section is a pointer in memory, so the file names it by area code and section
        // number, and loading looks it up again.
        if (o.EndSection)
            j["endSection"] = QJsonObject{{"area", o.EndSection->areaCode()}, {"number", o.EndSection->number()}};
        return j;
    // With the folder "/app", "/app/img/logo.png" is stored as "img/logo.png". The slash in the
    // comparison keeps "/app2/logo.png" from matching.
    case ObjectKind::Picture:
        // A picture in the program folder is named relative to it, so the folder may move.
        j["source"] = o.source().startsWith(folder + u'/') ? o.source().mid(folder.size() + 1) : o.source();
        return j;
    case ObjectKind::Text:
        j["text"] = o.text();
        break;
    case ObjectKind::Field:
    case ObjectKind::Summary:
        j["source"] = o.source();
        break;
    case ObjectKind::RecordNumber:
        break;
    }
    j["font"] = fontObject(o.Font);
    j["alignment"] = o.HorAlignment;
    j["canGrow"] = o.CanGrow;
    j["decimalPlaces"] = o.DecimalPlaces;
    j["dateOnly"] = o.DateOnly;
    j["textFormat"] = o.TextFormat;
    return j;
}

}  // namespace

// Builds the complete JSON tree from areas, sections and objects in memory first, so the target is
// not touched until the layout has been gathered.
void saveReportFile(const Report& report, const QString& path, int fileFormat)
{
    if (fileFormat != kReportFileFormat)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Report file format %1 is not offered.").arg(fileFormat));
    // Made absolute because objectJson compares it as a text prefix with the picture paths.
    const QString folder = QDir(programFolder()).absolutePath();
    QJsonArray areas;
    for (const Area* a : report.areas()) {
        QJsonArray sections;
        // Sections and objects are counted from 1, unlike the JSON arrays they go into, which
        // start at 0.
        for (int n = 1; n <= a->count(); ++n) {
            const Section& s = a->Sections(n);
            QJsonArray objects;
            for (int k = 1; k <= s.objectCount(); ++k)
                objects.append(objectJson(s.ReportObjects(k), folder));
            sections.append(QJsonObject{
                {"height", s.Height}, {"suppress", s.Suppress}, {"suppressBlank", s.SuppressBlank}, {"objects", objects}});
        }
        areas.append(QJsonObject{{"code", a->code()}, {"sections", sections}});
    }
    QJsonObject root{{"format", kFileMark},
                     {"version", kFileVersion},
                     {"table", report.tableName()},
                     {"paperSize", report.paperSize()},
                     {"orientation", report.paperOrientation()},
                     {"margins", QJsonObject{{"left", report.LeftMargin},
                                             {"right", report.RightMargin},
                                             {"top", report.TopMargin},
                                             {"bottom", report.BottomMargin}}},
                     {"areas", areas}};
    // Written only for a grouped report; on loading, the presence of the key is what creates the
    // group.
    if (const auto& g = report.group())
        root["group"] = QJsonObject{{"field", g->field}, {"condition", g->condition}, {"sort", g->sort}};

    const QString file = resolved(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the older file as it was. The chain below stops at the first step that fails.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0
        || !out.commit())
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + file);
}

namespace {

// What a layout file may hold, in twips unless said otherwise: every page this program prints fits
// well inside these, and sums of them stay far from the limits of an int.
constexpr int kLayoutMaxTwips = 144000;   // 100 inches
// One inch in twips, on the scale where 144000 is 100 inches.
constexpr int kLayoutMaxLineWidth = 1440;
constexpr double kLayoutMaxPoints = 1638;
constexpr int kLayoutMaxDecimals = 15;

// A value as the file writes it, for messages.
QString layoutValueText(const QJsonValue& v)
{
    // A JSON document holds an array or an object but no bare value, so the value is wrapped in an
    // array and the two brackets are cut off: [7.5] gives 7.5, and a text keeps its quotes.
    const QByteArray json = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Reads one layout file: every number is checked against its range, and every refusal is error 5
// naming the file and the place in it.
class LayoutFileReader {
public:
    // The path serves the messages only; the reader is given the parsed JSON and does not open the
    // file itself.
    explicit LayoutFileReader(QString file) : file_(std::move(file)) {}
    std::unique_ptr<Report> read(const QJsonObject& root);

private:
    // An empty place stands for the top level of the file, where the reason is given without a
    // prefix.
    [[noreturn]] void refuse(const QString& place, const QString& why) const
    {
        notAReportFile(file_, place.isEmpty() ? why : place + QStringLiteral(": ") + why);
    }
    // A whole number within [low, high]; fallback when the key is absent.
    int whole(const QJsonObject& o, const char* key, int low, int high, int fallback, const QString& place) const;
    double points(const QJsonObject& o, const QString& place) const;
    PageFont font(const QJsonObject& o, const QString& place) const;
    Area& area(Report& report, const QString& code, const QString& place) const;
    void readObject(Report& report, Section& s, const QJsonObject& j, const QString& place) const;

    QString file_;
    // The base for relative picture paths, the counterpart of the folder that saving cuts off.
    QString folder_ = programFolder();
};

int LayoutFileReader::whole(const QJsonObject& o, const char* key, int low, int high, int fallback,
                            const QString& place) const
{
    // Only an absent key takes the fallback, and the fallback is not checked against the range, so
    // callers can pass a value outside it to recognise absence. An explicit null is refused like
    // any other value that is not a number.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    const double d = v.toDouble(std::nan(""));
    // 12.0 passes, while 12.5 and the text "12" are refused. The range test must stay ahead of the
    // cast to int below, which is undefined for a number an int can't hold.
    if (!v.isDouble() || d != std::floor(d) || d < low || d > high)
        refuse(place, QStringLiteral("%1 %2 is not a whole number from %3 to %4")
                          .arg(QLatin1String(key), layoutValueText(v))
                          .arg(low)
                          .arg(high));
    return static_cast<int>(d);
}

// Kept apart from whole() because a font size may have a fraction, such as 8.5.
double LayoutFileReader::points(const QJsonObject& o, const QString& place) const
{
    const QJsonValue v = o.value(QStringLiteral("size"));
    if (v.isUndefined())
        return PageFont().size;
    const double d = v.toDouble(-1);
    if (!v.isDouble() || !(d >= 0 && d <= kLayoutMaxPoints))
        refuse(place, QStringLiteral("font size %1 is not from 0 to %2").arg(layoutValueText(v)).arg(kLayoutMaxPoints));
    return d;
}

PageFont LayoutFileReader::font(const QJsonObject& o, const QString& place) const
{
    // Starts from the default font, so a missing name or size keeps that default, while a missing
    // style flag reads as false.
    PageFont f;
    f.name = o.value("name").toString(f.name);
    f.size = points(o, place);
    f.bold = o.value("bold").toBool();
    f.italic = o.value("italic").toBool();
    f.underline = o.value("underline").toBool();
    return f;
}

// The group areas exist only with a group; any other code is refused with its place.
Area& LayoutFileReader::area(Report& report, const QString& code, const QString& place) const
{
    if (!report.hasArea(code)) {
        // Only chooses the wording: a group area asked for without a group gets a more telling
        // message than a code that is not known at all.
        const bool groupArea = code.compare(u"GH", Qt::CaseInsensitive) == 0 || code.compare(u"GF", Qt::CaseInsensitive) == 0;
        refuse(place, groupArea ? QStringLiteral("area %1 without a group").arg(code)
                                : QStringLiteral("unknown area \"%1\"").arg(code));
    }
    return report.Areas(code);
}

// Creates one object in the section through the Add function of its kind, then sets the shared
// properties on it. A refusal may come after the object was added; the half-built report is then
// discarded as a whole, because read() owns it.
void LayoutFileReader::readObject(Report& report, Section& s, const QJsonObject& j, const QString& place) const
{
    // An unknown or missing kind gives -1, which matches no case below and ends in the default
    // branch.
    const qsizetype kind = kindNames().indexOf(j.value("kind").toString());
    const int left = whole(j, "left", -kLayoutMaxTwips, kLayoutMaxTwips, 0, place);
    const int top = whole(j, "top", -kLayoutMaxTwips, kLayoutMaxTwips, 0, place);
    // The -1 can't come from the file, whose lowest value is 0, so for width and height it means
    // the key is absent and the size the object was created with stays.
    const int width = whole(j, "width", 0, kLayoutMaxTwips, -1, place);
    const int height = whole(j, "height", 0, kLayoutMaxTwips, -1, place);
    ReportObject* o = nullptr;
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::Text:
        o = &s.AddTextObject(j.value("text").toString(), left, top);
        break;
    case ObjectKind::Field:
        o = &s.AddFieldObject(j.value("source").toString(), left, top);
        break;
    case ObjectKind::Summary:
        o = &s.AddSummaryFieldObject(j.value("source").toString(), crystal::SummarySum, left, top);
        break;
    case ObjectKind::RecordNumber:
        o = &s.AddRecordNumberObject(left, top);
        break;
    case ObjectKind::Line:
    case ObjectKind::Box: {
        Section* end = nullptr;
        if (j.contains("endSection")) {
            const QJsonObject e = j.value("endSection").toObject();
            const QString endPlace = place + QStringLiteral(", end section");
            // Needs the sections of the named area to exist already, which the first pass in
            // read() takes care of.
            Area& endArea = area(report, e.value("area").toString(), endPlace);
            const int number = whole(e, "number", 1, endArea.count(), 0, endPlace);
            // The fallback 0 lies below the permitted range, so this catches a missing number; one
            // that is present but out of range was refused by whole().
            if (number < 1)
                refuse(endPlace, QStringLiteral("no section number"));
            end = &endArea.Sections(number);
        }
        const int right = whole(j, "right", -kLayoutMaxTwips, kLayoutMaxTwips, 0, place);
        const int bottom = whole(j, "bottom", -kLayoutMaxTwips, kLayoutMaxTwips, 0, place);
        o = kind == static_cast<int>(ObjectKind::Line) ? &s.AddLineObject(left, top, right, bottom, end)
                                                       : &s.AddBoxObject(left, top, right, bottom, end);
        o->LineWidth = whole(j, "lineWidth", 0, kLayoutMaxLineWidth, 0, place);
        o->LineColor = QColor(j.value("lineColor").toString("#000000"));
        if (j.contains("fillColor"))
            o->FillColor = QColor(j.value("fillColor").toString());
        break;
    }
    case ObjectKind::Picture: {
        const QString source = j.value("source").toString();
        // Reverses the shortening done on saving: "img/logo.png" under "/app" becomes
        // "/app/img/logo.png", while an absolute path is used as it is.
        o = &s.AddPictureObject(QDir::isRelativePath(source) ? QDir(folder_).filePath(source) : source, left, top);
        break;
    }
    default:
        refuse(place, QStringLiteral("unknown object ") + j.value("kind").toString());
    }
    o->Name = j.value("name").toString();
    if (width >= 0)
        o->Width = width;
    if (height >= 0)
        o->Height = height;
    o->Suppress = j.value("suppress").toBool();
    // The text properties are read only together with a font, matching objectJson, which writes
    // them as one group.
    if (j.contains("font")) {
        o->Font = font(j.value("font").toObject(), place);
        o->HorAlignment = whole(j, "alignment", crystal::DefaultAlign, crystal::RightAlign, crystal::DefaultAlign, place);
        o->CanGrow = j.value("canGrow").toBool();
        // Here -1 is both the fallback and a value the file may hold.
        o->DecimalPlaces = whole(j, "decimalPlaces", -1, kLayoutMaxDecimals, -1, place);
        o->DateOnly = j.value("dateOnly").toBool();
        o->TextFormat = whole(j, "textFormat", 0, crystal::TextFormatRich, 0, place);
    }
}

// Rebuilds the report in the order its parts depend on each other: paper, margins, table name,
// group, sections, and last the objects. The unique_ptr frees the unfinished report when a step
// throws.
std::unique_ptr<Report> LayoutFileReader::read(const QJsonObject& root)
{
    auto report = std::make_unique<Report>();
    // Read ahead of the try block, so a refusal by whole() is not caught there and wrapped in a
    // second message. The wide range leaves it to the setters to decide which codes they take.
    const int paperSize = whole(root, "paperSize", 0, std::numeric_limits<int>::max(), crystal::PaperA4, {});
    const int orientation =
        whole(root, "orientation", 0, std::numeric_limits<int>::max(), crystal::PortraitOrientation, {});
    try {
        report->setPaperSize(paperSize);
        report->setPaperOrientation(orientation);
    } catch (const Error& e) {
        // Turns a setter's own error into one that names the file.
        refuse({}, e.description());
    }
    const QJsonObject margins = root.value("margins").toObject();
    const QString marginPlace = QStringLiteral("margins");
    // An absent margin keeps the value the new report already has.
    report->LeftMargin = whole(margins, "left", 0, kLayoutMaxTwips, report->LeftMargin, marginPlace);
    report->RightMargin = whole(margins, "right", 0, kLayoutMaxTwips, report->RightMargin, marginPlace);
    report->TopMargin = whole(margins, "top", 0, kLayoutMaxTwips, report->TopMargin, marginPlace);
    report->BottomMargin = whole(margins, "bottom", 0, kLayoutMaxTwips, report->BottomMargin, marginPlace);
    // Passes an empty recordset, since the file holds no rows; only the table name matters here.
    report->setDataSource(Recordset(), root.value("table").toString(QStringLiteral("ado")));
    // Must come before the areas are read, because the group areas exist only once the report has
    // a group.
    if (root.contains("group")) {
        const QJsonObject g = root.value("group").toObject();
        const QString place = QStringLiteral("group");
        report->AddGroup(0, g.value("field").toString(),
                         whole(g, "condition", 0, std::numeric_limits<int>::max(), crystal::GroupEachValue, place),
                         whole(g, "sort", 0, std::numeric_limits<int>::max(), crystal::SortAscending, place));
    }

    // Sections first, so that lines and boxes can end in any of them.
    const QJsonArray areas = root.value("areas").toArray();
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QJsonObject a = areas.at(i).toObject();
        const QString code = a.value("code").toString();
        Area& area = this->area(*report, code, QStringLiteral("area %1").arg(i + 1));
        const QJsonArray sections = a.value("sections").toArray();
        // Adds just what is lacking: for three sections in the file and one already in the area,
        // it runs twice.
        while (area.count() < sections.size())
            area.AddSection();
    }
    for (const QJsonValue& av : areas) {
        const QJsonObject a = av.toObject();
        // Looked up without a check, because the first pass has refused the codes the report does
        // not have.
        Area& area = report->Areas(a.value("code").toString());
        const QJsonArray sections = a.value("sections").toArray();
        for (int n = 1; n <= sections.size(); ++n) {
            const QJsonObject sj = sections.at(n - 1).toObject();
            const QString sectionPlace = QStringLiteral("%1 section %2").arg(area.code()).arg(n);
            Section& s = area.Sections(n);
            s.Height = whole(sj, "height", 0, kLayoutMaxTwips, 0, sectionPlace);
            s.Suppress = sj.value("suppress").toBool();
            s.SuppressBlank = sj.value("suppressBlank").toBool();
            const QJsonArray objects = sj.value("objects").toArray();
            for (qsizetype k = 0; k < objects.size(); ++k) {
                const QJsonObject j = objects.at(k).toObject();
                const QString name = j.value("name").toString();
                // The place lets a message point at the object, for example: GH section 2, object
                // 3 "Title". The position is counted from 1, and the name is added only when there
                // is one.
                readObject(*report, s, j,
                           sectionPlace + QStringLiteral(", object %1").arg(k + 1)
                               + (name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name)));
            }
        }
    }
    return report;
}

}  // namespace

// Checks in the order missing, unreadable, not JSON, not a layout, so that each case gets its own
// message, and leaves the content to LayoutFileReader.
std::unique_ptr<Report> loadReportFile(const QString& path)
{
    const QString file = resolved(path);
    QFile in(file);
    if (!in.exists())
        throw Error(err::FileNotFound, QStringLiteral("File not found: ") + file);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + file);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parseError);
    // Taking the object before looking at the parse error does no harm: a failed parse gives a
    // null document, whose object is empty.
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError)
        notAReportFile(file, parseError.errorString());
    if (root.value("format").toString() != kFileMark || root.value("version").toInt() > kFileVersion)
        notAReportFile(file, QStringLiteral("unknown format"));
    return LayoutFileReader(file).read(root);
}

}  // namespace vitalora
