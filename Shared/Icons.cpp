/*
 * Builds the icon set: each icon accessor holds one IconDef, made from path-data text on the first
 * call and handed out by const reference after that. Three small builders sit between the
 * accessors and the IconDef constructor: one for line art, one for lines with filled areas and one
 * for fills alone. The constructor parses the texts, so that cost is paid once per icon and not at
 * each paint. The values are function-local statics, so an icon keeps its address while the
 * program runs, and all() depends on this when it pairs names with pointers. A new icon needs its
 * accessor here and its own entry in all().
 */
#include "Shared/Icons.h"

// The artwork reads right to left: ChevronForward points left, BackChevron right,
// and the truck drives left; these three flip for left-to-right languages.

IconDef Icons::stroke(qreal width, QStringList lines, bool mirror)
{
    // With no fill texts, fillPath stays empty and path holds just the lines. The list arrives by
    // value and is moved on, so the strings are not copied again on their way into the IconDef.
    return IconDef(width, std::move(lines), {}, mirror, false);
}

// There is no mirror argument, so an icon built here keeps its direction in every language. The
// fill texts also become part of path and get stroked, so a painted area reaches half a line width
// beyond its written outline; allow for that when placing a fill near a line or the edge of the
// box.
IconDef Icons::strokeAndFill(qreal width, QStringList lines, QStringList fills)
{
    // Passing false for solid gives the fills the non-zero rule. An outline drawn inside another
    // one in the same direction would be painted over here instead of cutting a hole, so artwork
    // with holes belongs in fill().
    return IconDef(width, std::move(lines), std::move(fills), false, false);
}

// Takes one string, so all outlines of the icon must be in it, each starting with its own M. When
// solid is true the even-odd rule counts how many outlines enclose a point: one is painted, two is
// a hole, three is painted again. Outlines that should join must therefore touch without
// overlapping, since an overlap counts as two and turns into a hole. Calls that leave out solid
// take the default from the declaration.
IconDef Icons::fill(const QString &text, bool solid)
{
    // Width 0 marks an icon without lines of its own. The paths list is empty, so path contains
    // just the outlines of the fill text, and parts has a single entry for the whole string.
    return IconDef(0, {}, {text}, false, solid);
}

// Four corner brackets around five bars at x 7, 9.5, 12, 14 and 17. The tightest pair is 12 and
// 14: two units apart less a line width of 1.6 leaves 0.4 units of clear space, so a much heavier
// line would melt these bars together.
const IconDef &Icons::Barcode()
{
    // A function-local static is initialised once, when control first passes here, and the
    // language makes that step thread-safe. Later calls skip the builder and the parsing. All the
    // icon accessors below follow this pattern.
    static const IconDef icon = stroke(1.6, {
        QStringLiteral("M3.5 7V4.5h3"),
        QStringLiteral("M17.5 4.5h3V7"),
        QStringLiteral("M20.5 17v2.5h-3"),
        QStringLiteral("M6.5 19.5h-3V17"),
        QStringLiteral("M7 8v8"),
        QStringLiteral("M9.5 8v8"),
        QStringLiteral("M12 8v8"),
        QStringLiteral("M14 8v8"),
        QStringLiteral("M17 8v8"),
    });
    // Icon stores a reference to its IconDef, not a copy, so what is returned here has to outlive
    // each Icon made from it. The static does; a local or temporary value would leave the
    // reference dangling.
    return icon;
}

// Eight teeth of four points each, lying on two circles around (12, 12): tips at radius 9.2 and
// roots at radius 7. Opposite points add up to 24 on both axes, for example 21.075 and 2.925, so a
// change to one tooth needs the same change across the centre to keep the wheel even.
const IconDef &Icons::Gear()
{
    // The second text shows how full circles are written here: start at the leftmost point, then
    // two half arcs, there and back. One arc cannot do it, because an arc that ends where it
    // starts draws nothing. M9 12 with radius 3 and a step of 6 gives centre (12, 12). To move a
    // circle change the M point; to resize it change the radius, both steps and the start
    // together.
    static const IconDef icon = stroke(1.7, {
        QStringLiteral("M18.852 10.567L21.075 10.489L21.075 13.511L18.852 13.433L17.858 15.832L19.485 17.349L17.349 19.485L15.832 17.858L13.433 18.852L13.511 21.075L10.489 21.075L10.567 18.852L8.168 17.858L6.651 19.485L4.515 17.349L6.142 15.832L5.148 13.433L2.925 13.511L2.925 10.489L5.148 10.567L6.142 8.168L4.515 6.651L6.651 4.515L8.168 6.142L10.567 5.148L10.489 2.925L13.511 2.925L13.433 5.148L15.832 6.142L17.349 4.515L19.485 6.651L17.858 8.168z"),
        QStringLiteral("M9 12a3 3 0 1 1 6 0a3 3 0 1 1 -6 0z"),
    });
    return icon;
}

// The torn lower edge crosses 14 units in six steps, four of 2.33 and two of 2.34, so the middle
// notch falls exactly on x 12. The last step is the absolute L5 21, which brings the outline back
// to the left edge without collecting rounding error from the relative steps.
const IconDef &Icons::TypeTaxReceipt()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M5 3h14v18l-2.33-1.5-2.33 1.5-2.34-1.5-2.33 1.5-2.33-1.5L5 21z"),
        QStringLiteral("M9 8h6"),
        QStringLiteral("M9 11.5h6"),
        QStringLiteral("M9.5 16l1.5 1.5 3.5-3.5"),
    });
    return icon;
}

// A page with a folded corner: the outline stops at (19, 8) and z draws the slanted edge back to
// (14, 3), while the second text adds the fold. The same page text is repeated in TypeQuote,
// TypeOther, DocFile, DocCancel, DocPlus, Docs and SuggestDoc, so a change to the page shape must
// be made in each of them to keep the family alike.
const IconDef &Icons::TypeTaxInvoice()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M15 12.5l-6 6"),
        QStringLiteral("M8.4 13a1.1 1.1 0 1 1 2.2 0a1.1 1.1 0 1 1 -2.2 0z"),
        QStringLiteral("M13.4 18a1.1 1.1 0 1 1 2.2 0a1.1 1.1 0 1 1 -2.2 0z"),
    });
    return icon;
}

// Has the same four texts as Receipt() but a width of 1.75 instead of 1.8, so the two compare
// unequal and hash separately. The short last line runs from 11 to 15 and so ends at the same
// right edge as the longer lines from 9 to 15, as right-aligned text does.
const IconDef &Icons::TypeReceipt()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M5 3h14v18l-2.33-1.5-2.33 1.5-2.34-1.5-2.33 1.5-2.33-1.5L5 21z"),
        QStringLiteral("M9 8h6"),
        QStringLiteral("M9 11.5h6"),
        QStringLiteral("M11 15h4"),
    });
    return icon;
}

const IconDef &Icons::TypeQuote()
{
    // The last text is a dot: a line just 0.01 long, whose visible size comes from the line caps
    // of the pen. With flat caps it would shrink to a sliver 0.01 wide. Other icons write their
    // dots in the same way, among them TypeOther, ItemLines, Calculator, Info, Alert and Warn.
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M9 12h6"),
        QStringLiteral("M11 15.5h4"),
        QStringLiteral("M9 18.5h.01"),
    });
    return icon;
}

const IconDef &Icons::TypeOrder()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M7 4.5h10a2 2 0 0 1 2 2v12.5a2 2 0 0 1 -2 2h-10a2 2 0 0 1 -2 -2v-12.5a2 2 0 0 1 2 -2z"),
        QStringLiteral("M10 3h4a1 1 0 0 1 1 1v1a1 1 0 0 1 -1 1h-4a1 1 0 0 1 -1 -1v-1a1 1 0 0 1 1 -1z"),
        QStringLiteral("M9 11h6"),
        QStringLiteral("M9 14.5h6"),
        QStringLiteral("M11 18h4"),
    });
    return icon;
}

// The last line is the tape across the lid. It starts at (8.25, 5.5), the middle of the upper left
// edge, and ends at (15.75, 9.5), the middle of the lower right one, so it has to move whenever
// the corners of the lid do.
const IconDef &Icons::TypeDelivery()
{
    // Path data allows numbers straight after the first point without a new letter: extra pairs
    // after M are line ends, so M12 3.5 19.5 7.5 draws an edge. A minus sign also separates two
    // numbers, as in l-7.5-4. Mind both rules when editing these strings.
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M12 3.5 19.5 7.5v9L12 20.5l-7.5-4v-9z"),
        QStringLiteral("M4.5 7.5 12 11.5l7.5-4"),
        QStringLiteral("M12 11.5v9"),
        QStringLiteral("M8.25 5.5l7.5 4"),
    });
    return icon;
}

const IconDef &Icons::TypeOther()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M9 14.5h.01"),
        QStringLiteral("M12 14.5h.01"),
        QStringLiteral("M15 14.5h.01"),
    });
    return icon;
}

