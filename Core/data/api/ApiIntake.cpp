// How expense documents arrive: an upload read again or joined with others,
// the mailbox of received documents (mail, WhatsApp and shares), and the
// support contact links.

#include "Core/data/api/ExpensesApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/SupportWa.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/ReceiptRead.h"

// Turns expense-intake calls into server requests and the JSON answers into records. An upload id
// ties the reading calls together: readReceiptPage gets it from the answer, readMore takes it back
// for a further read, and joinUploads trades several for one. Mailbox items move alike, with
// joinMailItems yielding a share that shareDone can ask about. A thumbnail takes two steps:
// mailThumbPath picks an address without a request, then mailThumb fetches it.
Task<ReceiptFile> ExpensesApi::readReceiptPage(QString base64, QString name)
{
    auto call = http_.post(Writes::readExpense, QStringLiteral("/api/expenses/read"),
                           obj({{"file", base64}, {"all", true}, {"name", name}, {"scanned", false}}));
    const JObj answer = co_await std::move(call);
    co_return receiptFile(answer.text("upload"), answer);
}

Task<ReceiptFile> ExpensesApi::readMore(QString upload)
{
    auto call = http_.post(Writes::readMore, u"/api/expense-uploads/" + enc(upload) + u"/read");
    const JObj answer = co_await std::move(call);
    // The result keeps the upload passed in; the answer is not searched for an "upload" member as
    // in readReceiptPage and joinUploads.
    co_return receiptFile(upload, answer);
}

Task<ReceiptFile> ExpensesApi::joinUploads(QStringList uploads)
{
    auto call = http_.post(Writes::joinUploads, QStringLiteral("/api/expense-uploads/join"),
                           obj({{"uploads", uploads}}));
    const JObj answer = co_await std::move(call);
    co_return receiptFile(answer.text("upload"), answer);
}

Task<QList<MailGroup>> ExpensesApi::mailList()
{
    auto reading = http_.get(QStringLiteral("/api/expenses/mail"));
    const JObj answer = co_await std::move(reading);
    QList<MailGroup> groups;
    for (const JObj &o : answer.objs("mails"))
        groups.append(MailGroup::of(o));
    co_return groups;
}

Task<QString> ExpensesApi::joinMailItems(QStringList items)
{
    auto call = http_.post(Writes::joinMailItems, QStringLiteral("/api/expenses/mail/join"), obj({{"items", items}}));
    const JObj answer = co_await std::move(call);
    co_return answer.text("share");
}

Task<bool> ExpensesApi::shareDone(QString share, qint64 wait)
{
    auto reading = http_.get(u"/api/expense-shares/" + enc(share) + u"?wait=" + QString::number(wait));
    const JObj answer = co_await std::move(reading);
    // False means the answer does not report the share as done, not that the request failed, so a
    // caller can ask again with the same share.
    co_return answer.boolean("done");
}

Task<void> ExpensesApi::deleteMailItem(QString id)
{
    auto call = http_.del(Writes::deleteMailItem, u"/api/expenses/mail/" + enc(id));
    co_await std::move(call);
}

Task<void> ExpensesApi::shareFile(QString id, QString name, QByteArray bytes)
{
    // Takes raw bytes and encodes them here, while readReceiptPage passes on text its caller has
    // already encoded.
    auto call = http_.post(
        Writes::shareFile, QStringLiteral("/api/expenses/share"),
        obj({{"id", id}, {"name", name}, {"file", QString::fromLatin1(bytes.toBase64())}, {"wait", 0}}));
    co_await std::move(call);
}

std::optional<QString> ExpensesApi::mailThumbPath(const MailItem &item)
{
    // The expense's original wins over the upload, so an item that has both shows the original's
    // thumbnail.
    if (item.expense && item.expense->original)
        return u"/api/expenses/" + enc(item.expense->id) + u"/original/thumb";
    if (item.upload.isEmpty())
        return std::nullopt;
    QString path = u"/api/expense-uploads/" + enc(item.upload) + u"/thumb";
    // A page is named from the second on: pageFrom 3 adds "?page=3", while 1 or 0 leaves the path
    // bare.
    if (item.pageFrom >= 2)
        path += u"?page=" + QString::number(item.pageFrom);
    return path;
}

Task<std::optional<QByteArray>> ExpensesApi::mailThumb(QString path)
{
    auto fetching = http_.getFile(path);
    std::optional<HttpFile> file = co_await std::move(fetching);
    if (!file)
        co_return std::nullopt;
    co_return file->bytes;
}

Task<SupportWa> ExpensesApi::supportWa()
{
    auto reading = http_.get(QStringLiteral("/api/support/whatsapp"));
    const JObj answer = co_await std::move(reading);
    co_return SupportWa::of(answer);
}

Task<QString> ExpensesApi::publicSupportLink(QString lang)
{
    auto reading = http_.getPublic(u"/api/public/support?lang=" + enc(lang));
    const JObj answer = co_await std::move(reading);
    // The link counts only when "available" is true; otherwise the caller gets an empty text and
    // must test for it.
    co_return answer.boolean("available") ? answer.text("link") : QString();
}

Task<void> ExpensesApi::unlinkWa(QString id)
{
    auto call = http_.del(Writes::unlinkWa, u"/api/expenses/whatsapp/links/" + enc(id));
    co_await std::move(call);
}
