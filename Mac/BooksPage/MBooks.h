#pragma once

#include "Core/Json.h"
#include "Mac/BooksPage/BkPage.h"

#include <optional>

class MScreen;

// The books home of one year: whether the books run, the year's profit or loss,
// the bank balance and the number of entries, the opening entry, the notes on the
// files, the warnings, and a row for every books list. Before the books are
// started it shows the start screen instead. The year is the shared books year.
class MBooks : public BkPage
{
    Q_OBJECT

public:
    MBooks(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    const std::optional<JObj> &data() const { return reply; }
    const std::optional<QString> &error() const { return err; }
    int reloads() const { return reload; }

    // Loaded from the task, or failed; public for the load's coroutine.
    void loaded(const JObj &reply);
    void failed(const QString &text);

private:
    void load();
    void redraw();
    QWidget *content(const JObj &d);
    QWidget *leftColumn(const JObj &d);
    QWidget *listsCard(const JObj &d);
    void pickYear(qint64 year);
    void started();

    std::optional<JObj> reply;
    std::optional<QString> err;
    int reload = 0;
};
