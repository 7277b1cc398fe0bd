#pragma once

#include "Core/data/records/Books.h"
#include "Core/ui/books/BooksStore.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/TypeScale.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QMenu;
class QPainter;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class MAmount;
class MBtn;
class MField;
class MText;
class MTh;

// The sizes, fonts and colours of the books pages.
struct BooksStyle
{
    int columnGap = 16;
    int rowGap = 12;
    int rowMinH = 48;
    int subGap = 2;
    int amountGap = 8;
    qreal cardPad = 22;
    int chipGap = 8;
    int chipPad = 14;
    int chipH = 32;
    int filterPad = 12;
    int filterH = 30;
    int cellGap = 10;
    int headPadBelow = 8;
    int figureW = 120;
    int wideFigureW = 130;
    int dateW = 96;
    int numberW = 64;
    int lineMinH = 40;
    int totalMinH = 44;
    int bankRowMinH = 52;
    int actionGap = 10;
    int groupGap = 20;
    qreal chevron = 18;
    int menuH = 42;
    int menuPad = 10;
    int menuGap = 8;     // between the account box's label and its chevron
    qreal menuRadius = 7;
    qreal menuChevron = 19;
    Type::Face rowTitle = Type::control;
    Type::Face rowSub = Type::compact;
    Type::Face note = Type::caption;
    Type::Face text = Type::body;
    Type::Face chip = Type::small.at(Type::REGULAR);
    Type::Face filter{11.475, Type::REGULAR};
    Type::Face cell = Type::control.at(Type::REGULAR);
    qreal figure = 14.9;
    int lineGap = 1;     // between a row's text and its note
    int emptyAbove = 10; // over the line said when a card has no rows
    int fixAbove = 8;    // over a card's button under its rows
    int paraGap = 6;     // between a card's paragraphs
    int buttonAbove = 14; // over a card's button under its text
    int chipSlack = 2;   // a chip's width beyond its text and padding
    int tickGap = 5;     // between a line's tick and its words
    qreal tick = 0.9;    // a tick's size, of its words' type size
};
const BooksStyle &booksStyle();

// A text of the books pages in a face and colour; translated unless verbatim.
MText *bookText(const QString &source, const Type::Face &face, const Color &ink, bool verbatim = false, int lines = 1);
// A line of text with a tick drawn apart from its words (MMark), before them or
// after them: a reader hears the words alone. The tick takes the words' colour.
QWidget *tickedLine(MText *words, bool tickFirst);
// A column head: the translated text in a fixed width (trailing-aligned), or taking
// the width left over when width is 0.
MTh *bookHead(const QString &title, int width);
// A figure under a fixed-width column head: a cell of that width with the figure at
// its own width against the trailing edge, where the head's text ends. A figure
// draws from its left, so one as wide as the column would stand short of the edge
// in a left-to-right page.
QWidget *bookFigureCell(MAmount *figure, int width);
// Paints a figure (digits of equal width, left to right) at the leading or the
// trailing edge of a cell, as MAmount draws it.
void bookPaintFigure(QPainter &p, const QRectF &cell, const QString &text, qreal size, qreal weight, bool trailing,
                   bool rtl);
// Paints a text on one line, cut at its end, at the leading edge of a cell.
void bookPaintText(QPainter &p, const QRectF &cell, const QString &text, const Type::Face &face, bool rtl);
// A row of widgets, `gap` apart; a null entry is a stretch.
QWidget *bookHBox(const QList<QWidget *> &items, int gap);

// The column that holds every books page's content: its children stacked,
// leading-aligned, 16 apart.
class BookColumn : public QWidget
{
    Q_OBJECT

public:
    explicit BookColumn(QWidget *parent = nullptr);
    void add(QWidget *child);
    // The children at their natural width, at the leading edge.
    void addLeading(QWidget *child);

private:
    QVBoxLayout *box;
};

