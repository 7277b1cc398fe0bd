#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/models/Client.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Core/ui/home/GuideBody.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/MGuidePaper.h"
#include "Core/data/Cookies.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/ui/docs/DocStatus.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Home/Guide/GdStores.h"
#include "Desktop/Home/Guide/GuideSizes.h"
#include "Desktop/ItaConnect/MItaWebView.h"
#include "Desktop/Palette.h"
#include "Desktop/Support/SupportChat.h"
#include "Desktop/Support/WebOpen.h"
#include "Desktop/TabOrder.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMargins>
#include <QShortcut>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#ifndef PELVO_WHATSAPP_CHAT
#define PELVO_WHATSAPP_CHAT "https://wa.me"
#endif

namespace {

struct GuideWindowStyle
{
    // The window's frame: its head, the step bar, the page and its foot.
    QMargins headPad{26, 14, 26, 0};
    int headGap = 12;       // between the head's parts
    int pageSide = 30;      // the room at each side of the bar, the page and the foot
    int pageV = 20;         // above and below a step's page
    int footAbove = 14;
    int footBelow = 22;
    int footGap = 16;       // between the foot's buttons
    int stepGap = 16;       // between a step's parts
    QMargins sidePad{24, 30, 24, 30}; // the column with the paper
    int sideGap = 12;       // between the paper's caption and the paper
    QMargins sheetTextPad{0, 10, 0, 10}; // the taken-number sheet's text
    int sheetActsGap = 8;   // between the taken-number sheet's buttons

    // The steps' fields and lines.
    int fieldGap = 12;      // between fields side by side
    int chipGroupGap = 8;   // between a chip group's label, its chips and its error
    int answerGap = 8;      // between "the document made:" and its type
    QMargins typeBadgePad{10, 2, 10, 2};
    int fullLineLift = 4;   // the full-program line drawn up towards the answers
    QMargins chequePad{0, 14, 0, 14};
    int chequeGap = 10;     // between the cheque's note and its button
    int chequeAbove = 12;   // between the ways of payment and the cheque's note
    QMargins blockPad{16, 14, 16, 14}; // a boxed block: the tax number, the pending number
    int taxLineGap = 8;     // between the tax field, its tip and its hints
    QMargins tipDark{12, 9, 12, 9};    // the tax tip, boxed in the dark look
    QMargins tipLight{0, 9, 0, 9};     // and open in the light one
    int numErrGap = 8;      // between the next number's field and its error
    int laterAbove = 18;    // above "don't know the number now?"
    int termsGap = 12;      // between the terms' switch and its line
    int termsErrGap = 10;   // between the terms and "they must be accepted"
    int importLift = 10;    // the import line drawn up towards the step above
    int pillGap = 8;        // between a heading or a link and its pill
    QMargins allocPillPad{8, 1, 8, 1};
    QMargins importPillPad{9, 1, 9, 1};

    // The summary's boxed rows (and the done page's allocation row).
    QMargins rowPad{16, 13, 16, 13};
    int rowLineGap = 6;     // between a row's lines
    int lineGap = 10;       // between a line's label and its value

    // The allocation number's box and the tax authority's page.
    QMargins allocPad{16, 16, 16, 16};
    int allocGap = 12;      // between the box's head, notes and links
    int allocLinkPad = 4;   // above and below each of the box's links
    int itaGap = 16;        // between the page's badge, title, texts and steps
    int itaStepsGap = 12;   // between the steps
    int itaStepGap = 12;    // between a step's number and its text
    int itaStepDrop = 3;    // a step's text lowered to sit level with its number
    QMargins itaHeadPad{14, 14, 14, 14}; // the sign-in panel's head

    // The done page.
    int doneGap = 16;       // between the page's parts
    int doneAbove = 24;     // the page's own room above the check mark
    int doneTitleAbove = 6; // between the check mark and the title
    QMargins docCardPad{16, 12, 16, 12};
    int docCardGap = 10;    // between the card's pill, number and amount
    QMargins typePillPad{8, 2, 8, 2};
    int pendingGap = 8;     // between the pending box's heading and its steps
    int pendingStepsGap = 4; // between the pending steps
    int pendingNumGap = 6;  // between a pending step's number and its text
    int doneActsGap = 8;    // between the done page's buttons
    int storesAbove = 4;    // above the app stores' badges
};
const GuideWindowStyle GUIDE_WIN;

const QList<QPair<QString, QString>> &ENT_MAIN()
{
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("osek_patur"), QStringLiteral("עוסק פטור")},
                                                      {QStringLiteral("osek_murshe"), QStringLiteral("עוסק מורשה")},
                                                      {QStringLiteral("company"), QStringLiteral("חברה בע״מ")}};
    return kinds;
}

const QList<QPair<QString, QString>> &ENT_MORE()
{
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("amuta"), QStringLiteral("עמותה")},
                                                      {QStringLiteral("partnership"), QStringLiteral("שותפות")}};
    return kinds;
}

const QList<QPair<QString, QString>> &PAYS()
{
    static const QList<QPair<QString, QString>> methods{
        {QStringLiteral("transfer"), QStringLiteral("העברה בנקאית")}, {QStringLiteral("cash"), QStringLiteral("מזומן")},
        {QStringLiteral("card"), QStringLiteral("כרטיס אשראי")},      {QStringLiteral("bit"), QStringLiteral("ביט או פייבוקס")},
        {QStringLiteral("cheque"), QStringLiteral("צ׳ק")},            {QStringLiteral("other"), QStringLiteral("אחר")}};
    return methods;
}

QWidget *hostOf(QLayout *layout)
{
    auto *w = new QWidget;
    w->setLayout(layout);
    return w;
}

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
    auto *v = column(GUIDE_WIN.chipGroupGap);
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
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        Kit::paintIcon(p, Icons::Close(), QRectF(10, 10, 18, 18), W::c().sub.now(), false);
    }
};

} // namespace

MGuideWindow::MGuideWindow(AppModel &app, GuideModel *guide, OnClose onClose, MGuideOpen open, QWidget *host)
    : QWidget(host), app(app), g(guide), onClose(std::move(onClose)), req(open), box(new QWidget(this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    MTabOrder::setScope(this); // Tab stays inside while the guide is open
    box->setObjectName(QStringLiteral("guideCard"));
    box->setAutoFillBackground(false);
    box->installEventFilter(this);
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

    GuideModel &m = *g;
    for (auto signal : {&GuideModel::stChanged, &GuideModel::stepChanged, &GuideModel::busyChanged,
                        &GuideModel::errChanged, &GuideModel::errForChanged, &GuideModel::catChanged,
                        &GuideModel::firstChanged, &GuideModel::doneChanged, &GuideModel::entMoreChanged,
                        &GuideModel::taxLeftChanged, &GuideModel::ctaxLeftChanged, &GuideModel::numEditChanged,
                        &GuideModel::typePickChanged, &GuideModel::taxWhyChanged, &GuideModel::termsSwitchChanged,
                        &GuideModel::termsMissingChanged})
        connect(&m, signal, this, &MGuideWindow::changed);
    connect(&m, &GuideModel::itaUrlChanged, this, &MGuideWindow::itaUrlChanged);
    connect(g.get(), &GuideModel::itaWaitChanged, this, &MGuideWindow::changed);
    connect(g.get(), &GuideModel::termsPingChanged, this, [this] {
        if (termsToggle)
            termsToggle->setPing(g->termsPing());
    });
    // Back from the browser or the phone call: the consent may have been given.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && g->itaWait())
            g->checkIta();
    });
    connect(g.get(), &GuideModel::takenChanged, this, &MGuideWindow::changed);
    connect(g.get(), &GuideModel::takenChanged, this, &MGuideWindow::showTaken);
    connect(g.get(), &GuideModel::numLaterChanged, this, &MGuideWindow::changed);
    connect(g.get(), &GuideModel::focusToChanged, this, &MGuideWindow::takeFocusRequest);
    connect(g.get(), &GuideModel::closed, this, [this](const GuideExit &next) {
        if (this->onClose)
            this->onClose(screenOf(next));
    });
    connect(g.get(), &GuideModel::shareReady, this,
            [this](const QString &text, const QString &phone) { share(this->app, text, phone); });
    rebuild();
    show();
    raise();

    // On screen: the name field takes the focus when asked, then the step loads.
    if (req.focusName) {
        QTimer::singleShot(60, this, [this] {
            if (QLineEdit *name = field(GuideFocus::name))
                name->setFocus(Qt::OtherFocusReason);
        });
    } else {
        setFocus(Qt::OtherFocusReason);
    }
    g->open();
}

