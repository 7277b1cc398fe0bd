#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QString>
#include <QStringList>

class DemoService;
class TestServer;
struct RecordedRequest;

// What the client and document pages read of the demo business, beside the demo
// service: the issued invoice d-demo-1 opened in full (still without an allocation
// number, so it has an entry in the tax authority's attention list), its PDF as
// the client received it (a small real PDF), the allocation-number request that
// answers with a number, and the clients' internal notes, kept in memory per
// business and client. Every route answers only a signed-in session of the first
// demo business; the handlers run on the server's thread, one at a time.
class DemoPages
{
public:
    explicit DemoPages(DemoService &demo) : demo(demo) {}

    void install(TestServer &server);

    static constexpr const char *INVOICE = "d-demo-1";
    // The PDF the demo serves for a document.
    static QByteArray samplePdf(const QString &title);
    // The same page with a line for each text, top down (Latin-1: other letters
    // show as "?").
    static QByteArray samplePdf(const QStringList &lines);

private:
    ScriptedReply invoice(const RecordedRequest &request);
    ScriptedReply viewPdf(const RecordedRequest &request);
    ScriptedReply allocate(const RecordedRequest &request);
    ScriptedReply attention(const RecordedRequest &request);
    ScriptedReply clientNotes(const RecordedRequest &request);
    bool firstBusiness(const RecordedRequest &request) const;

    DemoService &demo;
    bool allocated = false;
    QHash<QString, QString> notes; // client id to notes
};
