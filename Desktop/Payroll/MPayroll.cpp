/*
 * Shows the recorded payroll months and, for users with the edit right, a card to upload a summary
 * report. The payroll store holds the list; showing the page asks for a load, and each change of
 * the list, the user or the language rebuilds the whole content from the present state. A click on
 * a month sets it in the store and then goes to its page, while an upload goes there when the
 * store calls back with the month.
 */
#include "Desktop/Payroll/MPayroll.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/payroll/PayrollRules.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Payroll/PayrollFilePick.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct PayrollPageStyle
{
    qreal cardPad = 22;
    qreal errorPad = 30;
    int columnGap = 16;
    int rowMin = 52;
    int rowGap = 12;
    int textGap = 2;
    Type::Face month = Type::control.at(Type::SEMIBOLD);
    Type::Face second = Type::compact;
    Type::Face empty = Type::caption;
    Type::Face badge{10.54, Type::REGULAR};
    int badgeSide = 9;
    int badgeVertical = 3;
};
const PayrollPageStyle PR_PAGE;

const QString EDIT_RIGHT = QStringLiteral("payroll.edit");

// The form-102 badge of a row: its text on a capsule.
class Badge : public QWidget
{
public:
    // Made without a parent, as the row's layout gives it one when it is added.
    Badge(const QString &text, const Color &ink)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(PR_PAGE.badgeSide, PR_PAGE.badgeVertical, PR_PAGE.badgeSide, PR_PAGE.badgeVertical);
        row->addWidget(Kit::text(text, PR_PAGE.badge, ink, {.verbatim = true}));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // A radius of half the height makes the ends full half circles: a badge 20 high gets a
        // radius of 10.
        p.fillPath(Kit::rounded(QRectF(rect()), height() / 2.0), QColor(W::c().soft));
    }
};

// A month's row: a plain button over its whole rectangle.
class MonthRow : public MHandButton
{
public:
    explicit MonthRow(std::function<void()> action)
    {
        setAction(std::move(action));
        setMinimumHeight(PR_PAGE.rowMin);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }

    // The size follows the texts laid out on the row. Until a layout is set there is nothing to
    // measure, and an invalid size is returned.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // The row draws nothing itself; its labels and the badge are child widgets that paint
    // themselves.
    void paintEvent(QPaintEvent *) override {}
};

class Line : public QWidget
{
public:
    Line() { setFixedHeight(KitSizes::hairline); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().divider));
    }
};

} // namespace

MPayroll::MPayroll(AppModel &app, MRouter &router, QWidget *parent) : QWidget(parent), app(app), router(router)
{
    setObjectName(QStringLiteral("MPayroll"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::payroll).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    PayrollStore &store = AppStores::of(app).feature<PayrollStore>();
    connect(&store, &PayrollStore::listChanged, this, &MPayroll::redraw);
    connect(&app, &AppModel::meChanged, this, &MPayroll::redraw);
    // Needed for the first content: the signals above report only later changes, and the store may
    // already hold a list from an earlier visit.
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MPayroll::~MPayroll()
{
    tasks.release();
}

// Finds a row by the object name it got when built, so the prefix here must match the one used
// there. Null when that month is not on the page.
QWidget *MPayroll::row(const QString &id) const
{
    return findChild<QWidget *>(u"month:" + id);
}

// Asks for the list each time the page is shown, not once when it is built. The answer may come
// after the page has been deleted, hence the guarded pointer and the check before any member is
// touched.
void MPayroll::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const QPointer<MPayroll> self(this);
    AppStores::of(app).feature<PayrollStore>().loadList([self](const QString &message) {
        if (!self)
            return;
        self->error = message;
        self->redraw();
    });
}

// Builds new content every time instead of changing the old, so pointers to rows or cards should
// not be kept across a redraw.
void MPayroll::redraw()
{
    page->setContent(content());
}

QWidget *MPayroll::content()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(PR_PAGE.columnGap);
    // Before the user's record is known there is no card; the connection to meChanged brings it in
    // once the record arrives with the right.
    if (app.me() && app.me()->permissions.contains(EDIT_RIGHT))
        col->addWidget(uploadCard());
    const PayrollStore &store = AppStores::of(app).feature<PayrollStore>();
    // The order decides what a failed load looks like. A list that is already there goes first, so
    // an error on a later load leaves the months on the screen; the message shows only when there
    // is no list, and the loading sign only when there is neither.
    if (store.list()) {
        col->addWidget(monthsCard());
    } else if (error) {
        auto *card = new MCard(PR_PAGE.errorPad);
        card->setObjectName(QStringLiteral("payrollError"));
        card->addWidget(Kit::text(*error, PR_PAGE.empty, W::c().ink, {.verbatim = true, .lines = 0}));
        col->addWidget(card);
    } else {
        col->addWidget(new MLoading);
    }
    col->addStretch(1);
    return w;
}