// The walls begin at y 9 for x 5.5, where the roof line passes at about y 8.92, so wall and roof
// meet without a gap. If the slope of the roof changes, both wall ends must follow it.
const IconDef &Icons::Home()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M3.5 10.5L12 3.8l8.5 6.7"),
        QStringLiteral("M5.5 9v10.2c0 1 .8 1.8 1.8 1.8h9.4c1 0 1.8-.8 1.8-1.8V9"),
    });
    return icon;
}

// Lines hide nothing behind them, so the person at the back is drawn as two open curves that stop
// short of the front figure. A complete second head and body would show through the first.
const IconDef &Icons::People()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M5.75 8a3.25 3.25 0 1 1 6.5 0a3.25 3.25 0 1 1 -6.5 0z"),
        QStringLiteral("M3 20c.6-3.6 3-5.5 6-5.5s5.4 1.9 6 5.5"),
        QStringLiteral("M15 4.9a3.25 3.25 0 0 1 0 6.3"),
        QStringLiteral("M17.5 14.8c2 .6 3.2 2.4 3.5 5.2"),
    });
    return icon;
}

const IconDef &Icons::Bell()
{
    // In the second text the sweep flag 0 makes the arc from (10, 20.5) to (14, 20.5) run below
    // its ends, which gives the clapper. With flag 1 it would bulge upwards into the bell.
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 2h-15z"),
        QStringLiteral("M10 20.5a2 2 0 0 0 4 0"),
    });
    return icon;
}

const IconDef &Icons::Opened()
{
    static const IconDef icon = stroke(1.75, {
        QStringLiteral("M3.5 10 12 4l8.5 6v9.5a1 1 0 0 1-1 1h-15a1 1 0 0 1-1-1z"),
        QStringLiteral("M3.5 10l8.5 6 8.5-6"),
    });
    return icon;
}

const IconDef &Icons::Client()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M8 8a4 4 0 1 1 8 0a4 4 0 1 1 -8 0z"),
        QStringLiteral("M4.5 20.5c1.2-3.8 4.2-5.5 7.5-5.5s6.3 1.7 7.5 5.5"),
    });
    return icon;
}

const IconDef &Icons::Mail()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 5.5h14a2 2 0 0 1 2 2v9a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-9a2 2 0 0 1 2 -2z"),
        QStringLiteral("M4 7.5l8 6 8-6"),
    });
    return icon;
}

const IconDef &Icons::Send()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3 4 21 11.5 13.5 13.5 11 21z"),
        QStringLiteral("M13.5 13.5 3 4"),
    });
    return icon;
}

// The back sheet is an open line that starts at (15, 9) on the top edge of the front sheet and
// ends at (9, 15) on its left edge. The hidden corner is left out on purpose of the drawing, since
// strokes cannot cover it; move the front sheet and these two ends must move too.
const IconDef &Icons::Copy()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M11 9h7.5a2 2 0 0 1 2 2v7.5a2 2 0 0 1 -2 2h-7.5a2 2 0 0 1 -2 -2v-7.5a2 2 0 0 1 2 -2z"),
        QStringLiteral("M15 9V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v7a2 2 0 0 0 2 2h3"),
    });
    return icon;
}

const IconDef &Icons::Join()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 4v4.5c0 2.8 2.2 5 5 5h9"),
        QStringLiteral("M15.5 10l3.5 3.5-3.5 3.5"),
        QStringLiteral("M5 20v-3"),
    });
    return icon;
}

const IconDef &Icons::Check()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 12.5l4.5 4.5L19 7.5"),
    });
    return icon;
}

const IconDef &Icons::Camera()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M4 7.5h3l1.5-2.5h7L17 7.5h3a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1v-10a1 1 0 0 1 1-1z"),
        QStringLiteral("M8.5 13a3.5 3.5 0 1 1 7 0a3.5 3.5 0 1 1 -7 0z"),
    });
    return icon;
}

const IconDef &Icons::DocFile()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M9 13h6"),
        QStringLiteral("M11 17h4"),
    });
    return icon;
}

const IconDef &Icons::CheckCircle()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3 12a9 9 0 1 1 18 0a9 9 0 1 1 -18 0z"),
        QStringLiteral("M8 12.5l3 3 5-6"),
    });
    return icon;
}

const IconDef &Icons::Trash()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M4 6.5h16"),
        QStringLiteral("M9.5 6.5V4h5v2.5"),
        QStringLiteral("M6 6.5l1 13a1.5 1.5 0 0 0 1.5 1.5h7a1.5 1.5 0 0 0 1.5-1.5l1-13"),
        QStringLiteral("M10 10.5v6.5"),
        QStringLiteral("M14 10.5v6.5"),
    });
    return icon;
}

const IconDef &Icons::Edit()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M4 20h4L19 9l-4-4L4 16z"),
        QStringLiteral("M13 7l4 4"),
    });
    return icon;
}

const IconDef &Icons::Lock()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M7 10.5h10a2 2 0 0 1 2 2v6a2 2 0 0 1 -2 2h-10a2 2 0 0 1 -2 -2v-6a2 2 0 0 1 2 -2z"),
        QStringLiteral("M8 10.5V7.5a4 4 0 0 1 8 0v3"),
        QStringLiteral("M12 14.5v2"),
    });
    return icon;
}

// The half circle from (7, 18.5) down to (7, 22.5) forms the rounded spine at the foot of the
// book. This is a low-reaching icon: with half the line width the bottom line extends to 22.5 +
// 0.9 = 23.4, still inside the box of 24.
const IconDef &Icons::Ledger()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 18.5V5a2 2 0 0 1 2-2h12v15.5H7a2 2 0 0 0 0 4h12"),
        QStringLiteral("M9.5 7.5h6"),
        QStringLiteral("M9.5 11h6"),
    });
    return icon;
}

const IconDef &Icons::Play()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M8 5.5v13l10-6.5z"),
    });
    return icon;
}

const IconDef &Icons::Glint()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M12 3C13.08 10.92 13.08 10.92 21 12C13.08 13.08 13.08 13.08 12 21C10.92 13.08 10.92 13.08 3 12C10.92 10.92 10.92 10.92 12 3z"),
    });
    return icon;
}

// The second half of the chain is the first one turned by 180 degrees about (12, 12): the start
// (10, 14) becomes (14, 10) and the relative steps change sign. BxLink repeats the same texts with
// a heavier line.
const IconDef &Icons::Link()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1.5 1.5"),
        QStringLiteral("M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1.5-1.5"),
    });
    return icon;
}

const IconDef &Icons::Calendar()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5.5 5h13a2 2 0 0 1 2 2v11.5a2 2 0 0 1 -2 2h-13a2 2 0 0 1 -2 -2v-11.5a2 2 0 0 1 2 -2z"),
        QStringLiteral("M3.5 10h17"),
        QStringLiteral("M8 3v4"),
        QStringLiteral("M16 3v4"),
    });
    return icon;
}

const IconDef &Icons::Wallet()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5.5 7h13a2 2 0 0 1 2 2v9a2 2 0 0 1 -2 2h-13a2 2 0 0 1 -2 -2v-9a2 2 0 0 1 2 -2z"),
        QStringLiteral("M6 7V5.5A1.5 1.5 0 0 1 7.5 4h9A1.5 1.5 0 0 1 18 5.5V7"),
        QStringLiteral("M20.5 11h-4a1.5 1.5 0 0 0 0 3h4"),
    });
    return icon;
}

// Each track is split where its knob sits, because a line running through would show inside the
// ring. The upper one stops at 14, the ring covers 14 to 18 and the track goes on from 18 to 20.
// Sliding a knob means changing both track pieces as well.
const IconDef &Icons::Sliders()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M4 7h10"),
        QStringLiteral("M18 7h2"),
        QStringLiteral("M4 17h2"),
        QStringLiteral("M10 17h10"),
        QStringLiteral("M14 7a2 2 0 1 1 4 0a2 2 0 1 1 -4 0z"),
        QStringLiteral("M6 17a2 2 0 1 1 4 0a2 2 0 1 1 -4 0z"),
    });
    return icon;
}

const IconDef &Icons::Clock()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3 12a9 9 0 1 1 18 0a9 9 0 1 1 -18 0z"),
        QStringLiteral("M12 7v5l3.5 2"),
    });
    return icon;
}

const IconDef &Icons::Hash()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M10 4 8 20"),
        QStringLiteral("M16 4l-2 16"),
        QStringLiteral("M4.5 9h15"),
        QStringLiteral("M4.5 15h15"),
    });
    return icon;
}

const IconDef &Icons::Payroll()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 6h14a2 2 0 0 1 2 2v8a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-8a2 2 0 0 1 2 -2z"),
        QStringLiteral("M9.5 12a2.5 2.5 0 1 1 5 0a2.5 2.5 0 1 1 -5 0z"),
        QStringLiteral("M6.5 10v4"),
        QStringLiteral("M17.5 10v4"),
    });
    return icon;
}

const IconDef &Icons::Bank()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3 9.5 12 4l9 5.5z"),
        QStringLiteral("M6 12v5.5"),
        QStringLiteral("M10 12v5.5"),
        QStringLiteral("M14 12v5.5"),
        QStringLiteral("M18 12v5.5"),
        QStringLiteral("M3.5 20.5h17"),
    });
    return icon;
}

