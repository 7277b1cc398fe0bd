/*
 * Builds the small pieces that the import screens are made of, all measured from the one
 * ImportStyle. The ImportParts functions return widgets without a parent, which the layout they
 * are added to takes over. The choice tile, the expander's head and the progress bar paint
 * themselves: they work out positions from left to right and pass them through Kit::mirrored for
 * right-to-left layouts. The expander and its head share one open flag, and the bar runs a timer
 * only while it has no value to show.
 */
#include "Desktop/Import/ImportParts.h"

#include "Core/data/I18n.h"
#include "Core/ui/import/ImportScreenTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

const ImportStyle &importStyle()
{
    // Made at the first call and shared by reference from then on, so callers may keep the
    // reference.
    static const ImportStyle s;
    return s;
}

namespace ImportParts {

MCard *card(const QString &title, const std::optional<QString> &hint, qreal padding)
{
    const ImportStyle &s = importStyle();
    auto *c = new MCard(padding);
    c->addWidget(Kit::text(title, s.title, W::c().ink, {.lines = 0}));
    // Without a hint there is no holder either, so no gap is left under the title.
    if (hint) {
        c->addWidget(padded(Kit::text(*hint, s.hint, W::c().sub, {.lines = 0}), s.hintGap));
    }
    return c;
}

QWidget *column(int gap, QVBoxLayout **layout)
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    // The layout belongs to the returned widget; the pointer handed out is only for adding to it
    // and ends with that widget.
    if (layout)
        *layout = box;
    return w;
}

QWidget *padded(QWidget *w, int top, int bottom, int side)
{
    auto *holder = new QWidget;
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(side, top, side, bottom);
    box->addWidget(w);
    return holder;
}

QWidget *row(const QList<QWidget *> &items, int gap)
{
    auto *w = new QWidget;
    auto *box = new QHBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    // There is no direction code here because QHBoxLayout itself reverses the order of the items
    // in a right-to-left layout.
    for (QWidget *item : items) {
        if (item)
            box->addWidget(item, 0, Qt::AlignVCenter);
        else
            box->addStretch(1);
    }
    return w;
}

QWidget *kv(const QString &label, const QString &value)
{
    const ImportStyle &s = importStyle();
    // The value is verbatim because it is data, not a text to translate. The stretch between the
    // two pushes them to opposite edges.
    QWidget *line = row({Kit::text(label, s.kvLabel, W::c().sub), nullptr,
                         Kit::text(value, s.kvValue, W::c().ink, {.verbatim = true})},
                        s.kvGap);
    // Set on the widget, in addition to the layout's own margins, which row() has made zero.
    line->setContentsMargins(0, s.kvV, 0, s.kvV);
    return line;
}

namespace {

// A rounded square on the soft wash, its content centred.
class Tile : public QWidget
{
public:
    explicit Tile(QWidget *content)
    {
        const ImportStyle &s = importStyle();
        setFixedSize(s.tile, s.tile);
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(content, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(W::c().wash));
        p.drawRoundedRect(QRectF(rect()), importStyle().tileRadius, importStyle().tileRadius);
    }
};

} // namespace

QWidget *letterTile(const QString &text)
{
    const ImportStyle &s = importStyle();
    // size() counts UTF-16 units, so two letters, or one character outside the basic plane, take
    // the letterLong face.
    return new Tile(Kit::text(text, text.size() > 1 ? s.letterLong : s.letter, W::c().sub, {.verbatim = true}));
}

QWidget *iconTile(const IconDef &icon)
{
    return new Tile(new MIcon(icon, importStyle().tileIcon, W::c().sub));
}

QWidget *lead(const QString &source, const QString &name)
{
    // These two source keys have an icon of their own; any other source falls back to a letter
    // taken from its name.
    if (source == u"openformat")
        return iconTile(Icons::BxDoc());
    if (source == u"sheet")
        return iconTile(Icons::BxTable());
    return letterTile(leadLetter(name));
}

} // namespace ImportParts

// ---- The choice tile ----

MImportChoice::MImportChoice(const QString &title, bool picked, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), isPicked(picked)
{
    // The tile keeps the title as given and translates it when it measures and paints, so a
    // repaint follows the language.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
    Kit::speak(this, title);
}

QSize MImportChoice::sizeHint() const
{
    const ImportStyle &s = importStyle();
    // Room for the check mark is counted even when it is not shown, so picking a tile does not
    // change its size. A title 80.5 wide gives 2 × 14 + 16 + 6 + 80.5 = 130.5, rounded up to 131.
    const qreal w = 2 * s.choiceSide + s.choiceCheck + s.markGap + Kit::textWidth(I18n::t(source), Kit::font(s.choice));
    return QSize(int(std::ceil(w)), s.choiceMinH);
}

QSize MImportChoice::minimumSizeHint() const
{
    // Leaves the title out (2 × 14 + 16 = 44 wide), so a narrow row can squeeze the tile below its
    // text; paintEvent then elides the title.
    return QSize(2 * importStyle().choiceSide + importStyle().choiceCheck, importStyle().choiceMinH);
}

