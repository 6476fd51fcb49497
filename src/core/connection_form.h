#pragma once
// The connection form: the user chooses the program's database, a database file (SQLite) or a
// PostgreSQL server, and saving writes the connection file. A database that does not exist yet is
// created only after the user agrees, and a new database asks for the first password of its
// default users. Start-up shows it when there is no connection file, or when its database does not
// open, and starts again after a save; a save keeps every item of the file that the form does not
// show (savedOver), the server's password among them: left untyped, the stored one is used.

#include "data/collection.h"
#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

struct DatabaseChoice;

class frmVELConnectionStr : public QDialog {
    Q_OBJECT
public:
    explicit frmVELConnectionStr(QWidget* parent = nullptr);

    // Set by the form: the name of the file written.
    QString FILNM;
    // A caption to show in place of the form's own when not blank (set before showing).
    QString frmcap;
    // Set by the form: the chosen database file.
    QString dbspath;
    // When set, the connection line is added to it and no file is written or removed.
    Collection<QString>* COLL = nullptr;
    // Whether the user saved (start-up then starts again).
    bool saved = false;

    // The buttons' work.
    void findDatabase();
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DatabaseChoice choice() const;
    void kindChanged();

    QRadioButton* optKind0_;
    QRadioButton* optKind1_;
    QGroupBox* frmAccess_;
    QLineEdit* txtAccessPath_;
    QPushButton* cmdAccessPath_;
    QGroupBox* frmServer_;
    QLineEdit* txtHost_;
    QLineEdit* txtPort_;
    QLineEdit* txtDatabase_;
    QLineEdit* txtUser_;
    QLineEdit* txtPassword_;
    QLineEdit* txtOptions_;   // the other keys passed to the server, "key=value;" each
    QPushButton* command1_;
    QString storedPassword_;  // the server's password the connection file holds (DbPassword)
};

// Asks for the first password of the default users of a new database, twice, masked. Enter in
// the second box presses "&Ok".
class frmFirstPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmFirstPassword(QWidget* parent = nullptr);

    // The password given, once the user confirmed it.
    QString password;

private:
    void confirm();

    QLineEdit* txtFirstPassword_;
    QLineEdit* txtConfirmPassword_;
};

}  // namespace vitalora
