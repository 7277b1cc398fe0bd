/*
 * Stacks the logo, the note and two buttons in one centred column. The first button checks the
 * site's address at each press before passing it to the callback; the second signs out through the
 * model.
 */
#include "Desktop/App/MSignInNote.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>

namespace {
constexpr int GAP = 18;
constexpr qreal LOGO_HEIGHT = 50;
constexpr int TEXT_WIDTH = 380;
} // namespace

MSignInNote::MSignInNote(AppModel &app, const QString &text, const QString &serverUrl, bool devMark,
                         std::function<void(const QUrl &)> openBrowser, QWidget *parent)
    : QWidget(parent), note(text)
{
    auto *box = new QVBoxLayout(this);
    box->setSpacing(GAP);
    // This stretch and the equal one at the end share the spare height, which keeps the column in
    // the middle.
    box->addStretch(1);
    box->addWidget(new MLogo(LOGO_HEIGHT, W::c().navy, devMark, this), 0, Qt::AlignHCenter);
    auto *body = new MText(text, this);
    body->setFont(Type::body);
    body->setColor(W::c().ink);
    body->setAlign(MText::Align::Center);
    body->setMaxLines(0);
    body->setFixedWidth(TEXT_WIDTH);
    box->addWidget(body, 0, Qt::AlignHCenter);
    open = new MBtn(QStringLiteral("פתיחת Pelvo בדפדפן"), MBtnKind::blue, this);
    // Address and callback are captured by value, as the press comes long after the constructor's
    // arguments are gone.
    open->setAction([serverUrl, openBrowser] {
        // The site's root, where the password is set; an address that does not
        // parse opens nothing.
        const QUrl url(serverUrl, QUrl::StrictMode);
        // A bare "example.com" parses as a valid relative path, so scheme and host are tested too.
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty() && openBrowser)
            openBrowser(url);
    });
    box->addWidget(open, 0, Qt::AlignHCenter);
    out = new MBtn(QStringLiteral("יציאה"), MBtnKind::link, [&app] { app.logout(); }, this);
    box->addWidget(out, 0, Qt::AlignHCenter);
    box->addStretch(1);
}
