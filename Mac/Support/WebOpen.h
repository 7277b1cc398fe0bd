#pragma once

#include <QString>
#include <QUrl>

#include <optional>

#include <functional>

// Opens addresses that leave the program (support chat, staff page, product site)
// in the user's browser. Only an absolute https address with a host is ever
// handed to the desktop; anything else does nothing and shows nothing.
namespace WebOpen {

// The address a text makes when it may be opened: https, with a host; else none.
std::optional<QUrl> httpsUrl(const QString &text);

// Opens the text's address when httpsUrl() accepts it; answers whether it did.
bool https(const QString &text);

// Tests put a recorder in place of the desktop's opener (nullptr: the desktop again).
void setOpener(std::function<void(const QUrl &)> opener);

} // namespace WebOpen