const IconDef &Icons::Building()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 21V4.5A1.5 1.5 0 0 1 6.5 3h7A1.5 1.5 0 0 1 15 4.5V21"),
        QStringLiteral("M15 9h3.5A1.5 1.5 0 0 1 20 10.5V21"),
        QStringLiteral("M3 21h18"),
        QStringLiteral("M8.5 7h3"),
        QStringLiteral("M8.5 11h3"),
        QStringLiteral("M8.5 15h3"),
    });
    return icon;
}

// Just the top sheet is a closed diamond. The two below are open V shapes, showing the part that
// sticks out under the sheet above, and they follow at steps of 4 units: y 8.5, 12.5 and 16.5 at
// the outer ends.
const IconDef &Icons::Layers()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M12 3.5 3 8.5l9 5 9-5z"),
        QStringLiteral("M3 12.5l9 5 9-5"),
        QStringLiteral("M3 16.5l9 5 9-5"),
    });
    return icon;
}

// The shaft starts at (11.2, 12.3), which is about 4.53 from the ring centre (8, 15.5), so it
// begins on the ring of radius 4.5 and does not cross its inside.
const IconDef &Icons::Key()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3.5 15.5a4.5 4.5 0 1 1 9 0a4.5 4.5 0 1 1 -9 0z"),
        QStringLiteral("M11.2 12.3 20 3.5"),
        QStringLiteral("M16.5 7l2.5 2.5"),
        QStringLiteral("M14 9.5l2 2"),
    });
    return icon;
}

const IconDef &Icons::Swap()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M7.5 4 4 7.5 7.5 11"),
        QStringLiteral("M4 7.5h15"),
        QStringLiteral("M16.5 13l3.5 3.5-3.5 3.5"),
        QStringLiteral("M20 16.5H5"),
    });
    return icon;
}

const IconDef &Icons::Receipt()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 3h14v18l-2.33-1.5-2.33 1.5-2.34-1.5-2.33 1.5-2.33-1.5L5 21z"),
        QStringLiteral("M9 8h6"),
        QStringLiteral("M9 11.5h6"),
        QStringLiteral("M11 15h4"),
    });
    return icon;
}

// The pans hang from (5, 7) and (19, 7), the two ends of the beam. Each bowl is an arc of radius
// 2.5 across a chord of 5, an exact half circle, so its radius and width must change together.
const IconDef &Icons::Scale()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M12 4v16"),
        QStringLiteral("M7.5 20h9"),
        QStringLiteral("M5 7h14"),
        QStringLiteral("M2.5 13 5 7l2.5 6a2.5 2.5 0 0 1-5 0z"),
        QStringLiteral("M16.5 13 19 7l2.5 6a2.5 2.5 0 0 1-5 0z"),
    });
    return icon;
}

// The bullets stand to the right of the lines, as in a right-to-left list. No mirror flag is
// passed, so they remain on the right in left-to-right languages too.
const IconDef &Icons::ItemLines()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M4 6h12"),
        QStringLiteral("M4 12h12"),
        QStringLiteral("M4 18h12"),
        QStringLiteral("M19.5 6h.01"),
        QStringLiteral("M19.5 12h.01"),
        QStringLiteral("M19.5 18h.01"),
    });
    return icon;
}

const IconDef &Icons::Eye()
{
    // S and s are smooth curves that take their first control point from the curve before. The
    // first S has no curve before it, so its control is the start point itself, and the other
    // controls that fall on (21.5, 12) and (2.5, 12) give the eye its pointed corners.
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M2.5 12S6 5 12 5s9.5 7 9.5 7-3.5 7-9.5 7S2.5 12 2.5 12z"),
        QStringLiteral("M9 12a3 3 0 1 1 6 0a3 3 0 1 1 -6 0z"),
    });
    return icon;
}

const IconDef &Icons::Folder()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3.5 6.5A1.5 1.5 0 0 1 5 5h4.5l2 2.5H19a1.5 1.5 0 0 1 1.5 1.5v9a1.5 1.5 0 0 1-1.5 1.5H5A1.5 1.5 0 0 1 3.5 18z"),
    });
    return icon;
}

const IconDef &Icons::Bag()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 8h14l-1 12.5H6z"),
        QStringLiteral("M9 10.5V7a3 3 0 0 1 6 0v3.5"),
    });
    return icon;
}

const IconDef &Icons::Briefcase()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5 7h14a2 2 0 0 1 2 2v9a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-9a2 2 0 0 1 2 -2z"),
        QStringLiteral("M9 7V5.5A1.5 1.5 0 0 1 10.5 4h3A1.5 1.5 0 0 1 15 5.5V7"),
        QStringLiteral("M3 12.5h18"),
    });
    return icon;
}

const IconDef &Icons::Calculator()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M7 3h10a2 2 0 0 1 2 2v14a2 2 0 0 1 -2 2h-10a2 2 0 0 1 -2 -2v-14a2 2 0 0 1 2 -2z"),
        QStringLiteral("M8 6h8v3.5h-8z"),
        QStringLiteral("M8.75 13h.01"),
        QStringLiteral("M12 13h.01"),
        QStringLiteral("M15.25 13h.01"),
        QStringLiteral("M8.75 17h.01"),
        QStringLiteral("M12 17h.01"),
        QStringLiteral("M15.25 17h.01"),
    });
    return icon;
}

// Three rounded squares of 6.5 units fill three quarters of a grid, and the plus takes the fourth.
// Its arms cross at (16.75, 7.25) and span 13.5 to 20 and 4 to 10.5, the very cell a fourth square
// would occupy.
const IconDef &Icons::AddOns()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M5.5 4h3.5a1.5 1.5 0 0 1 1.5 1.5v3.5a1.5 1.5 0 0 1 -1.5 1.5h-3.5a1.5 1.5 0 0 1 -1.5 -1.5v-3.5a1.5 1.5 0 0 1 1.5 -1.5z"),
        QStringLiteral("M5.5 13.5h3.5a1.5 1.5 0 0 1 1.5 1.5v3.5a1.5 1.5 0 0 1 -1.5 1.5h-3.5a1.5 1.5 0 0 1 -1.5 -1.5v-3.5a1.5 1.5 0 0 1 1.5 -1.5z"),
        QStringLiteral("M15 13.5h3.5a1.5 1.5 0 0 1 1.5 1.5v3.5a1.5 1.5 0 0 1 -1.5 1.5h-3.5a1.5 1.5 0 0 1 -1.5 -1.5v-3.5a1.5 1.5 0 0 1 1.5 -1.5z"),
        QStringLiteral("M16.75 4v6.5"),
        QStringLiteral("M13.5 7.25h6.5"),
    });
    return icon;
}

const IconDef &Icons::Bolt()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M13 3 5 13.5h6L10 21l8-10.5h-6z"),
    });
    return icon;
}

const IconDef &Icons::DocCancel()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M9.5 12.5l5 5"),
        QStringLiteral("M14.5 12.5l-5 5"),
    });
    return icon;
}

const IconDef &Icons::DocPlus()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M12 11.5v6"),
        QStringLiteral("M9 14.5h6"),
    });
    return icon;
}

const IconDef &Icons::Info()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3 12a9 9 0 1 1 18 0a9 9 0 1 1 -18 0z"),
        QStringLiteral("M12 11v5.5"),
        QStringLiteral("M12 7.75h.01"),
    });
    return icon;
}

const IconDef &Icons::Alert()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M3 12a9 9 0 1 1 18 0a9 9 0 1 1 -18 0z"),
        QStringLiteral("M12 7v6"),
        QStringLiteral("M12 16.5h.01"),
    });
    return icon;
}

const IconDef &Icons::Warn()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M10.3 4.2 2.6 17.5a2 2 0 0 0 1.7 3h15.4a2 2 0 0 0 1.7-3L13.7 4.2a2 2 0 0 0-3.4 0z"),
        QStringLiteral("M12 9.5v4"),
        QStringLiteral("M12 17h.01"),
    });
    return icon;
}

// The tray text is the same as in Download(), where the arrow points down into it and the line is
// 1.9 wide instead of 1.8. Edit the two trays together to keep the icons a pair.
const IconDef &Icons::Upload()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M12 15V4"),
        QStringLiteral("M7.5 8.5 12 4l4.5 4.5"),
        QStringLiteral("M4 15v3.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V15"),
    });
    return icon;
}

const IconDef &Icons::ImportTray()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M12 3v9.5"),
        QStringLiteral("M8 8.5l4 4 4-4"),
        QStringLiteral("M3.5 13.5h4.5l1.5 2.5h5l1.5-2.5h4.5"),
        QStringLiteral("M3.5 13.5V19A1.5 1.5 0 0 0 5 20.5h14a1.5 1.5 0 0 0 1.5-1.5v-5.5"),
    });
    return icon;
}

const IconDef &Icons::Box()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M12 3 20 7.5v9L12 21l-8-4.5v-9z"),
        QStringLiteral("M4 7.5l8 4.5 8-4.5"),
        QStringLiteral("M12 12v9"),
    });
    return icon;
}

