/*
 * Draws the page of one case from its CaseModel. Showing the page starts a load, and each change
 * the model signals makes redraw() build the whole body anew and then bring the sheets into line.
 * Presses do not alter widgets directly: they call the model or the router, and the result comes
 * back through the next redraw. Child widgets are therefore short-lived, and their handlers keep
 * copies of ids instead of references into the case.
 */
#include "Desktop/Cases/MCase.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseStyle.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Cases/MCaseTimerBar.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QtMath>
#include <QVBoxLayout>

namespace {

// A box filled in one colour, rounded: the closed banner, the draft lines, the
// avatar, the tabs' rule.
class Filled : public QWidget
{
public:
    Filled(const Color &fill, qreal radius) : fill(fill), radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The colour is resolved at paint time through now(), not when the box is made.
        p.fillPath(Kit::rounded(QRectF(rect()), radius), fill.now());
    }

private:
    Color fill;
    qreal radius;
};

// A tab of the tab row: its title over the bar that marks the chosen one.
class TabButton : public MHandButton
{
public:
    // The chosen tab stays chosen when pressed again (a checked button would
    // turn itself off): the page draws its tabs anew when another is chosen.
    TabButton(const QString &title, bool chosen) : on(chosen)
    {
        const CaseStyle &st = caseStyle();
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(st.tabGap);
        col->addWidget(Kit::text(title, chosen ? st.tabOn : st.tabOff, chosen ? W::lw().LW_TRACK : W::c().muted), 0,
                       Qt::AlignHCenter);
        // An unchosen tab gets a bar as well, in the default Color, so the bar takes the same
        // height under each title.
        auto *bar = new Filled(chosen ? W::lw().LW_TRACK : Color(), 0);
        // A widget's height is a whole number, so a fractional thickness is rounded up: 2.25 would
        // become 3, and a thin bar never shrinks to nothing.
        bar->setFixedHeight(qCeil(st.tabBar));
        col->addWidget(bar);
        Kit::speak(this, title);
    }

    // The size comes from the title and bar laid out inside, so a longer title makes a wider tab.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    Speaks speaks() const override { return Speaks::pageTab; }
    bool spokenOn() const override { return on; }

protected:
    // Draws nothing itself: all that is seen of the tab is its two child widgets.
    void paintEvent(QPaintEvent *) override {}

private:
    // Fixed for the button's life; choosing another tab leads to new buttons, not to a change
    // here.
    bool on;
};

// A draft waiting to be issued: the whole yellow line is the button.
class DraftButton : public MHandButton
{
public:
    DraftButton() = default;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Only the background is painted here; the text and the amount are child widgets that
        // draftLine() lays inside.
        p.fillPath(Kit::rounded(QRectF(rect()), caseStyle().draftRadius), W::lw().LW_YEL_BG.now());
    }
};

} // namespace

const CaseStyle &caseStyle()
{
    // Made on first use and kept until the program ends, so callers may hold the reference.
    static const CaseStyle s;
    return s;
}

