/*
 * Draws the first-invoice guide as a centred card over its host and feeds the user's input back to
 * the controller. Model and controller signals arrive at changed(), which repaints the live pieces
 * and compares shape() with the string of the last build; if they differ, a queued rebuild()
 * deletes both columns and builds them anew. Widgets on the stage are therefore short-lived: state
 * belongs in the model, and a field is found again through the `fields` map by its GdFocus id.
 * Input goes the other way, through GuideModel's setters or MGuide's steps, whose signals start
 * the next round.
 */
#include "Mac/FirstInvoice/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/models/Client.h"
#include "Core/ui/AppModel.h"
#include "Mac/ClientExtras/MChipsFlow.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/KitIcon.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/FirstInvoice/GuideBody.h"
#include "Mac/FirstInvoice/GuideKit.h"
#include "Mac/FirstInvoice/MGuidePaper.h"
#include "Mac/Lobby/MLobby.h"
#include "Mac/Palette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each pair is the key stored in the answers and the label on its chip. Keys are compared
// literally elsewhere in this code, so a changed key must change there too.
const QList<QPair<QString, QString>> &ENT_MAIN()
{
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("osek_patur"), QStringLiteral("עוסק פטור")},
                                                      {QStringLiteral("osek_murshe"), QStringLiteral("עוסק מורשה")},
                                                      {QStringLiteral("company"), QStringLiteral("חברה בע״מ")}};
    return kinds;
}

// Kinds that entGroup() keeps behind its last chip until they are asked for, or until one of them
// is the current kind.
const QList<QPair<QString, QString>> &ENT_MORE()
{
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("amuta"), QStringLiteral("עמותה")},
                                                      {QStringLiteral("partnership"), QStringLiteral("שותפות")}};
    return kinds;
}

// Payment keys with their labels, in chip order. Two keys carry behaviour: pays() highlights
// "transfer" while nothing is stored, and "cheque" brings up the panel that leads to the full
// editor.
const QList<QPair<QString, QString>> &PAYS()
{
    static const QList<QPair<QString, QString>> methods{
        {QStringLiteral("transfer"), QStringLiteral("העברה בנקאית")}, {QStringLiteral("cash"), QStringLiteral("מזומן")},
        {QStringLiteral("card"), QStringLiteral("כרטיס אשראי")},      {QStringLiteral("bit"), QStringLiteral("ביט או פייבוקס")},
        {QStringLiteral("cheque"), QStringLiteral("צ׳ק")},            {QStringLiteral("other"), QStringLiteral("אחר")}};
    return methods;
}

// Wraps a layout in a widget with no parent yet. The widget owns the layout from here on, and the
// caller must add the widget to another layout, or it is never deleted.
QWidget *hostOf(QLayout *layout)
{
    auto *w = new QWidget;
    w->setLayout(layout);
    return w;
}

// The margins are zeroed because a new layout otherwise takes the style's own margins, which would
// add up at each level of nesting. Callers that want padding set it afterwards.
QVBoxLayout *column(int spacing)
{
    auto *v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return v;
}

// A chip group: its label, the chips in a wrapping row, its error.
QWidget *chipGroup(const QString &label, const std::optional<QString> &err, const QList<QWidget *> &chips)
{
    auto *v = column(8);
    auto *caption = new MText(label);
    caption->setFont(11.05, 400);
    caption->setColor(W::c().sub);
    v->addWidget(caption);
    auto *flowHost = new QWidget;
    MChipsFlow *flow = gdFlow(flowHost);
    for (QWidget *chip : chips)
        flow->addWidget(chip);
    v->addWidget(flowHost);
    if (err)
        v->addWidget(gdErr(*err));
    return hostOf(v);
}

// The round close button of the head row, painted by hand from palette colours that are read at
// each paint.
class GdClose : public MHandButton
{
public:
    GdClose() { setFixedSize(38, 38); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (!isEnabled())
            p.setOpacity(0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(MGD().btn.now());
        // One pixel is kept free on each side, so the smoothed edge of the circle is not cut off
        // by the widget's bounds.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        Kit::paintIcon(p, Icons::Close(), QRectF(10, 10, 18, 18), W::c().sub.now(), false);
    }
};

} // namespace

// Expects a guide that is already constructed. The order matters: the signals are connected before
// the first rebuild(), and the rebuild comes before the focus request and the guide's start, so
// that fields exist by the time either needs them.
MGuideWindow::MGuideWindow(AppModel &app, MGuide *guide, MGuideOpen open, QWidget *host)
    : QWidget(host), app(app), g(guide), req(open), box(new QWidget(this))
{
    // While the window lives, the guide is its child; the destructor deals with a guide that still
    // has tasks running.
    g->setParent(this);
    // Clicks on the backdrop stop here instead of travelling up to the host that the guide covers.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    box->setObjectName(QStringLiteral("guideCard"));
    box->setAutoFillBackground(false);
    // The card's background is painted from eventFilter(), so the plain QWidget needs no subclass.
    box->installEventFilter(this);
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The window covers its host entirely, and the filter on the host makes it follow later
    // resizes.
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

    GuideModel &m = g->model();
    // These signals share one member-pointer type, so a single loop can connect them. A model
    // property that affects the stage needs its signal here as well as its value in shape(); with
    // just one of the two, the screen stays as it was.
    for (auto signal : {&GuideModel::stChanged, &GuideModel::stepChanged, &GuideModel::busyChanged,
                        &GuideModel::errChanged, &GuideModel::errForChanged, &GuideModel::catChanged,
                        &GuideModel::firstChanged, &GuideModel::doneChanged, &GuideModel::entMoreChanged,
                        &GuideModel::taxLeftChanged, &GuideModel::ctaxLeftChanged, &GuideModel::numEditChanged})
        connect(&m, signal, this, &MGuideWindow::changed);
    connect(g, &MGuide::takenChanged, this, &MGuideWindow::changed);
    // `taken` has two effects: it is part of shape(), and it also opens the sheet, which lies
    // above the stage and is not part of a rebuild.
    connect(g, &MGuide::takenChanged, this, &MGuideWindow::showTaken);
    connect(g, &MGuide::numLaterChanged, this, &MGuideWindow::changed);
    connect(g, &MGuide::focusToChanged, this, &MGuideWindow::takeFocusRequest);
    rebuild();
    show();
    raise();

    // On screen: the name field takes the focus when asked, then the step loads.
    if (req.focusName) {
        // The field is looked up when the timer fires, not now, because a rebuild within those 60
        // ms would have replaced it. With the window as context object, the timer is dropped if
        // the window goes first.
        QTimer::singleShot(60, this, [this] {
            if (QLineEdit *name = field(GdFocus::name))
                name->setFocus(Qt::OtherFocusReason);
        });
    } else {
        setFocus(Qt::OtherFocusReason);
    }
    // The detached task may get its turn after the guide is gone, so it holds a guarded pointer
    // and ends quietly when that is null.
    QPointer<MGuide> guard(g);
    app.detached([guard]() -> Task<void> {
        if (!guard)
            co_return;
        auto starting = guard->start();
        co_await std::move(starting);
    });
}

