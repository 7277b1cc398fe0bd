/*
 * Builds the shared parts of the books pages: texts, heads, figure cells, rows, chips, the PDF
 * button, the confirmation and the account menus. Sizes and faces come mostly from the one
 * booksStyle() object. The builders return widgets without a parent, which the caller's layout
 * takes over, and choices go back to the owner through callbacks. Account menus are filled late: a
 * box keeps a filling function, and menu() runs it the first time the menu is needed.
 */
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Components/KitLang.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const BooksStyle &booksStyle()
{
    static const BooksStyle s;
    return s;
}

namespace {

// A wrapped text that asks for the height its lines take at the width it was
// given, where the layouts above it do not ask it (rows of equal columns).
class WrapText : public MText
{
public:
    using MText::MText;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        MText::resizeEvent(event);
        // The height depends on the width alone, so the resize that follows a new minimum gives
        // the same answer and the exchange ends. The minimum also shrinks again when a wider text
        // needs fewer lines. A result of 0 or less means there is no height to ask for.
        const int h = heightForWidth(width());
        if (h > 0 && h != minimumHeight())
            setMinimumHeight(h);
    }
};

} // namespace

MText *bookText(const QString &source, const Type::Face &face, const Color &ink, bool verbatim, int lines)
{
    // Any line count other than 1 gets the wrapping kind, which keeps its minimum height in step
    // with its width.
    auto *t = lines == 1 ? new MText(source) : new WrapText(source);
    t->setFont(face);
    t->setColor(ink);
    t->setVerbatim(verbatim);
    t->setMaxLines(lines);
    return t;
}

QWidget *tickedLine(MText *words, bool tickFirst)
{
    return MMark::tickedLine(words, tickFirst, booksStyle().tickGap, booksStyle().tick);
}

MTh *bookHead(const QString &title, int width)
{
    auto *th = new MTh(title);
    if (width > 0) {
        th->setAlign(MText::Align::Trailing);
        th->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        th->setFixedWidth(width);
    } else {
        th->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A minimum of 0 lets the layout squeeze the head below its title's width, so a long title
        // cannot push the fixed columns aside.
        th->setMinimumWidth(0);
    }
    return th;
}

QWidget *bookFigureCell(MAmount *figure, int width)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(width);
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(figure, 0, Qt::AlignVCenter | Qt::AlignTrailing);
    return cell;
}

void bookPaintFigure(QPainter &p, const QRectF &cell, const QString &text, qreal size, qreal weight, bool trailing,
                   bool rtl)
{
    if (text.isEmpty())
        return;
    const QFont f = Kit::pageFont(size, weight); // a nominal size, as MAmount takes it
    const qreal w = Kit::tabularWidth(text, f);
    // The left side is right for a leading figure in a left-to-right page and for a trailing one
    // in a right-to-left page. A trailing figure 50 wide in a left-to-right cell from 0 to 120
    // starts at 120 - 50 = 70.
    const bool atLeft = trailing == rtl;
    Kit::drawTabular(p, atLeft ? cell.left() : cell.right() - w, cell, text, f);
}

void bookPaintText(QPainter &p, const QRectF &cell, const QString &text, const Type::Face &face, bool rtl)
{
    const QFont f = Kit::font(face);
    p.setFont(f);
    // rtl has already chosen the side; AlignAbsolute stops Qt from mirroring it a second time in a
    // right-to-left layout.
    p.drawText(cell, int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute),
               Kit::elide(text, f, cell.width()));
}

QWidget *bookHBox(const QList<QWidget *> &items, int gap)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    for (QWidget *item : items) {
        // A null between two widgets pushes them to opposite ends, as in {a, nullptr, b}.
        if (item)
            row->addWidget(item, 0, Qt::AlignVCenter);
        else
            row->addStretch(1);
    }
    return w;
}

// ---- Column ----

BookColumn::BookColumn(QWidget *parent) : QWidget(parent), box(new QVBoxLayout(this))
{
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(booksStyle().columnGap);
}

void BookColumn::add(QWidget *child)
{
    box->addWidget(child);
}

void BookColumn::addLeading(QWidget *child)
{
    box->addWidget(child, 0, Qt::AlignLeading);
}

// ---- Hit ----

BookHit::BookHit(QWidget *content, std::function<void()> action, QWidget *parent) : MHandButton(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    // The content covers the whole button, so it has to let the mouse through, its children
    // included, or the clicks would land on it and not on the button.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAction(std::move(action));
}

// Paints nothing of the button itself: what is seen is the content, a child widget that paints
// itself.
void BookHit::paintEvent(QPaintEvent *) {}

// ---- Row ----

