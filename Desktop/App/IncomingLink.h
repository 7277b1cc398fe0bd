#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// One item handed to the program from outside (its command line, a second
// launch, the desktop opening a link or a file), read strictly. Only these are
// taken; anything else gives nothing:
//   - a regular file, as an absolute path or a "file:" URL;
//   - "mirul://widget/<key>" (key: lower-case letters, possibly empty), with the
//     query items "d" (document) and "b" (business) that must look like ids;
//   - "mirul://auth" with the query items "code", "error" and "state" of a
//     browser sign-in, each of modest length and plain characters.
// The scheme is compared without case, the host exactly as written; a link with
// a user, a password or a port, or a text too long, is refused.
struct IncomingLink
{
    enum class Kind { file, widget, auth };

    Kind kind = Kind::widget;
    QUrl url;        // the link (file: the file's URL)
    QString key;     // widget: the path without its slash ("due", "doc", "")
    QString doc;     // widget: "d", empty when absent
    QString business; // widget: "b", empty when absent

    static constexpr int MAX_LENGTH = 8192;

    static std::optional<IncomingLink> parse(const QString &item);
    // An id as the service makes them: 1 to 64 of A-Z, a-z, 0-9, "-" and "_",
    // starting with a letter or digit.
    static bool looksLikeId(const QString &text);
};
