// The guide's tax-authority page and the web window over it in which the user
// gives the consent.

#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/ItaConnect/MItaWebView.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

// Lays out the page that explains the connection and runs the consent window above it. The model's
// itaUrl drives that window: itaUrlChanged() has itaWindowFor() build the layer for an address and
// removes it when there is none. The web view reports finished pages to itaPageFinished(), which
// waits for the callback page and passes success to the model. The close button, Escape and the
// web view's own closing all end in closeIta(). The methods share itaLayer, itaView, itaButton and
// itaFailed, which describe the one window open at a time.
void MGuideWindow::itaPage(QVBoxLayout *v)
{
    class Badge : public QWidget
    {
    public:
        Badge() { setFixedSize(GUIDE_WIN.itaBadge); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            p.fillPath(Kit::rounded(QRectF(rect()), GUIDE_WIN.itaBadgeRadius), MGD().blueSoft.now());
            Kit::paintIcon(p, GUIDE_SHIELD(), GUIDE_WIN.itaShield, MGD().blueInk.now(), false);
        }
    };
    v->setSpacing(GUIDE_WIN.itaGap);
    v->addWidget(new Badge, 0, Qt::AlignLeading);
    v->addWidget(guideText(QStringLiteral("חיבור לרשות המיסים"), GUIDE_FACES.stepTitle, W::c().ink));
    v->addWidget(guideText(QStringLiteral("כדי לקבל מספרי הקצאה, Pelvo צריכה את האישור שלכם באזור האישי ברשות המיסים. עושים את "
                                       "זה פעם אחת."),
                        Type::choice.at(Type::REGULAR), W::c().sub));
    auto *steps = guideColumn(GUIDE_WIN.itaStepsGap);
    const QStringList texts{QStringLiteral("נכנסים לאזור האישי, כמו תמיד"), QStringLiteral("מאשרים את Pelvo"),
                            QStringLiteral("חוזרים לכאן, והחשבונית מוכנה להפקה")};
    for (int i = 0; i < texts.size(); ++i) {
        class Num : public QWidget
        {
        public:
            explicit Num(int n) : n(n) { setFixedSize(GUIDE_WIN.itaStepNum); }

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
        MText *t = guideText(texts[i], Type::label, W::c().ink);
        // Lowers the text a little so that its first line sits level with the digit in the circle
        // beside it.
        t->setContentsMargins(0, GUIDE_WIN.itaStepDrop, 0, 0);
        h->addWidget(t, 1, Qt::AlignTop);
        steps->addLayout(h);
    }
    v->addWidget(guideHost(steps));
    // itaUrlChanged() sets this flag as it opens the window, so the line appears when the page is
    // built after that.
    if (g->itaWait()) {
        MText *wait = guideText(QStringLiteral("ממתינים לאישור באתר רשות המיסים. אחרי האישור חוזרים לכאן."), Type::choice.at(Type::REGULAR),
                             W::c().sub);
        wait->setObjectName(QStringLiteral("itaWaiting"));
        v->addWidget(wait);
    }
    v->addWidget(guideText(QStringLiteral("מחוברים כבר דרך תוכנה אחרת? רשות המיסים תציג מספר טלפון: שיחה קצרה אליו פותחת את "
                                       "החיבור."),
                        Type::choice.at(Type::REGULAR), W::c().sub));
}

// Lends the pointer without giving up ownership: the view is a child of the layer's panel and is
// deleted together with the layer, so callers should not hold on to it.
MItaWebView *MGuideWindow::itaWeb() const
{
    return itaView.data();
}

// With no address the window goes away. With one, the waiting flag is set before the window is
// built.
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

// Replaces any earlier window, since deleting the old layer takes its panel, button and web view
// along, and starts with a clean failure flag. The panel, its shortcut and the view all hang below
// the layer, so one delete removes everything.
void MGuideWindow::itaWindowFor(const QString &url)
{
    delete itaLayer;
    itaFailed = false;
    // The dimmed layer over the whole window, the panel in its middle.
    class Layer : public QWidget
    {
    public:
        // Keeps mouse events that the layer doesn't handle from passing on to the guide
        // underneath, so clicks on the dimmed area do nothing there.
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
            // The panel is assigned only after the layer is constructed, so a resize may find
            // none.
            if (!panel)
                return;
            // The pages themselves are in a window of their own: the panel holds
            // its title, its note and the way out.
            const int room = GUIDE_WIN.itaPanelRoom;
            // The width shrinks with the window. With a panel width of 500 and a room of 40, for
            // example, a layer 800 wide gives 500 and one 400 wide gives 360.
            const int w = std::min(GUIDE_WIN.itaPanelWidth, width() - room);
            // heightForWidth() gives -1 when the layout doesn't depend on its width; the minimum
            // size hint then takes over. The layer's height less the room is the upper limit.
            const int h = std::min(std::max(panel->heightForWidth(w), panel->minimumSizeHint().height()), height() - room);
            const QSize s(w, h);
            panel->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
            // Rounds the corners by clipping the whole panel, children included. The mask depends
            // on the size and so is made anew at each resize.
            panel->setMask(QRegion(Kit::rounded(QRectF(panel->rect()), GUIDE_WIN.itaPanelRadius).toFillPolygon().toPolygon()));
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
    auto *v = guideColumn(0);
    panel->setLayout(v);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(GUIDE_WIN.itaHeadPad);
    head->addWidget(guideText(QStringLiteral("רשות המיסים"), GUIDE_FACES.option.at(Type::SEMIBOLD), W::c().ink));
    head->addStretch(1);
    auto *close = new MBtn(QStringLiteral("סגירה"), MBtnKind::grey, [this] { closeIta(); });
    close->setObjectName(QStringLiteral("itaClose"));
    close->setSmall(true);
    // Kept so that the failure handlers can retitle the button later.
    itaButton = close;
    head->addWidget(close);
    v->addLayout(head);
    const GuideModel::ItaWebAccess access = g->itaWebAccess();
    auto *web = new MItaWebView(url, access.server, access.cookie,
                                [this](std::optional<QString> at, std::optional<QString> ita) { itaPageFinished(at, ita); });
    itaView = web;
    connect(web, &MItaWebView::closedByUser, this, [this] { closeIta(); });
    // A failed opening leaves the panel up and only renames its button from closing to finishing;
    // the user still leaves through closeIta().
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
    // Giving the layer its size is also what places the panel, through resizeEvent(), so
    // layer->panel has to be set by now.
    layer->setGeometry(rect());
    layer->show();
    layer->raise();
    web->setFocus(Qt::OtherFocusReason);
}

// Pages without an address and pages that aren't the callback are ignored. On the callback page
// only the value "ok" means success; any other value, or none, counts as a failure. Neither
// outcome removes the window here: success is left to the model's itaDone(), and failure waits for
// the user.
void MGuideWindow::itaPageFinished(const std::optional<QString> &address, const std::optional<QString> &ita)
{
    if (!address)
        return;
    if (!g->itaCallbackPage(*address))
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

// The address is cleared first, so the model no longer asks for a window when the layer goes.
// Keyboard focus then returns to the guide, and checkIta() comes last on each way out, even if the
// callback page was never reached.
void MGuideWindow::closeIta()
{
    g->setItaUrl(std::nullopt);
    delete itaLayer;
    itaFailed = false;
    setFocus(Qt::OtherFocusReason);
    g->checkIta();
}
