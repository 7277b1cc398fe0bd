/*
 * Shows a sheet for sending invoices over WhatsApp: the number, a QR code for connecting a phone,
 * the phones already linked, and the questions asked before unlinking a phone or replacing the
 * code. The model loads the data and signals changes, and each change leads to render(), which
 * rebuilds the whole body from the model and the two question fields. While a question is open the
 * model is paused; cancelling, or the model's report that the action is done, clears the question
 * and lets it run again. frame() sets the title and buttons and runs first in render(), because
 * render() then uses the confirm button it made. Widgets in the body live only until the next
 * render, so pointers to them are reset there.
 */
#include "Desktop/Expenses/MWhatsAppSheet.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Expenses/InboxViews.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Support/MQrImage.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
struct WaStyle
{
    // Used both as the sheet's width and to work out the height of the wrapped question texts, so
    // the two stay in step.
    qreal width = 440;
    int gap = 12;
    int buttonsGap = 9;
    int qrSide = 136;
    int qrGap = 16;
    qreal circle = 22;
    qreal avatar = 32;
    Type::Face confirmPhone = Type::callout.at(Type::SEMIBOLD);
    Type::Face confirmText = Type::callout;
    Type::Face error = Type::caption;
    Type::Face intro = Type::caption;
    Type::Face bannerHead = Type::footnote.at(Type::SEMIBOLD);
    Type::Face bannerText = Type::footnote;
    Type::Face cardHead = Type::footnote.at(Type::SEMIBOLD);
    Type::Face number = Type::control;
    Type::Face stepNumber = Type::footnote.at(Type::SEMIBOLD);
    Type::Face stepTitle = Type::control.at(Type::MEDIUM);
    Type::Face stepSub = Type::footnote;
    Type::Face linkedHead = Type::footnote.at(Type::SEMIBOLD);
    Type::Face initial = Type::footnote.at(Type::SEMIBOLD);
    Type::Face rowLabel = Type::callout;
    Type::Face rowLine = Type::fine;
    Color bannerFill = W::c().noteGood;
    // The large size is for links on a line of their own (web, replacing the code), the small one
    // for links at the end of a row (the number's card, a linked phone).
    qreal linkLarge = 14.3;
    qreal linkSmall = 13.2;
    int confirmGap = 4;                 // between the unlink question's phone and its text
    int lineGap = 1;                    // between a title and the line under it
    QMargins bannerPad{12, 10, 12, 10}; // the linked-already banner
    int bannerGap = 10;                 // between the banner's check and its lines
    QMargins cardPad{12, 12, 12, 12};   // the number's card
    int cardGap = 12;                   // between the card's mark, number and link
    int linkedHeadBelow = 4;            // under the linked phones' heading
    int stepGap = 10;                   // between a step's number and its texts
    QMargins linkPad{0, 10, 0, 10};     // a linked phone's row
    int linkGap = 10;                   // between a linked phone's initial and its texts
    int youGap = 4;                     // between the name and "(you)"
    qreal bannerRadius = 12, cardRadius = 12; // the banner's and the number card's corners
    qreal bannerIcon = 16, cardIcon = 26;     // the banner's check, the card's mark
};
const WaStyle WA;

// The texts behind the title's info button, shown in this order. The limits they name are words
// only; the sheet itself checks none of them.
const QStringList WA_READS = {
    QStringLiteral("קובצי PDF, JPEG ו-PNG, כקובץ או כצילום, עד 20MB כל אחד. לתמונה הכי חדה שולחים כמסמך ולא כתמונה: וואטסאפ מקטין תמונות."),
    QStringLiteral("Pelvo עונה על כל הודעה בצ׳אט: מה נשמר, מה מחכה ולמה, או שהחשבונית כבר רשומה."),
    QStringLiteral("מספר טלפון מחובר לעסק אחד בכל פעם. שליחת הקוד של עסק אחר מעבירה אותו לעסק ההוא, והתשובה תאשר את זה."),
    QStringLiteral("חשבונית שכבר נרשמה לא נשמרת שוב, גם אם הגיעה במייל."),
    QStringLiteral("\"החלפת קוד החיבור\" עוצרת את הקישור ששיתפתם. מספרים שכבר מחוברים נשארים, עד שמנתקים אותם."),
};
const QStringList WA_NOT_READ = {
    QStringLiteral("הודעות טקסט, הודעות קוליות, סרטונים וקישורים לא נקראים."),
    QStringLiteral("ממספר שלא מחובר לא נשמרת אף חשבונית. הוא מקבל פעם אחת הסבר איך מתחברים."),
    QStringLiteral("ההודעה עצמה לא נשמרת ב-Pelvo. הקובץ נשאר עם ההוצאה או ברשימה."),
    QStringLiteral("Pelvo לא שולחת הודעות יזומות או פרסומות, רק עונה להודעה ששלחתם."),
    QStringLiteral("עד 200 חשבוניות ביום לכל עסק, כולל אלה שמגיעות במייל, כדי למנוע ספאם."),
};

