#pragma once

#include "Core/TaskScope.h"

#include <QString>
#include <QWidget>

class AppModel;
class MPage;
class MRouter;

// The frame the books pages share: the page with its published title, the
// page's tasks (released when it goes, each guarding the page), and the one
// widget of content that is swapped whole when the state changes.
class BookPage : public QWidget
{
    Q_OBJECT

public:
    BookPage(AppModel &app, MRouter &router, const QString &title, QWidget *parent = nullptr);
    ~BookPage() override;

    MPage *frame() const { return page; }
    QString title() const;
    // The content shown now.
    QWidget *body() const { return shown; }

protected:
    void setBody(QWidget *content);
    void setTitle(const QString &title);

    AppModel &app;
    MRouter &router;
    TaskScope tasks;

private:
    MPage *page;
    QWidget *shown = nullptr;
};