// Connects to the model before anything is loaded, so no change is missed, and ends with a first
// redraw so that the page has a body before it is shown.
MCase::MCase(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new CaseModel(app, screen.id()))
{
    setObjectName(QStringLiteral("MCase"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The general title stands in until the case is there; redraw() then puts its name.
    page = new MPage(router, MScreen(MScreen::Kind::lcase).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    connect(m.get(), &CaseModel::changed, this, &MCase::redraw);
    // this->router is the member; the bare name would mean the constructor's parameter, which the
    // lambda does not capture.
    connect(m.get(), &CaseModel::goneBack, this, [this] { this->router.back(); });
    connect(m.get(), &CaseModel::openDoc, this, [this](const QString &id) { this->router.go(MScreen::doc(id)); });
    redraw();
}

MCase::~MCase()
{
    // The model is a member and is destroyed after this body, while Qt would cut the connections
    // only later, in the QObject destructor. Cutting them now keeps a late signal from reaching a
    // page that is half gone.
    m->disconnect(this);
}

void MCase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs at each show, not just the first, so coming back to the page asks the model for the
    // case again.
    m->load();
}

void MCase::redraw()
{
    const auto &k = m->lcase();
    page->setTitle(k ? k->name : MScreen(MScreen::Kind::lcase).title());
    QWidget *body = nullptr;
    // The order decides what wins: a case already held stays on screen even when the model also
    // has an error. The error, with its retry, appears only when there is no case, and the loading
    // sign only when there is neither.
    if (k)
        body = content(*k);
    else if (m->error())
        body = new MError(*m->error(), [this] { m->load(); });
    else
        body = new MLoading;
    page->setContent(body);
    // Comes last, so the sheets are matched to the same model state the body was just built from.
    syncSheets();
}

// Adds the parts from top to bottom; those that do not apply are left out altogether, so they
// leave no gap.
QWidget *MCase::content(const LegalCase &c)
{
    const CaseStyle &st = caseStyle();
    auto *col = new QWidget;
    auto *box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(st.gap);
    box->addWidget(headRow(c));
    if (!c.active) {
        auto *banner = new Filled(W::lw().LW_YEL_BG, Kit::CAPSULE);
        banner->setObjectName(QStringLiteral("closedBanner"));
        auto *line = new QHBoxLayout(banner);
        line->setContentsMargins(st.bannerPadX, st.bannerPadY, st.bannerPadX, st.bannerPadY);
        line->addWidget(Kit::text(lwFill(QStringLiteral("התיק נסגר ב-{0}"), caseClosedDate(c)), st.banner,
                                  W::lw().LW_YEL_INK, {.verbatim = true}));
        // The alignment keeps the banner as wide as its text instead of stretching it across the
        // column.
        box->addWidget(banner, 0, Qt::AlignLeading);
    }
    // timing() must be true only while the shared timer exists, because the timer is dereferenced
    // here.
    if (m->timing())
        box->addWidget(new MCaseTimerBar(app, *AppStores::of(app).cases().shared().timer(), [this] { m->toggleTimer(); }));
    if (m->edit())
        box->addWidget(actionRow(c));
    box->addWidget(figures(c));
    // One line for each draft, in the order of the case's documents: draft, issued, draft gives
    // two lines. Documents in another status are passed over.
    for (const CaseDoc &d : c.docs) {
        if (d.status == u"draft")
            box->addWidget(draftLine(d));
    }
    box->addWidget(tabsRow(c));
    box->addWidget(tabBody(c));
    // Takes the spare height, so a short case stays at the top of the page.
    box->addStretch(1);
    return col;
}

QWidget *MCase::headRow(const LegalCase &c)
{
    const CaseStyle &st = caseStyle();
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.headGap);
    auto *avatar = new Filled(W::lw().LW_INDIGO, Kit::CAPSULE);
    avatar->setFixedSize(st.avatar, st.avatar);
    auto *initial = new QHBoxLayout(avatar);
    initial->setContentsMargins(0, 0, 0, 0);
    // Takes the first character of the client's name; an empty name leaves the avatar blank.
    initial->addWidget(Kit::text(c.clientName.left(1), st.avatarText, W::c().white, {.verbatim = true}), 0,
                       Qt::AlignCenter);
    line->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(st.nameLines);
    names->addWidget(Kit::text(c.clientName, st.client, W::c().ink, {.verbatim = true}));
    names->addWidget(Kit::text(c.sub(), st.sub, W::c().muted, {.verbatim = true}));
    // The names take the remaining width, so the avatar keeps its fixed size.
    line->addLayout(names, 1);
    return w;
}

QWidget *MCase::actionRow(const LegalCase &c)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("caseActions"));
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(caseStyle().actionGap);
    // A press only stores a sheet key in the model; the sheet itself is opened through
    // syncSheets(). The key must therefore be one that the sheet code knows, and the same holds
    // for "hours" below.
    auto *issue = new MBtn(QStringLiteral("הפקת מסמכים"), MBtnKind::blue, [this] { m->setSheet(QStringLiteral("issue")); });
    issue->setObjectName(QStringLiteral("issueBtn"));
    line->addWidget(issue);
    auto *hours = new MBtn(QStringLiteral("רישום שעות"), MBtnKind::grey, [this] { m->setSheet(QStringLiteral("hours")); });
    hours->setObjectName(QStringLiteral("hoursBtn"));
    line->addWidget(hours);
    // The clock button is there only for a case that caseClocked() accepts. It is given the
    // running state as it is now, and later changes reach it by being built again.
    if (caseClocked(c)) {
        auto *play = new MCasePlay(m->timing(), [this] { m->toggleTimer(); });
        play->setObjectName(QStringLiteral("casePlay"));
        line->addWidget(play);
    }
    line->addStretch(1);
    return w;
}

