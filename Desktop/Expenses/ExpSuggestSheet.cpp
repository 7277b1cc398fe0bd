#include "Desktop/Expenses/ExpSuggestSheet.h"

#include "Core/data/I18n.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct ExpSuggestStyle
{
    qreal width = 620, intro = 11.73, name = 12.155, state = 12.155, box = 15, gridMax = 420;
    int columnMin = 210, columnGap = 14, rowGap = 2, gap = 10;
    QMargins waitPad{0, 10, 0, 10};
    int waitGap = 8;    // between the spinner and its text
    int countGap = 14;  // between the count and the choose-all link
    QMargins tickPad{8, 7, 8, 7};
    int tickGap = 9;    // between a suggestion's box and its name
    int buttonGap = 9;  // between the sheet's buttons
    Color hover = W::c().tintGreyWash;
    // A suggestion's tick box: its corners, its outline while empty, its check's inset.
    qreal tickRadius = 3;
    qreal tickLine = 1.3;
    qreal tickInset = 2;
    qreal rowRadius = 7; // a suggestion's row under the pointer
};

const ExpSuggestStyle &EXP_SUGGEST()
{
    static const ExpSuggestStyle STYLE;
    return STYLE;
}

// The tick box of a row: a filled square with a check, or an empty one.
class ExpTickBox : public QWidget
{
public:
    ExpTickBox(bool ticked, QWidget *parent) : QWidget(parent), ticked(ticked)
    {
        setFixedSize(int(EXP_SUGGEST().box), int(EXP_SUGGEST().box));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ExpSuggestStyle &st = EXP_SUGGEST();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (ticked) {
            const qreal in = st.tickInset;
            p.fillPath(Kit::rounded(box, st.tickRadius), W::c().check.now());
            Kit::paintIcon(p, Icons::Check(), box.adjusted(in, in, -in, -in), W::c().white, false);
        } else {
            Kit::strokeRounded(p, box, st.tickRadius, st.tickLine, W::c().muted.now(), true);
        }
    }

private:
    bool ticked;
};

class ExpLinkText : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

ExpSuggestSheet::ExpSuggestSheet(AppModel &app, std::function<void()> onClose, std::function<void()> onAdded,
                                 QWidget *layer)
    : QObject(layer), app(app), onClose(std::move(onClose)), onAdded(std::move(onAdded))
{
    frame = new MSheet(QStringLiteral("הצעות לקטלוג"), EXP_SUGGEST().width, this->onClose, layer);
    auto *holder = new QWidget;
    body = new QVBoxLayout(holder);
    body->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
    body->setSpacing(EXP_SUGGEST().gap);
    frame->addContent(holder);
    render();
    load();
    frame->show();
    frame->raise();
}

ExpSuggestSheet::~ExpSuggestSheet()
{
    delete frame;
}

void ExpSuggestSheet::load()
{
    AppStores::of(app).feature<ExpensesStore>().loadIdeas(this, [this](std::optional<ItemIdeas> ideas, std::optional<QString> refused) {
        if (ideas) {
            activity = ideas->activity;
            list = ideas->names;
        }
        error = refused;
        render();
    });
}

