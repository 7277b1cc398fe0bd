/*
 * Builds the whole widget tree for one entry in the constructor; nothing is updated afterwards.
 * tiles() makes two tile() squares and list() makes up to two row() links or one message, with
 * sizes and text looks taken from the shared ST. Texts and links are worked out from the stored
 * entry during the build, so the entry must be set before any of these methods run. Object names
 * such as "debt", "figure" and "row0" identify the parts.
 */
#include "WideView.h"

#include "WidgetLinks.h"
#include "WidgetParts.h"
#include "WidgetTexts.h"

#include <QBoxLayout>
#include <QMouseEvent>

namespace {

// Sizes of the view, in pixels of the layout.
struct WideStyle
{
    int tileColumn = 112;
    int tilePad = 10;       // between a tile and the line between them
    int dividerPad = 16;    // before the upright line
    int listPad = 12;       // after it
    int listGap = 12;       // between the list's header and rows
    int labelGap = 6;       // between a tile's icon and title
    int headerGap = 4;
    int rowGap = 8;         // between a row's name and amount
    int rowLineGap = 1;     // between a row's two lines
    int shownRows = 2;
    WText::Look tileTitle{11.5, 400, &WColor::ink2, 0.74, false, true};
    WText::Look amount{21, 700, &WColor::ink1, 0.7, false, true};
    WText::Look listTitle{11.5, 400, &WColor::ink2, 1, false, false};
    WText::Look message{12, 400, &WColor::ink2, 1, true, false};
    WText::Look name{12.5, 600, &WColor::ink1, 1, false, true};
    WText::Look rowAmount{12.5, 600, &WColor::ink1, 1, false, false};
    WText::Look late{11, 400, &WColor::ink2, 1, false, true};
};
// Shared by every view and const: a part that needs another look changes a copy. The looks point
// to colours instead of holding their values.
const WideStyle ST;

// Clears the margins and spacing the style would otherwise add. With a null owner the layout is a
// nested one and must be handed to addLayout(), which takes ownership.
QBoxLayout *box(QBoxLayout::Direction direction, QWidget *owner, int spacing)
{
    auto *layout = new QBoxLayout(direction, owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

WideView::WideView(const PelvoEntry &entry, QWidget *parent) : QWidget(parent), e(entry)
{
    setLayoutDirection(rtl(e.lang) ? Qt::RightToLeft : Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor); // all of it opens something
    // Qt mirrors a left-to-right box when its widget's direction is right to left, so for "he" the
    // tiles stand on the right without a second arrangement.
    QBoxLayout *whole = box(QBoxLayout::LeftToRight, this, 0);
    whole->setAlignment(Qt::AlignTop);
    whole->addWidget(tiles());
    whole->addSpacing(ST.dividerPad);
    whole->addWidget(new WLine(Qt::Vertical, this));
    whole->addSpacing(ST.listPad);
    // The stretch gives the list all the width that is left: in PelvoWindow 344 - 2 * 16 = 312,
    // less 112, 16 and 12, makes 172 minus the divider's own width.
    whole->addWidget(list(), 1);
}

bool WideView::rtl(const QString &lang)
{
    // Compares the exact code: "he-IL" would count as left to right.
    return lang == QLatin1String("he") || lang == QLatin1String("ar");
}

QWidget *WideView::tiles()
{
    auto *column = new QWidget(this);
    column->setFixedWidth(ST.tileColumn);
    QBoxLayout *stack = box(QBoxLayout::TopToBottom, column, 0);
    // Without figures (signed out, nothing read yet) the tiles show none: a ₪0
    // there would read as a business that is owed nothing and earned nothing.
    const std::optional<double> open = e.data ? std::optional<double>(e.data->open) : std::nullopt;
    const std::optional<double> earned = e.data ? std::optional<double>(e.data->income) : std::nullopt;
    QWidget *debt = tile(Links::due(), debtTitle(e.lang), true, open);
    // tile() has already set a layout without margins; only the side facing the divider gets
    // padding. Both tiles have stretch 1, so they share the height.
    debt->layout()->setContentsMargins(0, 0, 0, ST.tilePad);
    stack->addWidget(debt, 1);
    stack->addWidget(new WLine(Qt::Horizontal, column));
    // Without data the month is empty, and incomeTitle() then names the current month.
    QWidget *income = tile(Links::home(), incomeTitle(e.data ? e.data->month : QString(), e.lang), false, earned);
    income->layout()->setContentsMargins(0, ST.tilePad, 0, 0);
    stack->addWidget(income, 1);
    return column;
}

QWidget *WideView::tile(const QUrl &link, const QString &title, bool debt, std::optional<double> amount)
{
    // The view is only the first parent: adding the tile to the column's layout moves it under the
    // column.
    auto *square = new LinkArea(link, this);
    square->setObjectName(debt ? QStringLiteral("debt") : QStringLiteral("income"));
    QBoxLayout *stack = box(QBoxLayout::TopToBottom, square, 0);
    QBoxLayout *label = box(QBoxLayout::LeftToRight, nullptr, ST.labelGap);
    label->addWidget(debt ? new TileIcon(TileIcon::Glyph::clock, WColor::debtTop, WColor::debtBottom, square)
                          : new TileIcon(TileIcon::Glyph::arrowDownLeft, WColor::incomeTop, WColor::incomeBottom, square));
    WText::Look look = ST.tileTitle;
    if (e.lang == QLatin1String("he"))
        look.minScale = 1; // Hebrew titles are cut, never shrunk
    label->addWidget(new WText(title, look, square), 1);
    stack->addLayout(label);
    // No amount gives an empty text, which keeps the figure's place in the tile.
    auto *figure = new WText(amount ? money0(*amount) : QString(), ST.amount, square);
    figure->setObjectName(QStringLiteral("figure"));
    figure->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    stack->addWidget(figure, 1);
    return square;
}

QWidget *WideView::list()
{
    auto *column = new QWidget(this);
    QBoxLayout *stack = box(QBoxLayout::TopToBottom, column, ST.listGap);
    QBoxLayout *header = box(QBoxLayout::LeftToRight, nullptr, ST.headerGap);
    header->addWidget(new WText(T::tr(QStringLiteral("מי עוד לא שילם"), e.lang), ST.listTitle, column));
    // Pushes the camera button to the far end of the header.
    header->addStretch(1);
    auto *camera = new CameraButton(T::tr(QStringLiteral("צילום הוצאה"), e.lang), column);
    camera->setObjectName(QStringLiteral("camera"));
    header->addWidget(camera);
    stack->addLayout(header);
    // All three conditions are needed for rows. An ok entry whose list is empty falls through to
    // the message about no open charges.
    const bool rows = e.state == WidgetState::ok && e.data && !e.data->oldest.isEmpty();
    if (rows) {
        // Rows keep the order of the data. One unpaid entry gives only "row0"; five give "row0"
        // and "row1".
        for (qsizetype i = 0; i < qMin<qsizetype>(ST.shownRows, e.data->oldest.size()); ++i) {
            QWidget *one = row(e.data->oldest.at(i));
            one->setObjectName(QStringLiteral("row%1").arg(i));
            stack->addWidget(one);
        }
    } else {
        // The Hebrew text is the key that T::tr() looks up below.
        const QString text = e.state == WidgetState::loading     ? QStringLiteral("טוענים…")
                             : e.state == WidgetState::signedOut ? QStringLiteral("כניסה ל-Pelvo")
                                                                 : QStringLiteral("אין חיובים פתוחים");
        auto *message = new WText(T::tr(text, e.lang), ST.message, column);
        message->setObjectName(QStringLiteral("message"));
        stack->addWidget(message);
    }
    // Takes the spare height, so that the header and rows stay at the top.
    stack->addStretch(1);
    return column;
}

QWidget *WideView::row(const WidgetRow &r)
{
    auto *one = new LinkArea(Links::doc(r.id, e.data ? e.data->businessId : QString()), this);
    QBoxLayout *stack = box(QBoxLayout::TopToBottom, one, ST.rowLineGap);
    QBoxLayout *top = box(QBoxLayout::LeftToRight, nullptr, ST.rowGap);
    auto *name = new WText(r.name, ST.name, one);
    name->setObjectName(QStringLiteral("name"));
    // The name gets the leftover width and the amount keeps what it asks for.
    top->addWidget(name, 1);
    auto *amount = new WText(money0(r.open), ST.rowAmount, one);
    amount->setObjectName(QStringLiteral("amount"));
    top->addWidget(amount);
    stack->addLayout(top);
    WText::Look look = ST.late;
    // From one day late the line turns red; at 0 or below it keeps the grey of the style.
    if (r.daysLate >= 1)
        look.color = &WColor::red;
    auto *late = new WText(lateness(r, e.lang), look, one);
    late->setObjectName(QStringLiteral("late"));
    stack->addWidget(late);
    return one;
}

void WideView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Accepting stops the event here; otherwise PelvoWindow would receive it as well and open home
    // a second time.
    event->accept();
    Links::open(Links::home());
}
