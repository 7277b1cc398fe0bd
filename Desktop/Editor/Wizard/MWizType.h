#pragma once

#include "Core/data/records/Catalog.h"
#include "Core/ui/editor/WizardSteps.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MRouter;
class MScreen;
class MSpinner;
class MText;
class WizTypeModel;
class WizTile;
class WizTileGrid;

// The wizard's type step: who the document is for (with a link back to the
// client step), then the business's document types as a grid of tiles: the
// primary types of its entity, and one "other" tile that spreads out into the
// remaining types. Choosing a tile creates the draft and replaces this step, in
// the same tab, by the editor of the new draft. The step keeps only view state
// (show all, the spread, the grid's width) over its WizTypeModel.
class MWizType : public QWidget
{
    Q_OBJECT

public:
    MWizType(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MWizType() override;

    WizTypeModel &model() const { return *m; }
    // The tiles' keys in grid order, and a tile by key (nullptr when absent).
    QStringList tileKeys() const;
    WizTile *tile(const QString &key) const;
    WizTileGrid *grid() const { return tiles; }
    bool showingAll() const { return showAll; }
    const std::optional<WizardSteps::TypeSpread> &spread() const { return spreadAt; }
    QString clientText() const;
    QString errorText() const;

    // The tile actions.
    void create(const DocType &type);
    void openOther(int from, int count);

private:
    void redraw();

    AppModel &app;
    MRouter &router;
    WizTypeModel *m;
    MText *clientName;
    WizTileGrid *tiles;
    MText *error;
    MSpinner *spinner;
    bool showAll = false;
    std::optional<WizardSteps::TypeSpread> spreadAt;
};
