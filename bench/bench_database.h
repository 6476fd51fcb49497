#pragma once
// A database for the benchmarks: a temporary SQLite file, or a new PostgreSQL database on the
// server named by VITALORA_TEST_PG (run the benchmark under tools/pg-test-server for that).

#include "data/connection.h"
#include "hospital_data.h"

#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

namespace vitalora::bench {

class BenchDatabase {
public:
    BenchDatabase(); // opens dbConnection() on a new, empty database
    ~BenchDatabase();
    QString engine() const { return postgres_ ? QStringLiteral("postgres") : QStringLiteral("sqlite"); }
    // A new, empty database on the same engine (type, connection string), dropped at the end.
    QString newDatabase();
    // Opens dbConnection() on the first database again when another benchmark left the shared
    // connection closed (a reset application) or on another database; true when it did.
    bool makeCurrent();

private:
    bool postgres_;
    QTemporaryDir dir_;
    QStringList pgDatabases_;
    QString connectString_;
};

// A generated hospital on its own database, made on first use under its name and shared by the
// benchmarks of a run that read it; it goes while the application and its SQL drivers are still
// there. adjust runs once after the rows are generated: what a benchmark's reports need of them.
// Each use makes the hospital's database the shared connection's again (reports registered,
// settings read, dialogs quiet) when a benchmark in between left it closed or elsewhere. On SQLite
// the hospital made (adjusted) is kept in the build folder's bench-cache under its name, scale,
// schema and generator version, and later runs copy it from there: delete the folder after
// changing an adjustment.
struct GeneratedHospital {
    BenchDatabase db;
    HospitalFigures figures;
};
GeneratedHospital& generatedHospital(const QString& name, double scale, const std::function<void()>& adjust = {});
// The generated hospital's rows (adjusted) on the shared connection's new, empty database, as
// generatedHospital makes them (on SQLite copied from bench-cache when kept there); its figures.
HospitalFigures fillHospital(const QString& name, double scale, const std::function<void()>& adjust = {});

// The year's hospital with every admission's discharge date written (the generator writes the bill
// date only), for the reports that select discharges by that date.
GeneratedHospital& dischargedYearHospital();
// The year's hospital of the collection and panel reports: the generated receipts carry no kind
// and the lines no receipt, so each payment becomes a receipt (PA), but one in seven a refund (RF)
// and one in five of the rest a credit note (CR), and each line is paid by its registration's first
// receipt; three general OPD registrations in ten (by the last digit of their day's serial) come
// under one of three panels; every admission's discharge date is written; each registration names
// its lines' first consultant, and every consultant is attached to one or both of two PROs (PR1,
// PR2); every service has a rate for every room type (SRTWISE).
GeneratedHospital& collectionYearHospital();

// Counts the statements the connection runs while it lives (shown per iteration as a counter);
// BENCH_SHOW_STATEMENTS set prints each one's text to stderr. Each fill of a work table by an
// insert ... select is timed from its start to the next statement's (the step of a fill written
// in steps, with the bar's move after it).
struct StatementCount {
    int statements = 0;
    QList<double> fillMs; // each insert ... select, in the order sent
    StatementCount();
    ~StatementCount();

private:
    QElapsedTimer clock_;
    qint64 fillStarted_ = -1;
};

// The controls a window is made of, as Qt's own classes laid out as the window lays them out: each
// control the window's code made (a text box, label, button, check or option box, group box,
// frame, combo box, date box, spin box, grid, text area or tab set), counted by the Qt class it is,
// inside the control that holds it, at its place and size, with its caption or the text it shows
// (a check or option box's mark, a combo box's lines and the one chosen, a date box's format and
// value, a tab set's pages), and a grid with its columns' captions and the rows it shows, each
// cell's text. The parts Qt makes inside a control (a combo box's line edit, a grid's headers and
// scroll bars) come with the control and are not counted again. make() builds the same controls so
// on one parent widget of the window's size, never shown: the floor a window with these controls
// stands on before any of the program's own work.
class ControlInventory {
public:
    static ControlInventory of(const QWidget& window);
    std::unique_ptr<QWidget> make() const;
    QString summary() const;   // "35 QLineEdit, 58 QLabel, ..."

private:
    struct Control {
        QString kind;            // the Qt class; "page" a tab set's page
        int parent = -1;         // the control holding it, -1 the window
        QRect geometry;          // in the holder's coordinates
        QString text;            // the caption, the text shown, a page's title
        bool checked = false;    // a check or option box's mark
        bool editable = false;   // a combo box given a line edit
        QString format;          // a date box's
        QDateTime value;         // a date box's
        QStringList items;       // a combo box's lines
        int current = -1;        // the combo box's line chosen
        int rows = 0, columns = 0;   // a grid's
        QStringList headers;     // a grid's columns' captions
        QStringList cells;       // a grid's cells, row by row
    };
    QSize size_;
    QList<Control> controls_;
};

// The wall-clock seconds the call takes.
double secondsOf(const std::function<void()>& run);

// Installs a dialog service that answers every message with its default button and shows no
// window: for benchmarks of routines that ask or show a wait window on the way.
void installQuietDialogs();

// Installs a form opener that answers the printer-ready dialog (and any other form) with the
// output file path, so that printing writes to that file.
void installPrinterFile(const QString& path);

// Creates the table (code varchar(10) key, name varchar(50), rate float) and fills it with rows
// coded <codePrefix>000000 upwards, named "<namePrefix> " and a number in another order than the
// codes (row i gets i * 7919 modulo rows, five digits), in one transaction.
void fillListTable(const QString& table, int rows, const QString& codePrefix, const QString& namePrefix);
// The name fillListTable gives row i.
QString listRowName(const QString& namePrefix, int i, int rows);

} // namespace vitalora::bench
