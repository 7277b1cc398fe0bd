#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/editor/WizardSteps.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class ClientsModel;
class WizardDocsModel;
class MBtn;
class MPage;
class MRouter;

// The wizard's client step: a search box over the business's clients, under it
// the clients used most (before a search) or the matches (while searching), and
// the new-client button. Clicking a row, or Return in the search box (the top
// row), remembers the client and goes to its type step. The list is worked out
// again on every change from what is kept of the clients list (WizardSteps::
// ClientsIndex) and of the first page of documents it ranks by.
class MWizClient : public QWidget
{
    Q_OBJECT

public:
    MWizClient(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MWizClient() override;

    ClientsModel &model() const { return *cm; }
    QString query() const { return search; }
    void setQuery(const QString &query);
    // The clients listed now, top row first.
    QList<Client> shown() const;
    QList<Doc> docs() const;
    bool docsLoaded() const;

    QLineEdit *searchField() const { return field; }
    MBtn *newClientButton() const { return newButton; }
    // The table's rows, in order (empty when there is no table).
    QList<QWidget *> rows() const;
    bool sheetOpen() const { return !sheet.isNull(); }

    // Picks a client: remembers it unless it is occasional, then its type step.
    void pick(const Client &client, bool remember = true);

private:
    void redraw();
    void submit();
    void openNew();
    QList<qsizetype> shownAt() const;
    QWidget *makeTable(const QList<Client> &all, const QList<qsizetype> &at);

    AppModel &app;
    MRouter &router;
    ClientsModel *cm;
    MPage *page;
    QLineEdit *field;
    QWidget *clear;
    MBtn *newButton;
    QVBoxLayout *column;
    QPointer<QWidget> table;
    QPointer<QWidget> sheet;
    QString search;
    ModelPtr<WizardDocsModel> docsModel;
    mutable WizardSteps::ClientsIndex index;
};
