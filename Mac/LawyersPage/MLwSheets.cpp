/*
 * Puts up a sheet that names the client and the case and says the form is coming soon; the
 * settlement sheet adds only its title and object name.
 */
#include "Mac/LawyersPage/MLwSheets.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

namespace {

constexpr qreal SHEET_WIDTH = 520;

} // namespace

MLwStandIn::MLwStandIn(const QString &title, const LegalCase &x, std::function<void()> onClose, QWidget *layer)
    : MSheet(title, SHEET_WIDTH, std::move(onClose), layer), x(x)
{
    // Verbatim, because names are not translated; the message below is.
    auto *who = Kit::text(x.clientName + u" · " + x.name, Type::body, W::c().ink, {.verbatim = true, .lines = 0});
    who->setContentsMargins(0, 10, 0, 4);
    addContent(who);
    auto *soon = Kit::text(QStringLiteral("הטופס הזה יגיע בקרוב."), Type::caption, W::c().muted, {.lines = 0});
    soon->setContentsMargins(0, 0, 0, 10);
    addContent(soon);
}

MLwSettleSheet::MLwSettleSheet(const LegalCase &x, std::function<void()> onClose, QWidget *layer)
    : MLwStandIn(QStringLiteral("התחשבנות פיצויים"), x, std::move(onClose), layer)
{
    // Set here because the base serves any title.
    setObjectName(QStringLiteral("settleSheet"));
}
