#pragma once

#include "Core/data/models/RentalInput.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppModel;
class MRouter;

// The completion button of a lease draft ("השלמת הפרטים ›"): hands the draft to
// the rental form, which opens as a new lease and fills itself from it.
QWidget *mDraftDone(AppModel &app, MRouter &router, const RentalDraft &d);

// One lease saved with details missing, in its tenant's page: the address (or
// "שכירות"), a draft chip, what is missing and, for a user who may make drafts,
// the completion button; a hairline under it.
class MRentalDraftBox : public QWidget
{
    Q_OBJECT

public:
    MRentalDraftBox(AppModel &app, MRouter &router, const RentalDraft &d, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// How many months one payment covers: a chip per choice (none chosen for a
// count outside them); a click picks its months, the chosen one too.
class MEveryChips : public QWidget
{
    Q_OBJECT

public:
    MEveryChips(int cur, std::function<void(int)> pick, QWidget *parent = nullptr);
};

// The kind of a property: a chip per kind, and behind "other" a field for a kind
// of one's own (40 characters at most). `optional`: the chosen chip clicked
// again clears the kind.
class MKindChips : public QWidget
{
    Q_OBJECT

public:
    MKindChips(const QString &cur, bool optional, std::function<void(const QString &)> pick, QWidget *parent = nullptr);
};

// What a click on a kind chip picks, and what an edit of the free-kind field
// picks.
QString kindChipPick(const QString &key, const QString &cur, bool optional);
QString kindFieldPick(const QString &typed);
