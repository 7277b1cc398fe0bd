#include "Desktop/Components/MGroupRow.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
struct GroupRowStyle
{
    int side = 16;
    int vertical = 11;
    int gap = 12;
    int titleGap = 8;
    int lineGap = 2;
    qreal chevron = 14;
    Type::Face title = Type::body.at(Type::SEMIBOLD);
    Type::Face sub = Type::footnote;
    Type::Face chip{10.2, Type::SEMIBOLD};
    int chipSide = 8;
    int chipVertical = 2;
    qreal hoverRadius = 0; // the hover fills the row's rectangle
};
const GroupRowStyle GROUP_ROW;

// The chip beside a row's title: the translated text on a capsule, green when the
// state is good, else the neutral grey.
class GroupChip : public QWidget
{
public:
    GroupChip(const QString &source, bool good, QWidget *parent) : QWidget(parent), source(source), good(good)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Kit::speak(this, source);
    }

    QSize sizeHint() const override
    {
        const QFont font = Kit::font(GROUP_ROW.chip);
        const QFontMetricsF fm(font);
        return QSize(int(std::ceil(Kit::textWidth(I18n::t(source), font))) + 2 * GROUP_ROW.chipSide,
                     int(std::ceil(fm.height())) + 2 * GROUP_ROW.chipVertical);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF r(rect());
        p.fillPath(Kit::rounded(r, r.height() / 2), QColor(good ? MTint::green().wash : W::c().soft));
        p.setFont(Kit::font(GROUP_ROW.chip));
        p.setPen(QColor(good ? W::c().green : W::c().sub));
        Kit::drawLine(p, r, int(Qt::AlignCenter), I18n::t(source));
    }

private:
    QString source;
    bool good;
};

// What assistive technology sees of a row without an action: a group of its
// texts named by the title, not a button that would take no press.
QAccessibleInterface *plainRowAccess(const QString &className, QObject *object)
{
    auto *row = qobject_cast<MGroupRow *>(object);
    if (!row || row->hasAction() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(row, QAccessible::Grouping);
}

void installPlainRowAccess()
{
    static const bool installed = [] {
        QAccessible::installFactory(&plainRowAccess);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

MGroupRow::MGroupRow(const QString &title, const std::optional<QString> &sub, const std::optional<QString> &chip,
               bool chipGood, std::function<void()> action, QWidget *lead, QWidget *parent)
    : MHandButton(parent), actionable(bool(action))
{
    if (!actionable)
        installPlainRowAccess();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(GROUP_ROW.side, GROUP_ROW.vertical, GROUP_ROW.side, GROUP_ROW.vertical);
    row->setSpacing(GROUP_ROW.gap);
    if (lead)
        row->addWidget(lead, 0, Qt::AlignVCenter);

    auto *col = new QVBoxLayout;
    col->setSpacing(GROUP_ROW.lineGap);
    auto *top = new QHBoxLayout;
    top->setSpacing(GROUP_ROW.titleGap);
    head = Kit::text(title, GROUP_ROW.title, W::c().ink, {.verbatim = true, .parent = this});
    head->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    top->addWidget(head);
    if (chip) {
        badge = new GroupChip(*chip, chipGood, this);
        top->addWidget(badge, 0, Qt::AlignVCenter);
    }
    top->addStretch(1);
    col->addLayout(top);
    if (sub && !sub->isEmpty()) {
        line = Kit::text(*sub, GROUP_ROW.sub, W::c().sub, {.verbatim = true, .parent = this});
        col->addWidget(line);
    }
    row->addLayout(col, 1);

    setAccessibleName(title);
    if (actionable) {
        arrow = new MIcon(Icons::ChevronForward(), GROUP_ROW.chevron, W::c().iconSoft, false, this);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        hoverRow(this, GROUP_ROW.hoverRadius, W::c().rowPress);
        setAction(std::move(action));
    } else {
        // A row without an action is a plain line of the box: no hand, no click, no
        // place in the Tab chain.
        PointingHand::apply(this, false);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void MGroupRow::paintEvent(QPaintEvent *)
{
    // The hover wash is painted by HoverRow; the row itself has no fill of its own.
}
