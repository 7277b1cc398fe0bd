#include "Desktop/Editor/Wizard/MSteps.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {

struct StepsStyle
{
    Type::Face face = Type::caption;
    qreal currentWeight = Type::HEAVY;
    int spacing = 6;
    Color current = W::c().green;
    Color done = W::c().sub;
    Color coming = W::c().muted;
};
const StepsStyle STEPS;

const char16_t *const TITLES[MSteps::STEP_COUNT] = {u"בית", u"לקוח", u"סוג מסמך", u"מילוי המסמך"};

// One step: its translated title, painted in the look of its state.
class StepButton : public MHandButton
{
public:
    StepButton(int index, int at, QWidget *parent) : MHandButton(parent), index(index), at(at)
    {
        // The current step takes focus too, though a click on it does nothing: Tab
        // reaches it, and a reader hears where the user is in the trail. The steps
        // ahead cannot be gone to: a reader hears them unavailable, and they show
        // no pointing hand.
        setFocusPolicy(index <= at ? Qt::TabFocus : Qt::NoFocus);
        if (index >= at)
            setAttribute(Qt::WA_TransparentForMouseEvents);
        setEnabled(index <= at);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // A step of the trail is an item of its list, the current one selected.
    Speaks speaks() const override { return Speaks::listItem; }
    bool spokenOn() const override { return index == at; }
    QString spokenName() const override { return title(); }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(stepFont());
        return QSize(int(std::ceil(Kit::textWidth(title(), stepFont()))) + KitSizes::textSlack,
                     int(std::ceil(fm.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        QFont f = stepFont();
        f.setUnderline(index < at);
        p.setFont(f);
        p.setPen(QColor(index == at ? STEPS.current : index < at ? STEPS.done : STEPS.coming));
        p.drawText(QRectF(rect()), Qt::AlignCenter, title());
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::LanguageChange || e->type() == QEvent::LayoutDirectionChange)
            updateGeometry();
        return MHandButton::event(e);
    }

private:
    QString title() const { return I18n::t(QString::fromUtf16(TITLES[index])); }
    QFont stepFont() const
    {
        return Kit::font(index == at ? STEPS.face.at(STEPS.currentWeight) : STEPS.face);
    }

    int index;
    int at;
};

} // namespace

MSteps::MSteps(MRouter &router, int at, QWidget *parent) : QWidget(parent), router(router), current(at)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(STEPS.spacing);
    // A step opened lands the keyboard on its own work, not on "בית" here, whose
    // Return would leave the document under way.
    Kit::passOnLanding(this);
    for (int i = 0; i < STEP_COUNT; ++i) {
        if (i > 0) {
            auto *sep = new MText(QStringLiteral("›"), this);
            sep->setVerbatim(true);
            sep->setFont(STEPS.face);
            sep->setColor(STEPS.coming);
            sep->setObjectName(QStringLiteral("sep"));
            sep->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            row->addWidget(sep, 0, Qt::AlignVCenter);
        }
        auto *button = new StepButton(i, at, this);
        button->setObjectName(QStringLiteral("step%1").arg(i));
        button->setAction([this, i] { clicked(i); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    row->addStretch();
    KitAccess::markList(this, QStringLiteral("שלבי המסמך"));
}

QWidget *MSteps::step(int index) const
{
    return findChild<QWidget *>(QStringLiteral("step%1").arg(index));
}

void MSteps::clicked(int index)
{
    if (index >= current)
        return;
    switch (index) {
    case 0:
        router.go(MScreen(MScreen::Kind::home));
        break;
    case 1:
        router.go(MScreen(MScreen::Kind::wclient));
        break;
    case 2:
        if (current > 2)
            router.back();
        break;
    default:
        break;
    }
}
