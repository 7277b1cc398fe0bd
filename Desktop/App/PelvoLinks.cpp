/*
 * Sorts an outside item by its kind and passes its address to the matching hook; text is parsed
 * first, then takes the same path as a ready link. The outcome names the kind, not whether a hook
 * was set or succeeded.
 */
#include "Desktop/App/PelvoLinks.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/business/BusinessStore.h"

PelvoLinks::PelvoLinks(AppModel &model) : app(model) {}

PelvoLinks::Outcome PelvoLinks::open(const QString &item)
{
    const std::optional<IncomingLink> link = IncomingLink::parse(item);
    return link ? open(*link) : Outcome::ignored;
}

bool PelvoLinks::userBusiness(const QString &id) const
{
    if (!app.me())
        return false;
    // The open business counts even when the list below lacks it.
    if (BusinessStore::of(app).business() && BusinessStore::of(app).business()->id == id)
        return true;
    for (const BusinessRef &b : app.businesses())
        if (b.id == id)
            return true;
    return false;
}

PelvoLinks::Outcome PelvoLinks::open(const IncomingLink &link)
{
    switch (link.kind) {
    case IncomingLink::Kind::file:
        if (dropFiles)
            dropFiles({link.url});
        return Outcome::file;
    case IncomingLink::Kind::widget:
        // A link made outside may not move the user into a business that is not
        // theirs. Outside `ready` the link only brings the window back.
        if (!link.business.isEmpty() && app.phase() == Phase::ready && !userBusiness(link.business))
            return Outcome::ignored;
        if (widget)
            widget(link.url);
        return Outcome::widget;
    case IncomingLink::Kind::auth:
        // The hook is asked first; the sign-in gets the address only when the hook is unset or
        // returns false, so one return is not handled twice.
        if (!(browserReturn && browserReturn(link.url)))
            BrowserSignIn::of(app).authLink(link.url);
        return Outcome::auth;
    }
    return Outcome::ignored;
}
