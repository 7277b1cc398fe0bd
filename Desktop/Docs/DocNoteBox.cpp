/*
 * Builds a tinted note about a document's state: a title, an optional body, a confirmation line
 * for a voided document, and two answer buttons for one that is waiting. The constructor picks the
 * content from the note's kind once; setters do not exist for it here, and wash() reads the stored
 * note again at each paint. The buttons only report the chosen answer through decide. The resize
 * handler gives the body texts the height that their wrapping needs.
 */
#include "Desktop/Docs/DocNoteBox.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DocExtrasStyle.h"
#include "Desktop/Docs/LiftBtn.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString WAITING_TEXT = QStringLiteral(
    "הלקוח מאשר או דוחה מתוך הקישור שנשלח אליו. אפשר גם לרשום תשובה שהתקבלה בדרך אחרת.");

// verbatim separates text that comes from the note, shown as it is, from the fixed wording of the
// screen, which goes through translation.
MText *noteText(const QString &source, bool verbatim, QWidget *parent)
{
    const DocExtrasStyle &st = docExtrasStyle();
    return Kit::text(source, {st.noteBody, Type::REGULAR}, W::c().muted, {.verbatim = verbatim, .lines = 0, .parent = parent});
}

} // namespace

DocNoteBox::DocNoteBox(const DocRules::Note &note, bool canDecide, std::optional<QString> busy,
                       std::function<void(const QString &)> decide, QWidget *parent)
    : QWidget(parent), shown(note)
{
    using Kind = DocRules::Note::Kind;
    const DocExtrasStyle &st = docExtrasStyle();
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(int(st.notePadH), int(st.notePadV), int(st.notePadH), int(st.notePadV));
    box->setSpacing(int(st.noteGap));

    QString title;
    Color ink = W::c().ink;
    QString bodyText;
    bool bodyVerbatim = true;
    // Only the waiting body is fixed wording, so only that case clears bodyVerbatim. An approved
    // note with an empty who shows its title alone, because an empty body adds no widget.
    switch (note.kind) {
    case Kind::decided:
        title = note.approved ? QStringLiteral("ההצעה אושרה") : QStringLiteral("ההצעה נדחתה");
        ink = note.approved ? W::c().ok : W::c().danger;
        bodyText = note.who;
        break;
    case Kind::voided:
        title = QStringLiteral("הקבלה בוטלה");
        ink = W::c().danger;
        bodyText = note.reason;
        break;
    case Kind::waiting:
        title = QStringLiteral("ממתינה לתשובת הלקוח");
        bodyText = WAITING_TEXT;
        bodyVerbatim = false;
        break;
    }
    head = new MText(title, this);
    head->setFont(st.noteHead, st.noteHeadWeight);
    head->setColor(ink);
    head->setMaxLines(0);
    box->addWidget(head);
    if (!bodyText.isEmpty()) {
        text = noteText(bodyText, bodyVerbatim, this);
        box->addWidget(text);
    }
    if (note.kind == Kind::voided && !note.confirmation.isEmpty()) {
        // The number keeps its own left-to-right order inside the line.
        const QString line = I18n::t(QStringLiteral("מספר אישור הדיווח")) + u' ' + QChar(0x2066) + note.confirmation
                             + QChar(0x2069);
        // Verbatim, because the label was already translated above and the number must stay as
        // given.
        confirm = noteText(line, true, this);
        box->addWidget(confirm);
    }
    if (note.kind == Kind::waiting && canDecide) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, int(st.noteButtonsGap), 0, 0);
        row->setSpacing(int(st.noteButtonsGap));
        // busy holds the answer in progress, if there is one. "approved" matches only the first
        // button, while any is true for both; an empty optional matches neither string, so no flag
        // is set.
        const bool any = busy.has_value();
        // decide is copied into each button's action and called without a test, so it must hold a
        // callable whenever the buttons are shown.
        approve = new LiftBtn(QStringLiteral("אושרה"), true, busy == QStringLiteral("approved"), any, std::nullopt,
                              [decide] { decide(QStringLiteral("approved")); }, this);
        decline = new LiftBtn(QStringLiteral("נדחתה"), true, busy == QStringLiteral("declined"), any, std::nullopt,
                              [decide] { decide(QStringLiteral("declined")); }, this);
        row->addWidget(approve);
        row->addWidget(decline);
        row->addStretch(1);
        box->addLayout(row);
    }
    // Minimum makes the height hint a lower bound, so the layout may stretch the note but not
    // squash its lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QColor DocNoteBox::wash() const
{
    using Kind = DocRules::Note::Kind;
    const DocExtrasStyle &st = docExtrasStyle();
    // Colours are resolved at each paint. A voided note falls through to the same wash as a
    // declined one.
    if (shown.kind == Kind::waiting)
        return st.waitingWash.now();
    if (shown.kind == Kind::decided && shown.approved)
        return st.approvedWash.now();
    return st.declinedWash.now();
}

void DocNoteBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(wash());
    p.drawPath(Kit::rounded(rect(), docExtrasStyle().noteRadius));
}

void DocNoteBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The wrapped texts take the height their lines need at the width they now have.
    const int inner = width() - 2 * int(docExtrasStyle().notePadH);
    // The width is reduced by both side margins, so 330 leaves 300 for the text. A new minimum
    // height can make the layout resize the note again; at an unchanged width the heights then
    // match and nothing more is set. Either pointer may be null, as not all notes have both texts.
    for (MText *t : {text, confirm}) {
        if (t && t->minimumHeight() != t->heightForWidth(inner))
            t->setMinimumHeight(t->heightForWidth(inner));
    }
}
