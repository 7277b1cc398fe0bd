#pragma once

#include "Core/ui/cases/CaseTexts.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MText;
class QFont;
class QPainter;

// The small pieces every lawyers' screen is drawn from: the status chip, the
// progress track, the row of a case's lists, the clock's play button and the
// figure tile. Colours come from the lawyers' colours (W::lw()) and the shared
// palette.

// The colours of a chip's tone: its fill and its ink.
const Color &lwToneFill(CaseTone tone);
const Color &lwToneInk(CaseTone tone);

// A chip: the text (shown as given) on a capsule of its tone, at its own size.
class MCaseChip : public QWidget
{
    Q_OBJECT

public:
    MCaseChip(QString text, CaseTone tone, QWidget *parent = nullptr);

    const QString &text() const { return label; }
    CaseTone tone() const { return look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString label;
    CaseTone look;
};

// A chip's size and the chip itself drawn into a box (rows of the painted tables).
QSize caseChipSize(const QString &text);
void casePaintChip(QPainter &p, const QRectF &box, const QString &text, CaseTone tone);

// A progress bar 6 high across the width offered: the fill (pct clamped to
// 0…1) grows from the leading edge of the interface language.
class MCaseTrack : public QWidget
{
    Q_OBJECT

public:
    MCaseTrack(double pct, bool warn, QWidget *parent = nullptr);

    double pct() const { return fraction; }
    bool warn() const { return warning; }
    // The width of the fill as painted now, and its leading side.
    QRectF fillRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double fraction;
    bool warning;
};

// One line of a case's lists: the title (muted with a tag after it) over the
// second line, the amount with the chip and the note, an optional view after
// them, and the delete circle when a delete is given.
struct MCaseRowSpec
{
    QString title;
    QString sub;
    std::optional<QString> amount;
    Color amountColor;
    std::optional<CaseChipText> chip;
    std::optional<QString> note;
    QWidget *trailing = nullptr;
    std::function<void()> onDelete;
    std::optional<QString> tag; // a Hebrew source, translated when shown
};
QWidget *caseRow(const MCaseRowSpec &spec);
// The same row drawn into a box (the painted lists), as caseRow lays out its
// title, second line, amount and note, each text on one line cut at its end (a
// chip, tag, trailing view or delete is not drawn); and the height of such a row.
int caseRowHeight(const MCaseRowSpec &spec);
void casePaintRow(QPainter &p, const QRectF &box, const MCaseRowSpec &spec, bool rtl);

// The round play button of the work clock; the stop sign while it runs.
class MCasePlay : public MHandButton
{
    Q_OBJECT

public:
    MCasePlay(bool on, std::function<void()> onClick, QWidget *parent = nullptr);

    bool on() const { return running; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool running;
};

// The round remove button of the lawyers' rows: a cross on a soft circle,
// with its help text (given translated).
class MCaseRemove : public MHandButton
{
    Q_OBJECT

public:
    explicit MCaseRemove(const QString &help, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The play button's side, and the button drawn into a box.
int casePlaySize();
void casePaintPlay(QPainter &p, const QRectF &box, bool running);

// A figure tile: the title, the amount in its colour and the note, on the card
// colour, as wide as offered.
QWidget *caseFig(const QString &title, const QString &amount, const Color &amountColor,
                const std::optional<QString> &note);
// The face of a figure tile's amount.
QFont caseFigAmountFont();

// A sheet drawn again for a choice made from the keyboard keeps the focus on the
// control that had it: the name of the named control holding the focus inside
// `within` (empty when the focus is elsewhere), and the focus given to the visible
// control of that name inside `within` once it is drawn again.
QString caseFocusedName(const QWidget *within);
void caseRefocus(QWidget *within, const QString &name);
