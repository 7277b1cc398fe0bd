/*
 * Lists draft documents as link buttons on a page that first shows a loading note. The constructor
 * builds the page and starts load(), which awaits the documents, filters them by status and adds
 * one button per draft to the layout prepared for them. The note above the rows then turns into a
 * heading, an empty-state line or an error text. Clicking a button sends the router to the editor
 * with that draft's id.
 */
#include "Mac/Screens/MDraftLinks.h"

#include "Core/data/BixolApi.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/models/Doc.h"
#include "Core/ui/AppModel.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MPage.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/TypeScale.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

struct DraftLinksStyle
{
    int cardPad = 30;
    int rowGap = 8;
};
constexpr DraftLinksStyle DRAFT_LINKS;

} // namespace

MDraftLinks::MDraftLinks(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *page = new MPage(router, QStringLiteral("טיוטות"), this);
    box->addWidget(page);
    auto *card = new MCard(DRAFT_LINKS.cardPad);
    note = new MText(QStringLiteral("טוען את הטיוטות…"));
    note->setFont(Type::body);
    note->setColor(W::c().sub);
    card->addWidget(note);
    auto *rows = new QWidget;
    list = new QVBoxLayout(rows);
    list->setContentsMargins(0, DRAFT_LINKS.rowGap, 0, 0);
    list->setSpacing(DRAFT_LINKS.rowGap);
    card->addWidget(rows);
    page->setContent(card);
    tasks.start([this] { return load(); });
}

MDraftLinks::~MDraftLinks()
{
    tasks.release(); // the load finishes after the page, guarded
}

int MDraftLinks::links() const
{
    // Counts layout items, which equal the buttons because load() is what fills this layout; 0
    // until the documents arrive.
    return list->count();
}

Task<void> MDraftLinks::load()
{
    const QPointer<MDraftLinks> self(this);
    DocPage docs;
    try {
        auto reading = app.apiClient().documents();
        docs = co_await std::move(reading);
    } catch (...) {
        // Nothing to say when the page went away or the user left.
        if (const auto text = userMessage(std::current_exception()); text && self)
            note->setText(*text);
        co_return;
    }
    // The page may be destroyed during the wait, so no member may be touched until self is tested.
    if (!self)
        co_return;
    for (const Doc &doc : docs.items) {
        if (doc.status != u"draft")
            continue;
        // The button's action keeps its own copy, since docs ends with this coroutine.
        const QString id = doc.id;
        const QString text = doc.typeName + QStringLiteral(" · ") + doc.clientName;
        list->addWidget(new MBtn(text, MBtnKind::link, [this, id] { router.go(MScreen::editor(id)); }),
                        0, Qt::AlignLeading);
    }
    note->setText(list->count() ? QStringLiteral("טיוטות פתוחות:") : QStringLiteral("אין טיוטות פתוחות"));
}
