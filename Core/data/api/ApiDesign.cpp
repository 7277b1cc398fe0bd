// The document design with its images and texts, the PDFs of documents (preview,
// practice, issued), and the editor's read of a client's last payment method.
// Design writes forget the answers under "/api/design"; the PDF requests are
// file requests, which remember and forget nothing.

#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/DocsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Doc.h"

namespace {

const QString PREVIEW_NAME = QStringLiteral("תצוגה מקדימה.pdf");

QString withDate(QString path, const std::optional<QString> &date)
{
    if (date)
        path += u"?date=" + ApiCore::enc(*date);
    return path;
}

Design designIn(const JObj &answer)
{
    return Design::of(answer.obj("design").value_or(JObj()));
}

// The name of an issued document's PDF when the server gives none: type name,
// number (or "טיוטה" for a draft) and the copy mark. The service names every such
// file a copy, original or not, and a saved file keeps the name it would have got
// from the server's own fallback.
QString documentPdfName(const Doc &doc)
{
    QString number;
    if (doc.numberText)
        number = *doc.numberText;
    else if (!doc.number)
        number = QStringLiteral("טיוטה");
    else
        number = QString::number(*doc.number);
    return doc.typeName + u' ' + number + QStringLiteral("-העתק.pdf");
}

} // namespace

Task<DocPdf> DocSettingsApi::designSample(Design design)
{
    auto call = pdfFile(Writes::designSample, QStringLiteral("/api/design/sample"), design.toJson(), PREVIEW_NAME);
    co_return co_await std::move(call);
}

Task<Design> DocSettingsApi::updateDesign(Design design)
{
    const JObj body = design.toJson();
    auto call = http_.put(Writes::updateDesign, QStringLiteral("/api/design"), body);
    const JObj answer = co_await std::move(call);
    co_return designIn(answer);
}

Task<DocPdf> DocsApi::previewPdf(QString id, std::optional<QString> date)
{
    return pdfFile(Writes::previewPdf, withDate(u"/api/documents/" + enc(id) + u"/preview-pdf", date), JObj(),
                   PREVIEW_NAME);
}

Task<DocPdf> DocsApi::practicePdf(JObj draft, std::optional<QString> date)
{
    return pdfFile(Writes::practicePdf, withDate(QStringLiteral("/api/documents/practice/pdf"), date), std::move(draft),
                   PREVIEW_NAME);
}

Task<void> DocsApi::warmIssuedPdf(QString id)
{
    auto call = http_.postFile(Writes::documentPdf, u"/api/documents/" + enc(id) + u"/pdf?warm=1", JObj());
    co_await std::move(call);
}

Task<QByteArray> DocsApi::viewPdf(QString id)
{
    auto call = http_.postFile(Writes::viewPdf, u"/api/documents/" + enc(id) + u"/view-pdf", JObj());
    const HttpFile file = co_await std::move(call);
    co_return file.bytes;
}

Task<DocPdf> DocsApi::documentPdf(const Doc &doc, bool copy)
{
    QString path = u"/api/documents/" + enc(doc.id) + u"/pdf";
    if (copy)
        path += u"?copy=1";
    return pdfFile(Writes::documentPdf, std::move(path), JObj(), documentPdfName(doc));
}

Task<std::optional<QByteArray>> DocSettingsApi::designImage(QString kind)
{
    return download(u"/api/design/" + enc(kind));
}

Task<void> DocSettingsApi::putDesignImage(QString kind, QByteArray png)
{
    auto call = http_.putBytes(Writes::putDesignImage, u"/api/design/" + enc(kind), QStringLiteral("image/png"),
                               std::move(png));
    co_await std::move(call);
}

Task<void> DocSettingsApi::deleteDesignImage(QString kind)
{
    auto call = http_.del(Writes::deleteDesignImage, u"/api/design/" + enc(kind));
    co_await std::move(call);
}

Task<Design> DocSettingsApi::putDocText(QString type, DocText texts)
{
    // The type travels in the path, not in the body.
    const JObj body = obj({{"body", texts.body}, {"footer", texts.footer}, {"bodyEn", texts.bodyEn},
                           {"footerEn", texts.footerEn}});
    auto call = http_.put(Writes::putDocText, u"/api/design/texts/" + enc(type), body);
    const JObj answer = co_await std::move(call);
    co_return designIn(answer);
}

Task<std::optional<QString>> DocsApi::clientLastPayment(QString clientId)
{
    auto reading = http_.get(u"/api/clients/" + enc(clientId) + u"/last-payment");
    const JObj answer = co_await std::move(reading);
    const QString method = answer.text("methodKey");
    if (method.isEmpty())
        co_return std::nullopt;
    co_return method;
}
