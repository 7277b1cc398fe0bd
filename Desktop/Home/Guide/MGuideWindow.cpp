/*
 * Shows the guide as a card over its host and keeps it in step with the GuideModel. Controls never
 * change the stage themselves: they call the model, its signals come back to changed(), and that
 * repaints the preview and rebuilds the stage only when shape() differs from what was built.
 * rebuild() throws the old column away and makes the head, bar, page and foot anew, carrying the
 * focus and caret over. Leaving takes the same route: closeGuide() asks the model, and its closed
 * signal tells the host which screen comes next.
 */
#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/MGuidePaper.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Components/TabOrder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef PELVO_WHATSAPP_CHAT
// A build may define its own base address; share() adds a slash, the phone number and the text to
// it.
#define PELVO_WHATSAPP_CHAT "https://wa.me"
#endif

namespace {

// The head's round close button; its action and spoken name are given by head().
class GuideClose : public MHandButton
{
public:
    GuideClose() { setFixedSize(GUIDE_WIN.closeSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Disabled while the model is busy, the whole button is drawn at 45% opacity, cross
        // included.
        if (!isEnabled())
            p.setOpacity(0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(MGD().btn.now());
        // Drawn one pixel in, so the smoothed edge of the circle is not cut off by the widget's
        // bounds.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        Kit::paintIcon(p, Icons::Close(), GUIDE_WIN.closeIcon, W::c().sub.now(), false);
    }
};

} // namespace

// The order matters: signals are connected before the first rebuild, the stage is built before the
// window is shown, and the model is opened last, so that what it reports while loading reaches a
// finished window.
MGuideWindow::MGuideWindow(AppModel &app, GuideModel *guide, OnClose onClose, MGuideOpen open, QWidget *host)
    : QWidget(host), app(app), g(guide), onClose(std::move(onClose)), req(open), box(new QWidget(this))
{
    // Clicks on the backdrop stop here instead of travelling on to the home behind the guide.
    setAttribute(Qt::WA_NoMousePropagation);
    // The window itself must be able to hold the focus, or Escape would not reach keyPressEvent
    // when no field is focused.
    setFocusPolicy(Qt::StrongFocus);
    MTabOrder::setScope(this); // Tab stays inside while the guide is open
    box->setObjectName(QStringLiteral("guideCard"));
    box->setAutoFillBackground(false);
    // box is a plain widget, so its background is painted for it in eventFilter().
    box->installEventFilter(this);
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The guide covers its host completely; the filter keeps it so when the host is resized.
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

    GuideModel &m = *g;
    // Signals that may alter the stage all lead to changed(). They can share one loop because
    // their signatures are the same; a signal of another signature needs its own connect.
    for (auto signal : {&GuideModel::stChanged, &GuideModel::stepChanged, &GuideModel::busyChanged,
                        &GuideModel::errChanged, &GuideModel::errForChanged, &GuideModel::catChanged,
                        &GuideModel::firstChanged, &GuideModel::doneChanged, &GuideModel::entMoreChanged,
                        &GuideModel::taxLeftChanged, &GuideModel::ctaxLeftChanged, &GuideModel::numEditChanged,
                        &GuideModel::typePickChanged, &GuideModel::taxWhyChanged, &GuideModel::termsSwitchChanged,
                        &GuideModel::termsMissingChanged})
        connect(&m, signal, this, &MGuideWindow::changed);
    connect(&m, &GuideModel::itaUrlChanged, this, &MGuideWindow::itaUrlChanged);
    connect(g.get(), &GuideModel::itaWaitChanged, this, &MGuideWindow::changed);
    // The ping goes straight to the switch if the stage has one, without passing through
    // changed().
    connect(g.get(), &GuideModel::termsPingChanged, this, [this] {
        if (termsToggle)
            termsToggle->setPing(g->termsPing());
    });
    // Back from the browser or the phone call: the consent may have been given.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Checks only when the application becomes active while a consent is awaited; other
        // switches between windows cost nothing.
        if (state == Qt::ApplicationActive && g->itaWait())
            g->checkIta();
    });
    connect(g.get(), &GuideModel::takenChanged, this, &MGuideWindow::changed);
    // Connected after changed(), and Qt calls slots in the order they were connected, so the
    // rebuild is already queued when the sheet is shown or removed.
    connect(g.get(), &GuideModel::takenChanged, this, &MGuideWindow::showTaken);
    connect(g.get(), &GuideModel::numLaterChanged, this, &MGuideWindow::changed);
    connect(g.get(), &GuideModel::focusToChanged, this, &MGuideWindow::takeFocusRequest);
    // The model decides when the guide ends; the host gets the next screen, or nothing when it
    // should stay where it is.
    connect(g.get(), &GuideModel::closed, this, [this](const GuideExit &next) {
        if (this->onClose)
            this->onClose(screenOf(next));
    });
    connect(g.get(), &GuideModel::shareReady, this,
            [this](const QString &text, const QString &phone) { share(this->app, text, phone); });
    rebuild();
    // Made again from the guide's state after a change of the language (its step
    // count, choices and notes are words put together as it is made); the focused
    // field and what was typed stay.
    Kit::redoOnLang(this, [this] { rebuild(); });
    show();
    raise();

