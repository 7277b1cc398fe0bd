#pragma once

#include "Core/ui/home/HomeRules.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/TitleTile.h"
#include "Desktop/Screens/RowAct.h"
#include "Shared/Icon.h"

#include <QLineEdit>
#include <QPointer>
#include "Desktop/Screens/RowAct.h"

#include <QWidget>

#include <functional>
#include <optional>

class MBtn;
class MHandButton;
class MText;

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QPainter;
class QVariantAnimation;
QT_END_NAMESPACE

// The pieces the home cards share (besides the gradient icon tile): the "דוגמה" chip, the
// empty-search line, the compact result row, the search field and the card head.

// The home's cards and figure tiles stand on the page's background, and cover
// most of the page. Each paints the corners its rounding leaves in that
// background itself and is marked opaque, so that the window fills none of its
// area before it covers it.
void standOnPage(QWidget *piece);
void paintPageCorners(QPainter &p, const QRect &r, qreal radius);

// A card of the home's column (standOnPage).
class MHomeCard : public MCard
{
    Q_OBJECT

public:
    explicit MHomeCard(qreal padding, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The "דוגמה" chip beside a title that shows sample data.
class MSampleChip : public QWidget
{
    Q_OBJECT

public:
    explicit MSampleChip(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The line a card shows in place of its rows when a search finds nothing.
MText *homeEmpty(const QString &text);

// A compact row: a name over an optional detail at the leading edge, a trailing
// column, and the card's fill while hovered or chosen by the keyboard.
class MQRow : public MRowButton
{
    Q_OBJECT

public:
    MQRow(const QString &name, const std::optional<QString> &detail, bool picked, std::function<void()> action,
          QWidget *trailing, QWidget *parent = nullptr);

    MText *nameText() const { return nameLine; }
    QWidget *trailing() const { return trailingColumn; }
    // A reader hears a row of the card's list, selected while the keyboard picks it.
    Speaks speaks() const override { return Speaks::listItem; }
    bool spokenOn() const override { return picked(); }
    // Puts the hover action bar on the row; the name lines and the trailing
    // column give way where its buttons cover them.
    void setRowActs(const QString &id, qreal endPad, std::function<RowActs()> acts);

private:
    MText *nameLine;
    MText *detailLine = nullptr;
    QWidget *trailingColumn = nullptr;
};

// The search field of a card's title row: a text field over an underline that
// sweeps in from the leading edge and takes focus 60 ms after it appears. It
// handles Down, Up, Return and Escape itself (cardSearchKey) and tells the card
// every change of the search state.
class MHomeSearch : public QLineEdit
{
    Q_OBJECT

public:
    MHomeSearch(const CardSearch &state, const QString &hint, QWidget *parent = nullptr);
    ~MHomeSearch() override;

    const CardSearch &state() const { return s; }
    // The number of rows the card lists now, for the arrow keys and Return.
    void setFound(qint64 found) { count = found; }
    // 0…1 of the reveal.
    qreal revealed() const { return reveal; }

Q_SIGNALS:
    void stateChanged();
    void picked(qint64 index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clipToReveal();

    CardSearch s;
    qint64 count = 0;
    qreal reveal = 0;
    bool drawn = false;
    QVariantAnimation *sweep;
};

// The head row of the clients and documents cards: tile, title (a button), the
// sample chip, the search toggle, then the search field while open, else the
// card's action button. The search state lives with the home screen; the head
// tells it every change through `changed`.
class MCardTitle : public QWidget
{
    Q_OBJECT

public:
    struct Spec
    {
        QString title;
        const IconDef *icon = nullptr; // one of the catalogue's (Icons::…)
        Color bottom;
        Color top;
        bool chip = false;
        std::optional<QString> button;
        QString hint;
        QString label;
        std::function<void(qint64)> pick;
        std::function<void()> open;
        std::function<void()> action;
    };

    MCardTitle(Spec spec, const CardSearch &search, QWidget *parent = nullptr);

    const CardSearch &search() const { return s; }
    void setFound(qint64 found);
    void setChip(bool chip);
    MHomeSearch *field() const { return edit; }
    MHandButton *toggle() const { return toggler; }
    MBtn *actionButton() const { return button; }

Q_SIGNALS:
    void changed();

private:
    void rebuildEnd();

    Spec spec;
    CardSearch s;
    qint64 found = 0;
    QHBoxLayout *row;
    QWidget *chipView;
    MHandButton *toggler;
    QPointer<MHomeSearch> edit;
    QPointer<MBtn> button;
    QPointer<QWidget> spacer;
};