MGuideWindow::~MGuideWindow()
{
    // The guide can outlive the window while its tasks finish. Its signals and the model's are cut
    // first, so that a late change does not call into a window that is being destroyed.
    QObject::disconnect(g, nullptr, this, nullptr);
    QObject::disconnect(&g->model(), nullptr, this, nullptr);
    reapWhenIdle(app, g, [](QObject *guide) { return !static_cast<MGuide *>(guide)->idle(); });
}

// Leaves 24 pixels on each side, caps the card at 900 by 620 and never goes below zero. An area of
// 1000 by 600 gives 900 by 552; one of 40 by 40 gives an empty card rather than a negative size.
QSize MGuideWindow::cardSize(const QSize &area)
{
    return QSize(std::max(0, std::min(area.width() - 48, 900)), std::max(0, std::min(area.height() - 48, 620)));
}

void MGuideWindow::layoutCard()
{
    const QSize s = cardSize(size());
    box->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    // The card's round corners clip what lies in it (the preview's panel too).
    box->setMask(QRegion(Kit::rounded(QRectF(box->rect()), 22).toFillPolygon().toPolygon()));
}

void MGuideWindow::resizeEvent(QResizeEvent *)
{
    layoutCard();
}

// Serves two watched objects: the host, for its size, and the card, for its background. Neither
// event is consumed, so both widgets go on to handle it themselves.
bool MGuideWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == box && event->type() == QEvent::Paint) {
        // A filter sees the paint event before the card does, so this fill lies beneath the child
        // widgets.
        QPainter p(box);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(box->rect()), 22), W::c().card.now());
    }
    return QWidget::eventFilter(watched, event);
}

void MGuideWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillRect(rect(), MGD().backdrop.now());
    const QRectF card = QRectF(box->geometry());
    // The shadow is painted by the window, since it falls outside the card and the card's mask
    // would cut it away.
    Kit::paintShadow(p, card, 22, Kit::Shadow{Color::fixed(0x40000000), 30, QPointF(0, 24)});
}

// Tells whether the paid question counts as answered. A document type that is already set is an
// answer too, so a guide that opens with a type shows its chip selected without a click.
bool MGuideWindow::answered() const
{
    const GuideState &s = g->model().st();
    return s.paidAsked || !s.type.isEmpty();
}

// The business step makes it three steps. `bizStep` in the answers is enough by itself, so the
// count stays at three even when guideBizNeeded() is false.
qint64 MGuideWindow::totalSteps() const
{
    return g->model().st().bizStep || app.guideBizNeeded() ? 3 : 2;
}

QString MGuideWindow::counterText() const
{
    return I18n::t(QString::number(g->model().shownStep()) + QStringLiteral(" מתוך ") + QString::number(totalSteps()));
}

// What decides which pieces the stage shows; the stage is rebuilt only when it
// changes, so typing keeps the field it types into.
QString MGuideWindow::shape() const
{
    // Unset flags still add an empty part, so the leading parts keep their places and two
    // different flags cannot produce the same string. Typed texts such as the description and the
    // amount are left out on purpose; the e-mail counts just as present or absent, which costs one
    // rebuild when it appears and not one for each letter.
    const GuideModel &m = g->model();
    const GuideState &s = m.st();
    QStringList parts{QString::number(m.step()), m.done() ? QStringLiteral("done") : QString(),
                      m.busy() ? QStringLiteral("busy") : QString(), m.err().value_or(QString()),
                      m.errFor().value_or(QString()), answered() ? QStringLiteral("a") : QString(), m.type(),
                      m.entMore() ? QStringLiteral("more") : QString(), s.clientId, s.ent, s.pay,
                      s.incVat ? QStringLiteral("vat") : QString(), m.needsTax1() ? QStringLiteral("ctax") : QString(),
                      m.ctaxLeft() ? QStringLiteral("cl") : QString(), m.taxLeft() ? QStringLiteral("tl") : QString(),
                      g->taken() ? QStringLiteral("taken") : QString(),
                      g->numLater() ? QStringLiteral("later") : QString(), m.cat() ? QStringLiteral("cat") : QString(),
                      m.first() ? QStringLiteral("first") : QString(), m.email().isEmpty() ? QString() : QStringLiteral("mail"),
                      s.alloc};
    // The client suggestions follow the typed name.
    if (m.step() == 1 && isBlank(s.clientId) && !isBlank(s.name)) {
        // The filter must stay the same as the one in step1(), or the chips shown would no longer
        // match the typed name.
        const QString typed = s.name.trimmed().toLower();
        int n = 0;
        for (const Client &c : app.guideClients()) {
            // The counter stands last in the condition, so it counts matches and not clients: with
            // seven matches, the first four ids are added, the same four that step1() shows.
            if (c.status != u"archived" && c.name != s.name.trimmed() && c.name.toLower().contains(typed) && n++ < 4)
                parts.append(c.id);
        }
    }
    return parts.join(u'|');
}

