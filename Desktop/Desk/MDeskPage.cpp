/*
 * Keeps the state that list pages share (picks, search text, tab texts, the table showing) and
 * funnels its changes into redraw(), which the derived page supplies. setSel() and setQuery() take
 * changes both from code and from the widgets, and drop those that change nothing. The table area
 * holds one view at a time: shownTable is set only while that view is a desk table, and the other
 * views clear it before they take its place.
 */
#include "Desktop/Desk/MDeskPage.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/DeskInfo.h"
#include "Desktop/Screens/DeskTitle.h"
#include "Shared/Icons.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

struct DeskPageStyle
{
    Type::Face note = Type::deskControl; // the bar's line saying what the list holds
    Type::Face count = Type::deskSmall;
};
const DeskPageStyle PAGE;

} // namespace

MDeskPage::MDeskPage(MRouter &router, const QString &title, QWidget *parent)
    : QWidget(parent), router(router), desk(new MDeskList(this)), pageTitle(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(desk);
    DeskTitle::apply(this, router, title);
    // Counts, subtitles and panels are put together as the page draws: a change of
    // the language draws it again from the same state.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MDeskPage::~MDeskPage()
{
    // The children go after this part of the page, a model kept as a child ending its
    // reads as it goes: none of them may reach the page then. (A model held through
    // ModelPtr is retired before this, and the page disconnects it itself.)
    for (QObject *child : children())
        child->disconnect(this);
}

QWidget *MDeskPage::content() const
{
    return desk->table();
}

// Picks made in the table arrive here too. The page's set is stored before the table is told, so a
// selChanged sent in answer finds equal sets and stops at the first check instead of going round
// again.
void MDeskPage::setSel(const QSet<QString> &sel)
{
    if (sel == picks)
        return;
    picks = sel;
    if (shownTable && shownTable->sel() != sel)
        shownTable->setSel(sel);
    redraw();
}

void MDeskPage::setQuery(const QString &query)
{
    if (query == search)
        return;
    search = query;
    // Text typed in the field is already there and is not written back.
    if (searchBox && searchBox->text() != query)
        searchBox->setText(query);
    // Runs before redraw(), so that a page can adjust its state to the new text before it is
    // drawn.
    queryChanged();
    redraw();
}

QString MDeskPage::countText() const
{
    return count ? count->text() : QString();
}

void MDeskPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The stored read is emptied before it runs, so later shows do not repeat it and a read it
    // stores itself is kept.
    if (firstShow)
        std::exchange(firstShow, nullptr)();
}

MText *MDeskPage::addNote(const QString &text)
{
    auto *note = Kit::text(text, PAGE.note, W::c().muted);
    desk->bar()->addWidget(note);
    desk->bar()->addStretch();
    return note;
}

MDeskSearch *MDeskPage::addSearch(const QString &hint)
{
    searchBox = new MDeskSearch(hint, desk);
    connect(searchBox, &MDeskSearch::textChanged, this, &MDeskPage::setQuery);
    desk->bar()->addWidget(searchBox);
    return searchBox;
}

void MDeskPage::addStretch()
{
    desk->bar()->addStretch();
}

MText *MDeskPage::addCount()
{
    count = Kit::text(QString(), PAGE.count, W::c().muted, {.verbatim = true});
    desk->bar()->addWidget(count);
    return count;
}

// Without addCount() this does nothing; with it, 3 of 12 rows reads "3/12".
void MDeskPage::setCount(qsizetype shown, qsizetype all)
{
    if (count)
        count->setText(QString::number(shown) + u'/' + QString::number(all));
}

MDeskSmallBtn *MDeskPage::addNewButton(const QString &title, const QString &objectName, std::function<void()> action)
{
    auto *button = new MDeskSmallBtn(title, Icons::Plus(), true, false, std::move(action));
    button->setObjectName(objectName);
    desk->bar()->addWidget(button);
    return button;
}

MDeskSmallBtn *MDeskPage::addCsvButton(std::function<void()> action)
{
    auto *button = new MDeskSmallBtn(QStringLiteral("ייצוא ל-CSV"), Icons::Download(), false, false, std::move(action));
    desk->bar()->addWidget(button);
    return button;
}

// A read waiting for the first show is replaced if another is given before then.
void MDeskPage::readOnce(FirstRead when, std::function<void()> read)
{
    if (when == FirstRead::built) {
        // The zero timer lets the derived constructor finish first, and with the page as its
        // context it is dropped if the page goes before it fires.
        QTimer::singleShot(0, this, std::move(read));
        return;
    }
    if (isVisible())
        read();
    else
        firstShow = std::move(read);
}

// Only hides and forgets the table. Deleting it is left to the frame's setTable(), which the
// callers reach next with the new view.
void MDeskPage::dropTable()
{
    // Its rows may point into records about to go: out of sight until it goes.
    if (shownTable)
        shownTable->hide();
    shownTable = nullptr;
}

void MDeskPage::showLoading()
{
    // A loading view already in place stays, so repeated redraws do not build a new one each time.
    if (!shownTable && qobject_cast<MLoading *>(desk->table()))
        return;
    showOther(new MLoading);
}

void MDeskPage::showError(const QString &message, std::function<void()> retry)
{
    showOther(new MError(message, std::move(retry)));
}

void MDeskPage::showEmpty(const QString &text)
{
    dropTable();
    // An empty line already showing just takes the new text; a table dropped above fails this cast
    // and is replaced.
    if (auto *empty = qobject_cast<MDeskEmpty *>(desk->table()))
        empty->setText(text);
    else
        desk->setTable(new MDeskEmpty(text));
}

void MDeskPage::showOther(QWidget *view)
{
    dropTable();
    desk->setTable(view);
}

MDeskTable *MDeskPage::newTable(const QString &name)
{
    auto *t = new MDeskTable(name);
    Kit::speak(t, pageTitle);
    connect(t, &MDeskTable::selChanged, this, &MDeskPage::setSel);
    return t;
}

// `make` runs only when no table is showing: the first time, and again after a loading, error or
// empty view took its place. Other redraws reuse the same table.
MDeskTable *MDeskPage::tableFor(const std::function<MDeskTable *()> &make)
{
    if (!shownTable) {
        shownTable = make();
        desk->setTable(shownTable);
    }
    return shownTable;
}

// Asking also records the key, so a page that gets true must refill the panel then: keys a, a, b
// give true, false, true.
bool MDeskPage::panelChanged(const QString &key)
{
    if (key == panelKey)
        return false;
    panelKey = key;
    return true;
}

void MDeskPage::publish(const std::optional<QString> &subtitle, const std::optional<QString> &statusLine,
                        const std::optional<RowActs> &acts, const QString &key)
{
    sub = subtitle.value_or(QString());
    status = statusLine.value_or(QString());
    // The optionals are passed on as they are, since the kept copies no longer tell none from an
    // empty text.
    DeskInfo::apply(this, router, subtitle, statusLine, acts, key);
}
