#pragma once

#include <QString>
#include <QUrl>

#include <optional>

#include <functional>

// Opens addresses that leave the program (support chat, staff page, product site)
// in the user's browser. Only an absolute https address with a host is ever
// handed to the desktop; anything else does nothing and shows nothing.
namespace WebOpen {

// The address a text makes when it may be opened: https, with a host; else none
// (BrowserAddress::httpsLink, the rule Core's stores keep too).
std::optional<QUrl> httpsUrl(const QString &text);

// Opens the text's address when httpsUrl() accepts it; answers whether it did.
bool https(const QString &text);

// Tests put a recorder in place of the desktop's opener (nullptr: the desktop again).
void setOpener(std::function<void(const QUrl &)> opener);

// Hands an address to the desktop's browser. When nothing takes it (no browser
// on the machine), the address goes to the clipboard and the user is told so
// through the notice below; answers whether a browser took it.
bool browse(const QUrl &url);

// How the user hears that no browser took an address (the window shows a toast).
void setNoBrowserNotice(std::function<void()> notice);

// Tests stand in for the desktop's answer (nullptr: the desktop again).
void setDesktop(std::function<bool(const QUrl &)> desktop);

} // namespace WebOpen
