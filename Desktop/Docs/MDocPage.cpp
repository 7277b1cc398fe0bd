#include "Desktop/Docs/MDocPage.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/MMinusReceiptSheet.h"
#include "Desktop/Docs/MMonthlySheet.h"
#include "Desktop/Docs/MVoidReceiptSheet.h"
#include "Desktop/Docs/DocPageStyle.h"
#include "Desktop/Docs/MDocPanel.h"
#include "Desktop/Docs/MDocPdfPane.h"
#include "Desktop/Docs/MSendSheet.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/DeskTitle.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

std::optional<QString> MDocPage::voidNext;

namespace {

// The screen a back from the top of the current tab returns to; none when the
// tab holds nothing under it.
std::optional<MScreen> beneath(const MRouter &router)
{
    if (router.tabs().isEmpty())
        return std::nullopt;
    const QList<MScreen> &stack = router.current().stack;
    if (stack.size() < 2)
        return std::nullopt;
    return stack.at(stack.size() - 2);
}

// The back link names where it leads: the documents list (also where a document
// opened first in its tab returns), the client whose page opened it, else back alone;
// its arrow is drawn apart from these words (MLink::setArrow).
QString backTitle(const std::optional<MScreen> &to)
{
    if (!to || to->kind() == MScreen::Kind::docs)
        return QStringLiteral("חזרה למסמכים");
    if (to->kind() == MScreen::Kind::client)
        return QStringLiteral("חזרה ללקוח");
    return QStringLiteral("חזרה");
}

} // namespace

MDocPage::MDocPage(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), docId(screen.text().value_or(QString())),
      m(new DocModel(app, docId))
{
    build();
    connect(m.get(), &DocModel::detailChanged, this, [this] {
        showBody();
        detailArrived();
    });
    connect(m.get(), &DocModel::errorChanged, this, [this] { showBody(); });
    connect(m.get(), &DocModel::busyChanged, this, [this] { refreshPanel(); });
    connect(&app, &AppModel::meChanged, this, [this] { refreshPanel(); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] { refreshPanel(); });
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, [this] { refreshPanel(); });
    connect(m.get(), &DocModel::attentionChanged, this, [this] { refreshPanel(); });
    connect(m.get(), &DocModel::baseLeftChanged, this, [this] { refreshPanel(); });
    connect(m.get(), &DocModel::voidPdfChanged, this, &MDocPage::stateChanged);
    // The page may go before the draft is made: the router outlives it.
    connect(m.get(), &DocModel::draftMade, this,
            [nav = QPointer<MRouter>(&router)](const QString &id) {
                if (nav)
                    nav->go(MScreen::editor(id));
            });
    showBody();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { showBody(); });
}

MDocPage::~MDocPage()
{
    // Nothing reaches the page while it goes.
    m->disconnect(this);
    QObject::disconnect(&app, nullptr, this, nullptr);
    // The scroll area goes with the children below: its viewport's last events
    // (the pointer leaving it) must not reach the page through a half-destroyed area.
    scroll->viewport()->removeEventFilter(this);
    scroll = nullptr;
    // The sheets and panes go first, while the model they read is whole.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // Leaving the page ends the action under way (a download, a draft being made)
    // and the void copy's load: the model is retired, its tasks cancelled; it goes
    // once they have ended.
    m.reset();
}

