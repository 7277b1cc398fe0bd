#pragma once

#include "Core/Json.h"
#include "Mac/BooksPage/BkPage.h"

#include <QList>
#include <QPointer>

#include <optional>

class MBankSheet;
class MBookAccountSheet;
class MBtn;
class MScreen;

// One books list of the year, of one kind: the journal (filtered and paged), the
// account index, the trial balance, profit and loss, the balance sheet, the year
// close, or the bank lines not in the books. Each load reads the year's overview,
// then the kind's own reply; the new-account and bank-line sheets lie over it.
class MBookList : public BkPage
{
    Q_OBJECT

public:
    MBookList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MBookList() override;

    QString kind() const { return kindKey; }
    QString filter() const { return filterKey; }
    void setFilter(const QString &key);
    const std::optional<JObj> &overview() const { return ov; }
    const std::optional<JObj> &data() const { return reply; }
    const std::optional<QString> &error() const { return err; }
    const std::optional<JObj> &closedNow() const { return closedReply; }
    QList<JObj> rows() const;  // the entries or bank lines held, first page and further ones
    bool busy() const { return isBusy; }
    MBtn *moreButton() const { return moreBtn; }
    MBtn *newAccountButton() const { return newAccountBtn; }
    MBtn *closeButton() const { return closeBtn; }
    MBookAccountSheet *accountSheet() const;
    MBankSheet *bankSheet() const;

    void more(qint64 year, qint64 offset);
    void moreBank(qint64 offset);
    void close(qint64 year);
    void openNewAccount();
    void openBankLine(const JObj &line);

    // From the tasks.
    void loaded(const JObj &overview, const std::optional<JObj> &reply, int generation);
    void failed(const QString &text, int generation);
    void pageLoaded(const JObj &page, int generation);
    void closed(const JObj &answer, qint64 year);
    void setBusy(bool busy);
    void bumpReload();

    // A journal row's title and sub line.
    static QString entryTitle(const JObj &entry);
    static QString entrySub(const JObj &entry);
    // The journal's card of entry rows, built alone (the benchmark paints it).
    static QWidget *entriesCard(const QList<JObj> &entries, std::function<void(QString)> open);

private:
    void load();
    void redraw();
    QWidget *content(const JObj &o);
    void entries(QWidget *into, const JObj &o);
    void accounts(QWidget *into, const JObj &o);
    void trial(QWidget *into, const JObj &o);
    void groups(QWidget *into, const JObj &o);
    void yearClose(QWidget *into, const JObj &o);
    void bank(QWidget *into, const JObj &o);
    QWidget *okLine(bool balanced) const;
    void pickYear(qint64 year);
    void openLedger(const QString &id);
    void closeSheets();

    QString kindKey;
    QString filterKey;
    std::optional<JObj> ov;
    std::optional<JObj> reply;
    std::optional<QString> err;
    std::optional<JObj> closedReply;
    QList<JObj> extra;
    std::optional<JObj> nextPage;
    int reload = 0;
    int generation = 0; // raised by each load, so that a late page of an older list is dropped
    bool isBusy = false;
    MBtn *moreBtn = nullptr;
    MBtn *newAccountBtn = nullptr;
    MBtn *closeBtn = nullptr;
    QPointer<MBookAccountSheet> accountSheetView;
    QPointer<MBankSheet> bankSheetView;
};