// A plain click target over a whole row: whatever it holds, drawn as it is.
class BookHit : public MHandButton
{
    Q_OBJECT

public:
    explicit BookHit(QWidget *content, std::function<void()> action, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One row of the books pages: a title with an optional sub line, an optional
// amount and chevron at the trailing end; a button over the whole row when it
// has an action. Titles and subs are translated unless `translated` says they
// already are.
struct BookRowSpec
{
    QString title;
    std::optional<QString> sub;
    std::optional<QString> amount;
    bool bold = false;
    bool translated = false;
    bool chevron = false;
    std::function<void()> onClick = {};
};

class BookRow : public QWidget
{
    Q_OBJECT

public:
    explicit BookRow(BookRowSpec spec, QWidget *parent = nullptr);
    const BookRowSpec &spec() const { return row; }
    MText *titleText() const { return head; }
    MText *subText() const { return under; } // null without a sub line
    BookHit *hit() const { return button; }     // null without an action
    void click();

private:
    BookRowSpec row;
    MText *head;
    MText *under = nullptr;
    BookHit *button = nullptr;
};

// The account picker of a line: the chosen account or the prompt (the label
// given), and a chevron, in a rounded outline 42 high; the action opens a menu.
class BookAccountBox : public MHandButton
{
    Q_OBJECT

public:
    explicit BookAccountBox(QWidget *label, QWidget *parent = nullptr);
    // The menu a click pops up under the box, filled by `fill` when it is first
    // asked for: a page of hundreds of lines makes none until one is opened.
    void setMenu(std::function<void(QMenu *)> fill);
    QMenu *menu();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(QMenu *)> fill;
    QMenu *made = nullptr;
};

// Gives an account box its menu: the accounts as bookMenuItems lists them, popped
// up under the box by a click.
QMenu *bookAttachMenu(BookAccountBox *box, const QList<BookAccount> &accounts, const std::optional<QStringList> &kinds,
                    std::function<void()> newCard, std::function<void(QString)> pick);

// What an entry's line picks, after its account names: the account box around
// `face` (taking the room left) with its menu, then the debit and the credit
// fields, `fieldWidth` wide, left to right, named as the columns' heads over them
// and holding the line's amounts. A user who may edit the books (newCard set) adds
// an account from the menu; the calls run while `context` lives.
struct BooksLineSpec
{
    QWidget *face = nullptr;
    QList<BookAccount> accounts;
    std::optional<QStringList> kinds;
    std::function<void()> newCard;
    std::function<void(QString)> pick;
    int fieldWidth = 0;
    QString debit;
    QString credit;
    std::function<void(const QString &)> onDebit;
    std::function<void(const QString &)> onCredit;
};
struct BooksLinePicks
{
    BookAccountBox *box = nullptr; // its menu() is the line's menu
    MField *debit = nullptr;
    MField *credit = nullptr;
};
BooksLinePicks booksLinePicks(QHBoxLayout *row, QObject *context, BooksLineSpec spec);
// Every line's account, debit and credit boxes say the same words: each tells a
// reader its line (counted from 1), in the interface's language.
void booksSayLine(const BooksLinePicks &picks, int index);

// The year chips: one per year (none drawn for fewer than two); picking a year
// other than `cur` calls onPick.
class BookYears : public QWidget
{
    Q_OBJECT

public:
    BookYears(QList<qint64> years, qint64 cur, std::function<void(qint64)> onPick, QWidget *parent = nullptr);
    QList<qint64> years() const { return list; }
    void pick(qint64 year);
    QWidget *chip(qint64 year) const;

private:
    QList<qint64> list;
    qint64 cur;
    std::function<void(qint64)> onPick;
    QList<QWidget *> chips;
};

// A capsule chip of the year picker and the journal filters; a reader hears the
// chosen one as checked.
class BookChip : public MHandButton
{
    Q_OBJECT

public:
    BookChip(QString text, bool on, const Type::Face &face, int pad, int height, bool verbatim, QWidget *parent = nullptr);
    bool on() const { return chosen; }
    void setOn(bool on);
    QString text() const { return label; }
    QSize sizeHint() const override;
    QString spokenName() const override;
    // One choice of its group (the years, the filters): a reader hears a radio
    // button, checked while it is the one chosen.
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return chosen; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The owner decides what is chosen (setOn): a click only asks.
    void nextCheckState() override {}

private:
    QFont font() const;
    QString label;
    bool chosen;
    Type::Face face;
    int pad;
    bool verbatim;
};

// The grey button that fetches a PDF of the books (BooksStore::pdf) and offers to
// save it: one fetch at a time, a toast with the outcome.
class MBkPdfButton : public QWidget
{
    Q_OBJECT

public:
    MBkPdfButton(AppModel &app, QString label, QString fallback, BooksStore::Pdf which, qint64 year,
                 QString account = QString(), QWidget *parent = nullptr);
    bool busy() const { return running; }
    MBtn *button() const { return btn; }
    void press();

private:
    void setBusy(bool busy);

    AppModel &app;
    QString fallback;
    BooksStore::Pdf which;
    qint64 year;
    QString account;
    MBtn *btn;
    bool running = false;
};

// The two-button confirmation over the asker: the message, the confirming button
// and "ביטול"; `yes` runs only when the first was chosen, while the asker is
// still there. Both texts come translated. Tests answer it at once through the
// hook instead of the box, under the same rule (MConfirm::answerBy).
void bookConfirm(QWidget *asker, const QString &message, const QString &button, std::function<void()> yes);
using BookConfirmHook = std::function<bool(const QString &message, const QString &button)>;
BookConfirmHook &bookConfirmHook();

// Fills an account-picking menu: suppliers first, then one section per account
// kind (only the `kinds` given, when given), then "+ כרטיס חדש" when newCard is
// given. Each account item reads "code · name" and picks its id.
void bookMenuItems(QMenu *menu, const QList<BookAccount> &accounts, const std::optional<QStringList> &kinds,
                 std::function<void()> newCard, std::function<void(QString)> pick);
