#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/editor/EditorModel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QGridLayout;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class MBtn;
class MHandButton;
class MText;

// The editor's offer to keep a payment's bank account on the client's card: a
// floating card at the bottom trailing corner of the page it is given (72 from
// the trailing edge, 98 from the bottom) that says whether the card has no
// account yet or another one, lists bank, branch and account with the changed
// parts struck through, and saves the account or closes. After a save it shows
// a confirmation for 3.2 s. It takes no room and no clicks outside its card.
//
// The offer is the editor model's (bankOffer); the nudge only reads it, saves the
// account itself (digits only) and then lets the model take the offer as saved.
//
//     new MAcctNudge(editorModel, app, page); // follows the page's size
class MAcctNudge : public QWidget
{
    Q_OBJECT

public:
    MAcctNudge(std::shared_ptr<EditorModel> m, AppModel &app, QWidget *page);
    ~MAcctNudge() override;

    // What is shown: none, the offer, or the confirmation after a save.
    enum class Shown { none, offer, confirmation };
    Shown shown() const { return showing; }
    bool busy() const { return saving; }
    const std::optional<QString> &failed() const { return failure; }
    QString titleText() const;
    QString bodyText() const;
    MBtn *saveButton() const { return saveBtn; }
    MHandButton *closeButton() const { return closer; }
    // The differences grid, one row per part: "label|old|new" (old empty when not shown).
    QStringList diffRows() const;

    // The button's action: saves the offer's account, digits only, in the client's card.
    void save(const EditorModel::BankOffer &offer);

    // A part of an account as its digits with the leading zeros dropped: two
    // parts that reduce alike are the same (012 and 12, 12-345 and 12345).
    static QString reduced(const QString &part);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Shows the saved account for a while, then lets the offer go.
    Task<void> confirm(std::shared_ptr<EditorModel> m);
    static void settle(const std::shared_ptr<EditorModel> &m);
    void refresh();
    void rebuildGrid(const EditorModel::BankOffer &offer);
    void place();
    QRect cardRect() const;

    std::shared_ptr<EditorModel> model;
    AppModel &app;
    QPointer<QWidget> host;
    QPointer<QWidget> shade; // the card's shadow, a see-through layer under it
    TaskScope tasks;

    bool saving = false;
    std::optional<QString> failure;
    struct Saved
    {
        QString name;
        BankAccount acct;
    };
    std::optional<Saved> saved;
    std::optional<BankAccount> lastEntered; // the failure text belongs to this account
    Shown showing = Shown::none;

    QWidget *badge = nullptr;
    MText *title = nullptr;
    MText *text = nullptr;
    QWidget *content = nullptr;
    QGridLayout *grid = nullptr;
    MBtn *saveBtn = nullptr;
    MHandButton *closer = nullptr;
    QStringList rows;
};
