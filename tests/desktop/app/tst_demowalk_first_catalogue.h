#pragma once

// The first business's catalogue, walked through the program (included by
// tst_demowalk_first.cpp): an item made or changed on the catalogue page is the
// editor's to offer under a document's line.

#include "Core/data/api/DocsApi.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Items/MItemSheet.h"
#include "Desktop/Items/MItems.h"

void TestDemoWalkFirst::catalogueItemIsTheEditorsToOffer_data()
{
    QTest::addColumn<QString>("edited"); // the item the sheet changes; empty: a new one
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("typed"); // the line's description as typed in the editor

    QTest::newRow("made on the page") << QString() << QStringLiteral("הדפסה על קנבס") << QStringLiteral("480")
                                      << QStringLiteral("קנבס");
    QTest::newRow("a seeded one, renamed") << QStringLiteral("ייעוץ שיווקי") << QStringLiteral("ייעוץ שיווקי לרשתות")
                                           << QStringLiteral("750") << QStringLiteral("לרשתות");
}

void TestDemoWalkFirst::catalogueItemIsTheEditorsToOffer()
{
    QFETCH(QString, edited);
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, typed);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    MRouter router;
    MItems page(*app, router);
    page.resize(1200, 700);
    QVERIFY(until([&] { return page.model().items().has_value(); }));
    const QList<Item> before = *page.model().items();
    if (edited.isEmpty()) {
        page.openNew();
    } else {
        const QList<Item> found = matching(before, edited);
        QVERIFY(!found.isEmpty());
        page.openEdit(found.first());
    }
    MItemSheet *form = page.itemForm();
    QVERIFY(form);
    form->nameField()->setText(name);
    form->priceField()->setText(price);
    form->save();
    QVERIFY(until([&] { return !page.itemForm(); }));
    QCOMPARE(app->toast()->text, QStringLiteral("הפריט נשמר"));

    // The page reads it back once, at its price before VAT.
    QVERIFY(until([&] { return page.model().items() && !matching(*page.model().items(), name).isEmpty(); }));
    const QList<Item> after = *page.model().items();
    QCOMPARE(after.size(), before.size() + (edited.isEmpty() ? 1 : 0));
    const QList<Item> made = matching(after, name);
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().unitPrice, Decimal::strict(price).value_or(Decimal()));
    QVERIFY(edited.isEmpty() || matching(after, edited).size() == 1); // the new name holds the old one

    // A draft opened in the editor offers it under a line typed with part of its name.
    ApiCore &api = apiCoreOf(*app);
    const JObj body = *JsonParser::parse(QStringLiteral(
        R"({"type":"tax_invoice","clientId":"c-demo-1","currency":"ILS","lang":"he","lines":[{"description":"שורה","quantity":1,"unitPrice":"100","discountPct":0,"vatKind":"standard"}]})").toUtf8()).asObj();
    const QString draft = Async::waitFor(api.client<DocsApi>().createDocument(body));
    QVERIFY(!draft.isEmpty());
    auto editor = std::make_shared<EditorModel>(*app, draft);
    editor->start();
    QVERIFY(until([&] { return editor->linesPart().items().has_value() || editor->loadError().has_value(); }));
    QVERIFY(editor->linesPart().items());
    const QList<Item> offered = lineSuggestions(editor->linesPart().items(), typed);
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.first().id, made.first().id);
    QCOMPARE(offered.first().name, name);
    // The editor's own work holds it past this line: it ends here, while the
    // session's model it reads is still there, not in the next test's loop.
    const std::weak_ptr<EditorModel> held = editor;
    editor.reset();
    QVERIFY(until([&] { return held.expired(); }));
}
