/*
 * Draws the boxes the report bodies are put together from: the tinted information box, the table
 * of figures, the grey note, the warning and the package card. Sizes and colours come from
 * reportsStyle(), and where a box has a painted background, its paintEvent leaves out the same
 * outer space that the constructor added to the margins, so the two must be changed together. Text
 * with links goes into a rich-text label that hands clicks to its box: the pelvo-rp scheme leads
 * to a callback and other links to WebOpen::https. Those labels hold fixed colours and are inked
 * again when the theme changes.
 */
#include "Desktop/Reports/ReportBoxes.h"

#include "Core/data/I18n.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// A rich-text label of the report boxes: wraps, links handled by the owner.
QLabel *rpRichLabel(const Type::Face &face)
{
    auto *label = new QLabel;
    // The text is always read as HTML, so callers must escape words before they set them, or a "<"
    // in a name would be taken for markup.
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // With this on, QLabel would open an address by itself and not emit linkActivated, and the
    // internal links would never reach their callbacks.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setFont(Kit::font(face));
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// The label's inks for the appearance in force: the primary text and the link blue.
void rpInkLabel(QLabel *label)
{
    // Starts from the label's own palette, so only these three colours change. They are plain
    // values for the present appearance, which is why this has to run again on each theme change.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, W::c().ink.now());
    pal.setColor(QPalette::Text, W::c().ink.now());
    pal.setColor(QPalette::Link, W::c().accent.now());
    label->setPalette(pal);
}

QString rpParagraph(const QString &html, int lineGap)
{
    // The HTML goes in last, so a "%1" within it is left as it is and not taken for a place to
    // fill. It must already be escaped.
    return QStringLiteral("<p style=\"margin:0; line-height:%1px;\">%2</p>").arg(lineGap).arg(html);
}

} // namespace

// ---- ReportInfo ----

ReportInfo::ReportInfo(const QString &plain, QWidget *parent) : ReportInfo(QList<ReportPart>{{plain, std::nullopt, QString()}}, {}, parent)
{
}

ReportInfo::ReportInfo(const QList<ReportPart> &parts, std::function<void(QString)> link, QWidget *parent)
    : QWidget(parent), text(rpRichLabel(reportsStyle().info)), onLink(std::move(link))
{
    const ReportsStyle &st = reportsStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *box = new QVBoxLayout(this);
    // The space above and below the tinted area is part of the margins, so the box brings its own
    // distance from its neighbours and layouts around it add none.
    box->setContentsMargins(st.infoPadH, st.infoPadV + st.infoAbove, st.infoPadH, st.infoPadV + st.infoBelow);
    box->addWidget(text);
    // The words and their direction are the language's: made again when it changes.
    // A reader hears the words: the mark of a link that leaves the program ("↗"),
    // drawn in the line, says nothing they do not.
    Kit::followLang(this, [label = text, parts] {
        // Both values go in with a single arg() call, so percent signs in the parts, such as those
        // of an encoded address, are not taken for placeholders.
        label->setText(QStringLiteral("<div dir=\"%1\" style=\"line-height:120%;\">%2</div>")
                           .arg(Kit::rtlLang() ? QStringLiteral("rtl") : QStringLiteral("ltr"), ReportInfo::parts(parts)));
        QStringList words;
        for (const ReportPart &part : parts) {
            QString said = I18n::t(part.text);
            // This range is the Unicode block of arrows; "↗" is U+2197. The space left in front of
            // it goes with trimmed() below.
            said.removeIf([](QChar c) { return c.unicode() >= 0x2190 && c.unicode() <= 0x21FF; });
            words.append(said.trimmed());
        }
        label->setAccessibleName(words.join(u' '));
    });
    rpInkLabel(text);
    // The label is the context object, so the connection ends with it.
    connect(&Theme::shared(), &Theme::changed, text, [label = text] { rpInkLabel(label); });
    connect(text, &QLabel::linkActivated, this, [this](const QString &link) { follow(link); });
}

QString ReportInfo::parts(const QList<ReportPart> &parts)
{
    QString html;
    for (int i = 0; i < parts.size(); ++i) {
        const ReportPart &part = parts[i];
        // Translated first and escaped after: the other way round, a sentence with "&" or a quote
        // would be looked up in its escaped form.
        const QString shown = I18n::t(part.text).toHtmlEscaped();
        // Strict parsing makes a malformed address invalid instead of mending it, and the part is
        // then shown as plain words.
        const QUrl url = part.url ? QUrl(*part.url, QUrl::StrictMode) : QUrl();
        // An address without a scheme, such as "settings", is valid but relative and would lead
        // nowhere, so it is not made a link either.
        if (part.url && url.isValid() && !url.scheme().isEmpty())
            html += QStringLiteral("<a href=\"%1\" style=\"text-decoration:none;\">%2</a>")
                        .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), shown);
        else
            html += shown;
        // The text after a part is used only between two parts. With A, B and C, what follows C is
        // dropped, so a list may end at any part without a stray separator.
        if (i + 1 < parts.size())
            html += part.after.toHtmlEscaped();
    }
    return html;
}

