/*
 * Builds and paints the small widgets and texts of the intake sheets, and holds helpers for their
 * footer, clipboard and layout. Source texts are translated either by the text widget or here
 * through I18n::t; a text that already carries a bullet or a direction mark is set verbatim, so
 * that it is not taken for a key again. Helpers that build widgets return them to the caller,
 * which places them in its own layout.
 */
#include "Desktop/Expenses/InboxViews.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <algorithm>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace {
struct TipStyle
{
    qreal gap = 6;
    qreal headGap = 6; // extra space above the second heading
    Type::Face head = Type::caption.at(Type::HEAVY);
    Type::Face line = Type::footnote;
};
const TipStyle TIP;

struct RowStyle
{
    qreal icon = 20;
    qreal gap = 12;
    qreal lineGap = 1;
    int side = 4;
    int vertical = 11;
    Type::Face title = Type::control.at(Type::MEDIUM);
    Type::Face sub = Type::fine;
};
const RowStyle ROW;

struct LinkStyle
{
    qreal weight = Type::SEMIBOLD;
};
const LinkStyle LINK;

const QString BULLET = QStringLiteral("• ");
} // namespace

InboxTip::InboxTip(const QStringList &reads, const QStringList &notRead, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(int(TIP.gap));
    auto heading = [&](const QString &text) {
        auto *h = new MText(text, this);
        h->setFont(TIP.head);
        // 0 lifts the line limit, so a long heading wraps instead of being cut.
        h->setMaxLines(0);
        box->addWidget(h);
    };
    auto list = [&](const QStringList &items) {
        for (const QString &item : items) {
            // The bullet joins after translation: it is no part of the key.
            auto *line = new MText(BULLET + I18n::t(item), this);
            // The text is already translated and bulleted, so it must be shown as it stands.
            line->setVerbatim(true);
            line->setFont(TIP.line);
            line->setMaxLines(0);
            box->addWidget(line);
            // Only pointers are kept, for shownLines; the labels belong to this widget as its
            // children.
            lines.append(line);
        }
    };
    heading(QStringLiteral("מה נקרא"));
    list(reads);
    box->addSpacing(int(TIP.headGap));
    heading(QStringLiteral("מה לא"));
    list(notRead);
}

QStringList InboxTip::shownLines() const
{
    QStringList out;
    for (const MText *line : lines)
        out.append(line->shown());
    return out;
}

InboxRow::InboxRow(const IconDef &icon, const QString &title, const std::optional<QString> &sub, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ROW.side, ROW.vertical, ROW.side, ROW.vertical);
    row->setSpacing(int(ROW.gap));
    // Centred against the texts by stretches, not by an alignment flag, which would
    // keep the row from growing with a wrapped title.
    auto *iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, 0, 0, 0);
    iconColumn->addStretch(1);
    iconColumn->addWidget(new MIcon(icon, ROW.icon, W::c().sub, false, this));
    iconColumn->addStretch(1);
    row->addLayout(iconColumn);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(int(ROW.lineGap));
    head = new MText(title, this);
    head->setFont(ROW.title);
    head->setColor(W::c().ink);
    head->setMaxLines(0);
    texts->addWidget(head);
    // An empty string is still a value and makes a second label; only nullopt leaves the row with
    // its title alone.
    if (sub) {
        second = new MText(*sub, this);
        second->setFont(ROW.sub);
        second->setColor(W::c().muted);
        second->setMaxLines(0);
        texts->addWidget(second);
    }
    // The stretch gives the texts all the width the icon leaves, so they wrap as late as possible.
    row->addLayout(texts, 1);
}

InboxLink::InboxLink(const QString &title, qreal size, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), nominal(size)
{
    // Maximum keeps a layout from widening the link past its text, so the empty space beside the
    // words is not clickable.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    Kit::speak(this, title);
    setAction(std::move(action));
}

// Worked out on each call and not stored; measuring and painting both reach it through textFont,
// so they agree on the size.
qreal InboxLink::textSize() const
{
    return RubikFont::pageSize(nominal);
}

QFont InboxLink::textFont() const
{
    return Kit::font(textSize(), LINK.weight);
}

QSize InboxLink::sizeHint() const
{
    // Measures the translated title in the font paintEvent uses, rounding up so that the last
    // letter is not cut: an advance of 40.2 gives 41 plus the slack.
    const QFontMetricsF fm(textFont());
    return QSize(qCeil(fm.horizontalAdvance(I18n::t(source))) + KitSizes::textSlack, qCeil(fm.height()));
}

QSize InboxLink::minimumSizeHint() const
{
    // The minimum is the full hint, so a tight layout cannot squeeze the title.
    return sizeHint();
}

void InboxLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setFont(textFont());
    p.setPen(QColor(W::c().link));
    p.drawText(QRectF(rect()), int(Qt::AlignLeading | Qt::AlignVCenter), I18n::t(source));
}

MInfoButton *inboxReadsInfo(const QStringList &reads, const QStringList &notRead)
{
    auto *info = new MInfoButton(QStringLiteral("מה נקרא ומה לא"));
    info->setContent(new InboxTip(reads, notRead));
    return info;
}

