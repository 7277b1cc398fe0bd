#include "Desktop/Cases/MCaseKit.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitPicture.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QMarginsF>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>

namespace {

struct CaseKitStyle
{
    Type::Face chip{10.54, Type::SEMIBOLD};
    int chipPadX = 9;
    int chipPadY = 3;
    int trackHeight = 6;
    int rowGap = 12;
    int rowSide = 18;
    int rowMinHeight = 56;
    int rowLines = 2;    // between a row's title line and its sub line
    int rowTagGap = 6;   // between a row's title and its tag
    int tagPadX = 7;
    int tagPadY = 1;
    int rowFigLines = 3; // between a row's amount, chip and note
    Type::Face rowTitle = Type::control;
    Type::Face rowSub{10.54, Type::REGULAR};
    Type::Face rowTag{9.775, Type::SEMIBOLD};
    qreal rowAmount = 14.9;
    int delSize = 26;
    qreal delIcon = 12;
    int play = 32;
    qreal playIcon = 13;
    // The play button's circle inside its box, leaving room for its two soft shadows,
    // the far one this far below the circle.
    QMarginsF playInset{2, 1, 2, 3};
    qreal playFarDrop = 2;
    Type::Face figTitle = Type::footnote;
    qreal figAmount = 22;
    Type::Face figNote = Type::footnote;
    int figPadX = 16;
    int figPadY = 12;
    int figLines = 2; // between a figure's title, amount and note
    qreal figRadius = 12;
};

const CaseKitStyle &lwStyle()
{
    static const CaseKitStyle s;
    return s;
}

// A filled rounded box holding one widget.
class Tile : public QWidget
{
public:
    Tile(const Color &fill, qreal radius) : fill(fill), radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), radius), fill.now());
    }

private:
    Color fill;
    qreal radius;
};

} // namespace

MCaseRemove::MCaseRemove(const QString &help, QWidget *parent) : MHandButton(parent)
{
    setFixedSize(lwStyle().delSize, lwStyle().delSize);
    setToolTip(help);
    setAccessibleName(help);
}

void MCaseRemove::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().soft.now());
    p.drawEllipse(QRectF(rect()));
    const qreal s = lwStyle().delIcon;
    const QRectF box(QRectF(rect()).center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    Kit::paintIcon(p, Icons::Close(), box, W::c().danger.now(), false);
}

const Color &lwToneFill(CaseTone tone)
{
    const LawyersColors &c = W::lw();
    switch (tone) {
    case CaseTone::ok: return c.okBg;
    case CaseTone::warn: return c.warnBg;
    case CaseTone::late: return c.lateBg;
    case CaseTone::pass: return c.LW_PASS_BG;
    case CaseTone::trust: return c.LW_TRUST_BG;
    case CaseTone::plain: break;
    }
    return c.plainBg;
}

const Color &lwToneInk(CaseTone tone)
{
    const LawyersColors &c = W::lw();
    switch (tone) {
    case CaseTone::ok: return c.okInk;
    case CaseTone::warn: return c.warnInk;
    case CaseTone::late: return c.lateInk;
    case CaseTone::pass: return c.LW_PASS_INK;
    case CaseTone::trust: return c.LW_TRUST_INK;
    case CaseTone::plain: break;
    }
    return c.plainInk;
}

MCaseChip::MCaseChip(QString text, CaseTone tone, QWidget *parent) : QWidget(parent), label(std::move(text)), look(tone)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QSize MCaseChip::sizeHint() const
{
    return caseChipSize(label);
}

QSize caseChipSize(const QString &text)
{
    const CaseKitStyle &st = lwStyle();
    const QFont f = Kit::font(st.chip);
    const QFontMetricsF fm(f);
    return QSize(int(std::ceil(Kit::textWidth(text, f))) + 2 * st.chipPadX,
                 int(std::ceil(fm.height())) + 2 * st.chipPadY);
}

