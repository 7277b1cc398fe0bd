/*
 * Builds a card with one input for each entry in the source's field list and a button that hands
 * the source to ImportModel::connect. Typed text goes straight to the store under a key derived
 * from the source and the field, and is read back from there, both to fill a new input and to
 * decide whether the button may be pressed. The busy, error and enabled states are painted in
 * sync(), which runs at the end of construction, after an edit, and on the store's busy and error
 * signals.
 */
#include "Desktop/Import/MImportApi.h"

#include "Core/data/I18n.h"
#include "Core/ui/import/ImportModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Import/ImportParts.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>

using namespace ImportParts;

MImportApi::MImportApi(ImportModel &model, ImportSource source, std::function<void()> back, QWidget *parent)
    : QWidget(parent), m(model), src(std::move(source)), onBack(std::move(back))
{
    const ImportStyle &s = importStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *c = new MCard(s.cardPad);
    outer->addWidget(c);
    c->addWidget(Kit::text(src.name, s.title, W::c().ink));
    MText *note = Kit::text(QStringLiteral("חיבור לקריאה בלבד. פרטי החיבור נשמרים מוצפנים רק עד סוף הקריאה, ואז נמחקים. אם יצרתם מפתח API לצורך המעבר, אפשר למחוק אותו שם אחרי שמסיימים."),
                            s.hint, W::c().sub, {.lines = 0});
    c->addWidget(padded(note, s.hintGap));
    QVBoxLayout *box = nullptr;
    QWidget *col = column(importStyle().fieldsGap, &box);
    col->setMaximumWidth(s.fieldsMax);
    col->setContentsMargins(0, importStyle().fieldsTop, 0, 0);
    for (const ImportField &f : src.fields) {
        auto *field = new MField(f.label);
        field->setObjectName(u"field:" + f.key);
        field->setSecure(f.secret);
        field->setLtr(true);
        // Filled before textChanged is connected: a restored value would otherwise call sync()
        // while the error line and the buttons do not exist yet.
        field->setText(m.values().value(ImportModel::valueKey(src, f)));
        const QString key = ImportModel::valueKey(src, f);
        connect(field, &MField::textChanged, this, [this, key](const QString &text) {
            m.setValue(key, text);
            sync();
        });
        inputs.append(field);
        QVBoxLayout *one = nullptr;
        QWidget *group = column(importStyle().fieldLines, &one);
        one->addWidget(field);
        if (!f.hint.isEmpty())
            one->addWidget(Kit::text(f.hint, s.small, W::c().muted, {.lines = 0}));
        box->addWidget(group);
    }
    c->addWidget(col);
    errorLine = Kit::errorText(QString(), s.hint, {.verbatim = true, .lines = 0});
    errorLine->setObjectName(QStringLiteral("connectError"));
    c->addWidget(padded(errorLine, importStyle().errorTop));
    connectBtn = new MBtn(QStringLiteral("התחברות וקריאה"), MBtnKind::blue, [this] { m.connect(src); });
    connectBtn->setObjectName(QStringLiteral("connectSource"));
    backBtn = new MBtn(QStringLiteral("מקור אחר"), MBtnKind::ghost, [this] { onBack(); });
    backBtn->setBackArrow(true);
    backBtn->setObjectName(QStringLiteral("otherSource"));
    QWidget *r = row({connectBtn, backBtn, nullptr}, s.buttonGap);
    r->setContentsMargins(0, importStyle().buttonsTop, 0, 0);
    c->addWidget(r);
    connect(&m, &ImportModel::busyChanged, this, [this] { sync(); });
    connect(&m, &ImportModel::errChanged, this, [this] { sync(); });
    sync();
}

// Reads the store rather than the inputs, so it relies on the textChanged handler writing the
// value before it calls sync(). A value of two spaces counts as empty, though the store keeps it
// as typed. A source with no fields is ready at once.
bool MImportApi::ready() const
{
    for (const ImportField &f : src.fields) {
        if (m.values().value(ImportModel::valueKey(src, f)).trimmed().isEmpty())
            return false;
    }
    return true;
}

void MImportApi::sync()
{
    const bool busy = m.busy();
    connectBtn->setTitle(busy ? QStringLiteral("מתחברים…") : QStringLiteral("התחברות וקריאה"));
    connectBtn->setBusy(busy);
    connectBtn->setDisabled(!ready());
    errorLine->setText(I18n::t(m.err().value_or(QString())));
    errorLine->setVisible(m.err().has_value());
    // The wrapper that adds the space above the line is hidden too, so no gap stays behind when
    // there is no error.
    errorLine->parentWidget()->setVisible(m.err().has_value());
}
