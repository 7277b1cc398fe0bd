#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Client.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class ClientsFigures;
class ClientsModel;
class MDeskTable;
class MDeskToggle;
class MSheet;
class QFont;
struct ClientStats;
struct Doc;

// The clients list: the business's clients in a sortable desk table under a bar
// (search, "inactive too" toggle, count, new client, CSV export), with a side
// panel for the picked clients. The clients come from a ClientsModel made for the
// screen and are read again on every change of the business's data; the figures
// (last document, joining date, open balance) from ClientsFigures, which reads all
// of the business's documents page by page after the list shows: until it has
// read them all a zero balance shows empty rather than "מאוזן".
//
// While any client's logo is still being looked for (its logo state empty or
// "pending") the clients are read again every 12 seconds, at most 8 times.
class MClientsList : public MDeskPage
{
    Q_OBJECT

public:
    static constexpr int LOGO_WAIT_MS = 12000;
    static constexpr int LOGO_READS = 8;

    MClientsList(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MClientsList() override;

    ClientsModel &model() const { return *cm; }
    ClientsFigures &figures() const { return *fig; }

    bool inactive() const { return withInactive; }
    void setInactive(bool on);

    // Worked out afresh: the table's clients, and the picked ones among those
    // rows (shown()'s, worked out once by the caller).
    QList<Client> shown() const;
    QList<Client> pickedClients(const QList<Client> &rows) const;

    MSheet *newClientSheet() const;

    // The faces the page draws in beside a list's (TextWarmUp): the initials of
    // the name cells' badges.
    static QList<QFont> faces();

    // The balance cell: the amount, "מאוזן" for 0 once all figures are in, else empty.
    static QString balanceText(const Decimal &balance, bool complete);

    // The table's columns over the figures (the benchmark draws them too); lastWidth
    // is the last document's column's, the style's when none is given.
    static QList<DeskCol<Client>> columns(std::function<const ClientStats &()> stats, std::function<bool()> complete,
                                          std::optional<qreal> lastWidth = std::nullopt);

    void exportCsv();
    void openNewClient();

private:
    void redraw() override;
    // The picked clients among rows given by their places in the model's list.
    QList<Client> pickedAt(const QList<qsizetype> &rows) const;
    void fillPanel(const QList<Client> &picked, const QList<Client> &all, const QList<qsizetype> &rows);
    MDeskTable *makeTable();
    void watchLogos();

    AppModel &app;
    ClientsModel *cm;
    ModelPtr<ClientsFigures> fig;
    QWidget *searchBox;
    MDeskToggle *toggle;
    QPointer<MSheet> sheet;
    bool withInactive = false;
    qreal lastWidth = 0; // the last document's column as the table has it
    std::optional<bool> logoKey;
    TaskScope tasks;
};
