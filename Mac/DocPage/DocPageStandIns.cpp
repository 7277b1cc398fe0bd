/*
 * Builds the sheets, the link row and the amount that the document page places. The three sheet
 * functions differ in title and name and share namedSheet, which builds, shows and raises the
 * sheet before returning it. Their result callbacks are unnamed parameters that are not called, so
 * onClose is the only callback a sheet runs.
 */
#include "Mac/DocPage/DocPageStandIns.h"

#include "Mac/Components/MAmount.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MLink.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QVBoxLayout>

namespace DocPageStandIns {
namespace {

QWidget *namedSheet(const QString &title, const QString &name, std::function<void()> onClose, QWidget *layer)
{
    // onClose is passed as a copy here because the button below needs it too; moving it would
    // leave that button with nothing to call.
    auto *sheet = new MSheet(title, 420, onClose, layer);
    auto *text = new MText(name);
    text->setVerbatim(true);
    text->setColor(W::c().sub);
    sheet->addContent(text);
    sheet->setActions(new MBtn(QStringLiteral("סגירה"), MBtnKind::grey, onClose));
    // A child added to a parent that is already visible stays hidden until shown; raising it then
    // puts it above its siblings.
    sheet->show();
    sheet->raise();
    return sheet;
}

} // namespace

QWidget *voidReceiptSheet(const Doc &, bool donation, std::function<void()> onClose,
                          std::function<void(std::optional<QString>)>, QWidget *layer)
{
    return namedSheet(donation ? QStringLiteral("ביטול קבלת תרומה") : QStringLiteral("ביטול הקבלה"),
                      QStringLiteral("MVoidReceiptSheet"), std::move(onClose), layer);
}

QWidget *minusReceiptSheet(const Doc &, std::function<void()> onClose, std::function<void(const Doc &)>,
                           QWidget *layer)
{
    return namedSheet(QStringLiteral("ביטול הקבלה"), QStringLiteral("MMinusReceiptSheet"), std::move(onClose), layer);
}

QWidget *monthlySheet(const Doc &, std::function<void()> onClose, std::function<void(const QList<OpenNote> &)>,
                      std::optional<QList<OpenNote>>, QWidget *layer)
{
    return namedSheet(QStringLiteral("חשבונית מס על כמה תעודות משלוח"), QStringLiteral("MMonthlySheet"),
                      std::move(onClose), layer);
}

QWidget *minusPairRow(const Doc &, const MinusRef &other, std::function<void(const QString &)> onOpen,
                      QWidget *parent)
{
    auto *link = new MLink(other.typeName + QStringLiteral(" | ") + other.number, 13.8, parent);
    // Copied because the link can be clicked long after this function returns, when the referenced
    // MinusRef may be gone.
    const QString id = other.id;
    link->setAction([onOpen, id] { onOpen(id); });
    return link;
}

QWidget *agorotAmount(const QString &text, qreal size, qreal weight, const Color &color, QWidget *parent)
{
    return new MAmount(text, size, weight, color, parent);
}

} // namespace DocPageStandIns
