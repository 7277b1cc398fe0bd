#pragma once

#include <QString>

// An address the server hands out for the user to open in the browser or a web
// view (a store's or the Drive's consent page, the tax authority's): kept only
// when it is an absolute https address with a host and no user name or password
// in it. The empty text stays empty (the answer had no address: nothing to open).
// Anything else fails with ApiException (status 0, code "bad_address", message
// BAD_ADDRESS_MESSAGE), so a tampered or broken answer never opens a local file,
// a script or a plain-text page.
QString browserAddress(const QString &url);

namespace BrowserAddress {
inline const QString BAD_ADDRESS_CODE = QStringLiteral("bad_address");
inline const QString BAD_ADDRESS_MESSAGE = QStringLiteral("השרת החזיר כתובת שאי אפשר לפתוח. נסו שוב בעוד רגע.");
} // namespace BrowserAddress
