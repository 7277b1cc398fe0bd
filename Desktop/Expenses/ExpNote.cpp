/*
 * Lays out and paints the box that tells how a receipt's reading went. The setters store their
 * value and call rebuild, which deletes the child widgets and makes them again from what is
 * stored, so the extra line, the link and the buttons can be set in any order. Only the link's
 * busy state changes in place. Pointers to the labels and the link are good only until the next
 * rebuild.
 */
#include "Desktop/Expenses/ExpNote.h"

#include "Core/Text.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ExpNoteStyle
{
    qreal text = 11.22, radius = 10, check = 16;
    int padV = 10, padH = 12, gap = 2, linkPad = 2, buttonsPad = 6, goodGap = 8;
    int checkDrop = 1; // the check mark lowered to the first line's letters
    Color good = W::c().noteGood;
    Color warn = W::c().noteWarn;
    Color plain = W::c().notePlain;
};

const ExpNoteStyle &EXP_NOTE()
{
    static const ExpNoteStyle STYLE;
    return STYLE;
}

} // namespace

// Inside the initialiser the parameter hides the member of the same name; it is moved from there,
// and rebuild reads the member.
ExpNote::ExpNote(ReceiptNote note, QWidget *parent) : QWidget(parent), note(std::move(note))
{
    rebuild();
}

void ExpNote::setVerbatimText(bool value)
{
    verbatim = value;
    rebuild();
}

// `make` runs now and again after each change of the language, so whatever it captures must live
// as long as the box. Its result is already translated, hence verbatim.
void ExpNote::composeText(std::function<QString()> make)
{
    note.text = make();
    verbatim = true;
    rebuild();
    // Queued past the change: the note's texts are made again, and the change is
    // still on its way through them.
    Kit::redoOnLang(this, [this, make = std::move(make)] {
        note.text = make();
        rebuild();
    });
}

void ExpNote::setMore(std::optional<QString> value)
{
    more = std::move(value);
    rebuild();
}

void ExpNote::setLink(std::optional<QString> title, std::function<void()> action)
{
    linkTitle = std::move(title);
    onLink = std::move(action);
    rebuild();
}

void ExpNote::setLinkBusy(bool busy)
{
    // Kept even without a link, because rebuild gives the flag to the button it makes.
    linkBusy = busy;
    if (linkButton)
        linkButton->setBusy(busy);
}

// The row becomes a child of the box when it is laid out. A row shown earlier and now replaced is
// still a child, so rebuild deletes it with the rest.
void ExpNote::setButtons(QWidget *row)
{
    buttons = row;
    rebuild();
}

QStringList ExpNote::lines() const
{
    QStringList shown;
    for (const MText *t : texts)
        shown << t->shown();
    return shown;
}

void ExpNote::rebuild()
{
    const ExpNoteStyle &st = EXP_NOTE();
    if (buttons)
        buttons->setParent(nullptr); // the caller's row survives the rebuild
    // A widget holds one layout at a time, so the old one must go before a new one is set.
    delete layout();
    // Direct children only: each deletes its own descendants, and a recursive list would then hold
    // pointers to widgets already deleted.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    texts.clear();
    linkButton = nullptr;
    const auto text = [&](const QString &s, qreal weight, const Color &ink, bool verbatimText) {
        auto *t = new MText(s, this);
        t->setFont(st.text, weight);
        t->setColor(ink);
        t->setMaxLines(0);
        t->setVerbatim(verbatimText);
        texts.append(t);
        return t;
    };
    if (note.tone == Tone::good) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(st.padH, st.padV, st.padH, st.padV);
        row->setSpacing(st.goodGap);
        auto *check = new MIcon(Icons::Check(), st.check, W::c().ok, false, this);
        check->setContentsMargins(0, st.checkDrop, 0, 0);
        row->addWidget(check, 0, Qt::AlignTop);
        row->addWidget(text(note.text, 500, W::c().ok, false), 1, Qt::AlignTop);
        return;
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(st.padH, st.padV, st.padH, st.padV);
    col->setSpacing(st.gap);
    if (!note.title.isEmpty())
        col->addWidget(text(note.title, 600, W::c().ink, false));
    if (!isBlank(note.text))
        col->addWidget(text(note.text, 400, W::c().ink, verbatim));
    if (more)
        col->addWidget(text(*more, 400, W::c().sub, false));
    // Both are needed: a title without an action shows no link.
    if (linkTitle && onLink) {
        col->addSpacing(st.linkPad);
        linkButton = new ExpNoteLink(*linkTitle, onLink, this);
        linkButton->setBusy(linkBusy);
        col->addWidget(linkButton, 0, Qt::AlignLeading);
    }
    if (buttons) {
        col->addSpacing(st.buttonsPad);
        buttons->setParent(this);
        col->addWidget(buttons, 0, Qt::AlignLeading);
        // setParent hides a widget, so the row has to be shown again after each rebuild.
        buttons->show();
    }
}

void ExpNote::paintEvent(QPaintEvent *)
{
    const ExpNoteStyle &st = EXP_NOTE();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Warn and crit share one fill; every tone other than these and good gets the plain one.
    const Color &fill = note.tone == Tone::good                              ? st.good
                        : (note.tone == Tone::warn || note.tone == Tone::crit) ? st.warn
                                                                               : st.plain;
    p.fillPath(Kit::rounded(QRectF(rect()), st.radius), fill.now());
}