// Runs on each model or controller change. Repainting is cheap and happens each time, which keeps
// the preview live while typing; the rebuild is kept for a changed shape.
void MGuideWindow::changed()
{
    // The done page and step 0 have no side column.
    if (sideCol)
        sideCol->update();
    for (const auto &f : std::as_const(fields)) {
        if (f)
            f->update();
    }
    if (shape() == builtShape || rebuildQueued)
        return;
    // The signal often comes from inside a click or key handler of a widget that rebuild() would
    // delete, so the work waits until the event loop is back. The flag also folds several signals
    // in a row, such as an error and its field, into one rebuild.
    rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued = false;
        // The shape may have returned to its old value in the meantime, and then the stage can
        // stay.
        if (shape() != builtShape)
            rebuild();
    });
}

void MGuideWindow::rebuild()
{
    // Keep the focused field and its caret across the rebuild.
    std::optional<GdFocus> focused;
    int caret = 0;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (*it && (*it)->edit()->hasFocus()) {
            focused = GdFocus(it.key());
            caret = (*it)->edit()->cursorPosition();
        }
    }
    // The map is emptied before the widgets are deleted; the builders called below fill it again
    // with the new ones.
    fields.clear();
    delete mainCol;
    delete sideCol;
    // Recorded before building, so the string describes the state that the new widgets are made
    // from.
    builtShape = shape();
    const GuideModel &m = g->model();
    mainCol = new QWidget;
    auto *v = column(0);
    mainCol->setLayout(v);
    v->addWidget(head());
    // Step 0 is the tax-authority page. It stands outside the counted steps, so it has neither a
    // progress bar nor a preview.
    if (!m.done() && m.step() != 0)
        v->addWidget(progress());
    v->addWidget(content(), 1);
    v->addWidget(foot());
    row->addWidget(mainCol, 1);
    if (!m.done() && m.step() != 0) {
        sideCol = side();
        row->addWidget(sideCol);
    }
    if (focused) {
        // The new stage may lack that field, for instance after a step change; the focus is then
        // not restored.
        if (QLineEdit *e = field(*focused)) {
            e->setFocus(Qt::OtherFocusReason);
            // The rebuilt text can be shorter than the old one: a caret at 7 in a text of 4
            // characters goes to 4.
            e->setCursorPosition(std::min(caret, int(e->text().size())));
        }
    }
}

// Returns null for a field that the current stage does not show, so callers must check. The result
// is good until the next rebuild and should not be stored.
QLineEdit *MGuideWindow::field(GdFocus id) const
{
    const auto f = fields.value(int(id));
    return f ? f->edit() : nullptr;
}

void MGuideWindow::takeFocusRequest()
{
    const auto to = g->focusTo();
    if (!to)
        return;
    // The stage may be rebuilt first (a new error shows): focus after it.
    QTimer::singleShot(0, this, [this, id = *to] {
        if (QLineEdit *e = field(id))
            e->setFocus(Qt::OtherFocusReason);
        // Cleared even when the field was not found, so an old request does not linger. An empty
        // value coming back through the signal ends at the check above.
        g->setFocusTo(std::nullopt);
    });
}

void MGuideWindow::showTaken()
{
    if (!g->taken()) {
        delete takenSheet;
        return;
    }
    // A repeated signal while the sheet is open does not stack a second one.
    if (takenSheet)
        return;
    const auto back = [this] {
        g->setTaken(false);
        g->setFocusTo(GdFocus::tax);
    };
    auto *sheet = new MSheet(QStringLiteral("המספר הזה כבר רשום ב-Pelvo"), 440, back, this);
    sheet->addContent(gdText(QStringLiteral("אם זה העסק שלכם, בקשו ממי שפתח אותו להזמין אתכם כבעלים. לא יודעים מי פתח "
                                            "אותו? כתבו לנו ונעזור."),
                             12.325, 400, W::c().ink));
    auto *acts = column(8);
    acts->addWidget(new GdBtn(QStringLiteral("חזרה"), false, back));
    sheet->setActions(hostOf(acts));
    sheet->show();
    sheet->raise();
    takenSheet = sheet;
}

void MGuideWindow::closeGuide()
{
    g->close();
}

// Escape peels off one layer at a time. It does nothing during a server operation, under the taken
// sheet or while the app has a prompt of its own open; with the consent page showing it closes
// just that page, and the next press closes the guide.
void MGuideWindow::escape()
{
    if (g->model().busy() || g->taken() || app.mfaAsk() || app.pwAsk() || app.businessAsk())
        return;
    if (g->model().itaUrl()) {
        g->model().setItaUrl(std::nullopt);
        return;
    }
    closeGuide();
}

void MGuideWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        escape();
        // Accepted even when escape() chose to do nothing; otherwise the key would go on to the
        // host behind the guide.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The row holds one button, close or back, and the step counter. On the done page a stretch comes
// first and pushes the close button to the far end; in step 1 the button leads and the counter
// takes the far end.
QWidget *MGuideWindow::head()
{
    const GuideModel &m = g->model();
    auto *h = new QHBoxLayout;
    h->setContentsMargins(26, 14, 26, 0);
    h->setSpacing(12);
    auto *w = hostOf(h);
    w->setFixedHeight(52);
    const bool busy = m.busy();
    if (m.done()) {
        h->addStretch(1);
    }
    if (m.done() || m.step() == 1) {
        auto *close = new GdClose;
        close->setAccessibleName(I18n::t(QStringLiteral("סגירה")));
        // `busy` is part of shape(), so the row is rebuilt, and the button enabled again, when the
        // operation ends.
        close->setEnabled(!busy);
        close->setAction([this] { closeGuide(); });
        headBtn = close;
        h->addWidget(close);
    } else {
        auto *back = new GdLink(QStringLiteral("חזרה"), W::c().sub, [this] {
            GuideModel &model = g->model();
            // The step changes first, then the open pickers are closed, so the earlier step does
            // not appear with a choice half open.
            model.back();
            if (model.typePick())
                model.setTypePick(false);
            if (model.numEdit())
                model.setNumEdit(false);
            // Step 3 reads the tax-authority connection from the catalog, so landing there without
            // a catalog starts loading it. The task holds a guarded pointer, as in the
            // constructor.
            if (model.step() == 3 && !model.cat()) {
                QPointer<MGuide> guard(g);
                app.detached([guard]() -> Task<void> {
                    if (!guard)
                        co_return;
                    auto preparing = guard->prep3();
                    co_await std::move(preparing);
                });
            }
        });
        back->setEnabled(!busy);
        headBtn = back;
        h->addWidget(back);
    }
    if (!m.done()) {
        h->addStretch(1);
        if (m.step() != 0) {
            counter = new MText(counterText());
            // counterText() has already been translated, so the label takes the text as it is.
            counter->setVerbatim(true);
            counter->setFont(11.475, 400);
            counter->setColor(W::c().sub);
            counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            counter->setMinimumWidth(60);
            h->addWidget(counter);
        }
    }
    return w;
}

