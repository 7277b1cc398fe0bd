/*
 * Builds a sheet that previews sale prices for an expense's items and hands the chosen markup and
 * rounding to its caller. The slider and the chips lead through setPct and setRound into redraw,
 * which brings the percentage, the chip colours and the example rows in line with percent and key.
 * Those two members are the only state the user edits. Nothing is stored until save writes both to
 * the preferences and then calls onSave.
 */
#include "Desktop/Expenses/ExpCatalogSheet.h"

#include "Core/Text.h"
#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

namespace {

struct ExpCatalogStyle
{
    qreal width = 460, first = 11.9, question = 12.75, mark = 10.2, chip = 11.56, example = 11.39, head = 10.2;
    int costWidth = 58, saleWidth = 62, percentMin = 56, markTrail = 68;
    Color soft = W::c().tintGreyWash;
    int bodyBelow = 6;     // under the examples, above the sheet's footer
    int bodyGap = 12;      // between the sheet's paragraphs and questions
    int questionAbove = 4; // above each question, apart from what it follows
    int sliderGap = 12;    // between the slider and its percentage
    int marksAbove = 2;    // between the slider and its 0% / 100% marks
    int chipGap = 8;       // between the rounding chips
    QMargins chipPad{12, 6, 12, 6};
    // The examples sit in a boxed panel in the dark look, under a rule in the light one.
    QMargins examplesDark{12, 10, 12, 10};
    QMargins examplesLight{0, 10, 0, 10};
    int exampleRowGap = 6;
    int exampleCellGap = 8;
};

// Built on first use and not at program start, so the palette is first asked when a sheet is
// opened.
const ExpCatalogStyle &EXP_CATALOG()
{
    static const ExpCatalogStyle STYLE;
    return STYLE;
}

class ExpRoundChip : public MHandButton
{
public:
    // A plain field: whoever changes it must also call update(), as redraw does.
    bool chosen = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the height as corner radius gives the chip fully round ends.
        const QRectF box = expLiftBox(rect());
        if (chosen)
            p.fillPath(Kit::rounded(box, box.height() / 2), W::c().blue.now());
        else
            expLift(p, box, box.height() / 2, EXP_CATALOG().soft);
    }
};

} // namespace

