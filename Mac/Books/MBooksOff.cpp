/*
 * Offers to start the books on one card and runs that start through BooksStore. A click on the
 * button goes to begin(), which marks the button busy, hands BooksStore a callback and returns.
 * The callback either shows the failure as a toast or runs onStarted.
 */
#include "Mac/Books/MBooksOff.h"

#include "Core/ui/books/BooksStore.h"
#include "Core/ui/AppModel.h"
#include "Mac/Books/BooksKit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MCardHead.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QPointer>
#include <QVBoxLayout>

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
    // Without the books.close permission the card still explains the books, but its button cannot
    // be pressed.
    start->setDisabled(!app.hasPermission(QStringLiteral("books.close")));
    start->setAction([this] { begin(); });
    box->addWidget(card);
}

void MBooksOff::begin()
{
    // The busy flag doubles as the lock: it is set before the call and cleared in the callback, so
    // a second click cannot send a second start.
    if (start->busy())
        return;
    start->setBusy(true);
    // The start ends after the view; only a view still there says how it went.
    app.feature<BooksStore>().start([self = QPointer<MBooksOff>(this), done = onStarted](bool ok, std::optional<QString> failure) {
        if (!self)
            return;
        self->start->setBusy(false);
        if (failure)
            self->app.toast(*failure);
        else if (ok)
            done();
    });
}
