/*
 * Shows one person's permission or pending invitation: who it is, the role, the status, the date
 * and what the role may and may not do. The constructor reads the PermRow and the model once and
 * builds the whole sheet from them; no signals are connected here, so a change in either needs a
 * new sheet. Closing clears the model's open row, and the delete button calls the model's
 * remove(). The lookups of MembersLogic turn the row's codes into words, and a lookup that finds
 * nothing drops its part of the sheet or falls back to a plainer one.
 */
#include "Desktop/Settings/MPermSheet.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/settings/UsersModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/SettingsPalette.h"
#include "Desktop/Security/MChip.h"
#include "Desktop/Security/MDialogErr.h"
#include "Desktop/Security/MRedBtn.h"
#include "Desktop/Security/MSoftBox.h"
#include "Desktop/Security/MSoftKv.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace MembersLogic;

namespace {

struct PermStyle
{
    qreal width = 440;
    qreal avatar = 52;
    Type::Face letter{17.85, Type::SEMIBOLD};
    Type::Face name{15.3, Type::SEMIBOLD};
    Type::Face email = Type::callout;
    Type::Face statusLabel = Type::control.at(Type::REGULAR);
    Type::Face statusWord = Type::control;
    Type::Face roleLine = Type::callout;
    qreal mark = 18;
    // The disc is drawn one unit down in its widget, and this extra unit keeps its lower edge from
    // being cut: 1 + 18 = 19.
    int markDrop = 1;    // the mark's box, this much taller than its square
    qreal markCheck = 13; // the white check on a yes disc
    qreal markCross = 12; // the white cross on a no disc
    int bodyTop = 16;
    int headGap = 12;    // between the avatar and the names
    int nameLines = 2;   // between the name and the address
    int headBelow = 18;  // between the head and the details
    int statusPadY = 11; // the status line, as tall as the soft box's other lines
    int statusGap = 14;
    int boxGap = 16;     // between the details and the role's box
    int rolePadY = 12;
    int roleGap = 8;     // between the role's lines
    int markGap = 8;     // between a role line's mark and its text
    int errorAbove = 12;
};
const PermStyle PERM;

// The person's letter on a round gradient.
class PermAvatar : public QWidget
{
public:
    // Wraps any number into 0 to 3 for the palette's arrays. In C++ the remainder of a negative
    // number is not positive, hence the added 4: -1 gives (-1 + 4) % 4 = 3, while 5 gives 1 and
    // then (1 + 4) % 4 = 1.
    PermAvatar(const QString &letter, int color) : letter(letter), color(((color % 4) + 4) % 4)
    {
        setFixedSize(int(PERM.avatar), int(PERM.avatar));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Runs straight down the widget, from the top colour to the bottom colour with the same
        // index.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(W::settings().avatarTop[size_t(color)]));
        g.setColorAt(1, QColor(W::settings().avatarBottom[size_t(color)]));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(rect()));
        p.setFont(Kit::font(PERM.letter));
        p.setPen(QColor(W::c().white));
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, letter);
    }

private:
    QString letter;
    int color;
};

// A green tick or a red cross in a circle.
class MPermMark : public QWidget
{
public:
    explicit MPermMark(bool yes) : yes(yes) { setFixedSize(int(PERM.mark), int(PERM.mark) + PERM.markDrop); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF disc(0, 1, PERM.mark, PERM.mark);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(yes ? W::c().check : W::c().danger));
        p.drawEllipse(disc);
        // The two icons have their own sizes and both are centred on the disc, whose centre is (9,
        // 10): the check of 13 starts at (2.5, 3.5), the cross of 12 at (3, 4).
        const qreal s = yes ? PERM.markCheck : PERM.markCross;
        Kit::paintIcon(p, yes ? Icons::Check() : Icons::Close(),
                       QRectF(disc.center().x() - s / 2, disc.center().y() - s / 2, s, s), QColor(W::c().white), false);
    }

private:
    bool yes;
};

QWidget *roleLine(bool yes, const QString &text)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PERM.markGap);
    // Aligned to the top, so that when the text wraps the mark stays beside its first line and
    // does not drop to the middle.
    row->addWidget(new MPermMark(yes), 0, Qt::AlignTop);
    row->addWidget(Kit::text(text, PERM.roleLine, W::c().ink, {.lines = 0}), 1, Qt::AlignTop);
    return w;
}

// Maps the logic's chip kinds to the widget's tones, which keeps MembersLogic free of the widget's
// type. Without a default label a compiler can warn about a kind that has no case; the return
// after the switch covers such a value.
MChipTone toneOf(PermChip chip)
{
    switch (chip) {
    case PermChip::own: return MChipTone::own;
    case PermChip::wait: return MChipTone::wait;
    case PermChip::crit: return MChipTone::crit;
    case PermChip::plain: return MChipTone::plain;
    }
    return MChipTone::plain;
}

} // namespace

// The owner is answered first, before the role table is asked. A known role then gives the title
// from that table, and a key the table lacks falls back to the role text carried by the row
// itself, so an unfamiliar role still shows what the row says.
QString MPermSheet::roleText(const PermRow &row)
{
    if (row.roleKey == u"owner")
        return QStringLiteral("בעלים");
    if (const RoleChoice *choice = roleChoice(row.roleKey))
        return choice->title;
    return row.role;
}

