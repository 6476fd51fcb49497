#pragma once
// What the tests of a network that loses its server start from: a payment and an OPD bill ready to
// save, the program's connection opened through a proxy that can cut it, and a direct connection
// that reads what the server holds.

#include "pg_proxy.h"
#include "support/test_database.h"

#include "data/connection.h"
#include "ipd/money/new_payment.h"
#include "ipd/money/new_payment_form.h"
#include "opd/opd_billing.h"

#include <memory>

namespace vitalora::test {

// The rows a payment on IP1 and a cash OPD bill need, on the main connection.
void writeSaveFixture();
// A new payment of amount on IP1, its number drawn at the save.
PaymentEntry newPayment(const QString& amount);
// A new cash OPD bill of two lines for a walk-in patient.
OpdBill newCashBill();
// The program's connection string through the proxy (libpq's TLS request would be a message of
// its own, and encrypted messages cannot be counted).
QString proxiedString(const QString& connectString, int proxyPort);
int portOf(const QString& connectString);
// The IPD payment window opened and shown as a clerk finds it.
std::unique_ptr<frmNewpay> openPaymentWindow();
// The text typed into the box as a clerk types it (replacing what it held), then Enter.
void typeInto(QWidget* box, const QString& text);
// Rows of table on the connection (a direct one: what the server holds).
int rowsOn(Connection& c, const char* table);

class ProxiedTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the next case on a new session with nothing kept from the last one, so that every
    // case's messages count alike.
    void freshSession();

    std::unique_ptr<PgProxy> proxy_;
    std::unique_ptr<Connection> direct_;
    SessionSettings kept_;
};

}  // namespace vitalora::test
