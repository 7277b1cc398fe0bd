/*
 * Shows the address to which a business's invoices can be mailed, the steps for forwarding mail to
 * it, and a question asked before the address is replaced. The mailbox model holds the address,
 * the Gmail code and the error. The sheet itself keeps two flags: `ask`, while the replace
 * question is up, and `drop`, while the forwarding steps are open. A click or the model's changed
 * signal leads to render(), which fills the body anew from the model and the flags, so lasting
 * state belongs there and not in the body's widgets. The title and the action row are set apart,
 * in frame(), when `ask` changes.
 */
#include "Desktop/Expenses/MMailboxSheet.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/expenses/InboxModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Expenses/InboxViews.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {
struct MailboxStyle
{
    // Used in three places that must agree: the sheet's own width, the row of the two replace
    // buttons, and the wrapped height of the warning in render().
    qreal width = 440;
    int gap = 12;
    int stepsGap = 9;
    int inStep = 7;
    int buttonsGap = 9;
    qreal mono = 14.3;       // the address, system monospaced
    qreal filterMono = 12.7; // the Latin runs of the search text
    Type::Face intro = Type::caption;
    Type::Face text = Type::footnote;
    Type::Face heading = Type::callout.at(Type::SEMIBOLD);
    Type::Face warnHead = Type::callout.at(Type::SEMIBOLD);
    Type::Face hint = Type::fine;
    Type::Face cardHead = Type::footnote.at(Type::SEMIBOLD);
    Type::Face code = Type::largeTitle;
    qreal codeSpacing = 1.1;
    // A fixed width for "1.", "2." and "3.", so the text of the three steps starts at the same
    // place.
    qreal stepNumber = 22;
    qreal disclosureIcon = 20;
    Color warnFill = W::c().noteWarn;
    Color codeFill = W::c().noteGood;
    qreal linkLarge = 14.3;
    qreal linkSmall = 13.2;
    QMargins warnPad{12, 12, 12, 12};    // the over-the-cap warning
    QMargins addressPad{12, 13, 12, 13}; // the address's box
    QMargins disclosurePad{4, 11, 4, 11};
    int disclosureGap = 12;              // between the disclosure's icon, text and chevron
    int stepsPad = 4;                    // above and below the forwarding steps
    QMargins codePad{12, 10, 12, 10};    // the confirmation code's card
    int codeLineGap = 1;                 // between the code card's lines
    int codeAbove = 3;                   // between the card's text and the code
    int copyGap = 10;                    // between the code or the search and its copy link
    QMargins searchPad{10, 9, 10, 9};    // the filter's search box
    int outlookAbove = 4;                // between the Gmail steps and the Outlook heading
    qreal warnRadius = 10, addressRadius = 12, codeRadius = 12, searchRadius = 10; // the boxes' corners
};
const MailboxStyle MB;

const QStringList MAIL_READS = {
    QStringLiteral("קובצי PDF, JPEG ו-PNG שבמייל, עד 20MB כל אחד. תמונות קטנות כמו לוגו וחתימה לא נקראות."),
    QStringLiteral("מייל שהקבלה כתובה בגוף שלו נשמר כ-PDF ונקרא."),
    QStringLiteral("הודעת האישור של Gmail מוצגת כאן, ולא נקראת כחשבונית."),
    QStringLiteral("חשבונית שכבר נרשמה לא נשמרת שוב."),
    QStringLiteral("לכל עסק שלכם כתובת משלו, כדי שכל חשבונית תיכנס לעסק הנכון."),
    QStringLiteral("\"החלפת הכתובת\" נותנת כתובת חדשה, למשל אם מגיע ספאם. מאותו רגע הכתובת הקודמת לא מקבלת מיילים, ומעדכנים את כלל ההעברה ואת הספקים."),
};
// The 200 here is fixed text, while the over-the-cap warning in content() takes its number from
// the mailbox's dailyMax.
const QStringList MAIL_NOT_READ = {
    QStringLiteral("קישורים במייל לא נפתחים. מורידים את החשבונית ומעבירים את הקובץ."),
    QStringLiteral("המייל עצמו לא נשמר: אחרי הקריאה הוא נמחק, והקובץ נשאר עם ההוצאה."),
    QStringLiteral("מייל לכתובת שלא קיימת לא מתקבל."),
    QStringLiteral("עד 200 מיילים ביום לכל עסק, ועד 30 קבצים במייל אחד, נגד ספאם. מה שמעבר לזה לא נקרא, ותופיע כאן הודעה."),
};