    // On screen: the name field takes the focus when asked, then the step loads.
    if (req.focusName) {
        // The field is looked up when the timer fires, not before, because a rebuild in those 60
        // ms would have replaced it.
        QTimer::singleShot(60, this, [this] {
            if (QLineEdit *name = field(GuideFocus::name))
                name->setFocus(Qt::OtherFocusReason);
        });
    } else {
        setFocus(Qt::OtherFocusReason);
    }
    g->open();
}

// The disconnect is explicit because QObject drops connections only in its own destructor, after
// this class's members are gone; a signal arriving in between would run changed() on destroyed
// members.
MGuideWindow::~MGuideWindow()
{
    // The model is retired with the window: its work is cancelled, and it goes
    // once that has ended.
    QObject::disconnect(g.get(), nullptr, this, nullptr);
}

// Translates the model's exit into a screen of this program. Only the editor and a single document
// use next.id.
std::optional<MScreen> MGuideWindow::screenOf(const GuideExit &next)
{
    switch (next.to) {
    case GuideExit::To::none:
        return std::nullopt;
    case GuideExit::To::docs:
        return MScreen(MScreen::Kind::docs);
    case GuideExit::To::editor:
        return MScreen::editor(next.id);
    case GuideExit::To::importer:
        return MScreen(MScreen::Kind::importer);
    case GuideExit::To::doc:
        return MScreen::doc(next.id);
    case GuideExit::To::itaConnect:
        return MScreen(MScreen::Kind::itaconnect);
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point out a new exit that lacks a case.
    return std::nullopt;
}

// Tries the chat first and falls back to the clipboard when there is no phone number, the address
// is not valid or it could not be opened.
void MGuideWindow::share(AppModel &app, const QString &text, const QString &chatPhone)
{
    if (!isBlank(chatPhone)) {
        // Encoded before it is joined to the address, so that characters with a meaning in a query
        // stay part of the message: "a&b" becomes "a%26b".
        const QByteArray message = QUrl::toPercentEncoding(text, QByteArray(), "&+=?");
        const QUrl chat(QStringLiteral(PELVO_WHATSAPP_CHAT) + u'/' + chatPhone + QStringLiteral("?text=")
                            + QString::fromLatin1(message),
                        QUrl::StrictMode);
        // Written out fully encoded, so the escapes made above survive. Only a successful opening
        // ends the method here.
        if (chat.isValid() && WebOpen::https(chat.toString(QUrl::FullyEncoded)))
            return;
    }
    // No share picker on this desktop: the text goes to the clipboard.
    if (QClipboard *clip = QGuiApplication::clipboard()) {
        clip->clear();
        clip->setText(text);
    }
    app.toast(QStringLiteral("ההודעה עם הקישור הועתקה"));
}

// Leaves 24 pixels on each side and never exceeds 900 by 620. An area of 1280 by 720 gives the
// full 900 by 620, 800 by 600 gives 752 by 552, and anything under 48 gives 0 rather than a
// negative size.
QSize MGuideWindow::cardSize(const QSize &area)
{
    return QSize(std::max(0, std::min(area.width() - 48, 900)), std::max(0, std::min(area.height() - 48, 620)));
}

void MGuideWindow::layoutCard()
{
    const QSize s = cardSize(size());
    // Centred in the window: at 1280 by 720 the card starts at 190, 50.
    box->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    // The card's round corners clip what lies in it (the preview's panel too).
    box->setMask(QRegion(Kit::rounded(QRectF(box->rect()), 22).toFillPolygon().toPolygon()));
}

void MGuideWindow::resizeEvent(QResizeEvent *)
{
    layoutCard();
    // The layer covers the whole window, not just the card, and no layout holds it, so it is
    // resized by hand.
    if (itaLayer)
        itaLayer->setGeometry(rect());
}

bool MGuideWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Setting the geometry leads to resizeEvent, which places the card again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The fill runs before box handles its own paint event. The event is then passed on as usual,
    // so nothing is swallowed here.
    if (watched == box && event->type() == QEvent::Paint) {
        QPainter p(box);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(box->rect()), GUIDE_WIN.cardRadius), W::c().card.now());
    }
    return QWidget::eventFilter(watched, event);
}