void MDocPage::build()
{
    const DocPageStyle &st = docPageStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->viewport()->installEventFilter(this);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    column = new QWidget(content);
    // The content is at most columnMax wide; the paddings lie outside it.
    column->setMaximumWidth(int(st.columnMax + 2 * st.padSide));
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addWidget(column, 100);
    centre->addStretch(1);

    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(int(st.padSide), int(st.padTop), int(st.padSide), int(st.padBottom));
    col->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    // The arrow points back: to the right in Hebrew and Arabic, to the left otherwise.
    back = new MLink(backTitle(beneath(router)), st.backLinkSize, column);
    back->setArrow(MLink::Arrow::back);
    back->setAction([this] { goBack(); });
    header->addWidget(back, 0, Qt::AlignVCenter);
    header->addStretch(1);
    fresh = new MBtn(QStringLiteral("+ מסמך או לקוח חדש"), MBtnKind::blue, [this] { this->router.go(MScreen::Kind::wclient); },
                     column);
    header->addWidget(fresh, 0, Qt::AlignVCenter);
    col->addLayout(header);
    col->addSpacing(int(st.headerGap));
    bodyBox = new QVBoxLayout;
    bodyBox->setContentsMargins(0, 0, 0, 0);
    bodyBox->setSpacing(0);
    col->addLayout(bodyBox);
    col->addStretch(1);
    scroll->setWidget(content);
}

MDocPanel *MDocPage::panel() const
{
    return side;
}

MDocPdfPane *MDocPage::pdfPane() const
{
    return pane;
}

MSendSheet *MDocPage::sendSheet() const
{
    return sendLayer;
}

QWidget *MDocPage::voidSheet() const
{
    return voidLayer;
}

QWidget *MDocPage::monthlySheet() const
{
    return monthlyLayer;
}

QWidget *MDocPage::body() const
{
    return bodyNow;
}

bool MDocPage::patur() const
{
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

bool MDocPage::can(const QString &key) const
{
    return app.me() && app.me()->permissions.contains(key);
}

qreal MDocPage::paneWidth() const
{
    return DocPageRules::paneWidth(room);
}

void MDocPage::setSendOpen(bool open)
{
    if (sendFlag == open)
        return;
    sendFlag = open;
    syncSheets();
    Q_EMIT stateChanged();
}

void MDocPage::setVoidOpen(bool open)
{
    if (voidFlag == open)
        return;
    voidFlag = open;
    syncSheets();
    Q_EMIT stateChanged();
}

void MDocPage::setMonthlyOpen(bool open)
{
    if (monthlyFlag == open)
        return;
    monthlyFlag = open;
    syncSheets();
    Q_EMIT stateChanged();
}

void MDocPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown, the page is its tab's top: the screen under it is where back leads.
    back->setTitle(backTitle(beneath(router)));
    measure();
    if (appeared)
        return;
    appeared = true;
    m->load();
    detailArrived();
}

void MDocPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    measure();
}

bool MDocPage::eventFilter(QObject *watched, QEvent *event)
{
    if (scroll && watched == scroll->viewport() && event->type() == QEvent::Resize)
        measure();
    return QWidget::eventFilter(watched, event);
}

void MDocPage::measure()
{
    const qreal now = scroll ? scroll->viewport()->width() : 0;
    if (now == room)
        return;
    room = now;
    if (pane)
        pane->setPaneWidth(paneWidth());
}

void MDocPage::publishTitle()
{
    // The tab and the top bar name the document by its type and number once it is
    // read, as the editor's tab names the document it makes.
    const std::optional<DocDetail> &detail = m->detail();
    const QString type = detail ? detail->doc.typeName.trimmed() : QString();
    DeskTitle::apply(this, router,
                     type.isEmpty() ? MScreen(MScreen::Kind::doc).title()
                                    : I18n::t(type) + QStringLiteral(" | ") + I18n::t(DraftText::numberText(detail->doc)));
}

