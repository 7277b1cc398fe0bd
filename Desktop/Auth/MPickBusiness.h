#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/auth/PickBusinessModel.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MBtn;
class MBusinessRow;
class MCard;
class MLogo;
class MText;

// The business picker, the whole window's content while the user must choose
// which business to work for: the logo, the question, a card with one row per
// business (in the application model's order, following its changes) and the
// sign-out link. A click asks the server to make that business the session's and
// then opens it; a refusal shows the server's message as a toast.
class MPickBusiness : public QWidget
{
    Q_OBJECT

public:
    explicit MPickBusiness(AppModel &app, QWidget *parent = nullptr);

    void pick(const QString &id);

    // The business whose selection runs now (its row spins), or nothing.
    const std::optional<QString> &busyId() const { return m->picking(); }
    QList<MBusinessRow *> rows() const { return list; }
    MBtn *exitButton() const { return exit; }
    MText *titleText() const { return title; }
    QWidget *column() const { return box; }

private:
    void rebuild();
    void render();

    AppModel &app;
    ModelPtr<PickBusinessModel> m;
    QWidget *box;
    MLogo *logo;
    MText *title;
    MCard *card;
    MBtn *exit;
    QList<MBusinessRow *> list;
};