// Paints only what lies behind the card, the backdrop and the shadow; the card's own fill belongs
// to eventFilter().
void MGuideWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillRect(rect(), MGD().backdrop.now());
    const QRectF card = QRectF(box->geometry());
    Kit::paintShadow(p, card, GUIDE_WIN.cardRadius, Kit::Shadow{W::c().shadowLayer, GUIDE_WIN.cardShadowBlur, GUIDE_WIN.cardShadowDrop});
}

// True once the question about payment was answered or a type is already stored.
bool MGuideWindow::answered() const
{
    const GuideState &s = g->st();
    return s.paidAsked || !s.type.isEmpty();
}

qint64 MGuideWindow::totalSteps() const
{
    // The whole "or" is the condition: 3 steps if either side holds, otherwise 2. A stored bizStep
    // keeps the count at 3 even after bizNeeded() turns false, so the bar does not shrink midway.
    return g->st().bizStep || GuideStore::of(app).bizNeeded() ? 3 : 2;
}

QString MGuideWindow::counterText() const
{
    // The finished phrase, numbers included, goes through the translation, not its separate words.
    return I18n::t(QString::number(g->shownStep()) + QStringLiteral(" מתוך ") + QString::number(totalSteps()));
}

// What decides which pieces the stage shows; the stage is rebuilt only when it
// changes, so typing keeps the field it types into.
QString MGuideWindow::shape() const
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
    // Anything that adds, removes or rewords a piece of the stage has to be listed here, or a
    // change of it alone will not rebuild the stage. Text being typed, such as the name or the
    // description, must stay out, or each letter would replace its own field. A flag that is off
    // leaves an empty part, so each keeps its place between the separators.
    QStringList parts{QString::number(m.step()),
                      m.done() ? QStringLiteral("done:") + m.done()->doc.id + u':'
                                     + m.done()->doc.allocationNumber.value_or(QString())
                                     + (m.done()->later ? QStringLiteral(":later") : QString())
                               : QString(),
                      m.busy() ? QStringLiteral("busy") : QString(), m.err().value_or(QString()),
                      m.errFor().value_or(QString()), answered() ? QStringLiteral("a") : QString(), m.type(),
                      m.entMore() ? QStringLiteral("more") : QString(), s.clientId, s.ent, s.pay,
                      s.incVat ? QStringLiteral("vat") : QString(), m.needsTax1() ? QStringLiteral("ctax") : QString(),
                      m.ctaxLeft() ? QStringLiteral("cl") : QString(), m.taxLeft() ? QStringLiteral("tl") : QString(),
                      g->taken() ? QStringLiteral("taken") : QString(),
                      g->numLater() ? QStringLiteral("later") : QString(), m.cat() ? QStringLiteral("cat") : QString(),
                      m.first() ? QStringLiteral("first") : QString(), m.email().isEmpty() ? QString() : QStringLiteral("mail"),
                      s.alloc, m.terms() ? QStringLiteral("terms") : QString(),
                      m.termsMissing() ? QStringLiteral("tm") : QString(), m.typePick() ? QStringLiteral("tp") : QString(),
                      m.numEdit() ? QStringLiteral("ne") : QString(), m.taxWhy() ? QStringLiteral("why") : QString(),
                      g->itaWait() ? QStringLiteral("wait") : QString(), m.phone()};
    // The client suggestions follow the typed name.
    if (m.step() == 1 && isBlank(s.clientId) && !isBlank(s.name)) {
        const QString typed = s.name.trimmed().toLower();
        int n = 0;
        for (const Client &c : GuideStore::of(app).clients()) {
            // The counter comes last in the condition, so only real matches raise it and only the
            // first four enter the shape. Archived clients and an exact match of the typed name
            // are passed over.
            if (c.status != u"archived" && c.name != s.name.trimmed() && c.name.toLower().contains(typed) && n++ < 4)
                parts.append(c.id);
        }
    }
    return parts.join(u'|');
}

