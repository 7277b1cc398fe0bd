// The guide's last page: the document issued, its allocation number or what is
// still to do for it, and the ways on.

#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/GuideBody.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideStores.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Fills the guide's closing page from the result that g->done() holds, which must be there before
// donePage() runs, since it is dereferenced at once. donePage() adds its blocks from top to bottom
// to the layout it is handed; donePara() and twoBtn() make the centred paragraphs and the wide
// buttons for it. Which paragraphs, number row or pending steps appear is settled while the page
// is built, from the document's type and its optional fields. Nothing is written back to the
// result: control leaves through the button callbacks, which call closeTo() or share() on g.
QWidget *MGuideWindow::donePara(const QString &text)
{
    MText *t = guideText(text, Type::label, W::c().sub);
    t->setAlign(MText::Align::Center);
    // The cap holds long sentences in a narrow column, and the equal stretches on both sides take
    // the remaining width, so the column stays in the middle.
    t->setMaximumWidth(GUIDE_WIN.doneTextWidth);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(t);
    h->addStretch(1);
    return guideHost(h);
}

// The title is kept untranslated and looked up at each paint, so callers pass the source text and
// not a translation. The button is returned without a parent: the caller has to put it into a
// layout, which then gives it an owner.
QWidget *MGuideWindow::twoBtn(const QString &title, std::function<void()> action)
{
    class Two : public MHandButton
    {
    public:
        explicit Two(QString title) : title(std::move(title))
        {
            setMinimumHeight(GUIDE_WIN.twoRowHeight);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The constructor's parameter hides the member and has already been moved from, so the
            // text must be read through this->.
            Kit::speak(this, this->title);
        }
        QSize sizeHint() const override { return QSize(GUIDE_WIN.twoRowWidth, GUIDE_WIN.twoRowHeight); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            const GuideWindowStyle &st = GUIDE_WIN;
            // A widget can't paint outside its own rectangle, so the face is drawn smaller by
            // twoRoom and the shadow falls into the margin left around it.
            const QRectF box = QRectF(rect()).marginsRemoved(st.twoRoom);
            QColor face = MGD().plane.now();
            if (hovered())
                face = Kit::brighten(face, 0.05);
            Kit::paintShadow(p, box, st.twoRadius, Kit::Shadow{W::c().shadowPop, st.twoShadowBlur, QPointF(0, 1)});
            p.fillPath(Kit::rounded(box, st.twoRadius), face);
            Kit::strokeRounded(p, box, st.twoRadius, 1, W::c().hairline.now(), true);
            p.setFont(Kit::font(GUIDE_FACES.option));
            p.setPen(W::c().ink.now());
            // Long titles wrap inside the side padding instead of being cut. The row's height is
            // fixed, so a translation that needs more lines does not make the button grow.
            p.drawText(box.adjusted(st.twoTextSide, 0, -st.twoTextSide, 0), Qt::AlignCenter | Qt::TextWordWrap,
                       I18n::t(title));
        }

    private:
        QString title;
    };
    auto *b = new Two(title);
    b->setAction(std::move(action));
    return b;
}

