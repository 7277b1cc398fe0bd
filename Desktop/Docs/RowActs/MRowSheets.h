#pragma once

#include "Core/data/records/DocDetail.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class AppModel;
class MBtn;
class MRouter;
class MAmount;

// The row sheets over the whole window, as RowSheet says which is up: a document's
// preview (its pages, nothing else to do), or the payments picker of a receipt —
// every payment listed, those a tax invoice already covers greyed and not pickable,
// the open ones picked at first, the total capped by what the receipt has not yet
// invoiced — whose continue makes the tax invoice and closes the sheet once made.
// Closing (the close button, Escape, the backdrop, "ביטול") clears RowSheet. The
// layer shows only while a sheet is up. Made once by the root view.
class MRowSheets : public QWidget
{
    Q_OBJECT

public:
    MRowSheets(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MRowSheets() override;

    MSheet *sheet() const { return shown; }
    const QSet<qint64> &picked() const { return picks; }
    bool busy() const { return working; }
    // The picker's parts, while it is up.
    MBtn *continueButton() const { return goBtn; }
    QList<QWidget *> paymentRows() const { return payRows; }
    QString totalText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void showPreview(const QString &title, const QByteArray &pdf);
    void showPays(const DocDetail &receipt);
    void refreshPicks();
    void go();

    AppModel &app;
    MRouter &router;
    QPointer<MSheet> shown;
    DocDetail receipt;
    QSet<qint64> picks;
    bool working = false;
    MBtn *goBtn = nullptr;
    MAmount *total = nullptr;
    QWidget *payList = nullptr;
    QList<QWidget *> payRows;
};