const IconDef &Icons::Share()
{
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M15.5 5.5a2.5 2.5 0 1 1 5 0a2.5 2.5 0 1 1 -5 0z"),
        QStringLiteral("M3.5 12a2.5 2.5 0 1 1 5 0a2.5 2.5 0 1 1 -5 0z"),
        QStringLiteral("M15.5 18.5a2.5 2.5 0 1 1 5 0a2.5 2.5 0 1 1 -5 0z"),
        QStringLiteral("M8.2 10.8l7.6-4.1"),
        QStringLiteral("M8.2 13.2l7.6 4.1"),
    });
    return icon;
}

const IconDef &Icons::Truck()
{
    // The closing true sets the mirror flag. The cab is at the left, reaching x 3, and the load
    // runs to x 21, so a flip about the middle of the box takes x to 24 - x and puts the cab at
    // 21, facing right.
    static const IconDef icon = stroke(1.8, {
        QStringLiteral("M9.5 5.5H21v11H9.5z"),
        QStringLiteral("M9.5 9H6.2l-3.2 3.6v3.9h6.5"),
        QStringLiteral("M5 17.5a2 2 0 1 1 4 0a2 2 0 1 1 -4 0z"),
        QStringLiteral("M15 17.5a2 2 0 1 1 4 0a2 2 0 1 1 -4 0z"),
    }, true);
    return icon;
}

// Two arcs with arrowheads, each the other turned by half a circle about the centre: (4, 12) pairs
// with (20, 12), and the arrow corner (20, 8.5) with (4, 15.5).
const IconDef &Icons::Refresh()
{
    static const IconDef icon = stroke(1.9, {
        QStringLiteral("M4 12a8 8 0 0 1 13.7-5.6L20 8.5"),
        QStringLiteral("M20 4v4.5h-4.5"),
        QStringLiteral("M20 12a8 8 0 0 1-13.7 5.6L4 15.5"),
        QStringLiteral("M4 20v-4.5h4.5"),
    });
    return icon;
}

const IconDef &Icons::Chart()
{
    static const IconDef icon = stroke(1.9, {
        QStringLiteral("M4 20h16"),
        QStringLiteral("M7 16v-4"),
        QStringLiteral("M12 16V7"),
        QStringLiteral("M17 16v-7"),
    });
    return icon;
}

const IconDef &Icons::Percent()
{
    static const IconDef icon = stroke(1.9, {
        QStringLiteral("M19 5 5 19"),
        QStringLiteral("M4.5 7a2.5 2.5 0 1 1 5 0a2.5 2.5 0 1 1 -5 0z"),
        QStringLiteral("M14.5 17a2.5 2.5 0 1 1 5 0a2.5 2.5 0 1 1 -5 0z"),
    });
    return icon;
}

const IconDef &Icons::Download()
{
    static const IconDef icon = stroke(1.9, {
        QStringLiteral("M12 4v11"),
        QStringLiteral("M7.5 10.5 12 15l4.5-4.5"),
        QStringLiteral("M4 15v3.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V15"),
    });
    return icon;
}

const IconDef &Icons::DiCredit()
{
    static const IconDef icon = stroke(2.0, {
        QStringLiteral("M5 5.5h14a2 2 0 0 1 2 2v9a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-9a2 2 0 0 1 2 -2z"),
        QStringLiteral("M3 10h18"),
        QStringLiteral("M13.5 15h4"),
    });
    return icon;
}

const IconDef &Icons::Search()
{
    // The ring is written as two arcs behind a single letter: after the first seven numbers the
    // next seven are read as another arc. Its centre is (11, 11) with radius 7, so the lower right
    // of the ring lies near (15.95, 15.95), and that is where the handle from (20, 20) to (16, 16)
    // meets it.
    static const IconDef icon = stroke(2.0, {
        QStringLiteral("M11 18a7 7 0 1 0 0-14 7 7 0 0 0 0 14z"),
        QStringLiteral("M20 20l-4-4"),
    });
    return icon;
}

const IconDef &Icons::Close()
{
    static const IconDef icon = stroke(2.0, {
        QStringLiteral("M6 6l12 12"),
        QStringLiteral("M18 6L6 18"),
    });
    return icon;
}

const IconDef &Icons::OpenOut()
{
    static const IconDef icon = stroke(2.0, {
        QStringLiteral("M14 4h6v6"),
        QStringLiteral("M20 4l-9 9"),
        QStringLiteral("M18 14v4.5a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 4 18.5v-11A1.5 1.5 0 0 1 5.5 6H10"),
    });
    return icon;
}

const IconDef &Icons::QuoteYes()
{
    static const IconDef icon = stroke(2.0, {
        QStringLiteral("M8 4h8a4 4 0 0 1 4 4v8a4 4 0 0 1 -4 4h-8a4 4 0 0 1 -4 -4v-8a4 4 0 0 1 4 -4z"),
        QStringLiteral("M8 12.5l3 3 5-6"),
    });
    return icon;
}

const IconDef &Icons::QuoteNo()
{
    static const IconDef icon = stroke(2.0, {
        QStringLiteral("M8 4h8a4 4 0 0 1 4 4v8a4 4 0 0 1 -4 4h-8a4 4 0 0 1 -4 -4v-8a4 4 0 0 1 4 -4z"),
        QStringLiteral("M9 9l6 6"),
        QStringLiteral("M15 9l-6 6"),
    });
    return icon;
}

// Points down, so it has no reading direction and takes no mirror flag, unlike the two sideways
// chevrons further on.
const IconDef &Icons::Chevron()
{
    static const IconDef icon = stroke(2.2, {
        QStringLiteral("M6 9l6 6 6-6"),
    });
    return icon;
}

const IconDef &Icons::Plus()
{
    static const IconDef icon = stroke(2.2, {
        QStringLiteral("M12 5v14"),
        QStringLiteral("M5 12h14"),
    });
    return icon;
}

const IconDef &Icons::BxExt()
{
    static const IconDef icon = stroke(2.2, {
        QStringLiteral("M14 4h6v6"),
        QStringLiteral("M20 4l-8 8"),
        QStringLiteral("M10 5H6.5A2.5 2.5 0 0 0 4 7.5v10A2.5 2.5 0 0 0 6.5 20h10a2.5 2.5 0 0 0 2.5-2.5V14"),
    });
    return icon;
}

const IconDef &Icons::ChevronForward()
{
    static const IconDef icon = stroke(2.2, {
        QStringLiteral("M15 6l-6 6 6 6"),
    }, true);
    return icon;
}

// Not simply ChevronForward reversed: this one is 7 units deep and 14 high, the other 6 deep and
// 12 high. Swapping one for the other with a flip would therefore change the size of the arrow.
const IconDef &Icons::BackChevron()
{
    static const IconDef icon = stroke(2.2, {
        QStringLiteral("M9 5l7 7-7 7"),
    }, true);
    return icon;
}

const IconDef &Icons::BxSwap()
{
    static const IconDef icon = stroke(2.3, {
        QStringLiteral("M16 3.5l4 4-4 4"),
        QStringLiteral("M20 7.5H8"),
        QStringLiteral("M8 12.5l-4 4 4 4"),
        QStringLiteral("M4 16.5h12"),
    });
    return icon;
}

const IconDef &Icons::BxHash()
{
    static const IconDef icon = stroke(2.3, {
        QStringLiteral("M10 3.5 8 20.5"),
        QStringLiteral("M16 3.5l-2 17"),
        QStringLiteral("M4.5 9h15"),
        QStringLiteral("M4.5 15h15"),
    });
    return icon;
}

const IconDef &Icons::BxLink()
{
    static const IconDef icon = stroke(2.3, {
        QStringLiteral("M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1.5 1.5"),
        QStringLiteral("M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1.5-1.5"),
    });
    return icon;
}

const IconDef &Icons::BxRefresh()
{
    static const IconDef icon = stroke(2.3, {
        QStringLiteral("M20 12a8 8 0 1 1-2.6-5.9"),
        QStringLiteral("M20 4v5h-5"),
    });
    return icon;
}

const IconDef &Icons::BxSave()
{
    static const IconDef icon = stroke(2.3, {
        QStringLiteral("M5 3.5h11l3.5 3.5V19a1.5 1.5 0 0 1-1.5 1.5H5A1.5 1.5 0 0 1 3.5 19V5A1.5 1.5 0 0 1 5 3.5z"),
        QStringLiteral("M8 3.5v4.5h7V3.5"),
        QStringLiteral("M7.5 20.5v-6h9v6"),
    });
    return icon;
}

// The fold is a fill here, so its text closes the triangle with z, while the line icons leave the
// same corner open as v5h5. The triangle is stroked with the page, which makes its edges match the
// page outline.
const IconDef &Icons::Docs()
{
    static const IconDef icon = strokeAndFill(1.75, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
    }, {
        QStringLiteral("M14 3v5h5z"),
    });
    return icon;
}

// The star has its centre at (14.5, 16) and arms of 3.5, so it covers x 11 to 18 and y 12.5 to
// 19.5. The text line above it sits at y 12 and ends at x 12 to leave the star room.
const IconDef &Icons::SuggestDoc()
{
    static const IconDef icon = strokeAndFill(1.75, {
        QStringLiteral("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"),
        QStringLiteral("M14 3v5h5"),
        QStringLiteral("M8.5 12h3.5"),
    }, {
        QStringLiteral("M14.5 12.5C14.99 15.51 14.99 15.51 18 16C14.99 16.49 14.99 16.49 14.5 19.5C14.01 16.49 14.01 16.49 11 16C14.01 15.51 14.01 15.51 14.5 12.5z"),
    });
    return icon;
}

