#pragma once

#include "Core/data/ErrorCodes.h"

#include <QString>
#include <QUrl>

#include <optional>

// An address the server hands out for the user to open in the browser or a web
// view (a store's or the Drive's consent page, the tax authority's): kept only
// when it is an absolute https address with a host and no user name or password
// in it. The empty text stays empty (the answer had no address: nothing to open).
// Anything else fails with ApiException (status 0, code "bad_address", message
// BAD_ADDRESS_MESSAGE), so a tampered or broken answer never opens a local file,
// a script or a plain-text page.
QString browserAddress(const QString &url);
// The same for a page that opens in the web window alone (the tax authority's
// consent page): also plain http to this machine (a loopback host), which that
// window loads too (the demo's own consent page, a test's), and nothing else.
QString webWindowAddress(const QString &url);

namespace BrowserAddress {

// The one rule for a link taken from server text (a notice's button, a support or
// staff page, an integration's site): opened only when it is an absolute https
// address with a host; anything else (plain http, "https:///path", a script, a
// local file) is no link and opens nothing.
std::optional<QUrl> httpsLink(const QString &text);

// The server's pages that start a browser sign-in, under the server address
// `server` (a final "/" dropped): Google's for the platform word, Apple's; each
// with the proof key's challenge and the state the return must carry.
QString googleSignIn(const QString &server, const QString &platform, const QString &challenge,
                     const QString &state);
QString appleSignIn(const QString &server, const QString &challenge, const QString &state);

// The server's page that ends the tax authority's consent flow (its root element's
// "data-ita" tells how it ended): the prefix of its address under `server`.
QString itaCallback(const QString &server);

inline const QString BAD_ADDRESS_MESSAGE = QStringLiteral("השרת החזיר כתובת שאי אפשר לפתוח. נסו שוב בעוד רגע.");
} // namespace BrowserAddress
