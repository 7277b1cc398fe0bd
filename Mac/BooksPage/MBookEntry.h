#pragma once

#include "Core/Json.h"
#include "Mac/BooksPage/BkPage.h"

#include <QStringList>

#include <optional>

class MBtn;
class MScreen;

// The column heads of journal lines: account, debit, credit.
class BkDcHeader : public QWidget
{
    Q_OBJECT

public:
    explicit BkDcHeader(QWidget *parent = nullptr);
};

// One journal entry: its details, its lines (each opens its account's ledger),
// and the two corrections the books allow: the reversal, and taking its bank
// transactions out of the books. A correction is confirmed first, then reloads the
// entry; a removal that fails midway reloads too, so that what shows is what is
// still linked.
class MBookEntry : public BkPage
{
    Q_OBJECT

public:
    MBookEntry(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);

    const std::optional<JObj> &data() const { return entry; }
    const std::optional<QString> &error() const { return err; }
    bool busy() const { return isBusy; }
    MBtn *unbookButton() const { return unbookBtn; }
    MBtn *reverseButton() const { return reverseBtn; }

    void unbook(const JObj &entry, const QStringList &ids);
    void reverse();

    void loaded(const JObj &entry);
    void failed(const QString &text);
    void corrected(); // a correction went through (or part of it): load again
    void setBusy(bool busy);

private:
    void load();
    void redraw();
    QWidget *content(const JObj &d);

    QString id;
    std::optional<JObj> entry;
    std::optional<QString> err;
    int reload = 0;
    bool isBusy = false;
    MBtn *unbookBtn = nullptr;
    MBtn *reverseBtn = nullptr;
};
