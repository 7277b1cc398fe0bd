#pragma once

#include "Core/data/records/Accountant.h"
#include "Desktop/Desk/DeskRow.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"

#include <QList>
#include <QPointer>
#include <QString>

class AppModel;
class AccountantStore;
class AccountantFiles;
class MBtn;
class MDeskSmallBtn;
class MField;
class QMenu;

using AccountantFileRow = DeskRow<AccountantFile>;

// The accountant's client files of one month: the month bar (last month and this
// month as chips, older months in a menu, the month's files as ZIP parts of 60,
// each part's button naming its files' range while the bar has room for that and
// a spinner, the client invitation), the files table, and beside it the chosen file's
// details, the count of several, or the invitation form while it is open. The
// list is the process's one (AccountantFiles), so the screen opened again shows it at
// once while it reads it again; the actions run in the accountant's store and
// end after the screen went.
class MAccountantFiles : public MDeskPage
{
    Q_OBJECT

public:
    MAccountantFiles(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MAccountantFiles() override;

    static QList<DeskCol<AccountantFileRow>> columns();

    // The files of the chosen month whose rows are picked, in the list's order.
    QList<AccountantFile> picked() const;
    // Opens a file's page for the month shown, here or in a new tab.
    void open(const AccountantFile &file, bool newTab);
    // The older-months menu as it would show now (the caller owns it).
    QMenu *olderMenu();
    void inviteClient();

    // For tests and shots: the invitation form's fields while it is open.
    MField *nameField() const;
    MField *emailField() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A ZIP part's button with its two labels.
    struct PartButton
    {
        QPointer<MDeskSmallBtn> button;
        QString full;
        QString brief;
    };

    void redraw() override;
    void redrawBar();
    void fitParts();
    void fillPanel(const QList<AccountantFile> &chosen);
    void fillInvite();
    void fillZipNote();
    void fillOne(const AccountantFile &file);
    void zip(int part, int parts);
    MDeskTable *makeTable();

    AppModel &app;
    AccountantStore &store;
    AccountantFiles &m;
    QString shownMonth;
    QString cName;
    QString cEmail;
    QWidget *months;
    QWidget *actions;
    QPointer<MField> nameBox;
    QPointer<MField> emailBox;
    QPointer<MBtn> send;
    QList<PartButton> partButtons;
};
