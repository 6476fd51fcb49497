#pragma once
// fAddRoom, "Rooms": the room a patient moves to (troom) and the moment of the move (tdt), for the
// IPD entry form's "Room &Transfer". The dialog writes nothing; its caller reads quit, troom and
// tdt after it closes. "&Ok" hands back only a room that passed the room check and a moment not
// before fromdt; "&Cancel" and the close box leave quit true.

#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class fAddRoom : public QWidget {
    Q_OBJECT
public:
    explicit fAddRoom(QWidget* parent = nullptr);

    bool quit = true;
    QDateTime fromdt;
    bool syipchnAdm = true;
    QString patno;

    // Sets the moment to the server's time; fixes it when the time may not be changed.
    void load();

    QDateTimeEdit* tdt;
    QLineEdit* troom;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dateAccepted();
    bool roomAccepted();
    bool checking_ = false;
};

void registerRoomTransferForm();

} // namespace vitalora