void MGuideWindow::changed()
{
    // A repaint is enough for the preview, since the paper reads its data again each time; this is
    // how it follows typing without a rebuild.
    if (sideCol)
        sideCol->update();
    for (const auto &f : std::as_const(fields)) {
        if (f)
            f->update();
    }
    // One rebuild is queued at most, however many signals a single action sends.
    if (shape() == builtShape || rebuildQueued)
        return;
    rebuildQueued = true;
    // Put off to the event loop because the signal may come from a click on a button inside the
    // very column that rebuild() deletes.
    QTimer::singleShot(0, this, [this] {
        rebuildQueued = false;
        // Compared again, since the shape may have returned to what is already on screen.
        if (shape() != builtShape)
            rebuild();
    });
}

// Replaces the whole stage at once. Pointers to its widgets, taken before the call, are no longer
// valid after it.
void MGuideWindow::rebuild()
{
    // Keep the focused field and its caret across the rebuild.
    std::optional<GuideFocus> focused;
    int caret = 0;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (*it && (*it)->edit()->hasFocus()) {
            focused = GuideFocus(it.key());
            caret = (*it)->edit()->cursorPosition();
        }
    }
    // Emptied before the columns are deleted, so that no lookup finds a field on its way out.
    fields.clear();
    delete mainCol;
    delete sideCol;
    // Recorded before the pieces are made; changed() measures every later signal against it.
    builtShape = shape();
    const GuideModel &m = *g;
    mainCol = new QWidget;
    auto *v = guideColumn(0);
    mainCol->setLayout(v);
    v->addWidget(head());
    // Step 0 and the done page stand outside the numbered steps: neither has the bar, nor the
    // paper column below.
    if (!m.done() && m.step() != 0)
        v->addWidget(progress());
    // The page takes all the spare height, which holds the head at the top and the foot at the
    // bottom.
    v->addWidget(content(), 1);
    v->addWidget(foot());
    row->addWidget(mainCol, 1);
    // Shown now, not when the layout gets round to it: a field asked for the
    // focus right after a rebuild must be visible to take it.
    mainCol->show();
    if (!m.done() && m.step() != 0) {
        sideCol = side();
        row->addWidget(sideCol);
    }
    // The same field may be missing from the new stage, and its text may have become shorter: a
    // caret at 7 in a text of 5 letters goes to 5.
    if (focused) {
        if (QLineEdit *e = field(*focused)) {
            e->setFocus(Qt::OtherFocusReason);
            e->setCursorPosition(std::min(caret, int(e->text().size())));
        }
    }
}

// Null when the present stage has no such field, so callers must check.
QLineEdit *MGuideWindow::field(GuideFocus id) const
{
    const auto f = fields.value(int(id));
    return f ? f->edit() : nullptr;
}

