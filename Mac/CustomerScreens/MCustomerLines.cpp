/*
 * Stacks two notice lines, one for a running support view and one for a newer version, each with
 * its own button. The constructor builds both once, and follow() then decides from the app's
 * stores which of them show. Signals from the support and notices stores lead back to follow(), so
 * all visibility is settled in that one place.
 */
#include "Mac/CustomerScreens/MCustomerLines.h"

#include "Core/data/models/Integrations.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Mac/CustomerScreens/CustomerVersion.h"
#include "Mac/CustomerScreens/MTopLine.h"
#include "Mac/CustomerScreens/MacUpdateNow.h"

#include <QVBoxLayout>

namespace {
const QString VIEWING = QStringLiteral("התמיכה של Pelvo צופה בחשבון · רק צפייה · עד ");
} // namespace

MCustomerLines::MCustomerLines(AppModel &model, QWidget *parent) : QWidget(parent), app(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    support = new MTopLine(VIEWING, Color::dyn(0xFFFFE0BA, 0xFF5A3C18), Color::dyn(0xFF4A2A00, 0xFFFFE2BD),
                           Color::dyn(0xFFFFFFFF, 0xFF7A5528), Color::dyn(0xFF4A2A00, 0xFFFFFFFF),
                           QStringLiteral("הפסקה"), [this] { app.support().stopSupportView(); }, this);
    update = new MTopLine(QStringLiteral("יש גרסה חדשה של Pelvo"), Color::dyn(0xFFE3EEFB, 0xFF1E3550),
                          Color::dyn(0xFF0B3D7A, 0xFFD6E6FB), Color::dyn(0xFFFFFFFF, 0xFF2E5078),
                          Color::dyn(0xFF0B3D7A, 0xFFD6E6FB), QStringLiteral("עדכון"), [] { macUpdateNow(); },
                          this);
    column->addWidget(support);
    column->addWidget(update);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    connect(&app.support(), &SupportStore::supportActiveChanged, this, &MCustomerLines::follow);
    connect(&app.notices(), &NoticesStore::minVersionChanged, this, &MCustomerLines::follow);
    // The signals report later changes only, so the starting state is read here.
    follow();
}

void MCustomerLines::follow()
{
    const auto &active = app.support().supportActive();
    // The whole line goes through the translation, end time included, as one text.
    if (active)
        support->setText(VIEWING + hhmm(active->endsAt));
    support->setVisible(active.has_value());
    update->setVisible(CustomerVersion::nudged(app));
    // isVisibleTo(this) ignores whether this widget is itself hidden. With isVisible() both lines
    // would count as hidden once the parent was, and it could not show again.
    setVisible(support->isVisibleTo(this) || update->isVisibleTo(this));
}
