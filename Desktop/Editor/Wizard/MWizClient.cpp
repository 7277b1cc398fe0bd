/*
 * Builds the client step as a search card with a table of clients under it, and rebuilds that
 * table whole on every change. Typing, the clear button and outside callers meet in setQuery(),
 * which stores the text in search and calls redraw(); changes in the clients, the documents, the
 * business or the user call redraw() too. redraw() asks shownAt() for positions in the clients
 * list and hands them to makeTable(). A click on a row, Return in the field and a client made in
 * the sheet all end in pick(), which moves the router to the type step.
 */
#include "Desktop/Editor/Wizard/MWizClient.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/WizardDocsModel.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Core/ui/editor/WizardSteps.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Components/MFieldHint.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Editor/Wizard/MSteps.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Measures, faces and colours of the step. taxW, lastW, chevronW, colGap and sidePad are used by
// both the table's head and its rows, so a change to one of them moves both together.
struct WizClientStyle
{
    qreal cardPad = 30;
    Type::Face title = Type::headline;
    int titleGap = 14;
    int rowGap = 12;
    Type::Face field = Type::body;
    int boxPad = 10;
    int boxHeight = 42;
    qreal boxRadius = 7;
    Color outline = W::c().stroke;
    Color outlineFocus = W::c().blue;
    qreal outlineFocusLine = 2; // the outline while the box has the focus (a hairline otherwise)
    qreal clearSize = 14;
    int clearRoom = 4;  // the clear button's box beyond its mark
    Color clearInk = W::c().accent;
    int tableGap = 40;
    int sidePad = 20;
    int headGap = 14;
    int nameLead = 58;
    int taxW = 180;
    int lastW = 260;
    int chevronW = 30;
    int colGap = 16; // before the number's and the last document's columns: a long cell never runs into the next
    int rowH = 72;
    qreal badge = 42;
    int badgeGap = 14;
    Type::Face name = Type::body;
    Type::Face cell = Type::control.at(Type::REGULAR);
    Color cellInk = W::c().sub;
    qreal chevron = 16;
    Color chevronInk = W::c().icon;
    Color rowHover = W::c().wash;
    int boxGap = 6; // between the search field and its marks
};
const WizClientStyle WIZ;

// Kept as UTF-8 bytes and turned into a QString by fromUtf8 where the hint is attached.
const char *const SEARCH_HINT = "שם, מספר עוסק, טלפון, אימייל או כל פרט אחר ששמור בכרטיס הלקוח";

