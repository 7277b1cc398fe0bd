#pragma once

#include "Core/data/records/Business.h"
#include "Desktop/Components/MHandButton.h"

class MSpinner;
class MText;

// One business of the picker: a blue 34-point tile with the first character of
// the business's name, the name and, under it, the legal name (when it differs)
// and the role; a small spinner at the trailing side while its selection runs.
// Names come from the server and are shown as they are. The whole row clicks and
// lights up under the pointer.
class MBusinessRow : public MHandButton
{
    Q_OBJECT

public:
    explicit MBusinessRow(const BusinessRef &ref, QWidget *parent = nullptr);

    const BusinessRef &business() const { return ref; }
    void setBusy(bool busy);
    bool busy() const;

    // The tile's letter: the first character (a whole grapheme) of the name.
    static QString initialOf(const QString &name);
    QString initial() const { return letter; }
    MText *nameText() const { return name; }
    MText *descText() const { return desc; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BusinessRef ref;
    QString letter;
    QWidget *tile;
    MText *name;
    MText *desc;
    MSpinner *spinner;
};
