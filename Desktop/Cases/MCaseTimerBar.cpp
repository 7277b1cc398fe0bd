/*
 * Draws the strip of a running case clock and the sheet that asks whether the work still goes on.
 * The strip refreshes itself while visible; when its clock falls due it only raises the asking
 * flag in the shared store. The host listens to that flag and to the timer, and keeps a sheet up
 * only while both are set. Strip and sheet each rearm a one-shot call after every tick and hold
 * its handle in pending, where zero means nothing is scheduled.
 */
#include "Desktop/Cases/MCaseTimerBar.h"

#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CaseSheets.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <utility>

namespace {

struct TimerBarStyle
{
    int padX = 16;
    int padY = 10;
    int gap = 12;
    qreal radius = 12;
    qreal dot = 8;
    Type::Face elapsed = Type::body.at(Type::BOLD);
    Type::Face who = Type::callout.at(Type::SEMIBOLD);
    qreal ask = 13.8; // MLink's nominal size: 11.73 drawn
    int askBefore = 8; // before the question, beyond the bar's gap
    qreal sheetWidth = 440;
    int sheetTop = 10; // over the sheet's body
    int sheetGap = 12; // between its parts
    Type::Face stillName = Type::body;
    Type::Face stillTime = Type::body.at(Type::BOLD);
    Type::Face note = Type::caption;
    std::chrono::milliseconds every{1000};
};

// Built at the first call and shared after that, so the Type faces it copies are not read while
// the program's globals are still being set up.
const TimerBarStyle &barStyle()
{
    static const TimerBarStyle s;
    return s;
}

// Elapsed time is worked out anew from this reading at each tick, so a late tick shows the right
// time and no drift adds up.
qint64 wallNow()
{
    return currentInstant().toMSecsSinceEpoch();
}

// The stamps the question was raised for, kept while the program runs: closing
// the question without an answer does not bring it back for the same stamp.
bool firstAsk(const QString &key)
{
    // One set for all bars, outliving each of them: a bar built again for the same stamp finds its
    // key here and stays quiet.
    static QSet<QString> asked;
    if (asked.contains(key))
        return false;
    asked.insert(key);
    return true;
}

class LiveDot : public QWidget
{
public:
    LiveDot() { setFixedSize(int(barStyle().dot), int(barStyle().dot)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::lw().LW_LIVE_INK.now());
        p.drawEllipse(QRectF(rect()));
    }
};

// An explicit direction is not overridden by the parent's, so the digits keep their order inside a
// right-to-left row.
MText *ltrText(const QString &text, const Type::Face &face, const Color &color)
{
    MText *t = Kit::text(text, face, color, {.verbatim = true});
    t->setLayoutDirection(Qt::LeftToRight);
    return t;
}

} // namespace

// The bar keeps its own copy of the timer, so a timer that changes later needs a new bar.
MCaseTimerBar::MCaseTimerBar(AppModel &app, const CaseTimer &t, std::function<void()> onStop, QWidget *parent)
    : QWidget(parent), app(app), t(t)
{
    const TimerBarStyle &st = barStyle();
    setObjectName(QStringLiteral("timerBar"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(st.padX, st.padY, st.padX, st.padY);
    line->setSpacing(st.gap);
    line->addWidget(new LiveDot);
    elapsed = ltrText(clockElapsed(t, wallNow()), st.elapsed, W::lw().LW_LIVE_INK);
    elapsed->setObjectName(QStringLiteral("elapsed"));
    line->addWidget(elapsed);
    const QString who = t.clientName + u" · " + t.caseName + u" · "
                        + lwFill(QStringLiteral("יחידת חיוב {0} דק׳"), QString::number(t.unitMinutes));
    line->addWidget(Kit::text(who, st.who, W::lw().LW_LIVE_INK, {.verbatim = true}), 1);
    line->addSpacing(st.askBefore);
    auto *link = new MLink(QStringLiteral("עדיין עובדים על התיק?"), st.ask);
    link->setObjectName(QStringLiteral("stillAsk"));
    // A click skips firstAsk(), so the question can be opened again for a stamp that was already
    // asked about.
    link->setAction([&app] { AppStores::of(app).cases().shared().setAsking(true); });
    ask = link;
    line->addWidget(link);
    auto *stop = new MBtn(QStringLiteral("עצירה"), MBtnKind::grey, std::move(onStop));
    stop->setObjectName(QStringLiteral("timerStop"));
    stop->setSmall(true);
    line->addWidget(stop);
    // The flag looked stays false here. The first tick() therefore counts a clock that is due from
    // the start as a change and can still raise the question.
    isDue = clockDue(t, wallNow());
    ask->setVisible(isDue);
}

MCaseTimerBar::~MCaseTimerBar()
{
    // The scheduled call captures this, so it must not outlive the bar.
    if (pending)
        Clock::current().cancelCall(pending);
}

QString MCaseTimerBar::elapsedText() const
{
    return elapsed->text();
}

void MCaseTimerBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Nothing ticked while the bar was hidden, so the text is refreshed at once; tick() also
    // starts the schedule again.
    tick();
}

void MCaseTimerBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The handle is zeroed as it is cancelled, so neither schedule() nor the destructor cancels it
    // a second time.
    if (pending)
        Clock::current().cancelCall(std::exchange(pending, 0));
}

// Cancelling first keeps at most one call waiting, also when showEvent() ticks while an earlier
// call is still pending.
void MCaseTimerBar::schedule()
{
    if (pending)
        Clock::current().cancelCall(pending);
    pending = Clock::current().callAfter(barStyle().every, [this] {
        // This call has fired, so its handle is dropped before tick() reaches schedule(), which
        // would otherwise cancel it.
        pending = 0;
        tick();
    });
}

