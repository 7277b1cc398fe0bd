#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QObject>

class AppModel;

// The business's first page of documents, which the wizard's client step ranks
// its clients by (their latest documents). Read once, by load(); a failed read
// counts as a page without documents, unreported: the ranking then uses the
// usage map alone.
//
//   ModelPtr<WizardDocsModel> docs(new WizardDocsModel(app));
//   connect(docs.get(), &WizardDocsModel::docsChanged, view, [view] { view->redraw(); });
//   docs->load();
//
// Main thread only; held through ModelPtr (Core/TaskScope.h): retiring it cancels the read.
class WizardDocsModel : public QObject
{
    Q_OBJECT

public:
    explicit WizardDocsModel(AppModel &app, QObject *parent = nullptr);
    ~WizardDocsModel() override;
    TaskScope &taskScope() { return tasks; }

    const QList<Doc> &docs() const { return docs_; }
    // The read has ended (with documents or without).
    bool loaded() const { return loaded_; }

    void load();

Q_SIGNALS:
    void docsChanged(); // docs() and loaded() together

private:
    AppModel &app;
    QList<Doc> docs_;
    bool loaded_ = false;
    TaskScope tasks; // last: closed first
};