void MDocPage::showBody()
{
    // The two columns while a document is held; else the error of a failed
    // first load, else the spinner.
    const bool held = m->detail().has_value();
    publishTitle();
    if (held && side && pane) {
        refreshPanel();
        pane->refresh();
        syncSheets();
        return;
    }
    parkCard();
    if (bodyNow) {
        bodyBox->removeWidget(bodyNow);
        Kit::dispose(bodyNow);
    }
    side = nullptr;
    pane = nullptr;
    if (held) {
        syncCard();
        const DocPageStyle &st = docPageStyle();
        auto *cols = new QWidget(column);
        auto *row = new QHBoxLayout(cols);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(st.columnsGap));
        side = new MDocPanel(*this, *m->detail(), cols);
        row->addWidget(side);
        pane = new MDocPdfPane(*this, cols);
        pane->setPaneWidth(paneWidth());
        row->addWidget(pane, 1);
        bodyNow = cols;
    } else if (m->error()) {
        Kit::dispose(card); // no panel to lie in
        card = nullptr;
        bodyNow = new MError(*m->error(), [this] { m->load(); }, column);
    } else {
        Kit::dispose(card);
        card = nullptr;
        bodyNow = new MLoading(column);
    }
    bodyBox->addWidget(bodyNow);
    syncSheets();
}

void MDocPage::refreshPanel()
{
    if (!side || !m->detail())
        return;
    syncCard();
    auto *row = static_cast<QHBoxLayout *>(side->parentWidget()->layout());
    auto *next = new MDocPanel(*this, *m->detail(), side->parentWidget());
    row->replaceWidget(side, next);
    Kit::dispose(side);
    side = next;
    side->show();
}

void MDocPage::setCardMaker(CardMaker maker)
{
    makeCard = std::move(maker);
    Kit::dispose(card);
    card = nullptr;
    refreshPanel();
}

void MDocPage::syncCard()
{
    if (!makeCard || !m->detail())
        return;
    const QString &status = m->detail()->doc.status;
    if (card && cardStatus == status)
        return;
    // A new status is a new card: the old one goes with the panel it lies in.
    Kit::dispose(card);
    card = makeCard(*this, status, this);
    cardStatus = status;
    if (card)
        cardShown = !card->isHidden();
}

void MDocPage::parkCard()
{
    // The panel is about to go: the card waits on the page, out of sight.
    if (!card || card->parentWidget() == this)
        return;
    cardShown = !card->isHidden();
    card->setParent(this);
    card->hide();
}

void MDocPage::dockCard(QBoxLayout *into, int index)
{
    if (!card)
        return;
    const bool shown = card->parentWidget() == this ? cardShown : !card->isHidden();
    into->insertWidget(index, card);
    card->setVisible(shown);
}

void MDocPage::detailArrived()
{
    if (!appeared || !m->detail())
        return;
    const Doc &doc = m->detail()->doc;
    // The imported original is asked for once, when the record says there is one.
    const std::optional<bool> original = doc.imported ? std::optional<bool>(doc.imported->original) : std::nullopt;
    if (!originalKeySeen || original != originalKey) {
        originalKeySeen = true;
        originalKey = original;
        if (original && *original)
            m->loadOriginal(doc);
    }
    if (!statusSeen || statusKey != doc.status) {
        statusSeen = true;
        statusKey = doc.status;
        statusWatch(doc);
    }
}

void MDocPage::statusWatch(const Doc &doc)
{
    m->cancelVoidPdf();
    if (voidNext && *voidNext == doc.id) {
        voidNext.reset();
        DocPageRules::Rights rights;
        rights.signedIn = app.me().has_value();
        if (app.me())
            rights.permissions = app.me()->permissions;
        if (DocPageRules::voidAllowed(doc, rights))
            setVoidOpen(true);
    }
    m->loadReal(doc, false);
    if (DocPageRules::hasVoidCopy(doc))
        loadVoidPdf(doc);
}

void MDocPage::loadVoidPdf(const Doc &doc)
{
    if (!DocPageRules::hasVoidCopy(doc))
        return;
    m->loadVoidPdf(doc);
}

const std::optional<QByteArray> &MDocPage::voidPdf() const
{
    return m->voidPdf();
}

const std::optional<QString> &MDocPage::voidPdfErr() const
{
    return m->voidPdfError();
}

void MDocPage::download(const Doc &doc)
{
    m->download(doc, FilePanels::saver(this));
}