// Unicode's left-to-right isolate and its closing mark. Put around phone numbers and dates, they
// keep a leading "+" or the parts of a number from being reordered inside Hebrew text. Each
// opening mark needs its closing one, or the isolate runs on to the end of the paragraph.
const QChar WA_LRI(0x2066);
const QChar WA_PDI(0x2069);



// A text centred in a filled circle (step numbers, initials).
class WaDot : public QWidget
{
public:
    // The side is cut to a whole number and used for both width and height, so the ellipse drawn
    // over the full rectangle is a circle.
    WaDot(const QString &shown, qreal side, const Type::Face &face, const Color &ink, QWidget *parent)
        : QWidget(parent), shown(shown), face(face), ink(ink)
    {
        setFixedSize(int(side), int(side));
    }

protected:
    // The pen is off while the disc is filled, so that it gets no outline, and is set to the ink
    // afterwards because drawText() draws with it. The fill colour is read at each paint, while
    // the ink is the one given at construction. As the text is painted and not held in an MText,
    // shownTexts() does not list it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(W::c().soft));
        p.drawEllipse(QRectF(rect()));
        p.setFont(Kit::font(face));
        p.setPen(QColor(ink));
        p.drawText(QRectF(rect()), Qt::AlignCenter, shown);
    }

private:
    QString shown;
    Type::Face face;
    Color ink;
};

} // namespace

using Inbox::column;
using Inbox::text;
using Inbox::verbatim;

// The body gets its vertical layout before the first render(), which casts that layout without
// checking it. The model is started last, when the signals are connected and the sheet already
// shows its first state.
MWhatsAppSheet::MWhatsAppSheet(AppModel &model, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("חשבוניות בוואטסאפ"), WA.width, std::move(onClose), layer), app(model),
      m(std::make_shared<WaBoxModel>(model))
{
    body = new QWidget;
    column(body, 0)->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
    addContent(body);
    render();
    // Drawn again from the sheet's state: its lines of translated words filled in
    // (the business's name, the address a code came from) follow a change of the language.
    Kit::redoOnLang(this, [this] { render(); });

    // The action is done, so both questions are dropped, whichever was open, and the pause that
    // askUnlink() or askToReplace() set is lifted.
    connect(m.get(), &WaBoxModel::acted, this, [this] {
        unlink.reset();
        askReplace = false;
        m->setPaused(false);
    });
    connect(m.get(), &WaBoxModel::changed, this, &MWhatsAppSheet::render);
    m->start();
}

MWhatsAppSheet::~MWhatsAppSheet()
{
    m->stop(); // an unlink or replace under way goes on, with its toast
}

const std::optional<WaBox> &MWhatsAppSheet::box() const
{
    return m->box();
}

const std::optional<QString> &MWhatsAppSheet::errorText() const
{
    return m->error();
}

bool MWhatsAppSheet::isBusy() const
{
    return m->busy();
}

// Sets the title, the info button and the action row for one of three states: 1 asks about
// unlinking, 2 about replacing the code, 0 is the ordinary view. It returns early while the state
// stays the same, so a render caused by the model keeps the existing buttons instead of making new
// ones.
void MWhatsAppSheet::frame()
{
    // An unlink question goes before a replace question if both are set; render() tests them in
    // the same order, so title and body agree.
    const int state = unlink ? 1 : askReplace ? 2 : 0;
    if (framed == state)
        return;
    framed = state;
    titleText()->setText(state == 1   ? QStringLiteral("לנתק את המספר?")
                         : state == 2 ? QStringLiteral("להחליף את קוד החיבור?")
                                      : QStringLiteral("חשבוניות בוואטסאפ"));
    if (state != 0) {
        setTitleExtra(nullptr);
        // Both buttons call yes(), which tells the two actions apart by whether a phone is held in
        // the unlink field.
        confirm = state == 1 ? new MBtn(QStringLiteral("ניתוק"), MBtnKind::danger, [this] { yes(); })
                             : new MBtn(QStringLiteral("החלפה"), MBtnKind::blue, [this] { yes(); });
        setActions(inboxAskRow(new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { cancel(); }), confirm,
                               WA.buttonsGap, WA.width));
    } else {
        setTitleExtra(inboxReadsInfo(WA_READS, WA_NOT_READ));
        setActions(nullptr);
        // The action row is gone in this state; render() tests this pointer before using it, so it
        // must not keep pointing at the old button.
        confirm = nullptr;
    }
}