QWidget *MGuideWindow::progress()
{
    class Bar : public QWidget
    {
    public:
        Bar(qint64 total, qint64 at) : total(total), at(at) { setFixedHeight(8); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            // The gaps are 6 pixels wide. With 3 steps and a width of 312, each segment is (312 -
            // 12) / 3 = 100 wide, and they start at 0, 106 and 212. The total is 2 or 3, so the
            // division is sound.
            const qreal w = (width() - 6.0 * (total - 1)) / total;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            for (qint64 i = 1; i <= total; ++i) {
                // Mirrored in a right-to-left layout, so that the first step lies on the right,
                // where reading starts.
                const QRectF seg = Kit::mirrored(QRectF((i - 1) * (w + 6), 4, w, 4), width(), rtl);
                // At step 2 of 3, the first segment is green, the second has the accent colour and
                // the third stays in the chip colour.
                const Color fill = i < at ? MGD().green : i == at ? W::c().accent : MGD().chip;
                p.fillPath(Kit::rounded(seg, 2), fill.now());
            }
        }

    private:
        qint64 total;
        qint64 at;
    };
    auto *h = new QHBoxLayout;
    h->setContentsMargins(30, 0, 30, 0);
    h->addWidget(new Bar(totalSteps(), g->model().shownStep()));
    return hostOf(h);
}

// Picks the page and puts it in a scroll area, for cards too low to show it whole. A finished
// document wins over the step number, and a step other than 1, 2 or 3 gives the tax-authority
// page.
QWidget *MGuideWindow::content()
{
    const GuideModel &m = g->model();
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *v = column(16);
    v->setContentsMargins(30, 20, 30, 20);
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
    // An error that names a field is shown beneath that field by the page itself; one without a
    // field would otherwise be seen nowhere.
    if (m.err() && !m.errFor())
        v->addWidget(gdErr(*m.err()));
    v->addStretch(1);
    auto *inner = hostOf(v);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner);
    // The scroll area and its viewport fill their own background, so both take the card's colour
    // to blend with the card behind them.
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, W::c().card.now());
    pal.setColor(QPalette::Base, W::c().card.now());
    scroll->setPalette(pal);
    scroll->viewport()->setPalette(pal);
    scroll->viewport()->setAutoFillBackground(true);
    return scroll;
}

// Builds a field bound to one member of the answers. `key` is the name the model uses in errFor(),
// `id` the handle for focus, and a `max` of 0 means no length limit. The field is registered in
// `fields`, so a second field with the same id on one page would hide the first.
GdField *MGuideWindow::textField(GdFocus id, const QString &label, const QString &key, QString GuideState::*member,
                                 int max, bool ltr, std::function<void()> submit)
{
    const GuideModel &m = g->model();
    auto *f = new GdField(label, m.st().*member, ltr);
    f->setBad(m.errFor() == key && m.err());
    if (max > 0)
        f->edit()->setMaxLength(max);
    connect(f, &GdField::textEdited, this, [this, key, member, max](const QString &text) {
        // The error is cleared before the answers are copied. The copy is then written back whole,
        // so one taken earlier could undo what typedInto() changed.
        g->typedInto(key);
        GuideState s = g->model().st();
        s.*member = max > 0 ? text.left(max) : text;
        // Typing over the name of a chosen client drops the link to it, so the new name is not
        // attached to the old client's id; `clientMine` exempts the answer from this. Without an
        // id, the suggestions can appear again.
        if (member == &GuideState::name && !isBlank(s.clientId) && !s.clientMine)
            s.clientId.clear();
        g->model().set(s);
    });
    connect(f, &GdField::submitted, this, std::move(submit));
    fields.insert(int(id), f);
    return f;
}

// Adds nothing unless the current error names this key, so pages can call it beneath each field
// without a check.
void MGuideWindow::errUnder(QVBoxLayout *v, const QString &key)
{
    const GuideModel &m = g->model();
    if (m.errFor() == key && m.err())
        v->addWidget(gdErr(*m.err()));
}

QWidget *MGuideWindow::entGroup()
{
    const GuideModel &m = g->model();
    // Without a stored answer, the controller's ent() supplies the selected chip.
    const QString current = isBlank(m.st().ent) ? g->ent() : m.st().ent;
    // If the current kind is one of the extra ones, they are shown at once; the selection would
    // otherwise be hidden behind the last chip.
    const bool more = m.entMore() || current == u"amuta" || current == u"partnership";
    QList<QWidget *> chips;
    for (const auto &[key, label] : ENT_MAIN())
        chips.append(new GdChip(label, key == current, false, [this, k = key] { g->pickEnt(k); }));
    if (more) {
        for (const auto &[key, label] : ENT_MORE())
            chips.append(new GdChip(label, key == current, false, [this, k = key] { g->pickEnt(k); }));
    } else {
        // This chip stores no kind and is never shown as selected: it just reveals the others, and
        // the rebuild that follows replaces it.
        chips.append(new GdChip(QStringLiteral("אחר"), false, false, [this] { g->model().setEntMore(true); }));
    }
    return chipGroup(QStringLiteral("סוג העסק"),
                     m.errFor() == u"ent" ? m.err() : std::nullopt, chips);
}

