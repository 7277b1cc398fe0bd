#pragma once

#include "Core/TaskScope.h"
#include "Core/data/models/Expense.h"
#include "Mac/DeskTable/DeskCol.h"
#include "Mac/Shell/RowAct.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class ExpCategorySheet;
class MDeskList;
class MDeskTable;
class MField;
class MDeskPanelBtn;
class MRouter;
struct TaxSection;

// The expense classes with their tax section, the number of expenses in each and
// the shares recognised for income tax and deductible for VAT. A user who may
// record expenses adds a class by name in the side panel and opens a class in the
// category sheet. Read when the page is made; a failed read leaves a list already
// shown as it is.
class MClasses : public QWidget
{
    Q_OBJECT

public:
    MClasses(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MClasses() override;

    const std::optional<QList<ExpenseCategory>> &classes() const { return list; }
    const std::optional<QString> &error() const { return failure; }
    QSet<QString> sel() const { return picks; }
    void setSel(const QSet<QString> &sel);
    QList<ExpenseCategory> chosen() const;
    bool mayEdit() const;

    QString newName() const { return typed; }
    void setNewName(const QString &name);
    void load();
    void add();
    RowAct editAct(const ExpenseCategory &cat);
    void openEdit(const ExpenseCategory &cat);

    static QList<DeskCol<ExpenseCategory>> columns();
    static QString shareText(const Decimal &share);

    QString subText() const { return sub; }
    QWidget *content() const;
    MDeskList *frame() const { return desk; }
    ExpCategorySheet *sheet() const { return catSheet; }
    std::optional<ExpenseCategory> editing() const { return edit; }
    MField *nameField() const { return field; }
    MDeskPanelBtn *addButton() const { return addBtn; }

private:
    void redraw();
    void fillPanel(const QList<ExpenseCategory> &picked);
    void closeSheet(bool reload);
    void loadSections();

    AppModel &app;
    MRouter &router;
    MDeskList *desk;
    MDeskTable *table = nullptr;
    std::optional<QList<ExpenseCategory>> list;
    std::optional<QString> failure;
    QList<TaxSection> sections;
    QString typed;
    QSet<QString> picks;
    std::optional<ExpenseCategory> edit;
    ExpCategorySheet *catSheet = nullptr;
    MField *field = nullptr;
    MDeskPanelBtn *addBtn = nullptr;
    QString sub;
    QString panelKey;
    TaskScope tasks;
};
