#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/editor/WizardSteps.h"

#include <QList>
#include <QObject>

class AppModel;

// The business's first page of documents, which the wizard's client step ranks
// its clients by (their latest documents, worked out once the page has come and
// kept with it). Read once, by load(); a failed read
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

    const QList<Doc> &docs() const { return latest_.docs(); }
    const LatestDocs &latest() const { return latest_; }
    // The read has ended (with documents or without).
    bool loaded() const { return loaded_; }

    void load();

Q_SIGNALS:
    void docsChanged(); // docs(), latest() and loaded() together

private:
    AppModel &app;
    LatestDocs latest_;
    bool loaded_ = false;
    TaskScope tasks; // last: closed first
};