QWidget *MGuideWindow::pays()
{
    // The default is for display: a blank `pay` shows the transfer chip as selected, but nothing
    // is written to the answers until a chip is clicked.
    const QString current = isBlank(g->model().st().pay) ? QStringLiteral("transfer") : g->model().st().pay;
    auto *host = new QWidget;
    MChipsFlow *flow = gdFlow(host);
    for (const auto &[key, label] : PAYS()) {
        flow->addWidget(new GdChip(label, key == current, false, [this, k = key] {
            GuideState s = g->model().st();
            s.pay = k;
            g->model().set(s);
        }));
    }
    return host;
}

// The way out for cheque payments. It appears both in step 1 and in step 3: in step 1 the answers
// still have to go through next1(), with its flag for the full editor, while later the guide goes
// to the editor directly.
QWidget *MGuideWindow::cheque()
{
    auto *v = column(10);
    v->setContentsMargins(0, 14, 0, 14);
    v->addWidget(gdText(QStringLiteral("לצ׳ק צריך כלי מלא יותר, עם פרטי הבנק של הצ׳ק. ממשיכים בתוכנה המלאה, ומה שכבר כתבתם עובר איתכם."),
                        12.325, 400, W::c().ink));
    auto *go = new GdBtn(QStringLiteral("המשך לתוכנה המלאה"), false, [this] {
        if (g->model().step() == 1)
            g->next1(true);
        else
            g->toEditor();
    });
    go->setDisabledLook(g->model().busy());
    v->addWidget(go, 0, Qt::AlignLeading);
    return hostOf(v);
}

void MGuideWindow::step1(QVBoxLayout *v)
{
    const GuideModel &m = g->model();
    const GuideState &s = m.st();
    const auto submit = [this] { g->next1(false); };
    if (m.anon() || app.guideBizNeeded())
        v->addWidget(entGroup());
    // Both receipt types mean that money has come in, so the paid chip is derived from the type
    // rather than stored separately.
    const bool receiptKind = m.type() == u"tax_receipt" || m.type() == u"receipt";
    const bool ans = answered();
    v->addWidget(chipGroup(QStringLiteral("הלקוח כבר שילם?"), m.errFor() == u"paid" ? m.err() : std::nullopt,
                           {new GdChip(QStringLiteral("כן"), ans && receiptKind, false, [this] { g->pickPaid(true); }),
                            new GdChip(QStringLiteral("עוד לא"), ans && !receiptKind, false,
                                       [this] { g->pickPaid(false); })}));
    if (ans && receiptKind) {
        auto *pv = column(8);
        pv->addWidget(gdText(QStringLiteral("איך שילם?"), 11.05, 400, W::c().sub));
        pv->addWidget(pays());
        if (s.pay == u"cheque")
            pv->addWidget(cheque());
        v->addWidget(hostOf(pv));
    }
    QString heading = QStringLiteral("עבור מי המסמך, ועל סך כמה?");
    if (ans) {
        heading = m.type() == u"receipt"    ? QStringLiteral("עבור מי הקבלה, ועל סך כמה?")
                  : m.type() == u"proforma" ? QStringLiteral("עבור מי חשבון העסקה, ועל סך כמה?")
                                            : QStringLiteral("עבור מי החשבונית, ועל סך כמה?");
    }
    v->addWidget(gdText(heading, 20.4, 700, W::c().ink));

    auto *nameBox = column(0);
    nameBox->addWidget(textField(GdFocus::name, QStringLiteral("שם הלקוח"), QStringLiteral("name"), &GuideState::name,
                                 200, false, submit));
    errUnder(nameBox, QStringLiteral("name"));
    nameBox->addWidget(gdHint(QStringLiteral("הפרטים משמשים רק למסמכים שלכם.")));
    v->addWidget(hostOf(nameBox));

    // Client suggestions.
    if (isBlank(s.clientId) && !isBlank(s.name)) {
        const QString typed = s.name.trimmed();
        QList<Client> found;
        for (const Client &c : app.guideClients()) {
            if (c.status != u"archived" && c.name != typed && c.name.toLower().contains(typed.toLower()))
                found.append(c);
        }
        // Five or more matches are cut to the first four, in the order of the client list.
        if (found.size() >= 5)
            found = found.mid(0, 4);
        if (!found.isEmpty()) {
            auto *host = new QWidget;
            host->setObjectName(QStringLiteral("suggestions"));
            MChipsFlow *flow = gdFlow(host);
            for (const Client &c : found)
                flow->addWidget(new GdChip(c.name, false, true, [this, c] { g->pickClient(c); }));
            v->addWidget(host);
        }
    }

    auto *contactBox = column(0);
    contactBox->addWidget(textField(GdFocus::contact, QStringLiteral("דוא״ל או נייד, לשליחה"), QStringLiteral("contact"),
                                    &GuideState::contact, 200, true, submit));
    errUnder(contactBox, QStringLiteral("contact"));
    contactBox->addWidget(gdHint(QStringLiteral("אפשר גם בלי. אז תקבלו קישור לשלוח בעצמכם.")));
    v->addWidget(hostOf(contactBox));

    auto *descBox = column(0);
    GdField *desc = textField(GdFocus::desc, QStringLiteral("על מה?"), QStringLiteral("desc"), &GuideState::desc, 300,
                              false, submit);
    desc->setPlaceholder(QStringLiteral("לדוגמה: עיצוב לוגו"));
    descBox->addWidget(desc);
    errUnder(descBox, QStringLiteral("desc"));
    v->addWidget(hostOf(descBox));

    auto *amountRow = new QHBoxLayout;
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(12);
    // The amount is the one field of this page without a length limit.
    GdField *amount = textField(GdFocus::amount, QStringLiteral("סכום (₪)"), QStringLiteral("amount"),
                                &GuideState::amount, 0, true, submit);
    amount->setMaximumWidth(280);
    amountRow->addWidget(amount, 0, Qt::AlignBottom);
    // The switch makes sense just for a business that charges VAT and a document that shows it; a
    // plain receipt does not get one.
    if (m.vatBiz() && m.type() != u"receipt") {
        // Shared by the switch and its caption, so a click on either flips the same answer. It
        // reads the current state at the click and not the one from when the page was built.
        const auto flip = [this] {
            GuideState st = g->model().st();
            st.incVat = !st.incVat;
            g->model().set(st);
        };
        auto *sw = new GdSwitch(s.incVat, flip);
        sw->setObjectName(QStringLiteral("vatSwitch"));
        amountRow->addWidget(sw, 0, Qt::AlignBottom);
        amountRow->addWidget(new GdLink(QStringLiteral("כולל מע״מ"), W::c().ink, flip), 0, Qt::AlignBottom);
    }
    amountRow->addStretch(1);
    auto *amountBox = column(0);
    amountBox->addLayout(amountRow);
    errUnder(amountBox, QStringLiteral("amount"));
    v->addWidget(hostOf(amountBox));

    // The client's tax number is asked for here when the model needs it and a threshold is known,
    // since the hint below prints that threshold.
    if (m.needsTax1() && m.threshold1()) {
        auto *taxBox = column(0);
        GdField *ctax = textField(GdFocus::ctax, QStringLiteral("ח.פ. של הלקוח, בשביל מספר הקצאה"), QStringLiteral("ctax"),
                                  &GuideState::clientTax, 12, true, submit);
        const QString typed = s.clientTax;
        // An invalid number counts as bad once it has nine digits, or earlier if the user has
        // already left the field. So "12345" is not marked while it is first being typed, but is
        // after leaving; an empty field is not marked by this rule.
        const bool idBad = !IlId::canon(typed) && (asciiDigitsOf(typed).size() >= 9 || (m.ctaxLeft() && !isBlank(typed)));
        ctax->setBad(idBad || (m.errFor() == u"ctax" && m.err()));
        // editingFinished comes on Return and on loss of focus. The flag is part of shape(), so
        // setting it rebuilds the page with the mark.
        connect(ctax->edit(), &QLineEdit::editingFinished, this, [this] {
            if (!g->model().ctaxLeft())
                g->model().setCtaxLeft(true);
        });
        taxBox->addWidget(ctax);
        errUnder(taxBox, QStringLiteral("ctax"));
        taxBox->addWidget(gdHint(I18n::t(QStringLiteral("מעל ") + money0(*m.threshold1(), u"ILS")
                                         + QStringLiteral(" לפני מע״מ הלקוח צריך מספר הקצאה מרשות המיסים, כדי לקזז את המע״מ."))));
        v->addWidget(hostOf(taxBox));
    }

    if (ans) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(gdText(QStringLiteral("המסמך שיופק:"), 11.9, 400, W::c().sub));
        auto *badge = gdText(m.typeName(m.type()), 11.9, 600, MGD().blueInk);
        badge->setContentsMargins(10, 2, 10, 2);
        badge->setAutoFillBackground(true);
        QPalette pal = badge->palette();
        pal.setColor(QPalette::Window, MGD().blueSoft.now());
        badge->setPalette(pal);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(badge);
        line->addStretch(1);
        v->addWidget(hostOf(line));
    }

    // The full program instead.
    auto *full = new QHBoxLayout;
    full->setContentsMargins(0, 0, 0, 0);
    full->setSpacing(6);
    full->addWidget(gdText(QStringLiteral("יש מספר פריטים? שיעור מע״מ שונה? זקוקים לאפשרויות נוספות לעריכת המסמך?"),
                           11.9, 400, W::c().sub), 1);
    auto *fullLink = new GdLink(QStringLiteral("לתוכנה המלאה"), W::c().accent, [this] { g->next1(true); });
    fullLink->setObjectName(QStringLiteral("fullLink"));
    full->addWidget(fullLink);
    v->addWidget(hostOf(full));
}

