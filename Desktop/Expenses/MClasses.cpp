/*
 * Shows the expense classes as a table with a side panel and an edit sheet, all drawn from the
 * state held in ClassesModel. The model's signals and a change of the signed-in user lead to
 * redraw(), which picks between loading, error, empty and table, then fills the panel and
 * publishes the count, the row actions and the chosen ids. The panel is rebuilt only when a key
 * made of its contents changes, so a name being typed survives ordinary redraws. Adding a class or
 * closing the sheet after a save reads the list again instead of patching it here.
 */
#include "Desktop/Expenses/MClasses.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/expenses/ClassesModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/ExpCategorySheet.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct ClassesStyle
{
    qreal codeWidth = 80;
    qreal taxWidth = 130;
    qreal vatWidth = 120;
    qreal countWidth = 90;
    int addGap = 8;
    qreal offOpacity = 0.5;
    Type::Face addTitle = Type::deskBody.at(Type::HEAVY);
};

// Built at the first call and shared afterwards, so the Type values it copies are read then and
// not during static initialisation.
const ClassesStyle &classesStyle()
{
    static const ClassesStyle s;
    return s;
}

} // namespace

MClasses::MClasses(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::classes).title(), parent), app(app), model(new ClassesModel(app))
{
    connect(model.get(), &ClassesModel::classesChanged, this, &MClasses::redraw);
    // The tax label in the panel is made from the sections, which are not part of the panel key.
    // Without forgetting the panel first, fillPanel() would find the key unchanged and keep the
    // old label.
    connect(model.get(), &ClassesModel::sectionsChanged, this, [this] {
        forgetPanel();
        redraw();
    });
    addNote(QStringLiteral("הסיווגים של ההוצאות, וכמה מהן מוכר למס ולמע״מ"));
    connect(&app, &AppModel::meChanged, this, [this] {
        forgetPanel();
        redraw();
    });
    // Drawn once before the reads are started, so the page shows its loading state while there is
    // neither a list nor an error.
    redraw();
    load();
    loadSections();
}

MClasses::~MClasses()
{
    // The sheet's callbacks capture this page, so it goes while the page's members still exist
    // rather than later with the child widgets. Deleting null does nothing.
    delete catSheet;
}

void MClasses::load()
{
    model->load();
}

void MClasses::loadSections()
{
    model->loadSections();
}

const std::optional<QList<ExpenseCategory>> &MClasses::classes() const
{
    return model->classes();
}

const std::optional<QString> &MClasses::error() const
{
    return model->error();
}

bool MClasses::mayEdit() const
{
    return app.hasPermission(QStringLiteral("expenses.edit"));
}

void MClasses::setNewName(const QString &name)
{
    // Also ends the echo: setText() below makes the field report its text back to this method,
    // which then finds it equal to typed. For that, typed has to be stored before the field is
    // touched.
    if (name == typed)
        return;
    typed = name;
    if (field && field->text() != name)
        field->setText(name);
    if (addBtn) {
        // A name of spaces alone counts as empty and leaves the button off. The cast below relies
        // on fillPanel() having put an opacity effect on each add button it makes.
        const bool on = !typed.trimmed().isEmpty();
        addBtn->setEnabled(on);
        static_cast<QGraphicsOpacityEffect *>(addBtn->graphicsEffect())->setOpacity(on ? 1 : classesStyle().offOpacity);
    }
}

void MClasses::add()
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    // The page may be closed before the answer comes, so the callback holds a guarded pointer and
    // does nothing once the page is gone.
    model->add(name, [self = QPointer<MClasses>(this)] {
        if (!self)
            return;
        self->setNewName(QString());
        self->load();
    });
}

RowAct MClasses::editAct(const ExpenseCategory &cat)
{
    // The action keeps its own copy of the class, so it stays valid when a reload replaces the
    // list.
    return RowAct{QStringLiteral("catedit"), QStringLiteral("עריכה"), Icons::Edit(), false,
                  [this, cat] { openEdit(cat); }};
}

void MClasses::openEdit(const ExpenseCategory &cat)
{
    // Checked here because a row opened from the table comes straight to this method without
    // asking for the permission.
    if (!mayEdit())
        return;
    // At most one sheet exists: an earlier one is closed first, without a reload. Of the two
    // callbacks below, the first closes only and the second closes and reads the list again.
    closeSheet(false);
    edit = cat;
    catSheet = new ExpCategorySheet(app, cat, [this] { closeSheet(false); }, [this] { closeSheet(true); }, this);
}

