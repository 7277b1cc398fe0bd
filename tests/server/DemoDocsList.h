#pragma once

#include "tests/server/ScriptedReply.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DemoDocs;
class DemoService;
class TestServer;
struct RecordedRequest;

// Arranges a few of the demo's documents so that a person finds every case of
// the documents list: two open invoices of one client (one receipt may pay both),
// an open invoice in dollars, and an invoice linked by hand with the receipt that
// paid it. The PDFs are DemoSending's, unlinking is DemoLinks'.
//
// Installed after DemoDocs, before the parts that add documents of their own.
class DemoDocsList
{
public:
    void install(TestServer &server, DemoService &demo, DemoDocs &docs);

    // The arranged documents' ids (for tests).
    QStringList openPair() const { return pair; }   // two open invoices of one client
    QString dollars() const { return dollar; }      // an open invoice in dollars
    QString linked() const { return invoice; }      // a paid invoice linked by hand…
    QString payer() const { return receipt; }       // …with this receipt

private:
    void arrange();

    DemoService *demo = nullptr;
    DemoDocs *docs = nullptr;
    QStringList pair;
    QString dollar;
    QString invoice;
    QString receipt;
};
