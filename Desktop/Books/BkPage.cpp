/*
 * Wraps an MPage in a margin-free layout with its new and back options on, forwarding the title
 * and swapping the body.
 */
#include "Desktop/Books/BkPage.h"

#include "Desktop/Components/MPage.h"

#include <QVBoxLayout>

BkPage::BkPage(AppModel &app, MRouter &router, const QString &title, QWidget *parent)
    : QWidget(parent), app(app), router(router), page(new MPage(router, title, this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(page);
    page->setShowNew(true);
    page->setBack(true);
}

BkPage::~BkPage()
{
    // Runs before the members and child widgets are destroyed.
    tasks.release();
}

QString BkPage::title() const
{
    return page->title();
}

void BkPage::setTitle(const QString &title)
{
    page->setTitle(title);
}

void BkPage::setBody(QWidget *content)
{
    // The outgoing body is hidden, not deleted.
    if (shown)
        shown->hide();
    shown = content;
    page->setContent(content);
}
