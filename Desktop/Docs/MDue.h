#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;
class DocsModel;
class LocalDate;
class MDeskTable;

// The charges still open: the issued tax and proforma invoices not yet fully
// paid, oldest due date first, with the open total and the late part of it. The
// page reads every page of the business's documents (the older ones too, one after
// another while the server says there are more), and shows its rows and totals
// only once all are in, so that no open charge of an older document is missed.
class MDue : public MDeskPage
{
    Q_OBJECT

public:
    MDue(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MDue() override;

    DocsModel &model() const { return *m; }

    // Every document read, when all are in.
    std::optional<QList<Doc>> all() const;
    // The open charges in due order, and the picked ones among them.
    QList<Doc> dueRows() const;
    QList<Doc> chosen() const;

    // The rules of a row.
    static QList<Doc> openCharges(const QList<Doc> &docs);
    static Decimal openIls(const Doc &doc);
    static qint64 lateDays(const Doc &doc, const LocalDate &today);
    static QString dueText(const Doc &doc);
    static QList<DeskCol<Doc>> columns();

    // The failure of reading the older documents, shown in the error box.
    std::optional<QString> olderError() const { return olderFailed; }

private:
    void redraw() override;
    void readOn();
    void olderDone();
    void retry();
    void fillPanel(const QList<Doc> &rows, const QList<Doc> &picked);
    MDeskTable *makeTable();
    void open(const Doc &doc, bool newTab);

    AppModel &app;
    ModelPtr<DocsModel> m;
    std::optional<QString> olderFailed;
    qsizetype olderBefore = 0;
};