MGuideWindow::~MGuideWindow()
{
    // The model is retired with the window: its work is cancelled, and it goes
    // once that has ended.
    QObject::disconnect(g.get(), nullptr, this, nullptr);
}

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
    return std::nullopt;
}

void MGuideWindow::share(AppModel &app, const QString &text, const QString &chatPhone)
{
    if (!isBlank(chatPhone)) {
        const QByteArray message = QUrl::toPercentEncoding(text, QByteArray(), "&+=?");
        const QUrl chat(QStringLiteral(PELVO_WHATSAPP_CHAT) + u'/' + chatPhone + QStringLiteral("?text=")
                            + QString::fromLatin1(message),
                        QUrl::StrictMode);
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
    if (itaLayer)
        itaLayer->setGeometry(rect());
}

bool MGuideWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == box && event->type() == QEvent::Paint) {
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
    Kit::paintShadow(p, card, 22, Kit::Shadow{W::c().shadowLayer, 30, QPointF(0, 24)});
}

bool MGuideWindow::answered() const
{
    const GuideState &s = g->st();
    return s.paidAsked || !s.type.isEmpty();
}

qint64 MGuideWindow::totalSteps() const
{
    return g->st().bizStep || app.guideBizNeeded() ? 3 : 2;
}

QString MGuideWindow::counterText() const
{
    return I18n::t(QString::number(g->shownStep()) + QStringLiteral(" מתוך ") + QString::number(totalSteps()));
}

// What decides which pieces the stage shows; the stage is rebuilt only when it
// changes, so typing keeps the field it types into.
QString MGuideWindow::shape() const
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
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
        for (const Client &c : app.guideClients()) {
            if (c.status != u"archived" && c.name != s.name.trimmed() && c.name.toLower().contains(typed) && n++ < 4)
                parts.append(c.id);
        }
    }
    return parts.join(u'|');
}

void MGuideWindow::changed()
{
    if (sideCol)
        sideCol->update();
    for (const auto &f : std::as_const(fields)) {
        if (f)
            f->update();
    }
    if (shape() == builtShape || rebuildQueued)
        return;
    rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued = false;
        if (shape() != builtShape)
            rebuild();
    });
}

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
    fields.clear();
    delete mainCol;
    delete sideCol;
    builtShape = shape();
    const GuideModel &m = *g;
    mainCol = new QWidget;
    auto *v = column(0);
    mainCol->setLayout(v);
    v->addWidget(head());
    if (!m.done() && m.step() != 0)
        v->addWidget(progress());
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
    if (focused) {
        if (QLineEdit *e = field(*focused)) {
            e->setFocus(Qt::OtherFocusReason);
            e->setCursorPosition(std::min(caret, int(e->text().size())));
        }
    }
}

QLineEdit *MGuideWindow::field(GuideFocus id) const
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
        g->setFocusTo(std::nullopt);
    });
}

void MGuideWindow::showTaken()
{
    if (!g->taken()) {
        // Closed from its own button: it goes once that click is over.
        if (takenSheet) {
            takenSheet->hide();
            takenSheet->deleteLater();
            takenSheet = nullptr;
        }
        return;
    }
    if (takenSheet)
        return;
    // Closing leaves the rejected number in place, to be corrected.
    const auto back = [this] {
        g->setTaken(false);
        if (g->focusTo() != GuideFocus::tax)
            g->setFocusTo(GuideFocus::tax);
    };
    auto *sheet = new MSheet(QStringLiteral("המספר הזה כבר רשום ב-Pelvo"), 440, back, this);
    MText *text = gdText(QStringLiteral("אם זה העסק שלכם, בקשו ממי שפתח אותו להזמין אתכם כבעלים. לא יודעים מי פתח "
                                        "אותו? כתבו לנו ונעזור."),
                         12.325, 400, W::c().sub);
    text->setContentsMargins(GUIDE_WIN.sheetTextPad);
    sheet->addContent(text);
    auto *acts = column(GUIDE_WIN.sheetActsGap);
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
    sheet->setActions(hostOf(acts));
    sheet->show();
    sheet->raise();
    takenSheet = sheet;
}

void MGuideWindow::closeGuide()
{
    g->close();
}