const IconDef &Icons::MailBack()
{
    static const IconDef icon = strokeAndFill(1.75, {
        QStringLiteral("M5 5.5h14a2 2 0 0 1 2 2v9a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-9a2 2 0 0 1 2 -2z"),
        QStringLiteral("M4 7.5l8 6 8-6"),
    }, {
        QStringLiteral("M3 17.5l4-3.5v2h3.5v3H7v2z"),
    });
    return icon;
}

const IconDef &Icons::BxBag()
{
    static const IconDef icon = strokeAndFill(2.0, {
        QStringLiteral("M8.5 9V7a3.5 3.5 0 0 1 7 0v2"),
    }, {
        QStringLiteral("M5.2 8.5h13.6l-1 11.3A1.5 1.5 0 0 1 16.3 21H7.7a1.5 1.5 0 0 1-1.5-1.2z"),
    });
    return icon;
}

// The shackle runs down to y 11 while the body starts at 10.5, and this overlap joins them. With a
// line width of 2.2 the stroked body reaches 1.1 further on each side, so its painted bottom is at
// 22.1, not at 21.
const IconDef &Icons::BxLock()
{
    static const IconDef icon = strokeAndFill(2.2, {
        QStringLiteral("M8 11V7.5a4 4 0 0 1 8 0V11"),
    }, {
        QStringLiteral("M7 10.5h10a2.5 2.5 0 0 1 2.5 2.5v5.5a2.5 2.5 0 0 1 -2.5 2.5h-10a2.5 2.5 0 0 1 -2.5 -2.5v-5.5a2.5 2.5 0 0 1 2.5 -2.5z"),
    });
    return icon;
}

// The bar at the foot is written just 1.2 units high, from 18.4 to 19.6. Its outline is stroked at
// 2.3, which adds 1.15 above and below, so what appears is about 3.5 units high, from 17.25 to
// 20.75. Judge its thickness by that sum and not by the text.
const IconDef &Icons::BxDownload()
{
    static const IconDef icon = strokeAndFill(2.3, {
        QStringLiteral("M12 3.5v10.5"),
        QStringLiteral("M7.4 9.6 12 14.2l4.6-4.6"),
    }, {
        QStringLiteral("M5.6 18.4h12.8a.6.6 0 0 1 0 1.2H5.6a.6.6 0 0 1 0-1.2z"),
    });
    return icon;
}

// Three outlines lie inside one another: balloon, inner edge and handset. Counting by the even-odd
// rule, the rim is inside one and painted, the space within is inside two and left open, and the
// handset is inside three and painted again.
const IconDef &Icons::WhatsApp()
{
    static const IconDef icon = fill(
        QStringLiteral("M12 2.5a9.5 9.5 0 0 0-8.2 14.3L2.5 21.5l4.8-1.3A9.5 9.5 0 1 0 12 2.5zM12 4.3a7.7 7.7 0 1 1-3.9 14.3l-.3-.2-2.8.8.8-2.7-.2-.3A7.7 7.7 0 0 1 12 4.3zM9.2 7.8c-.2-.4-.4-.4-.6-.4h-.5a1 1 0 0 0-.7.3 3 3 0 0 0-.9 2.2c0 1.3.9 2.5 1 2.7s1.8 2.9 4.5 4c2.2.9 2.7.7 3.2.7s1.5-.6 1.7-1.2.2-1.1.2-1.2-.2-.2-.5-.3l-1.7-.8c-.2-.1-.4-.1-.6.1l-.8 1c-.1.2-.3.2-.5.1a6.3 6.3 0 0 1-3.1-2.7c-.2-.4.2-.4.7-1.3.1-.2 0-.3 0-.4z"));
    return icon;
}

// The prongs run from y 2.5 to 7.5 and the body begins at 7.5, so they share an edge without
// overlapping. Longer prongs would be enclosed twice where they enter the body and would cut
// notches into it under the even-odd rule.
const IconDef &Icons::AiPlug()
{
    static const IconDef icon = fill(
        QStringLiteral("M8.25 2.5h1.75v5h-1.75zM14 2.5h1.75v5h-1.75zM5.5 7.5h13v3.5a6.5 6.5 0 0 1-5.25 6.38V21.5h-2.5v-4.12A6.5 6.5 0 0 1 5.5 11z"));
    return icon;
}

const IconDef &Icons::AiSpark()
{
    static const IconDef icon = fill(
        QStringLiteral("M10 5.5C11.12 12.38 11.12 12.38 18 13.5C11.12 14.62 11.12 14.62 10 21.5C8.88 14.62 8.88 14.62 2 13.5C8.88 12.38 8.88 12.38 10 5.5zM18.5 1.5C18.99 4.51 18.99 4.51 22 5C18.99 5.49 18.99 5.49 18.5 8.5C18.01 5.49 18.01 5.49 15 5C18.01 4.51 18.01 4.51 18.5 1.5z"));
    return icon;
}

const IconDef &Icons::AiChat()
{
    static const IconDef icon = fill(
        QStringLiteral("M5 3h14a2.5 2.5 0 0 1 2.5 2.5v10A2.5 2.5 0 0 1 19 18h-9.5l-4.5 3.5V18a2.5 2.5 0 0 1-2.5-2.5v-10A2.5 2.5 0 0 1 5 3zM12 6C12.63 9.87 12.63 9.87 16.5 10.5C12.63 11.13 12.63 11.13 12 15C11.37 11.13 11.37 11.13 7.5 10.5C11.37 9.87 11.37 9.87 12 6z"));
    return icon;
}

const IconDef &Icons::OpenFilled()
{
    static const IconDef icon = fill(
        QStringLiteral("M2.5 10 12 3.5l9.5 6.5v9.5a1.5 1.5 0 0 1-1.5 1.5H4a1.5 1.5 0 0 1-1.5-1.5zM5 11.2l7 4.8 7-4.8L12 6.4z"));
    return icon;
}

const IconDef &Icons::BxGov()
{
    static const IconDef icon = fill(
        QStringLiteral("M12 2.5a5.5 5.5 0 0 1 5.5 5.5H6.5A5.5 5.5 0 0 1 12 2.5zM4 9h16v2h-16zM5 12h2.5v6h-2.5zM9 12h2.5v6h-2.5zM12.5 12h2.5v6h-2.5zM16.5 12h2.5v6h-2.5zM3 19h18v2.5h-18z"));
    return icon;
}

// The hand turns in the same direction as the face around it, so it shows just because even-odd
// counting makes it a hole. By the non-zero rule the whole disc would be solid.
const IconDef &Icons::BxClock()
{
    static const IconDef icon = fill(
        QStringLiteral("M2 12a10 10 0 1 1 20 0a10 10 0 1 1 -20 0zM11 6.5h2v5.1l3.4 2-1 1.7-4.4-2.6z"));
    return icon;
}

const IconDef &Icons::BxDoor()
{
    static const IconDef icon = fill(
        QStringLiteral("M7 2.5h10a1.5 1.5 0 0 1 1.5 1.5v16a1.5 1.5 0 0 1 -1.5 1.5h-10a1.5 1.5 0 0 1 -1.5 -1.5v-16a1.5 1.5 0 0 1 1.5 -1.5zM13.8 12.5a1.2 1.2 0 1 1 2.4 0a1.2 1.2 0 1 1 -2.4 0z"));
    return icon;
}

// The bar is a rounded rectangle whose height of 2.2 equals two radii of 1.1. That leaves straight
// ends of length 0, written as v0, and gives a pill from x 6.75 to 17.25. BxWallet writes its
// clasp in the same way.
const IconDef &Icons::BxMinus()
{
    static const IconDef icon = fill(
        QStringLiteral("M1.5 12a10.5 10.5 0 1 1 21 0a10.5 10.5 0 1 1 -21 0zM7.85 10.9h8.3a1.1 1.1 0 0 1 1.1 1.1v0a1.1 1.1 0 0 1 -1.1 1.1h-8.3a1.1 1.1 0 0 1 -1.1 -1.1v0a1.1 1.1 0 0 1 1.1 -1.1z"));
    return icon;
}

const IconDef &Icons::BxCheck()
{
    static const IconDef icon = fill(
        QStringLiteral("M1.5 12a10.5 10.5 0 1 1 21 0a10.5 10.5 0 1 1 -21 0zM7 12.2l1.5-1.5 2.5 2.5 5-5 1.5 1.5-6.5 6.5z"));
    return icon;
}

const IconDef &Icons::BxDoc()
{
    static const IconDef icon = fill(
        QStringLiteral("M6.5 2.5H14l5.5 5.5v12a1.5 1.5 0 0 1-1.5 1.5H6.5A1.5 1.5 0 0 1 5 20V4a1.5 1.5 0 0 1 1.5-1.5zM8.5 11.5h7v1.7h-7zM10.5 15h5v1.7h-5z"));
    return icon;
}

