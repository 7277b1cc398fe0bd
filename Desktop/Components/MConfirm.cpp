#include "Desktop/Components/MConfirm.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Theme.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace MConfirm {

void show(QObject *asker, const Question &q, std::function<void(bool)> answer)
{
    show(asker, [q] { return q; }, std::move(answer));
}

void show(QObject *asker, std::function<Question()> words, std::function<void(bool)> answer)
{
    const Question q = words();
    // The box belongs to the asker's window, not to the asker: a page taken apart
    // must not delete a box whose answer is still being handled. It is closed when
    // the asker goes, and deletes itself once it is closed either way.
    auto *page = qobject_cast<QWidget *>(asker);
    auto *box = new QMessageBox(page ? page->window() : QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setLayoutDirection(Theme::direction());
    box->setText(q.message);
    if (!q.info.isEmpty())
        box->setInformativeText(q.info);
    QPushButton *yes = box->addButton(q.yes, q.destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton *no = box->addButton(q.no, QMessageBox::RejectRole);
    // A question whose yes destroys opens on the safe choice, which Return then
    // presses; Escape answers no either way.
    box->setDefaultButton(q.destructive ? no : yes);
    box->setEscapeButton(no);
    // A change of the language while the box is open reaches it as it reaches the
    // window it stands over: its words and its direction follow, once the change
    // has passed through the box (a new text may make its labels again).
    Kit::redoOnLang(box, [box, yes, no, words = std::move(words)] {
        const Question now = words();
        box->setLayoutDirection(Theme::direction());
        box->setText(now.message);
        box->setInformativeText(now.info);
        yes->setText(now.yes);
        no->setText(now.no);
    });
    const QPointer<QObject> from(asker);
    Q_ASSERT(asker);
    auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = QObject::connect(box, &QMessageBox::finished, box, [box, yes, from, answer = std::move(answer)](int) {
        if (from && answer)
            answer(box->clickedButton() == yes);
    });
    // The asker going closes the box and hears nothing: the answer is cut off
    // first, since the box finishes inside the asker's destruction.
    QObject::connect(asker, &QObject::destroyed, box, [box, answered] {
        QObject::disconnect(*answered);
        box->close();
    });
    box->open();
}

void answerBy(QObject *asker, const std::function<bool()> &answer, const std::function<void()> &yes)
{
    Q_ASSERT(asker);
    const QPointer<QObject> from(asker);
    if (answer() && from && yes)
        yes();
}

void tell(const QString &text, std::function<void()> closed)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelvo"), text, QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(I18n::t(QStringLiteral("אישור"))); // Qt's own word is English
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setLayoutDirection(Theme::direction());
    QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)](int) {
        if (closed)
            closed();
    });
    box->open();
}

Hook &hook()
{
    static Hook answer;
    return answer;
}

void ask(QWidget *asker, const QString &message, const QString &info, std::function<void()> yes)
{
    const QString text = I18n::t(message);
    const QString more = info.isEmpty() ? QString() : I18n::t(info);
    if (hook()) {
        answerBy(asker, [&] { return hook()(asker, text, more); }, yes);
        return;
    }
    const auto words = [message, info] {
        return Question{I18n::t(message), info.isEmpty() ? QString() : I18n::t(info), I18n::t(QStringLiteral("אישור")),
                        I18n::t(QStringLiteral("ביטול"))};
    };
    show(asker, words, [yes = std::move(yes)](bool chosen) {
        if (chosen && yes)
            yes();
    });
}

void ask(QWidget *asker, const QString &message, std::function<void()> yes)
{
    ask(asker, message, QString(), std::move(yes));
}

} // namespace MConfirm
