#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Desk/DeskCol.h"
#include "Desktop/Screens/RowAct.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;
class ClassesModel;
class ExpCategorySheet;
class MDeskTable;
class MField;
class MDeskPanelBtn;

// The expense classes with their tax section, the number of expenses in each and
// the shares recognised for income tax and deductible for VAT. A user who may
// record expenses adds a class by name in the side panel and opens a class in the
// category sheet. Read when the page is made; a failed read leaves a list already
// shown as it is.
class MClasses : public MDeskPage
{
    Q_OBJECT

public:
    MClasses(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MClasses() override;

    const std::optional<QList<ExpenseCategory>> &classes() const;
    const std::optional<QString> &error() const;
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

    ExpCategorySheet *sheet() const { return catSheet; }
    std::optional<ExpenseCategory> editing() const { return edit; }
    MField *nameField() const { return field; }
    MDeskPanelBtn *addButton() const { return addBtn; }

private:
    void redraw() override;
    MDeskTable *makeTable();
    void fillPanel(const QList<ExpenseCategory> &picked);
    void closeSheet(bool reload);
    void loadSections();

    AppModel &app;
    ModelPtr<ClassesModel> model;
    QString typed;
    std::optional<ExpenseCategory> edit;
    ExpCategorySheet *catSheet = nullptr;
    MField *field = nullptr;
    MDeskPanelBtn *addBtn = nullptr;
};