const IconDef &Icons::BxFolder()
{
    static const IconDef icon = fill(
        QStringLiteral("M2.5 6A1.5 1.5 0 0 1 4 4.5h5.2l2.3 2.5H20a1.5 1.5 0 0 1 1.5 1.5V18.5A1.5 1.5 0 0 1 20 20H4a1.5 1.5 0 0 1-1.5-1.5z"));
    return icon;
}

// The pieces meet edge to edge: box to 7.5, stem to 11.25, crossbar to 12.75, legs to 16.5, then
// the lower boxes. Keep these sums exact when resizing, because a gap would split the tree and an
// overlap would be cut out as a hole.
const IconDef &Icons::BxTree()
{
    static const IconDef icon = fill(
        QStringLiteral("M10 2.5h4a1 1 0 0 1 1 1v3a1 1 0 0 1 -1 1h-4a1 1 0 0 1 -1 -1v-3a1 1 0 0 1 1 -1zM11.25 7.5h1.5v3.75h-1.5zM4.75 11.25h14.5v1.5h-14.5zM4.75 12.75h1.5v3.75h-1.5zM17.75 12.75h1.5v3.75h-1.5zM3.5 16.5h4a1 1 0 0 1 1 1v3a1 1 0 0 1 -1 1h-4a1 1 0 0 1 -1 -1v-3a1 1 0 0 1 1 -1zM16.5 16.5h4a1 1 0 0 1 1 1v3a1 1 0 0 1 -1 1h-4a1 1 0 0 1 -1 -1v-3a1 1 0 0 1 1 -1z"));
    return icon;
}

// The two binder rings end at y 5, where the page starts, so they join it. The strip from 8.5 to
// 10 and the five day cells lie within the page and are holes; the second row has two cells,
// leaving the last place of the month filled.
const IconDef &Icons::BxCal()
{
    static const IconDef icon = fill(
        QStringLiteral("M5 5h14a2 2 0 0 1 2 2v12.5a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-12.5a2 2 0 0 1 2 -2zM7 2.5h2v2.5h-2zM15 2.5h2v2.5h-2zM3 8.5h18v1.5h-18zM6 12h3v2.5h-3zM10.5 12h3v2.5h-3zM15 12h3v2.5h-3zM6 16h3v2.5h-3zM10.5 16h3v2.5h-3z"));
    return icon;
}

const IconDef &Icons::BxCalc()
{
    static const IconDef icon = fill(
        QStringLiteral("M6.5 2.5h11a2 2 0 0 1 2 2v15a2 2 0 0 1 -2 2h-11a2 2 0 0 1 -2 -2v-15a2 2 0 0 1 2 -2zM7 5h10v3.5h-10zM7 10.5h2.5v2.5h-2.5zM10.75 10.5h2.5v2.5h-2.5zM14.5 10.5h2.5v2.5h-2.5zM7 14.5h2.5v2.5h-2.5zM10.75 14.5h2.5v2.5h-2.5zM14.5 14.5h2.5v5h-2.5zM7 18.5h6.25v1h-6.25z"));
    return icon;
}

const IconDef &Icons::BxEye()
{
    static const IconDef icon = fill(
        QStringLiteral("M1.5 12S5.5 4.5 12 4.5 22.5 12 22.5 12 18.5 19.5 12 19.5 1.5 12 1.5 12zM7.8 12a4.2 4.2 0 1 1 8.4 0a4.2 4.2 0 1 1 -8.4 0zM10 12a2 2 0 1 1 4 0a2 2 0 1 1 -4 0z"));
    return icon;
}

const IconDef &Icons::BxReceipt()
{
    static const IconDef icon = fill(
        QStringLiteral("M4.5 2.5h15v19l-2.5-1.6-2.5 1.6-2.5-1.6-2.5 1.6-2.5-1.6-2.5 1.6zM8 7h8v1.7h-8zM8 10.5h8v1.7h-8zM11 14h5v1.7h-5z"));
    return icon;
}

const IconDef &Icons::BxChart()
{
    static const IconDef icon = fill(
        QStringLiteral("M4.5 12h2a1 1 0 0 1 1 1v7a1 1 0 0 1 -1 1h-2a1 1 0 0 1 -1 -1v-7a1 1 0 0 1 1 -1zM11 4h2a1 1 0 0 1 1 1v15a1 1 0 0 1 -1 1h-2a1 1 0 0 1 -1 -1v-15a1 1 0 0 1 1 -1zM17.5 8h2a1 1 0 0 1 1 1v11a1 1 0 0 1 -1 1h-2a1 1 0 0 1 -1 -1v-11a1 1 0 0 1 1 -1z"));
    return icon;
}

const IconDef &Icons::BxWallet()
{
    static const IconDef icon = fill(
        QStringLiteral("M4.5 6.5A2 2 0 0 1 6.5 4.5h11v2H6.5zM5 7h14a2.5 2.5 0 0 1 2.5 2.5v8.5a2.5 2.5 0 0 1 -2.5 2.5h-14a2.5 2.5 0 0 1 -2.5 -2.5v-8.5a2.5 2.5 0 0 1 2.5 -2.5zM16.5 11.5h1a2 2 0 0 1 2 2v0a2 2 0 0 1 -2 2h-1a2 2 0 0 1 -2 -2v0a2 2 0 0 1 2 -2zM15.85 13.5a0.9 0.9 0 1 1 1.8 0a0.9 0.9 0 1 1 -1.8 0z"));
    return icon;
}

// The bar and the two rings are separate holes and must stay apart. The bar lies between x + y =
// 22.5 and 25.5, while the upper ring reaches about 19.5 at most, so they stay clear of each
// other; the lower ring mirrors this on the other side.
const IconDef &Icons::BxPercent()
{
    static const IconDef icon = fill(
        QStringLiteral("M1.5 12a10.5 10.5 0 1 1 21 0a10.5 10.5 0 1 1 -21 0zM6.7 8.5a1.8 1.8 0 1 1 3.6 0a1.8 1.8 0 1 1 -3.6 0zM13.7 15.5a1.8 1.8 0 1 1 3.6 0a1.8 1.8 0 1 1 -3.6 0zM15.6 6.9l1.5 1.5-8.7 8.7-1.5-1.5z"));
    return icon;
}

const IconDef &Icons::BxBook()
{
    static const IconDef icon = fill(
        QStringLiteral("M2.5 5c3.5-1 6.5-.5 8.75 1.2V20.5C9 19 6 18.6 2.5 19.5zM21.5 5c-3.5-1-6.5-.5-8.75 1.2V20.5c2.25-1.5 5.25-1.9 8.75-1z"));
    return icon;
}

const IconDef &Icons::BxCloud()
{
    static const IconDef icon = fill(
        QStringLiteral("M7 19.5a4.75 4.75 0 0 1-.7-9.45A6.25 6.25 0 0 1 18.3 9a5.25 5.25 0 0 1-.8 10.5z"));
    return icon;
}

const IconDef &Icons::BxTable()
{
    static const IconDef icon = fill(
        QStringLiteral("M5 4h14a2 2 0 0 1 2 2v12a2 2 0 0 1 -2 2h-14a2 2 0 0 1 -2 -2v-12a2 2 0 0 1 2 -2zM5 9h6v4h-6zM13 9h6v4h-6zM5 14.5h6v3.5h-6zM13 14.5h6v3.5h-6z"));
    return icon;
}

const IconDef &Icons::BxSpark()
{
    static const IconDef icon = fill(
        QStringLiteral("M11 4.5C12.02 11.98 12.02 11.98 19.5 13C12.02 14.02 12.02 14.02 11 21.5C9.98 14.02 9.98 14.02 2.5 13C9.98 11.98 9.98 11.98 11 4.5zM19 1.5C19.36 4.14 19.36 4.14 22 4.5C19.36 4.86 19.36 4.86 19 7.5C18.64 4.86 18.64 4.86 16 4.5C18.64 4.14 18.64 4.14 19 1.5z"));
    return icon;
}

const IconDef &Icons::BxPerson()
{
    static const IconDef icon = fill(
        QStringLiteral("M7.5 7.5a4.5 4.5 0 1 1 9 0a4.5 4.5 0 1 1 -9 0zM3.5 21c.8-4.6 4.2-7.5 8.5-7.5s7.7 2.9 8.5 7.5z"));
    return icon;
}

const IconDef &Icons::BxPhone()
{
    static const IconDef icon = fill(
        QStringLiteral("M6.6 2.8 9.3 2.4l1.6 4.7-2.1 1.7a11 11 0 0 0 6.4 6.4l1.7-2.1 4.7 1.6-.4 2.7A2.5 2.5 0 0 1 18.7 19.5 17 17 0 0 1 4.5 5.3 2.5 2.5 0 0 1 6.6 2.8z"));
    return icon;
}

const IconDef &Icons::BxChat()
{
    static const IconDef icon = fill(
        QStringLiteral("M12 3c5.2 0 9.5 3.6 9.5 8s-4.3 8-9.5 8c-1.2 0-2.3-.2-3.4-.5L4 20.5l1.2-3.8C3.5 15.3 2.5 13.2 2.5 11c0-4.4 4.3-8 9.5-8zM6.5 11a1.25 1.25 0 1 1 2.5 0a1.25 1.25 0 1 1 -2.5 0zM10.75 11a1.25 1.25 0 1 1 2.5 0a1.25 1.25 0 1 1 -2.5 0zM15 11a1.25 1.25 0 1 1 2.5 0a1.25 1.25 0 1 1 -2.5 0z"));
    return icon;
}

