/*
 * Builds a list of radio rows for choosing a language, with at most one row marked. A click only
 * reports the row's code through pick; the mark moves when the owner answers with setChosen, which
 * compares each row's code with the new choice. Each row lays out its text as child widgets and
 * paints its ring by hand in a margin reserved for it, so the margin and the painting must use the
 * same LANG numbers and the same layout direction.
 */
#include "Desktop/Security/MLangList.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLogical.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct LangStyle
{
    int ring = 19;
    qreal ringStroke = 2;
    qreal dot = 9;
    int gap = 13;
    int padY = 12;
    int padX = 2;
    Type::Face name = Type::body;
    Type::Face note = Type::footnote;
    int maxWidth = 440;
    int nowGap = 4;   // between "now:" and the device's language
    int listTop = -3; // the first row's padding up to the section's title
};
const LangStyle LANG;

const Color ACCENT = W::c().check;
const Color MUTED = W::c().muted;
const Color PRIMARY = W::c().ink;

// A code that I18n has no name for is shown as the code itself.
QString nameOf(const QString &code)
{
    return I18n::nameOf(code).value_or(code);
}
} // namespace

MLangRow::MLangRow(const QString &code, bool current, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), lang(code), isCurrent(current)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
    auto *row = new QHBoxLayout(this);
    // Reads layout(), so it must come after the QHBoxLayout has been installed on this row.
    placeMargins();
    row->setSpacing(0);
    if (code == QLatin1String("auto")) {
        auto *col = new QVBoxLayout;
        col->setSpacing(0);
        name = SecKit::text(QStringLiteral("אוטומטית, לפי המכשיר"), LANG.name, PRIMARY, this);
        col->addWidget(name);
        auto *now = new QHBoxLayout;
        now->setSpacing(LANG.nowGap);
        now->addWidget(SecKit::text(QStringLiteral("כרגע:"), LANG.note, MUTED, this));
        // Read once, at construction: this label does not follow a later change of the device's
        // language.
        const QString device = I18n::autoLang();
        deviceName = SecKit::text(nameOf(device), LANG.note, MUTED, this);
        deviceName->setVerbatim(true);
        deviceName->setLayoutDirection(SecKit::directionOf(device));
        now->addWidget(deviceName);
        now->addStretch(1);
        col->addLayout(now);
        row->addLayout(col, 1);
    } else {
        name = SecKit::text(nameOf(code), LANG.name, PRIMARY, this);
        name->setVerbatim(true);
        // Each name reads in its own direction; the row keeps it at the leading edge.
        name->setLayoutDirection(SecKit::directionOf(code));
        // Held at its size hint so the stretch takes the spare width; a label as wide as the row
        // could put a right-to-left name at the far edge of a left-to-right row.
        name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(name);
        row->addStretch(1);
    }
}

// The leading margin is 2 + 19 + 13 = 34 and the trailing one 2; right-to-left swaps the two
// sides.
void MLangRow::placeMargins()
{
    // The ring is painted in the leading room, on the right in Hebrew and Arabic.
    Kit::setLogicalMargins(layout(), LANG.padX + LANG.ring + LANG.gap, LANG.padY, LANG.padX, LANG.padY,
                           layoutDirection() == Qt::RightToLeft);
}

void MLangRow::changeEvent(QEvent *event)
{
    // The direction can change while no layout is installed, and placeMargins needs one.
    if (event->type() == QEvent::LayoutDirectionChange && layout())
        placeMargins();
    MHandButton::changeEvent(event);
}

void MLangRow::setCurrent(bool current)
{
    // setChosen calls this on every row, so the early return limits repaints and announcements to
    // the rows whose state really changes.
    if (current == isCurrent)
        return;
    // Set before the announcement, because spokenOn() reports this field.
    isCurrent = current;
    update();
    KitAccess::announceState(this, true);
}

void MLangRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Worked out as if left-to-right and centred vertically, then mirrored: in a row 43 high the
    // ring starts at y = 12.
    const QRectF logical(LANG.padX, (height() - LANG.ring) / 2.0, LANG.ring, LANG.ring);
    const QRectF ring = Kit::mirrored(logical, width(), rtl);
    const QColor ink = (isCurrent ? ACCENT : MUTED).now();
    const qreal half = LANG.ringStroke / 2;
    p.setPen(QPen(ink, LANG.ringStroke));
    p.setBrush(Qt::NoBrush);
    // The pen straddles the path, so pulling it in by half the stroke (1) keeps the outer edge at
    // 19.
    p.drawEllipse(ring.adjusted(half, half, -half, -half));
    if (isCurrent) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const QPointF c = ring.center();
        p.drawEllipse(QRectF(c.x() - LANG.dot / 2, c.y() - LANG.dot / 2, LANG.dot, LANG.dot));
    }
}

QStringList MLangList::codes()
{
    QStringList out{QStringLiteral("auto")};
    for (QStringView code : I18n::LANGS)
        out.append(code.toString());
    return out;
}

MLangList::MLangList(std::optional<QString> chosen, std::function<void(const QString &)> pick, QWidget *parent)
    : QWidget(parent), now(chosen.value_or(QStringLiteral("auto"))), pick(std::move(pick))
{
    setMaximumWidth(LANG.maxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, LANG.listTop, 0, 0);
    col->setSpacing(0);
    bool first = true;
    // The order of codes() is the order of the rows. A chosen code that is not among them leaves
    // every row unmarked.
    for (const QString &code : codes()) {
        if (!first)
            col->addWidget(new MRowLine(this));
        first = false;
        // now is compared at click time and is not changed here, so pick may run again until
        // setChosen arrives. this->pick is needed because the plain name means the constructor's
        // parameter, already moved from.
        auto *row = new MLangRow(code, code == now, [this, code] {
            if (code != now && this->pick)
                this->pick(code);
        }, this);
        list.append(row);
        col->addWidget(row);
    }
}

void MLangList::setChosen(std::optional<QString> chosen)
{
    now = chosen.value_or(QStringLiteral("auto"));
    for (MLangRow *row : list)
        row->setCurrent(row->code() == now);
}
