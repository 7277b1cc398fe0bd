/*
 * Shows a strip of suggested catalogue items as chips and adds one to the catalogue when its chip
 * is pressed. The constructor lays out the heading, the grid and, when there are more ideas than
 * the strip shows, a link to all of them. render() rebuilds the chips from the ideas and busyName,
 * the one piece of state that changes. add() sets that name, sends the item to the expenses store,
 * and clears it when the answer comes, so a single addition runs at a time.
 */
#include "Desktop/Expenses/ExpItemIdeas.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpFlow.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct ExpIdeasStyle
{
    qreal heading = 14.025, hint = 11.73, name = 12.665, link = 13.8, plus = 20, radius = 9;
    int pad = 16, gap = 8, columnMin = 220, headGap = 14;
    int gridAbove = 14; // between the heading and the ideas
    int linkAbove = 12; // between the ideas and the link to all of them
    QMargins chipPad{12, 10, 12, 10};
    int chipGap = 10;   // between an idea's name and its plus
    Color hover = W::c().expIdeaHover;
    Color liftDark = W::c().tintGreyWash;
};

const ExpIdeasStyle &EXP_IDEAS()
{
    static const ExpIdeasStyle STYLE;
    return STYLE;
}

class ExpIdeaChip : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        const ExpIdeasStyle &st = EXP_IDEAS();
        QPainter p(this);
        const QRectF box = expLiftBox(rect());
        // The hovered chip is filled flat in the same box as the raised one, so its outline
        // doesn't move under the pointer.
        if (hovered()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(Kit::rounded(box, st.radius), st.hover.now());
        } else {
            expLift(p, box, st.radius, st.liftDark);
        }
    }
    void hoverUpdated(bool) override { update(); }
};

} // namespace

ExpItemIdeas::ExpItemIdeas(AppModel &app, QStringList ideas, std::function<void()> onAll,
                           std::function<void()> onAdded, QWidget *parent)
    : QWidget(parent), app(app), ideas(std::move(ideas)), onAll(std::move(onAll)), onAdded(std::move(onAdded))
{
    const ExpIdeasStyle &st = EXP_IDEAS();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(st.pad, st.pad, st.pad, st.pad);
    col->setSpacing(0);
    auto *head = new QWidget(this);
    auto *flow = new ExpFlow(st.headGap, head);
    auto *title = new MText(QStringLiteral("מותאם לתחום שלך"), head);
    title->setFont(st.heading, 640);
    title->setColor(W::c().ink);
    auto *hint = new MText(QStringLiteral("פריטים שמתאימים לתחום העיסוק. לחיצה מוסיפה לקטלוג. את המחיר קובעים אחר כך"), head);
    hint->setFont(st.hint, 400);
    hint->setColor(W::c().muted);
    flow->addWidget(title);
    flow->addWidget(hint);
    col->addWidget(head);
    grid = new QWidget(this);
    // render() casts the grid's layout back to this type, so the two must stay matched.
    new QGridLayout(grid);
    col->addWidget(grid);
    // Read from the member, because the parameter of the same name was emptied by the move above.
    if (this->ideas.size() > SHOWN) {
        auto *link = new MLink(I18n::plural(this->ideas.size(), QStringLiteral("להצעה"), QStringLiteral("לכל {0} ההצעות")),
                               st.link, this);
        link->setAction([this] {
            if (this->onAll)
                this->onAll();
        });
        col->addSpacing(st.linkAbove);
        allLink = link;
        col->addWidget(link, 0, Qt::AlignLeading);
    }
    col->addStretch(1); // spare height below the strip, never inside it
    render();
}

void ExpItemIdeas::render()
{
    const ExpIdeasStyle &st = EXP_IDEAS();
    auto *cells = static_cast<QGridLayout *>(grid->layout());
    Kit::clearLayout(cells);
    // Cleared together with the layout, so the list holds just the chips made in this pass.
    chipButtons.clear();
    cells->setContentsMargins(0, st.gridAbove, 0, 0);
    cells->setSpacing(st.gap);
    // Each column needs 220 plus a gap of 8; adding one gap to the inner width makes up for the
    // last column having none. A width of 720 gives (720 - 32 + 8) / 228, so 3 columns, while
    // anything under 480 counts as 480 and gives 2. The width is read at the moment of rendering.
    const int columns = std::max(1, (std::max(width(), 480) - 2 * st.pad + st.gap) / (st.columnMin + st.gap));
    for (qsizetype k = 0; k < std::min<qsizetype>(ideas.size(), SHOWN); ++k) {
        const QString name = ideas[k];
        auto *chip = new ExpIdeaChip;
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(st.chipPad);
        row->setSpacing(st.chipGap);
        auto *text = new MText(name, chip);
        text->setVerbatim(true);
        text->setFont(st.name, 400);
        text->setColor(W::c().ink);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text, 1);
        // With nothing being added, busyName is empty and equals no name, so all chips show the
        // plus.
        if (busyName == name)
            row->addWidget(new MSpinner(MSpinner::Size::Small, chip));
        else
            row->addWidget(new MIcon(Icons::Plus(), st.plus, W::c().check, false, chip));
        Kit::speak(chip, QStringLiteral("הוספת {0} לקטלוג"), {name});
        chip->setAction([this, name] { add(name); });
        // One pending addition disables all the chips, not just the pressed one.
        chip->setEnabled(!busyName);
        // Fills row by row: with 3 columns, index 5 lands in row 1, column 2.
        cells->addWidget(chip, int(k / columns), int(k % columns));
        chipButtons.append(chip);
    }
}

void ExpItemIdeas::add(const QString &name)
{
    if (busyName)
        return;
    busyName = name;
    // Queued because this runs inside the pressed chip's own click, and rendering at once would
    // replace that chip while its handler is still on the stack.
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
    QPointer<ExpItemIdeas> self(this);
    // The model and onAdded are copied out so that the answer can be handled without the strip,
    // which may be gone by then.
    AppModel *model = &app;
    const std::function<void()> added = onAdded;
    AppStores::of(app).feature<ExpensesStore>().addItems({name}, [self, model, name, added](std::optional<qint64> count) {
        // An empty count means the item wasn't added, so neither onAdded nor the toast follows.
        if (count) {
            if (added)
                added();
            // Isolating the name keeps one in Latin letters or digits from disturbing the order of
            // the Hebrew sentence around it.
            model->toast(I18n::t(QStringLiteral("\"{0}\" נוסף לקטלוג"), {bidiIsolated(name)}));
        }
        // Else the chip is offered again; a refusal was told.
        if (self) {
            // Must be reset before render(), which would otherwise draw the spinner and disabled
            // chips again.
            self->busyName.reset();
            self->render();
        }
    });
}