// The search box's outline: 1 wide in the stroke colour, 2 in blue while the
// field inside has the focus.
class SearchBox : public QWidget
{
public:
    // The field is only watched here; the caller puts it into the box's layout, which makes it a
    // child of the box.
    SearchBox(QLineEdit *field, QWidget *parent) : QWidget(parent), field(field)
    {
        field->installEventFilter(this);
        setFixedHeight(WIZ.boxHeight);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The outline belongs to this widget, not to the field, so a focus change in the field has
        // to ask for a repaint here.
        if (watched == field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        // The event is passed on and not swallowed, so the field still handles its own focus.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool focus = field->hasFocus();
        Kit::strokeRounded(p, QRectF(rect()), WIZ.boxRadius, focus ? WIZ.outlineFocusLine : 1,
                           QColor(focus ? WIZ.outlineFocus : WIZ.outline), true);
    }

private:
    QLineEdit *field;
};

// One client row: the whole rectangle clicks; its cells are painted children.
// Tab reaches it and Return or Space picks the client, as a click does.
class ClientRow : public MHandButton
{
public:
    // The texts and the chevron let mouse events through, so a press on them lands on the row
    // itself. The name is the one stretching cell; the others have fixed widths, which keeps the
    // columns in line from row to row however long the texts are.
    ClientRow(const Client &client, const QString &last, QWidget *parent) : MHandButton(parent)
    {
        setFixedHeight(WIZ.rowH);
        hoverRow(this, 0, WIZ.rowHover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(WIZ.sidePad, 0, WIZ.sidePad, 0);
        row->setSpacing(0);
        auto *badge = new MAvatar(client.name, client.number, WIZ.badge, this);
        row->addWidget(badge);
        row->addSpacing(WIZ.badgeGap);
        auto *name = new MText(client.name, this);
        name->setVerbatim(true);
        name->setFont(WIZ.name);
        name->setObjectName(QStringLiteral("name"));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 1);
        auto *tax = new MText(WizardSteps::taxIdText(client), this);
        tax->setVerbatim(true);
        tax->setFont(WIZ.cell);
        tax->setColor(WIZ.cellInk);
        tax->setFixedWidth(WIZ.taxW);
        tax->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addSpacing(WIZ.colGap);
        row->addWidget(tax);
        auto *lastDoc = new MText(last, this);
        lastDoc->setVerbatim(true);
        lastDoc->setFont(WIZ.cell);
        lastDoc->setColor(WIZ.cellInk);
        lastDoc->setFixedWidth(WIZ.lastW);
        lastDoc->setObjectName(QStringLiteral("last"));
        lastDoc->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addSpacing(WIZ.colGap);
        row->addWidget(lastDoc);
        auto *chevronCell = new QWidget(this);
        chevronCell->setFixedWidth(WIZ.chevronW);
        chevronCell->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *chevronBox = new QHBoxLayout(chevronCell);
        chevronBox->setContentsMargins(0, 0, 0, 0);
        chevronBox->addWidget(new MIcon(Icons::ChevronForward(), WIZ.chevron, WIZ.chevronInk, false, chevronCell),
                              0, Qt::AlignCenter);
        row->addWidget(chevronCell);
    }

protected:
    // Draws nothing, so no button look appears under the cells; the avatar, texts and chevron
    // paint themselves.
    void paintEvent(QPaintEvent *) override {}
};

// The clear button: the close icon alone.
class ClearButton : public MHandButton
{
public:
    explicit ClearButton(QWidget *parent) : MHandButton(parent)
    {
        // 14 for the mark plus 4 of room gives an 18 by 18 box; paintEvent starts the mark at 2,
        // 2, which centres it.
        setFixedSize(int(WIZ.clearSize) + WIZ.clearRoom, int(WIZ.clearSize) + WIZ.clearRoom);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Icon{Icons::Close(), WIZ.clearSize, QColor(WIZ.clearInk)}.paint(p, QPointF(WIZ.clearRoom / 2.0, WIZ.clearRoom / 2.0));
    }
};

// A width of 0 leaves the cell free to stretch; a positive one fixes it. lead indents the heading
// inside the cell, so the name heading can start past the avatar without changing where its column
// ends. The cell has no parent until the caller adds it to a layout.
QWidget *headCell(const QString &text, int width, int lead)
{
    auto *cell = new QWidget;
    auto *box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->addSpacing(lead);
    box->addWidget(new MTh(text), 1);
    if (width > 0)
        cell->setFixedWidth(width);
    return cell;
}

} // namespace