// A translated text with its numbers or name in place of "{0}".
QString filled(const QString &source, const QString &value)
{
    // Translates first and fills in afterwards: the source with its "{0}" is the key of the
    // translation, and a text already filled in would not match it. The result is ready to show,
    // so callers pass it to verbatim() and not to text().
    return I18n::t(source).replace(QStringLiteral("{0}"), value);
}


// The family name alone, because span() writes it into a style attribute and takes size and weight
// separately.
QString monoFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// For text going into a rich-text label: a bare "<" or "&" in it would be read as markup. span()
// does not escape, so its callers do this first.
QString esc(const QString &s)
{
    return s.toHtmlEscaped();
}

// `inner` goes in as markup and must already be escaped. The five values are filled in by one
// arg() call, which does not look again at what it has put in, so a "%1" inside the text stays as
// it is; a chain of single arg() calls would replace it.
QString span(const QString &family, qreal px, int weight, const QColor &color, const QString &inner)
{
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px; font-weight:%3; color:%4\">%5</span>")
        .arg(family, QString::number(px), QString::number(weight), color.name(), inner);
}

// The disclosure row: a button whose look is its content.
class Disclosure : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    // Nothing is drawn for the button itself; its icon, text and chevron are child widgets and
    // paint themselves.
    void paintEvent(QPaintEvent *) override {}
};
} // namespace

using Inbox::column;
using Inbox::text;
using Inbox::verbatim;

// The body and its layout must exist before render(), which clears and fills that layout. The
// first drawing shows whatever the model has at that time, which can be the loading line. The
// model is started last, with the signals already connected, so nothing it emits on starting is
// missed.
MMailboxSheet::MMailboxSheet(AppModel &model, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("חשבוניות במייל"), MB.width, std::move(onClose), layer), app(model),
      m(std::make_shared<MailboxModel>(model))
{
    body = new QWidget;
    column(body, 0)->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
    addContent(body);
    frame();
    render();
    // Drawn again from the sheet's state: its lines of translated words filled in
    // (the business's name, the address a code came from) follow a change of the language.
    Kit::redoOnLang(this, [this] { render(); });

    // Opens the steps, since the code's card sits inside them. This sets the flag only; the steps
    // show at the next render().
    connect(m.get(), &MailboxModel::codeArrived, this, [this] { drop = true; });
    // A finished replacement returns the sheet to its plain view with the steps closed. The pause
    // set by askReplace() has to be lifted here too, because cancelReplace() does not run on this
    // path.
    connect(m.get(), &MailboxModel::replaced, this, [this] {
        drop = false;
        ask = false;
        m->setPaused(false);
    });
    connect(m.get(), &MailboxModel::changed, this, &MMailboxSheet::render);
    m->start();
}

MMailboxSheet::~MMailboxSheet()
{
    m->stop(); // a replace under way goes on, with its toast
}

const std::optional<Mailbox> &MMailboxSheet::mailbox() const
{
    return m->mailbox();
}

const std::optional<QString> &MMailboxSheet::errorText() const
{
    return m->error();
}

bool MMailboxSheet::replacing() const
{
    return m->replacing();
}

// Sets the title, the extra beside it and the action row for the present value of `ask`. render()
// calls this each time, but the work is done only when `ask` differs from the last value framed,
// so the buttons outlive redraws of the body.
void MMailboxSheet::frame()
{
    if (framedAsking == ask)
        return;
    framedAsking = ask;
    titleText()->setText(ask ? QStringLiteral("להחליף את הכתובת?") : QStringLiteral("חשבוניות במייל"));
    if (ask) {
        setTitleExtra(nullptr);
        confirm = new MBtn(QStringLiteral("החלפה"), MBtnKind::blue, [this] { confirmReplace(); });
        // A replacement may already be under way when the question is opened again after a cancel,
        // so the new button takes the model's present state at once.
        confirm->setBusy(m->replacing());
        setActions(inboxAskRow(new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { cancelReplace(); }), confirm,
                               MB.buttonsGap, MB.width));
    } else {
        setTitleExtra(inboxReadsInfo(MAIL_READS, MAIL_NOT_READ));
        setActions(nullptr);
        // `confirm` is set only while the question is up; render() tests it before touching the
        // button.
        confirm = nullptr;
    }
}