void MGuideWindow::takeFocusRequest()
{
    const auto to = g->focusTo();
    // Clearing the request at the end of this method leaves nothing to do if it leads back here.
    if (!to)
        return;
    // The stage may be rebuilt first (a new error shows): focus after it.
    QTimer::singleShot(0, this, [this, id = *to] {
        if (QLineEdit *e = field(id))
            e->setFocus(Qt::OtherFocusReason);
        // Cleared even if the stage had no such field, so that an old request does not linger.
        g->setFocusTo(std::nullopt);
    });
}

// Keeps the sheet in step with the model's taken flag. The sheet's own buttons only change the
// flag, and the sheet is removed when the signal comes back here.
void MGuideWindow::showTaken()
{
    if (!g->taken()) {
        // Closed from its own button: it goes once that click is over.
        if (takenSheet) {
            // Hidden at once for the user, deleted later: the click that led here may still be
            // running inside the sheet's button.
            takenSheet->hide();
            takenSheet->deleteLater();
            takenSheet = nullptr;
        }
        return;
    }
    // A repeated signal must not stack a second sheet over the first.
    if (takenSheet)
        return;
    // Closing leaves the rejected number in place, to be corrected.
    const auto back = [this] {
        g->setTaken(false);
        if (g->focusTo() != GuideFocus::tax)
            g->setFocusTo(GuideFocus::tax);
    };
    auto *sheet = new MSheet(QStringLiteral("המספר הזה כבר רשום ב-Pelvo"), GUIDE_WIN.takenSheet, back, this);
    MText *text = guideText(QStringLiteral("אם זה העסק שלכם, בקשו ממי שפתח אותו להזמין אתכם כבעלים. לא יודעים מי פתח "
                                        "אותו? כתבו לנו ונעזור."),
                         Type::choice.at(Type::REGULAR), W::c().sub);
    text->setContentsMargins(GUIDE_WIN.sheetTextPad);
    sheet->addContent(text);
    auto *acts = guideColumn(GUIDE_WIN.sheetActsGap);
    // The chat is offered only if the signed-in user's record allows it; the back button is there
    // regardless.
    if (app.me() && app.me()->supportWhatsApp) {
        auto *chat = new MBtn(QStringLiteral("צ׳אט אנושי ישיר בוואטסאפ"), MBtnKind::blue, [] {
            if (!SupportChat::shared().open())
                SupportChat::shared().setOpen(true);
        });
        chat->setObjectName(QStringLiteral("takenChat"));
        chat->setWide(true);
        chat->setTall(true);
        acts->addWidget(chat);
    }
    auto *backBtn = new MBtn(QStringLiteral("חזרה"), MBtnKind::grey, back);
    backBtn->setObjectName(QStringLiteral("takenBack"));
    backBtn->setWide(true);
    backBtn->setTall(true);
    acts->addWidget(backBtn);
    sheet->setActions(guideHost(acts));
    sheet->show();
    sheet->raise();
    takenSheet = sheet;
}

// Only asks. The window is left when the model answers with closed, handled in the constructor.
void MGuideWindow::closeGuide()
{
    g->close();
}

void MGuideWindow::escape()
{
    // The topmost layer goes first: one press closes it and leaves the guide open.
    if (itaLayer) {
        closeIta();
        return;
    }
    // Escape must not interrupt work under way, nor close the guide underneath the taken-number
    // sheet or one of the application's own prompts.
    if (g->busy() || g->taken() || app.mfaAsk() || app.pwAsk() || app.businessAsk())
        return;
    if (itaLayer) {
        closeIta();
        return;
    }
    closeGuide();
}

void MGuideWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        escape();
        // Accepted even when escape() chose to do nothing, so the key does not travel on to the
        // widgets behind the guide.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Step 1 and the done page offer a close button, the others a link back. On the done page the
