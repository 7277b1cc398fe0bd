#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/names/NameDraft.h"
#include "Core/ui/names/NamesStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSheet.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class MBankFields;
class MBrandTile;
class MFloatField;
class MPage;
class MRouter;
class MScreen;
class QUrl;
namespace LocalFile {
enum class Failure;
}

// The form of one trading name (a new one for the id ""): the name on documents
// and in English with its logo, the contact details and the bank details printed
// under it, each box able to copy the main business's values; saving, removing
// the name (where its uses go) and, when a save collides with a removed name,
// bringing that name back. Filled once from the open business; what is typed
// stays while the page lives.
class MNameForm : public QWidget
{
    Q_OBJECT

public:
    MNameForm(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MNameForm() override;

    const QString &savedId() const { return saved; }
    const NameDraft &draft() const { return form; }
    MFloatField *field(const QString &name) const; // "name", "nameEn", "addr", "phone", "email"
    MBtn *saveButton() const { return saveBtn; }
    MSheet *sheet() const { return shownSheet; }
    MPage *framePage() const { return page; }

    // A logo made ready for the form: the picture and its PNG (empty when it
    // could not be made one), read as the other pickers read (a regular file
    // only, opened without blocking, within the on-disk limit) and decoded from
    // its bytes within the pixel budget. Off the window's thread.
    struct Picked
    {
        QImage image;
        QByteArray png;
        std::optional<LocalFile::Failure> refused; // over the limit, or no regular file: unread
    };
    static Picked readLogo(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void redraw();
    QWidget *content();
    QWidget *nameBox();
    QWidget *contactBox();
    QWidget *bankBox();
    QWidget *removeBox();
    void edited();
    void pickLogo();
    void logoPicked(const QList<QUrl> &urls);
    void save();
    void askRemove();
    void syncSheet();
    MSheet *removeSheet(const QList<NamesStore::Use> &uses);
    MSheet *restoreSheet(const QString &id);
    // The confirm and cancel row shared by the remove and restore sheets: the
    // confirm hands `confirm` the store's answer, and on success closes the
    // sheet and goes back; cancel only closes it. `forget` clears what the
    // sheet was opened for.
    void sheetActions(MSheet *sheet, const QString &title, MBtnKind kind, const QString &name,
                      std::function<void(std::function<void(bool)>)> confirm, std::function<void()> forget);

    AppModel &app;
    MRouter &router;
    QString givenId;
    QString saved;
    // What this opening's saves left for the next (a create whose answer was lost).
    std::shared_ptr<NamesStore::Opening> opening;
    NameDraft form;
    std::optional<QImage> logo;
    QByteArray logoPng;
    bool loaded = false;
    std::optional<QList<NamesStore::Use>> removeUses;
    bool keep = false;
    std::optional<QString> restoreId;
    // Why the last save failed, shown over the save button until the next save.
    std::optional<QString> failure;
    MPage *page;
    QPointer<MBtn> saveBtn;
    QPointer<MBrandTile> tile;
    QPointer<MBankFields> bankFields;
    QPointer<MSheet> shownSheet;
    TaskScope tasks;
};