// Empties the body and fills it with one of four views, the first that applies: the replace
// question, the mailbox, the load error, the loading line. The order matters: the question hides
// the address even though it is loaded, and a loaded address wins over an error, so a later
// failure does not take the address off the screen. A mailbox with an empty address counts as not
// loaded.
void MMailboxSheet::render()
{
    frame();
    // frame() leaves an existing button alone, so the start and end of a replacement reach it
    // here.
    if (confirm)
        confirm->setBusy(m->replacing());
    const std::optional<Mailbox> &mb = m->mailbox();
    const std::optional<QString> &error = m->error();
    auto *box = static_cast<QVBoxLayout *>(body->layout());
    Kit::clearLayout(box);
    if (ask) {
        MText *warning = text(QStringLiteral("הכתובת הנוכחית תפסיק לקבל מיילים מיד. אחר כך מעדכנים את כלל ההעברה ואת הספקים."),
                              Type::callout, W::c().ink, body);
        // The body is the sheet's fixed width: its wrapped height is known now.
        warning->setMinimumHeight(warning->heightForWidth(int(MB.width) - 2 * KitSizes::sheetSide));
        box->addWidget(warning);
    } else if (mb && !mb->address.isEmpty()) {
        box->addWidget(content(*mb));
    } else if (error) {
        MText *line = verbatim(*error, Type::caption, W::c().danger, body);
        line->setObjectName(QStringLiteral("loadError"));
        KitAccess::markMessage(line); // told to a reader as it shows
        box->addWidget(line);
    } else {
        box->addWidget(text(QStringLiteral("טוענים…"), Type::callout, W::c().muted, body));
    }
    inboxShowNow(box, body);
}

// The parameter `m` hides the member of the same name: in this method it is the mailbox, not the
// model. The click handlers therefore capture `this` and call methods, which read the model when
// clicked, and hold no reference to the mailbox drawn here.
QWidget *MMailboxSheet::content(const Mailbox &m)
{
    auto *w = new QWidget(body);
    auto *box = column(w, MB.gap);

    const QString name = inboxBusinessName(app);
    const QString intro = name.isEmpty()
        ? I18n::t(QStringLiteral("חשבונית שתגיע לכתובת הזאת תופיע במסמכי ההוצאות, ותיקרא כמו צילום."))
        : filled(QStringLiteral("חשבונית שתגיע לכתובת הזאת תופיע במסמכי ההוצאות של {0}, ותיקרא כמו צילום."), name);
    box->addWidget(verbatim(intro, MB.intro, W::c().sub, w));
    box->addWidget(address(m.address));
    auto *copy = new MBtn(QStringLiteral("העתקה"), MBtnKind::blue, [this] { copyAddress(); }, w);
    copy->setWide(true);
    box->addWidget(copy);

    // Shown from the first unread mail. With dailyMax 200 and overCap 3, the heading is filled
    // with 200 and the second line with 3; with overCap 1 the second line is a sentence of its
    // own, in the singular and without a number.
    if (m.overCap >= 1) {
        auto *warn = new InboxBox(MB.warnFill, MB.warnRadius, MB.warnPad, w);
        auto *lines = static_cast<QVBoxLayout *>(warn->inner());
        lines->addWidget(verbatim(filled(QStringLiteral("היום הגיעו יותר מ-{0} מיילים"), QString::number(m.dailyMax)),
                                  MB.warnHead, W::c().warn, warn));
        const QString second = m.overCap == 1
            ? I18n::t(QStringLiteral("אחד לא נקרא. אם זה ספאם, כדאי להחליף את הכתובת."))
            : filled(QStringLiteral("{0} לא נקראו. אם זה ספאם, כדאי להחליף את הכתובת."), QString::number(m.overCap));
        lines->addWidget(verbatim(second, MB.text, W::c().warn, warn));
        box->addWidget(warn);
    }

    auto *rows = new QWidget(w);
    auto *rowsBox = column(rows, 0);
    rowsBox->addWidget(new InboxRow(Icons::Mail(), QStringLiteral("מעבירים חשבונית שהגיעה במייל"),
                                    QStringLiteral("גם כמה קבצים במייל אחד"), rows));
    rowsBox->addWidget(new MRowLine(rows));
    rowsBox->addWidget(new InboxRow(Icons::Truck(), QStringLiteral("נותנים את הכתובת לספקים"),
                                    QStringLiteral("החשבוניות שלהם יגיעו ישר לכאן"), rows));
    rowsBox->addWidget(new MRowLine(rows));
    auto *disclosure = new Disclosure(rows);
    Kit::speak(disclosure, QStringLiteral("רוצים העברה אוטומטית?"));
    auto *dRow = new QHBoxLayout(disclosure);
    dRow->setContentsMargins(MB.disclosurePad);
    dRow->setSpacing(MB.disclosureGap);
    dRow->addWidget(new MIcon(Icons::Refresh(), MB.disclosureIcon, W::c().sub, false, disclosure));
    dRow->addWidget(text(QStringLiteral("רוצים העברה אוטומטית?"), Type::control.at(Type::MEDIUM), W::c().ink,
                         disclosure), 1);
    auto *chevron = new InboxChevron(W::c().sub, disclosure);
    // The row is built anew at each drawing, so the chevron takes its direction from `drop`, as do
    // the steps below it.
    chevron->setOpen(drop);
    dRow->addWidget(chevron);
    disclosure->setAction([this] { setForwardingOpen(!drop); });
    rowsBox->addWidget(disclosure);
    if (drop)
        rowsBox->addWidget(steps(m.gmail));
    box->addWidget(rows);

    // The alignment keeps the link at its own width on the leading side; without it the layout
    // would stretch it across the sheet.
    box->addWidget(new InboxLink(QStringLiteral("החלפת הכתובת"), MB.linkLarge, [this] { askReplace(); }, w), 0,
                   Qt::AlignLeading);
    return w;
}

