#pragma once
// Small windows that show information and change nothing: the about box, the connection
// information box, the room-days help window and the rich-text to plain-text converter.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

// "Software Information": the data source, the program's path, the database and its type. Any key
// closes it.
class frmabout : public QDialog {
    Q_OBJECT
public:
    explicit frmabout(QWidget* parent = nullptr);

    QLabel* Label11;
    QLabel* Label1;
    QLabel* Label2;   // data source name
    QLabel* Label3;
    QLabel* Label4;   // program path
    QLabel* Label5;
    QLabel* Label6;   // database
    QLabel* Label7;
    QLabel* Label8;   // database type

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Connection Infomation": program, database, computer and operating system.
class frmdatabaseinfo : public QDialog {
    Q_OBJECT
public:
    explicit frmdatabaseinfo(QWidget* parent = nullptr);

    QLabel* Label5;           // program
    QLabel* Label4;           // database
    QLabel* lblMachineName;   // computer
    QLabel* Label1;           // operating system
};

// "Help on room Settings": the room checkout types, written to roomRate.html and shown from there.
class frmHelponRoom : public QDialog {
    Q_OBJECT
public:
    explicit frmHelponRoom(QWidget* parent = nullptr);

    QTextBrowser* WebBrowser1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString page_;
    bool loaded_ = false;
};

// "Form2": the caller sets ipRTFText; when the window loads ipRetTXT receives the document's plain
// text and the window hides itself.
class frmGetTextfromRTF : public QDialog {
    Q_OBJECT
public:
    explicit frmGetTextfromRTF(QWidget* parent = nullptr);

    QString ipRTFText;
    QString ipRetTXT;
    QTextEdit* RichTextBox1;

    void load();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vitalora