// `row` is used only while the sheet is being built and is not captured by a callback, so it need
// not outlive the constructor. `model` is captured by the close and delete actions and must
// outlive them.
MPermSheet::MPermSheet(UsersModel &model, const PermRow &row, QWidget *layer)
    : MSheet(QStringLiteral("פרטי ההרשאה"), PERM.width, [&model] { model.setOpen(std::nullopt); }, layer)
{
    setObjectName(QStringLiteral("permSheet"));
    UsersModel *mm = &model;
    // A row that may not be deleted gets no action button at all, rather than a disabled one. An
    // invitation uses the same action under different words.
    if (row.canDelete) {
        red = new MRedBtn(row.invite ? QStringLiteral("ביטול ההזמנה") : QStringLiteral("מחיקת ההרשאה"), std::nullopt,
                          [mm] { mm->remove(); });
        red->setObjectName(QStringLiteral("permDelete"));
        red->setBusy(model.removing());
        setActions(red);
    }
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, PERM.bodyTop, 0, 0);
    col->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(PERM.headGap);
    // The colour number may be any integer, as PermAvatar brings it into range.
    const MemberAvatar av = avatarOf(row.name, row.email);
    head->addWidget(new PermAvatar(av.letter, av.color));
    auto *names = new QVBoxLayout;
    names->setSpacing(PERM.nameLines);
    const bool blank = isBlank(row.name);
    MText *title = Kit::text(blank ? row.email : row.name, PERM.name, W::c().ink, {.verbatim = true});
    title->setObjectName(QStringLiteral("permTitle"));
    const QString lang = I18n::lang();
    // The direction is set by hand because the title can hold a name or an address. In Hebrew or
    // Arabic a name runs right to left; with an empty name the address stands here and stays left
    // to right, in any language.
    const bool rtlName = !row.name.isEmpty() && (lang == u"he" || lang == u"ar");
    title->setLayoutDirection(rtlName ? Qt::RightToLeft : Qt::LeftToRight);
    names->addWidget(title);
    // With an empty name the title is already the address, so no second line is added.
    if (!row.name.isEmpty()) {
        MText *mail = Kit::text(row.email, PERM.email, W::c().sub, {.verbatim = true});
        mail->setObjectName(QStringLiteral("permEmail"));
        // An address reads left to right even when the interface does not.
        mail->setLayoutDirection(Qt::LeftToRight);
        names->addWidget(mail);
    }
    head->addLayout(names, 1);
    col->addLayout(head);
    col->addSpacing(PERM.headBelow);

    auto *details = new MSoftBox;
    details->setObjectName(QStringLiteral("permDetails"));
    details->addLine(new MSoftKv(QStringLiteral("הרשאה"), roleText(row), true, false));
    details->addLine(new MRowLine);
    // Laid out here, not through MSoftKv like the other lines, because its value can be a chip
    // widget. It brings its own padding to match their height.
    auto *statusLine = new QWidget;
    auto *st = new QHBoxLayout(statusLine);
    st->setContentsMargins(0, PERM.statusPadY, 0, PERM.statusPadY);
    st->setSpacing(PERM.statusGap);
    st->addWidget(Kit::text(QStringLiteral("סטטוס"), PERM.statusLabel, W::c().sub));
    st->addStretch(1);
    // A status that has a chip shows it in the matching tone; the others show a plain word. Only
    // one of permChip and permStatus therefore exists in a sheet.
    if (const auto chip = statusChip(row.status)) {
        auto *c = new MChip(chip->first, toneOf(chip->second));
        c->setObjectName(QStringLiteral("permChip"));
        st->addWidget(c);
    } else {
        MText *word = Kit::text(statusWord(row.status), PERM.statusWord, W::c().ink);
        word->setObjectName(QStringLiteral("permStatus"));
        st->addWidget(word);
    }
    details->addLine(statusLine);
    // Without a date to show the whole line is left out, label included. The label tells when an
    // invitation was sent or since when the person has been in the business.
    if (const auto date = shortDate(row.at)) {
        auto *kv = new MSoftKv(row.invite ? QStringLiteral("ההזמנה נשלחה") : QStringLiteral("בעסק מאז"), *date, false, true);
        kv->setObjectName(QStringLiteral("permDate"));
        details->addLine(kv);
    }
    col->addWidget(details);
    // Only a role found in the table has the two texts, so any other role gets neither the box nor
    // the gap above it.
    if (const RoleChoice *choice = roleChoice(row.roleKey)) {
        col->addSpacing(PERM.boxGap);
        auto *roleBox = new MSoftBox;
        roleBox->setObjectName(QStringLiteral("permRole"));
        auto *lines = new QWidget;
        auto *lv = new QVBoxLayout(lines);
        lv->setContentsMargins(0, PERM.rolePadY, 0, PERM.rolePadY);
        lv->setSpacing(PERM.roleGap);
        lv->addWidget(roleLine(true, choice->yes));
        lv->addWidget(roleLine(false, choice->no));
        roleBox->addLine(lines);
        col->addWidget(roleBox);
    }
    // The model holds one removal error, so it is shown only if the model's open row is this one;
    // a sheet built for another row does not display it. open() is tested first because it may be
    // empty, and its key is read only after that.
    if (model.open() && model.open()->key == row.key && model.removeError()) {
        col->addSpacing(PERM.errorAbove);
        auto *err = new MDialogErr(*model.removeError());
        err->setObjectName(QStringLiteral("permError"));
        col->addWidget(err);
    }
    // Handed over last, when the column is complete, so the sheet receives content that can be
    // measured in full.
    addContent(body);
}