void MGuideWindow::step2(QVBoxLayout *v)
{
    const GuideModel &m = g->model();
    const auto submit = [this] { g->next2(); };
    v->addWidget(gdText(QStringLiteral("פרטי העסק שלכם"), 20.4, 700, W::c().ink));
    v->addWidget(gdText(QStringLiteral("פעם אחת בלבד. כך הם יופיעו על החשבונית."), 12.325, 400, W::c().sub));

    auto *legalBox = column(0);
    // Built by hand instead of with textField(), because it starts from the controller's legal(),
    // which need not equal the stored answer. Typing writes to the answer in the same way.
    auto *legal = new GdField(QStringLiteral("שם העסק הרשמי"), g->legal(), false);
    legal->setBad(m.errFor() == u"legal" && m.err());
    legal->edit()->setMaxLength(200);
    connect(legal, &GdField::textEdited, this, [this](const QString &text) {
        g->typedInto(QStringLiteral("legal"));
        GuideState s = g->model().st();
        s.legal = text;
        g->model().set(s);
    });
    connect(legal, &GdField::submitted, this, submit);
    fields.insert(int(GdFocus::legal), legal);
    legalBox->addWidget(legal);
    errUnder(legalBox, QStringLiteral("legal"));
    v->addWidget(hostOf(legalBox));

    // The chips stay away once the answers hold a kind; the label below then follows that stored
    // kind.
    if (isBlank(m.st().ent))
        v->addWidget(entGroup());

    const QString kind = isBlank(m.st().ent) ? g->ent() : m.st().ent;
    const QString taxLabel = kind == u"company"       ? QStringLiteral("ח.פ.")
                             : kind == u"amuta"       ? QStringLiteral("מספר עמותה")
                             : kind == u"partnership" ? QStringLiteral("מספר שותפות")
                                                      : QStringLiteral("מספר עוסק");
    auto *taxBox = column(0);
    GdField *tax = textField(GdFocus::tax, taxLabel, QStringLiteral("tax"), &GuideState::tax, 12, true, submit);
    const QString typed = m.st().tax;
    // The same rule as for the client's number in step 1: nine digits or more are judged straight
    // away, fewer after the field was left.
    tax->setBad((!IlId::canon(typed) && (asciiDigitsOf(typed).size() >= 9 || (m.taxLeft() && !isBlank(typed))))
                || (m.errFor() == u"tax" && m.err()));
    // Typing again withdraws the "left" flag, so a number being corrected is not marked as too
    // short. The flag is in shape(), so this rebuilds the page, and rebuild() puts the focus and
    // the caret back.
    connect(tax, &GdField::textEdited, this, [this] {
        if (g->model().taxLeft())
            g->model().setTaxLeft(false);
    });
    connect(tax->edit(), &QLineEdit::editingFinished, this, [this] {
        if (!g->model().taxLeft())
            g->model().setTaxLeft(true);
    });
    taxBox->addWidget(tax);
    errUnder(taxBox, QStringLiteral("tax"));
    v->addWidget(hostOf(taxBox));

    if (m.prevAsk()) {
        auto *numBox = column(0);
        auto *num = new GdField(QStringLiteral("מה המספר של המסמך הראשון?"), m.st().num, true);
        num->setBad(m.errFor() == u"lastNo" && m.err());
        // The number goes through the controller and not straight into the answers, unlike the
        // fields made by textField().
        connect(num, &GdField::textEdited, this, [this](const QString &text) { g->numTyped(text); });
        connect(num, &GdField::submitted, this, submit);
        fields.insert(int(GdFocus::lastNo), num);
        numBox->addWidget(num);
        errUnder(numBox, QStringLiteral("lastNo"));
        numBox->addWidget(new GdLink(QStringLiteral("אקבע אחר כך"), W::c().accent, [this] { g->numLaterChosen(); }),
                          0, Qt::AlignLeading);
        v->addWidget(hostOf(numBox));
    }
}

