/*
 * Builds an offer as one row: the texts, an optional middle piece and three buttons over a rounded
 * card. The buttons call whatever handlers are stored at the time of the click, so these can be
 * set or replaced after construction. The add's outcome is handled in a static method that holds
 * the card only weakly, because the card may be gone before the switch ends.
 */
#include "Desktop/Components/MOfferCard.h"

#include "Core/data/I18n.h"
#include "Core/ui/market/AddonSwitch.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The close icon, muted, centred in its frame.
class OfferCloser : public MHandButton
{
public:
    OfferCloser(int frame, qreal icon, QWidget *parent) : MHandButton(parent), iconSize(icon)
    {
        setFixedSize(frame, frame);
        Kit::tip(this, QStringLiteral("סגירה"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Centres the icon in the frame: a frame of 28 and an icon of 15 put its corner at 14 −
        // 7.5 = 6.5.
        const QRectF r(QRectF(rect()).center() - QPointF(iconSize / 2, iconSize / 2), QSizeF(iconSize, iconSize));
        Kit::paintIcon(p, Icons::Close(), r, W::c().muted.now(), false);
    }

private:
    qreal iconSize;
};

} // namespace

MOfferCard::MOfferCard(const Style &style, const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent), st(style)
{
    // A page opened lands the keyboard on its own first control, past an offer,
    // whose Return would turn an area of the business on.
    Kit::passOnLanding(this);
    row = new QHBoxLayout(this);
    row->setContentsMargins(st.sideInset, st.edgeInset, st.sideInset, st.edgeInset);
    row->setSpacing(st.spacing);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.textLines);
    auto *head = new MText(title, this);
    head->setFont(Type::Face{st.titleSize, st.titleWeight});
    head->setColor(W::c().ink);
    texts->addWidget(head);
    sentence = new MText(text, this);
    sentence->setVerbatim(true); // the caller hands the sentence already translated
    sentence->setFont(Type::Face{st.textSize, Type::REGULAR});
    sentence->setColor(W::c().sub);
    sentence->setMaxLines(0);
    texts->addWidget(sentence);
    // The only stretch in the row as built here, so spare width goes to the texts and the buttons
    // keep to the trailing end.
    row->addLayout(texts, 1);

    add = new MBtn(QStringLiteral("הוספה"), MBtnKind::blue, this);
    add->setSmall(true);
    add->setAction([this] {
        if (onAdd)
            onAdd();
    });
    row->addWidget(add, 0, Qt::AlignVCenter);
    later = new MBtn(QStringLiteral("לא עכשיו"), MBtnKind::ghost, this);
    later->setSmall(true);
    later->setAction([this] {
        if (onDismiss)
            onDismiss();
    });
    row->addWidget(later, 0, Qt::AlignVCenter);
    closer = new OfferCloser(st.closeFrame, st.closeIcon, this);
    closer->setAction([this] {
        if (onDismiss)
            onDismiss();
    });
    row->addWidget(closer, 0, Qt::AlignVCenter);
}

void MOfferCard::setMiddle(QWidget *middle)
{
    middle->setParent(this);
    // Index 0 holds the texts, so 1 lands just before the add button. A second call does not
    // replace the first piece; it goes in ahead of it.
    row->insertWidget(1, middle, 0, Qt::AlignVCenter);
}

void MOfferCard::setOnAdd(std::function<void()> fn)
{
    onAdd = std::move(fn);
}

void MOfferCard::setOnDismiss(std::function<void()> fn)
{
    onDismiss = std::move(fn);
}

void MOfferCard::setBusy(bool busy)
{
    // The add button alone holds the busy state, and busy() reads it back from there.
    add->setBusy(busy);
}

bool MOfferCard::busy() const
{
    return add->busy();
}

Task<void> MOfferCard::accept(QPointer<MOfferCard> card, AppModel *app, std::function<Task<void>()> switchOn,
                              std::function<void()> done)
{
    // The callback keeps its own copies of the weak card pointer and of done, so neither depends
    // on the caller's variables. The app must not be null, and done must hold a function, as it is
    // called unchecked on success.
    return AddonSwitch::run(*app, std::move(switchOn), QString(), [card, done](bool switched) {
        if (switched)
            done();
        // Tested after done, which may have deleted the card. This only clears the busy state;
        // turning it on is left to the caller.
        if (card)
            card->setBusy(false);
    });
}

void MOfferCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), st.radius), W::c().card.now());
}
