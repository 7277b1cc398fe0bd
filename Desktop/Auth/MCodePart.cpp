/*
 * Shows whatever its owner last passed to present() and hands user actions back through a signal
 * and callbacks. Each call to present() rewrites the boxes, the check mark, the line under them,
 * the resend link and the boxes' visibility, so nothing from the previous view lingers. A flag
 * raised while the code is written tells the owner's writes apart from the user's typing.
 */
#include "Desktop/Auth/MCodePart.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Auth/MSignInLink.h"
#include "Desktop/Auth/WrapHeight.h"
#include "Shared/Icons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
struct CodePartStyle
{
    int gap = 10;
    int titleAbove = 4, linksBelow = 4;
    int titleGap = 6;
    Type::Face title = Type::small;
    qreal check = 16;
    Type::Face errorText = Type::callout;
    Type::Face line = Type::footnote;
    Type::Face linkText = Type::small;
    Color ink = W::c().ink;
    Color good = W::c().ok;
    Color error = W::c().danger;
    Color hint = W::c().muted;
    Color link = W::c().accent;
};
const CodePartStyle CODEPART;

// Source texts in Hebrew; the hint alone reaches this part already translated.
const QString TITLE = QStringLiteral("הקוד שנשלח לדוא״ל");
const QString BOXES_LABEL = QStringLiteral("הקוד מהדוא״ל");
const QString GOOD_LINE = QStringLiteral("הקוד נכון, נכנסים…");
const QString SENDING = QStringLiteral("שולחים…");
const QString SEND_NEW = QStringLiteral("שליחת קוד חדש");
const QString PASSWORD_INSTEAD = QStringLiteral("כניסה עם סיסמה במקום");
} // namespace

// The opacity effect is built on the boxes, so entry must stay declared before fade in the class.
MCodePart::MCodePart(QWidget *parent)
    : QWidget(parent), title(new MText(TITLE)), tick(new MIcon(Icons::Check(), CODEPART.check, CODEPART.good)),
      entry(new MCodeBoxes(BOXES_LABEL)), fade(new QGraphicsOpacityEffect(entry)), under(new MText),
      linkRow(new QWidget), resend(new MSignInLink(SEND_NEW, CODEPART.linkText.px, CODEPART.linkText.weight, CODEPART.link))
{
    const CodePartStyle &s = CODEPART;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, s.titleAbove, 0, s.linksBelow);
    column->setSpacing(s.gap);

    auto *titleRow = new QWidget;
    auto *titleBox = new QHBoxLayout(titleRow);
    titleBox->setContentsMargins(0, 0, 0, 0);
    titleBox->setSpacing(s.titleGap);
    title->setFont(s.title);
    title->setColor(s.ink);
    // Kept to its own width, the title has the check mark right beside it, and the stretch takes
    // the rest of the row.
    title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    titleBox->addWidget(title, 0, Qt::AlignVCenter);
    titleBox->addWidget(tick, 0, Qt::AlignVCenter);
    titleBox->addStretch(1);
    tick->hide();
    column->addWidget(titleRow);

    fade->setOpacity(1);
    // The effect is enabled only while the boxes are to be invisible; at other times they paint
    // directly, without passing through it.
    fade->setEnabled(false);
    entry->setGraphicsEffect(fade);
    column->addWidget(entry);

    under->setMaxLines(0);
    keepWrapHeight(under);
    column->addWidget(under);

    auto *links = new QHBoxLayout(linkRow);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(0);
    links->addWidget(resend);
    // The stretch holds the resend link at the leading side and pushes a password link added later
    // to the trailing side.
    links->addStretch(1);
    column->addWidget(linkRow);

    connect(resend, &QAbstractButton::clicked, this, [this] {
        if (onResend)
            onResend();
    });
    connect(entry, &MCodeBoxes::codeChanged, this, [this](const QString &code) {
        // Without this check, present() would report the owner's own code back to it as an edit.
        if (!writing)
            Q_EMIT codeEdited(code);
    });
}

void MCodePart::setResend(std::function<void()> action)
{
    onResend = std::move(action);
}

void MCodePart::setPassword(std::function<void()> action)
{
    onPassword = std::move(action);
    // The link is made once, on the first call with a real action. Later calls only swap the
    // action, which the click reads afresh, so no second link or connection appears.
    if (onPassword && !password) {
        const CodePartStyle &s = CODEPART;
        password = new MSignInLink(PASSWORD_INSTEAD, s.linkText.px, s.linkText.weight, s.link, linkRow);
        linkRow->layout()->addWidget(password);
        connect(password, &QAbstractButton::clicked, this, [this] {
            if (onPassword)
                onPassword();
        });
    }
}

void MCodePart::setSubmit(std::function<void()> action)
{
    entry->setSubmit(std::move(action));
}

bool MCodePart::boxesVisible() const
{
    // A disabled effect changes nothing, so its opacity counts only while it is enabled.
    return !fade->isEnabled() || fade->opacity() > 0;
}

void MCodePart::present(const View &view)
{
    const CodePartStyle &s = CODEPART;
    // The flag must cover setCode(), which can make the boxes signal codeChanged.
    writing = true;
    entry->setCode(view.code);
    writing = false;
    entry->setState(view.state);
    // The check mark follows the state alone: a view with both a good state and an error shows the
    // mark by the title and the error below.
    tick->setVisible(view.state == MCodeState::good);

    // Error first, then the success line, then the hint.
    if (view.error) {
        // One label serves all three cases, so each branch sets every property. Leaving out the
        // alignment, for example, would keep a hint centred after an error.
        under->setVerbatim(false);
        under->setText(*view.error);
        under->setFont(s.errorText);
        under->setColor(s.error);
        under->setAlign(MText::Align::Center);
    } else if (view.state == MCodeState::good) {
        under->setVerbatim(false);
        under->setText(GOOD_LINE);
        under->setFont(s.line);
        under->setColor(s.good);
        under->setAlign(MText::Align::Leading);
    } else {
        // The hint comes translated and must not be looked up again, unlike the two source texts
        // above.
        under->setVerbatim(true);
        under->setText(view.hint);
        under->setFont(s.line);
        under->setColor(s.hint);
        under->setAlign(MText::Align::Leading);
    }

    // The line's height follows its new text once laid out.
    QCoreApplication::postEvent(under, new QEvent(QEvent::LayoutRequest));

    // While a code is being sent the link is disabled as well as renamed, so a second click cannot
    // ask for another.
    resend->setText(view.resending ? SENDING : SEND_NEW);
    resend->setEnabled(!view.resending);

    // Invisible boxes keep their place and still take the keyboard.
    fade->setOpacity(view.boxesShown ? 1 : 0);
    // Fading to 0 instead of hiding the boxes matters: a hidden widget would give up its place in
    // the layout and the keyboard focus.
    fade->setEnabled(!view.boxesShown);
}
