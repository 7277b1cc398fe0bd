/*
 * Hosts an MPage that fills the whole widget, passes title calls through to it and remembers the
 * body shown last.
 */
#include "Desktop/Books/BookPage.h"

#include "Desktop/Components/MPage.h"

#include <QVBoxLayout>

BookPage::BookPage(AppModel &app, MRouter &router, const QString &title, QWidget *parent)
    : QWidget(parent), app(app), router(router), page(new MPage(router, title, this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(page);
    page->setShowNew(true);
    page->setBack(true);
}

BookPage::~BookPage()
{
    // The destructor body comes first, while page still exists.
    tasks.release();
}

QString BookPage::title() const
{
    return page->title();
}

void BookPage::setTitle(const QString &title)
{
    page->setTitle(title);
}

void BookPage::setBody(QWidget *content)
{
    // On the first call there is nothing to hide.
    if (shown)
        shown->hide();
    shown = content;
    page->setContent(content);
}
