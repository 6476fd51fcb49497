#pragma once
// vacant, "Vacent Rooms": loaddata hands the vacant rooms to the report viewer (the window itself is
// not shown; its "&Go" does nothing). rstatus, "Room Status....": a room code ("Room Id:", checked
// against the rooms on leaving), "&Search" prints its sheet to the report window and closes,
// "E&xit" closes. The rules are in ipd/admission/room_status.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class vacant : public QWidget {
    Q_OBJECT
public:
    explicit vacant(QWidget* parent = nullptr);
    void loaddata();

    QPushButton* go;
};

class rstatus : public QWidget {
    Q_OBJECT
public:
    explicit rstatus(QWidget* parent = nullptr);
    void loaddata();

    QLineEdit* rid;
    QPushButton* search;
    QPushButton* Exit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;
};

// psearch, "Patient Search": a patient code ("Patient Id:", checked on leaving) and a period; "&Search"
// prints the patient's room stays in the period to the report window, boxed; "E&xit" closes.
class psearch : public QWidget {
    Q_OBJECT
public:
    explicit psearch(QWidget* parent = nullptr);
    void loaddata();

    QLineEdit* pid;
    QDateEdit* fdate;
    QDateEdit* ToDate;
    QPushButton* search;
    QPushButton* Exit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;
};

void registerRoomStatusForms();

} // namespace vitalora
