#pragma once

#include "Core/ui/FeatureStore.h"
#include "Core/ui/LostCreate.h"
#include "Core/ui/names/NameDraft.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DesignImage;

// The writes of the trading-name pages: saving a name (with its logo), asking
// where a name is used, removing it and bringing a removed name back. The names
// themselves are the open business's (AppModel::business()); every write that
// succeeds reloads the business, after which every page showing names redraws.
// The writes run here, not in a page, so that one started on a page that is then
// left still ends and still tells the user; a page hears the outcome through the
// callback it gave, which it guards itself.
class NamesStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit NamesStore(AppModel &app);

    // A trading name's logo for the tile that shows it (FeatureStore::readFor): `got`
    // gets the picture the server keeps, or none (no logo, or it could not be had).
    void brandLogo(QString logoId, QObject *tile, std::function<void(std::shared_ptr<const DesignImage> logo)> got);

    static constexpr qsizetype LOGO_MAX = 524'288; // 512 KB of PNG

    // The logo picked in the form: its PNG bytes, empty when the picture could not
    // be made into a PNG (which counts as a logo that did not upload).
    struct Logo
    {
        QByteArray png;
    };

    // How a save ended.
    struct Saved
    {
        bool ok = false;           // the name was written (the logo may still have failed)
        QString id;                // the name's id after the write
        QString removedId;         // refused: the removed name this one collides with
        std::optional<QString> logoProblem; // saved, but the logo was not
        // Not saved: what the user was told, for the form to keep showing until its
        // next save (the server's refusal as it sent it, or that the name may have
        // been made).
        std::optional<QString> failure;
    };

    // What one opening of the name's form keeps between its saves: its create
    // whose answer was lost.
    using Opening = LostCreate<NameDraft>;

    // Creates the name (savedId empty) or updates it, uploads the logo when one was
    // picked, reloads the business and tells the user ("נשמר", or what became of
    // the logo). A refusal "name_removed" naming a removed name is handed back
    // without a toast: the form offers to restore that name. An opening, when
    // given, carries what the form's earlier saves left (see Opening).
    void save(QString savedId, NameDraft draft, std::optional<Logo> logo, std::function<void(Saved)> done,
              std::shared_ptr<Opening> opening = {});
    bool saving() const { return saving_; }

    // Brings a removed name back; reloads the business and shows "נשמר". After a
    // lost answer the business is read: the name back ends as done, one still
    // removed says it was not saved; a read that fails too has the next press
    // read first (so do removals).
    void restore(QString id, std::function<void(bool ok)> done = {});
    bool restoring(const QString &id) const { return restoring_.contains(id); }

    // What still uses the name: each use's label (a Hebrew source text) and count.
    struct Use
    {
        QString label;
        qint64 count = 0;
        static Use of(const JObj &o);
        friend bool operator==(const Use &, const Use &) = default;
    };
    void uses(QString id, std::function<void(QList<Use>)> done);

    // Removes the name; keep: its uses go on issuing under it, else they move to
    // the main name. Reloads the business.
    void remove(QString id, bool keep, std::function<void(bool ok)> done);

    void forget() override;

Q_SIGNALS:
    void busyChanged();

private:
    Task<void> saveTask(QString savedId, NameDraft draft, std::optional<Logo> logo, std::function<void(Saved)> done,
                        std::shared_ptr<Opening> opening);
    Task<void> restoreTask(QString id, std::function<void(bool)> done);
    Task<void> usesTask(QString id, std::function<void(QList<Use>)> done);
    Task<void> removeTask(QString id, bool keep, std::function<void(bool)> done);
    Task<bool> writeAndReload(QString id, bool restoring, std::function<Task<void>()> write);

    bool saving_ = false;
    QSet<QString> restoring_;
    // The names whose restore or removal lost its answer and whose business could
    // not be read after it: their next press reads first.
    QSet<QString> unsure_;
};