void MGuideWindow::step3(QVBoxLayout *v)
{
    const GuideModel &m = g->model();
    const GuideState &s = m.st();
    v->addWidget(gdText(QStringLiteral("רגע לפני ההפקה"), 20.4, 700, W::c().ink));
    // The summary: type, payment, sending.
    const auto rowOf = [&](const QString &key, const QString &value) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        h->addWidget(gdText(key, 12.325, 400, W::c().sub));
        auto *val = gdText(value, 12.325, 600, W::c().ink);
        val->setVerbatim(true);
        h->addWidget(val, 1);
        v->addWidget(hostOf(h));
    };
    rowOf(QStringLiteral("סוג המסמך"), I18n::t(m.typeName(m.type())));
    rowOf(QStringLiteral("לכבוד"), s.name.trimmed());
    rowOf(QStringLiteral("סכום"), money(m.net() + m.vat(), u"ILS"));
    rowOf(QStringLiteral("שליחה"), m.email().isEmpty() ? I18n::t(QStringLiteral("קישור לשליחה בעצמכם")) : m.email());
    if (m.type() == u"tax_receipt" || m.type() == u"receipt") {
        v->addWidget(pays());
        if (s.pay == u"cheque")
            v->addWidget(cheque());
    }
    if (g->prev3()) {
        auto *numBox = column(0);
        // Until the user types a number, the field shows the first number held by the model, if
        // there is one.
        auto *num = new GdField(QStringLiteral("מספר המסמך"), isBlank(s.num) && m.first() ? m.first()->text : s.num, true);
        // One field stands for two error keys. errFor() names one at a time, so at most one of the
        // two error lines below appears.
        num->setBad((m.errFor() == u"lastNo" || m.errFor() == u"num") && m.err());
        connect(num, &GdField::textEdited, this, [this](const QString &text) { g->numTyped(text); });
        connect(num, &GdField::submitted, this, [this] { g->go(); });
        fields.insert(int(GdFocus::lastNo), num);
        numBox->addWidget(num);
        errUnder(numBox, QStringLiteral("lastNo"));
        errUnder(numBox, QStringLiteral("num"));
        v->addWidget(hostOf(numBox));
    }
    // Offered when the document needs an allocation number and the business is not known to be
    // connected. A catalog that has not loaded counts as not connected.
    if (m.needs() && !(m.cat() && m.cat()->itaConnected)) {
        QList<QWidget *> chips;
        for (const auto &[key, label] : QList<QPair<QString, QString>>{
                 {QStringLiteral("connect"), QStringLiteral("להתחבר עכשיו לרשות המיסים")},
                 {QStringLiteral("later"), QStringLiteral("לבקש את המספר אחר כך")},
                 {QStringLiteral("none"), QStringLiteral("הלקוח אינו עוסק מורשה")}}) {
            chips.append(new GdChip(label, s.alloc == key, false, [this, k = key] {
                GuideState st = g->model().st();
                st.alloc = k;
                g->model().set(st);
            }));
        }
        v->addWidget(chipGroup(QStringLiteral("מספר הקצאה"), std::nullopt, chips));
        if (g->askTax3()) {
            auto *taxBox = column(0);
            taxBox->addWidget(textField(GdFocus::ctax, QStringLiteral("ח.פ. של הלקוח, בשביל מספר הקצאה"),
                                        QStringLiteral("ctax"), &GuideState::clientTax, 12, true, [this] { g->go(); }));
            errUnder(taxBox, QStringLiteral("ctax"));
            v->addWidget(hostOf(taxBox));
        }
    }
    v->addWidget(new GdLink(QStringLiteral("מומלץ: לייבא את כל הנתונים מהתוכנה הקודמת"), W::c().accent,
                            [this] { g->importInstead(); }),
                 0, Qt::AlignLeading);
}

// Text alone: the actions of this page are in foot().
void MGuideWindow::itaPage(QVBoxLayout *v)
{
    v->addWidget(gdText(QStringLiteral("חיבור לרשות המיסים"), 20.4, 700, W::c().ink));
    if (g->itaWait())
        v->addWidget(gdText(QStringLiteral("ממתינים לאישור באתר רשות המיסים. אחרי האישור חוזרים לכאן."), 12.325, 400,
                            W::c().sub));
}