// stretch comes first and pushes the button to the far end; elsewhere the stretch follows it and
// separates it from the counter.
QWidget *MGuideWindow::head()
{
    const GuideModel &m = *g;
    auto *h = new QHBoxLayout;
    h->setContentsMargins(GUIDE_WIN.headPad);
    h->setSpacing(GUIDE_WIN.headGap);
    auto *w = guideHost(h);
    w->setFixedHeight(GUIDE_WIN.headHeight);
    const bool busy = m.busy();
    if (m.done()) {
        h->addStretch(1);
    }
    if (m.done() || m.step() == 1) {
        auto *close = new GuideClose;
        Kit::speak(close, QStringLiteral("סגירה"));
        // Neither leaving nor going back is offered while the model is working.
        close->setEnabled(!busy);
        close->setAction([this] { closeGuide(); });
        headBtn = close;
        h->addWidget(close);
    } else {
        auto *back = new GuideLink(QStringLiteral("חזרה"), W::c().sub, [this] {
            GuideModel &model = *g;
            // After the model has stepped back, open pickers are folded so that the earlier step
            // starts closed. Coming to step 3 without its cat() opens the model again, as foot()
            // reads it there.
            model.back();
            if (model.typePick())
                model.setTypePick(false);
            if (model.numEdit())
                model.setNumEdit(false);
            if (model.step() == 3 && !model.cat())
                model.open();
        });
        back->setEnabled(!busy);
        headBtn = back;
        h->addWidget(back);
    }
    if (!m.done()) {
        h->addStretch(1);
        if (m.step() != 0) {
            counter = new MText(counterText());
            // counterText() has already translated the words, so the label must show them as they
            // are.
            counter->setVerbatim(true);
            counter->setFont(GUIDE_FACES.note);
            counter->setColor(W::c().sub);
            counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            counter->setMinimumWidth(GUIDE_WIN.counterMin);
            h->addWidget(counter);
        }
    }
    return w;
}

QWidget *MGuideWindow::progress()
{
    // Draws fixed numbers handed over at construction; a new step gets a new bar from the rebuild.
    class Bar : public QWidget
    {
    public:
        Bar(qint64 total, qint64 at) : total(total), at(at) { setFixedHeight(GUIDE_WIN.barHeight); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            const GuideWindowStyle &st = GUIDE_WIN;
            // The gaps are taken off before dividing. With 480 pixels, three steps and a gap of 6,
            // each segment is (480 - 12) / 3 = 156 wide, and they start at 0, 162 and 324.
            const qreal w = (width() - st.barGap * (total - 1)) / total;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            for (qint64 i = 1; i <= total; ++i) {
                const QRectF seg = Kit::mirrored(QRectF((i - 1) * (w + st.barGap), st.barTop, w, st.barSegment), width(), rtl);
                // Steps behind are green, the present one has the accent colour and those ahead
                // are plain.
                const Color fill = i < at ? MGD().green : i == at ? W::c().accent : MGD().chip;
                p.fillPath(Kit::rounded(seg, st.barRadius), fill.now());
            }
        }

    private:
        qint64 total;
        qint64 at;
    };
    auto *h = new QHBoxLayout;
    h->setContentsMargins(GUIDE_WIN.pageSide, 0, GUIDE_WIN.pageSide, 0);
    h->addWidget(new Bar(totalSteps(), g->shownStep()));
    return guideHost(h);
}

