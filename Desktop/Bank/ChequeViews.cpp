/*
 * Shows a cheque of a bank transaction as a small card and, after a click, as an enlarged sheet
 * over the window. Showing a card asks its image model for the bytes, decodes them in the pool and
 * keeps the result in pic, which the card paints and hands to the sheet. Hiding the card cancels
 * the step under way, and the next show starts over unless pic is already there. The sheet does
 * not remove itself: Escape and the close button both end in the card's callback, which disposes
 * of it.
 */
#include "Desktop/Bank/ChequeViews.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/bank/ChequeImageModel.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

struct ChequeStyle
{
    qreal pad = 8;
    qreal gap = 4;
    // Width over height of the picture box on the card: an inner width of 136 gives a box 59 high.
    qreal ratio = 136.0 / 59.0;
    qreal boxRadius = 6;
    qreal cardRadius = 12;
    int minWidth = 168;
    Type::Face none{10.2, 400};
    Type::Face number = Type::compact.at(Type::SEMIBOLD);
    Type::Face account{10.2, 400};
    // The enlarged sheet.
    qreal bigWidth = 720;
    int bigPad = 20;
    int bigGap = 12;
    qreal bigPicRadius = 10;
    qreal closeIcon = 24;
    Color bigFill = W::c().chequeBigFill;
    Color bigInk = W::c().white;
    Color bigSoft = W::c().chequeBigSoft; // white at 72 %
    Color picBack = W::c().white;
    Type::Face bigTitle = Type::small.at(Type::REGULAR);
    Type::Face bigAmount = Type::largeTitle.at(Type::BOLD);
    Type::Face bigLine = Type::compact;
    int factLines = 2;   // between the cheque's facts
    int amountBelow = 4; // under its amount, beyond the line gap
    int pictureWidth = 680; // the cheque's picture before its place gives it its width
    int cardRoom = 40;      // a card's width beyond its least, before its row gives it one
};

const ChequeStyle &chequeStyle()
{
    // Built on the first call, not at program start, so the palette and type values are not read
    // before a cheque needs them. The colours are resolved by now() at each paint.
    static const ChequeStyle s;
    return s;
}

// The picture of the sheet, scaled to the width with its proportions kept.
class ChequePicture : public QWidget
{
public:
    explicit ChequePicture(QImage image) : image(std::move(image))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    // Gives the layout the height that keeps the proportions: an image of 1200 by 520 at width 680
    // gives 294, the fraction dropped. An image of width 0 gives 0 instead of a division by zero.
    int heightForWidth(int width) const override
    {
        return image.width() > 0 ? int(qreal(width) * image.height() / image.width()) : 0;
    }
    QSize sizeHint() const override
    {
        return QSize(chequeStyle().pictureWidth, heightForWidth(chequeStyle().pictureWidth));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ChequeStyle &st = chequeStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QPainterPath clip = Kit::rounded(QRectF(rect()), st.bigPicRadius);
        // The clip comes before both the fill and the image, so both get the rounded corners; the
        // fill shows through where the image is transparent.
        p.setClipPath(clip);
        p.fillRect(rect(), st.picBack.now());
        p.drawImage(QRectF(rect()), image);
    }

private:
    QImage image;
};

// The white close icon of the sheet.
class ChequeClose : public QAbstractButton
{
public:
    ChequeClose()
    {
        // Without focus of its own the button leaves the keyboard to the sheet, so Escape still
        // reaches it after a click here.
        setFocusPolicy(Qt::NoFocus);
        PointingHand::apply(this);
        Kit::speak(this, QStringLiteral("סגירה"));
    }
    QSize sizeHint() const override
    {
        const int s = int(chequeStyle().closeIcon);
        return QSize(s, s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::paintIcon(p, Icons::Close(), QRectF(rect()), chequeStyle().bigInk.now(), false);
    }
};

} // namespace

ChequeCard::ChequeCard(AppModel &app, const BankTx &t, const BankCheque &c, QWidget *parent)
    : QAbstractButton(parent), images(new ChequeImageModel(app)), t(t), c(c)
{
    setFocusPolicy(Qt::NoFocus);
    // A disabled button emits no clicks, so a card without a picture cannot open the sheet.
    setEnabled(c.picture);
    PointingHand::apply(this, c.picture);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumWidth(chequeStyle().minWidth);
    setAccessibleName(numberLine());
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The constructor's parameter c hides the member and is not captured, so the member is
        // reached through this.
        if (this->c.picture)
            open();
    });
}

// The sheet is a child of the window, not of the card, so it would outlive the card if it were not
// disposed of here.
ChequeCard::~ChequeCard()
{
    tasks.release();
    if (big)
        Kit::dispose(big);
}

QString ChequeCard::numberLine() const
{
    QString line = I18n::t(QStringLiteral("שיק"));
    if (!c.number.trimmed().isEmpty())
        line += u' ' + c.number;
    // Tests whether there is an amount, not its value, so an amount of zero is still written.
    if (c.amount)
        line += QStringLiteral(" · ") + money(*c.amount, t.currency);
    return line;
}