// Splits an address around its tag, so that address() can colour the tag. For "ab+cd@ef" the plus
// is at 2 and the at sign at 5: left(3) gives "ab+", mid(3, 2) gives "cd" and mid(5) gives "@ef".
// Joined again, the parts give the input. With no plus, no at sign, or the first plus after the
// first at sign, the whole text comes back as one part.
QStringList MMailboxSheet::addressParts(const QString &s)
{
    const qsizetype plus = s.indexOf(u'+');
    const qsizetype at = s.indexOf(u'@');
    if (plus < 0 || at < 0 || plus > at)
        return {s};
    return {s.left(plus + 1), s.mid(plus + 1, at - plus - 1), s.mid(at)};
}

// Draws the address as one selectable label, so that a mouse selection can run across the coloured
// tag. The tag is heavier and in the link colour; an address that does not split into three parts
// is drawn in one style.
QWidget *MMailboxSheet::address(const QString &s)
{
    auto *boxed = new InboxBox(W::c().soft, MB.addressRadius, MB.addressPad, body);
    const QStringList parts = addressParts(s);
    const QString family = monoFamily();
    const QColor ink = W::c().ink;
    QString html;
    if (parts.size() == 3) {
        html = span(family, MB.mono, 500, ink, esc(parts[0]))
             + span(family, MB.mono, 600, W::c().link, esc(parts[1]))
             + span(family, MB.mono, 500, ink, esc(parts[2]));
    } else {
        html = span(family, MB.mono, 500, ink, esc(s));
    }
    auto *label = new QLabel(boxed);
    label->setObjectName(QStringLiteral("address"));
    label->setTextFormat(Qt::RichText);
    // Left to right whatever the language: an address reads that way.
    label->setText(QStringLiteral("<div dir=\"ltr\" align=\"center\">") + html + QStringLiteral("</div>"));
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    boxed->inner()->addWidget(label);
    return boxed;
}

// Puts the number in a fixed column and `content` in the rest of the row. `content` may come
// without a parent, as it does from steps(): it is given to the row here.
QWidget *MMailboxSheet::step(int n, QWidget *content)
{
    auto *w = new QWidget(body);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Built from the number itself, so it is shown verbatim and not looked up as a translation.
    auto *number = verbatim(QString::number(n) + u'.', MB.text, W::c().sub, w);
    number->setFixedWidth(int(MB.stepNumber));
    row->addWidget(Inbox::atTop(number, w));
    content->setParent(w);
    row->addWidget(content, 1);
    return w;
}