BookRow::BookRow(BookRowSpec spec, QWidget *parent) : QWidget(parent), row(std::move(spec))
{
    const BooksStyle &s = booksStyle();
    auto *inner = new QWidget;
    auto *line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(s.rowGap);

    auto *texts = new QWidget;
    auto *stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(s.subGap);
    // The spec has been moved into row, so everything from here on reads row and not the emptied
    // parameter.
    head = bookText(row.title, row.bold ? s.rowTitle.at(Type::BOLD) : s.rowTitle, W::c().ink, row.translated);
    stack->addWidget(head);
    // A sub that is absent and one that is empty are treated alike: no second text is made and
    // subText() stays null.
    if (row.sub && !row.sub->isEmpty()) {
        under = bookText(*row.sub, s.rowSub, W::c().muted, row.translated);
        stack->addWidget(under);
    }
    // The texts take all the spare width, which holds the amount and the chevron at the trailing
    // end.
    line->addWidget(texts, 1, Qt::AlignVCenter);
    line->addSpacing(s.amountGap);
    if (row.amount) {
        line->addWidget(new MAmount(*row.amount, s.figure, row.bold ? Type::BOLD : Type::SEMIBOLD, W::c().ink), 0,
                        Qt::AlignVCenter);
    }
    if (row.chevron)
        line->addWidget(new MIcon(Icons::ChevronForward(), s.chevron, W::c().iconSoft), 0, Qt::AlignVCenter);
    inner->setMinimumHeight(s.rowMinH);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (row.onClick) {
        button = new BookHit(inner, row.onClick);
        box->addWidget(button);
    } else {
        box->addWidget(inner);
    }
}

void BookRow::click()
{
    // A row without an action has no button, and the call does nothing.
    if (button)
        button->click();
}

// ---- Chips ----

BookChip::BookChip(QString text, bool on, const Type::Face &face, int pad, int height, bool verbatim, QWidget *parent)
    : MHandButton(parent), label(std::move(text)), chosen(on), face(face), pad(pad), verbatim(verbatim)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A reader hears whether this is the choice shown (and is told when it changes).
    setCheckable(true);
    setChecked(on);
}

QString BookChip::spokenName() const
{
    return verbatim ? label : I18n::t(label);
}

void BookChip::setOn(bool on)
{
    if (chosen == on)
        return;
    chosen = on;
    setChecked(on);
    // The chosen chip is set in a heavier weight and so may be wider; the layout has to ask for
    // sizeHint again, or the text could outgrow the old width.
    updateGeometry();
    update();
}

QFont BookChip::font() const
{
    return Kit::font(chosen ? face.at(Type::SEMIBOLD) : face.at(Type::REGULAR));
}

QSize BookChip::sizeHint() const
{
    const QString shown = verbatim ? label : I18n::t(label);
    // int() drops the fraction of the text width, and the slack makes up for it: 31.6 with a pad
    // of 14 gives 31 + 28 + 2 = 61, where 59.6 is needed.
    return QSize(int(Kit::textWidth(shown, font())) + 2 * pad + booksStyle().chipSlack, height());
}

void BookChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(chosen ? W::c().blue : W::c().soft));
    // A radius of half the height makes both ends full half circles, 16 for a chip 32 high.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(font());
    p.setPen(QColor(chosen ? W::c().white : W::c().ink));
    p.drawText(r, Qt::AlignCenter, verbatim ? label : I18n::t(label));
}

