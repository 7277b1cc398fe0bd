#pragma once

#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/ImportRecords.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class AppModel;
class ImportModel;
class MPage;
class MRouter;
class MImportBar;
class MText;
class QVBoxLayout;

// The page "מעבר מתוכנה אחרת": a business brings its data over from another
// program. It draws the one import store of the program and chooses what to show,
// first match: the store's opening error with a retry; a spinner until the sources
// come; the upload of a backup with its progress; the automatic plan over several
// businesses; the step of a picked source (files, or credentials); the home (backup
// products, the other sources, past runs, kept backups); else the run in progress
// or its outcome. Over it lies at most one sheet: a confirmation (stop, undo,
// delete a kept backup), a past run, or a kept backup.
//
// The page holds no import state: only which source is picked (`pick`), the
// confirmation asked (`confirm`: "cancel", "undo:<id>", "drop:<id>") and the record
// whose sheet is open (`opened`: "h:<id>", "b:<id>"). It starts the store each time
// it shows and tells the store whether it is in view.
class MImport : public QWidget
{
    Q_OBJECT

public:
    MImport(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MImport() override;

    ImportModel &model() const { return m; }
    const std::optional<QString> &pick() const { return picked; }
    void setPick(std::optional<QString> key);
    const std::optional<QString> &confirm() const { return asked; }
    void setConfirm(std::optional<QString> value);
    const std::optional<QString> &opened() const { return openedKey; }
    void setOpened(std::optional<QString> value);

    // What the page shows now ("home", "file:<source>", "state:<status>", "auto" …)
    // and the widget of it; the sheet over it, when one is open.
    QString shownCase() const { return caseKey; }
    QWidget *shown() const { return body; }
    MSheet *sheet() const { return openSheet; }
    MPage *frame() const { return page; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void syncSheet();
    QString wantedCase() const;
    QWidget *build(const QString &key);
    QWidget *home(const QList<ImportSource> &sources);
    QWidget *homeFirstColumn(const QList<ImportSource> &sources);
    QWidget *homeSecondColumn();
    QWidget *sendingView(double sending);
    QWidget *stateView(const ImportState &state);
    QWidget *result(const ImportState &state);
    QWidget *autoView(const AutoPlan &plan);
    QWidget *autoRow(const AutoItem &item);
    QWidget *autoVat(const AutoItem &item);
    MSheet *confirmSheet(const QString &value);
    MSheet *historySheet(const ImportBatch &batch);
    MSheet *backupSheet(const KeptBackup &backup);
    QWidget *infoBox(const QList<QWidget *> &lines);
    void pickSource(const QString &key);
    void leaveSource();

    AppModel &app;
    MRouter &router;
    ImportModel &m;
    MPage *page;
    QWidget *holder;
    QVBoxLayout *holderBox;
    QPointer<QWidget> body;
    QPointer<MImportBar> sendBar;
    QPointer<MText> sendText;
    QPointer<MSheet> openSheet;
    QString caseKey;
    QString sheetKey;
    std::optional<QString> picked;
    std::optional<QString> asked;
    std::optional<QString> openedKey;
    bool hadState = false;
    bool hadPlan = false;
    // The troubles of the plan's rows a reader was told of (its run, then its words).
    QStringList toldTroubles;
};