void MGuideWindow::escape()
{
    if (itaLayer) {
        closeIta();
        return;
    }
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
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget *MGuideWindow::head()
{
    const GuideModel &m = *g;
    auto *h = new QHBoxLayout;
    h->setContentsMargins(GUIDE_WIN.headPad);
    h->setSpacing(GUIDE_WIN.headGap);
    auto *w = hostOf(h);
    w->setFixedHeight(52);
    const bool busy = m.busy();
    if (m.done()) {
        h->addStretch(1);
    }
    if (m.done() || m.step() == 1) {
        auto *close = new GdClose;
        close->setAccessibleName(I18n::t(QStringLiteral("סגירה")));
        close->setEnabled(!busy);
        close->setAction([this] { closeGuide(); });
        headBtn = close;
        h->addWidget(close);
    } else {
        auto *back = new GdLink(QStringLiteral("חזרה"), W::c().sub, [this] {
            GuideModel &model = *g;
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
            const qreal w = (width() - 6.0 * (total - 1)) / total;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            for (qint64 i = 1; i <= total; ++i) {
                const QRectF seg = Kit::mirrored(QRectF((i - 1) * (w + 6), 4, w, 4), width(), rtl);
                const Color fill = i < at ? MGD().green : i == at ? W::c().accent : MGD().chip;
                p.fillPath(Kit::rounded(seg, 2), fill.now());
            }
        }

    private:
        qint64 total;
        qint64 at;
    };
    auto *h = new QHBoxLayout;
    h->setContentsMargins(GUIDE_WIN.pageSide, 0, GUIDE_WIN.pageSide, 0);
    h->addWidget(new Bar(totalSteps(), g->shownStep()));
    return hostOf(h);
}

QWidget *MGuideWindow::content()
{
    const GuideModel &m = *g;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *v = column(GUIDE_WIN.stepGap);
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
    if (m.err() && !m.errFor())
        v->addWidget(gdErr(*m.err()));
    v->addStretch(1);
    auto *inner = hostOf(v);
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
            if (event->type() == QEvent::Resize && inner && inner->layout()) {
                const int w = static_cast<QResizeEvent *>(event)->size().width();
                const int h = inner->layout()->totalHeightForWidth(w);
                if (h > 0 && inner->minimumHeight() != h)
                    inner->setMinimumHeight(h);
            }
            return false;
        }

    private:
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

GdField *MGuideWindow::textField(GuideFocus id, const QString &label, const QString &key, QString GuideState::*member,
                                 int max, bool ltr, std::function<void()> submit)
{
    const GuideModel &m = *g;
    auto *f = new GdField(label, m.st().*member, ltr);
    f->setBad(m.errFor() == key && m.err());
    if (max > 0)
        f->edit()->setMaxLength(max);
    connect(f, &GdField::textEdited, this, [this, key, member, max](const QString &text) {
        g->typedInto(key);
        GuideState s = g->st();
        s.*member = max > 0 ? text.left(max) : text;
        if (member == &GuideState::name && !isBlank(s.clientId) && !s.clientMine)
            s.clientId.clear();
        g->set(s);
    });
    connect(f, &GdField::submitted, this, std::move(submit));
    fields.insert(int(id), f);
    return f;
}

void MGuideWindow::errUnder(QVBoxLayout *v, const QString &key)
{
    const GuideModel &m = *g;
    if (m.errFor() == key && m.err())
        v->addWidget(gdErr(*m.err()));
}

QWidget *MGuideWindow::entGroup()
{
    const GuideModel &m = *g;
    const QString current = isBlank(m.st().ent) ? g->ent() : m.st().ent;
    const bool more = m.entMore() || current == u"amuta" || current == u"partnership";
    QList<QWidget *> chips;
    for (const auto &[key, label] : ENT_MAIN())
        chips.append(new GdChip(label, key == current, false, [this, k = key] { g->pickEnt(k); }));
    if (more) {
        for (const auto &[key, label] : ENT_MORE())
            chips.append(new GdChip(label, key == current, false, [this, k = key] { g->pickEnt(k); }));
    } else {
        chips.append(new GdChip(QStringLiteral("אחר"), false, false, [this] { g->setEntMore(true); }));
    }
    return chipGroup(QStringLiteral("סוג העסק"),
                     m.errFor() == u"ent" ? m.err() : std::nullopt, chips);
}

QWidget *MGuideWindow::pays()
{
    const QString current = isBlank(g->st().pay) ? QStringLiteral("transfer") : g->st().pay;
    auto *host = new QWidget;
    MChipsFlow *flow = gdFlow(host);
    for (const auto &[key, label] : PAYS()) {
        flow->addWidget(new GdChip(label, key == current, false, [this, k = key] {
            GuideState s = g->st();
            s.pay = k;
            g->set(s);
        }));
    }
    return host;
}

QWidget *MGuideWindow::cheque()
{
    auto *v = column(GUIDE_WIN.chequeGap);
    v->setContentsMargins(GUIDE_WIN.chequePad);
    v->addWidget(gdText(QStringLiteral("לצ׳ק צריך כלי מלא יותר, עם פרטי הבנק של הצ׳ק. ממשיכים בתוכנה המלאה, ומה שכבר כתבתם עובר איתכם."),
                        12.325, 400, W::c().ink));
    auto *go = new GdBtn(QStringLiteral("המשך לתוכנה המלאה"), false, [this] {
        if (g->step() == 1)
            g->next1(true);
        else
            g->toEditor();
    });
    go->setDisabledLook(g->busy());
    v->addWidget(go, 0, Qt::AlignLeading);
    return hostOf(v);
}

void MGuideWindow::step1(QVBoxLayout *v)
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
    const auto submit = [this] { g->next1(false); };
    if (m.anon() || app.guideBizNeeded())
        v->addWidget(entGroup());
    const bool receiptKind = m.type() == u"tax_receipt" || m.type() == u"receipt";
    const bool ans = answered();
    v->addWidget(chipGroup(QStringLiteral("הלקוח כבר שילם?"), m.errFor() == u"paid" ? m.err() : std::nullopt,
                           {new GdChip(QStringLiteral("כן"), ans && receiptKind, false, [this] { g->pickPaid(true); }),
                            new GdChip(QStringLiteral("עוד לא"), ans && !receiptKind, false,
                                       [this] { g->pickPaid(false); })}));
    if (ans && receiptKind) {
        auto *pv = column(GUIDE_WIN.chipGroupGap);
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
    nameBox->addWidget(textField(GuideFocus::name, QStringLiteral("שם הלקוח"), QStringLiteral("name"), &GuideState::name,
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
    contactBox->addWidget(textField(GuideFocus::contact, QStringLiteral("דוא״ל או נייד, לשליחה"), QStringLiteral("contact"),
                                    &GuideState::contact, 200, true, submit));
    errUnder(contactBox, QStringLiteral("contact"));
    contactBox->addWidget(gdHint(QStringLiteral("אפשר גם בלי. אז תקבלו קישור לשלוח בעצמכם.")));
    v->addWidget(hostOf(contactBox));

    auto *descBox = column(0);
    GdField *desc = textField(GuideFocus::desc, QStringLiteral("על מה?"), QStringLiteral("desc"), &GuideState::desc, 300,
                              false, submit);
    desc->setPlaceholder(QStringLiteral("לדוגמה: עיצוב לוגו"));
    descBox->addWidget(desc);
    errUnder(descBox, QStringLiteral("desc"));
    v->addWidget(hostOf(descBox));

    auto *amountRow = new QHBoxLayout;
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(GUIDE_WIN.fieldGap);
    GdField *amount = textField(GuideFocus::amount, QStringLiteral("סכום (₪)"), QStringLiteral("amount"),
                                &GuideState::amount, 0, true, submit);
    amount->setMaximumWidth(280);
    amountRow->addWidget(amount, 0, Qt::AlignBottom);
    if (m.vatBiz() && m.type() != u"receipt") {
        const auto flip = [this] {
            GuideState st = g->st();
            st.incVat = !st.incVat;
            g->set(st);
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

    if (m.needsTax1() && m.threshold1()) {
        auto *taxBox = column(0);
        GdField *ctax = textField(GuideFocus::ctax, QStringLiteral("ח.פ. של הלקוח, בשביל מספר הקצאה"), QStringLiteral("ctax"),
                                  &GuideState::clientTax, 12, true, submit);
        const QString typed = s.clientTax;
        const bool idBad = !IlId::canon(typed) && (asciiDigitsOf(typed).size() >= 9 || (m.ctaxLeft() && !isBlank(typed)));
        ctax->setBad(idBad || (m.errFor() == u"ctax" && m.err()));
        connect(ctax->edit(), &QLineEdit::editingFinished, this, [this] {
            if (!g->ctaxLeft())
                g->setCtaxLeft(true);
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
        line->setSpacing(GUIDE_WIN.answerGap);
        line->addWidget(gdText(QStringLiteral("המסמך שיופק:"), 11.9, 400, W::c().sub));
        auto *badge = gdText(m.typeName(m.type()), 11.9, 600, MGD().blueInk);
        badge->setContentsMargins(GUIDE_WIN.typeBadgePad);
        badge->setAutoFillBackground(true);
        QPalette pal = badge->palette();
        pal.setColor(QPalette::Window, MGD().blueSoft.now());
        badge->setPalette(pal);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(badge);
        line->addStretch(1);
        v->addWidget(hostOf(line));
    }

    // The full program instead, a little closer to the answers above.
    v->addSpacing(-GUIDE_WIN.fullLineLift);
    v->addWidget(fullLine());
}

void MGuideWindow::step2(QVBoxLayout *v)
{
    const GuideModel &m = *g;
    const auto submit = [this] { g->next2(); };
    v->addWidget(gdText(QStringLiteral("פרטי העסק שלכם"), 20.4, 700, W::c().ink));
    v->addWidget(gdText(QStringLiteral("פעם אחת בלבד. כך הם יופיעו על החשבונית."), 12.325, 400, W::c().sub));

    auto *legalBox = column(0);
    auto *legal = new GdField(QStringLiteral("שם העסק הרשמי"), g->legal(), false);
    legal->setRequired(true);
    legal->setPlaceholder(I18n::t(QStringLiteral("לדוגמה: ")) + I18n::t(QStringLiteral("סטודיו גל לעיצוב")));
    legal->setBad(m.errFor() == u"legal" && m.err());
    legal->edit()->setMaxLength(200);
    connect(legal, &GdField::textEdited, this, [this](const QString &text) {
        // Only the name's own error goes; another field's stays.
        GuideModel &model = *g;
        if (model.errFor() == u"legal") {
            model.setErr(std::nullopt);
            model.setErrFor(std::nullopt);
        }
        GuideState s = model.st();
        s.legal = text.left(200);
        model.set(s);
    });
    connect(legal, &GdField::submitted, this, submit);
    fields.insert(int(GuideFocus::legal), legal);
    legalBox->addWidget(legal);
    if (m.errFor() == u"legal" && m.err()) {
        MText *e = gdErr(*m.err());
        e->setContentsMargins(0, GuideSizes::blockErrAbove, 0, 0);
        legalBox->addWidget(e);
    }
    v->addWidget(hostOf(legalBox));

    if (isBlank(m.st().ent))
        v->addWidget(entGroup());

    // The number block, labelled and explained by the kind of business.
    const QString kind = isBlank(m.st().ent) ? g->ent() : m.st().ent;
    const QString taxLabel = kind == u"company"       ? QStringLiteral("ח.פ.")
                             : kind == u"amuta"       ? QStringLiteral("מספר עמותה")
                             : kind == u"partnership" ? QStringLiteral("מספר שותפות")
                                                      : QStringLiteral("מספר עוסק");
    const QString taxHint = kind == u"company"       ? QStringLiteral("המספר של החברה מרשם החברות.")
                            : kind == u"amuta"       ? QStringLiteral("המספר של העמותה מרשם העמותות.")
                            : kind == u"partnership" ? QStringLiteral("המספר של השותפות מרשם השותפויות.")
                                                     : QStringLiteral("ליחיד, עוסק פטור או מורשה: מספר תעודת הזהות.");
    auto *taxBox = column(0);
    taxBox->setContentsMargins(GUIDE_WIN.blockPad);
    GdField *tax = textField(GuideFocus::tax, taxLabel, QStringLiteral("tax"), &GuideState::tax, 12, true, submit);
    tax->setObjectName(QStringLiteral("taxField"));
    tax->setRequired(true);
    tax->setTall(true);
    tax->setExtra(info());
    const auto taxIdBad = [this] {
        const QString typed = g->st().tax;
        return !IlId::canon(typed) && (asciiDigitsOf(typed).size() >= 9 || (g->taxLeft() && !isBlank(typed)));
    };
    tax->setBad(m.errFor() == u"tax" && m.err());
    tax->setIdBad(taxIdBad());
    connect(tax, &GdField::textEdited, this, [this, tax, taxIdBad] {
        if (g->taxLeft())
            g->setTaxLeft(false);
        tax->setIdBad(taxIdBad());
    });
    taxBox->addWidget(tax);
    if (m.taxWhy()) {
        taxBox->addSpacing(GUIDE_WIN.taxLineGap);
        taxBox->addWidget(tip());
    }
    taxBox->addSpacing(GUIDE_WIN.taxLineGap);
    taxBox->addWidget(gdHint(taxHint));
    errUnder(taxBox, QStringLiteral("tax"));
    taxBox->addSpacing(GUIDE_WIN.taxLineGap);
    taxBox->addWidget(gdHint(QStringLiteral("הפרטים משמשים רק למסמכים שלכם.")));
    auto *taxHost = hostOf(taxBox);
    taxHost->setObjectName(QStringLiteral("taxBlock"));
    taxHost->setAutoFillBackground(true);
    QPalette pal = taxHost->palette();
    pal.setColor(QPalette::Window, W::c().soft.now());
    taxHost->setPalette(pal);
    v->addWidget(taxHost);

    if (m.prevAsk())
        v->addWidget(numBlock());
    if (m.askTerms())
        v->addWidget(terms());
}

QWidget *MGuideWindow::info()
{
    class Info : public MHandButton
    {
    public:
        Info() { setFixedSize(32, 28); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const QRectF ring = Kit::mirrored(QRectF(8, 4, 20, 20), width(), rtl);
            p.setPen(QPen(W::c().blue.now(), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring.adjusted(0.5, 0.5, -0.5, -0.5));
            QFont f(QStringLiteral("serif"));
            f.setItalic(true);
            f.setPixelSize(qRound(Type::deskBody.px));
            p.setFont(f);
            p.setPen(W::c().blue.now());
            p.drawText(ring, Qt::AlignCenter, QStringLiteral("i"));
        }
    };
    auto *b = new Info;
    b->setObjectName(QStringLiteral("taxWhy"));
    b->setAccessibleName(I18n::t(QStringLiteral("למה צריך את המספר?")));
    b->setAction([this] { g->setTaxWhy(!g->taxWhy()); });
    return b;
}

QWidget *MGuideWindow::tip()
{
    MText *t = gdText(QStringLiteral("חובה לפי החוק: המספר מופיע על כל קבלה וחשבונית."), 12.325, 400, W::c().ink);
    t->setObjectName(QStringLiteral("taxTip"));
    auto *v = column(0);
    const bool dark = W::c().card.now().lightness() < 128;
    v->setContentsMargins(dark ? GUIDE_WIN.tipDark : GUIDE_WIN.tipLight);
    v->addWidget(t);
    class Tip : public QWidget
    {
    public:
        explicit Tip(bool dark) : dark(dark) {}

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            if (dark)
                p.fillPath(Kit::rounded(QRectF(rect()), 12), MGD().chip.now());
            else
                p.fillRect(QRectF(0, 0, width(), 1), W::c().hairline.now());
        }

    private:
        bool dark;
    };
    auto *w = new Tip(dark);
    w->setLayout(v);
    return w;
}

QWidget *MGuideWindow::numBlock()
{
    const GuideModel &m = *g;
    const QString type = m.type();
    const QString question = type == u"proforma"  ? QStringLiteral("איזה מספר לתת לחשבון העסקה הזה?")
                             : type == u"receipt" ? QStringLiteral("איזה מספר לתת לקבלה הזאת?")
                                                  : QStringLiteral("איזה מספר לתת לחשבונית הזו?");
    auto *box = column(0);
    auto *num = new GdField(question, g->numLater() ? QString() : m.st().num, true);
    num->setObjectName(QStringLiteral("numField"));
    num->setRequired(true);
    num->setPlaceholder(QStringLiteral("למשל 100001"));
    num->setBad(m.errFor() == u"lastNo" && m.err());
    connect(num, &GdField::textEdited, this, [this](const QString &text) { g->numTyped(text); });
    // Return goes on in step 2 only; under the step-3 form it does nothing.
    connect(num, &GdField::submitted, this, [this] {
        if (g->step() == 2)
            g->next2();
    });
    fields.insert(int(GuideFocus::lastNo), num);
    box->addWidget(num);
    if (m.errFor() == u"lastNo" && m.err()) {
        box->addSpacing(GUIDE_WIN.numErrGap);
        box->addWidget(gdErr(*m.err()));
    }
    box->addSpacing(GUIDE_WIN.laterAbove);
    auto *later = new GdLink(I18n::t(QStringLiteral("לא יודעים את המספר עכשיו? שומרים כטיוטה וממשיכים אחר כך"))
                                 + QStringLiteral(" ›"),
                             W::c().link, [this] { g->numLaterChosen(); });
    later->setObjectName(QStringLiteral("numLater"));
    box->addWidget(later, 0, Qt::AlignLeading);
    return hostOf(box);
}

QWidget *MGuideWindow::terms()
{
    const GuideModel &m = *g;
    auto *box = column(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(GUIDE_WIN.termsGap);
    auto *sw = new GdSwitch(m.terms(), [this] { g->termsChanged(!g->terms()); });
    sw->setObjectName(QStringLiteral("termsSwitch"));
    sw->setAccessibleName(I18n::t(QStringLiteral("אישור תנאי השימוש ומדיניות הפרטיות")));
    sw->setPing(g->termsPing());
    termsToggle = sw;
    row->addWidget(sw, 0, Qt::AlignVCenter);
    row->addWidget(termsLine(), 1, Qt::AlignVCenter);
    box->addLayout(row);
    if (m.termsMissing()) {
        box->addSpacing(GUIDE_WIN.termsErrGap);
        MText *missing = gdErr(QStringLiteral("כדי להמשיך יש לאשר את תנאי השימוש ואת מדיניות הפרטיות"));
        missing->setObjectName(QStringLiteral("termsMissing"));
        box->addWidget(missing);
    }
    return hostOf(box);
}

QWidget *MGuideWindow::termsLine()
{
    const bool hebrew = I18n::lang() == u"he";
    const QString server = app.serverUrl();
    struct Piece
    {
        QString holder;
        QString key;
        QString label;
    };
    const QList<Piece> pieces{
        {QStringLiteral("{0}"), QStringLiteral("terms"),
         hebrew ? QStringLiteral("תנאי השימוש") : I18n::t(QStringLiteral("מתג תנאים: תנאי השימוש"))},
        {QStringLiteral("{1}"), QStringLiteral("privacy"),
         hebrew ? QStringLiteral("מדיניות הפרטיות") : I18n::t(QStringLiteral("מתג תנאים: מדיניות הפרטיות"))}};
    const QString green = MGD().green.now().name();
    QString rest = I18n::t(QStringLiteral("קראתי ואני מאשר/ת את {0} ואת {1}"));
    QString html;
    while (!rest.isEmpty()) {
        qsizetype at = -1;
        const Piece *first = nullptr;
        for (const Piece &p : pieces) {
            const qsizetype found = rest.indexOf(p.holder);
            if (found >= 0 && (at < 0 || found < at)) {
                at = found;
                first = &p;
            }
        }
        if (!first) {
            html += rest.toHtmlEscaped();
            break;
        }
        html += rest.left(at).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\" style=\"color:%2; font-weight:500; text-decoration:underline\">%3</a>")
                    .arg(QString(server + u'/' + first->key).toHtmlEscaped(), green, first->label.toHtmlEscaped());
        rest = rest.mid(at + first->holder.size());
    }
    auto *label = new QLabel(html);
    label->setObjectName(QStringLiteral("termsLine"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setOpenExternalLinks(false);
    label->setFont(Kit::font(Type::label));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, W::c().ink.now());
    label->setPalette(pal);
    label->setCursor(Qt::PointingHandCursor);
    // The server's own pages, in the browser; nothing that is not the server's
    // address over a safe transport is handed on.
    connect(label, &QLabel::linkActivated, this, [](const QString &link) {
        const QUrl url(link, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty() && Cookies::secureTransport(url))
            WebOpen::browse(url);
    });
    return label;
}

QWidget *MGuideWindow::fullLine()
{
    const QString link = MGD().blueInk.now().name();
    const QString html = I18n::t(QStringLiteral("יש מספר פריטים? שיעור מע״מ שונה? זקוקים לאפשרויות נוספות לעריכת המסמך?"))
                             .toHtmlEscaped()
                         + QStringLiteral(" <a href=\"pelvo-guide://full\" style=\"color:%1; font-weight:600; "
                                          "text-decoration:underline\">%2</a> ")
                               .arg(link, I18n::t(QStringLiteral("לחצו כאן לתוכנה המלאה עם כל האפשרויות החשבונאיות"))
                                              .toHtmlEscaped())
                         + I18n::t(QStringLiteral("אל דאגה, גם זה בחינם לגמרי.")).toHtmlEscaped();
    auto *label = new QLabel(html);
    label->setObjectName(QStringLiteral("fullLine"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setOpenExternalLinks(false);
    label->setFont(Kit::font(Type::small.at(Type::REGULAR)));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, W::c().sub.now());
    label->setPalette(pal);
    // The one link is the guide's own: it never reaches the desktop.
    connect(label, &QLabel::linkActivated, this, [this](const QString &) { g->next1(true); });
    return label;
}

QWidget *MGuideWindow::summary()
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
    auto *form = column(0);
    bool firstRow = true;
    const auto divider = [&] {
        if (firstRow) {
            firstRow = false;
            return;
        }
        auto *h = new QHBoxLayout;
        h->setContentsMargins(GUIDE_WIN.rowPad.left(), 0, GUIDE_WIN.rowPad.right(), 0);
        auto *line = new QWidget;
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, W::c().faint.now());
        line->setPalette(pal);
        h->addWidget(line);
        form->addLayout(h);
    };
    const auto rowBox = [&] {
        divider();
        auto *v = column(GUIDE_WIN.rowLineGap);
        v->setContentsMargins(GUIDE_WIN.rowPad);
        return v;
    };
    const auto line = [&](QVBoxLayout *v, const QString &label, const QString &value, bool ltr, QWidget *extra) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(GUIDE_WIN.lineGap);
        h->addWidget(gdText(label, 13.6, 400, W::c().sub));
        h->addStretch(1);
        MText *val = gdText(value, 13.6, 500, W::c().ink);
        val->setVerbatim(true);
        val->setMaxLines(1);
        if (ltr)
            val->setLayoutDirection(Qt::LeftToRight);
        h->addWidget(val);
        if (extra)
            h->addWidget(extra);
        v->addLayout(h);
    };

    // Type, with the chips to change it.
    auto *typeRow = rowBox();
    auto *typeLink = new GdLink(QStringLiteral("שינוי"), W::c().link, [this] {
        g->setTypePick(!g->typePick());
    });
    typeLink->setObjectName(QStringLiteral("typeChange"));
    typeLink->setAccessibleName(I18n::t(QStringLiteral("שינוי סוג מסמך")));
    line(typeRow, QStringLiteral("סוג המסמך"), I18n::t(m.typeName(m.type())), false, typeLink);
    if (m.typePick()) {
        auto *host = new QWidget;
        host->setObjectName(QStringLiteral("typeChips"));
        MChipsFlow *flow = gdFlow(host);
        const bool vatBiz = m.vatBiz();
        const QStringList types = vatBiz ? QStringList{QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"),
                                                       QStringLiteral("proforma")}
                                         : QStringList{QStringLiteral("proforma"), QStringLiteral("receipt")};
        for (const QString &key : types)
            flow->addWidget(new GdChip(m.typeName(key), key == m.type(), false, [this, key] { g->pickType(key); }));
        typeRow->addWidget(host);
    }
    form->addLayout(typeRow);

    // Number, with its editor.
    if (m.first() && !g->prev3()) {
        auto *numRow = rowBox();
        const QString shown = !isBlank(s.num)               ? s.num
                              : !isBlank(m.first()->text) ? m.first()->text
                                                          : QString::number(m.first()->number);
        auto *numLink = new GdLink(QStringLiteral("שינוי"), W::c().link, [this] {
            GuideModel &model = *g;
            model.setNumEdit(!model.numEdit());
            if (model.numEdit() && g->focusTo() != GuideFocus::num)
                g->setFocusTo(GuideFocus::num);
        });
        numLink->setObjectName(QStringLiteral("numChange"));
        numLink->setAccessibleName(I18n::t(QStringLiteral("שינוי המספר")));
        line(numRow, QStringLiteral("מספר"), shown, true, numLink);
        if (m.numEdit()) {
            const QString start = !isBlank(s.num) ? s.num : QString::number(m.first()->number);
            auto *editor = new GdNumEdit(start, m.errFor() == u"num" ? m.err() : std::nullopt, [this](const QString &text) {
                GuideModel &model = *g;
                if (model.errFor() == u"num") {
                    model.setErr(std::nullopt);
                    model.setErrFor(std::nullopt);
                }
                GuideState st = model.st();
                st.num = text;
                model.set(st);
            });
            fields.insert(int(GuideFocus::num), editor->field());
            numRow->addWidget(editor);
        }
        form->addLayout(numRow);
    }

    // Payment.
    if (m.type() == u"tax_receipt" || m.type() == u"receipt") {
        auto *payRow = rowBox();
        payRow->addWidget(gdText(QStringLiteral("איך שולם?"), 13.6, 400, W::c().sub));
        payRow->addWidget(pays());
        if (s.pay == u"cheque") {
            payRow->addSpacing(GUIDE_WIN.chequeAbove);
            payRow->addWidget(cheque());
        }
        form->addLayout(payRow);
    }

    // Sending.
    auto *sendRow = rowBox();
    const QString contact = !isBlank(m.email()) ? m.email() : m.phone();
    if (isBlank(contact))
        line(sendRow, QStringLiteral("שליחה"), I18n::t(QStringLiteral("קישור לשליחה, אחרי ההפקה")), false, nullptr);
    else
        line(sendRow, QStringLiteral("נשלח אל"), contact, true, nullptr);
    form->addLayout(sendRow);

    // A copy to the user.
    if (app.me() && app.me()->ownerCopy.value_or(false) && !isBlank(app.me()->email)) {
        auto *copyRow = rowBox();
        line(copyRow, QStringLiteral("עותק אליכם"), app.me()->email, true, nullptr);
        form->addLayout(copyRow);
    }
    auto *w = hostOf(form);
    w->setObjectName(QStringLiteral("summary"));
    return w;
}

void MGuideWindow::step3(QVBoxLayout *v)
{
    const GuideModel &m = *g;
    v->addWidget(gdText(QStringLiteral("רגע לפני ההפקה"), 20.4, 700, W::c().ink));
    v->addWidget(summary());
    if (g->prev3())
        v->addWidget(numBlock());
    if (m.needs() && m.cat())
        v->addWidget(alloc(*m.cat()));
    if (m.first()) {
        v->addSpacing(-GUIDE_WIN.importLift);
        v->addWidget(importLine());
    }
}

void MGuideWindow::storeAlloc(const QString &choice)
{
    GuideModel &model = *g;
    GuideState s = model.st();
    s.alloc = choice;
    model.set(s);
    model.setErr(std::nullopt);
    model.setErrFor(std::nullopt);
}

QWidget *MGuideWindow::allocHead(const std::optional<QString> &pill)
{
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(GUIDE_WIN.pillGap);
    h->addWidget(gdText(QStringLiteral("מספר הקצאה"), 13.6, 600, W::c().ink));
    if (pill) {
        MText *p = gdText(*pill, 10.625, 500, MGD().warnInk);
        p->setVerbatim(true);
        p->setObjectName(QStringLiteral("allocPill"));
        p->setContentsMargins(GUIDE_WIN.allocPillPad);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, MGD().warnSoft.now());
        p->setPalette(pal);
        p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        h->addWidget(p);
    }
    h->addStretch(1);
    return hostOf(h);
}

QWidget *MGuideWindow::ctax3()
{
    const GuideModel &m = *g;
    auto *box = column(0);
    GdField *f = textField(GuideFocus::ctax, QStringLiteral("ח.פ. או ת״ז של הלקוח"), QStringLiteral("ctax"),
                           &GuideState::clientTax, 12, true, [] {});
    f->setObjectName(QStringLiteral("ctaxField"));
    const auto idBad = [this] {
        const QString t = g->st().clientTax;
        return !IlId::canon(t) && (asciiDigitsOf(t).size() >= 9 || (g->ctaxLeft() && !isBlank(t)));
    };
    f->setIdBad(idBad());
    connect(f, &GdField::textEdited, this, [this, f, idBad] {
        if (g->ctaxLeft())
            g->setCtaxLeft(false);
        f->setIdBad(idBad());
    });
    connect(f->edit(), &QLineEdit::editingFinished, this, [this] {
        if (!g->ctaxLeft())
            g->setCtaxLeft(true);
    });
    box->addWidget(f);
    if (m.errFor() == u"ctax" && m.err()) {
        MText *e = gdErr(*m.err());
        e->setContentsMargins(0, GuideSizes::blockErrAbove, 0, 0);
        box->addWidget(e);
    }
    return hostOf(box);
}

QWidget *MGuideWindow::alloc(const Catalog &cat)
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
    bool onFile = false;
    for (const Client &c : app.guideClients()) {
        if (c.id == s.clientId) {
            onFile = !isBlank(c.taxId);
            break;
        }
    }
    auto *v = column(GUIDE_WIN.allocGap);
    v->setContentsMargins(GUIDE_WIN.allocPad);
    auto *w = hostOf(v);
    w->setObjectName(QStringLiteral("alloc"));
    if (cat.itaConnected && onFile)
        return w; // the number will be asked for while issuing
    const auto note = [&](const QString &text) { v->addWidget(gdText(text, 12.325, 400, W::c().sub)); };
    const auto linkOf = [&](const QString &text, const QString &choice, const QString &name) {
        auto *l = new GdLink(text, W::c().link, [this, choice] { storeAlloc(choice); });
        l->setObjectName(name);
        l->setContentsMargins(0, GUIDE_WIN.allocLinkPad, 0, GUIDE_WIN.allocLinkPad);
        v->addWidget(l, 0, Qt::AlignLeading);
    };
    if (cat.itaConnected) {
        v->addWidget(allocHead(std::nullopt));
        if (m.noAlloc()) {
            note(QStringLiteral("הלקוח אינו עוסק מורשה: החשבונית תופק בלי מספר הקצאה."));
            linkOf(QStringLiteral("ביטול"), QString(), QStringLiteral("allocUndo"));
        } else {
            note(QStringLiteral("יתבקש מרשות המיסים בהפקה."));
            v->addWidget(ctax3());
            linkOf(QStringLiteral("הלקוח אינו עוסק מורשה, להפיק בלי מספר"), QStringLiteral("none"),
                   QStringLiteral("allocNone"));
        }
        return w;
    }
    const std::optional<Decimal> threshold = cat.threshold;
    v->addWidget(
        allocHead(I18n::t(QStringLiteral("נדרש מעל {0} לפני מע״מ")).replace(QStringLiteral("{0}"), money0(threshold, u"ILS"))));
    note(QStringLiteral("בלי מספר הקצאה מרשות המיסים הלקוח לא יוכל לקזז את המע״מ. העסק עוד לא מחובר לרשות."));
    if (g->askTax3())
        v->addWidget(ctax3());
    const auto opt = [&](const QString &title, const QString &sub, bool on, const QString &choice) {
        auto *o = new GdOpt(title, sub, on, [this, choice] { storeAlloc(choice); });
        o->setObjectName(QStringLiteral("opt-") + choice);
        v->addWidget(o);
    };
    opt(QStringLiteral("חיבור לרשות המיסים, והמספר בהפקה"), QStringLiteral("פעם אחת, דקה באזור האישי"),
        s.alloc == u"connect", QStringLiteral("connect"));
    opt(QStringLiteral("הפקה עכשיו, מספר הקצאה אחר כך"), QStringLiteral("מתוך המסמך, אחרי החיבור"), s.alloc == u"later",
        QStringLiteral("later"));
    if (!onFile)
        opt(QStringLiteral("הלקוח אינו עוסק מורשה, להפיק בלי מספר"), QStringLiteral("לקוח פרטי או עוסק פטור"), m.noAlloc(),
            QStringLiteral("none"));
    return w;
}

QWidget *MGuideWindow::importLine()
{
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(GUIDE_WIN.pillGap);
    auto *link = new GdLink(I18n::t(QStringLiteral("או לייבא את כל הנתונים מהתוכנה הקודמת")) + QStringLiteral(" ›"),
                            W::c().link, [this] { g->importInstead(); });
    link->setObjectName(QStringLiteral("importInstead"));
    h->addWidget(link);
    MText *pill = gdText(QStringLiteral("מומלץ"), 10.625, 600, MGD().greenInk);
    pill->setContentsMargins(GUIDE_WIN.importPillPad);
    pill->setAutoFillBackground(true);
    QPalette pal = pill->palette();
    pal.setColor(QPalette::Window, MGD().greenSoft.now());
    pill->setPalette(pal);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    h->addWidget(pill, 0, Qt::AlignVCenter);
    h->addStretch(1);
    return hostOf(h);
}

void MGuideWindow::itaPage(QVBoxLayout *v)
{
    class Badge : public QWidget
    {
    public:
        Badge() { setFixedSize(64, 64); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            p.fillPath(Kit::rounded(QRectF(rect()), 18), MGD().blueSoft.now());
            Kit::paintIcon(p, GD_SHIELD(), QRectF(16, 16, 32, 32), MGD().blueInk.now(), false);
        }
    };
    v->setSpacing(GUIDE_WIN.itaGap);
    v->addWidget(new Badge, 0, Qt::AlignLeading);
    v->addWidget(gdText(QStringLiteral("חיבור לרשות המיסים"), 20.4, 700, W::c().ink));
    v->addWidget(gdText(QStringLiteral("כדי לקבל מספרי הקצאה, Pelvo צריכה את האישור שלכם באזור האישי ברשות המיסים. עושים את "
                                       "זה פעם אחת."),
                        12.325, 400, W::c().sub));
    auto *steps = column(GUIDE_WIN.itaStepsGap);
    const QStringList texts{QStringLiteral("נכנסים לאזור האישי, כמו תמיד"), QStringLiteral("מאשרים את Pelvo"),
                            QStringLiteral("חוזרים לכאן, והחשבונית מוכנה להפקה")};
    for (int i = 0; i < texts.size(); ++i) {
        class Num : public QWidget
        {
        public:
            explicit Num(int n) : n(n) { setFixedSize(26, 26); }

        protected:
            void paintEvent(QPaintEvent *) override
            {
                QPainter p(this);
                Kit::HighQuality hq(p);
                p.setPen(Qt::NoPen);
                p.setBrush(MGD().chip.now());
                p.drawEllipse(QRectF(rect()));
                p.setFont(Kit::font(Type::small));
                p.setPen(W::c().ink.now());
                p.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(n));
            }

        private:
            int n;
        };
        auto *h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(GUIDE_WIN.itaStepGap);
        h->addWidget(new Num(i + 1), 0, Qt::AlignTop);
        MText *t = gdText(texts[i], 12.75, 400, W::c().ink);
        t->setContentsMargins(0, GUIDE_WIN.itaStepDrop, 0, 0);
        h->addWidget(t, 1, Qt::AlignTop);
        steps->addLayout(h);
    }
    v->addWidget(hostOf(steps));
    if (g->itaWait()) {
        MText *wait = gdText(QStringLiteral("ממתינים לאישור באתר רשות המיסים. אחרי האישור חוזרים לכאן."), 12.325, 400,
                             W::c().sub);
        wait->setObjectName(QStringLiteral("itaWaiting"));
        v->addWidget(wait);
    }
    v->addWidget(gdText(QStringLiteral("מחוברים כבר דרך תוכנה אחרת? רשות המיסים תציג מספר טלפון: שיחה קצרה אליו פותחת את "
                                       "החיבור."),
                        12.325, 400, W::c().sub));
}

MItaWebView *MGuideWindow::itaWeb() const
{
    return itaView.data();
}

void MGuideWindow::itaUrlChanged()
{
    const auto &url = g->itaUrl();
    if (!url) {
        delete itaLayer;
        return;
    }
    g->setItaWait(true);
    itaWindowFor(*url);
}

void MGuideWindow::itaWindowFor(const QString &url)
{
    delete itaLayer;
    itaFailed = false;
    // The dimmed layer over the whole window, the panel in its middle.
    class Layer : public QWidget
    {
    public:
        explicit Layer(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_NoMousePropagation); }
        QWidget *panel = nullptr;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), W::c().sheetScrim.now());
        }
        void resizeEvent(QResizeEvent *) override
        {
            if (!panel)
                return;
            // The pages themselves are in a window of their own: the panel holds
            // its title, its note and the way out.
            const int w = std::min(460, width() - 24);
            const int h = std::min(std::max(panel->heightForWidth(w), panel->minimumSizeHint().height()), height() - 24);
            const QSize s(w, h);
            panel->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
            panel->setMask(QRegion(Kit::rounded(QRectF(panel->rect()), 16).toFillPolygon().toPolygon()));
        }
    };
    auto *layer = new Layer(this);
    layer->setObjectName(QStringLiteral("itaWindow"));
    auto *panel = new QWidget(layer);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, W::c().card.now());
    panel->setPalette(pal);
    layer->panel = panel;
    auto *v = column(0);
    panel->setLayout(v);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(GUIDE_WIN.itaHeadPad);
    head->addWidget(gdText(QStringLiteral("רשות המיסים"), 13.6, 600, W::c().ink));
    head->addStretch(1);
    auto *close = new MBtn(QStringLiteral("סגירה"), MBtnKind::grey, [this] { closeIta(); });
    close->setObjectName(QStringLiteral("itaClose"));
    close->setSmall(true);
    itaButton = close;
    head->addWidget(close);
    v->addLayout(head);
    const AppModel::WebSession session = app.webSession();
    auto *web = new MItaWebView(url, session.server, session.cookie,
                                [this](std::optional<QString> at, std::optional<QString> ita) { itaPageFinished(at, ita); });
    itaView = web;
    connect(web, &MItaWebView::closedByUser, this, [this] { closeIta(); });
    connect(web, &MItaWebView::openFailed, this, [this] {
        itaFailed = true;
        if (auto *b = qobject_cast<MBtn *>(itaButton.data()))
            b->setTitle(QStringLiteral("סיום"));
    });
    v->addWidget(web, 1);
    // Escape closes the web window here as in the window itself.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), layer, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { closeIta(); });
    itaLayer = layer;
    layer->setGeometry(rect());
    layer->show();
    layer->raise();
    web->setFocus(Qt::OtherFocusReason);
}