// Puts the present page in a scroll area that moves only up and down. The done page is tested
// first because it wins over whatever step the model still holds.
QWidget *MGuideWindow::content()
{
    const GuideModel &m = *g;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *v = guideColumn(GUIDE_WIN.stepGap);
    v->setContentsMargins(GUIDE_WIN.pageSide, GUIDE_WIN.pageV, GUIDE_WIN.pageSide, GUIDE_WIN.pageV);
    if (m.done())
        donePage(v);
    else if (m.step() == 1)
        step1(v);
    else if (m.step() == 2)
        step2(v);
    else if (m.step() == 3)
        step3(v);
    else
        itaPage(v);
    // Only an error that names no field is shown at the end of the page; errUnder() places the
    // others beside their field.
    if (m.err() && !m.errFor())
        v->addWidget(guideErr(*m.err()));
    v->addStretch(1);
    auto *inner = guideHost(v);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner);
    // Wrapped texts need more height the narrower the stage: the content asks for
    // the height its width needs, and scrolls past it rather than squeezing.
    class FitHeight : public QObject
    {
    public:
        FitHeight(QWidget *inner, QObject *parent) : QObject(parent), inner(inner) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The viewport's new width decides the height. Without the minimum, a resizable scroll
            // area would squeeze wrapped texts into the visible height instead of scrolling.
            if (event->type() == QEvent::Resize && inner && inner->layout()) {
                const int w = static_cast<QResizeEvent *>(event)->size().width();
                const int h = inner->layout()->totalHeightForWidth(w);
                // totalHeightForWidth gives -1 when the layout's height does not depend on its
                // width. Setting the minimum only when it differs avoids needless layout passes.
                if (h > 0 && inner->minimumHeight() != h)
                    inner->setMinimumHeight(h);
            }
            return false;
        }

    private:
        // Clears itself if the page is deleted before the filter, which lives as long as the
        // scroll area.
        QPointer<QWidget> inner;
    };
    scroll->viewport()->installEventFilter(new FitHeight(inner, scroll));
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, W::c().card.now());
    pal.setColor(QPalette::Base, W::c().card.now());
    scroll->setPalette(pal);
    scroll->viewport()->setPalette(pal);
    scroll->viewport()->setAutoFillBackground(true);
    return scroll;
}

// Makes a field bound to one string of GuideState through a member pointer. The key ties it to its
// error, the id to the focus handling, and a max of 0 means no limit.
GuideField *MGuideWindow::textField(GuideFocus id, const QString &label, const QString &key, QString GuideState::*member,
                                 int max, bool ltr, std::function<void()> submit)
{
    const GuideModel &m = *g;
    auto *f = new GuideField(label, m.st().*member, ltr);
    // Marked only when the present error names this very field.
    f->setBad(m.errFor() == key && m.err());
    if (max > 0)
        f->edit()->setMaxLength(max);
    connect(f, &GuideField::textEdited, this, [this, key, member, max](const QString &text) {
        // The state is copied afresh on each edit, after typedInto(), so answers given elsewhere
        // since the field was built are not overwritten.
        g->typedInto(key);
        GuideState s = g->st();
        s.*member = max > 0 ? text.left(max) : text;
        // The rule of MGuideCard::open(): a name edited by hand no longer stands for the linked
        // client, unless clientMine is set.
        if (member == &GuideState::name && !isBlank(s.clientId) && !s.clientMine)
            s.clientId.clear();
        g->set(s);
    });
    connect(f, &GuideField::submitted, this, std::move(submit));
    // Registered so that rebuild() can carry its focus over and focus requests can find it.
    fields.insert(int(id), f);
    return f;
}

// Adds nothing unless the error belongs to this key, so a step can call it after every field.
void MGuideWindow::errUnder(QVBoxLayout *v, const QString &key)
{
    const GuideModel &m = *g;
    if (m.errFor() == key && m.err())
        v->addWidget(guideErr(*m.err()));
}

