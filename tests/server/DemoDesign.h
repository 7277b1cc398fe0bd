#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo business's document design, kept in memory per business: the design
// read and saved whole, the sample document rendered of a design sent with the
// request (a small real PDF), the logo uploaded and removed, slogan ideas for its
// field, the texts per document type, and the numbering series (one locked, one
// with nothing issued yet) with their save.
//
// Every endpoint is one row of ROUTES. Installed on its own (tests) every request
// belongs to one business; DemoService installs it with the business of the
// request's session, and a request without one is refused as signed out.
// Handlers run on the server's thread one at a time.
class DemoDesign
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf = {});

    // The sample PDF of a design: one page naming the accent and the slogan.
    static QByteArray samplePdf(const QJsonObject &design);

private:
    using Answer = ScriptedReply (DemoDesign::*)(const RecordedRequest &, const QString &business);
    struct Route
    {
        const char *method;
        const char *pattern;
        Answer answer;
    };
    static const Route ROUTES[];

    struct Book
    {
        QJsonObject design;
        QByteArray logo;
        QJsonArray series;
        int sloganRound = 0;
    };
    Book &book(const QString &business);

    ScriptedReply read(const RecordedRequest &request, const QString &business);
    ScriptedReply save(const RecordedRequest &request, const QString &business);
    ScriptedReply sample(const RecordedRequest &request, const QString &business);
    ScriptedReply slogans(const RecordedRequest &request, const QString &business);
    ScriptedReply texts(const RecordedRequest &request, const QString &business);
    ScriptedReply image(const RecordedRequest &request, const QString &business);
    ScriptedReply imagePut(const RecordedRequest &request, const QString &business);
    ScriptedReply imageDelete(const RecordedRequest &request, const QString &business);
    ScriptedReply numbering(const RecordedRequest &request, const QString &business);
    ScriptedReply numberingPut(const RecordedRequest &request, const QString &business);

    BusinessOf businessOf;
    QHash<QString, Book> books;
};
