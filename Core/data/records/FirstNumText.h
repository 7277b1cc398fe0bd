#pragma once

#include <QString>
#include <QStringView>

// The number text of the first document of a numbering series, made from a sample
// number text of that series: its last run of ASCII digits becomes 1, keeping the
// run's width when it starts with a zero (INV-0042 gives INV-0001, 2024/15 gives
// 2024/1). A text without ASCII digits gives "1".
QString firstNumText(QStringView text);