// Rebuilds the body from nothing each time. An open question comes first, then a loaded box, then
// an error, then the loading line. So data already loaded stays on show when a later load fails,
// and a box with an empty code counts as not loaded.
void MWhatsAppSheet::render()
{
    frame();
    // Set on every render and not only when the button is made, since frame() leaves the button
    // alone while the same question stays open and the busy state changes meanwhile.
    if (confirm)
        confirm->setBusy(m->busy());
    const std::optional<WaBox> &wa = m->box();
    const std::optional<QString> &error = m->error();
    auto *box = static_cast<QVBoxLayout *>(body->layout());
    Kit::clearLayout(box);
    // Both point to widgets in the body just cleared; content() sets them again, the QR code only
    // when the user's own phone is not linked.
    share = nullptr;
    code = nullptr;
    if (unlink) {
        auto *w = new QWidget(body);
        auto *col = column(w, WA.confirmGap);
        auto *phone = verbatim(unlink->shown, WA.confirmPhone, W::c().ink, w);
        // A phone number reads left to right, whatever the direction of the sheet around it.
        phone->setLayoutDirection(Qt::LeftToRight);
        col->addWidget(phone);
        MText *note = text(QStringLiteral("חשבוניות שיישלחו ממנו לא ייכנסו יותר לעסק. אפשר לחבר אותו שוב בכל רגע."),
                           WA.confirmText, W::c().ink, w);
        // The body is the sheet's fixed width: its wrapped height is known now.
        note->setMinimumHeight(note->heightForWidth(int(WA.width) - 2 * KitSizes::sheetSide));
        col->addWidget(note);
        box->addWidget(w);
    } else if (askReplace) {
        MText *note = text(QStringLiteral("הקישור ששיתפתם יפסיק לחבר מספרים חדשים. המספרים שכבר מחוברים נשארים מחוברים."),
                           WA.confirmText, W::c().ink, body);
        // Worked out from the sheet's fixed width less its two side margins, as for the unlink
        // text.
        note->setMinimumHeight(note->heightForWidth(int(WA.width) - 2 * KitSizes::sheetSide));
        box->addWidget(note);
    } else if (wa && !wa->code.isEmpty()) {
        box->addWidget(content(*wa));
    } else if (error) {
        MText *line = verbatim(*error, WA.error, W::c().danger, body);
        line->setObjectName(QStringLiteral("loadError"));
        KitAccess::markMessage(line); // told to a reader as it shows
        box->addWidget(line);
    } else {
        box->addWidget(text(QStringLiteral("טוענים…"), WA.confirmText, W::c().muted, body));
    }
    inboxShowNow(box, body);
}