namespace {

// Where a picture of a box lies on the painter's pixels: the whole pixel its
// corner falls in, the box's place within that pixel and the pixel ratio; none
// when the painter turns or scales beyond its pixel ratio, where a picture would
// not come out as the drawing does.
struct PixelPlace
{
    QPointF at;
    QPointF fraction;
    qreal ratio = 1;
    // The picture's size: the box from its place within the pixel, a pixel to spare.
    QSizeF pictureSize(const QSizeF &box) const
    {
        return QSizeF(std::ceil(fraction.x() + box.width()) + 1, std::ceil(fraction.y() + box.height()) + 1);
    }
};

std::optional<PixelPlace> pixelPlace(const QPainter &p, const QRectF &box)
{
    const QTransform &to = p.deviceTransform();
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (to.type() > QTransform::TxScale || !qFuzzyCompare(to.m11(), ratio) || !qFuzzyCompare(to.m22(), ratio))
        return std::nullopt;
    const QPointF at(std::floor(box.left()), std::floor(box.top()));
    return PixelPlace{at, box.topLeft() - at, ratio};
}

// A chip's capsule as last filled, for each of a few sizes, places within a
// pixel and colours: a table fills one in several cells of every row, and the
// curve's edge costs more to fill than the chip's text to draw. Filled in a
// transparent image and drawn whole, it is the same pixels; the text is drawn
// over it as it is.
struct CapsuleKey
{
    QSizeF size;
    QPointF fraction;
    qreal ratio = 0;
    QPainter::RenderHints hints;
    QRgb fill = 0;
    bool operator==(const CapsuleKey &) const = default;
};

size_t qHash(const CapsuleKey &k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.size.width(), k.size.height(), k.fraction.x(), k.fraction.y(), k.ratio,
                      int(k.hints), k.fill);
}

constexpr qsizetype CAPSULES_KEPT = 32;

void fillCapsule(QPainter &p, const QRectF &box, const QColor &fill)
{
    // One layer: under an opacity, the image comes out as the fill would.
    const std::optional<PixelPlace> place = pixelPlace(p, box);
    if (!place) {
        p.fillPath(Kit::rounded(box, Kit::CAPSULE), fill);
        return;
    }
    const CapsuleKey key{box.size(), place->fraction, place->ratio, p.renderHints(), fill.rgba()};
    static Kit::KeptPictures<CapsuleKey> kept(CAPSULES_KEPT);
    const QImage &image = kept.of(key, [&] {
        return Kit::picture(place->pictureSize(box.size()), place->ratio, [&](QPainter &ip) {
            ip.setRenderHints(p.renderHints());
            ip.fillPath(Kit::rounded(QRectF(place->fraction, box.size()), Kit::CAPSULE), fill);
        });
    });
    p.drawImage(place->at, image);
}

} // namespace

void casePaintChip(QPainter &p, const QRectF &box, const QString &text, CaseTone tone)
{
    const CaseKitStyle &st = lwStyle();
    fillCapsule(p, box, lwToneFill(tone).now());
    p.setFont(Kit::font(st.chip));
    p.setPen(lwToneInk(tone).now());
    Kit::drawLine(p, box.adjusted(st.chipPadX, 0, -st.chipPadX, 0), Qt::AlignCenter, text);
}

void MCaseChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    casePaintChip(p, QRectF(rect()), label, look);
}

MCaseTrack::MCaseTrack(double pct, bool warn, QWidget *parent) : QWidget(parent), fraction(pct), warning(warn)
{
    setFixedHeight(lwStyle().trackHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF MCaseTrack::fillRect() const
{
    const qreal w = width() * std::clamp(fraction, 0.0, 1.0);
    const QRectF lead(0, 0, w, height());
    return Kit::mirrored(lead, width(), Kit::rtlLang());
}

void MCaseTrack::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), W::c().soft.now());
    const QRectF fill = fillRect();
    if (fill.width() > 0)
        p.fillPath(Kit::rounded(fill, Kit::CAPSULE), (warning ? W::lw().LW_WARN : W::lw().LW_TRACK).now());
}

