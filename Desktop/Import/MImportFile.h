#pragma once

#include "Core/data/records/ImportRecords.h"
#include "Core/ui/import/ImportPicks.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class AppModel;
class ImportModel;
class MBtn;
class MFloatMenu;
class MText;
class QVBoxLayout;

// The step that hands the import the files of a source read from files: a backup
// archive of another program (one ZIP, picked or dropped on the drop zone; its
// upload starts at once), the tax authority's uniform-structure files (the ZIP, or
// INI.TXT and BKMVDATA.TXT), or spreadsheets with what they hold; the last two are
// read on request. The upload, its progress and its failures are the store's; the
// step shows the store's busy state and error.
class MImportFile : public QWidget
{
    Q_OBJECT

public:
    MImportFile(AppModel &app, ImportModel &m, ImportSource src, std::function<void()> onBack,
                QWidget *parent = nullptr);

    enum class Variant { backup, openformat, sheet };
    Variant variant() const { return kindOf; }
    QString uploadKey() const;
    // The name filters of the open panel and whether several files may be chosen.
    QStringList types() const;
    bool many() const { return kindOf != Variant::backup; }

    const QList<Picked> &files() const { return picks; }
    const QString &kind() const { return sheetKind; }
    void setKind(const QString &key);
    // Takes chosen or dropped files (a backup keeps the first and sends it).
    void take(const QList<QUrl> &urls);
    void pickFiles();
    void read();
    // The guidance under the title and the drop zone's small line.
    QString hint() const;
    QString small() const;

    QWidget *dropZone() const { return zone; }
    MBtn *readButton() const { return readBtn; }
    MBtn *backButton() const { return backBtn; }
    MFloatMenu *kindMenu() const { return menu; }
    MText *errorText() const { return errorLine; }
    MText *pickedText() const { return pickedLine; }

    // The file URLs of a drop, as the drop zone takes them.
    static QList<QUrl> droppedFiles(const QList<QUrl> &urls);

private:
    void sync();
    QWidget *backupZone();
    QWidget *pickerRow();

    AppModel &app;
    ImportModel &m;
    ImportSource src;
    std::function<void()> onBack;
    Variant kindOf;
    QList<Picked> picks;
    QString sheetKind;
    QWidget *zone = nullptr;
    MText *zoneName = nullptr;
    MText *zoneSmall = nullptr;
    QWidget *zoneIcon = nullptr;
    QWidget *zoneSpin = nullptr;
    MText *pickedLine = nullptr;
    MFloatMenu *menu = nullptr;
    MText *errorLine = nullptr;
    MBtn *readBtn = nullptr;
    MBtn *backBtn = nullptr;
};
