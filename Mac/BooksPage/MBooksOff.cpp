/*
 * Shows a card that offers to start the double-entry books and, on a press of its button, asks the
 * server to start them for the current year. The press goes through begin(), which marks the
 * button busy and spawns startBooks; that coroutine frees the button again, then either toasts the
 * failure or calls the owner's callback. The alive flag is shared with the coroutine and cleared
 * by the destructor, so a late reply finds out that the widget is gone.
 */
#include "Mac/BooksPage/MBooksOff.h"

#include "Core/LocalDate.h"
#include "Core/data/BixolApi.h"
#include "Core/ui/AppModel.h"
#include "Mac/BooksPage/BooksKit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MCardHead.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QVBoxLayout>

namespace {

Task<void> startBooks(std::shared_ptr<bool> alive, MBooksOff *view, AppModel &app, std::function<void()> done,
                      std::function<void()> idle)
{
    std::optional<QString> failure;
    try {
        const qint64 year = israelToday().year();
        auto starting = app.apiClient().bookStart(year, {});
        co_await std::move(starting);
    } catch (...) {
        failure = bkFailure(std::current_exception());
    }
    // Must precede idle(), which reaches the button through a raw pointer; once the view is
    // destroyed, even a failure ends silently.
    if (!*alive)
        co_return;
    idle();
    if (failure) {
        app.toast(*failure);
        co_return;
    }
    (void)view;
    // Runs last, with the button already freed, and nothing after it touches the view, so the
    // callback may delete it.
    done();
}

} // namespace

MBooksOff::MBooksOff(AppModel &app, std::function<void()> onStarted, QWidget *parent)
    : QWidget(parent), app(app), onStarted(std::move(onStarted)),
      start(new MBtn(QStringLiteral("הפעלת הנהלת החשבונות"), MBtnKind::blue))
{
    const BooksStyle &s = booksStyle();
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *card = new MCard(s.cardPad);
    card->addWidget(new MCardHead(QStringLiteral("הנהלת חשבונות כפולה")));
    card->addWidget(bkText(QStringLiteral("הספרים עוד לא הופעלו. מרגע ההפעלה כל מסמך, הוצאה, התאמת בנק וחודש שכר "
                                          "נרשמים בהם כפקודת יומן."),
                           s.text, W::c().sub, false, 0));
    card->contentLayout()->addSpacing(14);
    card->contentLayout()->addWidget(start, 0, Qt::AlignLeading);
    start->setDisabled(!app.hasPermission(QStringLiteral("books.close")));
    start->setAction([this] { begin(); });
    box->addWidget(card);
}

MBooksOff::~MBooksOff()
{
    *alive = false;
}

void MBooksOff::begin()
{
    if (start->busy())
        return;
    start->setBusy(true);
    Async::spawn([alive = alive, self = this, &model = app, done = onStarted] {
        return startBooks(alive, self, model, done, [self] { self->start->setBusy(false); });
    });
}
