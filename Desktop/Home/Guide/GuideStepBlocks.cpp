// The pieces more than one step of the guide shows: the kind of business, the ways
// of payment with the cheque's note, the next number's block and the line that
// points to the full program.

#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/Style/Palette.h"

#include <QLabel>

namespace {

// Builds the blocks that more than one step of the guide shows. Each builder reads the model
// through g and returns a new widget, and the callbacks it attaches are what change the model
// later. What a chip shows as chosen is fixed when it is built, so a new choice is seen only on a
// chip built after it. The tables pair a key, which is stored and compared, with the label on the
// chip, in the order shown.
const QList<QPair<QString, QString>> &ENT_MAIN()
{
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("osek_patur"), QStringLiteral("עוסק פטור")},
                                                      {QStringLiteral("osek_murshe"), QStringLiteral("עוסק מורשה")},
                                                      {QStringLiteral("company"), QStringLiteral("חברה בע״מ")}};
    return kinds;
}

// entGroup() names these two keys again when it decides whether to open the longer row. A kind
// added only here would, once stored, leave the row short and no chip lit.
const QList<QPair<QString, QString>> &ENT_MORE()
{
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("amuta"), QStringLiteral("עמותה")},
                                                      {QStringLiteral("partnership"), QStringLiteral("שותפות")}};
    return kinds;
}

// The keys end up in GuideState::pay. Two are also used by name elsewhere: pays() falls back to
// "transfer", and step1() shows the cheque's note on "cheque".
const QList<QPair<QString, QString>> &PAYS()
{
    static const QList<QPair<QString, QString>> methods{
        {QStringLiteral("transfer"), QStringLiteral("העברה בנקאית")}, {QStringLiteral("cash"), QStringLiteral("מזומן")},
        {QStringLiteral("card"), QStringLiteral("כרטיס אשראי")},      {QStringLiteral("bit"), QStringLiteral("ביט או פייבוקס")},
        {QStringLiteral("cheque"), QStringLiteral("צ׳ק")},            {QStringLiteral("other"), QStringLiteral("אחר")}};
    return methods;
}

} // namespace

QWidget *MGuideWindow::entGroup()
{
    const GuideModel &m = *g;
    // With nothing stored, the model's own answer is lit: a blank st().ent and an ent() of
    // "company" light the company chip. step2() picks its tax label by the same rule, so the two
    // agree.
    const QString current = isBlank(m.st().ent) ? g->ent() : m.st().ent;
    // A stored "amuta" opens the longer row even if entMore() is false; otherwise the chosen kind
    // would be hidden behind the "other" chip.
    const bool more = m.entMore() || current == u"amuta" || current == u"partnership";
    QList<QWidget *> chips;
    // k is a copy of the key, held by the chip's action, which runs long after this loop has
    // ended.
    for (const auto &[key, label] : ENT_MAIN())
        chips.append(new GuideChip(label, key == current, false, [this, k = key] { g->pickEnt(k); }));
    if (more) {
        for (const auto &[key, label] : ENT_MORE())
            chips.append(new GuideChip(label, key == current, false, [this, k = key] { g->pickEnt(k); }));
    } else {
        chips.append(new GuideChip(QStringLiteral("אחר"), false, false, [this] { g->setEntMore(true); }));
    }
    // The model holds one error and the name of the field it belongs to, so the text is passed on
    // only when that name is "ent".
    return guideChipGroup(QStringLiteral("סוג העסק"),
                     m.errFor() == u"ent" ? m.err() : std::nullopt, chips);
}

QWidget *MGuideWindow::pays()
{
    // A blank value lights the transfer chip but is not written back; the state stays blank until
    // a chip is pressed.
    const QString current = isBlank(g->st().pay) ? QStringLiteral("transfer") : g->st().pay;
    auto *host = new QWidget;
    MChipsFlow *flow = guideFlow(host);
    for (const auto &[key, label] : PAYS()) {
        flow->addWidget(new GuideChip(label, key == current, false, [this, k = key] {
            // The state is copied at the moment of the click, not when the row is built, so what
            // was typed in between is kept when the whole state is set again.
            GuideState s = g->st();
            s.pay = k;
            g->set(s);
        }));
    }
    return host;
}

