#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QVariantAnimation;
namespace WizardSteps {
struct TypeSpread;
}

// One tile of the type step: the type's coloured icon badge, its title and an
// optional subtitle on a card, read out by their words. scale and opacity are the spread's: a new tile
// grows and fades in, the ghost of the "other" tile shrinks and fades out.
class WizTile : public MHandButton
{
    Q_OBJECT

public:
    WizTile(QString key, QString title, QString sub, QWidget *parent = nullptr);

    const QString &key() const { return typeKey; }
    QString title() const { return heading; }
    QString subtitle() const { return sub; }
    void setLook(qreal scale, qreal opacity);
    // A reader hears the type's name, the subtitle as the tile's description.
    QString spokenName() const override;
    qreal scale() const { return scaleNow; }
    qreal opacity() const { return opacityNow; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString typeKey;
    QString heading;
    QString sub;
    qreal scaleNow = 1;
    qreal opacityNow = 1;
};

// The tile grid: columns and tile width from its own width (WizardSteps::gridFor),
// rows 12 apart, tiles keyed by type so that a tile keeps its place and identity
// when the list around it changes. While a spread is active the new tiles fly
// out of the "other" tile's cell and its ghost fades away on it; with reduced
// motion the new tiles only fade in, together, and there is no ghost.
class WizTileGrid : public QWidget
{
    Q_OBJECT

public:
    explicit WizTileGrid(QWidget *parent = nullptr);

    // The tiles in order; tiles of keys no longer listed go, new keys are added.
    // Takes ownership of new tiles; a tile of a known key is kept and the given
    // one deleted.
    void setTiles(QList<WizTile *> list);
    QList<WizTile *> tiles() const { return order; }
    WizTile *tile(const QString &key) const { return byKey.value(key); }

    // Starts the spread of the tiles `from`…`from + count − 1` (which must be
    // listed already) out of the cell of index `from`; ghost is the copy of the
    // "other" tile drawn while it runs (owned by the grid; deleted when done).
    void spreadOut(const WizardSteps::TypeSpread &spread, WizTile *ghost);
    bool spreading() const { return !anims.isEmpty(); }
    WizTile *ghost() const { return ghostTile; }
    // The start offset of a new tile (for tests), or none when it is not moving.
    std::optional<QPointF> startOffset(const QString &key) const;

    qreal measuredWidth() const { return measured; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void widthChanged(qreal width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Flight
    {
        QPointF start;
        qreal progress = 0;
        bool reduce = false;
    };
    void relayout();
    void finish();

    QList<WizTile *> order;
    QHash<QString, WizTile *> byKey;
    QHash<QString, Flight> flights;
    QList<QVariantAnimation *> anims;
    QPointer<WizTile> ghostTile;
    QPointer<WizTile> heldFor; // the tile whose focus the grid holds while it is disabled
    int ghostFrom = 0;
    qreal measured = 0;
};
