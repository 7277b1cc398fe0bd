/*
 * Lays out one checkable button per option and passes the clicked option's value to the owner's
 * callback. The selection is fixed at construction: a click changes neither chosen nor a chip's
 * fill, so the owner shows a new choice by building a new picker.
 */
#include "Mac/LawyersPage/MLwChoice.h"

#include "Core/data/I18n.h"
#include "Mac/ClientExtras/MChipsFlow.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/TypeScale.h"
#include "Mac/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int CHIP_PAD_X = 14;
constexpr int CHIP_PAD_Y = 7;
constexpr int CHIP_GAP = 8;

class Chip : public MHandButton
{
public:
    Chip(const QString &title, bool on, bool verbatim) : on(on)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(CHIP_PAD_X, CHIP_PAD_Y, CHIP_PAD_X, CHIP_PAD_Y);
        line->addWidget(Kit::text(title, Type::callout.at(on ? Type::SEMIBOLD : Type::REGULAR),
                                  on ? W::c().white : W::c().ink, {.verbatim = verbatim}));
        setAccessibleName(verbatim ? title : I18n::t(title));
        setCheckable(true);
        setChecked(on);
    }

    // Takes the size from the layout, so the chip fits its text child and the padding around it.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), on ? W::c().accent.now() : W::c().wash.now());
    }

private:
    bool on;
};

} // namespace

MLwChoice::MLwChoice(QList<Option> options, QString selected, std::function<void(const QString &)> onSelect,
                     bool verbatim, QWidget *parent)
    : QWidget(parent), chosen(std::move(selected))
{
    auto *flow = new MChipsFlow(CHIP_GAP, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Option &o : options) {
        // Compares with chosen, since selected has been moved from. Options with equal values
        // would all be filled.
        auto *chip = new Chip(o.second, o.first == chosen, verbatim);
        chip->setObjectName(u"chip:" + o.first);
        const QString value = o.first;
        // Captures copies, because the callback and the options end with the constructor while the
        // chips live on.
        chip->setAction([onSelect, value] {
            if (onSelect)
                onSelect(value);
        });
        flow->addWidget(chip);
    }
}

bool MLwChoice::pick(const QString &value)
{
    // Searches all descendants by object name, so the names given in the constructor must keep
    // this form.
    auto *chip = findChild<MHandButton *>(u"chip:" + value);
    if (!chip)
        return false;
    chip->click();
    return true;
}