void MGuideWindow::itaPageFinished(const std::optional<QString> &address, const std::optional<QString> &ita)
{
    if (!address)
        return;
    const QString prefix = BrowserAddress::itaCallback(app.serverUrl());
    if (!address->startsWith(prefix))
        return; // the tax authority's own pages pass
    if (ita && *ita == u"ok") {
        itaFailed = false;
        g->itaDone();
        return;
    }
    itaFailed = true;
    if (auto *b = qobject_cast<MBtn *>(itaButton.data()))
        b->setTitle(QStringLiteral("סיום"));
}

void MGuideWindow::closeIta()
{
    g->setItaUrl(std::nullopt);
    delete itaLayer;
    itaFailed = false;
    setFocus(Qt::OtherFocusReason);
    g->checkIta();
}

QWidget *MGuideWindow::donePara(const QString &text)
{
    MText *t = gdText(text, 12.75, 400, W::c().sub);
    t->setAlign(MText::Align::Center);
    t->setMaximumWidth(310);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(t);
    h->addStretch(1);
    return hostOf(h);
}

QWidget *MGuideWindow::twoBtn(const QString &title, std::function<void()> action)
{
    class Two : public MHandButton
    {
    public:
        explicit Two(QString title) : title(std::move(title))
        {
            setMinimumHeight(48);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            setAccessibleName(I18n::t(this->title));
        }
        QSize sizeHint() const override { return QSize(160, 48); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
            QColor face = MGD().plane.now();
            if (hovered())
                face = Kit::brighten(face, 0.05);
            Kit::paintShadow(p, box, 14, Kit::Shadow{W::c().shadowPop, 4, QPointF(0, 1)});
            p.fillPath(Kit::rounded(box, 14), face);
            Kit::strokeRounded(p, box, 14, 1, W::c().hairline.now(), true);
            p.setFont(Kit::font(GUIDE_FACES.option));
            p.setPen(W::c().ink.now());
            p.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, I18n::t(title));
        }

    private:
        QString title;
    };
    auto *b = new Two(title);
    b->setAction(std::move(action));
    return b;
}

