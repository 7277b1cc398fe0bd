/*
 * Builds a boxed list of remembered devices, one row each, from a list that is fixed at
 * construction. Clicks go out through the two callbacks, and nothing is removed here. After that
 * only two things change: the busy state of the remove-all row and the sub-line, which follows the
 * account's number of days and the language.
 */
#include "Desktop/Security/MTrustedBox.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Security/MBoxPara.h"
#include "Desktop/Security/MSecAdd.h"
#include "Desktop/Security/MSecLine.h"
#include "Desktop/Security/MSecRow.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Security/WebUa.h"
#include "Shared/Icons.h"

#include <QVBoxLayout>

namespace {
// The line said when the list is empty.
struct TrustedBoxStyle
{
    int emptyTop = 12;
    int emptyBottom = 14;
};
const TrustedBoxStyle TRUSTED_BOX;
} // namespace

QString MTrustedBox::subFor(qint64 days)
{
    // For 30 days the translated sentence gets "30" in place of "{0}".
    return SecKit::fillPlain(QStringLiteral("אחרי כניסה עם קוד, מכשיר שסומן \"לזכור\" נכנס בלי קוד עד {0} יום"),
                             QString::number(days));
}

MTrustedBox::MTrustedBox(AppModel &app, QList<TrustedDevice> list, bool busy,
                         std::function<void(const TrustedDevice &)> onOpen, std::function<void()> onForgetAll,
                         QWidget *parent)
    : MSecBox(QStringLiteral("מכשירים שנכנסים בלי קוד"), QString(), Icons::BxMobile(), SecKit::TINT_BLUE(), parent),
      app(app)
{
    // subFor returns a sentence already translated and filled in, so the text must not be looked
    // up again as a source.
    subText()->setVerbatim(true);
    if (list.isEmpty()) {
        auto *para = new MBoxPara(I18n::t(QStringLiteral("אין מכשירים כאלה")), TRUSTED_BOX.emptyTop, this);
        para->layout()->setContentsMargins(SecKit::CARDS.boxSide, TRUSTED_BOX.emptyTop, SecKit::CARDS.boxSide, TRUSTED_BOX.emptyBottom);
        addContent(para);
    }
    for (int i = 0; i < list.size(); ++i) {
        // The click handler captures this copy by value, since the list itself ends with the
        // constructor.
        const TrustedDevice d = list[i];
        addContent(new MSecLine(i == 0, this));
        QString sub;
        // The device in use says so instead of giving a date. The others show their last use, or
        // the creation date when no use is recorded.
        if (d.current)
            sub = QStringLiteral("פעיל עכשיו");
        else
            sub = I18n::t(QStringLiteral("שימוש אחרון: {0}"))
                      .replace(QStringLiteral("{0}"), heDateOf(d.lastUsedAt ? d.lastUsedAt : std::optional<QString>(d.createdAt)));
        std::optional<MSecRow::Chip> chip;
        if (d.current)
            chip = MSecRow::Chip{QStringLiteral("המכשיר הזה"), MChipTone::new_};
        auto *row = new MSecRow(webUaPhone(d.userAgent) ? Icons::BxMobile() : Icons::BxLaptop(), webUaName(d.userAgent),
                                chip, sub, false, [onOpen, d] {
                                    if (onOpen)
                                        onOpen(d);
                                }, this);
        rowList.append(row);
        addContent(row);
    }
    // With a single device its own row is enough, so forgetAll stays null for lists of none or
    // one.
    if (list.size() >= 2) {
        forgetAll = new MSecAdd(QStringLiteral("הסרת כל המכשירים"), Icons::BxMinus(), true, std::move(onForgetAll), this);
        addContent(forgetAll);
    }
    connect(&app, &AppModel::meChanged, this, [this] { refresh(); });
    // Must follow the creation of forgetAll, or the initial busy state would reach no row.
    setBusy(busy);
    refresh();
}

void MTrustedBox::setBusy(bool busy)
{
    if (forgetAll)
        forgetAll->setDisabled(busy);
}

void MTrustedBox::refresh()
{
    // The days are read inside the callback, so each run takes the account's value at that moment;
    // 30 stands in while no account is loaded.
    Kit::followLang(this, [this] { setSub(subFor(app.me() ? app.me()->device.days : 30)); });
}