QWidget *caseRow(const MCaseRowSpec &spec)
{
    const CaseKitStyle &st = lwStyle();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("lwRow"));
    row->setMinimumHeight(st.rowMinHeight);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(st.rowSide, 0, st.rowSide, 0);
    line->setSpacing(st.rowGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.rowLines);
    texts->setAlignment(Qt::AlignVCenter);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(st.rowTagGap);
    MText *title = Kit::text(spec.title, st.rowTitle, spec.tag ? W::c().muted : W::c().ink,
                             {.verbatim = true, .lines = 0});
    title->setObjectName(QStringLiteral("lwRowTitle"));
    titleLine->addWidget(title, 1);
    if (spec.tag) {
        auto *tag = new Tile(W::c().soft, Kit::CAPSULE);
        auto *tagBox = new QHBoxLayout(tag);
        tagBox->setContentsMargins(st.tagPadX, st.tagPadY, st.tagPadX, st.tagPadY);
        tagBox->addWidget(Kit::text(*spec.tag, st.rowTag, W::c().muted));
        titleLine->addWidget(tag, 0, Qt::AlignVCenter);
    }
    texts->addLayout(titleLine);
    if (!spec.sub.isEmpty())
        texts->addWidget(Kit::text(spec.sub, st.rowSub, W::c().muted, {.verbatim = true}));
    line->addLayout(texts, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(st.rowFigLines);
    figures->setAlignment(Qt::AlignVCenter);
    if (spec.amount)
        figures->addWidget(new MAmount(*spec.amount, st.rowAmount, Type::SEMIBOLD, spec.amountColor), 0, Qt::AlignTrailing);
    if (spec.chip)
        figures->addWidget(new MCaseChip(spec.chip->text, spec.chip->tone), 0, Qt::AlignTrailing);
    if (spec.note)
        figures->addWidget(Kit::text(*spec.note, st.rowSub, W::c().muted, {.verbatim = true}), 0, Qt::AlignTrailing);
    if (spec.amount || spec.chip || spec.note)
        line->addLayout(figures);
    // The rows' buttons (a milestone's step, a row's delete) say the same words on
    // every row: a reader hears which row each acts on.
    QStringList heard{spec.title, spec.sub};
    heard.removeAll(QString());
    const QString which = heard.join(QStringLiteral(" · "));
    if (spec.trailing) {
        if (spec.trailing->accessibleDescription().isEmpty())
            spec.trailing->setAccessibleDescription(which);
        line->addWidget(spec.trailing);
    }
    if (spec.onDelete) {
        auto *del = new MCaseRemove(I18n::t(QStringLiteral("מחיקה")));
        del->setObjectName(QStringLiteral("lwDelete"));
        del->setAccessibleDescription(which);
        del->setAction(spec.onDelete);
        line->addWidget(del);
    }
    return row;
}

namespace {

// The heights caseRow's widgets take: one line of each text, the two columns'
// gaps between their lines, and the row's own least height.
struct RowHeights
{
    int title = 0;
    int sub = 0;
    int amount = 0;
    int note = 0;
    int texts = 0;
    int figures = 0;
    int row = 0;
};

int lineHeight(const QFont &f)
{
    return int(std::ceil(QFontMetricsF(f).height()));
}

RowHeights rowHeights(const MCaseRowSpec &spec)
{
    const CaseKitStyle &st = lwStyle();
    static const int title = lineHeight(Kit::font(st.rowTitle));
    static const int sub = lineHeight(Kit::font(st.rowSub));
    static const int amount = lineHeight(Kit::pageFont(st.rowAmount, Type::SEMIBOLD));
    RowHeights h;
    h.title = title;
    h.sub = spec.sub.isEmpty() ? 0 : sub;
    h.amount = spec.amount ? amount : 0;
    h.note = spec.note ? sub : 0;
    h.texts = h.title + (h.sub ? 2 + h.sub : 0);
    h.figures = h.amount + (h.amount && h.note ? 3 : 0) + h.note;
    h.row = std::max({st.rowMinHeight, h.texts, h.figures});
    return h;
}

} // namespace

