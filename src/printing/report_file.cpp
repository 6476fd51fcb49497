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

namespace vitalora {

namespace {

const QString kFileMark = QStringLiteral("Vitalora report layout");
constexpr int kFileVersion = 1;

const QStringList& kindNames()
{
    static const QStringList names = {QStringLiteral("text"), QStringLiteral("field"), QStringLiteral("summary"),
                                      QStringLiteral("recordNumber"), QStringLiteral("line"), QStringLiteral("box"),
                                      QStringLiteral("picture")};
    return names;
}

QString resolved(const QString& path)
{
    return QDir::isRelativePath(path) ? programFile(path) : path;
}

[[noreturn]] void notAReportFile(const QString& path, const QString& why)
{
    throw Error(err::InvalidProcedureCall, QStringLiteral("Not a report file: %1 (%2)").arg(path, why));
}

QJsonObject fontObject(const PageFont& f)
{
    return {{"name", f.name}, {"size", f.size}, {"bold", f.bold}, {"italic", f.italic}, {"underline", f.underline}};
}

PageFont fontOf(const QJsonObject& o)
{
    PageFont f;
    f.name = o.value("name").toString(f.name);
    f.size = o.value("size").toDouble(f.size);
    f.bold = o.value("bold").toBool();
    f.italic = o.value("italic").toBool();
    f.underline = o.value("underline").toBool();
    return f;
}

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
        if (o.FillColor.isValid())
            j["fillColor"] = o.FillColor.name();
        if (o.EndSection)
            j["endSection"] = QJsonObject{{"area", o.EndSection->areaCode()}, {"number", o.EndSection->number()}};
        return j;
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

void saveReportFile(const Report& report, const QString& path, int fileFormat)
{
    if (fileFormat != kReportFileFormat)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Report file format %1 is not offered.").arg(fileFormat));
    const QString folder = QDir(programFolder()).absolutePath();
    QJsonArray areas;
    for (const Area* a : report.areas()) {
        QJsonArray sections;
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
    if (const auto& g = report.group())
        root["group"] = QJsonObject{{"field", g->field}, {"condition", g->condition}, {"sort", g->sort}};

    const QString file = resolved(path);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) < 0
        || !out.commit())
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + file);
}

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
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError)
        notAReportFile(file, parseError.errorString());
    if (root.value("format").toString() != kFileMark || root.value("version").toInt() > kFileVersion)
        notAReportFile(file, QStringLiteral("unknown format"));

    auto report = std::make_unique<Report>();
    report->setPaperSize(root.value("paperSize").toInt(crystal::PaperA4));
    report->setPaperOrientation(root.value("orientation").toInt(crystal::PortraitOrientation));
    const QJsonObject margins = root.value("margins").toObject();
    report->LeftMargin = margins.value("left").toInt(report->LeftMargin);
    report->RightMargin = margins.value("right").toInt(report->RightMargin);
    report->TopMargin = margins.value("top").toInt(report->TopMargin);
    report->BottomMargin = margins.value("bottom").toInt(report->BottomMargin);
    report->setDataSource(Recordset(), root.value("table").toString(QStringLiteral("ado")));
    if (root.contains("group")) {
        const QJsonObject g = root.value("group").toObject();
        report->AddGroup(0, g.value("field").toString(), g.value("condition").toInt(), g.value("sort").toInt());
    }

    // Sections first, so that lines and boxes can end in any of them.
    const QJsonArray areas = root.value("areas").toArray();
    for (const QJsonValue& av : areas) {
        const QJsonObject a = av.toObject();
        Area& area = report->Areas(a.value("code").toString());
        const QJsonArray sections = a.value("sections").toArray();
        while (area.count() < sections.size())
            area.AddSection();
    }
    const QString folder = programFolder();
    for (const QJsonValue& av : areas) {
        const QJsonObject a = av.toObject();
        Area& area = report->Areas(a.value("code").toString());
        const QJsonArray sections = a.value("sections").toArray();
        for (int n = 1; n <= sections.size(); ++n) {
            const QJsonObject sj = sections.at(n - 1).toObject();
            Section& s = area.Sections(n);
            s.Height = sj.value("height").toInt();
            s.Suppress = sj.value("suppress").toBool();
            s.SuppressBlank = sj.value("suppressBlank").toBool();
            for (const QJsonValue& ov : sj.value("objects").toArray()) {
                const QJsonObject j = ov.toObject();
                const qsizetype kind = kindNames().indexOf(j.value("kind").toString());
                const int left = j.value("left").toInt();
                const int top = j.value("top").toInt();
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
                        end = &report->Areas(e.value("area").toString()).Sections(e.value("number").toInt());
                    }
                    const int right = j.value("right").toInt(), bottom = j.value("bottom").toInt();
                    o = kind == static_cast<int>(ObjectKind::Line) ? &s.AddLineObject(left, top, right, bottom, end)
                                                                   : &s.AddBoxObject(left, top, right, bottom, end);
                    o->LineWidth = j.value("lineWidth").toInt();
                    o->LineColor = QColor(j.value("lineColor").toString("#000000"));
                    if (j.contains("fillColor"))
                        o->FillColor = QColor(j.value("fillColor").toString());
                    break;
                }
                case ObjectKind::Picture: {
                    const QString source = j.value("source").toString();
                    o = &s.AddPictureObject(QDir::isRelativePath(source) ? QDir(folder).filePath(source) : source,
                                            left, top);
                    break;
                }
                default:
                    notAReportFile(file, QStringLiteral("unknown object ") + j.value("kind").toString());
                }
                o->Name = j.value("name").toString();
                o->Width = j.value("width").toInt(o->Width);
                o->Height = j.value("height").toInt(o->Height);
                o->Suppress = j.value("suppress").toBool();
                if (j.contains("font")) {
                    o->Font = fontOf(j.value("font").toObject());
                    o->HorAlignment = j.value("alignment").toInt();
                    o->CanGrow = j.value("canGrow").toBool();
                    o->DecimalPlaces = j.value("decimalPlaces").toInt(-1);
                    o->DateOnly = j.value("dateOnly").toBool();
                    o->TextFormat = j.value("textFormat").toInt();
                }
            }
        }
    }
    return report;
}

}  // namespace vitalora
