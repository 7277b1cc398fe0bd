// The guide's second step: the business's own details, its tax number with its
// tip, and the consent to the terms.

#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/Cookies.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/GuideSizes.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

// Fills the given column with the second step: the business name, its kind if none is stored, the
// tax number and, when the model asks for them, the next number and the terms. Edits go to the
// model through g, and Return in the name or tax field calls next2(). The errors of a failed check
// come from the model's errFor() and err() pair, while the tax number is also judged as it is
// typed. The mark made by info() flips taxWhy(), which decides whether tip() is shown. terms()
// sets the consent switch beside termsLine(), whose links open in the browser.
void MGuideWindow::step2(QVBoxLayout *v)
{
    const GuideModel &m = *g;
    const auto submit = [this] { g->next2(); };
    v->addWidget(guideText(QStringLiteral("פרטי העסק שלכם"), GUIDE_FACES.stepTitle, W::c().ink));
    v->addWidget(guideText(QStringLiteral("פעם אחת בלבד. כך הם יופיעו על החשבונית."), Type::choice.at(Type::REGULAR), W::c().sub));

    auto *legalBox = guideColumn(0);
    auto *legal = new GuideField(QStringLiteral("שם העסק הרשמי"), g->legal(), false);
    legal->setRequired(true);
    legal->setPlaceholder(I18n::t(QStringLiteral("לדוגמה: ")) + I18n::t(QStringLiteral("סטודיו גל לעיצוב")));
    legal->setBad(m.errFor() == u"legal" && m.err());
    legal->edit()->setMaxLength(200);
    connect(legal, &GuideField::textEdited, this, [this](const QString &text) {
        // Only the name's own error goes; another field's stays.
        GuideModel &model = *g;
        if (model.errFor() == u"legal") {
            // The text and the name of its field are cleared together, as the checks in this step
            // read them as a pair.
            model.setErr(std::nullopt);
            model.setErrFor(std::nullopt);
        }
        // Copied afresh on each edit, since set() takes the whole state; a copy kept from when the
        // step was built would bring back old values of the other fields. The cut to 200 matches
        // the field's own limit.
        GuideState s = model.st();
        s.legal = text.left(200);
        model.set(s);
    });
    connect(legal, &GuideField::submitted, this, submit);
    fields.insert(int(GuideFocus::legal), legal);
    legalBox->addWidget(legal);
    if (m.errFor() == u"legal" && m.err()) {
        MText *e = guideErr(*m.err());
        e->setContentsMargins(0, GuideSizes::blockErrAbove, 0, 0);
        legalBox->addWidget(e);
    }
    v->addWidget(guideHost(legalBox));

    if (isBlank(m.st().ent))
        v->addWidget(entGroup());

    // The number block, labelled and explained by the kind of business.
    const QString kind = isBlank(m.st().ent) ? g->ent() : m.st().ent;
    // Both "osek_patur" and "osek_murshe" match none of the three tests and take the last label.
    // taxHint below branches in the same way, so a new kind needs a branch in both.
    const QString taxLabel = kind == u"company"       ? QStringLiteral("ח.פ.")
                             : kind == u"amuta"       ? QStringLiteral("מספר עמותה")
                             : kind == u"partnership" ? QStringLiteral("מספר שותפות")
                                                      : QStringLiteral("מספר עוסק");
    const QString taxHint = kind == u"company"       ? QStringLiteral("המספר של החברה מרשם החברות.")
                            : kind == u"amuta"       ? QStringLiteral("המספר של העמותה מרשם העמותות.")
                            : kind == u"partnership" ? QStringLiteral("המספר של השותפות מרשם השותפויות.")
                                                     : QStringLiteral("ליחיד, עוסק פטור או מורשה: מספר תעודת הזהות.");
    auto *taxBox = guideColumn(0);
    taxBox->setContentsMargins(GUIDE_WIN.blockPad);
    GuideField *tax = textField(GuideFocus::tax, taxLabel, QStringLiteral("tax"), &GuideState::tax, 12, true, submit);
    tax->setObjectName(QStringLiteral("taxField"));
    tax->setRequired(true);
    tax->setTall(true);
    tax->setExtra(info());
    // Decides when a number that canon() does not accept is marked. With 9 digits or more it is
    // marked at once. A shorter one, such as 5 digits, is left alone while being typed and marked
    // only once taxLeft() is set. A blank field has no digits and fails the last test too, so it
    // is never marked here.
    const auto taxIdBad = [this] {
        const QString typed = g->st().tax;
        return !IlId::canon(typed) && (asciiDigitsOf(typed).size() >= 9 || (g->taxLeft() && !isBlank(typed)));
    };
    tax->setBad(m.errFor() == u"tax" && m.err());
    // Kept apart from setBad(): this one also shows the line about a faulty number under the
    // field, whereas setBad() follows the error of the step's check.
    tax->setIdBad(taxIdBad());
    connect(tax, &GuideField::textEdited, this, [this, tax, taxIdBad] {
        // Typing again takes back the "left" mark before the number is judged, so a short number
        // being corrected loses its faulty look at the first key. taxIdBad() reads the model and
        // not the signal's text, so the handler that stores the text has to be connected before
        // this one; Qt runs slots in the order they were connected.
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
    taxBox->addWidget(guideHint(taxHint));
    errUnder(taxBox, QStringLiteral("tax"));
    taxBox->addSpacing(GUIDE_WIN.taxLineGap);
    taxBox->addWidget(guideHint(QStringLiteral("הפרטים משמשים רק למסמכים שלכם.")));
    auto *taxHost = guideHost(taxBox);
    taxHost->setObjectName(QStringLiteral("taxBlock"));
    // Without this the widget would not paint the Window colour set in its palette below.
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
    // A local class cannot carry Q_OBJECT, and this one needs no signals of its own: it only
    // paints, and the click goes through setAction().
    class Info : public MHandButton
    {
    public:
        Info() { setFixedSize(GUIDE_WIN.infoMark); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // The ring's place is mirrored within the width when the layout runs right to left, so
            // it stays on the same logical side.
            const QRectF ring = Kit::mirrored(GUIDE_WIN.infoRing, width(), rtl);
            p.setPen(QPen(W::c().blue.now(), 1));
            p.setBrush(Qt::NoBrush);
            // A pen 1 wide is centred on the outline. Moving the outline in by half a unit keeps
            // the stroke inside the ring: an edge at 0 is drawn from 0 to 1, not from -0.5 to 0.5.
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
    Kit::speak(b, QStringLiteral("למה צריך את המספר?"));
    b->setAction([this] { g->setTaxWhy(!g->taxWhy()); });
    return b;
}

QWidget *MGuideWindow::tip()
{
    MText *t = guideText(QStringLiteral("חובה לפי החוק: המספר מופיע על כל קבלה וחשבונית."), Type::choice.at(Type::REGULAR), W::c().ink);
    t->setObjectName(QStringLiteral("taxTip"));
    auto *v = guideColumn(0);
    // The look is told by the card's lightness, which runs from 0 to 255: a white card gives 255
    // and so the light look. It is decided once and used for both the margins and the painting, so
    // the two match.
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
                p.fillPath(Kit::rounded(QRectF(rect()), GUIDE_WIN.tipRadius), MGD().chip.now());
            else
                p.fillRect(QRectF(0, 0, width(), 1), W::c().hairline.now());
        }

    private:
        bool dark;
    };
    auto *w = new Tip(dark);
    // The layout was filled before it had a widget. Setting it here gives it to w and makes the
    // text w's child, so both are deleted with w.
    w->setLayout(v);
    return w;
}

QWidget *MGuideWindow::terms()
{
    const GuideModel &m = *g;
    auto *box = guideColumn(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(GUIDE_WIN.termsGap);
    // The action negates the model's value, not the switch's own, so the model decides what a
    // click means.
    auto *sw = new GuideSwitch(m.terms(), [this] { g->termsChanged(!g->terms()); });
    sw->setObjectName(QStringLiteral("termsSwitch"));
    Kit::speak(sw, QStringLiteral("אישור תנאי השימוש ומדיניות הפרטיות"));
    // A new switch has no earlier ping to compare with, so a value above 0 starts the pulse as
    // soon as the switch is built, and 0 leaves it still.
    sw->setPing(g->termsPing());
    termsToggle = sw;
    row->addWidget(sw, 0, Qt::AlignVCenter);
    // The stretch gives the sentence all the width beside the switch, which it needs to wrap well.
    row->addWidget(termsLine(), 1, Qt::AlignVCenter);
    box->addLayout(row);
    if (m.termsMissing()) {
        box->addSpacing(GUIDE_WIN.termsErrGap);
        MText *missing = guideErr(QStringLiteral("כדי להמשיך יש לאשר את תנאי השימוש ואת מדיניות הפרטיות"));
        missing->setObjectName(QStringLiteral("termsMissing"));
        box->addWidget(missing);
    }
    return guideHost(box);
}

// Builds the consent sentence as rich text, turning its place marks into links. The sentence is
// translated whole and only then cut at the marks, so a language may put the two links in either
// order.
QWidget *MGuideWindow::termsLine()
{
    const bool hebrew = I18n::lang() == u"he";
    struct Piece
    {
        QString holder;
        QString key;
        QString label;
    };
    // Each piece ties a mark in the sentence to the name of a server page and the words of its
    // link. The translation keys of the words carry a prefix that is not meant to be shown, so
    // Hebrew uses the plain words.
    const QList<Piece> pieces{
        {QStringLiteral("{0}"), QStringLiteral("terms"),
         hebrew ? QStringLiteral("תנאי השימוש") : I18n::t(QStringLiteral("מתג תנאים: תנאי השימוש"))},
        {QStringLiteral("{1}"), QStringLiteral("privacy"),
         hebrew ? QStringLiteral("מדיניות הפרטיות") : I18n::t(QStringLiteral("מתג תנאים: מדיניות הפרטיות"))}};
    const QString green = MGD().green.now().name();
    QString rest = I18n::t(QStringLiteral("קראתי ואני מאשר/ת את {0} ואת {1}"));
    QString html;
    // Each pass takes the earliest mark left. "A {0} B {1}" gives "A " and a link, then " B " and
    // a link, and ends with nothing left. Each pass removes at least the mark itself, so the loop
    // ends.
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
        // No mark is left, so the tail goes in as plain text. rest is not shortened here, so the
        // break is what ends the loop.
        if (!first) {
            html += rest.toHtmlEscaped();
            break;
        }
        html += rest.left(at).toHtmlEscaped();
        // All three values go in with one arg() call, so a percent sign inside the page's address
        // is not taken for a place mark.
        html += QStringLiteral("<a href=\"%1\" style=\"color:%2; font-weight:500; text-decoration:underline\">%3</a>")
                    .arg(g->serverPage(first->key).toHtmlEscaped(), green, first->label.toHtmlEscaped());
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
        // A relative address can be valid and yet have no host, so the host is tested as well. A
        // link that fails a test does nothing when clicked.
        if (url.isValid() && !url.host().isEmpty() && Cookies::secureTransport(url))
            WebOpen::browse(url);
    });
    return label;
}