QWidget *MPayroll::uploadCard()
{
    auto *card = new MCard(PR_PAGE.cardPad);
    card->setObjectName(QStringLiteral("uploadCard"));
    card->addWidget(new MCardHead(QStringLiteral("הסיכום מתוכנת השכר"),
                                  QStringLiteral("מעלים את דוח הסיכום החודשי (PDF, צילום או אקסל) מתוכנת השכר או ממי שמכין לכם תלושים. Pelvo קורא את הסכומים, ואתם בודקים לפני השמירה.")));
    auto *btn = new MBtn(QStringLiteral("העלאת דוח הסיכום"), MBtnKind::grey, [this] { upload(); });
    btn->setObjectName(QStringLiteral("uploadSummary"));
    auto *row = new QHBoxLayout;
    row->addWidget(btn);
    row->addStretch(1);
    card->contentLayout()->addLayout(row);
    return card;
}

// To be called only when the store has a list, since it is read without a check; content() makes
// sure of that.
QWidget *MPayroll::monthsCard()
{
    auto *card = new MCard(PR_PAGE.cardPad);
    card->setObjectName(QStringLiteral("monthsCard"));
    card->addWidget(new MCardHead(QStringLiteral("חודשים שנרשמו")));
    const QList<PayrollMonth> &months = *AppStores::of(app).feature<PayrollStore>().list();
    if (months.isEmpty())
        card->addWidget(Kit::text(QStringLiteral("עוד לא נרשם שכר. מעלים את דוח הסיכום של החודש, והשכר נרשם כהוצאות."),
                                  PR_PAGE.empty, W::c().muted, {.lines = 0}));
    for (qsizetype i = 0; i < months.size(); ++i) {
        // Lines go between rows only: three months get two lines, and a single month gets none.
        if (i > 0)
            card->addWidget(new Line);
        card->addWidget(monthRow(months[i]));
    }
    return card;
}

QWidget *MPayroll::monthRow(const PayrollMonth &m)
{
    // The action holds a copy of the month, because the reference points into the store's list,
    // which can be replaced while the row still exists.
    auto *row = new MonthRow([this, m] { open(m); });
    row->setObjectName(u"month:" + m.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(PR_PAGE.rowGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(PR_PAGE.textGap);
    texts->addWidget(Kit::text(PayrollRules::monthName(m.month), PR_PAGE.month, W::c().ink, {.verbatim = true}));
    const QString second = PayrollRules::employeesText(m.amounts.value(QStringLiteral("employees")))
                           + u" · " + I18n::t(QStringLiteral("עלות")) + u' ' + PayrollRules::prMoney(m.cost);
    texts->addWidget(Kit::text(second, PR_PAGE.second, W::c().muted, {.verbatim = true}));
    line->addLayout(texts);
    line->addStretch(1);
    // The badge depends on the amount first: with 0 due there is none, even if a payment date is
    // set. With 1,200 due and no payment date it gives the date to pay by, and with a payment date
    // it says paid.
    if (m.due102 > Decimal()) {
        const bool paid = !m.paid102At.isEmpty();
        const QString text = paid ? I18n::t(QStringLiteral("102 שולם"))
                                  : I18n::t(QStringLiteral("102 עד {0}"), {PayrollRules::prDayMonth(m.due102Date)});
        auto *badge = new Badge(text, paid ? W::c().ok : W::c().sub);
        badge->setObjectName(QStringLiteral("badge102"));
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    return row;
}

// The file choice and the upload run on after this function returns, and the user may leave the
// page meanwhile. The page and the router are therefore held by guarded pointers; the model is a
// plain pointer and must outlive the task.
void MPayroll::upload()
{
    AppModel *model = &app;
    const QPointer<MRouter> to(&router);
    const QPointer<MPayroll> self(this);
    tasks.start([model, to, self]() -> Task<void> {
        auto picking = PayrollFilePick::pick(self, *model);
        std::optional<PayrollFilePick::Ready> ready = co_await std::move(picking);
        // No file was chosen, so the task ends and the store is not touched.
        if (!ready)
            co_return;
        AppStores::of(*model).feature<PayrollStore>().uploadSummary(ready->bytes, ready->name, [to](const QString &month) {
            // Goes to the month the store reports, which is not known before the upload. If the
            // router is gone by then, the callback does nothing.
            if (to)
                to->go(MScreen::payrollMonth(month));
        });
    });
}

void MPayroll::open(const PayrollMonth &m)
{
    PayrollStore &store = AppStores::of(app).feature<PayrollStore>();
    // Clears any edit left in the store before the month is set, so that it is not carried over to
    // this one. Both steps come before the change of screen, as the route itself carries only the
    // month's key and not the record.
    store.setEdit(std::nullopt);
    store.setMonth(m);
    router.go(MScreen::payrollMonth(m.month));
}