// One main button per step, remembered in primary. Its wording follows the state, which works
// because what it depends on is part of shape().
QWidget *MGuideWindow::foot()
{
    const GuideModel &m = *g;
    auto *h = new QHBoxLayout;
    h->setContentsMargins(GUIDE_WIN.pageSide, GUIDE_WIN.footAbove, GUIDE_WIN.pageSide, GUIDE_WIN.footBelow);
    h->setSpacing(GUIDE_WIN.footGap);
    GuideBtn *btn = nullptr;
    if (m.done()) {
        btn = new GuideBtn(QStringLiteral("לבית"), false, [this] { closeGuide(); });
    } else if (m.step() == 1) {
        btn = new GuideBtn(QStringLiteral("המשך"), false, [this] { g->next1(false); });
        btn->setDisabledLook(m.busy());
    } else if (m.step() == 2) {
        btn = new GuideBtn(m.st().full ? QStringLiteral("לעורך המלא") : QStringLiteral("לתצוגה מקדימה"), false,
                        [this] { g->next2(); });
        btn->setDisabledLook(m.busy());
    } else if (m.step() == 3) {
        bool hint = false;
        bool connect = false;
        // The allocation question counts only if the document needs it and the business is not
        // connected already.
        if (m.needs() && !(m.cat() && m.cat()->itaConnected)) {
            QString choice = m.st().alloc;
            // A stored "none" does not hold for a client who has a tax number. The choice then
            // counts as open, so the hint appears and the button looks disabled until another
            // answer is picked.
            if (choice == u"none") {
                for (const Client &c : GuideStore::of(app).clients()) {
                    if (c.id == m.st().clientId && !isBlank(c.taxId))
                        choice.clear();
                }
            }
            hint = isBlank(choice);
            connect = choice == u"connect";
        }
        if (hint)
            h->addWidget(guideText(QStringLiteral("בחרו קודם מה לעשות עם מספר ההקצאה."), GUIDE_FACES.note, W::c().sub));
        // With "connect" chosen the button speaks of connecting rather than issuing; both wordings
        // call go(), and the model tells them apart.
        if (connect) {
            btn = new GuideBtn(QStringLiteral("להתחברות לרשות המיסים"), false, [this] { g->go(); });
            btn->setDisabledLook(m.busy());
        } else {
            // The wording promises sending only when there is an address to send to.
            btn = new GuideBtn(m.email().isEmpty() ? QStringLiteral("הפקה") : QStringLiteral("הפקה ושליחה"), true,
                            [this] { g->go(); });
            btn->setDisabledLook(m.busy() || hint);
        }
    } else {
        // Step 0 has two ways on, opening the authority's page or issuing without the number, so
        // it lays out its own row and returns early.
        btn = new GuideBtn(g->itaWait() ? QStringLiteral("פתיחה שוב") : QStringLiteral("לאזור האישי"), false,
                        [this] { g->itaOpen(); });
        btn->setDisabledLook(m.busy());
        h->addWidget(btn);
        auto *later = new GuideLink(QStringLiteral("לא עכשיו, להפיק בלי מספר"), W::c().sub, [this] { g->itaLater(); });
        later->setObjectName(QStringLiteral("itaLater"));
        h->addWidget(later);
        primary = btn;
        h->addStretch(1);
        return guideHost(h);
    }
    primary = btn;
    h->addWidget(btn);
    h->addStretch(1);
    return guideHost(h);
}

QWidget *MGuideWindow::side()
{
    auto *v = guideColumn(GUIDE_WIN.sideGap);
    v->setContentsMargins(GUIDE_WIN.sidePad);
    v->addWidget(guideText(QStringLiteral("כך זה ייראה"), GUIDE_FACES.caption, W::c().muted));
    // The model may be gone while the paper can still be painted; the guarded pointer then yields
    // an empty document instead of a stale read.
    QPointer<GuideModel> guard(g.get());
    auto *paper = new MGuidePaper(
        [this, guard]() {
            if (!guard)
                return GuidePaperData{};
            // Read at each paint, so a change of the business name shows here without a rebuild.
            const QString biz = BusinessStore::of(app).business() ? BusinessStore::displayName(*BusinessStore::of(app).business()) : QString();
            // Passing numLater() blanks the number on the paper once the user puts it off.
            return guidePaperData(*guard, guard->numLater(), biz);
        },
        GUIDE_WIN.paperBase);
    paper->setObjectName(QStringLiteral("paper"));
    v->addWidget(paper);
    v->addWidget(guideText(QStringLiteral("מתעדכן תוך כדי הקלדה"), GUIDE_FACES.tag.at(Type::REGULAR), W::c().sub));
    v->addStretch(1);
    auto *w = guideHost(v);
    // A fixed width leaves every change of the card's width to the main column.
    w->setFixedWidth(GUIDE_WIN.sideWidth);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    // The column fills itself with its own colour over the card's; the mask set in layoutCard()
    // keeps its corners round.
    pal.setColor(QPalette::Window, W::c().soft.now());
    w->setPalette(pal);
    return w;
}
