// Links the program builds from the server's text (and a client's phone): the
// support and staff pages it opens, a notice's button (a path joined to the
// server's address), the click-to-chat address of a document, and
// the bank's bookmark script. Over any text: an opened page is always https with
// a host, a chat address is always wa.me with the phone's digits alone and the
// message whole in its one query value, and the bookmark carries the script as
// written. The input's parts are cut at 0x1F; the URL parser is not instrumented,
// so the dictionary beside this file gives the fuzzer the addresses' pieces.

#include "Core/Text.h"
#include "Core/ui/bank/BankBackup.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Components/WebOpen.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QUrlQuery>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parts = text.split(QChar(0x1F));
    const QString first = parts.value(0);
    const QString second = parts.value(1);

    if (const std::optional<QUrl> page = WebOpen::httpsUrl(text)) {
        if (page->scheme().compare(u"https", Qt::CaseInsensitive) != 0 || page->host().isEmpty())
            std::abort();
    }

    if (const std::optional<QUrl> notice = NoticesStore::noticeLinkUrl(first, second)) {
        if (notice->scheme() != u"https" || notice->host().isEmpty())
            std::abort();
    }

    const QString digits = DocPageRules::chatPhone(first);
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            std::abort();
    if (const std::optional<QUrl> chat = DocPageRules::chatUrl(first, second, parts.value(2))) {
        if (chat->scheme() != u"https" || chat->host() != u"wa.me" || chat->path() != u'/' + digits)
            std::abort();
        // The value's bytes as sent ("text" alone for no message): Qt's own
        // decoding would turn a noncharacter (U+FFFF) the address carries whole
        // into replacement characters.
        const QByteArray sent = chat->query(QUrl::FullyEncoded).toLatin1();
        const qsizetype equals = sent.indexOf('=');
        const QByteArray value = equals < 0 ? QByteArray() : sent.mid(equals + 1);
        const QString message = isBlank(second) ? parts.value(2) : second;
        if (QUrlQuery(*chat).queryItems().size() != 1 || sent.left(equals < 0 ? sent.size() : equals) != "text"
            || QByteArray::fromPercentEncoding(value) != message.toUtf8())
            std::abort();
    }

    if (const std::optional<QUrl> bookmark = BankBackup::bookmarkUrl(text)) {
        // The program's language is Hebrew here: no words go before the script.
        const QByteArray encoded = bookmark->toEncoded();
        if (bookmark->scheme() != u"javascript"
            || QByteArray::fromPercentEncoding(encoded.mid(encoded.indexOf(':') + 1)) != text.toUtf8())
            std::abort();
    }
    const QString encoded = BankBackup::encodeComponent(text);
    for (const QChar c : encoded)
        if (c.unicode() > 0x7E || c.unicode() <= 0x20)
            std::abort();
    return 0;
}
