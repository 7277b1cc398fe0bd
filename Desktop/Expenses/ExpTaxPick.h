#pragma once

#include "Core/data/api/TaxSection.h"
#include "Desktop/Components/MHandButton.h"

#include <QList>

#include <functional>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

class MText;

// The form-6111 section picker: the caption "section in form 6111 (optional)" over
// a select-like box showing expTaxLabel of the code; a click opens a menu of "no
// section", the bare code when the list does not resolve it (choosing it changes
// nothing), then one titled section per heading with its sections. The value is a
// code, 0 for none; onPick runs only when the user picks an entry.
class ExpTaxPick : public QWidget
{
    Q_OBJECT

public:
    explicit ExpTaxPick(QWidget *parent = nullptr);

    qint64 code() const { return value; }
    void setCode(qint64 code);
    void setSections(const QList<TaxSection> &sections);
    std::function<void(qint64)> onPick;

    // The menu as it would open now (built afresh each time), and the face's text.
    QMenu *menu();
    QString faceText() const;

private:
    void redraw();

    qint64 value = 0;
    QList<TaxSection> sections;
    MHandButton *face;
    MText *faceLabel;
    QMenu *open = nullptr;
};