QWidget *MCase::figures(const LegalCase &c)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("caseFigs"));
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(caseStyle().figGap);
    // Fees and refunded costs are kept as two figures, never summed, since their captions name
    // different documents and tax treatment. The fee's caption follows c.patur: a receipt alone
    // when it is set, otherwise VAT included and a tax receipt.
    line->addWidget(caseFig(I18n::t(QStringLiteral("שכר טרחה לחיוב")), money(c.unbilled, u"ILS"), W::c().ink,
                           I18n::t(c.patur ? QStringLiteral("קבלה") : QStringLiteral("כולל מע״מ · מס-קבלה"))));
    line->addWidget(caseFig(I18n::t(QStringLiteral("החזר אגרות")), money(c.costs, u"ILS"), W::lw().LW_PASS_INK,
                           I18n::t(QStringLiteral("קבלה בלבד · ללא מס"))));
    return w;
}

QWidget *MCase::draftLine(const CaseDoc &d)
{
    const CaseStyle &st = caseStyle();
    auto *button = new DraftButton;
    button->setObjectName(u"draft:" + d.id);
    // Copied because d refers into the model's case, which may be replaced while the button still
    // exists.
    const QString id = d.id;
    button->setAction([this, id] { router.go(MScreen::doc(id)); });
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(st.draftPadX, st.draftPadY, st.draftPadX, st.draftPadY);
    // The document type is translated first and then filled into the sentence. The stretch gives
    // the text the free width and pushes the amount to the far end.
    line->addWidget(Kit::text(lwFill(QStringLiteral("טיוטה מחכה להפקה: {0}"), I18n::t(d.typeName)), st.draft,
                              W::lw().LW_YEL_INK, {.verbatim = true}),
                    1);
    line->addWidget(new MAmount(lwAmount(d.total), st.draftAmount, Type::SEMIBOLD, W::lw().LW_YEL_INK));
    return button;
}

QWidget *MCase::tabsRow(const LegalCase &c)
{
    const CaseStyle &st = caseStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("caseTabs"));
    KitAccess::markTabList(w, QStringLiteral("לשוניות"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setSpacing(st.tabsGap);
    // tabBody() asks shownTab() too, so the marked tab and the body below it agree.
    const QString shown = m->shownTab();
    for (const CaseTab &t : caseTabs(c)) {
        auto *tab = new TabButton(t.title, t.id == shown);
        tab->setObjectName(u"tab:" + t.id);
        // The handler outlives the loop's t, so it keeps its own copy of the id.
        const QString id = t.id;
        tab->setAction([this, id] { m->setTab(id); });
        line->addWidget(tab);
    }
    line->addStretch(1);
    col->addLayout(line);
    // The rule is added to the outer column rather than to the tabs' line, so it runs the full
    // width, past the last tab.
    auto *rule = new Filled(W::c().divider, 0);
    rule->setFixedHeight(KitSizes::hairline);
    col->addWidget(rule);
    return w;
}

// Three keys have bodies of their own, and whatever else shownTab() returns falls to the work tab,
// so there is always a body to show.
QWidget *MCase::tabBody(const LegalCase &c)
{
    const QString shown = m->shownTab();
    const bool edit = m->edit();
    QWidget *body = nullptr;
    if (shown == u"costs")
        body = costsTab(c, edit);
    else if (shown == u"trust")
        body = trustTab(c, edit);
    else if (shown == u"case")
        body = details(c, edit);
    else
        body = workTab(c, edit);
    // Named after the key, not the body chosen: "costs" gives "body:costs", and a key that fell
    // through to the work tab still appears under its own name.
    body->setObjectName(u"body:" + shown);
    return body;
}