int caseRowHeight(const MCaseRowSpec &spec)
{
    return rowHeights(spec).row;
}

void casePaintRow(QPainter &p, const QRectF &box, const MCaseRowSpec &spec, bool rtl)
{
    const CaseKitStyle &st = lwStyle();
    const RowHeights h = rowHeights(spec);
    const QFont titleFont = Kit::font(st.rowTitle);
    const QFont subFont = Kit::font(st.rowSub);
    const QFont amountFont = Kit::pageFont(st.rowAmount, Type::SEMIBOLD);
    const qreal outer = box.width();
    const auto place = [&](qreal x, qreal y, qreal w, qreal hh) {
        return Kit::mirrored(QRectF(x, y, w, hh), outer, rtl).translated(box.left(), 0);
    };
    const int amountWidth = spec.amount ? int(std::ceil(Kit::tabularWidth(*spec.amount, amountFont))) : 0;
    const int noteWidth = spec.note ? int(std::ceil(Kit::textWidth(*spec.note, subFont))) : 0;
    const int figures = std::max(amountWidth, noteWidth);
    const qreal inner = outer - 2 * st.rowSide;
    const qreal texts = std::max<qreal>(0, inner - (figures ? st.rowGap + figures : 0));
    const int lead = int(rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const qreal top = box.top();

    qreal y = top + (h.row - h.texts) / 2;
    p.setFont(titleFont);
    p.setPen((spec.tag ? W::c().muted : W::c().ink).now());
    const QString title = Kit::elide(spec.title, titleFont, texts);
    // The title reads in its own direction (its first strong letter), as the row's label does.
    const int own = title.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    Kit::drawLine(p, place(st.rowSide, y, texts, QFontMetricsF(titleFont).height()), lead | Qt::AlignTop | own, title);
    if (h.sub) {
        p.setFont(subFont);
        p.setPen(W::c().muted.now());
        Kit::drawLine(p, place(st.rowSide, y + h.title + st.rowLines, texts, h.sub), lead | Qt::AlignVCenter,
                      Kit::elide(spec.sub, subFont, texts));
    }
    if (!figures)
        return;
    y = top + (h.row - h.figures) / 2;
    const qreal end = st.rowSide + inner;
    if (spec.amount) {
        p.setPen(spec.amountColor.now());
        const QRectF at = place(end - amountWidth, y, amountWidth, h.amount);
        Kit::drawTabular(p, at.left(), at, *spec.amount, amountFont);
        y += h.amount + 3;
    }
    if (spec.note) {
        p.setFont(subFont);
        p.setPen(W::c().muted.now());
        Kit::drawLine(p, place(end - noteWidth, y, noteWidth, h.note), lead | Qt::AlignVCenter, *spec.note);
    }
}

MCasePlay::MCasePlay(bool on, std::function<void()> onClick, QWidget *parent) : MHandButton(parent), running(on)
{
    setFixedSize(lwStyle().play, lwStyle().play);
    setAction(std::move(onClick));
    Kit::speak(this, on ? QStringLiteral("עצירת השעון") : QStringLiteral("הפעלת שעון"));
    setToolTip(accessibleName());
}

QSize MCasePlay::sizeHint() const
{
    return QSize(lwStyle().play, lwStyle().play);
}

void MCasePlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    casePaintPlay(p, QRectF(rect()), running);
}

int casePlaySize()
{
    return lwStyle().play;
}

