#pragma once

// A ready application model over the loopback test server, for the home and list
// model tests: signed in to business b1 with the permissions a test gives.

#include "core/ui/AppModelTestSupport.h"

#include <QByteArray>
#include <QStringList>

namespace HomeModelTest {

using namespace ModelTest;

inline QByteArray meWith(const QStringList &permissions, const QByteArray &extra = {})
{
    QByteArray list;
    for (const QString &p : permissions)
        list += (list.isEmpty() ? "\"" : ",\"") + p.toUtf8() + "\"";
    return R"({"userId":"u1","email":"dana@example.com","businessId":"b1","permissions":[)" + list
           + R"(],"hasPasskey":true)" + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

// Opens business b1 for a user with these permissions; false when it never gets ready.
inline bool readyModel(Fixture &f, const QStringList &permissions, const QByteArray &business = {},
                       const QByteArray &meExtra = {})
{
    if (!f.start())
        return false;
    scriptOpening(f.server, meWith(permissions, meExtra));
    if (!business.isEmpty())
        f.server.on("GET", "/api/business", json(businessJson("b1", business)));
    f.signedIn();
    AppModel &m = f.make();
    if (!until([&] { return m.phase() == Phase::ready; }))
        return false;
    // The opening's own reads have ended; their answers are forgotten, so that a
    // model made now finds no recent answer it was not given by the test.
    if (!f.server.waitForIdle())
        return false;
    f.api->forget();
    Async::drain();
    return true;
}

} // namespace HomeModelTest
