/*
 * Shows the line of a running case clock and raises the question whether the user is still
 * working. The bar never opens the question itself: it calls askIfDue on the shared store, and the
 * host follows that store's asking state through askingChanged, putting up one sheet or taking it
 * down. The sheet's own closing and its stop button also go through the store, so asking stays the
 * one place that says whether the sheet belongs on screen.
 */
#include "Mac/LawyersPage/MLwTimerBar.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct TimerBarStyle
{
    int padX = 16;
    int padY = 10;
    qreal radius = 12;
    Type::Face text = Type::control;
    qreal sheetWidth = 440;
    int checkEveryMs = 60 * 1000;
};

const TimerBarStyle &barStyle()
{
    static const TimerBarStyle s;
    return s;
}

} // namespace

MLwTimerBar::MLwTimerBar(AppModel &app, const CaseTimer &t, std::function<void()> onStop, QWidget *parent)
    : QWidget(parent)
{
    const TimerBarStyle &st = barStyle();
    setObjectName(QStringLiteral("timerBar"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(st.padX, st.padY, st.padX, st.padY);
    line->setSpacing(10);
    QStringList who;
    // Either name may be empty; skipping it keeps the dot from standing at an end of the line.
    for (const QString &part : {t.caseName, t.clientName}) {
        if (!part.isEmpty())
            who.append(part);
    }
    line->addWidget(Kit::text(I18n::t(QStringLiteral("השעון רץ: {0}"), {who.join(u" · ")}), st.text,
                              W::lw().LW_LIVE_INK, {.verbatim = true}),
                    1);
    auto *stop = new MBtn(QStringLiteral("עצירה"), MBtnKind::grey, std::move(onStop));
    stop->setObjectName(QStringLiteral("timerStop"));
    stop->setSmall(true);
    line->addWidget(stop);
    // The timer belongs to the bar, so the checks end when the bar is deleted.
    const auto look = [&app] { app.cases().shared().askIfDue(app.nowMs()); };
    auto *every = new QTimer(this);
    every->setInterval(barStyle().checkEveryMs);
    connect(every, &QTimer::timeout, this, look);
    every->start();
    // The repeating timer first fires after a full interval, so this one covers the start, once
    // control is back in the event loop.
    QTimer::singleShot(0, this, look);
}

void MLwTimerBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), barStyle().radius), W::lw().LW_LIVE_BG.now());
}

MLwStillHost::MLwStillHost(AppModel &app, QWidget *over, std::function<void()> stop)
    : QObject(over), app(app), over(over), stop(std::move(stop))
{
    connect(&app.cases().shared(), &MCaseStore::askingChanged, this, &MLwStillHost::sync);
    // The store may already be asking when the host is made, and then no signal would come to say
    // so.
    sync();
}

void MLwStillHost::sync()
{
    MCaseStore &store = app.cases().shared();
    if (!store.asking()) {
        Kit::dispose(shown.data());
        shown = nullptr;
        return;
    }
    // A repeated signal keeps the sheet already up, and a parent that is gone gets none.
    if (shown || !over)
        return;
    // Closing only clears asking; sync then removes the sheet.
    auto *sheet = new MSheet(QStringLiteral("עדיין בתיק?"), barStyle().sheetWidth, [&store] { store.setAsking(false); },
                             over);
    sheet->setObjectName(QStringLiteral("stillSheet"));
    auto *buttons = new QWidget;
    auto *col = new QVBoxLayout(buttons);
    col->setContentsMargins(0, 0, 0, 0);
    auto *goOn = new MBtn(QStringLiteral("ממשיכים לעבוד"), MBtnKind::blue, [this] { this->app.cases().keepTimer(); });
    goOn->setObjectName(QStringLiteral("stillOn"));
    goOn->setWide(true);
    col->addWidget(goOn);
    // The question is withdrawn before stop runs, so the sheet's closing does not depend on what
    // stop does.
    auto *halt = new MBtn(QStringLiteral("עצירת השעון"), MBtnKind::ghost, [this, &store] {
        store.setAsking(false);
        stop();
    });
    halt->setWide(true);
    col->addWidget(halt);
    sheet->setActions(buttons);
    sheet->show();
    shown = sheet;
}
