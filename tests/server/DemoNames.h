#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The first demo business's trading names (the others start with none): two in use, each with its logo, contacts and
// bank details, and one removed ("סטודיו גל הישן") that can be restored; a new or
// renamed name that collides with the removed one is refused with "name_removed"
// and its id. Names are created, updated, given a logo (PNG up to 512 KB),
// removed (their uses keep the name or move to the main one) and restored; the
// remove sheet lists the documents and clients that use a name.
class DemoNames
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);
    // Adds "names" to the business record of biz.
    void decorate(const QString &biz, QJsonObject &record) const;

    // A small PNG of one colour with a white square in it (the demo's logos).
    static QByteArray png(quint32 rgb, int side = 64);

private:
    QJsonArray &namesOf(const QString &biz) const;
    ScriptedReply create(const RecordedRequest &request);
    ScriptedReply update(const RecordedRequest &request);
    ScriptedReply remove(const RecordedRequest &request);
    ScriptedReply restore(const RecordedRequest &request);
    ScriptedReply logo(const RecordedRequest &request);
    ScriptedReply uses(const RecordedRequest &request);
    ScriptedReply logoFile(const RecordedRequest &request) const;

    BusinessOf businessOf;
    mutable QHash<QString, QJsonArray> names; // by business, seeded on first read
    QHash<QString, QByteArray> logos; // by logo id
    int made = 0;
};
