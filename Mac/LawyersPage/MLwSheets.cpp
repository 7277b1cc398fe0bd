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

MLwIssueSheet::MLwIssueSheet(const LegalCase &x, std::optional<QString> mode0, std::function<void()> onClose,
                             std::function<void(const CaseReply &)> onDone, QWidget *layer)
    : MLwStandIn(QStringLiteral("הפקת מסמכים"), x, std::move(onClose), layer), mode0(std::move(mode0)),
      onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("issueSheet"));
}

MLwHoursSheet::MLwHoursSheet(const LegalCase &x, std::function<void()> onClose,
                             std::function<void(const CaseReply &)> onDone, QWidget *layer)
    : MLwStandIn(QStringLiteral("רישום שעות"), x, std::move(onClose), layer), onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("hoursSheet"));
}

MLwCostSheet::MLwCostSheet(const LegalCase &x, std::function<void()> onClose,
                           std::function<void(const CaseReply &)> onDone, QWidget *layer)
    : MLwStandIn(QStringLiteral("אגרה או הוצאה בתיק"), x, std::move(onClose), layer), onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("costSheet"));
}

MLwSettleSheet::MLwSettleSheet(const LegalCase &x, std::function<void()> onClose, QWidget *layer)
    : MLwStandIn(QStringLiteral("התחשבנות פיצויים"), x, std::move(onClose), layer)
{
    setObjectName(QStringLiteral("settleSheet"));
}

MLwPageSheet::MLwPageSheet(const LegalCase &x, bool fresh, QString until, std::function<void()> onClose,
                           std::function<void(const std::optional<CaseReply> &)> onChanged, QWidget *layer)
    : MLwStandIn(QStringLiteral("דף התיק ללקוח"), x, std::move(onClose), layer), fresh(fresh),
      until(std::move(until)), onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("pageSheet"));
}