// field is made without a parent and gets one when it joins the search box's layout. Everything
// redraw() touches (clear, newButton, column) must be set before its first call below.
MWizClient::MWizClient(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), cm(new ClientsModel(app, this)),
      page(new MPage(router, MScreen(MScreen::Kind::wclient).title(), this)), field(new QLineEdit), column(nullptr),
      docsModel(new WizardDocsModel(app))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    page->setTop(new MSteps(router, 1));
    page->setShowNew(true);
    page->setBack(false);

    auto *content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *card = new MCard(WIZ.cardPad);
    auto *title = new MText(QStringLiteral("בחירת לקוח"));
    title->setFont(WIZ.title);
    card->addWidget(title);
    card->contentLayout()->addSpacing(WIZ.titleGap);
    auto *line = new QWidget;
    auto *lineBox = new QHBoxLayout(line);
    lineBox->setContentsMargins(0, 0, 0, 0);
    lineBox->setSpacing(WIZ.rowGap);

    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setFont(Kit::font(WIZ.field));
    field->setObjectName(QStringLiteral("wizSearch"));
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, W::c().ink);
    field->setPalette(pal);
    fieldAlign(field, false, false);
    MFieldHint::attach(field, QString::fromUtf8(SEARCH_HINT));
    auto *box = new SearchBox(field, line);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(WIZ.boxPad, 0, WIZ.boxPad, 0);
    boxRow->setSpacing(WIZ.boxGap);
    boxRow->addWidget(field, 1);
    auto *clearButton = new ClearButton(box);
    clearButton->setObjectName(QStringLiteral("wizClear"));
    clearButton->setAction([this] { setQuery(QString()); });
    clear = clearButton;
    boxRow->addWidget(clearButton);
    lineBox->addWidget(box, 1);
    newButton = new MBtn(QStringLiteral("+ לקוח חדש"), MBtnKind::blue, [this] { openNew(); });
    lineBox->addWidget(newButton);
    card->addWidget(line);
    column->addWidget(card);
    // The stretch holds the card at the top; redraw() inserts the table ahead of it.
    column->addStretch();
    page->setContent(content);

    connect(field, &QLineEdit::textChanged, this, &MWizClient::setQuery);
    connect(field, &QLineEdit::returnPressed, this, &MWizClient::submit);
    connect(cm, &ClientsModel::clientsChanged, this, &MWizClient::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MWizClient::redraw);
    connect(&app, &AppModel::meChanged, this, &MWizClient::redraw);
    // Drawn once before loading, so the clear and new-client buttons have the right visibility
    // from the start and not only after the first signal.
    redraw();

    cm->load();
    // The focus is asked for on a later turn of the event loop, once the constructor has returned.
    // With field as the timer's context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [f = field] { f->setFocus(Qt::OtherFocusReason); });
    // Connected before load(), so that a change announced during load() itself is not missed.
    connect(docsModel.get(), &WizardDocsModel::docsChanged, this, &MWizClient::redraw);
    docsModel->load();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MWizClient::~MWizClient()
{
    // The clients' model goes with the children, joining its tasks: one that ends
    // then must not redraw a step already half gone. The documents' model is
    // retired with the step (its read cancelled).
    cm->disconnect(this);
}

QList<Doc> MWizClient::docs() const
{
    return docsModel->docs();
}

bool MWizClient::docsLoaded() const
{
    return docsModel->loaded();
}

void MWizClient::setQuery(const QString &query)
{
    // Stops the round trip through the field. When the clear button is pressed on "abc", search
    // becomes empty, setText fires textChanged, that calls back here with the empty text and
    // returns at this test, and the outer call redraws once. For this to work, search has to be
    // assigned before setText.
    if (query == search)
        return;
    search = query;
    // While the user types, the field already holds the query; setting it again would throw the
    // cursor to the end of the text.
    if (field->text() != query)
        field->setText(query);
    redraw();
}

QList<qsizetype> MWizClient::shownAt() const
{
    const QString business = BusinessStore::of(app).openBusinessId().value_or(QString());
    // Gives positions in cm->clients(), not copies, so redraw() can build rows straight from the
    // model's list. The positions hold only until that list changes, so they are worked out anew
    // for each use and not stored.
    return index.shownAt(cm->clients(), search, app.clientFreq(business), docsModel->latest(), app.nowMs());
}

QList<Client> MWizClient::shown() const
{
    // The optional is opened only inside the loop, so the positions decide whether it is read: a
    // list that is not loaded must give none.
    const std::optional<QList<Client>> &all = cm->clients();
    QList<Client> out;
    for (const qsizetype i : shownAt())
        out.append(all->at(i));
    return out;
}

QList<QWidget *> MWizClient::rows() const
{
    QList<QWidget *> out;
    if (!table)
        return out;
    // Rows are found by the object name makeTable() gives them; another widget under that name in
    // the table would be counted as a row.
    for (QWidget *w : table->findChildren<QWidget *>(QStringLiteral("clientRow")))
        out.append(w);
    return out;
}

void MWizClient::redraw()
{
    clear->setVisible(!search.isEmpty());
    // Hidden until the user is known, and then shown only with the permission to edit clients.
    newButton->setVisible(app.me().has_value() && app.hasPermission(QStringLiteral("clients.edit")));
    const QList<qsizetype> at = shownAt();
    // The old table goes before the test for an empty list, so a search without matches leaves no
    // table at all, not even its head.
    if (table) {
        column->removeWidget(table);
        Kit::dispose(table);
        table = nullptr;
    }
    if (at.isEmpty())
        return;
    table = makeTable(*cm->clients(), at);
    // Position 1 is between the search card at 0 and the stretch, which moves down to 2.
    column->insertWidget(1, table);
}

