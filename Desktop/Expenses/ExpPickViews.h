#pragma once

#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/TypeScale.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class ExpPick;
class MText;
class MHandButton;
struct IconDef;

// The views of picking several received papers (the page decides what may be
// picked and what the actions do):
//   ExpTick      the round tick at a row's start: the pick number on accent blue,
//                an empty ring that invites a pick, or nothing (keeping its place);
//   ExpPickBar   in place of the page's top control while anything is picked:
//                leave, "נבחרו {0}", select or deselect all;
//   ExpPickMenu  the floating card of delete, approve and join; an inactive entry
//                is only dimmed and still runs its action;
//   ExpAskSheet  the confirmation before a deletion or a join.
struct ExpPickStyle
{
    qreal tick = 24;
    qreal tickRing = 2;
    Type::Face tickNumber = Type::compact.at(Type::SEMIBOLD);
    qreal barGap = 10;
    qreal leaveIcon = 20;
    qreal leaveBox = 28;
    Type::Face count = Type::largeTitle.at(Type::BOLD);
    Type::Face all = Type::choice.at(Type::SEMIBOLD);
    int allPadV = 6;
    int allPadH = 2;
    qreal entryWidth = 84;
    qreal entryIcon = 22;
    Type::Face entryText = Type::compact.at(Type::MEDIUM);
    qreal entryLineGap = 3;
    qreal entryTop = 7;
    qreal entryBottom = 6;
    qreal entryGap = 2;
    qreal menuPad = 6;
    qreal menuRadius = 22;
    qreal menuBelow = 16;
    qreal dimmed = 0.55;
    qreal shadowBlur = 12;
    qreal shadowDown = 8;
    qreal shadowAlpha = 0.34;
    qreal askWidth = 440;
    Type::Face askLine = Type::caption;
    int askLineTop = 14;
    int askButtonGap = 9;
};
const ExpPickStyle &EXP_PICK();

class ExpTick : public QWidget
{
    Q_OBJECT

public:
    explicit ExpTick(QWidget *parent = nullptr);
    void set(int number, bool shown, bool hover);
    int number() const { return num; }
    // Drawn at all (a tick with no number and not shown keeps its place, blank).
    bool visibleMark() const { return shown || num >= 1; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int num = 0;
    bool shown = false;
    bool hover = false;
};

class ExpPickBar : public QWidget
{
    Q_OBJECT

public:
    ExpPickBar(ExpPick &pick, QWidget *parent = nullptr);
    void setAll(QStringList all);
    MText *countText() const { return count; }
    MText *allText() const { return allLabel; }
    MHandButton *leaveButton() const { return leave; }
    MHandButton *allButton() const { return allBtn; }

private:
    void follow();

    ExpPick &pick;
    QStringList ids;
    MHandButton *leave;
    MText *count;
    MHandButton *allBtn;
    MText *allLabel;
};

class ExpPickEntry : public QAbstractButton
{
    Q_OBJECT

public:
    ExpPickEntry(const IconDef &icon, const QString &text, bool danger, QWidget *parent = nullptr);
    void setActive(bool active);
    bool active() const { return on; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    const IconDef &icon;
    QString source; // the Hebrew name, translated when painted
    bool danger;
    bool on = true;
};

class ExpPickMenu : public QWidget
{
    Q_OBJECT

public:
    ExpPickMenu(std::function<void()> onDelete, std::function<void()> onOk, std::function<void()> onJoin,
                QWidget *parent = nullptr);
    void setOkOn(bool on);
    void setJoinOn(bool on);
    ExpPickEntry *deleteEntry() const { return del; }
    ExpPickEntry *okEntry() const { return ok; }
    ExpPickEntry *joinEntry() const { return join; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ExpPickEntry *del;
    ExpPickEntry *ok;
    ExpPickEntry *join;
};

class ExpAskSheet : public MSheet
{
    Q_OBJECT

public:
    // title and yes are translation keys; line is shown as given.
    ExpAskSheet(const QString &title, const QString &line, const QString &yes, bool danger,
                std::function<void()> onYes, std::function<void()> onNo, QWidget *layer);
    QAbstractButton *yesButton() const { return yesBtn; }
    QAbstractButton *noButton() const { return noBtn; }

private:
    QAbstractButton *yesBtn;
    QAbstractButton *noBtn;
};
