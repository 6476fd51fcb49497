#pragma once
// The ground of the panel tests: a radiology department with three services and a laboratory one,
// three room types, two panels and a patient with a registration on the first panel.

#include "../masters/master_editors_fixture.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vitalora::test {

class PanelTest : public MasterEditorsTest {
protected:
    void SetUp() override
    {
        MasterEditorsTest::SetUp();
        department(QStringLiteral("RAD"), QStringLiteral("Radiology"), QStringLiteral("1"));
        department(QStringLiteral("LAB"), QStringLiteral("Laboratory"), QStringLiteral("1"));
        run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate) VALUES ('R1', 'X-ray chest', 'RAD', 500), "
                           "('R2', 'Ultrasound', 'RAD', 1200), ('R3', 'CT head', 'RAD', 3000), "
                           "('L1', 'CBC', 'LAB', 250)"));
        run(QStringLiteral(
            "INSERT INTO RTYPE (code, name) VALUES ('GEN', 'General'), ('DLX', 'Deluxe'), ('ICU', 'Intensive')"));
        run(QStringLiteral("INSERT INTO PANEL (code, Name) VALUES ('PN1', 'Star Health'), ('PN2', 'Care Plus')"));
        run(QStringLiteral("INSERT INTO PATIENT (code, Name, panel) VALUES ('P1', 'Asha Rao', 'PN1')"));
        run(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode, panel) VALUES ('O1', 'O', 'P1', 'PN1')"));
    }
    // The panel's PANELSERVRATE rows as "service|room type|rate|code", ordered.
    static QStringList panelRates(const QString& panel)
    {
        return lines(QStringLiteral("select icode, rtype, rate, pcode from PANELSERVRATE where panel = ? "
                                    "order by icode, rtype"),
                     {panel});
    }
    static QStringList roomTypeRates()
    {
        return lines(QStringLiteral("select icode, rcode, rate from SRTWISE order by icode, rcode"));
    }
};

}  // namespace vitalora::test