QWidget *MGuideWindow::cheque()
{
    auto *v = guideColumn(GUIDE_WIN.chequeGap);
    v->setContentsMargins(GUIDE_WIN.chequePad);
    v->addWidget(guideText(QStringLiteral("לצ׳ק צריך כלי מלא יותר, עם פרטי הבנק של הצ׳ק. ממשיכים בתוכנה המלאה, ומה שכבר כתבתם עובר איתכם."),
                        Type::choice.at(Type::REGULAR), W::c().ink));
    // From step 1 the way out is next1(true), the same call the link in fullLine() makes; from
    // another step it is toEditor().
    auto *go = new GuideBtn(QStringLiteral("המשך לתוכנה המלאה"), false, [this] {
        if (g->step() == 1)
            g->next1(true);
        else
            g->toEditor();
    });
    go->setDisabledLook(g->busy());
    v->addWidget(go, 0, Qt::AlignLeading);
    return guideHost(v);
}

QWidget *MGuideWindow::numBlock()
{
    const GuideModel &m = *g;
    const QString type = m.type();
    const QString question = type == u"proforma"  ? QStringLiteral("איזה מספר לתת לחשבון העסקה הזה?")
                             : type == u"receipt" ? QStringLiteral("איזה מספר לתת לקבלה הזאת?")
                                                  : QStringLiteral("איזה מספר לתת לחשבונית הזו?");
    auto *box = guideColumn(0);
    // Once "later" is chosen the field starts empty, even if the state still holds a number.
    auto *num = new GuideField(question, g->numLater() ? QString() : m.st().num, true);
    num->setObjectName(QStringLiteral("numField"));
    num->setRequired(true);
    num->setPlaceholder(QStringLiteral("למשל 100001"));
    num->setBad(m.errFor() == u"lastNo" && m.err());
    connect(num, &GuideField::textEdited, this, [this](const QString &text) { g->numTyped(text); });
    // Return goes on in step 2 only; under the step-3 form it does nothing.
    connect(num, &GuideField::submitted, this, [this] {
        if (g->step() == 2)
            g->next2();
    });
    fields.insert(int(GuideFocus::lastNo), num);
    box->addWidget(num);
    // Both halves are needed: errFor() says whose error it is, and err() must hold a text before
    // it is dereferenced below.
    if (m.errFor() == u"lastNo" && m.err()) {
        box->addSpacing(GUIDE_WIN.numErrGap);
        box->addWidget(guideErr(*m.err()));
    }
    box->addSpacing(GUIDE_WIN.laterAbove);
    // The arrow is added after the translation, so the text looked up is the sentence alone.
    auto *later = new GuideLink(I18n::t(QStringLiteral("לא יודעים את המספר עכשיו? שומרים כטיוטה וממשיכים אחר כך"))
                                 + QStringLiteral(" ›"),
                             W::c().link, [this] { g->numLaterChosen(); });
    later->setObjectName(QStringLiteral("numLater"));
    box->addWidget(later, 0, Qt::AlignLeading);
    return guideHost(box);
}

QWidget *MGuideWindow::fullLine()
{
    const QString link = MGD().blueInk.now().name();
    // The translated parts are escaped before they join the markup, so a "<" or "&" in them shows
    // as text. The two-argument arg() fills both places in one pass and does not look for place
    // marks inside the inserted text.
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
    // With this off, a click arrives as linkActivated instead of being opened by Qt. The address
    // only marks the link; the handler ignores it, as there is just one.
    label->setOpenExternalLinks(false);
    label->setFont(Kit::font(Type::small.at(Type::REGULAR)));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, W::c().sub.now());
    label->setPalette(pal);
    // The one link is the guide's own: it never reaches the desktop.
    connect(label, &QLabel::linkActivated, this, [this](const QString &) { g->next1(true); });
    return label;
}
