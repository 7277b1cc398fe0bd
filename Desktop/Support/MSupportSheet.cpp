/*
 * Builds the whole sheet once, then lets showState() decide which of its parts are seen. The
 * constructor lays out the waiting text, the row with the code and the button, and the error text,
 * and only then asks SupportChat for the answer. The callback fills either answer or error and
 * calls showState() again, so those two optionals are the sheet's entire state.
 */
#include "Desktop/Support/MSupportSheet.h"

#include "Core/data/I18n.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Support/MQrImage.h"
#include "Desktop/Support/SupportWebButton.h"
#include "Desktop/Components/WebOpen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString UNAVAILABLE = QStringLiteral("הצ'אט בוואטסאפ לא זמין כרגע");

struct SupportSheetStyle
{
    int top = 14;      // over the sheet's body
    int gap = 14;      // between the body's parts
    int codeGap = 18;  // between the QR code and the words beside it
    int sideGap = 8;   // between those words and the link
    int codeSide = 136; // the QR code, a square
    qreal width = 460;
};
const SupportSheetStyle SUPPORT_SHEET;
} // namespace

MSupportSheet::MSupportSheet(AppModel &model, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("צ׳אט אנושי ישיר בוואטסאפ"), SUPPORT_SHEET.width, std::move(onClose), layer), app(model)
{
    auto *content = new QWidget;
    auto *box = new QVBoxLayout(content);
    box->setContentsMargins(0, SUPPORT_SHEET.top, 0, 0);
    box->setSpacing(SUPPORT_SHEET.gap);

    loading = new MText(QStringLiteral("טוענים…"), content);
    loading->setFont(Type::callout);
    loading->setColor(W::c().muted);
    box->addWidget(loading);

    row = new QWidget(content);
    auto *rowBox = new QHBoxLayout(row);
    rowBox->setContentsMargins(0, 0, 0, 0);
    rowBox->setSpacing(SUPPORT_SHEET.codeGap);
    code = new MQrImage(QString(), row);
    code->setFixedSize(SUPPORT_SHEET.codeSide, SUPPORT_SHEET.codeSide);
    rowBox->addWidget(code, 0, Qt::AlignVCenter);
    auto *side = new QWidget(row);
    auto *sideBox = new QVBoxLayout(side);
    sideBox->setContentsMargins(0, 0, 0, 0);
    sideBox->setSpacing(SUPPORT_SHEET.sideGap);
    auto *hint = new MText(QStringLiteral("סורקים עם הטלפון, או פותחים כאן ב-WhatsApp Web."), side);
    hint->setFont(Type::control.at(Type::REGULAR));
    hint->setColor(W::c().ink);
    hint->setMaxLines(0);
    sideBox->addWidget(hint);
    number = new MText(QString(), side);
    number->setVerbatim(true);
    number->setFont(Type::footnote);
    number->setColor(W::c().muted);
    sideBox->addWidget(number);
    // The button is made before there is an answer, so it calls openWeb(), which looks the address
    // up at the click.
    web = new SupportWebButton([this] { openWeb(); }, side);
    sideBox->addWidget(web, 0, Qt::AlignLeading);
    rowBox->addWidget(side, 1, Qt::AlignVCenter);
    box->addWidget(row);

    errorText = new MText(QString(), content);
    errorText->setFont(Type::caption);
    errorText->setColor(W::c().danger);
    errorText->setMaxLines(0);
    KitAccess::markMessage(errorText);
    box->addWidget(errorText);
    addContent(content);
    // Both optionals are still empty here, so this leaves just the waiting text in view. It comes
    // before the load, whose callback needs every widget in place.
    showState();

    SupportChat::shared().load(model, this, [this](const std::optional<SupportWa> &got, const std::optional<QString> &failure) {
        // An answer that says the chat is unavailable is kept as an error, not as an answer. So a
        // filled answer always means a usable chat, which the row and openWeb() rely on.
        if (got && got->available)
            answer = got;
        else
            error = got ? std::optional<QString>(UNAVAILABLE) : failure;
        showState();
    });
}

MSupportSheet::~MSupportSheet() = default;

void MSupportSheet::showState()
{
    // Waiting means neither an answer nor an error has come; either one ends it.
    loading->setVisible(!answer && !error);
    row->setVisible(answer.has_value());
    if (answer) {
        code->setText(answer->link);
        number->setText(supportNumberLine(answer->numberShown, Kit::rtlLang()));
    }
    // The words first: a reader is told the failure as it shows.
    errorText->setText(error.value_or(QString()));
    errorText->setVisible(error.has_value());
}

void MSupportSheet::openWeb()
{
    // Without an answer there is no address, and the call does nothing.
    if (answer)
        WebOpen::https(answer->web);
}