// Builds the forwarding steps for Gmail, then the Outlook line. `gmail` is empty until a
// confirmation code has come; step 2 then shows a waiting line in place of the code's card.
QWidget *MMailboxSheet::steps(const std::optional<MailboxGmail> &gmail)
{
    auto *w = new QWidget(body);
    auto *box = column(w, MB.stepsGap);
    box->setContentsMargins(0, MB.stepsPad, 0, MB.stepsPad);
    box->addWidget(text(QStringLiteral("ב-Gmail"), MB.heading, W::c().ink, w));
    box->addWidget(step(1, text(QStringLiteral("הגדרות › העברה ו-POP/IMAP › הוספת כתובת להעברה, ומדביקים את הכתובת שלמעלה."),
                                MB.text, W::c().sub, nullptr)));

    // Made without a parent, like `three` below: step() takes it over once it is filled.
    auto *two = new QWidget;
    auto *twoBox = column(two, MB.inStep);
    twoBox->addWidget(text(QStringLiteral("Gmail שולח לכתובת קוד אישור. הוא מופיע כאן, ומדביקים אותו ב-Gmail:"), MB.text,
                           W::c().sub, two));
    if (gmail) {
        auto *card = new InboxBox(MB.codeFill, MB.codeRadius, MB.codePad, two);
        auto *linesBox = static_cast<QVBoxLayout *>(card->inner());
        linesBox->setSpacing(MB.codeLineGap);
        linesBox->addWidget(text(QStringLiteral("אישור העברה אוטומטית מ-Gmail"), MB.cardHead, W::c().ink, card));
        // A blank sender gets a sentence that names none, as filling it into the other would leave
        // a gap after "from".
        const QString from = isBlank(gmail->from)
            ? I18n::t(QStringLiteral("Gmail שלח את הקוד הזה כדי לאשר את ההעברה. מדביקים אותו בהגדרות של Gmail."))
            : filled(QStringLiteral("Gmail שלח את הקוד הזה כדי לאשר העברה מ-{0}. מדביקים אותו בהגדרות של Gmail."),
                     gmail->from);
        linesBox->addWidget(verbatim(from, MB.text, W::c().sub, card));
        linesBox->addSpacing(MB.codeAbove);
        // The code and its copy link on one line; the code never wraps.
        auto *codeRow = new QHBoxLayout;
        codeRow->setContentsMargins(0, 0, 0, 0);
        codeRow->setSpacing(MB.copyGap);
        // Verbatim, as the code must be shown exactly as it came; the name set below lets the
        // label be found among the sheet's texts.
        auto *code = verbatim(gmail->code, MB.code, W::c().ink, card, false);
        code->setObjectName(QStringLiteral("code"));
        codeRow->addWidget(code, 1);
        codeRow->addWidget(new InboxLink(QStringLiteral("העתקה"), MB.linkSmall, [this] { copyCode(); }, card));
        linesBox->addLayout(codeRow);
        twoBox->addWidget(card);
    } else {
        twoBox->addWidget(text(QStringLiteral("הקוד יופיע כאן בתוך דקה מרגע ש-Gmail שולח אותו."), MB.hint,
                               W::c().muted, two));
    }
    box->addWidget(step(2, two));

    auto *three = new QWidget;
    auto *threeBox = column(three, MB.inStep);
    threeBox->addWidget(text(QStringLiteral("יוצרים מסנן עם החיפוש הזה, ובוחרים \"העבר אותו אל\" והכתובת:"), MB.text,
                             W::c().sub, three));
    auto *search = new InboxBox(W::c().soft, MB.searchRadius, MB.searchPad, three);
    auto *searchRow = new QWidget(search);
    auto *sRow = new QHBoxLayout(searchRow);
    sRow->setContentsMargins(0, 0, 0, 0);
    sRow->setSpacing(MB.copyGap);
    QLabel *filter = filterText();
    filter->setParent(searchRow);
    sRow->addWidget(filter, 1);
    sRow->addWidget(new InboxLink(QStringLiteral("העתקה"), MB.linkSmall, [this] { copyFilter(); }, searchRow));
    search->inner()->addWidget(searchRow);
    threeBox->addWidget(search);
    box->addWidget(step(3, three));

    box->addSpacing(MB.outlookAbove);
    box->addWidget(text(QStringLiteral("ב-Outlook"), MB.heading, W::c().ink, w));
    box->addWidget(text(QStringLiteral("הגדרות › דואר › כללים › כלל חדש, עם \"העבר אל\" והכתובת. בלי קוד."), MB.text,
                        W::c().sub, w));
    return w;
}

