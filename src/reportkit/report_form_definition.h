#pragma once
// What the fixed report forms hand their definitions besides the request: a progress call made
// once per row read, which the form's frame answers (the wait window's text, the events let
// through, false once the form is closing). A definition is a ReportProcedure (report_frame.h):
// its columns and rows come from the ReportRequest alone, so the same definition serves the form,
// a report method and a test.

#include "data/ui_ports.h"
#include "reportkit/report_frame.h"

#include <QString>
#include <functional>
#include <memory>

namespace vitalora {

// row counts from 0; message is the wait window's text for this row (empty: leave it). false: the
// run stops and outputs nothing.
using ReportProgress = std::function<bool(qsizetype row, const QString& message)>;

// The progress call's answer; true without a call.
inline bool reportGoesOn(const ReportProgress& progress, qsizetype row, const QString& message)
{
    return !progress || progress(row, message);
}

// PRMSG, "Performing Task": the progress window of a report that counts the rows it reads, shown
// through the dialog service; it closes when destroyed.
class RowProgress {
public:
    // Shown at once, its bar from 0 to rows.
    explicit RowProgress(qsizetype rows) : window_(dialogs().showProgress(QStringLiteral("Performing Task"), rows)) {}
    // A further pass over rows rows in the same window: the bar's new maximum (a pass without rows
    // leaves it as it was).
    void pass(qsizetype rows)
    {
        if (rows > 0)
            window_->setProgressMaximum(rows);
    }
    // The running number of the row reached: the bar moves to it.
    void moveTo(qsizetype n) { window_->setProgress(n); }
    // The same on every fifth number only.
    void reached(qsizetype n)
    {
        if (n % 5 == 0)
            window_->setProgress(n);
    }
    // Rows read by the batch (a group's count at once): the bar moves to the last multiple of 5
    // that the count read so far has reached.
    void readUpTo(qsizetype n)
    {
        const qsizetype mark = n - n % 5;
        if (mark > marked_) {
            marked_ = mark;
            window_->setProgress(mark);
        }
    }
    void setCaption(const QString& text) { window_->setText(text); }

private:
    std::unique_ptr<WaitWindow> window_;
    qsizetype marked_ = 0;
};

// A width box's value as a column width: its number, 0 when empty or not a number.
double reportWidth(const ReportRequest& request, const QString& box);

// The definition printed with a form's own width boxes: each column whose field (upper case) the
// map names takes that width, whether the report offers it for adjusting or not; with `others`
// every column the map does not name takes that width. A width of 0 leaves the column out.
ReportProcedure withFormWidths(ReportProcedure procedure, QHash<QString, int> widths, int others = -1);

// The request's inputs of a date range as whole days: from fromBox's day at 00:00 up to, and not
// including, the day after toBox's day. A row stamped 23:59:30 on the last day is inside.
ReportPeriod reportDays(const ReportRequest& request, const QString& fromBox, const QString& toBox);

}  // namespace vitalora
