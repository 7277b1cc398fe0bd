#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/TypeScale.h"

#include <QString>
#include <QWidget>

#include <functional>

class MFloatField;
class QVBoxLayout;
struct IconDef;
struct MTintPair;

// The pieces of the business settings page and its layers: the sizes, the
// titled boxes of the form, the floating fields, the read-only identity fields
// and the blue row.
namespace BusinessKit {

struct BusinessStyle
{
    qreal logo = 60;
    qreal tileRadius = 12;
    qreal blueRowRadius = 16; // the blue row's wash
    Type::Face letter{22.1, Type::HEAVY};
    Type::Face name{16.83, Type::HEAVY};
    Type::Face legal = Type::caption;
    Type::Face note = Type::caption;
    Type::Face hint = Type::footnote;
    Type::Face boxTitle = Type::headline.at(Type::BOLD);
    Type::Face lockedLabel{10.2, Type::REGULAR};
    Type::Face lockedValue = Type::body;
    Type::Face rowTitle{13.175, Type::HEAVY};
    Type::Face rowSub = Type::small.at(Type::REGULAR);
    Type::Face cardTitle = Type::headline.at(Type::HEAVY);
    Type::Face leave = Type::body.at(Type::SEMIBOLD);
    Type::Face sheetText = Type::caption;
    Type::Face offName = Type::control.at(560);
    Type::Face offTax = Type::compact;
    Type::Face saveError = Type::caption; // a save's failure, over the button
    qreal boxRadius = 14;
    int side = 16;
    int headerBelow = 26;
    int gap = 14;
    int saveAbove = 18;
    int fieldGap = 18;
    int zipWidth = 150;
    qreal sheetWidth = 440;
    int pairTop = 14;     // between two fields side by side, aligned at their tops
    int pairCentre = 10;  // between two controls side by side, centred
    int lockGap = 6;      // between the lock and the value it keeps
    int boxTop = 14;
    int boxBottom = 16;
    int boxHeadGap = 12;  // between a box's tile and its title
    int boxHeadBelow = 20; // under a box's head, over its first field
    int rowPadY = 14;     // over and under a blue row's texts
    int rowLines = 4;     // between a blue row's title and sub-line
    int logoGap = 16;     // between the logo and the business's names
    int nameLines = 4;    // between the business's name lines
    int lockedLines = 4;  // between a locked field's label and its value
    qreal lockIcon = 14;  // the lock before a locked value
    int activityGap = 8;  // between the activity field and its note
    int saveErrorBelow = 8; // between a save's failure and the button
};
inline const BusinessStyle BIZ;

QWidget *vstack(int spacing);
QVBoxLayout *vbox(QWidget *w);
// Two widgets side by side, 10 apart (14 for the identity fields).
QWidget *pair(QWidget *first, QWidget *second, Qt::Alignment align = Qt::AlignVCenter);
// A floating field on the card colour; `set` gets every edit.
MFloatField *floatField(const QString &label, const QString &text, const char *name,
                        std::function<void(const QString &)> set);
// A read-only identity field: the label over the lock and the value as given.
QWidget *locked(const QString &label, const QString &value);

// A titled box of the form: the icon tile and the title, then its items 18 apart.
class SetBox : public QWidget
{
    Q_OBJECT

public:
    SetBox(const QString &title, const IconDef &icon, const MTintPair &tint, QWidget *parent = nullptr);
    void add(QWidget *item);
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *items;
};

// The licensed-dealer row: a title blue line over its sub-line on the blue wash.
class BlueRow : public MHandButton
{
    Q_OBJECT

public:
    BlueRow(const QString &title, const QString &sub, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace BusinessKit
