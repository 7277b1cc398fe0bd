#pragma once

// What the application-shell tests share: a model over the demo business on the
// loopback test server, brought to `ready` the way a user would get there.

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"

#include <QApplication>

namespace AppTest {

using namespace ModelTest;

using ViewkitTest::setUp;

using ViewkitTest::useLang;

} // namespace AppTest
