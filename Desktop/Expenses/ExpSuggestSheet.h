#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class ExpButton;
class MHandButton;
class MRowButton;
class MSheet;
class MText;

// Item names the server suggests for the business's field, ticked by the user and
// added to the catalog in one request. It asks the expenses store for the
// suggestions when made (the request ends with the sheet), shows one of loading,
// failed, the list or "nothing more to suggest", and adds the ticked names in
// list order; a busy flag keeps a second click from sending again. After a
// successful add: the catalog refreshed, a toast with the server's count,
// onAdded. The sheet never closes itself.
class ExpSuggestSheet : public QObject
{
    Q_OBJECT

public:
    ExpSuggestSheet(AppModel &app, std::function<void()> onClose, std::function<void()> onAdded, QWidget *layer);
    ~ExpSuggestSheet() override;

    void toggle(const QString &name);
    void toggleAll();
    void add();

    // For tests and pictures.
    MSheet *sheet() const { return frame; }
    const QSet<QString> &ticked() const { return on; }
    bool adding() const { return isAdding; }
    ExpButton *addButton() const { return addBtn; }
    QList<MRowButton *> rows() const { return tickRows; }
    MHandButton *allLink() const { return all; }
    std::optional<QStringList> names() const { return list; }

private:
    void load();
    void render();
    void restyle();

    AppModel &app;
    std::function<void()> onClose;
    std::function<void()> onAdded;
    MSheet *frame;
    QVBoxLayout *body;
    QString activity;
    std::optional<QStringList> list;
    std::optional<QString> error;
    QSet<QString> on;
    bool isAdding = false;
    ExpButton *addBtn = nullptr;
    MHandButton *all = nullptr;
    MText *allText = nullptr;
    QList<MRowButton *> tickRows;
};