// Cuts the text into runs of Hebrew and not Hebrew, in order, each with a flag that is true for
// Hebrew. Spaces, digits and signs count as not Hebrew: "אב or" gives "אב" with true, then " or"
// with false. Neighbouring runs differ in their flag, and together they give back the whole text.
// An empty text gives an empty list.
QList<QPair<QString, bool>> MMailboxSheet::scriptRuns(const QString &s)
{
    QList<QPair<QString, bool>> runs;
    QString run;
    bool hebrew = false; // the first run counts as not Hebrew
    // Closes the run collected so far under the old flag, so it must be called before `hebrew`
    // changes. The emptiness test matters when the text begins with Hebrew: no empty run is put
    // before it.
    auto flush = [&] {
        if (!run.isEmpty())
            runs.append({run, hebrew});
        run.clear();
    };
    // Steps by grapheme, so that a letter and the marks combined with it are never split between
    // two fonts.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype start = 0;
    while (start < s.size()) {
        finder.setPosition(start);
        qsizetype end = finder.toNextBoundary();
        // When the finder gives no boundary further on, the rest of the text is taken as one
        // piece; `start` thus moves forward each time and the loop ends.
        if (end <= start)
            end = s.size();
        const QString ch = s.mid(start, end - start);
        bool isHebrew = false;
        // One code point from the Hebrew block, 0590 to 05FF, makes the whole grapheme Hebrew.
        for (const char32_t cp : ch.toUcs4())
            isHebrew = isHebrew || (cp >= 0x0590 && cp <= 0x05FF);
        if (isHebrew != hebrew) {
            flush();
            hebrew = isHebrew;
        }
        run += ch;
        start = end;
    }
    flush();
    return runs;
}

// Gives the Hebrew runs of the search the kit's text font and the others the monospaced one at its
// own, smaller size. The label is returned without a parent, and the caller must give it one.
QLabel *MMailboxSheet::filterText()
{
    QString html;
    const QString mono = monoFamily();
    const QFont rubik = Kit::font(MB.text);
    const QColor ink = W::c().ink;
    for (const auto &[run, hebrew] : scriptRuns(FILTER)) {
        html += hebrew ? span(rubik.family(), MB.text.px, int(MB.text.weight), ink, esc(run))
                       : span(mono, MB.filterMono, 400, ink, esc(run));
    }
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("filter"));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<div dir=\"ltr\">") + html + QStringLiteral("</div>"));
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void MMailboxSheet::setForwardingOpen(bool open)
{
    drop = open;
    render();
}

// The model is paused for as long as the question is up. Both ways out, cancelReplace() and the
// replaced signal, lift the pause; a new way out has to do so as well.
void MMailboxSheet::askReplace()
{
    ask = true;
    m->setPaused(true);
    render();
}

// Closes the question only. A replacement already begun is not stopped by this, and its replaced
// signal still resets the sheet.
void MMailboxSheet::cancelReplace()
{
    ask = false;
    m->setPaused(false);
    render();
}

// `ask` stays set here: the question remains, with its button busy, until the replaced signal
// closes it.
void MMailboxSheet::confirmReplace()
{
    // Not tied to the sheet: the new address is the user's even when the sheet
    // has closed, and the toast still says so.
    m->replace();
}

// The address is read from the model at the click, so it is the present one. With no mailbox
// loaded, nothing happens.
void MMailboxSheet::copyAddress()
{
    if (const std::optional<Mailbox> &mb = m->mailbox())
        inboxCopy(app, mb->address, QStringLiteral("הכתובת הועתקה"));
}

// Needs both a mailbox and a code in it; the code may have gone since the link was drawn, and then
// the click does nothing.
void MMailboxSheet::copyCode()
{
    if (const std::optional<Mailbox> &mb = m->mailbox(); mb && mb->gmail)
        inboxCopy(app, mb->gmail->code, QStringLiteral("הקוד הועתק"));
}

void MMailboxSheet::copyFilter()
{
    // The search itself, never its translation: Gmail searches these words.
    inboxCopy(app, FILTER, QStringLiteral("החיפוש הועתק"));
}

// The texts in the body as a reader sees them, without the title and the action row. The MText
// lines come first and the labels after them, so the order is not that of the screen.
QStringList MMailboxSheet::shownTexts() const
{
    QStringList out;
    // isVisibleTo() asks whether the widget would show if the body did, so the answer does not
    // depend on the sheet being on screen.
    for (const MText *t : body->findChildren<MText *>())
        if (t->isVisibleTo(body))
            out.append(t->shown());
    // The labels hold markup, as the address and the search do; the conversion through a fragment
    // leaves the plain words.
    for (const QLabel *l : body->findChildren<QLabel *>())
        if (l->isVisibleTo(body))
            out.append(QTextDocumentFragment::fromHtml(l->text()).toPlainText());
    return out;
}
