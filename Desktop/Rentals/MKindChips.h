#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class MChoiceChip;
class MField;

// The property-kind chips: one chip for each unit kind, the current one picked.
// A kind that is not one of the five named ones ("other" or a typed kind) picks
// the "אחר" chip and shows the field "סוג הנכס (לא חובה)" with the typed kind;
// typing there picks its first 40 characters, trimmed ("other" for nothing).
// With `optional`, a click on the picked chip picks the empty kind. The owner
// calls setCur() with the kind it keeps after each pick.
//
//     auto *kinds = new MKindChips(input.kind, false, [this](const QString &k) { pickKind(k); });
class MKindChips : public QWidget
{
    Q_OBJECT

public:
    MKindChips(QString cur, bool optional, std::function<void(const QString &)> pick, QWidget *parent = nullptr);

    const QString &cur() const { return current; }
    void setCur(const QString &kind);
    MChoiceChip *chip(const QString &key) const;
    MField *customField() const { return custom; }

private:
    void tap(const QString &key);
    void sync();

    QString current;
    bool optional;
    std::function<void(const QString &)> pick;
    QList<MChoiceChip *> chips;
    MField *custom;
};