void MDocPage::decide(const Doc &doc, const QString &decision)
{
    if (decidingNow)
        return;
    decidingNow = decision;
    refreshPanel();
    Q_EMIT stateChanged();
    // The answer is recorded even when the page goes meanwhile.
    QPointer<MDocPage> self(this);
    AppStores::of(app).feature<DocsStore>().decide(doc.id, decision, [self] {
        if (!self)
            return;
        self->decidingNow.reset();
        self->refreshPanel();
        Q_EMIT self->stateChanged();
        self->m->load();
    });
}

void MDocPage::donationReport(const QString &id, bool anonymous)
{
    m->donationReport(id, anonymous);
}

namespace {
const QString PATUR_REFUSAL = QStringLiteral("עוסק פטור אינו מוציא חשבונית מס. אפשר להפיק קבלה או חשבון עסקה.");
} // namespace

void MDocPage::copyDoc(const DocDetail &detail)
{
    m->copyDoc(detail);
}

void MDocPage::creditDoc(const DocDetail &detail)
{
    m->creditDoc(detail);
}

void MDocPage::receiptDoc(const DocDetail &detail)
{
    m->receiptDoc(detail);
}

void MDocPage::invoiceFromQuote(const Doc &doc)
{
    if (DocPageRules::paturRefusesTaxInvoice(BusinessStore::of(app).business())) {
        app.toast(PATUR_REFUSAL);
        return;
    }
    m->invoiceFromQuote(doc);
}

void MDocPage::monthly(const Doc &doc, const QList<OpenNote> &notes)
{
    if (DocPageRules::paturRefusesTaxInvoice(BusinessStore::of(app).business())) {
        app.toast(PATUR_REFUSAL);
        return;
    }
    m->monthly(doc, notes);
}

void MDocPage::goBack()
{
    if (beneath(router))
        router.back();
    else
        router.go(MScreen::Kind::docs);
}

void MDocPage::syncSheets()
{
    const std::optional<DocDetail> &detail = m->detail();
    // Send sheet.
    if (sendFlag && detail && !sendLayer) {
        sendLayer = new MSendSheet(app, *detail, [this] { setSendOpen(false); }, this);
        sendLayer->setOnSent([docModel = QPointer<DocModel>(m.get())](const Delivery &d) {
            if (docModel)
                docModel->sent(d);
        });
    } else if ((!sendFlag || !detail) && sendLayer) {
        Kit::dispose(sendLayer);
        sendLayer = nullptr;
    }
    // Cancel sheet.
    if (voidFlag && detail && !voidLayer) {
        const Doc doc = detail->doc;
        if (doc.type == u"donation_receipt") {
            voidLayer = new MVoidReceiptSheet(
                app, doc, true, [this] { setVoidOpen(false); },
                [this](std::optional<QString> newId) {
                    if (newId)
                        router.replace(MScreen::doc(*newId));
                    else
                        m->load();
                },
                this);
        } else {
            voidLayer = new MMinusReceiptSheet(
                app, doc, [this] { setVoidOpen(false); },
                [this](Doc minus) {
                    m->load();
                    router.go(MScreen::doc(minus.id));
                },
                this);
        }
    } else if ((!voidFlag || !detail) && voidLayer) {
        Kit::dispose(voidLayer);
        voidLayer = nullptr;
    }
    // Monthly tax invoice sheet.
    if (monthlyFlag && detail && !monthlyLayer) {
        const Doc doc = detail->doc;
        monthlyLayer = new MMonthlySheet(
            app, doc, [this] { setMonthlyOpen(false); }, [this, doc](QList<OpenNote> notes) { monthly(doc, notes); },
            std::nullopt, this);
    } else if ((!monthlyFlag || !detail) && monthlyLayer) {
        Kit::dispose(monthlyLayer);
        monthlyLayer = nullptr;
    }
    // Drawing order: send, cancel, monthly.
    for (QWidget *layer : {static_cast<QWidget *>(sendLayer.data()), voidLayer.data(), monthlyLayer.data()}) {
        if (layer) {
            layer->show();
            layer->raise();
        }
    }
}
