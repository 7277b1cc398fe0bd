#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksModel.h"
#include "Desktop/Components/MSheet.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class MBtn;
class MHandButton;
class MRouter;
class MText;
class QWidget;

// One tenant cheque of a lease: its date, amount, bank, state and documents, and
// what its state and the user's rights allow (deposit, returned, back to waiting,
// edit, delete, open a document). In its place it shows the edit sheet, the minus
// receipt sheet, and after a return the screen of the minus receipt just issued or
// of the receipt already issued. Its actions wait for each other: while one runs
// every action control ignores presses. It shows its screens over `layer`; its
// owner deletes it on onClose and on a hand-back without a follow-up screen.
class MCheckSheet : public QObject
{
    Q_OBJECT

public:
    enum class Screen { Main, Edit, Minus, MinusDone, Issued };

    MCheckSheet(AppModel &app, MRouter &router, const Rental &x, const RentalCheck &k, std::function<void()> onClose,
                std::function<void(const Rental &)> onRental, QWidget *layer);
    ~MCheckSheet() override;

    Screen screen() const { return now; }
    // A follow-up screen is shown: the owner keeps the sheet after a hand-back.
    bool followUp() const { return now == Screen::MinusDone || now == Screen::Issued; }
    MSheet *frame() const { return shown; }
    CheckSheetModel &model() const { return *m; }
    // The action controls of the screen shown, by title (source text), and the titles in order.
    QStringList actionTitles() const;
    MHandButton *action(const QString &title) const;
    MText *errorText() const { return errLine; }
    // Its writes and those of its edit and minus receipt sheets go out as `owner`'s.
    void writeAs(const void *owner);
    // The reminder for the tenant on the clipboard, and its toast.
    void copyRemind();

private:
    void render();
    MSheet *mainScreen();
    MSheet *followScreen(const QString &title, const QString &text, QList<QWidget *> buttons);
    MBtn *button(const QString &title, int kind, std::function<void()> action);
    void openDoc(const QString &id);
    void busyChanged();

    AppModel &app;
    MRouter &router;
    Rental x;
    RentalCheck k;
    std::function<void()> onClose;
    std::function<void(const Rental &)> onRental;
    QPointer<QWidget> layer;
    ModelPtr<CheckSheetModel> m;
    const void *writer = nullptr;
    Screen now = Screen::Main;
    std::optional<Doc> minusDone;
    QString issued;
    QPointer<MSheet> shown;
    QList<QPair<QString, MHandButton *>> controls;
    MBtn *depositBtn = nullptr;
    MText *errLine = nullptr;
};
