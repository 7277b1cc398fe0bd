/*
 * Builds chip pickers, a document preview card and a date field for the case sheets. A picker
 * turns each option into a chip that finds its value through its object name and hands that value
 * to the caller's function on a click; the picker itself is not changed by it. The caller keeps
 * the choice and shows a new one by building a new picker. The builder functions return widgets
 * without a parent, so the caller must place them in a layout or own them.
 */
#include "Desktop/Cases/MCaseChoice.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace {

struct ChoiceStyle
{
    Type::Face chip = Type::caption;
    int padX = 12;
    int padY = 6;
    int gap = 7;
    Type::Face cardTitle = Type::control.at(Type::BOLD);
    Type::Face cardLine = Type::footnote;
    Type::Face cardTotal = Type::callout;
    qreal totalSize = 14.9;
    Type::Face foot{10.54, Type::REGULAR};
    int cardGap = 5;
    int cardTop = 12;
    int cardBottom = 4;
};

const ChoiceStyle &choiceStyle()
{
    // Built on the first call and shared from then on, so the reference stays valid for the whole
    // run.
    static const ChoiceStyle s;
    return s;
}

// The hairline over a document card.
class RuledCard : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), 1), W::c().hairline.now());
    }
};

} // namespace

MCaseChoiceChip::MCaseChoiceChip(const QString &title, bool chosen, bool verbatim, QWidget *parent)
    : MHandButton(parent), title(title), on(chosen), verbatim(verbatim)
{
    // A verbatim title is spoken exactly as given; the other kind hands its source text to
    // Kit::speak, not the translation that shownTitle draws.
    if (verbatim)
        setAccessibleName(title);
    else
        Kit::speak(this, title);
    setCheckable(true);
    // Painting and measuring read `on`, not this checked state, so a click alone does not recolour
    // the chip.
    setChecked(chosen);
}

QString MCaseChoiceChip::shownTitle() const
{
    return verbatim ? title : I18n::t(title);
}

QSize MCaseChoiceChip::sizeHint() const
{
    const ChoiceStyle &st = choiceStyle();
    // The weight must be the one paintEvent draws with, or a chosen title would outgrow its
    // capsule. A title 40.2 wide gives 41 + 2 * 12 = 65: rounding up keeps a fraction of a pixel
    // from cutting the last letter.
    const QFontMetricsF fm(Kit::font(st.chip.at(on ? Type::SEMIBOLD : Type::REGULAR)));
    return QSize(qCeil(fm.horizontalAdvance(shownTitle())) + 2 * st.padX, qCeil(fm.height()) + 2 * st.padY);
}

void MCaseChoiceChip::paintEvent(QPaintEvent *)
{
    const ChoiceStyle &st = choiceStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), on ? W::lw().LW_GREEN.now() : W::c().soft.now());
    p.setFont(Kit::font(st.chip.at(on ? Type::SEMIBOLD : Type::REGULAR)));
    p.setPen(on ? W::c().white.now() : W::c().ink.now());
    p.drawText(rect(), Qt::AlignCenter, shownTitle());
}

MCaseChoice::MCaseChoice(const QList<Option> &options, const QString &selected,
                     std::function<void(const QString &)> onSelect, bool verbatim, QWidget *parent)
    : QWidget(parent), chosen(selected)
{
    auto *flow = new MChipsFlow(choiceStyle().gap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Option &o : options) {
        auto *chip = new MCaseChoiceChip(o.second, o.first == selected, verbatim);
        chip->setObjectName(u"chip:" + o.first);
        // Copied because the click comes long after the loop, when `o` and the caller's list may
        // be gone.
        const QString value = o.first;
        chip->setAction([onSelect, value] {
            // Calling an empty std::function would throw, so a picker built without a handler just
            // ignores clicks.
            if (onSelect)
                onSelect(value);
        });
        flow->addWidget(chip);
    }
}

bool MCaseChoice::pick(const QString &value)
{
    // Relies on the "chip:" name given in the constructor; both places must change together.
    auto *chip = findChild<MCaseChoiceChip *>(u"chip:" + value);
    if (!chip)
        return false;
    chip->click();
    return true;
}

QWidget *caseChoice(const QList<QPair<QString, QString>> &options, const QString &selected,
                   std::function<void(const QString &)> onSelect)
{
    auto *w = new MCaseChoice(options, selected, std::move(onSelect));
    w->setObjectName(QStringLiteral("choice"));
    return w;
}

QWidget *caseDocCard(const QString &title, const QString &tag, CaseTone tone,
                    const QList<QPair<QString, QString>> &lines, const Decimal &total, const QString &foot)
{
    const ChoiceStyle &st = choiceStyle();
    auto *card = new RuledCard;
    card->setObjectName(QStringLiteral("docCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, st.cardTop, 0, st.cardBottom);
    col->setSpacing(st.cardGap);
    auto *head = new QHBoxLayout;
    head->addWidget(Kit::text(title, st.cardTitle, W::c().ink, {.verbatim = true}), 1);
    head->addWidget(new MCaseChip(tag, tone));
    col->addLayout(head);
    for (const auto &l : lines) {
        auto *row = new QHBoxLayout;
        row->addWidget(Kit::text(l.first, st.cardLine, W::c().sub, {.verbatim = true}), 1);
        MText *v = Kit::text(l.second, st.cardLine, W::c().sub, {.verbatim = true});
        // Amounts and numbers keep their digit and sign order inside a right-to-left window.
        v->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(v);
        col->addLayout(row);
    }
    auto *sum = new QHBoxLayout;
    sum->addWidget(Kit::text(QStringLiteral("סה״כ"), st.cardTotal, W::c().ink), 1);
    auto *amount = new MAmount(money(total, u"ILS"), st.totalSize, Type::BOLD, W::c().ink);
    amount->setObjectName(QStringLiteral("total"));
    sum->addWidget(amount);
    col->addLayout(sum);
    col->addWidget(Kit::text(foot, st.foot, W::c().muted, {.verbatim = true, .lines = 0}));
    return card;
}

QWidget *caseDate(const QString &label, const LocalDate &date, std::function<void(LocalDate)> set)
{
    auto *field = new MDateField(label, W::c().card);
    field->setDate(date);
    field->setMin(std::nullopt);
    field->setSet(std::move(set));
    return field;
}