// Builds the ordinary view. Whether the user's own phone is linked decides three things: a banner
// or an introduction on top, a chat or a copy link beside the number, and whether the QR code and
// its steps appear at all. The linked phones, the share button and the replace link do not depend
// on it.
QWidget *MWhatsAppSheet::content(const WaBox &b)
{
    auto *w = new QWidget(body);
    auto *col = column(w, WA.gap);
    const QString name = inboxBusinessName(app);

    if (b.mine) {
        auto *banner = new InboxBox(WA.bannerFill, WA.bannerRadius, WA.bannerPad, w);
        auto *inner = new QWidget(banner);
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(WA.bannerGap);
        row->addWidget(Inbox::atTop(new MIcon(Icons::Check(), WA.bannerIcon, W::c().ok, false), inner));
        auto *lines = new QWidget(inner);
        auto *linesBox = column(lines, WA.lineGap);
        linesBox->addWidget(text(QStringLiteral("הוואטסאפ שלך מחובר."), WA.bannerHead, W::c().ok, lines));
        linesBox->addWidget(text(QStringLiteral("שולחים חשבוניות ל-Pelvo והן נכנסות לכאן."), WA.bannerText, W::c().ink,
                                 lines));
        row->addWidget(lines, 1);
        banner->inner()->addWidget(inner);
        col->addWidget(banner);
    } else {
        // The sentence is translated with its placeholder still in it and the business name is put
        // in afterwards, so the lookup does not depend on the name. Without a name a separate
        // sentence is used, which leaves no gap where the name would be.
        const QString intro = name.isEmpty()
            ? I18n::t(QStringLiteral("חשבונית שתשלחו בוואטסאפ למספר של Pelvo תופיע במסמכי ההוצאות, ותיקרא כמו צילום."))
            : I18n::t(QStringLiteral("חשבונית שתשלחו בוואטסאפ למספר של Pelvo תופיע במסמכי ההוצאות של {0}, ותיקרא כמו צילום."))
                  .replace(QStringLiteral("{0}"), name);
        col->addWidget(verbatim(intro, WA.intro, W::c().sub, w));
    }

    auto *card = new InboxBox(W::c().soft, WA.cardRadius, WA.cardPad, w);
    auto *cardRow = new QWidget(card);
    auto *cr = new QHBoxLayout(cardRow);
    cr->setContentsMargins(0, 0, 0, 0);
    cr->setSpacing(WA.cardGap);
    cr->addWidget(new MIcon(Icons::WhatsApp(), WA.cardIcon, W::c().ok, false, cardRow));
    auto *numberCol = new QWidget(cardRow);
    auto *nc = column(numberCol, WA.lineGap);
    nc->addWidget(text(QStringLiteral("Pelvo בוואטסאפ"), WA.cardHead, W::c().ink, numberCol));
    auto *number = verbatim(WA_LRI + b.numberShown + WA_PDI, WA.number.at(Type::SEMIBOLD), W::c().ink, numberCol, false);
    nc->addWidget(number);
    cr->addWidget(numberCol, 1);
    // The label has to match what numberAction() does, which makes the same choice again when
    // clicked.
    cr->addWidget(new InboxLink(b.mine ? QStringLiteral("לצ׳אט") : QStringLiteral("העתקה"), WA.linkSmall,
                                [this] { numberAction(); }, cardRow));
    card->inner()->addWidget(cardRow);
    col->addWidget(card);

    if (!b.mine) {
        auto *scan = new QWidget(w);
        auto *sr = new QHBoxLayout(scan);
        sr->setContentsMargins(0, 0, 0, 0);
        sr->setSpacing(WA.qrGap);
        // The picture holds the connecting link itself, the same one shareLink() copies.
        code = new MQrImage(b.link, scan);
        code->setFixedSize(WA.qrSide, WA.qrSide);
        sr->addWidget(code);
        auto *stepsCol = new QWidget(scan);
        stepsCol->setMinimumHeight(WA.qrSide); // the row is at least as tall as the code
        auto *sc = column(stepsCol, WA.gap);
        sc->addWidget(stepRow(1, QStringLiteral("סורקים במצלמה של הטלפון"),
                              QStringLiteral("וואטסאפ נפתח עם הודעה מוכנה, ולוחצים שליחה"), stepsCol));
        sc->addWidget(stepRow(2, QStringLiteral("שולחים חשבוניות"),
                              QStringLiteral("קובץ PDF או צילום, גם כמה בבת אחת. Pelvo עונה מה נשמר"), stepsCol));
        sc->addWidget(new InboxLink(QStringLiteral("פתיחה ב-WhatsApp Web"), WA.linkLarge, [this] { openWeb(); },
                                    stepsCol),
                      0, Qt::AlignLeading);
        // Takes up the spare height below the steps, so they stay together at the top beside the
        // code.
        sc->addStretch(1);
        sr->addWidget(stepsCol, 1);
        col->addWidget(scan);
    }

    if (!b.links.isEmpty()) {
        auto *linked = new QWidget(w);
        auto *lc = column(linked, 0);
        auto *head = verbatim(linkedHeading(name, I18n::lang()), WA.linkedHead, W::c().sub, linked);
        lc->addWidget(head);
        lc->addSpacing(WA.linkedHeadBelow);
        bool first = true;
        // A dividing line goes before each row except the first: three phones give two lines, and
        // one phone gives none.
        for (const WaLink &link : b.links) {
            if (!first)
                lc->addWidget(new MRowLine(linked));
            first = false;
            lc->addWidget(linkRow(link, linked));
        }
        col->addWidget(linked);
    }

    share = new MBtn(QStringLiteral("שיתוף קישור החיבור"), MBtnKind::grey, [this] { shareLink(); }, w);
    share->setIcon(Icons::Copy());
    share->setWide(true);
    // Without a link there is nothing to copy; shareLink() tests for it again, against the box
    // held at the time of the click.
    share->setDisabled(b.link.isEmpty());
    col->addWidget(share);
    col->addWidget(new InboxLink(QStringLiteral("החלפת קוד החיבור"), WA.linkLarge, [this] { askToReplace(); }, w), 0,
                   Qt::AlignLeading);
    return w;
}

