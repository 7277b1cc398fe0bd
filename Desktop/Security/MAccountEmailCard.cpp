/*
 * Lays out the account's e-mail card once and afterwards changes just the texts and the visibility
 * that depend on the signed-in user. The constructor hands the three callbacks to the edit, link
 * and remove buttons; the card itself alters nothing in the account. When AppModel reports a
 * changed user, refresh reads the user again and updates the kept labels in place.
 */
#include "Desktop/Security/MAccountEmailCard.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/GoogleG.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const Color MUTED = W::c().muted;

struct EmailCardStyle
{
    int headGap = 12;
    QMargins editPad{10, 0, 8, 0}; // inside the edit button
    int editGap = 5;               // between the pen and its word
    int whyGap = 10;               // under the title
    int addressGap = 18;           // over and under the address
    int iconGap = 10;              // after the mail mark and the G
    int googleGap = 16;            // under the rule, over the Google line
    int googleLines = 1;           // between the Google line and its note
    int buttonGap = 16;            // between connect and remove
    int editHeight = 26; // the edit link's button
    qreal editIcon = 14; // the edit button's pen
    qreal lineMark = 20; // the mail mark and the G before their lines
};
const EmailCardStyle EMAIL_CARD;

// A plain button whose children draw it.
class PlainButton : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    // The base is deliberately not called, so nothing of MHandButton's own painting appears behind
    // the icon and text.
    void paintEvent(QPaintEvent *) override {}
};

// Hands the label back through the reference so that the caller can change its text later. The
// label is a child of the button and lives as long as it does.
MHandButton *textButton(MText *&label, const QString &text, const Color &color, std::function<void()> action,
                        QWidget *parent)
{
    auto *b = new PlainButton(parent);
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(0, 0, 0, 0);
    label = SecKit::text(text, Type::callout.at(Type::SEMIBOLD), color, b);
    row->addWidget(label);
    b->setAction(std::move(action));
    return b;
}
} // namespace

MAccountEmailCard::MAccountEmailCard(AppModel &app, std::function<void()> onEdit, std::function<void()> onGoogle,
                                     std::function<void()> onGoogleRemove, QWidget *parent)
    : QWidget(parent), app(app)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *col = new QVBoxLayout(this);
    const int pad = KitSizes::cardPad;
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(EMAIL_CARD.headGap);
    head->addWidget(SecKit::text(QStringLiteral("אימייל החשבון"), Type::headline, W::c().ink, this));
    head->addStretch(1);
    edit = new PlainButton(this);
    edit->setFixedHeight(EMAIL_CARD.editHeight);
    // The visible word is just "עריכה"; the spoken name also says what is edited.
    Kit::speak(edit, QStringLiteral("עריכת אימייל החשבון"));
    auto *editRow = new QHBoxLayout(edit);
    editRow->setContentsMargins(EMAIL_CARD.editPad);
    editRow->setSpacing(EMAIL_CARD.editGap);
    const Color grey = W::c().sub;
    editRow->addWidget(new MIcon(Icons::Edit(), EMAIL_CARD.editIcon, grey, false, edit));
    editRow->addWidget(SecKit::text(QStringLiteral("עריכה"), Type::tiny.at(Type::SEMIBOLD), grey, edit));
    edit->setAction(std::move(onEdit));
    head->addWidget(edit);
    col->addLayout(head);
    col->addSpacing(EMAIL_CARD.whyGap);
    MText *why = SecKit::text(QStringLiteral("הכתובת שאיתה נכנסים, ואליה נשלחים קודי האימות"), Type::caption, MUTED, this);
    why->setMaxLines(0);
    col->addWidget(why);
    col->addSpacing(EMAIL_CARD.addressGap);
    auto *addrRow = new QHBoxLayout;
    addrRow->setSpacing(EMAIL_CARD.iconGap);
    addrRow->addWidget(new MIcon(Icons::Mail(), EMAIL_CARD.lineMark, W::c().check, false, this));
    // Starts empty and is filled by refresh. An e-mail address reads left to right even when the
    // interface runs right to left.
    address = SecKit::ltrText(QString(), Type::headline.at(Type::REGULAR), W::c().ink, this);
    addrRow->addWidget(address);
    addrRow->addStretch(1);
    col->addLayout(addrRow);
    col->addSpacing(EMAIL_CARD.addressGap);
    col->addWidget(new MRowLine(this));
    col->addSpacing(EMAIL_CARD.googleGap);

    auto *google = new QHBoxLayout;
    google->setSpacing(EMAIL_CARD.iconGap);
    google->addWidget(new GoogleG(EMAIL_CARD.lineMark, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(EMAIL_CARD.googleLines);
    texts->addWidget(SecKit::text(QStringLiteral("כניסה עם Google"), Type::body, W::c().ink, this));
    gsub = SecKit::text(QString(), Type::footnote, MUTED, this);
    // Maximum keeps the label no wider than its text, and the leading alignment below places it
    // under the Google title. Across the full width, an address set left to right would start at
    // the far edge of a right-to-left card.
    gsub->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    texts->addWidget(gsub, 0, Qt::AlignLeading);
    google->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(EMAIL_CARD.buttonGap);
    link = textButton(linkLabel, QStringLiteral("חיבור"), W::c().accent, std::move(onGoogle), this);
    // The remove button's text never changes, so its label is not kept in a member, unlike
    // linkLabel, which refresh rewrites.
    MText *removeLabel = nullptr;
    unlink = textButton(removeLabel, QStringLiteral("הסרה"), W::c().danger, std::move(onGoogleRemove),
                        this);
    buttons->addWidget(link);
    buttons->addWidget(unlink);
    google->addLayout(buttons);
    col->addLayout(google);
    // Takes up the spare height when the card is stretched, so the rows stay together at the top.
    col->addStretch(1);

    // The card is the connection's context object, so Qt drops the connection when the card is
    // destroyed. The direct call after it does the first fill, as the signal tells of later
    // changes only.
    connect(&app, &AppModel::meChanged, this, [this] { refresh(); });
    refresh();
}

// Covers a missing user as well as a linked and an unlinked one. Without a user the address is
// empty and linked is false, so the card reads "לא מחובר", offers "חיבור" and hides the remove
// button.
void MAccountEmailCard::refresh()
{
    const std::optional<Me> &me = app.me();
    address->setText(me ? me->email : QString());
    const bool linked = me && me->google;
    // A link may come without an address. Then linked is still true: the note says "מחובר", the
    // button says "החלפה" and remove is visible.
    if (linked && !me->google->email.isEmpty()) {
        gsub->setVerbatim(true);
        gsub->setLayoutDirection(Qt::LeftToRight);
        gsub->setText(me->google->email);
    } else {
        // The same label serves both cases, so each branch sets translation and direction as well
        // as text. Otherwise the status word shown after an unlink would keep the verbatim,
        // left-to-right setting of the address.
        gsub->setVerbatim(false);
        gsub->setLayoutDirection(SecKit::langDirection());
        gsub->setText(linked ? QStringLiteral("מחובר") : QStringLiteral("לא מחובר"));
    }
    linkLabel->setText(linked ? QStringLiteral("החלפה") : QStringLiteral("חיבור"));
    unlink->setVisible(linked);
}

// The widget paints the rounded card itself and its children draw on top. The colour is asked for
// at each paint.
void MAccountEmailCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), SecKit::CARDS.cardRadius), W::c().card.now());
}
