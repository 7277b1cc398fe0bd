/*
 * Turns the widget data file into a column of labels and buttons, and redraws it when the watcher
 * reports a change. Both watcher signals and the constructor lead to reload(), which renews the
 * watches, copies what was read into the members and has rebuild() make the content afresh from
 * them. No label is updated in place: the old body goes as a whole and a new one takes its spot in
 * the column.
 */
#include "WidgetView.h"

#include "WidgetData.h"

#include "Core/data/I18n.h"
#include "Mac/Components/TypeScale.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
bool rtl(const QString &lang)
{
    return lang == QLatin1String("he") || lang == QLatin1String("ar");
}

} // namespace

WidgetView::WidgetView(const QString &file, QWidget *parent)
    : QWidget(parent), path(file), column(new QVBoxLayout(this))
{
    setWindowTitle(QStringLiteral("Pelvo"));
    setMinimumWidth(260);
    // The file is replaced, not rewritten: watch the folder as well as the file.
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, [this] { reload(); });
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
    reload();
}

void WidgetView::useTypeface()
{
    // Tries seven weights, 300 to 900; one with no file in the resources, say
    // :/fonts/Rubik-300.ttf, is passed over.
    for (int weight = 300; weight <= 900; weight += 100) {
        const QString font = QStringLiteral(":/fonts/Rubik-%1.ttf").arg(weight);
        if (QFile::exists(font))
            QFontDatabase::addApplicationFont(font);
    }
    QFont rubik(QStringLiteral("Rubik"));
    rubik.setPixelSize(qRound(Type::deskBody.px));
    QApplication::setFont(rubik);
}

QString WidgetView::defaultFile(bool dev)
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules have a relative path ignored, so it counts as unset: with home /home/u the
    // base becomes /home/u/.local/share.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Pelvo/Widget/") + (dev ? QStringLiteral("widget-dev.json") : QStringLiteral("widget.json"));
}

void WidgetView::watch()
{
    const QString dir = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(dir) && !watcher.directories().contains(dir))
        watcher.addPath(dir);
    // QFileSystemWatcher drops a file once it is removed or replaced, so the path has to be added
    // again on each reload.
    if (QFileInfo::exists(path) && !watcher.files().contains(path))
        watcher.addPath(path);
}

void WidgetView::reload()
{
    // Watching comes before reading, so that a replacement landing during the read still brings
    // another reload.
    watch();
    const WidgetData data = WidgetData::read(path);
    readable = data.readable;
    isSignedOut = data.signedOut;
    summary = data.summary;
    // An unreadable file keeps the last language, so the empty look doesn't switch language.
    if (data.readable)
        language = data.lang;
    rebuild();
}

void WidgetView::rebuild()
{
    // Before the application writes its first file the widget speaks Hebrew, the
    // program's first language, and reads right to left.
    const QString lang = language.isEmpty() ? QStringLiteral("he") : language;
    setLayoutDirection(rtl(lang) ? Qt::RightToLeft : Qt::LeftToRight);
    QApplication::setLayoutDirection(layoutDirection());
    // The widget speaks the language the application wrote into the data file.
    if (lang != I18n::lang())
        I18n::use(I18n::isLang(lang) ? lang : QStringLiteral("he"));
    // Deletion waits for the event loop; the buttons and their connections go with the old body.
    if (body)
        body->deleteLater();
    body = new QWidget(this);
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("<b>Pelvo</b>"), body);
    stack->addWidget(title);
    if (!readable || isSignedOut) {
        stack->addWidget(new QLabel(isSignedOut ? I18n::t(QStringLiteral("יש להתחבר ל-Pelvo")) : I18n::t(QStringLiteral("אין נתונים עדיין")), body));
    } else {
        // QJsonObject iterates in key order, not in the order written in the file.
        for (auto it = summary.constBegin(); it != summary.constEnd(); ++it) {
            const QString value = WidgetData::shown(it.value());
            if (value.isEmpty())
                continue;
            auto *line = new QLabel(it.key() + QStringLiteral(": ") + value, body);
            // Left to itself QLabel guesses the format, and a value resembling markup would be
            // rendered as such.
            line->setTextFormat(Qt::PlainText);
            stack->addWidget(line);
        }
    }
    auto link = [this, body = body, stack](const QString &label, const QString &where) {
        auto *button = new QPushButton(label, body);
        connect(button, &QPushButton::clicked, this,
                [where] { QDesktopServices::openUrl(QUrl(QStringLiteral("mirul://widget/") + where)); });
        stack->addWidget(button);
    };
    if (readable && !isSignedOut) {
        link(I18n::t(QStringLiteral("גבייה")), QStringLiteral("due"));
        link(I18n::t(QStringLiteral("צילום הוצאה")), QStringLiteral("camera"));
    }
    link(I18n::t(QStringLiteral("פתיחת Pelvo")), QStringLiteral("home"));
    column->addWidget(body);
}
