// The reading of an item handed to the program from outside (a command-line
// argument, a link another launch passes on) over any text: what is taken is
// what IncomingLink.h lists, and nothing else. A file is an existing regular
// file; a widget link has no user, password or port, a key of lower-case letters
// and ids that look like ids; a sign-in link's values are plain and of modest
// length. The URL parser is not instrumented: the dictionary beside this file
// gives the fuzzer the links' pieces.

#include "Desktop/App/IncomingLink.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFileInfo>
#include <QString>
#include <QUrlQuery>

#include <cstdlib>

namespace {

bool plain(const QString &value, qsizetype max)
{
    if (value.size() > max)
        return false;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

bool lowerKey(const QString &key)
{
    if (key.size() > 16)
        return false;
    for (const QChar c : key)
        if (c < u'a' || c > u'z')
            return false;
    return true;
}

bool idOrNone(const QString &id)
{
    return id.isEmpty() || IncomingLink::looksLikeId(id);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString item = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)IncomingLink::looksLikeId(item);
    const std::optional<IncomingLink> link = IncomingLink::parse(item);
    if (!link)
        return 0;
    if (item.size() > IncomingLink::MAX_LENGTH)
        std::abort();
    const QUrl &url = link->url;
    if (link->kind == IncomingLink::Kind::file) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            std::abort();
        return 0;
    }
    if (url.scheme() != u"mirul" || !url.userInfo().isEmpty() || url.port() != -1)
        std::abort();
    if (link->kind == IncomingLink::Kind::widget) {
        if (url.host() != u"widget" || !lowerKey(link->key) || !idOrNone(link->doc) || !idOrNone(link->business))
            std::abort();
        return 0;
    }
    const QUrlQuery query(url);
    const auto value = [&](const char *name) { return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    if (url.host() != u"auth" || !plain(value("code"), 2048) || !plain(value("error"), 512)
        || !plain(value("state"), 256) || !plain(value("link"), 2048) || !plain(value("apple"), 4096))
        std::abort();
    return 0;
}