void MGuideWindow::donePage(QVBoxLayout *v)
{
    const GuideDone &d = *g->done();
    v->setSpacing(GUIDE_WIN.doneGap);
    v->setContentsMargins(GUIDE_WIN.pageSide, GUIDE_WIN.pageV + GUIDE_WIN.doneAbove, GUIDE_WIN.pageSide, GUIDE_WIN.pageV);
    class Check : public QWidget
    {
    public:
        Check() { setFixedSize(76, 76); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            p.setPen(Qt::NoPen);
            p.setBrush(MGD().greenSoft.now());
            p.drawEllipse(QRectF(rect()));
            Kit::paintIcon(p, GD_CHECK(), QRectF(19, 19, 38, 38), MGD().green.now(), false);
        }
    };
    v->addWidget(new Check, 0, Qt::AlignHCenter);

    const bool sent = guideSent(d);
    const QString name = isBlank(d.doc.clientName) ? g->st().name : d.doc.clientName;
    QString title = I18n::t(guideDoneTitle(d.doc.type, sent));
    title.replace(QStringLiteral("{0}"), name);
    auto *t = gdText(title, 22.95, 700, W::c().ink);
    t->setVerbatim(true);
    t->setAlign(MText::Align::Center);
    t->setObjectName(QStringLiteral("doneTitle"));
    t->setContentsMargins(0, GUIDE_WIN.doneTitleAbove, 0, 0);
    v->addWidget(t);

    const bool hasAlloc = d.doc.allocationNumber && !isBlank(*d.doc.allocationNumber);
    if (hasAlloc)
        v->addWidget(donePara(QStringLiteral("עם מספר הקצאה מרשות המיסים. הלקוח יכול לקזז את המע״מ.")));
    const QString type = d.doc.type;
    const QString next =
        type == u"tax_invoice"
            ? QStringLiteral("אפשר לבדוק את המסמך, להפיק ממנו קבלה או חשבונית זיכוי, ולהפיק מסמכים נוספים באפליקציה לאנדרואיד או "
                             "באתר. האפליקציה לאייפון תגיע בקרוב.")
        : type == u"tax_receipt"
            ? QStringLiteral("אפשר לבדוק את המסמך, להפיק ממנו חשבונית זיכוי, ולהפיק מסמכים נוספים באפליקציה לאנדרואיד או באתר. "
                             "האפליקציה לאייפון תגיע בקרוב.")
        : type == u"proforma"
            ? QStringLiteral("אפשר לבדוק את המסמך, להפיק ממנו קבלה, ולהפיק מסמכים נוספים באפליקציה לאנדרואיד או באתר. "
                             "האפליקציה לאייפון תגיע בקרוב.")
            : QStringLiteral("אפשר לבדוק את המסמך ולהפיק מסמכים נוספים באפליקציה לאנדרואיד או באתר. האפליקציה לאייפון תגיע "
                             "בקרוב.");
    v->addWidget(donePara(next));
    if (d.email && !isBlank(d.email->message))
        v->addWidget(donePara(d.email->message));

    // The document's card.
    auto *card = new QHBoxLayout;
    card->setContentsMargins(GUIDE_WIN.docCardPad);
    card->setSpacing(GUIDE_WIN.docCardGap);
    MText *pill = gdText(g->typeName(type), 10.625, 500, MGD().blueInk);
    pill->setContentsMargins(GUIDE_WIN.typePillPad);
    pill->setAutoFillBackground(true);
    QPalette pal = pill->palette();
    pal.setColor(QPalette::Window, MGD().blueSoft.now());
    pill->setPalette(pal);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pill->setFixedHeight(21);
    card->addWidget(pill);
    const QString number = d.doc.numberText ? *d.doc.numberText
                           : d.doc.number   ? QString::number(*d.doc.number)
                                            : I18n::t(QStringLiteral("טיוטה"));
    MText *num = gdText(number, 13.6, 500, W::c().ink);
    num->setVerbatim(true);
    num->setObjectName(QStringLiteral("doneNumber"));
    card->addWidget(num);
    card->addStretch(1);
    card->addWidget(new MAmount(money0(shownTotal(d.doc), u"ILS"), 15.4, 700, W::c().ink));
    auto *cardHost = hostOf(card);
    cardHost->setObjectName(QStringLiteral("doneCard"));
    v->addWidget(cardHost);

    if (hasAlloc) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(GUIDE_WIN.rowPad);
        row->setSpacing(GUIDE_WIN.lineGap);
        row->addWidget(gdText(QStringLiteral("מספר הקצאה"), 12.75, 400, W::c().sub));
        row->addStretch(1);
        const QString full = *d.doc.allocationNumber;
        MText *alloc = gdText(full.right(9), 13.6, 700, MGD().greenInk);
        alloc->setVerbatim(true);
        alloc->setLayoutDirection(Qt::LeftToRight);
        alloc->setObjectName(QStringLiteral("doneAlloc"));
        row->addWidget(alloc);
        v->addWidget(hostOf(row));
    } else if (d.later) {
        auto *pending = column(GUIDE_WIN.pendingGap);
        pending->setContentsMargins(GUIDE_WIN.blockPad);
        pending->addWidget(gdText(QStringLiteral("מספר הקצאה: עוד לא"), 13.6, 700, W::c().ink));
        const QStringList steps{QStringLiteral("חיבור לרשות המיסים, פעם אחת, דקה באזור האישי."),
                                QStringLiteral("בקשת מספר הקצאה מתוך המסמך. הוא יתווסף לחשבונית.")};
        auto *list = column(GUIDE_WIN.pendingStepsGap);
        for (int i = 0; i < steps.size(); ++i) {
            auto *h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(GUIDE_WIN.pendingNumGap);
            MText *n = gdText(QString::number(i + 1) + u'.', 12.325, 400, W::c().sub);
            n->setVerbatim(true);
            h->addWidget(n, 0, Qt::AlignTop);
            h->addWidget(gdText(steps[i], 12.325, 400, W::c().sub), 1, Qt::AlignTop);
            list->addLayout(h);
        }
        pending->addWidget(hostOf(list));
        auto *connectBtn = new GdBtn(QStringLiteral("לחיבור לרשות המיסים"), false, [this] {
            g->closeTo(GuideExit{GuideExit::To::itaConnect, QString()});
        });
        connectBtn->setObjectName(QStringLiteral("doneConnect"));
        pending->addWidget(connectBtn, 0, Qt::AlignLeading);
        auto *pendingHost = hostOf(pending);
        pendingHost->setObjectName(QStringLiteral("donePending"));
        v->addWidget(pendingHost);
    }

    auto *acts = new QHBoxLayout;
    acts->setContentsMargins(0, 0, 0, 0);
    acts->setSpacing(GUIDE_WIN.doneActsGap);
    const QString id = d.doc.id;
    QWidget *view = twoBtn(QStringLiteral("צפייה במסמך"), [this, id] { g->closeTo(GuideExit{GuideExit::To::doc, id}); });
    view->setObjectName(QStringLiteral("doneView"));
    acts->addWidget(view, 1);
    QWidget *share = twoBtn(QStringLiteral("שליחה בוואטסאפ"), [this] { g->share(); });
    share->setObjectName(QStringLiteral("whatsApp"));
    acts->addWidget(share, 1);
    v->addLayout(acts);
    auto *stores = new GdStores;
    stores->setContentsMargins(0, GUIDE_WIN.storesAbove, 0, 0);
    v->addWidget(stores);
}

