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
    auto *who = Kit::text(x.clientName + u" · " + x.name, Type::body, W::c().ink, {.verbatim = true, .lines = 0});
    who->setContentsMargins(0, 10, 0, 4);
    addContent(who);
    auto *soon = Kit::text(QStringLiteral("הטופס הזה יגיע בקרוב."), Type::caption, W::c().muted, {.lines = 0});
    soon->setContentsMargins(0, 0, 0, 10);
    addContent(soon);
}

MLwTrustSheet::MLwTrustSheet(const LegalCase &x, bool deposit, QString kind0, std::optional<MLwPrefill> prefill,
                             std::function<void()> onClose, QWidget *layer)
    : MLwStandIn(deposit ? QStringLiteral("קבלת פיקדון") : QStringLiteral("משיכה / העברה"), x, std::move(onClose),
                 layer),
      deposit(deposit), kind0(std::move(kind0)), prefill(std::move(prefill))
{
    setObjectName(QStringLiteral("trustSheet"));
}

MLwSettleSheet::MLwSettleSheet(const LegalCase &x, std::function<void()> onClose, QWidget *layer)
    : MLwStandIn(QStringLiteral("התחשבנות פיצויים"), x, std::move(onClose), layer)
{
    setObjectName(QStringLiteral("settleSheet"));
}

MLwTrustLineSheet::MLwTrustLineSheet(const LegalCase &x, CaseMove m, std::function<void()> onClose, QWidget *layer)
    : MLwStandIn(QStringLiteral("תנועת פיקדון"), x, std::move(onClose), layer), m(std::move(m))
{
    setObjectName(QStringLiteral("moveSheet"));
}
