#pragma once

#include "Core/Decimal.h"
#include "Core/data/models/Doc.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class AppModel;
class DocsModel;
class MDeskList;
class MDeskSearch;
class MRouter;
class MScreen;
class MDeskTable;

// The income documents list, or the drafts list: the business's documents in a
// sortable desk table under a search bar, filtered as the user types. The view
// state (search text, picks) lives as long as the screen and is never saved; the
// documents come from a DocsModel made for the screen.
class MDocsList : public QWidget
{
    Q_OBJECT

public:
    MDocsList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MDocsList() override;

    bool drafts() const { return draftsOnly; }
    DocsModel &model() const { return *m; }

    void setQuery(const QString &query);
    QString query() const { return search; }
    QSet<QString> sel() const { return picks; }
    void setSel(const QSet<QString> &sel);

    // Worked out afresh: the model's documents for this screen, those passing the
    // filters, and the picked ones among them (in row order).
    QList<Doc> list() const;
    QList<Doc> rows() const;
    QList<Doc> picked() const;

    // "מוצגים {0}  ·  ..." for the rows and the picked documents.
    static QString statusLine(const QList<Doc> &rows, const QList<Doc> &picked);
    // The documents' shown totals in shekels, each foreign one at its own rate.
    static QString sumText(const QList<Doc> &docs);
    static Decimal sumIls(const QList<Doc> &docs);

    QString statusText() const { return status; }
    QWidget *content() const;

Q_SIGNALS:
    void statusTextChanged();

private:
    void redraw();
    MDeskTable *makeTable();

    AppModel &app;
    MRouter &router;
    bool draftsOnly;
    DocsModel *m;
    MDeskList *frame;
    MDeskSearch *searchBox;
    MDeskTable *table = nullptr;
    QString search;
    QSet<QString> picks;
    QString status;
};
