#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowButton.h"
#include "Shared/IconDef.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QPainter;
class QRect;
QT_END_NAMESPACE

class MIcon;
class MSpinner;
class MText;

// The small controls the expense pieces share, in one look: the soft pill button
// on a raised surface, the compact toolbar button, the button and the link inside
// a reading note, a choice row, the raised surface itself, and Escape handling.
//
//   auto *save = new ExpSoftBtn(QStringLiteral("שמירה"), [this] { save(); });
//   save->setWide(true);
//   save->setBusy(true);          // spinner first, clicks ignored, full opacity
//   new ExpEscape(sheet, [this] { close(); }); // plain Escape while the sheet shows
//
// Titles are Hebrew source texts, translated when drawn; a pick row's name is shown
// as given. Sizes live in EXP_CONTROLS (ExpControls.cpp).

// The raised surface: white with a soft double shadow in the light appearance, the
// flat `dark` colour in the dark one.
void expLift(QPainter &p, const QRectF &rect, qreal radius, const Color &dark);
// The box of that surface in a control's rectangle: a pixel in at the sides and the
// top, and room below for the far shadow's drop.
QRectF expLiftBox(const QRect &rect);

// The base of the four buttons: a row of an optional spinner, an optional icon and
// the title, drawn over a background the kind paints.
class ExpButton : public MHandButton
{
    Q_OBJECT

public:
    enum class Kind { Soft, Desk, Note, Link };

    ExpButton(Kind kind, const QString &title, std::function<void()> action, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setIcon(std::optional<IconDef> icon);
    void setBusy(bool busy);
    bool busy() const { return isBusy; }
    void setDisabled(bool disabled);
    bool disabled() const { return isDisabled; }
    void setWide(bool wide);   // soft: stretch to the width offered
    void setSmall(bool small); // soft: the compact size
    void setBlue(bool blue);   // note: the emphasised look

    // The opacity the button is drawn at (disabled soft 0.45, note 0.55).
    qreal opacity() const;
    bool spinnerShown() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoverUpdated(bool hovered) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    Kind kind;
    QHBoxLayout *row;
    MSpinner *spinner;
    MIcon *glyph;
    MText *text;
    std::optional<IconDef> icon;
    bool isBusy = false;
    bool isDisabled = false;
    bool isWide = false;
    bool isSmall = false;
    bool isBlue = false;
};

class ExpSoftBtn : public ExpButton
{
    Q_OBJECT
public:
    ExpSoftBtn(const QString &title, std::function<void()> action, QWidget *parent = nullptr)
        : ExpButton(Kind::Soft, title, std::move(action), parent) {}
};

class ExpDeskBtn : public ExpButton
{
    Q_OBJECT
public:
    ExpDeskBtn(const QString &title, std::function<void()> action, QWidget *parent = nullptr)
        : ExpButton(Kind::Desk, title, std::move(action), parent) {}
};

class ExpNoteBtn : public ExpButton
{
    Q_OBJECT
public:
    ExpNoteBtn(const QString &title, std::function<void()> action, QWidget *parent = nullptr)
        : ExpButton(Kind::Note, title, std::move(action), parent) {}
};

class ExpNoteLink : public ExpButton
{
    Q_OBJECT
public:
    ExpNoteLink(const QString &title, std::function<void()> action, QWidget *parent = nullptr)
        : ExpButton(Kind::Link, title, std::move(action), parent) {}
};

// A choice row: the name as given (13.6, semibold) and an optional translated
// description under it; the row lights up under the pointer.
class ExpPickRow : public MRowButton
{
    Q_OBJECT
public:
    ExpPickRow(const QString &name, std::optional<QString> desc, std::function<void()> action,
               QWidget *parent = nullptr);
};

// Runs an action when plain Escape is pressed anywhere in the application while
// `view` is shown, and keeps the key from going further (a sheet's own Escape
// included). Shift, Control, Alt or Meta with Escape, and every other key, pass.
// The filter is installed when the view shows and removed when it hides.
class ExpEscape : public QObject
{
    Q_OBJECT
public:
    ExpEscape(QWidget *view, std::function<void()> action);
    ~ExpEscape() override;

    bool installed() const { return watching; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setWatching(bool on);

    QPointer<QWidget> view;
    std::function<void()> action;
    bool watching = false;
};