// A blank label becomes an empty string. heightForWidth and paintEvent both test for that, so the
// second line takes no room when it is not drawn.
QString ChequeCard::accountLine() const
{
    const QString label = c.accountLabel();
    return label.trimmed().isEmpty() ? QString() : label;
}

// Adds up the same parts that paintEvent lays out, so the two must change together. At width 208
// the inner width is 192 and the picture box takes 192 * 59 / 136, about 83.3; the sum is rounded
// up so that a fraction does not cut the text.
int ChequeCard::heightForWidth(int width) const
{
    const ChequeStyle &st = chequeStyle();
    const qreal inner = width - 2 * st.pad;
    qreal h = st.pad * 2 + inner / st.ratio + st.gap + QFontMetricsF(Kit::font(st.number)).height();
    if (!accountLine().isEmpty())
        h += st.gap + QFontMetricsF(Kit::font(st.account)).height();
    return int(std::ceil(h));
}

QSize ChequeCard::sizeHint() const
{
    const int w = chequeStyle().minWidth + chequeStyle().cardRoom;
    return QSize(w, heightForWidth(w));
}

// Paints from top to bottom: the lifted card, the picture box, the number line and, if there is
// one, the account line. A card whose picture has not arrived shows just the plain box; the words
// for a missing picture are kept for a cheque that has none.
void ChequeCard::paintEvent(QPaintEvent *)
{
    const ChequeStyle &st = chequeStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF all = QRectF(rect()).adjusted(0, 0, 0, -cashLiftRoom());
    cashLiftPaint(p, all, st.cardRadius);
    const QRectF inner = all.adjusted(st.pad, st.pad, -st.pad, -st.pad);
    const QRectF box(inner.left(), inner.top(), inner.width(), inner.width() / st.ratio);
    // The clip to the rounded box holds until restore(); without that pair the text lines below
    // the box would be clipped away.
    p.save();
    p.setClipPath(Kit::rounded(box, st.boxRadius));
    p.fillRect(box, W::c().hover.now());
    if (pic) {
        // Scaled to fill the box; the overflow is cut.
        const QSizeF scaled = QSizeF(pic->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // Centred, so the overflow is cut evenly: a picture of 1000 by 500 in a box of 136 by 59
        // becomes 136 by 68 and loses 4.5 at the top and at the bottom.
        p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *pic);
    } else if (!c.picture) {
        p.setFont(Kit::font(st.none));
        p.setPen(W::c().muted.now());
        p.drawText(box, Qt::AlignCenter, I18n::t(QStringLiteral("אין תמונה")));
    }
    p.restore();
    const bool rtl = Kit::rtlLang();
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
    const QFont numberFont = Kit::font(st.number);
    const qreal numberH = QFontMetricsF(numberFont).height();
    QRectF line(inner.left(), box.bottom() + st.gap, inner.width(), numberH);
    p.setFont(numberFont);
    p.setPen(W::c().ink.now());
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(line, lead, Kit::elide(numberLine(), numberFont, line.width()));
    const QString account = accountLine();
    if (!account.isEmpty()) {
        const QFont accountFont = Kit::font(st.account);
        line = QRectF(inner.left(), line.bottom() + st.gap, inner.width(), QFontMetricsF(accountFont).height());
        p.setFont(accountFont);
        p.setPen(W::c().muted.now());
        // The account line reads left to right in every language, while its alignment still
        // follows the language.
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(line, lead, Kit::elide(account, accountFont, line.width()));
    }
}

void ChequeCard::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // A decoded picture is kept for the card's life, so showing it again loads nothing. A sealed
    // cheque is never asked for.
    if (!c.picture || c.sealed || pic)
        return;
    tasks.cancel("image");
    // The answer may come when the card is already gone, so the callback holds a guarded pointer
    // instead of this.
    const QPointer<ChequeCard> self(this);
    images->load(c.id, [self](const QByteArray &bytes) {
        if (self)
            self->decode(bytes);
    });
}

// Stops both the load and the decoding, since either may be under way. pic is left alone.
void ChequeCard::hideEvent(QHideEvent *event)
{
    images->cancel();
    tasks.cancel("image");
    QAbstractButton::hideEvent(event);
}

void ChequeCard::decode(QByteArray bytes)
{
    const QPointer<ChequeCard> self(this);
    tasks.start("image", [self, bytes]() -> Task<void> {
        // Decoded once, in the pool, within the pixel budget, no larger than the
        // big view shows it on a dense screen.
        const int side = int(2 * chequeStyle().bigWidth);
        // The limit is twice the sheet's width, 2 * 720 = 1440 on each side.
        auto decoding = ImageDecode::decodeInPool(bytes, QSize(side, side));
        const QImage image = co_await std::move(decoding);
        // The card can be destroyed while the decoding is awaited. Bytes that give no image leave
        // pic empty, so a later show tries again.
        if (!self || image.isNull())
            co_return;
        self->pic = image;
        self->update();
    });
}

