/*
 * Keeps the scripted routes in one vector and picks one per request. Scripting goes through
 * routeFor, which finds or creates the entry for a method and pattern; take then scans the
 * entries, ranks those that match and hands out a handler, using up queued ones. A shared counter
 * stamps routes so that the newest wins a tie.
 */
#include "tests/server/RouteTable.h"

#include <tuple>

void RouteTable::answerAlways(const QByteArray &method, const QByteArray &pattern, RequestHandler handler)
{
    Route &route = routeFor(method, pattern);
    route.always = std::move(handler);
    // Scripting a route again makes it the newest among equals.
    route.order = nextOrder++;
}

void RouteTable::answerOnce(const QByteArray &method, const QByteArray &pattern, RequestHandler handler)
{
    Route &route = routeFor(method, pattern);
    // Only a route with nothing left to give is stamped anew; queueing behind waiting answers
    // keeps its place among equals.
    if (route.once.empty() && !route.always)
        route.order = nextOrder++;
    route.once.push_back(std::move(handler));
}

RequestHandler RouteTable::standing(const QByteArray &method, const QByteArray &pattern) const
{
    for (const Route &route : routes) {
        if (route.method == method && route.pattern == pattern)
            return route.always;
    }
    return {};
}

void RouteTable::clear()
{
    routes.clear();
}

std::optional<RequestHandler> RouteTable::take(const QByteArray &method, const QByteArray &target)
{
    Route *best = nullptr;
    for (Route &route : routes) {
        // A spent route is passed over, so a less specific one can answer instead.
        if ((route.once.empty() && !route.always) || !matches(route, method, target))
            continue;
        if (!best || moreSpecific(route, *best))
            best = &route;
    }
    if (!best)
        return std::nullopt;
    if (!best->once.empty()) {
        // Moved out first, because pop_front destroys the element.
        RequestHandler handler = std::move(best->once.front());
        best->once.pop_front();
        return handler;
    }
    return best->always;
}

RouteTable::Route &RouteTable::routeFor(const QByteArray &method, const QByteArray &pattern)
{
    for (Route &route : routes) {
        if (route.method == method && route.pattern == pattern)
            return route;
    }
    Route route;
    route.method = method;
    route.pattern = pattern;
    // The final "*" is tested before "?", so "/a?p=*" is a prefix, not an exact target.
    if (pattern.endsWith('*')) {
        route.form = Form::Prefix;
        route.text = pattern.chopped(1);
    } else {
        route.form = pattern.contains('?') ? Form::Target : Form::Path;
        route.text = pattern;
    }
    route.order = nextOrder++;
    // May reallocate the vector: a Route reference obtained earlier must not be used after this.
    routes.push_back(std::move(route));
    return routes.back();
}

bool RouteTable::matches(const Route &route, const QByteArray &method, const QByteArray &target)
{
    if (route.method != "*" && route.method != method)
        return false;
    switch (route.form) {
    case Form::Target:
        return target == route.text;
    case Form::Path: {
        const qsizetype mark = target.indexOf('?');
        return (mark < 0 ? target : target.left(mark)) == route.text;
    }
    case Form::Prefix:
        return target.startsWith(route.text);
    }
    return false;
}

bool RouteTable::moreSpecific(const Route &a, const Route &b)
{
    const auto rank = [](const Route &r) {
        // Compared left to right, so the declaration order of Form is itself the ranking. For
        // "/api/documents/7", the prefix "/api/documents/" (15 bytes) beats "/api/" (5), even if
        // the shorter one names the method or is newer.
        return std::make_tuple(int(r.form), r.form == Form::Prefix ? r.text.size() : 0,
                               r.method != "*", r.order);
    };
    return rank(a) > rank(b);
}