void ReportInfo::follow(const QString &link)
{
    const QUrl url(link);
    if (url.scheme() == u"pelvo-rp") {
        if (onLink)
            onLink(url.host());
        return;
    }
    WebOpen::https(link); // only an https address with a host is opened
}

void ReportInfo::paintEvent(QPaintEvent *)
{
    const ReportsStyle &st = reportsStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Takes off the outer space that the constructor put into the margins, so the tint covers only
    // the text and its padding.
    const QRectF box = QRectF(rect()).adjusted(0, st.infoAbove, 0, -st.infoBelow);
    p.fillPath(Kit::rounded(box, Theme::shared().dark() ? st.infoRadiusDark : st.infoRadiusLight), QColor(st.infoFill));
}

// ---- ReportSum ----

ReportSum::ReportSum(const QList<Row> &rows, QWidget *parent) : QWidget(parent), list(rows)
{
    // The rows are laid out once and there is no way to change them later; new figures mean a new
    // ReportSum.
    const ReportsStyle &st = reportsStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, st.sumAbove, 0, 0);
    col->setSpacing(0);
    for (const Row &r : rows) {
        if (r.head) {
            auto *head = Kit::text(r.label, st.sumHead, W::c().muted);
            head->setContentsMargins(st.sumPadH, st.sumHeadTop, st.sumPadH, st.sumHeadBottom);
            col->addWidget(head);
        } else {
            auto *line = new QWidget;
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(st.sumPadH, st.sumPadV, st.sumPadH, st.sumPadV);
            row->setSpacing(st.sumGap);
            // The total is bold in both its label and its value, so one weight serves the two.
            const qreal weight = r.total ? Type::BOLD : Type::REGULAR;
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(Kit::text(r.label, st.sumLabel.at(weight), W::c().ink, {.lines = 0}));
            if (r.small)
                texts->addWidget(Kit::text(*r.small, st.sumSmall, W::c().muted, {.verbatim = true, .lines = 0}));
            row->addLayout(texts, 1);
            // Money is drawn by AgorotAmount; counts, percentages and empty values take the plain
            // path below.
            if (r.amount) {
                row->addWidget(new AgorotAmount(r.value, st.sumAmount, weight), 0, Qt::AlignTop);
            } else {
                // Figures keep their digits left to right in a right-to-left sheet.
                auto *value = Kit::text(QChar(0x2066) + r.value + QChar(0x2069), st.sumLabel.at(weight), W::c().ink,
                                        {.verbatim = true});
                // The value keeps the width it needs while the label takes the rest and wraps, so
                // a long label does not squeeze the figure.
                value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
                row->addWidget(value, 0, Qt::AlignTop);
            }
            col->addWidget(line);
        }
        // The line is added after every row, headings and the last row included.
        col->addWidget(new MRowLine);
    }
}

// ---- ReportNote ----

ReportNote::ReportNote(const QString &text, std::optional<QString> bold, QWidget *parent) : QWidget(parent)
{
    const ReportsStyle &st = reportsStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, st.noteAbove, 0, 0);
    col->setSpacing(st.noteGap);
    if (bold)
        col->addWidget(Kit::text(*bold, st.note.at(Type::BOLD), W::c().muted, {.lines = 0}));
    // The sentence is looked up as it was given and only its result goes through rpRtl; the other
    // order could look up a changed string and miss the translation.
    col->addWidget(Kit::text(rpRtl(I18n::t(text)), st.note, W::c().muted, {.verbatim = true, .lines = 0}));
}

// ---- ReportWarn ----

