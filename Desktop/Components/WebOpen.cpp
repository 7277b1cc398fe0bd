/*
 * Text passes httpsUrl() and then goes to the replaceable opener or to browse(), which asks the
 * desktop and falls back to the clipboard and a notice. The replaceable functions are
 * function-local statics shared by the whole process, and their setters assign through the
 * returned reference.
 */
#include "Desktop/Components/WebOpen.h"

#include "Core/data/api/BrowserAddress.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace WebOpen {
namespace {

std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> custom;
    return custom;
}

std::function<void()> &noBrowser()
{
    static std::function<void()> notice;
    return notice;
}

std::function<bool(const QUrl &)> &desktop()
{
    static std::function<bool(const QUrl &)> custom;
    return custom;
}

} // namespace

bool browse(const QUrl &url)
{
    const bool taken = desktop() ? desktop()(url) : QDesktopServices::openUrl(url);
    if (taken)
        return true;
    // Nothing to open it with: the address is kept for the user to paste.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(url.toString());
    // Comes after the copy, so the notice can speak of an address already on the clipboard.
    if (noBrowser())
        noBrowser()();
    return false;
}

void setNoBrowserNotice(std::function<void()> notice)
{
    noBrowser() = std::move(notice);
}

void setDesktop(std::function<bool(const QUrl &)> custom)
{
    desktop() = std::move(custom);
}

std::optional<QUrl> httpsUrl(const QString &text)
{
    return BrowserAddress::httpsLink(text);
}

bool https(const QString &text)
{
    const std::optional<QUrl> url = httpsUrl(text);
    if (!url)
        return false;
    if (opener())
        opener()(*url);
    else
        browse(*url);
    // True means the text was accepted, even when browse() found no browser for it.
    return true;
}

void setOpener(std::function<void(const QUrl &)> custom)
{
    opener() = std::move(custom);
}

} // namespace WebOpen
