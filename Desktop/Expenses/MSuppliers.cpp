/*
 * Draws the page of suppliers as a sortable table with a side panel of figures. Showing the page
 * starts a read in the model and hiding it stops the model; the model's change signal leads to
 * redraw(), which reads the model again and rebuilds the rows and the panel. Row keys are
 * positions in the model's list, and picked() turns the selected keys back into suppliers, so
 * redraw() and picked() have to number the rows alike. fillPanel() relies on redraw() having
 * checked that a list is there.
 */
#include "Desktop/Expenses/MSuppliers.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/expenses/SuppliersModel.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

namespace {

// Widths of the columns that have a fixed one; the name column passes no width at all.
struct SuppliersStyle
{
    qreal taxWidth = 120;
    qreal catWidth = 170;
    qreal countWidth = 80;
    qreal netWidth = 120;
};

const SuppliersStyle &suppliersStyle()
{
    static const SuppliersStyle s;
    return s;
}

} // namespace

MSuppliers::MSuppliers(AppModel &app, MRouter &router, QWidget *parent)
    : MDeskPage(router, MScreen(MScreen::Kind::suppliers).title(), parent), model(new SuppliersModel(app))
{
    // Connected before the first draw, which shows whatever the model holds at that moment, the
    // loading state when it has neither a list nor an error.
    connect(model.get(), &SuppliersModel::changed, this, &MSuppliers::redraw);
    addNote(QStringLiteral("הספקים מההוצאות שנרשמו"));
    redraw();
}

MSuppliers::~MSuppliers() = default;

// A read starts on each show, so coming back to the page refreshes a list that is already there.
void MSuppliers::showEvent(QShowEvent *event)
{
    MDeskPage::showEvent(event);
    load();
}

void MSuppliers::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    model->stop();
}

void MSuppliers::load()
{
    model->load();
}

const std::optional<QList<Supplier>> &MSuppliers::suppliers() const
{
    return model->suppliers();
}

const std::optional<QString> &MSuppliers::error() const
{
    return model->error();
}

// Walks the list rather than the selection, so the result follows list order whatever the order of
// picking: keys "2" and "0" give suppliers 0 and 2. A key beyond the end of the list matches
// nothing and drops out. Without a list the result is empty, the same as with nothing picked.
QList<Supplier> MSuppliers::picked() const
{
    const std::optional<QList<Supplier>> &list = model->suppliers();
    QList<Supplier> out;
    if (!list)
        return out;
    const QSet<QString> picks = sel();
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (picks.contains(QString::number(i)))
            out.append(list->at(i));
    }
    return out;
}