QWidget *MGuideWindow::foot()
{
    const GuideModel &m = *g;
    auto *h = new QHBoxLayout;
    h->setContentsMargins(GUIDE_WIN.pageSide, GUIDE_WIN.footAbove, GUIDE_WIN.pageSide, GUIDE_WIN.footBelow);
    h->setSpacing(GUIDE_WIN.footGap);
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
            if (choice == u"none") {
                for (const Client &c : app.guideClients()) {
                    if (c.id == m.st().clientId && !isBlank(c.taxId))
                        choice.clear();
                }
            }
            hint = isBlank(choice);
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
        btn = new GdBtn(g->itaWait() ? QStringLiteral("פתיחה שוב") : QStringLiteral("לאזור האישי"), false,
                        [this] { g->itaOpen(); });
        btn->setDisabledLook(m.busy());
        h->addWidget(btn);
        auto *later = new GdLink(QStringLiteral("לא עכשיו, להפיק בלי מספר"), W::c().sub, [this] { g->itaLater(); });
        later->setObjectName(QStringLiteral("itaLater"));
        h->addWidget(later);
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
    auto *v = column(GUIDE_WIN.sideGap);
    v->setContentsMargins(GUIDE_WIN.sidePad);
    v->addWidget(gdText(QStringLiteral("כך זה ייראה"), 10.2, 600, W::c().muted));
    QPointer<GuideModel> guard(g.get());
    auto *paper = new MGuidePaper(
        [this, guard]() {
            if (!guard)
                return GuidePaperData{};
            const QString biz = app.business() ? AppModel::displayName(*app.business()) : QString();
            return guidePaperData(*guard, guard->numLater(), biz);
        },
        11.5);
    paper->setObjectName(QStringLiteral("paper"));
    v->addWidget(paper);
    v->addWidget(gdText(QStringLiteral("מתעדכן תוך כדי הקלדה"), 10.625, 400, W::c().sub));
    v->addStretch(1);
    auto *w = hostOf(v);
    w->setFixedWidth(360);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, W::c().soft.now());
    w->setPalette(pal);
    return w;
}
