/*
 * Builds one chip for each choice inside a wrapping flow and lights the one whose key is current.
 * A click only reports its key through pick; the chips change when the owner answers with
 * setCurrent(), which hands the new state to each of them. A chip measures and paints itself from
 * its words and its font weight, so a change of either asks the layout to measure again.
 */
#include "Desktop/Rentals/MChoiceChips.h"

#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>

namespace {

class ChoiceChip : public MHandButton
{
public:
    // title is filled by calling the member words, so words must stay declared before title. The
    // this-> matters as well, since the parameter of the same name has already been moved from.
    explicit ChoiceChip(std::function<QString()> words) : words(std::move(words)), title(this->words())
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(title);
    }
    void setOn(bool value)
    {
        if (on == value)
            return;
        on = value;
        // The font is heavier while the chip is on, so its width changes with the state, not only
        // its colours.
        updateGeometry();
        update();
        KitAccess::announceState(this, true);
    }
    // One choice of its row: a reader hears a radio button, checked while on.
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return on; }
    QSize sizeHint() const override
    {
        const ChecksStyle &st = checksStyle();
        const QFontMetricsF fm(font());
        return QSize(qCeil(fm.horizontalAdvance(title) + 2 * st.choicePadH), qCeil(fm.height() + 2 * st.choicePadV));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent *event) override
    {
        MHandButton::changeEvent(event);
        if (event->type() != QEvent::LanguageChange)
            return;
        title = words();
        setAccessibleName(title);
        updateGeometry();
        update();
    }
    // Hides QWidget::font(), so that sizeHint() and paintEvent() use the same weight.
    QFont font() const { return Kit::font(checksStyle().chipText.at(on ? Type::SEMIBOLD : Type::REGULAR)); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box(rect());
        p.fillPath(Kit::rounded(box, box.height() / 2), on ? W::checks().chipOn.now() : W::c().soft.now());
        p.setFont(font());
        p.setPen(on ? W::c().white.now() : W::c().sub.now());
        p.drawText(box, Qt::AlignCenter, title);
    }

private:
    std::function<QString()> words;
    QString title;
    bool on = false;
};

} // namespace

MChoiceChips::MChoiceChips(QList<Choice> choices, std::function<void(const QString &)> pick, QWidget *parent)
    : QWidget(parent)
{
    auto *flow = new MChipsFlow(checksStyle().chipsGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Choice &c : choices) {
        auto *chip = new ChoiceChip(c.second);
        chip->setObjectName(u"chip-" + c.first);
        const QString key = c.first;
        chip->setAction([pick, key] {
            if (pick)
                pick(key);
        });
        flow->addWidget(chip);
        chips.append({c.first, chip});
    }
}

void MChoiceChips::setCurrent(const QString &key)
{
    chosen = key;
    // An unknown key turns all the chips off, though current() still returns it. The cast holds
    // because the constructor puts only ChoiceChip objects in the list.
    for (const auto &[k, chip] : chips)
        static_cast<ChoiceChip *>(chip)->setOn(k == key);
}

MHandButton *MChoiceChips::chip(const QString &key) const
{
    for (const auto &[k, chip] : chips) {
        if (k == key)
            return chip;
    }
    return nullptr;
}

void MChoiceChips::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int need = layout()->heightForWidth(event->size().width());
    // A narrower width can need more rows and so a larger minimum; an unchanged height is not set
    // again.
    if (need > 0 && need != minimumHeight())
        setMinimumHeight(need);
}