QList<DeskCol<SupplierRow>> MSuppliers::columns()
{
    const SuppliersStyle &st = suppliersStyle();
    // Subdued ink for the secondary columns; a selected row gets no colour from here, so the cell
    // is left to its default.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<SupplierRow>> cols;
    cols.append({QStringLiteral("name"), QStringLiteral("ספק"), std::nullopt, false,
                 deskByName<SupplierRow>([](const SupplierRow &r) { return r.v.name; }), std::nullopt,
                 [](const SupplierRow &r, bool) {
                     return DeskCell(r.v.name, std::nullopt, Type::deskBody.px, Type::MEDIUM);
                 }});
    // Compared as text, not as numbers: "10" comes before "9".
    cols.append({QStringLiteral("tax"), QStringLiteral("מספר עוסק"), st.taxWidth, false,
                 [](const SupplierRow &a, const SupplierRow &b) { return a.v.taxId < b.v.taxId; }, std::nullopt,
                 [soft](const SupplierRow &r, bool selected) {
                     return DeskCell(r.v.taxId, soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // Sorts by the translated category, the same text the cell shows, so the order on screen stays
    // alphabetical in the current language.
    cols.append({QStringLiteral("cat"), QStringLiteral("סיווג עיקרי"), st.catWidth, false,
                 [](const SupplierRow &a, const SupplierRow &b) {
                     return I18n::t(a.v.mainCategory) < I18n::t(b.v.mainCategory);
                 },
                 std::nullopt,
                 [soft](const SupplierRow &r, bool selected) {
                     return DeskCell(I18n::t(r.v.mainCategory), soft(selected));
                 }});
    cols.append({QStringLiteral("count"), QStringLiteral("מסמכים"), st.countWidth, true,
                 [](const SupplierRow &a, const SupplierRow &b) { return a.v.count < b.v.count; }, std::nullopt,
                 [](const SupplierRow &r, bool) {
                     return DeskCell(QString::number(r.v.count), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    // Sorts on the decimal amount; the formatted money text is made for the cell only.
    cols.append({QStringLiteral("net"), I18n::inContext(u"title", QStringLiteral("לפני מע״מ")), st.netWidth, true,
                 [](const SupplierRow &a, const SupplierRow &b) { return a.v.net < b.v.net; }, std::nullopt,
                 [](const SupplierRow &r, bool) {
                     return DeskCell(money(r.v.net, u"ILS"), std::nullopt, Type::deskBody.px, Type::deskBody.weight,
                                     true);
                 }});
    return cols;
}

// Needs a loaded list, as it dereferences it unchecked. One chosen supplier gets its own figures;
// otherwise the sum covers the chosen ones, or the whole list when none is chosen: nets of 100 and
// 250 picked give 350.
void MSuppliers::fillPanel(const QList<Supplier> &chosen)
{
    const std::optional<QList<Supplier>> &list = model->suppliers();
    Decimal sum;
    for (const Supplier &s : chosen.isEmpty() ? *list : chosen)
        sum += s.net;
    QStringList keyParts;
    // The two control characters keep fields and suppliers apart, so name "ab" with number "c"
    // cannot give the same key as "a" with "bc".
    for (const Supplier &s : chosen)
        keyParts.append(s.name + u'\x1f' + s.taxId);
    // The language is part of the key because the panel holds translated category names; without
    // it a switch would leave the old words standing.
    const QString key = keyParts.join(u'\x1e') + u'|' + QString::number(list->size()) + u'|' + sum.toString() + u'|' +
                        I18n::lang();
    if (!panelChanged(key))
        return;
    MDeskPanel *panel = frame()->panel();
    panel->clear();
    auto *box = new MDeskKVBox;
    if (chosen.size() == 1) {
        const Supplier &s = chosen.first();
        panel->addWidget(new MDeskPanelHead(s.name, s.taxId, Icons::Truck()));
        box->addWidget(new MDeskKV(QStringLiteral("סיווג עיקרי"), I18n::t(s.mainCategory)));
        box->addWidget(new MDeskKV(QStringLiteral("מסמכים"), QString::number(s.count)));
        box->addWidget(new MDeskKV(QStringLiteral("לפני מע״מ"), money(s.net, u"ILS")));
    } else {
        box->addWidget(new MDeskKV(QStringLiteral("ספקים"), QString::number(list->size())));
        box->addWidget(new MDeskKV(QStringLiteral("לפני מע״מ"), money(sum, u"ILS")));
    }
    panel->addWidget(box);
}

// The builder redraw() hands to tableFor(); columns are set here, while rows and selection are set
// on every redraw.
MDeskTable *MSuppliers::makeTable()
{
    MDeskTable *t = newTable(QStringLiteral("suppliers"));
    t->setCols(columns());
    return t;
}

void MSuppliers::redraw()
{
    const std::optional<QList<Supplier>> &list = model->suppliers();
    // An error is looked at only when there is no list, so a failed refresh does not replace rows
    // already on show.
    if (!list) {
        if (const std::optional<QString> &failure = model->error())
            showError(*failure);
        else
            showLoading();
        return;
    }
    if (list->isEmpty()) {
        showEmpty(QStringLiteral("עוד אין ספקים"));
    } else {
        QList<SupplierRow> rows;
        rows.reserve(list->size());
        // The position becomes the row's key, the form picked() looks for in the selection.
        for (qsizetype i = 0; i < list->size(); ++i)
            rows.append(SupplierRow{QString::number(i), list->at(i)});
        MDeskTable *t = tableFor([this] { return makeTable(); });
        t->setRows(rows);
        t->setSel(sel());
    }
    // Runs for an empty list too, where the count and the sum are both zero.
    fillPanel(picked());
    publish(I18n::plural(list->size(), QStringLiteral("ספק אחד"), QStringLiteral("{0} ספקים")), std::nullopt, std::nullopt, QString());
}