void MCaseTimerBar::tick()
{
    const qint64 now = wallNow();
    elapsed->setText(clockElapsed(t, now));
    const bool due = clockDue(t, now);
    // True on the first look and whenever the due state flips. A clock that stays due for ten
    // ticks gives true once and false nine times.
    const bool changed = due != isDue || !looked;
    looked = true;
    isDue = due;
    ask->setVisible(due);
    // firstAsk() records the key as it tests it, so it must come last: called for a clock not yet
    // due, it would use up that stamp's one question.
    if (changed && due && firstAsk(clockStampKey(t)))
        AppStores::of(app).cases().shared().setAsking(true);
    // A hidden bar does not rearm; showEvent() takes the ticking up again.
    if (isVisible())
        schedule();
}

void MCaseTimerBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), barStyle().radius), W::lw().LW_LIVE_BG.now());
}

// ---- The question ----

MCaseStillSheet::MCaseStillSheet(AppModel &app, const CaseTimer &t, std::function<void()> onClose,
                             std::function<void()> onKeep, std::function<void(const CaseReply &)> onStopped,
                             QWidget *layer)
    : MSheet(QStringLiteral("עדיין עובדים על התיק?"), barStyle().sheetWidth, std::move(onClose), layer),
      m(new StillSheetModel(app, t))
{
    const TimerBarStyle &st = barStyle();
    setObjectName(QStringLiteral("stillSheet"));
    m->onStopped = std::move(onStopped);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, st.sheetTop, 0, 0);
    col->setSpacing(st.sheetGap);
    auto *top = new QHBoxLayout;
    top->addWidget(Kit::text(t.clientName, st.stillName, W::c().ink, {.verbatim = true}), 1);
    running = ltrText(QString(), st.stillTime, W::c().ink);
    running->setObjectName(QStringLiteral("running"));
    top->addWidget(running);
    col->addLayout(top);
    const QString since = clockHm(m->startMs());
    col->addWidget(Kit::composed(
        [since] { return lwFill(QStringLiteral("השעון רץ מ-{0}. אם עצרתם קודם, אפשר לתקן את השעה."), since); }, st.note,
        W::c().muted, {.lines = 0}));
    at = new MField(QStringLiteral("עצרתי ב-"), QStringLiteral("10:30"));
    at->setObjectName(QStringLiteral("stopAt"));
    at->setLtr(true);
    at->setText(m->at0());
    col->addWidget(at);
    error = Kit::errorText(QString(), st.note, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("error"));
    col->addWidget(error);
    addContent(body);

    auto *buttons = new QWidget;
    auto *actions = new QVBoxLayout(buttons);
    actions->setContentsMargins(0, 0, 0, 0);
    // The hour goes to the model as typed. The button does not close the sheet; a busy state or an
    // error comes back through changed and sync().
    stop = new MBtn(QStringLiteral("עצירה ותיקון השעה"), MBtnKind::blue, [this] { m->stopAt(at->text()); });
    stop->setObjectName(QStringLiteral("stillStop"));
    stop->setWide(true);
    actions->addWidget(stop);
    auto *keep = new MBtn(QStringLiteral("ממשיכים לעבוד"), MBtnKind::ghost, std::move(onKeep));
    keep->setObjectName(QStringLiteral("stillOn"));
    keep->setWide(true);
    actions->addWidget(keep);
    setActions(buttons);
    // Connected once all the widgets exist, because sync() writes to the stop button and the error
    // line.
    connect(m.get(), &StillSheetModel::changed, this, &MCaseStillSheet::sync);
    sync();
    tick();
}

MCaseStillSheet::~MCaseStillSheet()
{
    if (pending)
        Clock::current().cancelCall(pending);
}

void MCaseStillSheet::sync()
{
    stop->setBusy(m->busy());
    error->setText(m->error().value_or(QString()));
    error->setVisible(m->error().has_value());
}

// Runs from the constructor until the destructor cancels it, visible or not. Only the constructor
// and the call itself lead here, and the call zeroes pending first, so no waiting handle is
// overwritten.
void MCaseStillSheet::tick()
{
    running->setText(clockHms(m->startMs(), wallNow()));
    pending = Clock::current().callAfter(barStyle().every, [this] {
        pending = 0;
        tick();
    });
}

MCaseStillHost::MCaseStillHost(AppModel &app, QWidget *over) : QObject(over), app(app), over(over)
{
    connect(&AppStores::of(app).cases().shared(), &CaseHandOver::askingChanged, this, &MCaseStillHost::sync);
    connect(&AppStores::of(app).cases().shared(), &CaseHandOver::timerChanged, this, &MCaseStillHost::sync);
    // The flag may already be up when the host is created, and no signal would then announce it.
    sync();
}

void MCaseStillHost::sync()
{
    CaseHandOver &store = AppStores::of(app).cases().shared();
    if (!store.asking() || !store.timer()) {
        Kit::dispose(sheet.data());
        // Cleared by hand because a QPointer turns null only once the object is destroyed; the
        // test below must not take a disposed sheet for an open one.
        sheet = nullptr;
        return;
    }
    // An open sheet is left alone, so further signals do not wipe the hour being typed.
    if (sheet || !over)
        return;
    AppModel &model = app;
    // Closing only lowers the flag; the sheet is then removed by the sync() that askingChanged
    // triggers. The callbacks hold the store and the model, not the host.
    sheet = new MCaseStillSheet(
        app, *store.timer(), [&store] { store.setAsking(false); }, [&model] { AppStores::of(model).cases().keepTimer(); },
        [&model](const CaseReply &r) { stillStopped(model, r); }, over);
    sheet->show();
}
