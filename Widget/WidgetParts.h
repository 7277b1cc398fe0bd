#pragma once

#include "WidgetFormat.h"

#include <QString>
#include <QUrl>
#include <QWidget>

// The pieces the widget's view is made of. Texts and shapes take their colours
// when they paint (WidgetColor::now()), so a switch of the scheme only repaints.

// One text in the widget's typeface, at the leading edge and centred vertically.
// Like every piece here but the links, it leaves clicks to the part it lies in.
// One line unless it wraps; a line too wide first shrinks (down to minScale of its
// size), then is cut at its end with "…".
class WText : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        qreal size = 12;
        qreal weight = 400;
        const WidgetColor *color = &WColor::ink1;
        qreal minScale = 1; // 1: never shrinks
        bool wrap = false;
        bool cut = true; // false: always its full width
    };

    WText(const QString &text, const Look &look, QWidget *parent = nullptr);

    QString text() const { return shown; }
    const WidgetColor &color() const { return *look.color; }
    // The text as it fits the width it has now: the size drawn and the text cut.
    QFont fittedFont() const;
    QString fittedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return look.wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shown;
    Look look;
};

// A part of the widget that opens a link when clicked, empty parts included.
// Tab reaches it (a ring marks it while it has the focus) and Return, Enter or
// Space opens the link; a screen reader hears a link named by the name it was
// given, else by the texts it holds.
class LinkArea : public QWidget
{
    Q_OBJECT

public:
    explicit LinkArea(const QUrl &link, QWidget *parent = nullptr);
    QUrl link() const { return target; }
    QString spokenName() const;
    // The focus ring shows: the focus came by Tab or Shift-Tab.
    bool ringShown() const { return hasFocus() && byKeys; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QUrl target;
    bool byKeys = false;
};

// A tile's icon square: a glyph on a rounded gradient.
class TileIcon : public QWidget
{
    Q_OBJECT

public:
    enum class Glyph { clock, arrowDownLeft };
    TileIcon(Glyph glyph, const WidgetColor &top, const WidgetColor &bottom, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph glyph;
    const WidgetColor &top;
    const WidgetColor &bottom;
};

// The round camera button, a link to a new expense from a photo.
class CameraButton : public LinkArea
{
    Q_OBJECT

public:
    CameraButton(const QString &label, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A divider strip.
class WLine : public QWidget
{
    Q_OBJECT

public:
    explicit WLine(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