// Takes an empty layout and sets its spacing and margins itself. Widgets made here get their
// parent through the layouts they are added to, directly or by way of guideHost().
void MGuideWindow::donePage(QVBoxLayout *v)
{
    const GuideDone &d = *g->done();
    v->setSpacing(GUIDE_WIN.doneGap);
    v->setContentsMargins(GUIDE_WIN.pageSide, GUIDE_WIN.pageV + GUIDE_WIN.doneAbove, GUIDE_WIN.pageSide, GUIDE_WIN.pageV);
    class Check : public QWidget
    {
    public:
        Check() { setFixedSize(GUIDE_WIN.doneCheck); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            p.setPen(Qt::NoPen);
            p.setBrush(MGD().greenSoft.now());
            p.drawEllipse(QRectF(rect()));
            Kit::paintIcon(p, GUIDE_CHECK(), GUIDE_WIN.doneCheckIcon, MGD().green.now(), false);
        }
    };
    v->addWidget(new Check, 0, Qt::AlignHCenter);

    const bool sent = guideSent(d);
    // A document without a client name falls back to the name entered in the guide's own state.
    const QString name = isBlank(d.doc.clientName) ? g->st().name : d.doc.clientName;
    QString title = I18n::t(guideDoneTitle(d.doc.type, sent));
    // The name goes in after the lookup, so the translation key stays the same for every client
    // and each language can place {0} where its sentence needs it.
    title.replace(QStringLiteral("{0}"), name);
    auto *t = guideText(title, GUIDE_FACES.doneTitle, W::c().ink);
    t->setVerbatim(true);
    t->setAlign(MText::Align::Center);
    t->setObjectName(QStringLiteral("doneTitle"));
    t->setContentsMargins(0, GUIDE_WIN.doneTitleAbove, 0, 0);
    v->addWidget(t);

    // A number that is present but blank counts as none. This one flag governs both the paragraph
    // below and the row under the card, so the two can't disagree.
    const bool hasAlloc = d.doc.allocationNumber && !isBlank(*d.doc.allocationNumber);
    if (hasAlloc)
        v->addWidget(donePara(QStringLiteral("עם מספר הקצאה מרשות המיסים. הלקוח יכול לקזז את המע״מ.")));
    const QString type = d.doc.type;
    // The text names just the follow-up documents that fit the type: a tax_invoice leads to a
    // receipt or a credit note, a tax_receipt to a credit note, a proforma to a receipt. Any other
    // type, such as receipt, gets the last text, which names no follow-up.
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
    MText *pill = guideText(g->typeName(type), GUIDE_FACES.tag.at(Type::MEDIUM), MGD().blueInk);
    pill->setContentsMargins(GUIDE_WIN.typePillPad);
    // Filling the background paints the label's rectangle in the palette's Window colour, so the
    // tint needs both this flag and the changed palette.
    pill->setAutoFillBackground(true);
    QPalette pal = pill->palette();
    pal.setColor(QPalette::Window, MGD().blueSoft.now());
    pill->setPalette(pal);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pill->setFixedHeight(GUIDE_WIN.pillHeight);
    card->addWidget(pill);
    // The written number wins over the integer, because an integer can't carry leading zeros or a
    // prefix: a text of "0042" is shown as it is, while the integer 42 alone gives "42". A
    // document with neither is labelled as a draft.
    const QString number = d.doc.numberText ? *d.doc.numberText
                           : d.doc.number   ? QString::number(*d.doc.number)
                                            : I18n::t(QStringLiteral("טיוטה"));
    MText *num = guideText(number, GUIDE_FACES.option, W::c().ink);
    num->setVerbatim(true);
    num->setObjectName(QStringLiteral("doneNumber"));
    card->addWidget(num);
    card->addStretch(1);
    card->addWidget(new MAmount(money0(shownTotal(d.doc), u"ILS"), GUIDE_WIN.doneTotal, Type::BOLD, W::c().ink));
    auto *cardHost = guideHost(card);
    cardHost->setObjectName(QStringLiteral("doneCard"));
    v->addWidget(cardHost);

    // There are three outcomes: the number's row when there is one, the remaining steps when the
    // number was put off, and nothing at all when neither holds.
    if (hasAlloc) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(GUIDE_WIN.rowPad);
        row->setSpacing(GUIDE_WIN.lineGap);
        row->addWidget(guideText(QStringLiteral("מספר הקצאה"), Type::label, W::c().sub));
        row->addStretch(1);
        const QString full = *d.doc.allocationNumber;
        // Only the last nine characters are shown: "202412345678" becomes "412345678". A shorter
        // number is shown whole.
        MText *alloc = guideText(full.right(9), GUIDE_FACES.option.at(Type::BOLD), MGD().greenInk);
        alloc->setVerbatim(true);
        // Sets the number's direction by itself, whatever the direction of the page around it.
        alloc->setLayoutDirection(Qt::LeftToRight);
        alloc->setObjectName(QStringLiteral("doneAlloc"));
        row->addWidget(alloc);
        v->addWidget(guideHost(row));
    } else if (d.later) {
        auto *pending = guideColumn(GUIDE_WIN.pendingGap);
        pending->setContentsMargins(GUIDE_WIN.blockPad);
        pending->addWidget(guideText(QStringLiteral("מספר הקצאה: עוד לא"), GUIDE_FACES.option.at(Type::BOLD), W::c().ink));
        const QStringList steps{QStringLiteral("חיבור לרשות המיסים, פעם אחת, דקה באזור האישי."),
                                QStringLiteral("בקשת מספר הקצאה מתוך המסמך. הוא יתווסף לחשבונית.")};
        auto *list = guideColumn(GUIDE_WIN.pendingStepsGap);
        for (int i = 0; i < steps.size(); ++i) {
            auto *h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(GUIDE_WIN.pendingNumGap);
            MText *n = guideText(QString::number(i + 1) + u'.', Type::choice.at(Type::REGULAR), W::c().sub);
            n->setVerbatim(true);
            h->addWidget(n, 0, Qt::AlignTop);
            // The text takes the spare width and both parts are aligned to the top, so the number
            // stays beside the first line when the step wraps.
            h->addWidget(guideText(steps[i], Type::choice.at(Type::REGULAR), W::c().sub), 1, Qt::AlignTop);
            list->addLayout(h);
        }
        pending->addWidget(guideHost(list));
        // Leaves the guide for the connection page. That exit concerns no single document, so its
        // id stays empty, unlike the exit of the view button below.
        auto *connectBtn = new GuideBtn(QStringLiteral("לחיבור לרשות המיסים"), false, [this] {
            g->closeTo(GuideExit{GuideExit::To::itaConnect, QString()});
        });
        connectBtn->setObjectName(QStringLiteral("doneConnect"));
        pending->addWidget(connectBtn, 0, Qt::AlignLeading);
        auto *pendingHost = guideHost(pending);
        pendingHost->setObjectName(QStringLiteral("donePending"));
        v->addWidget(pendingHost);
    }

    auto *acts = new QHBoxLayout;
    acts->setContentsMargins(0, 0, 0, 0);
    acts->setSpacing(GUIDE_WIN.doneActsGap);
    // Copied into a local because the callback runs long after this method has returned; it
    // captures the id by value and not the reference d.
    const QString id = d.doc.id;
    QWidget *view = twoBtn(QStringLiteral("צפייה במסמך"), [this, id] { g->closeTo(GuideExit{GuideExit::To::doc, id}); });
    view->setObjectName(QStringLiteral("doneView"));
    // The same stretch on both buttons splits the row evenly, whatever the length of their titles.
    acts->addWidget(view, 1);
    QWidget *share = twoBtn(QStringLiteral("שליחה בוואטסאפ"), [this] { g->share(); });
    share->setObjectName(QStringLiteral("whatsApp"));
    acts->addWidget(share, 1);
    v->addLayout(acts);
    auto *stores = new GuideStores;
    stores->setContentsMargins(0, GUIDE_WIN.storesAbove, 0, 0);
    v->addWidget(stores);
}
