/*
 * Shows the businesses of the application model as clickable rows and marks the one being opened.
 * Two signals drive it: a changed business list makes rebuild() replace the rows, while a change
 * in the picking model makes render() update their busy marks. A click travels from the row
 * through pick() to that model, and the spinner comes back by the changed signal, so no selection
 * state is kept here.
 */
#include "Desktop/Auth/MPickBusiness.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Auth/MBusinessRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
struct PickStyle
{
    int width = 440;
    int gap = 16;
    qreal logoHeight = 44;
    Type::Face title = Type::largeTitle;
    qreal cardPadding = 8;
    Color logoInk = W::c().navy;
};
const PickStyle PICK;

const QString QUESTION = QStringLiteral("באיזה עסק עובדים עכשיו?");
const QString EXIT = QStringLiteral("יציאה");
} // namespace

MPickBusiness::MPickBusiness(AppModel &model, QWidget *parent)
    : QWidget(parent), app(model), m(new PickBusinessModel(model)), box(new QWidget),
      logo(new MLogo(PICK.logoHeight, PICK.logoInk, isDevServer(model.serverUrl()))),
      title(new MText(QUESTION)), card(new MCard(PICK.cardPadding)), exit(new MBtn(EXIT, MBtnKind::link))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    box->setFixedWidth(PICK.width);
    // Centred between stretches rather than by alignment, so that the column's
    // height follows its own width when its texts wrap.
    auto *middle = new QHBoxLayout;
    middle->addStretch(1);
    middle->addWidget(box);
    middle->addStretch(1);
    outer->addLayout(middle);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(PICK.gap);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    title->setFont(PICK.title);
    title->setColor(W::c().ink);
    title->setAlign(MText::Align::Center);
    title->setMaxLines(0);
    column->addWidget(title);
    card->contentLayout()->setSpacing(0);
    column->addWidget(card);
    column->addWidget(exit, 0, Qt::AlignHCenter);

    exit->setAction([this] { app.logout(); });
    connect(&app, &AppModel::businessesChanged, this, &MPickBusiness::rebuild);
    connect(m.get(), &PickBusinessModel::changed, this, &MPickBusiness::render);
    // The signals report later changes, so the list already in the model is drawn here.
    rebuild();
}

void MPickBusiness::rebuild()
{
    for (MBusinessRow *row : std::as_const(list))
        delete row;
    list.clear();
    for (const BusinessRef &ref : app.businesses()) {
        auto *row = new MBusinessRow(ref);
        // The id is copied because the row's action runs long after this loop, when the reference
        // into the list may no longer hold.
        const QString id = ref.id;
        row->setAction([this, id] { pick(id); });
        card->addWidget(row);
        list.append(row);
    }
    render();
}

void MPickBusiness::render()
{
    // picking() is an optional, and an empty one equals no id, so all rows go idle when no
    // selection runs.
    for (MBusinessRow *row : std::as_const(list))
        row->setBusy(m->picking() == row->business().id);
}

void MPickBusiness::pick(const QString &id)
{
    m->pick(id);
}
