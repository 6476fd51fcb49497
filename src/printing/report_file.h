#pragma once
// Designed layouts as report files: one text file (JSON) per layout, in the program folder, written
// by "save as report file" and loaded back; the loaded layout's text objects are then set by name
// (Report::textObject, SetText, Suppress) and its rows given. A report file holds the layout only:
// never rows, a connection or a database login. Format handlers are code and are not kept.

#include <QString>
#include <memory>

namespace vitalora {

class Report;

constexpr int kReportFileFormat = 2048;

// Writes the layout, replacing an older file; a relative path names a file in the program folder.
// Error 5 for another format code, 75 when the file cannot be written.
void saveReportFile(const Report& report, const QString& path, int fileFormat = kReportFileFormat);
// A layout written by saveReportFile. Error 53 when the file is missing, 5 when it is not a report
// file, 481 when a picture it names cannot be read.
std::unique_ptr<Report> loadReportFile(const QString& path);

}  // namespace vitalora
