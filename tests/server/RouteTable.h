#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>

#include <deque>
#include <optional>
#include <vector>

// The scripts of a test server, keyed by method and pattern. Not thread-safe:
// TestServer guards it with its lock.
//
// Patterns:
//   "/api/me"              the path exactly, with any query or none
//   "/api/documents?p=2"   path and query exactly as sent (a pattern holding "?")
//   "/api/documents/*"     every target that begins with the text before "*"
// Method "*" matches every method.
//
// A request takes the most specific route that still has an answer: exact target
// before exact path before prefix (a longer prefix first), a named method before
// "*", and among equals the route scripted last. Within a route, queued one-shot
// answers go first, in order; when they are spent the route's standing answer
// serves, and a route with neither no longer matches.
class RouteTable
{
public:
    void answerAlways(const QByteArray &method, const QByteArray &pattern, RequestHandler handler);
    void answerOnce(const QByteArray &method, const QByteArray &pattern, RequestHandler handler);
    void clear();
    // The route's standing answer, if it has one.
    RequestHandler standing(const QByteArray &method, const QByteArray &pattern) const;

    // The handler that answers this request (a queued one is used up), or
    // nothing when no route matches.
    std::optional<RequestHandler> take(const QByteArray &method, const QByteArray &target);

private:
    enum class Form { Prefix, Path, Target };
    struct Route {
        QByteArray method;
        QByteArray pattern; // as scripted
        QByteArray text;    // what is compared: the pattern without a final "*"
        Form form = Form::Path;
        quint64 order = 0;
        std::deque<RequestHandler> once;
        RequestHandler always;
    };

    Route &routeFor(const QByteArray &method, const QByteArray &pattern);
    static bool matches(const Route &route, const QByteArray &method, const QByteArray &target);
    static bool moreSpecific(const Route &a, const Route &b);

    std::vector<Route> routes;
    quint64 nextOrder = 0;
};