// Must be called with a finished document in the model, since done() is dereferenced without a
// check; content() ensures that.
void MGuideWindow::donePage(QVBoxLayout *v)
{
    const GuideDone &d = *g->model().done();
    const bool sent = guideSent(d);
    // The name on the issued document comes first; the typed answer fills in when the document has
    // none.
    const QString name = isBlank(d.doc.clientName) ? g->model().st().name : d.doc.clientName;
    QString title = I18n::t(guideDoneTitle(d.doc.type, sent));
    // The name goes in after the translation, so the lookup sees the fixed text with its {0} and
    // not a different string for each client.
    title.replace(QStringLiteral("{0}"), name);
    auto *t = gdText(title, 22.95, 700, W::c().ink);
    t->setVerbatim(true);
    t->setObjectName(QStringLiteral("doneTitle"));
    v->addWidget(t);
    v->addWidget(gdText(QStringLiteral("המסמך נשמר ברשימת המסמכים. אפשר לצפות בו או לשלוח אותו עכשיו."), 12.325, 400,
                        W::c().sub));
    if (d.doc.allocationNumber && !isBlank(*d.doc.allocationNumber)) {
        auto *alloc = gdText(I18n::t(QStringLiteral("מספר הקצאה: ")) + *d.doc.allocationNumber, 12.325, 400, W::c().ink);
        alloc->setVerbatim(true);
        v->addWidget(alloc);
    }
    auto *acts = new QHBoxLayout;
    acts->setContentsMargins(0, 0, 0, 0);
    acts->setSpacing(12);
    // Copied for the link's callback, because `d` refers to data inside the model that may change
    // before the click.
    const QString id = d.doc.id;
    acts->addWidget(new GdLink(QStringLiteral("צפייה במסמך"), W::c().accent, [this, id] { g->closeTo(MScreen::doc(id)); }));
    auto *share = new GdLink(QStringLiteral("שליחה בוואטסאפ"), W::c().accent, [this] { g->whatsApp(); });
    share->setObjectName(QStringLiteral("whatsApp"));
    acts->addWidget(share);
    acts->addStretch(1);
    v->addWidget(hostOf(acts));
}

// Builds the row with the step's main action and remembers that button in `primary`. In step 3 the
// action depends on the allocation choice that content() offers above it.
QWidget *MGuideWindow::foot()
{
    const GuideModel &m = g->model();
    auto *h = new QHBoxLayout;
    h->setContentsMargins(30, 14, 30, 22);
    h->setSpacing(16);
    GdBtn *btn = nullptr;
    if (m.done()) {
        btn = new GdBtn(QStringLiteral("לבית"), false, [this] { closeGuide(); });
    } else if (m.step() == 1) {
        btn = new GdBtn(QStringLiteral("המשך"), false, [this] { g->next1(false); });
        btn->setDisabledLook(m.busy());
    } else if (m.step() == 2) {
        btn = new GdBtn(m.st().full ? QStringLiteral("לעורך המלא") : QStringLiteral("לתצוגה מקדימה"), false,
                        [this] { g->next2(); });
        btn->setDisabledLook(m.busy());
    } else if (m.step() == 3) {
        bool hint = false;
        bool connect = false;
        if (m.needs() && !(m.cat() && m.cat()->itaConnected)) {
            QString choice = m.st().alloc;
            // The choice "none" does not hold for a client whose record has a tax number. With
            // "none" stored and such a client selected, `choice` becomes empty, so the hint shows
            // and the issue button looks disabled until another choice is made.
            if (choice == u"none") {
                for (const Client &c : app.guideClients()) {
                    if (c.id == m.st().clientId && !isBlank(c.taxId))
                        choice.clear();
                }
            }
            hint = isBlank(choice);
            // Choosing to connect changes the button's label, but both variants call go().
            connect = choice == u"connect";
        }
        if (hint)
            h->addWidget(gdText(QStringLiteral("בחרו קודם מה לעשות עם מספר ההקצאה."), 11.475, 400, W::c().sub));
        if (connect) {
            btn = new GdBtn(QStringLiteral("להתחברות לרשות המיסים"), false, [this] { g->go(); });
            btn->setDisabledLook(m.busy());
        } else {
            btn = new GdBtn(m.email().isEmpty() ? QStringLiteral("הפקה") : QStringLiteral("הפקה ושליחה"), true,
                            [this] { g->go(); });
            btn->setDisabledLook(m.busy() || hint);
        }
    } else {
        btn = new GdBtn(QStringLiteral("לאזור האישי"), false, [this] {
            g->model().setStep(3);
        });
        btn->setDisabledLook(m.busy());
        h->addWidget(btn);
        h->addWidget(new GdLink(QStringLiteral("לא עכשיו, להפיק בלי מספר"), W::c().sub, [this] {
            GuideState s = g->model().st();
            // The choice is stored before the step changes, so step 3 opens with "later" already
            // selected.
            s.alloc = QStringLiteral("later");
            g->model().set(s);
            g->model().setStep(3);
        }));
        // This page has a second action next to the button, so it finishes the row itself and
        // returns early.
        primary = btn;
        h->addStretch(1);
        return hostOf(h);
    }
    primary = btn;
    h->addWidget(btn);
    h->addStretch(1);
    return hostOf(h);
}

QWidget *MGuideWindow::side()
{
    auto *v = column(12);
    v->setContentsMargins(24, 30, 24, 30);
    v->addWidget(gdText(QStringLiteral("כך זה ייראה"), 10.2, 600, W::c().muted));
    QPointer<MGuide> guard(g);
    // The preview pulls its data through this callback instead of holding a copy, so a repaint
    // from changed() is enough to show newly typed text. If the guide is gone, it gets empty data.
    auto *paper = new MGuidePaper(
        [this, guard]() {
            if (!guard)
                return GuidePaperData{};
            const QString biz = app.business() ? AppModel::displayName(*app.business()) : QString();
            return guidePaperData(guard->model(), guard->numLater(), biz);
        },
        11.5);
    paper->setObjectName(QStringLiteral("paper"));
    v->addWidget(paper);
    v->addWidget(gdText(QStringLiteral("מתעדכן תוך כדי הקלדה"), 10.625, 400, W::c().sub));
    v->addStretch(1);
    auto *w = hostOf(v);
    // The column keeps its width and the page takes the rest: on a card 900 wide, 540 remain for
    // the page.
    w->setFixedWidth(360);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, W::c().soft.now());
    w->setPalette(pal);
    return w;
}
