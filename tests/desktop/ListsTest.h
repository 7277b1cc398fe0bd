#pragma once

#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"

#include <QString>
#include <QStringList>
#include <QTest>

namespace ListsTest {

// The key=value lines the page's side panel shows.
template<class Page>
QStringList kvs(const Page &page)
{
    QStringList out;
    for (auto *kv : page.frame()->panel()->template findChildren<MDeskKV *>())
        out.append(kv->key() + u'=' + kv->value());
    return out;
}

// Clicks the row with this id in the table, as the user picks it.
inline void clickRow(MDeskTable *table, const QString &id)
{
    for (int i = 0; i < table->rowCount(); ++i) {
        if (table->rowId(i) == id) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->rowRect(i).center());
            return;
        }
    }
    QFAIL("no such row");
}

} // namespace ListsTest