// Builds head and rows from the same widths. Both have 20 + 16 + 180 + 16 + 260 + 30 + 20 = 542
// fixed outside the client column, so that column ends at the same place in each and the ones
// after it line up. at gives the order of the rows, as positions in all.
QWidget *MWizClient::makeTable(const QList<Client> &all, const QList<qsizetype> &at)
{
    auto *t = new QWidget;
    auto *box = new QVBoxLayout(t);
    box->setContentsMargins(0, WIZ.tableGap, 0, 0);
    box->setSpacing(0);
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(WIZ.sidePad, 0, WIZ.sidePad, 0);
    headRow->setSpacing(0);
    headRow->addWidget(headCell(QStringLiteral("לקוח"), 0, WIZ.nameLead), 1);
    headRow->addSpacing(WIZ.colGap);
    headRow->addWidget(headCell(QStringLiteral("מספר עוסק"), WIZ.taxW, 0));
    headRow->addSpacing(WIZ.colGap);
    headRow->addWidget(headCell(QStringLiteral("המסמך האחרון"), WIZ.lastW, 0));
    headRow->addSpacing(WIZ.chevronW);
    box->addWidget(head);
    box->addSpacing(WIZ.headGap);

    // The card has no padding of its own: with some, the rows would be narrower than the head and
    // the columns would shift.
    auto *body = new MCard(0);
    body->contentLayout()->setSpacing(0);
    const LatestDocs &latest = docsModel->latest();
    for (qsizetype i = 0; i < at.size(); ++i) {
        const Client &c = all[at[i]];
        // Lines stand between rows only: three rows get two.
        if (i > 0) {
            auto *sepHolder = new QWidget;
            auto *sepBox = new QHBoxLayout(sepHolder);
            sepBox->setContentsMargins(WIZ.sidePad, 0, WIZ.sidePad, 0);
            sepBox->addWidget(new MRowLine);
            body->addWidget(sepHolder);
        }
        // Null when there is no latest document for this client; the last cell then stays blank.
        const Doc *last = latest.of(c.id);
        auto *row = new ClientRow(c, last ? WizardSteps::lastDocText(*last) : QString(), body);
        row->setObjectName(QStringLiteral("clientRow"));
        row->setProperty("clientId", c.id);
        // c is captured by value: the action can run long after this loop, when the model may have
        // replaced the list that c refers to.
        row->setAction([this, c] { pick(c); });
        body->addWidget(row);
    }
    box->addWidget(body);
    return t;
}

void MWizClient::submit()
{
    // Worked out from the current search, not read off the widgets; the first entry is the top
    // row. With nothing listed, Return does nothing.
    const QList<Client> list = shown();
    if (list.isEmpty())
        return;
    pick(list.first());
}

void MWizClient::pick(const Client &client, bool remember)
{
    if (remember)
        app.rememberClient(client.id);
    // Only the client's id travels to the type step, not the record.
    router.go(MScreen::of(MScreen::Kind::wtype, client.id));
}

void MWizClient::openNew()
{
    // One sheet at a time. sheet is a QPointer and turns null when the sheet is deleted, so the
    // button works again after closing.
    if (sheet)
        return;
    // The sheet lies over the whole screen; closing it removes it. A save that
    // ends after this step is gone only closes nothing and goes nowhere.
    const QPointer<MWizClient> self(this);
    const auto close = [self] {
        if (self && self->sheet)
            Kit::dispose(self->sheet);
    };
    // The sheet is closed first, and self is tested again before the step is used.
    const auto saved = [self, close](const Client &client) {
        close();
        if (self)
            self->pick(client, true);
    };
    // Goes on to the type step just as saved does, but the client is not remembered.
    const auto occasional = [self, close](const Client &client) {
        close();
        if (self)
            self->pick(client, false);
    };
    auto *made = new MNewClientSheet(app, router, search, true, false, close, saved, occasional, this);
    made->show();
    sheet = made;
}
