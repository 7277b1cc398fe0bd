#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class Background;
class MBtn;
class MLink;
class MMenuAlertRow;
class MMenuDropZone;
class TrayDocs;
struct ShipAlert;

// The tray panel, 320 wide: the wordmark with the business name; in `ready` the
// "+ מסמך חדש" and "+ הוצאה חדשה" buttons, the drop zone for invoice files and up
// to four alerts (received invoices waiting, the three newest shipping events);
// then "פתיחת Pelvo" and, in `ready`, "התנתקות". Every action first closes the
// panel; those that lead into the program bring the window back and go there.
// It follows the model while shown and reads the documents again when shown.
class MMenuPanel : public QWidget
{
    Q_OBJECT

public:
    // readDocs: whether the documents are read (else no shipping alerts).
    MMenuPanel(AppModel &app, Background &background, bool readDocs, std::function<void()> close,
               QWidget *parent = nullptr);
    ~MMenuPanel() override;

    // The documents the shipping alerts come from (none until read).
    const std::optional<QList<Doc>> &docs() const { return docList; }
    void setDocs(std::optional<QList<Doc>> docs);
    // Milliseconds since 1970 for the alerts' 30 days; tests replace it.
    std::function<qint64()> clock;

    // What is shown now, for tests.
    QString businessName() const;
    MBtn *newDocButton() const { return newDoc; }
    MBtn *newExpenseButton() const { return newExpense; }
    MMenuDropZone *dropZone() const { return zone; }
    QList<MMenuAlertRow *> alertRows() const { return rows; }
    bool alertsHeading() const { return headingShown; }
    MLink *openLink() const { return open; }
    MBtn *logoutButton() const { return logout; }

    // The title and sub line of a shipping alert's row.
    static QString shipTitle(const ShipAlert &alert);
    static QString shipSub(const Doc &doc);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void scheduleRebuild();
    // The business whose documents the panel may show: the open one while ready,
    // "" otherwise.
    QString openBusiness() const;
    void readDocs();
    // Another business (or none) open: the documents of the one before go, and
    // the open one's are read while the panel shows.
    void followBusiness();
    void act(const std::function<void()> &then);

    AppModel &app;
    Background &background;
    ModelPtr<TrayDocs> docReads; // none: the documents are not read
    std::function<void()> closer;
    std::optional<QList<Doc>> docList;
    QString docsOf; // the business docList and the read on its way are of
    QVBoxLayout *column;
    QWidget *body = nullptr;
    QString shownName;
    MBtn *newDoc = nullptr;
    MBtn *newExpense = nullptr;
    MMenuDropZone *zone = nullptr;
    QList<MMenuAlertRow *> rows;
    bool headingShown = false;
    MLink *open = nullptr;
    MBtn *logout = nullptr;
    bool rebuildQueued = false;
    bool loaded = false;
};
