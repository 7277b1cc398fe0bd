/*
 * Stacks two coloured lines and shows each one according to its store: the support line while a
 * viewing is active, the update line while the build is nudged. Both stores' signals lead to one
 * function that reads everything again, so the order in which they arrive does not matter.
 */
#include "Desktop/Notices/MNoticeLines.h"

#include "Core/data/records/Integrations.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Desktop/Notices/CustomerVersion.h"
#include "Desktop/Notices/MTopLine.h"
#include "Desktop/Notices/UpdateNow.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>

namespace {
const QString VIEWING = QStringLiteral("התמיכה של Pelvo צופה בחשבון · רק צפייה · עד ");
} // namespace

MNoticeLines::MNoticeLines(AppModel &model, QWidget *parent) : QWidget(parent), app(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const Palette &c = W::c();
    support = new MTopLine(VIEWING, c.supportLineBg, c.supportLineInk, c.supportLineBtn, c.supportLineBtnInk,
                           QStringLiteral("הפסקה"), [this] { AppStores::of(app).support().stopSupportView(); }, this);
    update = new MTopLine(QStringLiteral("יש גרסה חדשה של Pelvo"), c.updateLineBg, c.updateLineInk, c.updateLineBtn,
                          c.updateLineInk, QStringLiteral("עדכון"), [] { updateNow(); },
                          this);
    column->addWidget(support);
    column->addWidget(update);
    // With Maximum the height may shrink below the hint but not grow past it, so spare room goes
    // to the screens.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    connect(&AppStores::of(app).support(), &SupportStore::supportActiveChanged, this, &MNoticeLines::follow);
    connect(&AppStores::of(app).notices(), &NoticesStore::minVersionChanged, this, &MNoticeLines::follow);
    follow();
}

void MNoticeLines::follow()
{
    const auto &active = AppStores::of(app).support().supportActive();
    // The whole line goes through the translation, end time included, as one text.
    if (active)
        support->setText(VIEWING + hhmm(active->endsAt));
    support->setVisible(active.has_value());
    update->setVisible(CustomerVersion::nudged(app));
    // Asked relative to this widget on purpose: isVisible() is false for a child of a hidden
    // parent, so once hidden, the strip would never show itself again.
    setVisible(support->isVisibleTo(this) || update->isVisibleTo(this));
}
