/*
 * Builds a fixed page from a route: its title as the heading, then one unchanging line below. The
 * screen name is only stored for the accessor. The static describe() stands apart: it turns a
 * route into text from its kind and payload, and the constructor does not call it.
 */
#include "Desktop/Window/MScreenPlaceholder.h"

#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QVBoxLayout>

namespace {
struct PlaceholderStyle
{
    int titleGap = 8; // under the screen's title
};
const PlaceholderStyle PLACEHOLDER;
} // namespace

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// The base is initialised before the members, so the title is read while the parameter is still
// whole; after the move, the body must use route.
MScreenPlaceholder::MScreenPlaceholder(MRouter &router, MScreen screen, QString screenName, QWidget *parent)
    : MPage(router, screen.title(), parent), route(std::move(screen)), name(std::move(screenName))
{
    auto *card = new MCard(KitSizes::cardPad);
    auto *heading = new MText(route.title());
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    heading->setFont(Type::body.at(Type::SEMIBOLD));
    card->addWidget(heading);
    card->contentLayout()->addSpacing(PLACEHOLDER.titleGap);
    // The screen's own name is above; the names of code stay out of sight.
    auto *what = new MText(QStringLiteral("בקרוב ב-Pelvo במחשב"));
    what->setObjectName(QStringLiteral("placeholderRoute"));
    what->setFont(Type::body);
    what->setColor(W::c().sub);
    what->setMaxLines(0);
    card->addWidget(what);
    setContent(card);
}

QString MScreenPlaceholder::describe(const MScreen &screen)
{
    const QString name = MScreen::caseName(screen.kind());
    // The payload type decides which accessors are read, so a new type needs its own case here.
    switch (MScreen::payload(screen.kind())) {
    case MScreen::Payload::none:
        return name;
    case MScreen::Payload::text:
        return name + QLatin1Char('(') + quoted(screen.id()) + QLatin1Char(')');
    case MScreen::Payload::optionalText:
        // A missing text leaves the parentheses empty, while a present but empty one prints a pair
        // of quotes: editor() against editor("").
        return name + QLatin1Char('(') + (screen.text() ? quoted(*screen.text()) : QString())
            + QLatin1Char(')');
    case MScreen::Payload::twoTexts:
        return name + QLatin1Char('(') + quoted(screen.id()) + QStringLiteral(", ")
            + quoted(screen.month()) + QLatin1Char(')');
    case MScreen::Payload::year:
        return name + QLatin1Char('(') + QString::number(screen.year()) + QLatin1Char(')');
    }
    // Reached only by a payload value that no case handles; the bare name is then the result.
    return name;
}
