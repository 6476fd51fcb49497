#pragma once
// frmaddrtyperate, "Room type wise Rates": the room type whose rates are to be changed (the target)
// and the room type to copy them from (the source), each looked up or picked as it is left;
// "&Ok" asks, copies the source's rates onto the target, says "Done" and empties both boxes for
// the next copy; "&Cancel" closes. The rules and the copy are in masters/room_type_rates.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmaddrtyperate : public QWidget {
    Q_OBJECT
public:
    explicit frmaddrtyperate(QWidget* parent = nullptr);

    QLineEdit* txtrtypechn;      // "Room type rates to be changed": the target
    QLineEdit* txtnewroomtype;   // "Chane to Room type ": the source
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The leave check of either box: a room type's code as stored, else one picked from the list,
    // else nothing.
    void checkRoomType(QLineEdit* box);
    void copy();
    void closeForm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;
};

}  // namespace vitalora