QWidget *inboxAskRow(MBtn *no, MBtn *yes, int gap, qreal sheetWidth)
{
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    // The list order puts "no" first in the layout's direction, and the equal stretch splits the
    // width evenly.
    for (MBtn *b : {no, yes}) {
        b->setParent(actions);
        b->setWide(true);
        row->addWidget(b, 1);
    }
    actions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The side padding comes off twice: with a padding of 18, a sheet of 400 gives a row of at
    // least 364.
    actions->setMinimumWidth(int(sheetWidth) - 2 * KitSizes::sheetSide);
    return actions;
}

void inboxCopy(AppModel &app, const QString &text, const QString &toast)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    app.toast(toast);
}

QString inboxBusinessName(const AppModel &app)
{
    const auto &business = BusinessStore::of(app).business();
    if (!business)
        return QString();
    // Reached only with a current business, so reading it is valid. If both names are blank, the
    // legal name is returned as it is.
    return isBlank(business->tradeName) ? business->legalName : business->tradeName;
}

void inboxShowNow(QLayout *box, QWidget *body)
{
    // Spacers and nested layouts have no widget of their own and are passed over; only the direct
    // items are shown.
    for (int i = 0; i < box->count(); ++i)
        if (QWidget *shown = box->itemAt(i)->widget())
            shown->show();
    body->updateGeometry();
    QPointer<QWidget> holder = body->parentWidget();
    // Runs on the next turn of the event loop. With the body as context the call is dropped if the
    // body is destroyed first, and the QPointer covers a holder that goes away on its own.
    QTimer::singleShot(0, body, [holder] {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack; a posted one could not.
        QEvent request(QEvent::LayoutRequest);
        if (holder)
            QCoreApplication::sendEvent(holder, &request);
    });
}

InboxBox::InboxBox(const Color &fill, qreal radius, const QMargins &inset, QWidget *parent)
    : QWidget(parent), paper(fill), corner(radius)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(inset);
    box->setSpacing(0);
}

void InboxBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), corner), QColor(paper));
}

namespace {
constexpr qreal CHEVRON = 16;
}

InboxChevron::InboxChevron(const Color &color, QWidget *parent) : QWidget(parent), tint(color)
{
    setFixedSize(sizeHint());
}

void InboxChevron::setOpen(bool open)
{
    turned = open;
    // A repaint is enough: the size is the same open or closed, so no new layout is needed.
    update();
}

QSize InboxChevron::sizeHint() const
{
    return QSize(int(CHEVRON), int(CHEVRON));
}

void InboxChevron::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Rotation turns about the origin, so the centre is moved there and back: in a 16 by 16 box
    // the corner (0, 0) lands on (16, 16) and the icon stays inside.
    if (turned) {
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    Kit::paintIcon(p, Icons::Chevron(), QRectF(rect()), QColor(tint), false);
}

namespace {
// A right-to-left sentence that opens with a Latin word ("Gmail שלח…", "Pelvo עונה…")
// would be laid out left to right by its first letter: a right-to-left mark
// before it keeps the sentence in the interface's direction.
QString rtlMarked(const QString &shown)
{
    if (!Kit::rtlLang())
        return shown;
    // Looks for at least one Hebrew or Arabic letter: a purely Latin text such as "Gmail" has none
    // and keeps its own direction.
    const bool rtlInside = std::any_of(shown.begin(), shown.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    // With a right-to-left interface, "Gmail שלח" starts left to right and holds Hebrew, so it
    // gets the mark; "שלח Gmail" already starts right to left and is returned unchanged.
    const bool latinFirst = Kit::ownDirection(shown, Qt::RightToLeft) == Qt::LeftToRight;
    return latinFirst && rtlInside ? QChar(0x200F) + shown : shown;
}
} // namespace

namespace Inbox {
MText *text(const QString &source, const Type::Face &face, const Color &color, QWidget *parent, bool wrap)
{
    const QString shown = I18n::t(source);
    const QString marked = rtlMarked(shown);
    // Without a mark the source itself is passed on, and the label translates it. A marked text no
    // longer matches its key, so it goes in verbatim.
    auto *t = Kit::text(marked == shown ? source : marked, face, color,
                        {.verbatim = marked != shown, .lines = wrap ? 0 : 1, .parent = parent});
    if (wrap) {
        // Its height follows its width: a fixed one-line height would cut it.
        QSizePolicy sp = t->sizePolicy();
        sp.setVerticalPolicy(QSizePolicy::Minimum);
        t->setSizePolicy(sp);
    }
    return t;
}

MText *verbatim(const QString &shown, const Type::Face &face, const Color &color, QWidget *parent, bool wrap)
{
    // text() treats its input as a source and may translate it, so the flag and the given text are
    // set again afterwards; leaving out either step could show a translation.
    MText *t = text(shown, face, color, parent, wrap);
    t->setVerbatim(true);
    t->setText(rtlMarked(shown));
    return t;
}

QVBoxLayout *column(QWidget *w, int spacing)
{
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

QWidget *atTop(QWidget *item, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *box = column(holder, 0);
    item->setParent(holder);
    box->addWidget(item);
    // The stretch takes the spare height below the item, so the item stays at the top however tall
    // the row grows.
    box->addStretch(1);
    return holder;
}
} // namespace Inbox