void MImportChoice::paintEvent(QPaintEvent *)
{
    const ImportStyle &s = importStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(isPicked ? MTint::blue().wash : W::c().soft));
    // Set before the first shape, so it dims the fill and the title alike. A picked tile keeps its
    // full strength even when disabled.
    if (!isEnabled() && !isPicked)
        p.setOpacity(s.dimmed);
    p.drawRoundedRect(QRectF(rect()), s.choiceRadius, s.choiceRadius);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = s.choiceSide;
    if (isPicked) {
        const QRectF mark = Kit::mirrored(QRectF(x, (height() - s.choiceCheck) / 2.0, s.choiceCheck, s.choiceCheck),
                                          width(), rtl);
        Kit::paintIcon(p, Icons::Check(), mark, QColor(W::c().accent), false);
        x += s.choiceCheck + s.markGap;
    }
    // The title gets what is left after the mark: in a tile 200 wide, a picked one starts at 36
    // and has 150, an unpicked one starts at 14 and has 172.
    const QRectF text = Kit::mirrored(QRectF(x, 0, width() - x - s.choiceSide, height()), width(), rtl);
    p.setFont(Kit::font(s.choice));
    p.setPen(QColor(isPicked ? W::c().accent : W::c().ink));
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute keeps Qt from swapping left and right a second time, as the side is already
    // chosen from rtl.
    Kit::drawLine(p, text, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute),
                  Kit::elide(I18n::t(source), Kit::font(s.choice), text.width()));
}

// ---- The expander ----

namespace {

// The expander's title: the text and a chevron that turns while open.
class ExpanderHead : public MHandButton
{
public:
    // open is bound by reference to the expander's own flag, not copied, so the head must not
    // outlive the expander that made it.
    ExpanderHead(const QString &title, const bool &open) : text(title), open(open)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(title);
    }
    QSize sizeHint() const override
    {
        const ImportStyle &s = importStyle();
        const QFontMetricsF fm(Kit::font(s.counts));
        return QSize(int(std::ceil(Kit::textWidth(text, Kit::font(s.counts)) + s.markGap + s.chevron)),
                     int(std::ceil(std::max<qreal>(fm.height(), s.chevron) + s.markGap)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ImportStyle &s = importStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal tw = Kit::textWidth(text, Kit::font(s.counts));
        const QRectF label = Kit::mirrored(QRectF(0, 0, tw + 1, height()), width(), rtl);
        p.setFont(Kit::font(s.counts));
        p.setPen(QColor(W::c().sub));
        p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        Kit::drawLine(p, label, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute), text);
        const QRectF mark = Kit::mirrored(QRectF(tw + s.markGap, (height() - s.chevron) / 2.0, s.chevron, s.chevron), width(), rtl);
        p.save();
        // Turns the chevron about its own centre; without the two moves it would swing around the
        // widget's corner.
        if (open) {
            p.translate(mark.center());
            p.rotate(180);
            p.translate(-mark.center());
        }
        Kit::paintIcon(p, Icons::Chevron(), mark, QColor(W::c().sub), false);
        p.restore();
    }

private:
    QString text;
    const bool &open;
};

} // namespace

MImportExpander::MImportExpander(const QString &title, const QStringList &items, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(importStyle().expanderGap);
    head = new ExpanderHead(title, open);
    head->setAction([this] { toggle(); });
    // The alignment keeps the head at its own width, so the empty space beside the title takes no
    // clicks.
    box->addWidget(head, 0, Qt::AlignLeading);
    QVBoxLayout *lines = nullptr;
    list = ImportParts::column(importStyle().expanderLines, &lines);
    for (const QString &item : items)
        lines->addWidget(Kit::text(u"• " + item, importStyle().counts, W::c().sub, {.verbatim = true, .lines = 0}));
    // Hidden explicitly, so showing the expander does not show the list with it.
    list->setVisible(false);
    box->addWidget(list);
}

void MImportExpander::toggle()
{
    // Flipped first: the list's visibility and the head's next repaint both read the new value.
    open = !open;
    list->setVisible(open);
    head->update();
}

// ---- The progress bar ----

MImportBar::MImportBar(std::optional<double> value, QWidget *parent)
    : QWidget(parent), fraction(value), ticker(new QTimer(this)), clock(new QElapsedTimer)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(importStyle().barH);
    // Started once and not restarted by setValue(); the running segment takes its place from this
    // clock, not from a count of ticks.
    clock->start();
    ticker->setInterval(importStyle().barMs);
    // qOverload<> picks the update() without arguments, as QWidget has several.
    connect(ticker, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (!fraction)
        ticker->start();
}

MImportBar::~MImportBar()
{
    // QElapsedTimer is not a QObject, so no parent deletes it; the ticker is a child and needs
    // nothing here.
    delete clock;
}

void MImportBar::setValue(std::optional<double> value)
{
    if (value == fraction)
        return;
    fraction = value;
    // The timer serves only the running segment. With a value the bar changes only when a new one
    // is set.
    if (fraction)
        ticker->stop();
    else
        ticker->start();
    update();
}

QSize MImportBar::sizeHint() const
{
    return QSize(importStyle().barWidth, importStyle().barH);
}

void MImportBar::paintEvent(QPaintEvent *)
{
    const ImportStyle &s = importStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(W::c().soft));
    p.drawRoundedRect(QRectF(rect()), s.barRadius, s.barRadius);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF fill;
    if (fraction) {
        // Clamped here and not in setValue(), so value() gives back exactly what was set.
        fill = QRectF(0, 0, width() * std::clamp(*fraction, 0.0, 1.0), height());
    } else {
        const qreal span = width() * s.barSpan;
        const qreal t = std::fmod(double(clock->elapsed()) / s.barCycleMs, 1.0);
        // The segment starts wholly outside one end and leaves wholly at the other. In a bar 200
        // wide the span is 60; 700 ms into a 1400 ms cycle t is 0.5, so it covers -60 + 0.5 × 260
        // = 70 to 130. The intersection trims what sticks out at either end.
        fill = QRectF(-span + t * (width() + span), 0, span, height()).intersected(QRectF(rect()));
    }
    p.setBrush(QColor(W::c().accent));
    p.drawRoundedRect(Kit::mirrored(fill, width(), rtl), s.barRadius, s.barRadius);
}