ExpCatalogSheet::ExpCatalogSheet(AppModel &app, QList<ExpenseItem> items,
                                 std::function<void(int, QString, std::optional<Decimal>)> onSave,
                                 std::function<void()> onClose, QWidget *layer)
    : QObject(layer), app(app), items(std::move(items)), onSave(std::move(onSave))
{
    const ExpCatalogStyle &st = EXP_CATALOG();
    // The stored choices are loaded before any control exists; the controls are set from them at
    // the end.
    percent = BusinessStore::of(app).catalogPct();
    key = BusinessStore::of(app).catalogRound();
    // The count comes from this->items, as the parameter of the same name has already been moved
    // from.
    frame = new MSheet(I18n::plural(this->items.size(), QStringLiteral("הוספת הפריט לקטלוג"), QStringLiteral("הוספת {0} הפריטים לקטלוג")),
                       st.width, onClose, layer);
    new ExpEscape(frame, onClose);
    auto *saveBtn = new ExpSoftBtn(QStringLiteral("שמירה"), [this] { save(); });
    saveBtn->setWide(true);
    saveBtn->setMinimumWidth(int(st.width) - 2 * KitSizes::sheetSide);
    frame->setActions(saveBtn);

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, ExpSizes::sheetTop, 0, st.bodyBelow);
    col->setSpacing(st.bodyGap);
    auto *first = Kit::text(QStringLiteral("הפריטים נכנסים לקטלוג עם הקוד ומחיר הקנייה"), {st.first, 400}, W::c().sub, {.parent = body});
    first->setMaxLines(0);
    col->addWidget(first);
    auto *q1 = Kit::text(QStringLiteral("כמה לקבוע את מחיר המכירה?"), {st.question, 600}, W::c().ink, {.parent = body});
    q1->setContentsMargins(0, st.questionAbove, 0, 0);
    col->addWidget(q1);
    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(st.sliderGap);
    slider = new QSlider(Qt::Horizontal, body);
    slider->setRange(0, 100);
    slider->setLayoutDirection(Kit::rtlLang() ? Qt::RightToLeft : Qt::LeftToRight);
    // Dragging and setPct meet here: setPct writes back to the slider only when the values differ,
    // so the two don't call each other endlessly.
    connect(slider, &QSlider::valueChanged, this, [this](int v) { setPct(v); });
    sliderRow->addWidget(slider, 1);
    percentText = Kit::text(QString(), {st.question, 600}, W::c().ink, {.verbatim = true, .parent = body});
    percentText->setMinimumWidth(st.percentMin);
    percentText->setAlign(MText::Align::Center);
    sliderRow->addWidget(percentText);
    auto *sliderCol = new QVBoxLayout;
    sliderCol->setSpacing(st.marksAbove);
    sliderCol->addLayout(sliderRow);
    auto *marks = new QHBoxLayout;
    // The trailing margin of 68 is the percentage's minimum width of 56 plus the slider gap of 12,
    // which keeps the 100% mark under the slider's end and not under the number.
    marks->setContentsMargins(0, 0, st.markTrail, 0);
    marks->addWidget(Kit::text(QStringLiteral("0%"), {st.mark, 400}, W::c().muted, {.verbatim = true, .parent = body}));
    marks->addStretch();
    marks->addWidget(Kit::text(QStringLiteral("100%"), {st.mark, 400}, W::c().muted, {.verbatim = true, .parent = body}));
    sliderCol->addLayout(marks);
    col->addLayout(sliderCol);
    auto *q2 = Kit::text(QStringLiteral("עיגול אגורות"), {st.question, 600}, W::c().ink, {.parent = body});
    q2->setContentsMargins(0, st.questionAbove, 0, 0);
    col->addWidget(q2);
    chipRow = new QWidget(body);
    auto *chipsBox = new QHBoxLayout(chipRow);
    chipsBox->setContentsMargins(0, 0, 0, 0);
    chipsBox->setSpacing(st.chipGap);
    chipsBox->addStretch();
    // Chips are appended in the order of expRoundKeys(); redraw relies on that to match chip and
    // key by index.
    for (const auto &[k, label] : expRoundKeys()) {
        auto *chip = new ExpRoundChip;
        auto *l = new QHBoxLayout(chip);
        l->setContentsMargins(st.chipPad);
        auto *t = Kit::text(label, {st.chip, 400}, W::c().ink, {.parent = chip});
        // Without this the label would take the click meant for the chip around it.
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(t);
        // The key is copied into the action, since the loop variable is gone by the time the chip
        // is clicked.
        chip->setAction([this, k = k] { setRound(k); });
        chipsBox->addWidget(chip);
        chipButtons.append(chip);
    }
    chipsBox->addStretch();
    col->addWidget(chipRow);
    auto *examplesHolder = new QWidget(body);
    exampleBox = new QVBoxLayout(examplesHolder);
    exampleBox->setContentsMargins(0, 0, 0, 0);
    col->addWidget(examplesHolder);
    frame->addContent(body);
    // Comes after all controls are built, because a changed value runs setPct and redraw at once.
    // A slider starts at 0, so a stored 0 sends no signal; the explicit redraw covers that case.
    slider->setValue(percent);
    redraw();
    frame->show();
    frame->raise();
}

ExpCatalogSheet::~ExpCatalogSheet()
{
    // The frame was created on the layer and is not a child of this object, so it has to be
    // deleted here.
    delete frame;
}

// Read from the business on each call and not cached. An empty result makes redraw show the note
// for prices before VAT.
std::optional<Decimal> ExpCatalogSheet::rate() const
{
    return expCatalogRate(BusinessStore::of(app).business());
}

void ExpCatalogSheet::setPct(int value)
{
    // Values outside the range are pulled in, so 130 becomes 100. If the slider differs, setting
    // it calls this method again with the same number, which then finds nothing to correct.
    percent = std::clamp(value, 0, 100);
    if (slider->value() != percent)
        slider->setValue(percent);
    redraw();
}

void ExpCatalogSheet::setRound(const QString &value)
{
    // The value isn't checked against the known keys; with one that no chip carries, no chip is
    // drawn as chosen.
    key = value;
    redraw();
}