ReportWarn::ReportWarn(const QString &title, const QString &body, std::optional<QString> link, std::function<void()> onLink,
               QWidget *parent)
    : QWidget(parent), text(rpRichLabel(reportsStyle().note)), linked(link && onLink)
{
    // `linked` was worked out in the initialiser list, while onLink still held the callback;
    // further down it is moved away. It needs both the word and the callback, so a link that could
    // do nothing is not drawn.
    const ReportsStyle &st = reportsStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(st.warnPadH, st.warnPadV + st.warnAbove, st.warnPadH, st.warnPadV);
    col->setSpacing(st.warnTitleGap);
    col->addWidget(Kit::text(rpRtl(title), st.note.at(Type::BOLD), W::c().ink, {.verbatim = true, .lines = 0}));
    // Only the body is escaped here. The link is appended afterwards as ready markup; escaping the
    // finished string would show its tags as text.
    QString html = rpRtl(body).toHtmlEscaped();
    if (linked) {
        // The size goes into the style in pixels, and pixelSize() gives -1 for a font sized in
        // points, so this relies on Kit::font sizing in pixels.
        const QFont f = Kit::font(st.warnLink);
        html += QStringLiteral("&nbsp; <a href=\"pelvo-rp://link\" style=\"font-size:%1px; font-weight:%2; "
                               "text-decoration:underline;\">%3</a>")
                    .arg(f.pixelSize())
                    .arg(int(st.warnLink.weight))
                    .arg(I18n::t(*link).toHtmlEscaped());
    }
    text->setText(rpParagraph(html, 0));
    rpInkLabel(text);
    connect(&Theme::shared(), &Theme::changed, text, [label = text] { rpInkLabel(label); });
    col->addWidget(text);
    connect(text, &QLabel::linkActivated, this, [onLink = std::move(onLink)](const QString &target) {
        // The host is not looked at: this box has one internal link, so the scheme alone is enough
        // to run the callback.
        if (QUrl(target).scheme() == u"pelvo-rp") {
            if (onLink)
                onLink();
            return;
        }
        WebOpen::https(target);
    });
}

void ReportWarn::paintEvent(QPaintEvent *)
{
    const ReportsStyle &st = reportsStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Only the space above is left out, since this box adds none below itself.
    p.fillPath(Kit::rounded(QRectF(rect()).adjusted(0, st.warnAbove, 0, 0), st.warnRadius), QColor(st.warnFill));
}

// ---- ReportPack ----

ReportPack::ReportPack(bool on, const QString &sub, std::function<void()> toggle, QWidget *parent)
    : QAbstractButton(parent), flip(new MSwitch(on))
{
    const ReportsStyle &st = reportsStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Checkable, so that assistive technology is told whether the card is on or off.
    setCheckable(true);
    setChecked(on);
    setFocusPolicy(Qt::TabFocus);
    PointingHand::apply(this);
    Kit::speak(this, QStringLiteral("חבילה לרואה החשבון"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(st.packPadH, st.packPadV + st.packAbove, st.packPadH, st.packPadV);
    row->setSpacing(st.packGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.packLines);
    texts->addWidget(Kit::text(QStringLiteral("חבילה לרואה החשבון"), st.packTitle, W::c().ink));
    under = Kit::text(rpRtl(I18n::t(sub)), st.packSub, W::c().sub, {.verbatim = true, .lines = 0});
    texts->addWidget(under);
    // What the package holds, drawn under its name, is the switch's description.
    Kit::describe(this, sub);
    row->addLayout(texts, 1);
    flip->setAttribute(Qt::WA_TransparentForMouseEvents); // the whole card takes the click
    // The card takes the keyboard focus; the switch inside would otherwise be a second stop for
    // the same control.
    flip->setFocusPolicy(Qt::NoFocus);
    row->addWidget(flip, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this, toggle = std::move(toggle)] {
        // A checkable button flips its own state before it emits clicked. This puts it back to
        // what the switch shows, so nothing changes until the owner answers the toggle through
        // setOn. If the owner keeps the old value, the card stays right.
        setChecked(flip->isOn());
        if (toggle)
            toggle();
    });
}

// The switch drawn and the state told to assistive technology are two things and must be set
// together. setChecked does not emit clicked, so this does not start another toggle.
void ReportPack::setOn(bool on)
{
    flip->setOn(on);
    setChecked(on);
}

void ReportPack::setSub(const QString &sub)
{
    // The words are drawn and also spoken as the description, so both are renewed.
    under->setText(rpRtl(I18n::t(sub)));
    Kit::describe(this, sub);
}

bool ReportPack::on() const
{
    // Read from the switch, because the button's own state is briefly wrong during a click.
    return flip->isOn();
}

QSize ReportPack::sizeHint() const
{
    return layout()->sizeHint();
}

// QAbstractButton leaves painting to its subclass. Only the card is drawn here; the texts and the
// switch are child widgets and paint themselves on top.
void ReportPack::paintEvent(QPaintEvent *)
{
    const ReportsStyle &st = reportsStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()).adjusted(0, st.packAbove, 0, 0), st.packRadius), QColor(st.packFill));
}