void ExpSuggestSheet::render()
{
    const ExpSuggestStyle &st = EXP_SUGGEST();
    QWidget *holder = body->parentWidget();
    Kit::clearLayout(body);
    tickRows.clear();
    all = nullptr;
    allText = nullptr;
    addBtn = nullptr;
    if (!list && !error) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(st.waitPad);
        row->setSpacing(st.waitGap);
        row->addWidget(new MSpinner(MSpinner::Size::Small, holder));
        row->addWidget(Kit::text(QStringLiteral("מכינים הצעות לפי תחום העיסוק…"), {st.state, 400}, W::c().sub, {.lines = 0, .parent = holder}), 1);
        body->addLayout(row);
    } else if (!list) {
        body->addWidget(Kit::text(*error, {st.state, 400}, W::c().sub, {.lines = 0, .parent = holder}));
    } else {
        const QString trade = activity;
        MText *intro = Kit::composed(
            [trade] {
                return I18n::t(QStringLiteral("לפי תחום העיסוק: {0}. מסמנים מה שמתאים ומוסיפים. את המחיר קובעים אחר כך, בעריכת הפריט."),
                               {trade});
            },
            {st.intro, 400}, W::c().muted, {.lines = 0, .parent = holder});
        body->addWidget(intro);
        if (list->isEmpty()) {
            body->addWidget(Kit::text(QStringLiteral("אין עוד מה להציע: מה שמתאים לתחום כבר בקטלוג."), {st.state, 400}, W::c().sub, {.lines = 0, .parent = holder}));
        } else {
            auto *countRow = new QHBoxLayout;
            countRow->setSpacing(st.countGap);
            const qsizetype offered = list->size();
            MText *count = Kit::composed([offered] { return I18n::plural(offered, QStringLiteral("הצעה אחת"), QStringLiteral("{0} הצעות")); },
                                         {st.intro, 400}, W::c().sub, {.lines = 0, .parent = holder});
            count->setMaxLines(1);
            countRow->addWidget(count);
            all = new ExpLinkText;
            auto *linkBox = new QHBoxLayout(all);
            linkBox->setContentsMargins(0, 0, 0, 0);
            allText = Kit::text(QString(), {st.intro, 400}, W::c().accent, {.lines = 0, .parent = all});
            allText->setMaxLines(1);
            allText->setAttribute(Qt::WA_TransparentForMouseEvents);
            linkBox->addWidget(allText);
            all->setAction([this] { toggleAll(); });
            countRow->addWidget(all);
            countRow->addStretch();
            body->addLayout(countRow);

            auto *scroll = new QScrollArea(holder);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto *grid = new QWidget;
            grid->setAutoFillBackground(false);
            scroll->viewport()->setAutoFillBackground(false);
            auto *cells = new QGridLayout(grid);
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setHorizontalSpacing(st.columnGap);
            cells->setVerticalSpacing(st.rowGap);
            const int inner = int(st.width) - 32;
            const int columns = std::max(1, (inner + st.columnGap) / (st.columnMin + st.columnGap));
            for (qsizetype k = 0; k < list->size(); ++k) {
                const QString name = list->at(k);
                auto *rowBtn = new MRowButton(st.rowRadius, st.hover);
                auto *label = new QWidget;
                auto *r = new QHBoxLayout(label);
                r->setContentsMargins(st.tickPad);
                r->setSpacing(st.tickGap);
                r->addWidget(new ExpTickBox(on.contains(name), label));
                auto *t = new MText(name, label);
                t->setVerbatim(true);
                t->setFont(st.name, 400);
                t->setColor(W::c().ink);
                r->addWidget(t, 1);
                rowBtn->setLabel(label);
                rowBtn->setAction([this, name] { toggle(name); });
                // The suggestion's name is the server's, said as it is.
                if (!name.isEmpty())
                    rowBtn->setToolTip(name);
                cells->addWidget(rowBtn, int(k / columns), int(k % columns));
                tickRows.append(rowBtn);
            }
            scroll->setWidget(grid);
            grid->setAutoFillBackground(false); // setWidget turns it on: the sheet shows through
            scroll->setMaximumHeight(int(st.gridMax));
            scroll->setMinimumHeight(std::min(int(st.gridMax), grid->sizeHint().height()));
            body->addWidget(scroll);
        }
    }
    body->addStretch();

    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.buttonGap);
    if (list && !list->isEmpty()) {
        addBtn = new ExpSoftBtn(QString(), [this] { add(); }, actions);
        addBtn->setWide(true);
        row->addWidget(addBtn, 1);
    }
    auto *close = new MBtn(QStringLiteral("סגירה"), MBtnKind::ghost, onClose, actions);
    close->setWide(true);
    row->addWidget(close, 1);
    actions->setMinimumWidth(int(EXP_SUGGEST().width) - 2 * KitSizes::sheetSide);
    frame->setActions(actions);
    restyle();
}

void ExpSuggestSheet::restyle()
{
    if (addBtn) {
        addBtn->setTitle(isAdding    ? QStringLiteral("מוסיפים…")
                         : on.isEmpty() ? QStringLiteral("הוספה לקטלוג")
                                        : I18n::t(QStringLiteral("הוספה לקטלוג ({0})"), {QString::number(on.size())}));
        addBtn->setBusy(isAdding);
        addBtn->setDisabled(on.isEmpty());
    }
    if (allText && list)
        allText->setText(on.size() == QSet<QString>(list->cbegin(), list->cend()).size() && !on.isEmpty()
                             ? QStringLiteral("ניקוי הסימון")
                             : QStringLiteral("סימון הכול"));
}

void ExpSuggestSheet::toggle(const QString &name)
{
    if (!on.remove(name))
        on.insert(name);
    // Rebuilt after the click that asked for it has ended.
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

void ExpSuggestSheet::toggleAll()
{
    if (!list)
        return;
    const QSet<QString> every(list->cbegin(), list->cend());
    on = on == every ? QSet<QString>() : every;
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

void ExpSuggestSheet::add()
{
    QStringList names;
    for (const QString &n : list.value_or(QStringList()))
        if (on.contains(n))
            names.append(n);
    if (names.isEmpty() || isAdding)
        return;
    isAdding = true;
    restyle();
    QPointer<ExpSuggestSheet> self(this);
    AppModel *model = &app;
    const std::function<void()> added = onAdded;
    AppStores::of(app).feature<ExpensesStore>().addItems(names, [self, model, added](std::optional<qint64> n) {
        if (n) {
            model->toast(I18n::plural(*n, QStringLiteral("פריט אחד נוסף לקטלוג"), QStringLiteral("{0} פריטים נוספו לקטלוג")));
            if (added)
                added();
        }
        // Else the user may try again; a refusal was told.
        if (self) {
            self->isAdding = false;
            self->restyle();
        }
    });
}