const IconDef &Icons::BxMobile()
{
    static const IconDef icon = fill(
        QStringLiteral("M8.5 2h7a2.5 2.5 0 0 1 2.5 2.5v15a2.5 2.5 0 0 1 -2.5 2.5h-7a2.5 2.5 0 0 1 -2.5 -2.5v-15a2.5 2.5 0 0 1 2.5 -2.5zM8 4.5h8v12.5h-8zM11 19.5a1 1 0 1 1 2 0a1 1 0 1 1 -2 0z"));
    return icon;
}

const IconDef &Icons::BxLaptop()
{
    static const IconDef icon = fill(
        QStringLiteral("M5.5 4h13a1.5 1.5 0 0 1 1.5 1.5v8.5a1.5 1.5 0 0 1 -1.5 1.5h-13a1.5 1.5 0 0 1 -1.5 -1.5v-8.5a1.5 1.5 0 0 1 1.5 -1.5zM6 6h12v7.5h-12zM1.5 17h21l-1 2.5a1.5 1.5 0 0 1-1.4 1H3.9a1.5 1.5 0 0 1-1.4-1z"));
    return icon;
}

// The door is a hole from y 14.5 down to 21, the bottom edge of the wall, so it opens onto the
// ground with no sill. BxHouse does the same at 21.5; raising the floor without the door would
// leave the overhang painted.
const IconDef &Icons::BxStore()
{
    static const IconDef icon = fill(
        QStringLiteral("M3.5 3.5h17l1.5 5a2.5 2.5 0 0 1-5 .5 2.5 2.5 0 0 1-5 0 2.5 2.5 0 0 1-5 0 2.5 2.5 0 0 1-5-.5zM4 11.8a4 4 0 0 0 4-.6 4 4 0 0 0 4 .8 4 4 0 0 0 4-.8 4 4 0 0 0 4 .6V21H4zM9.5 14.5h5v6.5h-5z"));
    return icon;
}

const IconDef &Icons::BxPin()
{
    static const IconDef icon = fill(
        QStringLiteral("M12 2a7.5 7.5 0 0 1 7.5 7.5c0 5.2-7.5 12.5-7.5 12.5S4.5 14.7 4.5 9.5A7.5 7.5 0 0 1 12 2zM9.2 9.5a2.8 2.8 0 1 1 5.6 0a2.8 2.8 0 1 1 -5.6 0z"));
    return icon;
}

const IconDef &Icons::BxBank()
{
    static const IconDef icon = fill(
        QStringLiteral("M12 2 22 7.5v2H2v-2zM4 11h2.5v7h-2.5zM8.5 11h2.5v7h-2.5zM13 11h2.5v7h-2.5zM17.5 11h2.5v7h-2.5zM2 19h20v2.5h-20z"));
    return icon;
}

const IconDef &Icons::BxIdCard()
{
    static const IconDef icon = fill(
        QStringLiteral("M4 4.5h16a2 2 0 0 1 2 2v11a2 2 0 0 1 -2 2h-16a2 2 0 0 1 -2 -2v-11a2 2 0 0 1 2 -2zM13.7 10.5a2.3 2.3 0 1 1 4.6 0a2.3 2.3 0 1 1 -4.6 0zM12.2 16.5a3.8 3.8 0 0 1 7.6 0zM5 9h5.5v1.7h-5.5zM5 12.5h5.5v1.7h-5.5z"));
    return icon;
}

const IconDef &Icons::TitleRentals()
{
    static const IconDef icon = fill(
        QStringLiteral("M5.5 2.5h8a1.5 1.5 0 0 1 1.5 1.5v16a1.5 1.5 0 0 1 -1.5 1.5h-8a1.5 1.5 0 0 1 -1.5 -1.5v-16a1.5 1.5 0 0 1 1.5 -1.5zM17 8.5h2.5a1.5 1.5 0 0 1 1.5 1.5v10a1.5 1.5 0 0 1 -1.5 1.5h-2.5a1.5 1.5 0 0 1 -1.5 -1.5v-10a1.5 1.5 0 0 1 1.5 -1.5zM6.5 5.5h2.2v2.2h-2.2zM10.3 5.5h2.2v2.2h-2.2zM6.5 9.5h2.2v2.2h-2.2zM10.3 9.5h2.2v2.2h-2.2zM6.5 13.5h2.2v2.2h-2.2zM10.3 13.5h2.2v2.2h-2.2zM8.4 17.5h2.2v4h-2.2zM17.15 11.5h2.2v2.2h-2.2zM17.15 15.5h2.2v2.2h-2.2z"));
    return icon;
}

const IconDef &Icons::BxHouse()
{
    static const IconDef icon = fill(
        QStringLiteral("M12 2.5 22 11h-2.5v9.5a1 1 0 0 1-1 1H5.5a1 1 0 0 1-1-1V11H2zM10.75 14h2.5a1 1 0 0 1 1 1v5.5a1 1 0 0 1 -1 1h-2.5a1 1 0 0 1 -1 -1v-5.5a1 1 0 0 1 1 -1z"));
    return icon;
}

const IconDef &Icons::TitleCases()
{
    static const IconDef icon = fill(
        QStringLiteral("M9.5 3h5A1.5 1.5 0 0 1 16 4.5V6.5h-1.8V4.8H9.8v1.7H8V4.5A1.5 1.5 0 0 1 9.5 3zM4.5 7h15a2 2 0 0 1 2 2v9.5a2 2 0 0 1 -2 2h-15a2 2 0 0 1 -2 -2v-9.5a2 2 0 0 1 2 -2zM10.5 12.5h3v2.5h-3z"));
    return icon;
}

const IconDef &Icons::PlaySolid()
{
    static const IconDef icon = fill(
        QStringLiteral("M7.5 5.2v13.6L19 12z"));
    return icon;
}

const IconDef &Icons::StopSolid()
{
    static const IconDef icon = fill(
        QStringLiteral("M6 6h12v12H6z"));
    return icon;
}

const IconDef &Icons::TitleClients()
{
    static const IconDef icon = fill(
        QStringLiteral("M5.25 7.5a3.75 3.75 0 1 1 7.5 0a3.75 3.75 0 1 1 -7.5 0zM2 20c.5-4 3.4-6.5 7-6.5s6.5 2.5 7 6.5zM15.5 3.95a3.75 3.75 0 1 1 0 7.1 5.6 5.6 0 0 0 0-7.1zM17.3 13.7c2.7.6 4.3 2.8 4.7 6.3h-4.5c-.3-2.5-1.2-4.7-2.8-6.1a8 8 0 0 1 2.6-.2z"));
    return icon;
}

// The rear page is just an L-shaped band, 1.5 units thick, along the left and the bottom. It keeps
// 1 unit away from the front page at the side and 1.5 below, and these gaps separate the two
// sheets in a single colour.
const IconDef &Icons::TitleDocs()
{
    static const IconDef icon = fill(
        QStringLiteral("M8 2.5h7.5l4.5 4.5v10.5a1.5 1.5 0 0 1-1.5 1.5H8a1.5 1.5 0 0 1-1.5-1.5V4A1.5 1.5 0 0 1 8 2.5zM4 6.5v14A1.5 1.5 0 0 0 5.5 22h10.5v-1.5H5.5v-14zM9 10h7v1.6h-7zM9 13.5h5v1.6h-5z"));
    return icon;
}

const IconDef &Icons::TitleOverview()
{
    // The four tiles cover 3 to 11 and 13 to 21 on both axes and do not overlap, so either fill
    // rule paints the same area. The explicit false still counts elsewhere, as solid takes part in
    // the equality test and the hash of an IconDef.
    static const IconDef icon = fill(
        QStringLiteral("M5 3h4a2 2 0 0 1 2 2v4a2 2 0 0 1 -2 2h-4a2 2 0 0 1 -2 -2v-4a2 2 0 0 1 2 -2zM15 3h4a2 2 0 0 1 2 2v4a2 2 0 0 1 -2 2h-4a2 2 0 0 1 -2 -2v-4a2 2 0 0 1 2 -2zM5 13h4a2 2 0 0 1 2 2v4a2 2 0 0 1 -2 2h-4a2 2 0 0 1 -2 -2v-4a2 2 0 0 1 2 -2zM15 13h4a2 2 0 0 1 2 2v4a2 2 0 0 1 -2 2h-4a2 2 0 0 1 -2 -2v-4a2 2 0 0 1 2 -2z"), false);
    return icon;
}

// An empty round choice ("circle").
const IconDef &Icons::Circle()
{
    // Ring and width are the same as in RadioOn(), so switching a choice on or off adds or removes
    // the dot without moving or thickening the circle.
    static const IconDef icon = stroke(1.6, {
        QStringLiteral("M3 12a9 9 0 1 1 18 0a9 9 0 1 1 -18 0z"),
    });
    return icon;
}