namespace {

void paintPlayShapes(QPainter &p, const QRectF &box, bool running, const std::array<QColor, 4> &colours)
{
    const CaseKitStyle &st = lwStyle();
    p.setPen(Qt::NoPen);
    // The circle sits inset so that its soft shadows stay inside the box.
    const QRectF circle = box.marginsRemoved(st.playInset);
    if (!running) {
        p.setBrush(colours[0]);
        p.drawEllipse(circle.translated(0, st.playFarDrop).adjusted(-1, -1, 1, 1));
        p.setBrush(colours[1]);
        p.drawEllipse(circle.translated(0, 1));
    }
    p.setBrush(colours[2]);
    p.drawEllipse(circle);
    const qreal s = st.playIcon;
    const QRectF icon(circle.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    Kit::paintIcon(p, running ? Icons::StopSolid() : Icons::PlaySolid(), icon, colours[3], true);
}

// The button as last painted, one for each state: a table shows one in every
// row of an open hourly case, and its circles and icon cost more to draw than
// the row's texts. Kept for the very box size, place within a pixel, pixel
// ratio, hints and colours; drawn whole, it is the same pixels.
struct PlayImage
{
    QSizeF size;
    QPointF fraction;
    qreal ratio = 0;
    QPainter::RenderHints hints;
    std::array<QColor, 4> colours;
    QImage image;
};

} // namespace

void casePaintPlay(QPainter &p, const QRectF &box, bool running)
{
    const std::array<QColor, 4> colours{W::c().shadowFar.now(), W::c().shadowNear.now(),
                                        (running ? W::lw().LW_GREEN : W::c().raised).now(),
                                        running ? W::c().white.now() : W::lw().LW_GREEN.now()};
    // Layers drawn at once under an opacity, or turned or scaled, do not come
    // out as the image would: those paint as they are.
    const std::optional<PixelPlace> place = p.opacity() < 1.0 ? std::nullopt : pixelPlace(p, box);
    if (!place) {
        paintPlayShapes(p, box, running, colours);
        return;
    }
    static PlayImage kept[2];
    PlayImage &k = kept[running ? 1 : 0];
    if (k.image.isNull() || k.size != box.size() || k.fraction != place->fraction || k.ratio != place->ratio
        || k.hints != p.renderHints() || k.colours != colours) {
        QImage image = Kit::picture(place->pictureSize(box.size()), place->ratio, [&](QPainter &ip) {
            ip.setRenderHints(p.renderHints());
            paintPlayShapes(ip, QRectF(place->fraction, box.size()), running, colours);
        });
        k = PlayImage{box.size(), place->fraction, place->ratio, p.renderHints(), colours, std::move(image)};
    }
    p.drawImage(place->at, k.image);
}

QWidget *caseFig(const QString &title, const QString &amount, const Color &amountColor,
                const std::optional<QString> &note)
{
    const CaseKitStyle &st = lwStyle();
    auto *tile = new Tile(W::c().card, st.figRadius);
    tile->setObjectName(QStringLiteral("lwFig"));
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(st.figPadX, st.figPadY, st.figPadX, st.figPadY);
    col->setSpacing(st.figLines);
    col->addWidget(Kit::text(title, st.figTitle, W::c().muted, {.verbatim = true}));
    col->addWidget(new MAmount(amount, st.figAmount, Type::SEMIBOLD, amountColor), 0, Qt::AlignLeading);
    if (note)
        col->addWidget(Kit::text(*note, st.figNote, W::c().muted, {.verbatim = true}));
    return tile;
}

QFont caseFigAmountFont()
{
    return Kit::pageFont(lwStyle().figAmount, Type::SEMIBOLD);
}

QString caseFocusedName(const QWidget *within)
{
    const QWidget *focus = QApplication::focusWidget();
    if (!within || !focus || !within->isAncestorOf(focus))
        return {};
    // The field's editor has the focus, the field the name.
    for (const QWidget *w = focus; w && w != within; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            return w->objectName();
    }
    return {};
}

void caseRefocus(QWidget *within, const QString &name)
{
    if (!within || name.isEmpty())
        return;
    // Once what was just drawn is shown: its widgets are shown by the events in
    // flight, after the step that moved the focus off the widgets that went.
    QMetaObject::invokeMethod(
        within,
        [held = QPointer<QWidget>(within), name] {
            if (!held)
                return;
            for (QWidget *w : held->findChildren<QWidget *>(name)) {
                if (w->isVisibleTo(held->window()) && w->isEnabled()) {
                    w->setFocus(Qt::TabFocusReason);
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}
