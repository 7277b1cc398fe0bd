/*
 * Shows a card whose whole content is one button, and on a click opens the deletion page of the
 * current server. open() reads the server address at the time of the click, deletePage() turns it
 * into a checked address or nothing, and the result goes to the opener if one is set, else to
 * WebOpen. A refused address ends the click with no message.
 */
#include "Desktop/Security/MDeleteAccountCard.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Components/WebOpen.h"

#include <QVBoxLayout>

namespace {
struct DeleteCardStyle
{
    int lineGap = 3; // between the title and its description
};
const DeleteCardStyle DELETE_CARD;
} // namespace

namespace {
class PlainButton : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    // Painting nothing leaves just the two text lines visible, so the press area looks like part
    // of the card.
    void paintEvent(QPaintEvent *) override {}
};
} // namespace

MDeleteAccountCard::MDeleteAccountCard(AppModel &app, QWidget *parent) : MCard(KitSizes::cardPad, parent), app(app)
{
    press = new PlainButton(this);
    press->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(press);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(DELETE_CARD.lineGap);
    col->addWidget(SecKit::text(QStringLiteral("מחיקת החשבון"), Type::label.at(Type::SEMIBOLD), W::c().danger, press));
    col->addWidget(SecKit::text(QStringLiteral("סגירת החשבון ומחיקת הפרטים שבו"), Type::compact,
                                W::c().sub, press));
    press->setAction([this] { open(); });
    addWidget(press);
}

std::optional<QUrl> MDeleteAccountCard::deletePage(const QString &serverUrl)
{
    const QUrl url(serverUrl + QStringLiteral("/delete-account"), QUrl::StrictMode);
    // An empty server address leaves only the path, which still parses as a valid relative URL, so
    // the host check is what refuses it. Addresses carrying a user name or password are refused
    // too.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    // Only https: the page closes the account, so it must come from the real service.
    if (url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    return url;
}

void MDeleteAccountCard::open()
{
    const std::optional<QUrl> page = deletePage(app.serverUrl());
    if (!page)
        return;
    if (opener)
        opener(*page);
    else
        WebOpen::browse(*page);
}