// The chosen round choice: the ring with a dot inside ("largecircle.fill.circle").
const IconDef &Icons::RadioOn()
{
    // The dot has radius 5 and is stroked as well, so it reaches 5.8. The ring of radius 9 begins
    // at 9 - 0.8 = 8.2, which leaves 2.4 units of clear space between them. A larger dot or a
    // heavier line eats into that from both sides.
    static const IconDef icon = strokeAndFill(1.6, {
        QStringLiteral("M3 12a9 9 0 1 1 18 0a9 9 0 1 1 -18 0z"),
    }, {
        QStringLiteral("M7 12a5 5 0 1 1 10 0a5 5 0 1 1 -10 0z"),
    });
    return icon;
}

// Pairs each name with the address of its icon, in the order of the accessors above. Names are
// typed by hand and nothing ties them to the functions, so a misspelt name or a forgotten icon
// still compiles. It is a plain list, so finding one name means walking through it.
const QList<std::pair<QString, const IconDef *>> &Icons::all()
{
    // Filling the list calls every accessor, so the first use parses all the artwork that has not
    // been built yet. An accessor must not call all() in turn, since entering this initialiser
    // again while it runs is undefined. The icons are complete before the list is, so at exit the
    // list is destroyed first and its pointers do not outlive their targets.
    static const QList<std::pair<QString, const IconDef *>> list{
        {QStringLiteral("Barcode"), &Barcode()},
        {QStringLiteral("Gear"), &Gear()},
        {QStringLiteral("TypeTaxReceipt"), &TypeTaxReceipt()},
        {QStringLiteral("TypeTaxInvoice"), &TypeTaxInvoice()},
        {QStringLiteral("TypeReceipt"), &TypeReceipt()},
        {QStringLiteral("TypeQuote"), &TypeQuote()},
        {QStringLiteral("TypeOrder"), &TypeOrder()},
        {QStringLiteral("TypeDelivery"), &TypeDelivery()},
        {QStringLiteral("TypeOther"), &TypeOther()},
        {QStringLiteral("Home"), &Home()},
        {QStringLiteral("People"), &People()},
        {QStringLiteral("Bell"), &Bell()},
        {QStringLiteral("Opened"), &Opened()},
        {QStringLiteral("Client"), &Client()},
        {QStringLiteral("Mail"), &Mail()},
        {QStringLiteral("Send"), &Send()},
        {QStringLiteral("Copy"), &Copy()},
        {QStringLiteral("Join"), &Join()},
        {QStringLiteral("Check"), &Check()},
        {QStringLiteral("Camera"), &Camera()},
        {QStringLiteral("DocFile"), &DocFile()},
        {QStringLiteral("CheckCircle"), &CheckCircle()},
        {QStringLiteral("Trash"), &Trash()},
        {QStringLiteral("Edit"), &Edit()},
        {QStringLiteral("Lock"), &Lock()},
        {QStringLiteral("Ledger"), &Ledger()},
        {QStringLiteral("Play"), &Play()},
        {QStringLiteral("Glint"), &Glint()},
        {QStringLiteral("Link"), &Link()},
        {QStringLiteral("Calendar"), &Calendar()},
        {QStringLiteral("Wallet"), &Wallet()},
        {QStringLiteral("Sliders"), &Sliders()},
        {QStringLiteral("Clock"), &Clock()},
        {QStringLiteral("Hash"), &Hash()},
        {QStringLiteral("Payroll"), &Payroll()},
        {QStringLiteral("Bank"), &Bank()},
        {QStringLiteral("Building"), &Building()},
        {QStringLiteral("Layers"), &Layers()},
        {QStringLiteral("Key"), &Key()},
        {QStringLiteral("Swap"), &Swap()},
        {QStringLiteral("Receipt"), &Receipt()},
        {QStringLiteral("Scale"), &Scale()},
        {QStringLiteral("ItemLines"), &ItemLines()},
        {QStringLiteral("Eye"), &Eye()},
        {QStringLiteral("Folder"), &Folder()},
        {QStringLiteral("Bag"), &Bag()},
        {QStringLiteral("Briefcase"), &Briefcase()},
        {QStringLiteral("Calculator"), &Calculator()},
        {QStringLiteral("AddOns"), &AddOns()},
        {QStringLiteral("Bolt"), &Bolt()},
        {QStringLiteral("DocCancel"), &DocCancel()},
        {QStringLiteral("DocPlus"), &DocPlus()},
        {QStringLiteral("Info"), &Info()},
        {QStringLiteral("Alert"), &Alert()},
        {QStringLiteral("Warn"), &Warn()},
        {QStringLiteral("Upload"), &Upload()},
        {QStringLiteral("ImportTray"), &ImportTray()},
        {QStringLiteral("Box"), &Box()},
        {QStringLiteral("Share"), &Share()},
        {QStringLiteral("Truck"), &Truck()},
        {QStringLiteral("Refresh"), &Refresh()},
        {QStringLiteral("Chart"), &Chart()},
        {QStringLiteral("Percent"), &Percent()},
        {QStringLiteral("Download"), &Download()},
        {QStringLiteral("DiCredit"), &DiCredit()},
        {QStringLiteral("Search"), &Search()},
        {QStringLiteral("Close"), &Close()},
        {QStringLiteral("OpenOut"), &OpenOut()},
        {QStringLiteral("QuoteYes"), &QuoteYes()},
        {QStringLiteral("QuoteNo"), &QuoteNo()},
        {QStringLiteral("Chevron"), &Chevron()},
        {QStringLiteral("Plus"), &Plus()},
        {QStringLiteral("BxExt"), &BxExt()},
        {QStringLiteral("ChevronForward"), &ChevronForward()},
        {QStringLiteral("BackChevron"), &BackChevron()},
        {QStringLiteral("BxSwap"), &BxSwap()},
        {QStringLiteral("BxHash"), &BxHash()},
        {QStringLiteral("BxLink"), &BxLink()},
        {QStringLiteral("BxRefresh"), &BxRefresh()},
        {QStringLiteral("BxSave"), &BxSave()},
        {QStringLiteral("Docs"), &Docs()},
        {QStringLiteral("SuggestDoc"), &SuggestDoc()},
        {QStringLiteral("MailBack"), &MailBack()},
        {QStringLiteral("BxBag"), &BxBag()},
        {QStringLiteral("BxLock"), &BxLock()},
        {QStringLiteral("BxDownload"), &BxDownload()},
        {QStringLiteral("WhatsApp"), &WhatsApp()},
        {QStringLiteral("AiPlug"), &AiPlug()},
        {QStringLiteral("AiSpark"), &AiSpark()},
        {QStringLiteral("AiChat"), &AiChat()},
        {QStringLiteral("OpenFilled"), &OpenFilled()},
        {QStringLiteral("BxGov"), &BxGov()},
        {QStringLiteral("BxClock"), &BxClock()},
        {QStringLiteral("BxDoor"), &BxDoor()},
        {QStringLiteral("BxMinus"), &BxMinus()},
        {QStringLiteral("BxCheck"), &BxCheck()},
        {QStringLiteral("BxDoc"), &BxDoc()},
        {QStringLiteral("BxFolder"), &BxFolder()},
        {QStringLiteral("BxTree"), &BxTree()},
        {QStringLiteral("BxCal"), &BxCal()},
        {QStringLiteral("BxCalc"), &BxCalc()},
        {QStringLiteral("BxEye"), &BxEye()},
        {QStringLiteral("BxReceipt"), &BxReceipt()},
        {QStringLiteral("BxChart"), &BxChart()},
        {QStringLiteral("BxWallet"), &BxWallet()},
        {QStringLiteral("BxPercent"), &BxPercent()},
        {QStringLiteral("BxBook"), &BxBook()},
        {QStringLiteral("BxCloud"), &BxCloud()},
        {QStringLiteral("BxTable"), &BxTable()},
        {QStringLiteral("BxSpark"), &BxSpark()},
        {QStringLiteral("BxPerson"), &BxPerson()},
        {QStringLiteral("BxPhone"), &BxPhone()},
        {QStringLiteral("BxChat"), &BxChat()},
        {QStringLiteral("BxMobile"), &BxMobile()},
        {QStringLiteral("BxLaptop"), &BxLaptop()},
        {QStringLiteral("BxStore"), &BxStore()},
        {QStringLiteral("BxPin"), &BxPin()},
        {QStringLiteral("BxBank"), &BxBank()},
        {QStringLiteral("BxIdCard"), &BxIdCard()},
        {QStringLiteral("TitleRentals"), &TitleRentals()},
        {QStringLiteral("BxHouse"), &BxHouse()},
        {QStringLiteral("TitleCases"), &TitleCases()},
        {QStringLiteral("PlaySolid"), &PlaySolid()},
        {QStringLiteral("StopSolid"), &StopSolid()},
        {QStringLiteral("TitleClients"), &TitleClients()},
        {QStringLiteral("TitleDocs"), &TitleDocs()},
        {QStringLiteral("TitleOverview"), &TitleOverview()},
        {QStringLiteral("Circle"), &Circle()},
        {QStringLiteral("RadioOn"), &RadioOn()},
    };
    return list;
}
