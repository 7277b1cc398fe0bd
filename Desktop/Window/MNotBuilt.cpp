/*
 * Builds the whole page once, in the constructor: a text and a button stacked in a card, which
 * becomes the page's content. Nothing is refreshed later; the server address is the one thing read
 * afterwards, when the button is pressed.
 */
#include "Desktop/Window/MNotBuilt.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/WebOpen.h"

#include <QVBoxLayout>

namespace {
struct NotBuiltStyle
{
    int buttonGap = 16; // between the text and the button
};
const NotBuiltStyle NOT_BUILT;
} // namespace

MNotBuilt::MNotBuilt(AppModel &app, MRouter &router, MScreen screen, QWidget *parent)
    : MPage(router, QStringLiteral(u"בקרוב ב-Pelvo במחשב"), parent), app(app), route(std::move(screen))
{
    setShowNew(true);
    setBack(false);

    auto *card = new MCard(KitSizes::cardPad);
    auto *text = new MText(QStringLiteral(u"המסך הזה עוד לא הגיע לאפליקציה במחשב. בינתיים הוא באתר."));
    text->setObjectName(QStringLiteral("notBuiltText"));
    text->setFont(Type::body);
    text->setMaxLines(0);
    card->addWidget(text);
    card->contentLayout()->addSpacing(NOT_BUILT.buttonGap);
    // The action reaches the model through this->app because the plain name would mean the
    // constructor's parameter, which the lambda does not capture.
    open = new MBtn(QStringLiteral(u"פתיחה באתר"), MBtnKind::blue);
    // Only an https address leaves the program; anything else opens nothing.
    open->setAction([this] { WebOpen::https(this->app.serverUrl()); });
    card->addWidget(open);
    setContent(card);
}
