#include "Desktop/Home/HomeFaces.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Home/HomeStyle.h"

#include <QFont>
#include <QList>

QList<QFont> homeFaces()
{
    const HomeStyle &st = LOBBY();
    QList<QFont> fonts;
    for (const Type::Face &face :
         {st.headTitle, st.searchText, st.rowName, st.rowDetail, st.empty, st.balance, st.balanceLabel, st.chip,
          st.sampleLine, st.sampleStrong, st.overviewTitle, st.tileLabel, st.tileMeta, st.pill, st.axis, st.bubbleHead,
          st.legend, st.chargeName, st.shareName, st.sharePct, Type::headline /* the cards' heads (MCardHead) */})
        fonts.append(Kit::font(face));
    // The amounts and the tiles' figures, at their page sizes. Faces that come
    // out alike are one to the warm-up.
    fonts << Kit::pageFont(st.rowAmount, Type::REGULAR) << Kit::pageFont(st.chargeAmount, Type::MEDIUM)
          << Kit::pageFont(st.tileValue, Type::HEAVY);
    return fonts;
}