void MClasses::closeSheet(bool reload)
{
    edit.reset();
    if (catSheet) {
        // This can run inside one of the sheet's own callbacks, so the sheet is deleted on a later
        // turn. The pointer is cleared at once, so sheet() no longer returns it.
        catSheet->deleteLater();
        catSheet = nullptr;
    }
    if (reload)
        load();
}

QList<ExpenseCategory> MClasses::chosen() const
{
    QList<ExpenseCategory> out;
    if (!model->classes())
        return out;
    // Selected ids are matched against the loaded list: an id that has left the list drops out,
    // and the result follows the list's order, not the order of selection.
    const QSet<QString> picks = sel();
    for (const ExpenseCategory &c : *model->classes()) {
        if (picks.contains(c.id))
            out.append(c);
    }
    return out;
}

QString MClasses::shareText(const Decimal &share)
{
    // The share is taken as a percentage already; nothing is multiplied by 100.
    return plain(share) + u'%';
}

QList<DeskCol<ExpenseCategory>> MClasses::columns()
{
    const ClassesStyle &st = classesStyle();
    // A selected row gets no colour of its own, which leaves the choice to the cell. The palette
    // is read at each call, not when the columns are made.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<ExpenseCategory>> cols;
    // Compared by the translated name, the same text the cell shows, so the order fits the
    // language in use.
    cols.append({QStringLiteral("name"), QStringLiteral("סיווג"), std::nullopt, false,
                 [](const ExpenseCategory &a, const ExpenseCategory &b) { return I18n::t(a.name) < I18n::t(b.name); },
                 std::nullopt,
                 [](const ExpenseCategory &c, bool) {
                     return DeskCell(I18n::t(c.name), std::nullopt, Type::deskBody.px, Type::MEDIUM);
                 }});
    cols.append({QStringLiteral("code"), QStringLiteral("סעיף"), st.codeWidth, false,
                 [](const ExpenseCategory &a, const ExpenseCategory &b) {
                     // A class without a tax code sorts as 0 although its cell is blank: none, 3
                     // and 10 come in that order.
                     return a.taxCode.value_or(0) < b.taxCode.value_or(0);
                 },
                 std::nullopt,
                 [soft](const ExpenseCategory &c, bool selected) {
                     return DeskCell(c.taxCode ? QString::number(*c.taxCode) : QString(), soft(selected),
                                     Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("tax"), QStringLiteral("מוכר למס הכנסה"), st.taxWidth, true,
                 [](const ExpenseCategory &a, const ExpenseCategory &b) { return a.taxShare < b.taxShare; }, std::nullopt,
                 [soft](const ExpenseCategory &c, bool selected) {
                     return DeskCell(shareText(c.taxShare), soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("vat"), QStringLiteral("מע״מ לניכוי"), st.vatWidth, true,
                 [](const ExpenseCategory &a, const ExpenseCategory &b) { return a.vatShare < b.vatShare; }, std::nullopt,
                 [soft](const ExpenseCategory &c, bool selected) {
                     return DeskCell(shareText(c.vatShare), soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // Counts are compared as numbers, so 9 comes before 10; the text in the cell would put 10
    // first.
    cols.append({QStringLiteral("count"), QStringLiteral("הוצאות"), st.countWidth, true,
                 [](const ExpenseCategory &a, const ExpenseCategory &b) { return a.count < b.count; }, std::nullopt,
                 [](const ExpenseCategory &c, bool) {
                     return DeskCell(QString::number(c.count), std::nullopt, Type::deskBody.px, Type::deskBody.weight,
                                     true);
                 }});
    return cols;
}

void MClasses::fillPanel(const QList<ExpenseCategory> &picked)
{
    const ClassesStyle &st = classesStyle();
    const bool may = mayEdit();
    // The key holds the shown values of each picked class, with -1 for a missing tax code so that
    // it differs from a code of 0. Class 7 named Fuel without a code begins 7:Fuel:-1. The
    // permission and the language are added because they change the panel too.
    QStringList keyParts;
    for (const ExpenseCategory &c : picked)
        keyParts.append(c.id + u':' + c.name + u':' + QString::number(c.taxCode.value_or(-1)) + u':' +
                        c.taxShare.toString() + u':' + c.vatShare.toString() + u':' + QString::number(c.count));
    const QString key = keyParts.join(u',') + u'|' + QString::number(may) + u'|' + I18n::lang();
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    // Both pointed into the panel just cleared. They stay null when the user may not edit, and
    // setNewName() tests them.
    field = nullptr;
    addBtn = nullptr;
    if (picked.size() == 1) {
        const ExpenseCategory c = picked.first();
        panel->addWidget(new MDeskPanelHead(I18n::t(c.name), QString(), Icons::ItemLines()));
        auto *box = new MDeskKVBox;
        box->addWidget(new MDeskKV(QStringLiteral("סעיף"), expTaxLabel(c.taxCode, model->sections())));
        box->addWidget(new MDeskKV(QStringLiteral("מוכר למס הכנסה"), shareText(c.taxShare)));
        box->addWidget(new MDeskKV(QStringLiteral("מע״מ לניכוי"), shareText(c.vatShare)));
        box->addWidget(new MDeskKV(QStringLiteral("הוצאות"), QString::number(c.count)));
        panel->addWidget(box);
        if (may)
            panel->addWidget(new MDeskPanelBtn(QStringLiteral("עריכה"), true, false, Icons::Edit(),
                                               [this, c] { openEdit(c); }));
    }
    if (!may)
        return;
    auto *group = new QWidget;
    auto *stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, picked.size() == 1 ? st.addGap : 0, 0, 0);
    stack->setSpacing(st.addGap);
    stack->addWidget(Kit::text(QStringLiteral("סיווג חדש"), st.addTitle, W::c().ink));
    field = new MField(std::nullopt, QStringLiteral("שם הסיווג החדש"));
    field->setObjectName(QStringLiteral("classname"));
    field->setText(typed);
    connect(field, &MField::textChanged, this, &MClasses::setNewName);
    stack->addWidget(field);
    addBtn = new MDeskPanelBtn(QStringLiteral("הוספה"), true, false, Icons::Plus(), [this] { add(); });
    addBtn->setObjectName(QStringLiteral("classadd"));
    addBtn->setGraphicsEffect(new QGraphicsOpacityEffect(addBtn));
    stack->addWidget(addBtn);
    panel->addWidget(group);
    // typed is emptied first because setNewName() returns early on an equal name. With "Fuel"
    // kept, the call sees a change and turns the button on; with an empty name it returns at once,
    // so the button is turned off by hand below.
    const QString keep = typed;
    typed.clear();
    setNewName(keep);
    if (keep.isEmpty()) {
        addBtn->setEnabled(false);
        static_cast<QGraphicsOpacityEffect *>(addBtn->graphicsEffect())->setOpacity(st.offOpacity);
    }
}

MDeskTable *MClasses::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("classes"));
    t->setCols(columns());
    t->setOpen<ExpenseCategory>([this](const ExpenseCategory &c, bool) { openEdit(c); });
    t->setMenu<ExpenseCategory, RowAct>([this](const QList<ExpenseCategory> &rows) {
        if (rows.size() != 1 || !mayEdit())
            return RowActs();
        return RowActs{editAct(rows.first())};
    });
    return t;
}

void MClasses::redraw()
{
    // An error is looked at only while there is no list. Returning here leaves the panel and the
    // published state untouched.
    if (!model->classes()) {
        if (model->error())
            showError(*model->error());
        else
            showLoading();
        return;
    }
    const QList<ExpenseCategory> picked = chosen();
    if (model->classes()->isEmpty()) {
        showEmpty(QStringLiteral("אין מה להציג"));
    } else {
        MDeskTable *t = tableFor([this] { return makeTable(); });
        t->setRows(*model->classes());
        t->setSel(sel());
    }
    // Filled for an empty list as well, so that the first class can be added.
    fillPanel(picked);
    RowActs acts;
    if (mayEdit() && picked.size() == 1)
        acts.append(editAct(picked.first()));
    QStringList ids;
    for (const ExpenseCategory &c : picked)
        ids.append(c.id);
    publish(I18n::plural(model->classes()->size(), QStringLiteral("סיווג אחד"), QStringLiteral("{0} סיווגים")), std::nullopt, acts, ids.join(u','));
}