// One numbered step: the number in a circle, kept at the top, with the title and the explanation
// under each other beside it. The texts take the remaining width, so a long explanation wraps next
// to the circle and not below it.
QWidget *MWhatsAppSheet::stepRow(int n, const QString &title, const QString &sub, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(WA.stepGap);
    row->addWidget(Inbox::atTop(new WaDot(QString::number(n), WA.circle, WA.stepNumber, W::c().ink, nullptr), w));
    auto *texts = new QWidget(w);
    auto *tc = column(texts, WA.lineGap);
    tc->addWidget(text(title, WA.stepTitle, W::c().ink, texts));
    tc->addWidget(text(sub, WA.stepSub, W::c().sub, texts));
    row->addWidget(texts, 1);
    return w;
}

// The phone and the date it was linked, each in its own isolate so that neither disturbs the order
// of the other.
QString MWhatsAppSheet::linkLine(const WaLink &link)
{
    // The first ten characters are the length of a yyyy-MM-dd date; a time after it is dropped.
    // The phrase goes to I18n::t() with the date and the isolates already in it, so changing
    // either changes the text that is looked up.
    const QString since = QStringLiteral("מחובר מ-") + WA_LRI + heDateShort(link.at.left(10)) + WA_PDI;
    return WA_LRI + link.shown + WA_PDI + QStringLiteral(" · ") + I18n::t(since);
}

QWidget *MWhatsAppSheet::linkRow(const WaLink &link, QWidget *parent)
{
    auto *w = new QWidget(parent);
    // The name carries the phone, so that a single row can be found among the sheet's children.
    w->setObjectName(QStringLiteral("link:") + link.phone);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(WA.linkPad);
    row->setSpacing(WA.linkGap);
    // A phone without a name is labelled by its number, and the circle's initial is taken from the
    // same label.
    const QString label = link.name.isEmpty() ? link.shown : link.name;
    row->addWidget(new WaDot(label.left(1), WA.avatar, WA.initial, W::c().sub, w), 0, Qt::AlignVCenter);
    auto *texts = new QWidget(w);
    auto *tc = column(texts, 0);
    auto *labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(0);
    labelRow->addWidget(verbatim(label, WA.rowLabel, W::c().ink, texts, false), 0);
    if (link.mine) {
        auto *you = text(QStringLiteral("(את/ה)"), WA.rowLabel, W::c().sub, texts, false);
        // Keeps the "(you)" mark at its full width, so a long name gives way and the mark is not
        // cut.
        you->setMinimumWidth(you->sizeHint().width());
        labelRow->addSpacing(WA.youGap);
        labelRow->addWidget(you, 0);
    }
    labelRow->addStretch(1);
    tc->addLayout(labelRow);
    tc->addWidget(verbatim(linkLine(link), WA.rowLine, W::c().muted, texts, false));
    row->addWidget(texts, 1);
    // The link is captured by value: a render or a reload can replace the list it came from while
    // the click handler still needs it.
    row->addWidget(new InboxLink(QStringLiteral("ניתוק"), WA.linkSmall, [this, link] { askUnlink(link); }, w));
    return w;
}

