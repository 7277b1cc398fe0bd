#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Expense.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QSlider;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class ExpButton;
class MHandButton;
class MSheet;
class MText;

// Sends an expense's items to the catalog with a sale price: a markup (slider,
// 0–100 %) and a rounding of the agorot (four chips), up to three worked examples
// and a note whether the prices include VAT. The choices start from the stored
// "catalog_pct" and "catalog_round" and are stored again on save; save hands them
// with the VAT rate to onSave and leaves closing to the caller. Escape closes.
class ExpCatalogSheet : public QObject
{
    Q_OBJECT

public:
    ExpCatalogSheet(AppModel &app, QList<ExpenseItem> items,
                    std::function<void(int, QString, std::optional<Decimal>)> onSave, std::function<void()> onClose,
                    QWidget *layer);
    ~ExpCatalogSheet() override;

    void setPct(int pct);
    void setRound(const QString &key);
    void save();

    int pct() const { return percent; }
    QString round() const { return key; }
    std::optional<Decimal> rate() const;
    // The examples as drawn: name, cost, sale (at most three rows).
    QList<QStringList> examples() const;
    MSheet *sheet() const { return frame; }
    QList<MHandButton *> chips() const { return chipButtons; }

private:
    void redraw();

    AppModel &app;
    QList<ExpenseItem> items;
    std::function<void(int, QString, std::optional<Decimal>)> onSave;
    MSheet *frame;
    QSlider *slider;
    MText *percentText;
    QWidget *chipRow;
    QVBoxLayout *exampleBox;
    QList<MHandButton *> chipButtons;
    int percent = 30;
    QString key;
};
