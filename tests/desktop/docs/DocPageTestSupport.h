#pragma once

// What the document page tests share: a signed-in application model over the
// test server with a user holding the given rights, a window holding the page of
// one document, and the document answers the tests script.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"

#include "Core/data/records/Me.h"
#include "Core/ui/docs/DocModel.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MDocPanel.h"
#include "Desktop/Docs/MDocPdfPane.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>

namespace DocPageTest {

using namespace ModelTest;

inline const QStringList ALL_RIGHTS{QStringLiteral("documents.view"), QStringLiteral("documents.draft"),
                                    QStringLiteral("documents.send"), QStringLiteral("documents.cancel"),
                                    QStringLiteral("documents.issue")};

// A small real PDF of one A4 page with a Hebrew heading.
inline QByteArray hebrewPdf(const QString &title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.fillRect(QRectF(0, 0, 595, 70), QColor(0x24, 0x6D, 0xC8));
    QFont font(QStringLiteral("Rubik"));
    font.setPixelSize(26);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(40, 100, 515, 40), Qt::AlignRight, title);
    for (int line = 0; line < 10; ++line)
        p.fillRect(QRectF(40, 170 + line * 32, 515 - line * 25, 12), QColor(0xE5, 0xEA, 0xF0));
    p.end();
    return buffer.data();
}

// The body of a document answer: `members` over an issued tax invoice of 1180.
inline QByteArray docAnswer(const QString &id, const QJsonObject &members, const QJsonArray &lines = {},
                            const QJsonObject &extra = {})
{
    QJsonObject doc{{"id", id},
                    {"type", "tax_invoice"},
                    {"typeName", QStringLiteral("חשבונית מס")},
                    {"status", "issued"},
                    {"number", 1001},
                    {"issueDate", "2026-12-01"},
                    {"dueDate", "2026-12-31"},
                    {"clientId", "c1"},
                    {"clientName", QStringLiteral("דנה כהן")},
                    {"currency", "ILS"},
                    {"subtotal", "1000"},
                    {"vatTotal", "180"},
                    {"total", "1180"},
                    {"paidTotal", "0"},
                    {"title", QStringLiteral("ייעוץ עסקי")}};
    for (auto it = members.begin(); it != members.end(); ++it)
        doc.insert(it.key(), it.value());
    QJsonArray rows = lines;
    if (rows.isEmpty())
        rows.append(QJsonObject{{"lineNo", 1}, {"description", QStringLiteral("ייעוץ עסקי")}, {"quantity", "4"},
                                {"unitPrice", "250"}, {"discountPct", "0"}, {"net", "1000"}, {"vat", "180"}});
    QJsonObject answer{{"document", doc},
                       {"lines", rows},
                       {"payments", QJsonArray()},
                       {"clientSnapshot", QJsonObject{{"id", "c1"}, {"name", QStringLiteral("דנה כהן")},
                                                {"email", "dana@example.com"}, {"phone", "054-123-4567"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        answer.insert(it.key(), it.value());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// A signed-in model whose user holds `rights`.
struct PageFixture
{
    Fixture f;
    AppModel *app = nullptr;

    bool start(const QStringList &rights = ALL_RIGHTS)
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        f.signedIn();
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.email = QStringLiteral("owner@example.com");
        me.permissions = QSet<QString>(rights.cbegin(), rights.cend());
        AppModelTest::setMe(*app, me);
        // The received PDF of any document, unless a test scripts its own.
        f.server.on("POST", "/api/documents/*", ScriptedReply::bytes(200, hebrewPdf(QStringLiteral("חשבונית מס 1001")),
                                                                    "application/pdf"));
        f.server.on("GET", "/api/ita/attention", json(R"({"documents":[]})"));
        return true;
    }

    void serve(const QString &id, const QByteArray &answer)
    {
        f.server.on("GET", "/api/documents/" + id.toUtf8(), ScriptedReply::json(200, answer));
    }

    QList<RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &r : f.server.requests()) {
            if (r.method == method && r.path() == path)
                list.append(r);
        }
        return list;
    }
};

// A window on the palette's background holding the page of one document.
class PageWindow : public QWidget
{
public:
    MRouter router;
    MDocPage *page = nullptr;

    // under: the screens the tab showed before the document, the last one nearest;
    // none: the document is the first screen of its tab.
    PageWindow(AppModel &app, const QString &id, QSize size = QSize(1240, 1000),
               const QList<MScreen> &under = {MScreen::Kind::docs})
    {
        resize(size);
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        for (const MScreen &s : under)
            router.go(s);
        if (under.isEmpty())
            router.replace(MScreen::doc(id));
        else
            router.go(MScreen::doc(id));
        page = new MDocPage(app, router, MScreen::doc(id), this);
        box->addWidget(page);
        show();
    }

    bool loaded(int ms = 15000)
    {
        return until([&] { return page->model().loaded() && page->panel() != nullptr; }, ms);
    }

    MDocPanel *panel() const { return page->panel(); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), W::c().bg.now()); }
};

inline QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

} // namespace DocPageTest