BookYears::BookYears(QList<qint64> years, qint64 cur, std::function<void(qint64)> onPick, QWidget *parent)
    : QWidget(parent), list(std::move(years)), cur(cur), onPick(std::move(onPick))
{
    const BooksStyle &s = booksStyle();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(s.chipGap);
    // With no real choice the widget folds to height 0 and chips stays empty, although years()
    // still returns the list.
    if (list.size() < 2) {
        setFixedHeight(0);
        return;
    }
    for (const qint64 year : list) {
        auto *chip = new BookChip(QString::number(year), year == cur, s.chip, s.chipPad, s.chipH, true);
        chip->setAction([this, year] { pick(year); });
        chips.append(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
}

void BookYears::pick(qint64 year)
{
    // Picking the current year is ignored. cur and the chips are left as they are; showing another
    // year as chosen is up to the owner.
    if (year != cur && onPick)
        onPick(year);
}

QWidget *BookYears::chip(qint64 year) const
{
    const qsizetype at = list.indexOf(year);
    // chips runs parallel to list, except when fewer than two years left it empty. The size check
    // then gives null even for a year that is in the list.
    return at >= 0 && at < chips.size() ? chips[at] : nullptr;
}

// ---- PDF button ----

MBkPdfButton::MBkPdfButton(AppModel &app, QString label, QString fallback, BooksStore::Pdf which, qint64 year,
                           QString account, QWidget *parent)
    : QWidget(parent), app(app), fallback(std::move(fallback)), which(which), year(year), account(std::move(account)),
      btn(new MBtn(label, MBtnKind::grey))
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(btn);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    btn->setAction([this] { press(); });
}

void MBkPdfButton::setBusy(bool busy)
{
    running = busy;
    btn->setBusy(busy);
}

void MBkPdfButton::press()
{
    // running stays set from the press until the fetch fails or the save panel is answered, so
    // further presses in between start nothing. Every path that ends the work while the button
    // lives must call setBusy(false), or the button would stay blocked.
    if (running)
        return;
    setBusy(true);
    // The fetch ends after the button; only a button still there saves and tells.
    AppStores::of(app).feature<BooksStore>().pdf(which, year, account,
                    [self = QPointer<MBkPdfButton>(this)](std::optional<HttpFile> file, std::optional<QString> failure) {
                        // The QPointer turns null when the button is destroyed. The callback
                        // captures it instead of this, and reaches the app through it only after
                        // this check.
                        if (!self)
                            return;
                        AppModel &app = self->app;
                        // An answer with neither a file nor a failure also counts as failed and
                        // gets the fixed text. Both cases free the button at once, as no panel
                        // follows.
                        if (failure || !file) {
                            app.toast(failure ? *failure : QStringLiteral("הקובץ לא נמצא"));
                            self->setBusy(false);
                            return;
                        }
                        // Busy until the panel is answered; a button that goes with its
                        // page hears nothing.
                        const QString name = file->name && !file->name->isEmpty() ? *file->name : self->fallback;
                        // The server's file name wins, and fallback stands in when it is absent or
                        // empty. An answer without a saved place shows no toast but still frees
                        // the button.
                        FilePanels::save(self, file->bytes, name, [self](const std::optional<QUrl> &saved) {
                            if (saved)
                                self->app.toast(QStringLiteral("הקובץ הורד"));
                            self->setBusy(false);
                        });
                    });
}

// ---- Confirmation ----

BookConfirmHook &bookConfirmHook()
{
    // One hook for the whole process, empty at first, so bookConfirm shows its box. Once set it
    // stays in force until it is assigned an empty function.
    static BookConfirmHook hook;
    return hook;
}

void bookConfirm(QWidget *asker, const QString &message, const QString &button, std::function<void()> yes)
{
    if (bookConfirmHook()) {
        MConfirm::answerBy(asker, [&] { return bookConfirmHook()(message, button); }, yes);
        return;
    }
    MConfirm::show(asker, MConfirm::Question{message, QString(), button, I18n::t(QStringLiteral("ביטול"))},
                   [yes = std::move(yes)](bool chosen) {
                       // Declining does nothing, and an empty yes is allowed.
                       if (chosen && yes)
                           yes();
                   });
}

// ---- Account menu ----

void bookMenuItems(QMenu *menu, const QList<BookAccount> &accounts, const std::optional<QStringList> &kinds,
                 std::function<void()> newCard, std::function<void(QString)> pick)
{
    const auto item = [&](const BookAccount &a) {
        // The action outlives this call, so it keeps its own copies of the id and of pick; a
        // reference into accounts could be dead by the time the item is clicked.
        const QString id = a.id;
        QAction *act = menu->addAction(a.label());
        QObject::connect(act, &QAction::triggered, menu, [pick, id] { pick(id); });
    };
    // No kinds at all means every kind is wanted, while an empty list means none is.
    const auto wanted = [&](const BookAccount &a) { return !kinds || kinds->contains(a.kind); };

    QList<BookAccount> suppliers;
    for (const BookAccount &a : accounts) {
        // Suppliers are gathered by their group, whatever their kind, yet the kinds filter still
        // applies to them.
        if (a.group == u"supplier" && wanted(a))
            suppliers.append(a);
    }
    if (!suppliers.isEmpty()) {
        menu->addSection(I18n::t(QStringLiteral("ספקים")));
        for (const BookAccount &a : suppliers)
            item(a);
    }
    // Sections follow the order of BOOK_KINDS, not that of the accounts. An account outside the
    // supplier group whose kind is missing from that table is not listed.
    for (const BookPair &kind : BOOK_KINDS) {
        if (kinds && !kinds->contains(kind.first))
            continue;
        QList<BookAccount> inKind;
        for (const BookAccount &a : accounts) {
            // Leaving suppliers out here keeps them from appearing twice: of two accounts of one
            // kind, the supplier stands in the first section and the other under the kind's own
            // heading.
            if (a.kind == kind.first && a.group != u"supplier")
                inKind.append(a);
        }
        // A kind without accounts gets no heading.
        if (inKind.isEmpty())
            continue;
        menu->addSection(I18n::t(kind.second));
        for (const BookAccount &a : inKind)
            item(a);
    }
    if (newCard) {
        menu->addSeparator();
        QAction *act = menu->addAction(QStringLiteral("+ ") + I18n::t(QStringLiteral("כרטיס חדש")));
        QObject::connect(act, &QAction::triggered, menu, [newCard] { newCard(); });
    }
}

BookAccountBox::BookAccountBox(QWidget *label, QWidget *parent) : MHandButton(parent)
{
    const BooksStyle &s = booksStyle();
    setMinimumHeight(s.menuH);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(s.menuPad, 0, s.menuPad, 0);
    row->setSpacing(s.menuGap);
    // As with BookHit, the label and the chevron let the mouse through so that a click anywhere in
    // the outline reaches the box.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1, Qt::AlignVCenter);
    auto *chev = new MIcon(Icons::Chevron(), s.menuChevron, W::c().icon);
    chev->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chev, 0, Qt::AlignVCenter);
}

void BookAccountBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::strokeRounded(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), booksStyle().menuRadius, 1,
                       QColor(W::c().hairline), true);
}

void BookAccountBox::setMenu(std::function<void(QMenu *)> filling)
{
    // A menu made from the earlier filling is dropped, so the next menu() builds a new one.
    // Pointers that callers got from menu() before this are dead afterwards.
    delete made;
    made = nullptr;
    fill = std::move(filling);
    // The position is worked out at the click, so the menu opens under the box wherever it then
    // lies and however high it is.
    setAction([this] { menu()->popup(mapToGlobal(QPoint(0, height()))); });
}

QMenu *BookAccountBox::menu()
{
    // The filling runs once for each menu made; later calls return the same menu. Showing other
    // accounts takes a new setMenu. The box is the menu's parent and destroys it.
    if (!made) {
        made = new QMenu(this);
        if (fill)
            fill(made);
    }
    return made;
}

namespace {

void menuLater(BookAccountBox *box, const QList<BookAccount> &accounts, const std::optional<QStringList> &kinds,
               std::function<void()> newCard, std::function<void(QString)> pick)
{
    // The lists are captured by value because the filling may run long after the caller's own are
    // gone.
    box->setMenu([accounts, kinds, newCard = std::move(newCard), pick = std::move(pick)](QMenu *menu) {
        bookMenuItems(menu, accounts, kinds, newCard, pick);
    });
}

} // namespace

QMenu *bookAttachMenu(BookAccountBox *box, const QList<BookAccount> &accounts, const std::optional<QStringList> &kinds,
                    std::function<void()> newCard, std::function<void(QString)> pick)
{
    menuLater(box, accounts, kinds, std::move(newCard), std::move(pick));
    // Asking for the menu here builds it at once, unlike in booksLinePicks, where it waits for the
    // first click or call of menu().
    return box->menu();
}

BooksLinePicks booksLinePicks(QHBoxLayout *row, QObject *context, BooksLineSpec spec)
{
    BooksLinePicks picks;
    auto *accountBox = new BookAccountBox(spec.face);
    // newCard and pick are moved out of spec and must not be used from it below. An empty newCard
    // stays empty, which leaves the new account item out of the menu.
    menuLater(accountBox, spec.accounts, spec.kinds, std::move(spec.newCard), std::move(spec.pick));
    picks.box = accountBox;
    row->addWidget(accountBox, 1, Qt::AlignVCenter);
    picks.debit = new MField();
    picks.credit = new MField();
    // Named as the columns' heads over them are.
    Kit::speak(picks.debit, I18n::inContext(u"debit", QStringLiteral("חובה")));
    Kit::speak(picks.credit, QStringLiteral("זכות"));
    for (MField *f : {picks.debit, picks.credit}) {
        f->setLtr(true);
        f->setFixedWidth(spec.fieldWidth);
        row->addWidget(f, 0, Qt::AlignVCenter);
    }
    // The amounts are set before the signals are connected, so filling in a line does not call
    // onDebit or onCredit as if the user had typed.
    picks.debit->setText(spec.debit);
    picks.credit->setText(spec.credit);
    // With context as the receiver, Qt drops the connection when context is destroyed, even if the
    // fields live on.
    QObject::connect(picks.debit, &MField::textChanged, context, std::move(spec.onDebit));
    QObject::connect(picks.credit, &MField::textChanged, context, std::move(spec.onCredit));
    return picks;
}

void booksSayLine(const BooksLinePicks &picks, int index)
{
    const QStringList line{QString::number(index + 1)};
    Kit::describe(picks.box, QStringLiteral("שורה {0}"), line);
    for (MField *f : {picks.debit, picks.credit})
        Kit::describe(f->edit(), QStringLiteral("שורה {0}"), line);
}