// Opens at most one sheet for the card; big turns null by itself once the sheet is deleted, which
// lets the next click open a new one. The sheet gets pic as it stands at the click.
void ChequeCard::open()
{
    if (big)
        return;
    QWidget *host = window();
    const QPointer<ChequeCard> self(this);
    big = new ChequeBig(t, c, pic, [self] {
        if (self && self->big)
            Kit::dispose(self->big);
    }, host);
    big->show();
    big->raise();
    // Key presses go to the widget with focus, so Escape needs this.
    big->setFocus();
}

// Builds the column from the top: close button, picture if there is one, title, amount if there is
// one, then the detail lines. The card and the sheet share no state, as the sheet copies the texts
// it needs here.
ChequeBig::ChequeBig(const BankTx &t, const BankCheque &c, std::optional<QImage> pic, std::function<void()> onClose,
                     QWidget *host)
    : QWidget(host), close(std::move(onClose)), box(new QWidget(this)), shut(new ChequeClose)
{
    const ChequeStyle &st = chequeStyle();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, false);
    const bool rtl = I18n::lang() == u"he" || I18n::lang() == u"ar";
    box->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    box->setFixedWidth(int(st.bigWidth));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(st.bigPad, st.bigPad, st.bigPad, st.bigPad);
    col->setSpacing(st.bigGap);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(shut);
    col->addLayout(top);
    connect(shut, &QAbstractButton::clicked, this, [this] {
        if (close)
            close();
    });
    if (pic)
        col->addWidget(new ChequePicture(*pic));
    auto *facts = new QVBoxLayout;
    facts->setSpacing(st.factLines);
    QString title = I18n::t(QStringLiteral("שיק"));
    if (!c.number.trimmed().isEmpty())
        title += u' ' + c.number;
    facts->addWidget(Kit::text(title, st.bigTitle, st.bigInk, {.verbatim = true, .lines = 0}));
    if (c.amount) {
        auto *amount = Kit::text(money(*c.amount, t.currency), st.bigAmount, st.bigInk, {.verbatim = true, .lines = 0});
        // Keeps the sign and the currency in place in a right-to-left language; the absolute
        // alignment below then puts the amount on the side where the other lines start.
        amount->setLayoutDirection(Qt::LeftToRight);
        amount->setObjectName(QStringLiteral("amount"));
        facts->addWidget(amount, 0, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        facts->addSpacing(st.amountBelow);
    }
    for (const QString &line : details(t, c))
        facts->addWidget(Kit::text(line, st.bigLine, st.bigSoft, {.verbatim = true, .lines = 0}));
    col->addLayout(facts);
    Kit::coverParent(this);
    // Comes last, because the height is computed from the finished layout.
    place();
}

// Blank parts are skipped but the date line is always added, so the list is never empty. A cheque
// with just a bank gives two lines, the bank and the date.
QStringList ChequeBig::details(const BankTx &t, const BankCheque &c)
{
    QStringList lines;
    if (!c.bank.trimmed().isEmpty())
        lines.append(I18n::t(QStringLiteral("בנק")) + u' ' + c.bank);
    if (!c.branch.trimmed().isEmpty())
        lines.append(I18n::t(QStringLiteral("סניף")) + u' ' + c.branch);
    if (!c.account.trimmed().isEmpty())
        lines.append(I18n::t(QStringLiteral("חשבון")) + u' ' + c.account);
    // A date that does not parse is shown as a dash. The credit flag chooses between the words for
    // deposited and for paid out.
    const QString date = parseIso(t.date) ? heDate(t.date) : QStringLiteral("—");
    lines.append(I18n::t(t.credit ? QStringLiteral("הופקד {0}") : QStringLiteral("נפרע {0}"), {date}));
    return lines;
}

// Takes the height the content needs at the fixed width, but no more than the sheet has, and
// centres the box. In a sheet 900 high a box of 500 lands at y = 200, and content of 1000 is held
// to 900 at y = 0.
void ChequeBig::place()
{
    const int h = box->layout()->hasHeightForWidth() ? box->layout()->heightForWidth(box->width())
                                                      : box->sizeHint().height();
    box->resize(box->width(), std::min(h, height()));
    box->move((width() - box->width()) / 2, std::max(0, (height() - box->height()) / 2));
}

void ChequeBig::paintEvent(QPaintEvent *)
{
    const ChequeStyle &st = chequeStyle();
    QPainter p(this);
    p.fillRect(rect(), W::c().sheetScrim.now());
    // The box paints no background of its own, so the sheet fills the box's rectangle for it.
    p.fillRect(box->geometry(), st.bigFill.now());
}

void ChequeBig::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ChequeBig::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through the button, so that Escape and a click share one way out.
        shut->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChequeBig::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the page under the sheet takes no clicks
}