void ExpCatalogSheet::save()
{
    UserDefaults &prefs = app.prefs();
    prefs.setInteger(QStringLiteral("catalog_pct"), percent);
    prefs.setText(QStringLiteral("catalog_round"), key);
    // Called last, since the caller closes the sheet and may do so from inside this callback.
    if (onSave)
        onSave(percent, key, rate());
}

// Items with a blank description or a cost of zero or less are passed over and don't count towards
// the three. With five items of which the second is blank, the rows show the first, third and
// fourth. This limits the preview only; save doesn't look at it.
QList<QStringList> ExpCatalogSheet::examples() const
{
    QList<QStringList> rows;
    for (const ExpenseItem &item : items) {
        const Decimal cost = expItemCost(item);
        if (isBlank(item.description) || cost.signum() <= 0)
            continue;
        rows.append({item.description, fixed2(cost), fixed2(expCatalogSale(cost, percent, key, rate()))});
        if (rows.size() == 3)
            break;
    }
    return rows;
}

// Chips are updated in place, while the example area is emptied and built anew, since each price
// may change with the markup or the rounding.
void ExpCatalogSheet::redraw()
{
    const ExpCatalogStyle &st = EXP_CATALOG();
    // The two invisible characters isolate the text as left-to-right, so the plus and percent
    // signs keep their sides within Hebrew text.
    percentText->setText(QStringLiteral("\u2066+") + QString::number(percent) + QStringLiteral("%\u2069"));
    for (qsizetype i = 0; i < chipButtons.size(); ++i) {
        // The cast holds because the constructor puts nothing but ExpRoundChip into chipButtons.
        auto *chip = static_cast<ExpRoundChip *>(chipButtons[i]);
        chip->chosen = expRoundKeys()[i].first == key;
        chip->findChild<MText *>()->setColor(chip->chosen ? W::c().white : W::c().ink);
        chip->update();
    }
    QWidget *holder = exampleBox->parentWidget();
    Kit::clearLayout(exampleBox);
    const QList<QStringList> rows = examples();
    // Which items qualify doesn't depend on markup or rounding, so a sheet without examples stays
    // without them however the controls are moved.
    if (rows.isEmpty())
        return;
    // The look is read at each redraw and decides both the margins and whether a rule is drawn
    // above the examples.
    const bool dark = Theme::shared().dark();
    exampleBox->setContentsMargins(dark ? st.examplesDark : st.examplesLight);
    exampleBox->setSpacing(st.exampleRowGap);
    if (!dark)
        exampleBox->addWidget(new MRowLine(holder));
    // Draws the heading and the item rows alike. The two price columns have fixed widths and the
    // name takes the rest, which lines the amounts up although each row is a layout of its own.
    const auto line = [&](const QStringList &cells, bool head) {
        auto *row = new QHBoxLayout;
        row->setSpacing(st.exampleCellGap);
        const qreal px = head ? st.head : st.example;
        auto *name = Kit::text(cells[0], {px, 400}, head ? W::c().muted : W::c().ink, {.verbatim = true, .parent = holder});
        row->addWidget(name, 1);
        auto *cost = Kit::text(cells[1], {px, 400}, head ? W::c().muted : W::c().sub, {.verbatim = true, .parent = holder});
        cost->setFixedWidth(st.costWidth);
        cost->setAlign(MText::Align::Trailing);
        row->addWidget(cost);
        auto *sale = Kit::text(cells[2], {px, head ? Type::REGULAR : Type::SEMIBOLD}, head ? W::c().muted : W::c().ink, {.verbatim = true, .parent = holder});
        sale->setFixedWidth(st.saleWidth);
        sale->setAlign(MText::Align::Trailing);
        row->addWidget(sale);
        exampleBox->addLayout(row);
    };
    // line() draws its cells verbatim, so the headings are translated before they are passed in.
    line({I18n::t(QStringLiteral("לדוגמה")), I18n::t(QStringLiteral("קנייה")), I18n::t(QStringLiteral("מכירה"))}, true);
    for (const QStringList &r : rows)
        line(r, false);
    exampleBox->addWidget(Kit::text(rate() ? QStringLiteral("מחירי המכירה כוללים מע״מ")
                                             : QStringLiteral("מחירי המכירה לפני מע״מ"), {st.head, 400}, W::c().muted, {.parent = holder}));
}
