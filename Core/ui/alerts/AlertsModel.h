#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/alerts/AlertRows.h"

#include <QList>
#include <QObject>
#include <QString>

class AppModel;
class DocsModel;

// The alerts panel's model: the business's documents (its own, read afresh each
// time the panel opens) and the rows worked out from them and from the stores'
// state on each read; changed() says that a source moved. It keeps no alert state:
// opened marks, the unseen count, notices, the mailbox, cases and rentals are the
// stores'. Main thread only; held through ModelPtr.
//
//   ModelPtr<AlertsModel> m(new AlertsModel(app));
//   m->appear();                   // reloads the sources, marks the alerts seen
//   for (const AlertRow &r : m->rows()) ...
class AlertsModel : public QObject
{
    Q_OBJECT

public:
    explicit AlertsModel(AppModel &app, QObject *parent = nullptr);
    ~AlertsModel() override;
    TaskScope &taskScope() { return tasks; }

    QList<AlertRow> rows() const;
    // Whether the documents were read (the first page, remembered or fresh).
    bool docsKnown() const;

    // Once per opening of the panel: reloads documents, opened marks, the tax
    // authority's connection, the mailbox, rentals and cases, then marks seen what
    // the unseen count counts.
    void appear();
    // A click on a row: records its item as opened when it has one.
    void open(const AlertRow &row);
    // "Mark all read": every unread item, and the opened-up-to moment set to now.
    void openAll();
    void closeNotice(const QString &id);
    void openNoticeLink(const QString &link);

Q_SIGNALS:
    void changed();

private:
    AppModel &app;
    ModelPtr<DocsModel> docs;
    TaskScope tasks; // last: closed first
};