// In Hebrew the preposition is written onto the next word, with a hyphen when that word is in
// another script. So "Acme", whose first letter is U+0041 and outside the Hebrew block U+0590 to
// U+05FF, becomes "-Acme" before it is put in, while a name starting with a Hebrew letter goes in
// as it is. A name starting with a digit gets the hyphen too. Other languages take the name
// unchanged.
QString MWhatsAppSheet::linkedHeading(const QString &name, const QString &lang)
{
    if (name.isEmpty())
        return I18n::t(QStringLiteral("מחוברים לעסק"));
    QString shown = name;
    if (lang == QStringLiteral("he")) {
        // Read as a full code point, so a first character made of two UTF-16 units is compared as
        // one. The name is not empty here.
        const char32_t first = name.toUcs4().value(0);
        if (first < 0x0590 || first > 0x05FF)
            shown = u'-' + name;
    }
    return I18n::t(QStringLiteral("מחוברים ל{0}")).replace(QStringLiteral("{0}"), shown);
}

// Both values are percent-encoded before they go in, because QUrlQuery takes "&" or "#" in a value
// for its own use or passes "+" on unchanged. A number "+15" goes in as "%2B15", where a bare "+"
// could be read as a space by the receiver.
QUrl MWhatsAppSheet::webUrl(const QString &number, const QString &text)
{
    QUrl url(WEB);
    url.setPath(QStringLiteral("/send"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("phone"), QString::fromUtf8(QUrl::toPercentEncoding(number)));
    query.addQueryItem(QStringLiteral("text"), QString::fromUtf8(QUrl::toPercentEncoding(text)));
    url.setQuery(query);
    return url;
}

// Gives no address for a blank number or when the result is not a valid URL; numberAction() then
// opens nothing.
std::optional<QUrl> MWhatsAppSheet::chatUrl(const QString &number)
{
    if (number.trimmed().isEmpty())
        return std::nullopt;
    // The number is encoded first and the path set in tolerant mode, which keeps "%2F" as it is;
    // the default mode would encode the percent sign again, to "%252F".
    QUrl url(CHAT);
    // The number is one path segment: a "/" or "?" in it cannot reach further.
    url.setPath(u'/' + QString::fromUtf8(QUrl::toPercentEncoding(number)), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The link is copied into the sheet before render() clears the body, which holds the row whose
// handler passed it in. The pause keeps the model from working behind the question until cancel()
// or a finished action lifts it.
void MWhatsAppSheet::askUnlink(const WaLink &link)
{
    unlink = link;
    m->setPaused(true);
    render();
}

void MWhatsAppSheet::askToReplace()
{
    askReplace = true;
    m->setPaused(true);
    render();
}

// Clears both questions without asking which was open, then lifts the pause and draws the ordinary
// view again.
void MWhatsAppSheet::cancel()
{
    unlink.reset();
    askReplace = false;
    m->setPaused(false);
    render();
}

// With a phone in the field the model unlinks it; an empty field is how a replacement of the code
// is asked for. The question is not cleared here: it stays up, with its button busy while the
// model is, until the model reports that it has acted.
void MWhatsAppSheet::yes()
{
    // Not tied to the sheet: the change is the user's even when it has closed.
    m->act(unlink);
}

// Reads the box as it is at the click, not as it was when the link was drawn. A linked user goes
// to the chat; others get the number copied in its readable form, without the isolates that
// content() puts around it for display.
void MWhatsAppSheet::numberAction()
{
    const std::optional<WaBox> &wa = m->box();
    if (!wa)
        return;
    if (wa->mine) {
        if (const auto url = chatUrl(wa->number))
            WebOpen::https(url->toString(QUrl::FullyEncoded));
    } else {
        inboxCopy(app, wa->numberShown, QStringLiteral("המספר הועתק"));
    }
}

// Opens the web client with the number and the prepared message filled in; nothing happens while
// no box is loaded.
void MWhatsAppSheet::openWeb()
{
    const std::optional<WaBox> &wa = m->box();
    if (wa)
        WebOpen::https(webUrl(wa->number, wa->text).toString(QUrl::FullyEncoded));
}

void MWhatsAppSheet::shareLink()
{
    const std::optional<WaBox> &wa = m->box();
    if (wa && !wa->link.isEmpty())
        inboxCopy(app, wa->link, QStringLiteral("הקישור הועתק"));
}

QStringList MWhatsAppSheet::shownTexts() const
{
    QStringList out;
    // Visibility is tested against the body and not the screen, so the texts are listed even when
    // the sheet itself is not showing, while a text hidden within the body is left out.
    for (const MText *t : body->findChildren<MText *>())
        if (t->isVisibleTo(body))
            out.append(t->shown());
    return out;
}
